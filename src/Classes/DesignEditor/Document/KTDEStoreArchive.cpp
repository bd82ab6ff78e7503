// Archives of the design store: allow-listed decoding with the older form as
// fallback, and the hexadecimal text form.
#include "Classes/DesignEditor/Document/KTDEStoreArchive.h"

#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "KTCommon/KTConvertUtil.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/LegacyUnarchiver.h"
#include "Platform/Graphics/Color.h"

namespace KTDEStoreArchive {

namespace {

// Archives and unarchives values for the design store and turns hexadecimal text into bytes. Both
// archive directions first register the text and colour coders; a caller with another type, such
// as print settings, must register its coder beforehand. Reading looks at the data to choose the
// older or the keyed decoder and gives either one the caller's allow-list. The class lists each
// name their special classes and gain the property-list classes here, without repeats. Archiving
// errors are logged and also returned.
QStringList withPropertyListClasses(QStringList extra)
{
    extra += vp::KeyedUnarchiver::propertyListClasses();
    extra.removeDuplicates();
    return extra;
}

void registerCoders()
{
    static const bool once = [] {
        KTDETextStorage::registerArchiveCoders();
        vp::Color::registerArchiveCoder();
        return true;
    }();
    (void)once;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

QStringList textClasses()
{
    // Attributed text carries its fonts, colours and paragraph styles as objects, so their classes
    // are listed beside the string classes.
    return withPropertyListClasses({QStringLiteral("NSTextStorage"), QStringLiteral("NSAttributedString"),
                                    QStringLiteral("NSMutableAttributedString"), QStringLiteral("NSFont"),
                                    QStringLiteral("NSColor"), QStringLiteral("NSParagraphStyle"),
                                    QStringLiteral("NSMutableParagraphStyle")});
}

QStringList colorClasses() { return withPropertyListClasses({QStringLiteral("NSColor")}); }

QStringList shapeClasses() { return withPropertyListClasses({QStringLiteral("NSColor")}); }

QStringList printInfoClasses() { return withPropertyListClasses({QStringLiteral("NSPrintInfo")}); }

vp::Result<QByteArray> archive(const QVariant &value)
{
    registerCoders();
    auto r = vp::KeyedArchiver::archivedData(value);
    if (!r.ok())
        qCritical("Error Occurs During Archiving code=%ld description=%s ", r.error().code(),
                  qPrintable(r.error().localizedDescription()));
    return r;
}

vp::Result<QVariant> unarchive(const QByteArray &data, const QStringList &allowedClasses)
{
    registerCoders();
    // The form is recognised from the data itself, so callers need not know which one they hold.
    if (vp::LegacyUnarchiver::isLegacyArchive(data)) {
        auto r = vp::LegacyUnarchiver::unarchivedObject(data, allowedClasses);
        if (!r.ok())
            qCritical("Error Occurs During Initializing Unarchiver code=%ld description=%s ", r.error().code(),
                      qPrintable(r.error().localizedDescription()));
        return r;
    }
    auto r = vp::KeyedUnarchiver::unarchivedObject(data, allowedClasses);
    if (!r.ok())
        qCritical("Error Occurs During Initializing Unarchiver code=%ld description=%s ", r.error().code(),
                  qPrintable(r.error().localizedDescription()));
    return r;
}

QString hexText(const QByteArray &data) { return KTConvertUtil::convertHexOfNSData(data); }

// Reads text such as "<0aff 10>" into the bytes 0a, ff, 10. Outer white space is trimmed, both
// brackets are required, and "<>" gives an empty array, not a missing value.
std::optional<QByteArray> dataFromHexText(const QString &text, qsizetype maxBytes)
{
    const QString t = text.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('<')) || !t.endsWith(QLatin1Char('>')))
        return std::nullopt;
    // A rough test before memory is reserved, with room for spaces between digit groups. With
    // maxBytes 100 the limit is 100 + 25 + 8 = 133, so up to 267 characters may stand between the
    // brackets; heavily spaced text can fail here even if its bytes would fit.
    if ((t.size() - 2) / 2 > maxBytes + maxBytes / 4 + 8)
        return std::nullopt;
    QByteArray out;
    out.reserve((t.size() - 2) / 2);
    int high = -1;
    for (qsizetype i = 1; i + 1 < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char('\r'))
            continue;
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        // high holds the first digit of a pair, or -1 between pairs. For "ff" it becomes 15, then
        // 15 * 16 + 15 = 255 is appended. White space does not reset it, so a pair may be split by
        // a space.
        if (high < 0) {
            high = d;
        } else {
            out.append(char(high * 16 + d));
            high = -1;
            // The exact limit, needed because the test above lets somewhat longer text through.
            if (out.size() > maxBytes)
                return std::nullopt;
        }
    }
    // A digit left without its partner means an odd count, and the whole text is refused.
    if (high >= 0)
        return std::nullopt;
    return out;
}

} // namespace KTDEStoreArchive
