// Machine identifier and active time.
#include "KTOperation/KTOperationAPIUtil.h"

#include "Platform/Foundation/Clock.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>

#include <cctype>

namespace {

// The application's own key for deriving its identifier from the machine's
// (the machine identifier itself must not be handed out).
const QByteArray kIdentifierKey = QByteArrayLiteral("VarnoPellik hardware identifier");

QByteArray readIdentifier(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.read(128).trimmed();
    text.replace('-', QByteArray());
    if (text.size() != 32)
        return {};
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    }
    text = text.toLower();
    if (text == QByteArray(32, '0'))
        return {};
    return text;
}

QString uuidText(const QByteArray &bytes16)
{
    const QByteArray hex = bytes16.toHex().toUpper();
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4)
                               + '-' + hex.mid(20, 12));
}

} // namespace

QString KTOperationAPIUtil::hardwareUUIDFromFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        const QByteArray id = readIdentifier(path);
        if (id.isEmpty())
            continue;
        QByteArray digest = QMessageAuthenticationCode::hash(id, kIdentifierKey, QCryptographicHash::Sha256).left(16);
        // Marked as a version 4, variant 1 UUID.
        digest[6] = char((digest[6] & 0x0F) | 0x40);
        digest[8] = char((digest[8] & 0x3F) | 0x80);
        return uuidText(digest);
    }
    return vp::RandomSource::shared().uuidString();
}

QString KTOperationAPIUtil::hardwareUUID()
{
    return hardwareUUIDFromFiles({QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id"),
                                  QStringLiteral("/sys/class/dmi/id/product_uuid")});
}

QString KTOperationAPIUtil::activeTime(const QDateTime &startDate)
{
    double elapsed = 0;
    if (startDate.isValid())
        elapsed = double(startDate.msecsTo(vp::Clock::now())) / 1000.0;
    if (!(elapsed > 0))
        elapsed = 0;
    if (elapsed >= 360000.0)
        return QStringLiteral("99:59:59");
    const long s = long(elapsed);
    const long hours = long(elapsed / 3600.0);
    return QString::asprintf("%02ld:%02ld:%02ld", hours, (s / 60) % 60, s % 60);
}
