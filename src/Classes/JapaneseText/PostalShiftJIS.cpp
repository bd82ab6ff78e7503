// Shift_JIS conversion of the postal module through the platform's text
// encodings (code page 932).
#include "Classes/JapaneseText/PostalShiftJIS.h"

#include "Platform/Foundation/TextEncoding.h"

#include <QHash>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace postal {

QByteArray toShiftJIS(const QString &text)
{
    if (text.isEmpty())
        return QByteArray("");
    vp::Error error;
    QByteArray out = vp::TextEncoding::encode(text, vp::Encoding::ShiftJIS, &error, false);
    if (!error.isNull())
        return {};
    return out;
}

QString fromShiftJIS(const char *bytes, qsizetype length)
{
    if (length < 0 || (length > 0 && !bytes))
        return {};
    if (length == 0)
        return QString(QLatin1String(""));
    // The look-ups decode the same dictionary lines (at most 255 bytes) card
    // after card; each is decoded once and remembered, within a bound.
    static std::mutex mutex;
    static QHash<QByteArray, QString> decoded;
    constexpr qsizetype kRememberedLength = 256, kRemembered = 4096;
    const QByteArray key = QByteArray::fromRawData(bytes, length);
    if (length <= kRememberedLength) {
        std::lock_guard lock(mutex);
        const auto it = decoded.constFind(key);
        if (it != decoded.cend())
            return *it;
    }
    vp::Error error;
    QString out = vp::TextEncoding::decode(key, vp::Encoding::ShiftJIS, &error, false);
    if (!error.isNull())
        out = QString();
    if (length <= kRememberedLength) {
        std::lock_guard lock(mutex);
        if (decoded.size() >= kRemembered)
            decoded.clear();
        decoded.insert(QByteArray(bytes, length), out);
    }
    return out;
}

qsizetype firstUnconvertibleUnit(const QString &text)
{
    // Unit by unit, as the encoder writes them: the one-way mappings of the
    // table (U+2212 to 81 7C) count as convertible. What the encoder says of
    // one unit never changes, so each unit is asked once per run: 0 not yet
    // asked, 1 convertible, 2 not.
    static std::atomic<uint8_t> known[0x10000];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        uint8_t k = known[unit].load(std::memory_order_relaxed);
        if (k == 0) {
            k = toShiftJIS(QString(QChar(unit))).isNull() ? 2 : 1;
            known[unit].store(k, std::memory_order_relaxed);
        }
        if (k == 2)
            return i;
    }
    return -1;
}

} // namespace postal
