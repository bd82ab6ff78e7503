#include "KTCMImportEncoding.h"

#include "KTExchangeEncodings.h"

#include <QIODevice>

#include <algorithm>

namespace {

bool isAscii(const QByteArray &bytes)
{
    for (char c : bytes)
        if (c == 0 || static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// UTF-16 without a mark: many zero bytes, all in the even (big-endian) or
// all in the odd (little-endian) positions.
vp::Encoding utf16WithoutMark(const QByteArray &bytes)
{
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return vp::Encoding::Invalid;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        evenZeros += bytes.at(i) == 0;
        oddZeros += bytes.at(i + 1) == 0;
    }
    const qsizetype units = bytes.size() / 2;
    if (evenZeros * 4 >= units && oddZeros == 0)
        return vp::Encoding::UTF16BigEndian;
    if (oddZeros * 4 >= units && evenZeros == 0)
        return vp::Encoding::UTF16LittleEndian;
    return vp::Encoding::Invalid;
}

// How Japanese a decoded text reads: kana and common kanji score, half-width
// katakana and rare symbols (what a wrong guess usually produces) cost.
long japaneseScore(const QString &text)
{
    long score = 0;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if ((u >= 0x3041 && u <= 0x3096) || (u >= 0x30A1 && u <= 0x30FA) || u == 0x30FC || u == 0x3001
            || u == 0x3002 || u == 0x3000)
            score += 2;
        else if (u >= 0x4E00 && u <= 0x9FFF)
            score += 1;
        else if (u >= 0xFF61 && u <= 0xFF9F)
            score -= 1;
        else if (u >= 0x80 && !(u >= 0xFF01 && u <= 0xFF5E))
            score -= 2;
    }
    return score;
}

bool isNonAscii(char c)
{
    return c == 0 || static_cast<unsigned char>(c) >= 0x80;
}

// The bytes cut after their last complete character: after the last line
// feed (with the zero byte that ends it in little-endian UTF-16), else after
// the last byte below 0x40, which no candidate encoding uses inside a
// character; whole when neither is found.
QByteArray cutAtCharacter(const QByteArray &bytes)
{
    qsizetype cut = bytes.lastIndexOf('\n') + 1;
    if (cut > 0) {
        if (cut % 2 == 1 && cut < bytes.size() && bytes.at(cut) == 0)
            ++cut;
        return bytes.left(cut);
    }
    for (qsizetype i = bytes.size() - 1; i >= 0; --i)
        if (bytes.at(i) != 0 && static_cast<unsigned char>(bytes.at(i)) < 0x40)
            return bytes.left(i + 1);
    return bytes;
}

} // namespace

QByteArray KTCMImportEncoding::sample(QIODevice &device, qint64 sampleBytes)
{
    const qint64 size = std::max<qint64>(sampleBytes, 1);
    QByteArray head = device.read(size);
    if (head.size() < size || device.atEnd())
        return head;
    head = cutAtCharacter(head);
    if (!isAscii(head))
        return head;
    // Plain ASCII so far: skip ahead to the first byte that is not.
    for (;;) {
        QByteArray block = device.read(size);
        if (block.isEmpty())
            return head;
        const auto first = std::find_if(block.cbegin(), block.cend(), isNonAscii);
        if (first == block.cend())
            continue;
        block.remove(0, first - block.cbegin());
        if (block.size() < size && !device.atEnd())
            block += device.read(size - block.size());
        return device.atEnd() ? block : cutAtCharacter(block);
    }
}

vp::Encoding KTCMImportEncoding::guess(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return vp::Encoding::UTF8;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return vp::Encoding::Unicode;
    // Zero bytes are valid UTF-8 but never in text files: look for UTF-16 first.
    if (const vp::Encoding utf16 = utf16WithoutMark(bytes); utf16 != vp::Encoding::Invalid)
        return utf16;
    if (isAscii(bytes))
        return vp::Encoding::ShiftJIS;
    vp::Error error;
    if (!vp::TextEncoding::decode(bytes, vp::Encoding::UTF8, &error).isNull())
        return vp::Encoding::UTF8;
    vp::Encoding best = vp::Encoding::UTF8;
    long bestScore = 0;
    bool found = false;
    for (vp::Encoding candidate : {vp::Encoding::ShiftJIS, vp::Encoding::JapaneseEUC}) {
        const QString text = vp::TextEncoding::decode(bytes, candidate, &error);
        if (text.isNull())
            continue;
        const long score = japaneseScore(text);
        if (!found || score > bestScore) {
            best = candidate;
            bestScore = score;
            found = true;
        }
    }
    return best;
}

vp::Encoding KTCMImportEncoding::resolve(vp::Encoding chosen, const QByteArray &bytes)
{
    return chosen == vp::Encoding::Automatic ? guess(bytes) : chosen;
}

bool KTCMImportEncoding::decode(const QByteArray &bytes, vp::Encoding encoding, QString *text, QString *message)
{
    return decodePiece(bytes, encoding, true, text, message);
}

bool KTCMImportEncoding::decodePiece(const QByteArray &bytes, vp::Encoding encoding, bool first, QString *text,
                                     QString *message)
{
    QString decoded = KTExchangeEncodings::decode(bytes, encoding);
    if (decoded.isNull() && !bytes.isEmpty()) {
        if (message)
            *message = QStringLiteral("ファイルを「%1」として読めません。テキストエンコーディングを変えてください。")
                           .arg(KTExchangeEncodings::localizedName(encoding));
        return false;
    }
    if (first && decoded.startsWith(QChar(0xFEFF)))
        decoded.remove(0, 1);
    if (text)
        *text = decoded;
    return true;
}

bool KTCMImportEncoding::decodesByLines(vp::Encoding encoding)
{
    switch (encoding) {
    case vp::Encoding::ASCII:
    case vp::Encoding::NEXTSTEP:
    case vp::Encoding::JapaneseEUC:
    case vp::Encoding::UTF8:
    case vp::Encoding::ISOLatin1:
    case vp::Encoding::NonLossyASCII:
    case vp::Encoding::ShiftJIS:
    case vp::Encoding::ISOLatin2:
    case vp::Encoding::WindowsCP1251:
    case vp::Encoding::WindowsCP1252:
    case vp::Encoding::WindowsCP1253:
    case vp::Encoding::WindowsCP1254:
    case vp::Encoding::WindowsCP1250:
    case vp::Encoding::MacOSRoman:
    case vp::Encoding::DOSJapanese:
    case vp::Encoding::ShiftJIS_IANA:
        return true;
    default:
        // Shift_JIS X0213 and Mac Japanese keep their trail bytes above 0x3F too.
        return encoding == KTExchangeEncodings::MacJapanese || encoding == KTExchangeEncodings::ShiftJISX0213;
    }
}
