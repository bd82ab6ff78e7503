// vCard content lines: unfolding, splitting, escaping and folding.
#include "KTVCardParser.h"

#include "KTCMImportEncoding.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

vp::Error parseError(int line, const QString &what)
{
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 1,
                     QStringLiteral("vCard の読み込みに失敗しました（%1 行目）: %2").arg(line).arg(what));
}

// Position of the first ":" outside a quoted parameter value, or -1.
qsizetype valueSeparator(const QString &line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (c == u':' && !quoted)
            return i;
    }
    return -1;
}

// Splits at separators outside quotes.
QStringList splitOutsideQuotes(const QString &text, QChar separator)
{
    // Each quote mark toggles the state and is dropped from the output, while separators inside
    // quotes stay. The last piece is added after the loop even when empty, so the result has at
    // least one element and callers may use first() on it.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (c == separator && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// The four names whose value is kept as written; other names, unknown ones included, count as
// text. The comparison is exact, so the name must be in upper case and without its group.
bool isTextValued(const QString &name)
{
    return name != QLatin1String("PHOTO") && name != QLatin1String("LOGO") && name != QLatin1String("SOUND")
        && name != QLatin1String("KEY");
}

// Folds a line at 75 octets of UTF-8 without splitting a character.
QString fold(const QString &line)
{
    QString out;
    int octets = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // UTF-16 units are counted by their UTF-8 size. A surrogate pair counts 4 on its high half
        // and 0 on its low half, and the n > 0 test below keeps a break from falling between the
        // two.
        int n = c.unicode() < 0x80 ? 1 : (c.unicode() < 0x800 ? 2 : 3);
        if (c.isHighSurrogate())
            n = 4;
        if (c.isLowSurrogate())
            n = 0;
        // The space that opens a continuation line counts as its first octet, so 76 ASCII
        // characters become a line of 75 and a line of a space and one character.
        if (octets + n > 75 && n > 0) {
            out += QStringLiteral("\r\n ");
            octets = 1;
        }
        out += c;
        octets += n;
    }
    return out;
}

bool isQuotedPrintable(const QMap<QString, QStringList> &params)
{
    auto has = [](const QStringList &values) {
        for (const QString &v : values)
            if (v.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // Both keys are asked because a bare ";QUOTED-PRINTABLE" is filed under TYPE by takeLogical,
    // while ";ENCODING=QUOTED-PRINTABLE" has a key of its own.
    return has(params.value(QStringLiteral("ENCODING"))) || has(params.value(QStringLiteral("TYPE")));
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// Quoted-printable to bytes; an "=" not followed by two hex digits is kept.
QByteArray decodeQuotedPrintable(const QString &value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // "=41" gives 4 * 16 + 1 = 65, the letter A, and i then steps over both digits. hexValue
        // answers -1 for anything else, so a "=" near the end of the value falls through and stays
        // as it is.
        if (c == u'=' && i + 2 < value.size() && hexValue(value.at(i + 1)) >= 0 && hexValue(value.at(i + 2)) >= 0) {
            out += char(hexValue(value.at(i + 1)) * 16 + hexValue(value.at(i + 2)));
            i += 2;
        } else if (c.unicode() < 0x80) {
            out += char(c.unicode());
        } else {
            out += QString(c).toUtf8();
        }
    }
    return out;
}

// Bytes as quoted-printable with soft line breaks, so that no physical line
// passes 75 octets; firstLine octets are taken by the line's head already.
QString encodeQuotedPrintable(const QByteArray &bytes, int firstLine, const QString &lineEnd)
{
    QString out;
    int used = firstLine;
    for (const char ch : bytes) {
        const uchar b = uchar(ch);
        // Control bytes, "=" and bytes above 126 take three characters, so a line break in the
        // value leaves here as "=0D=0A" and cannot end the physical line.
        const QString piece = (b >= 33 && b <= 126 && b != '=') || b == ' '
                                  ? QString(QChar(b))
                                  : QStringLiteral("=%1").arg(uint(b), 2, 16, QLatin1Char('0')).toUpper();
        // The limit is 74 so that the "=" of the soft break still fits in column 75. With 72 used,
        // "=E3" would reach 75 and moves to the next line. A head of 74 or more gets its break
        // before the first byte.
        if (used + piece.size() > 74) {
            out += u'=' + lineEnd;
            used = 0;
        }
        out += piece;
        used += int(piece.size());
    }
    // A space at a line's end is lost by readers that trim lines.
    if (out.endsWith(u' '))
        out.replace(out.size() - 1, 1, QStringLiteral("=20"));
    return out;
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// vCard 2.1 escapes only the separators of structured values.
QString escape21(const QString &value)
{
    QString out;
    for (QChar c : value) {
        // A comma stays bare here, unlike in escapeText, and a line feed passes through because
        // write turns it into quoted-printable. Carriage returns are dropped so that write can
        // later make each line feed a CR LF without doubling the CR.
        if (c == u'\\' || c == u';')
            out += u'\\';
        if (c != u'\r')
            out += c;
    }
    return out;
}

} // namespace

// Several encodings share one name, so the way back through encodingForCharset is not exact:
// DOSJapanese is written as SHIFT_JIS and read as ShiftJIS.
QString KTVCardParser::charsetName(vp::Encoding encoding)
{
    switch (encoding) {
    case vp::Encoding::ShiftJIS:
    case vp::Encoding::ShiftJIS_IANA:
    case vp::Encoding::DOSJapanese: return QStringLiteral("SHIFT_JIS");
    case vp::Encoding::JapaneseEUC: return QStringLiteral("EUC-JP");
    case vp::Encoding::ISO2022JP: return QStringLiteral("ISO-2022-JP");
    case vp::Encoding::Unicode:
    case vp::Encoding::UTF16BigEndian:
    case vp::Encoding::UTF16LittleEndian: return QStringLiteral("UTF-16");
    default: return QStringLiteral("UTF-8");
    }
}

// Case and outer spaces do not matter. An empty name, which is what a line without CHARSET passes
// in, also ends in Invalid, and takeLogical then guesses from the bytes.
vp::Encoding KTVCardParser::encodingForCharset(const QString &name)
{
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("UTF-8") || n == QLatin1String("UTF8"))
        return vp::Encoding::UTF8;
    if (n == QLatin1String("SHIFT_JIS") || n == QLatin1String("SHIFT-JIS") || n == QLatin1String("SJIS")
        || n == QLatin1String("CP932") || n == QLatin1String("WINDOWS-31J") || n == QLatin1String("MS_KANJI"))
        return vp::Encoding::ShiftJIS;
    if (n == QLatin1String("EUC-JP") || n == QLatin1String("EUCJP"))
        return vp::Encoding::JapaneseEUC;
    if (n == QLatin1String("ISO-2022-JP"))
        return vp::Encoding::ISO2022JP;
    if (n == QLatin1String("US-ASCII") || n == QLatin1String("ASCII"))
        return vp::Encoding::ASCII;
    if (n == QLatin1String("ISO-8859-1"))
        return vp::Encoding::ISOLatin1;
    return vp::Encoding::Invalid;
}

// The match is exact, so the name must be given in upper case as the parser stores it. The pointer
// leads into lines and holds only until that list is changed or destroyed.
const KTVCardLine *KTVCard::first(const QString &name) const
{
    for (const KTVCardLine &l : lines) {
        if (l.name == name)
            return &l;
    }
    return nullptr;
}

// The pointers keep the order of the lines and share the lifetime of those from first().
QList<const KTVCardLine *> KTVCard::all(const QString &name) const
{
    QList<const KTVCardLine *> out;
    for (const KTVCardLine &l : lines) {
        if (l.name == name)
            out << &l;
    }
    return out;
}

QString KTVCardParser::escapeText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u';': out += QStringLiteral("\\;"); break;
        case u',': out += QStringLiteral("\\,"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        // A CR LF pair thus becomes a single "\n" escape.
        case u'\r': break;
        default: out += c;
        }
    }
    return out;
}

QString KTVCardParser::unescapeText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            // "\n" and "\N" become a line feed; before any other character only the backslash
            // goes, so "\;" gives ";" and "\\" gives "\". A lone backslash at the very end is
            // kept.
            out += (n == u'n' || n == u'N') ? QChar(u'\n') : n;
        } else {
            out += c;
        }
    }
    return out;
}

QStringList KTVCardParser::splitStructured(const QString &value, QChar separator)
{
    QStringList parts;
    QString cur;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            // The escape pair is copied whole and resolved only when its part is complete;
            // unescaping first would make "\;" look like a separator. So "a\;b;c" gives "a;b" and
            // "c", and an empty value gives one empty part.
            cur += c;
            cur += value.at(++i);
        } else if (c == separator) {
            parts << unescapeText(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts << unescapeText(cur);
    return parts;
}

// Text moves through three stages: characters gather in physical, finished lines join into
// pending, and a complete pending line is read into current. The state outlives each feed call,
// which is why pieces may be cut at any point.
struct KTVCardParser::Incremental::State {
    Receiver receiver;
    int maxCards = -1;
    // The physical line being read, and the logical line it may continue.
    QString physical;
    bool afterCR = false; // a line feed right after a CR belongs to it
    int physicalLines = 0;
    struct Logical {
        QString text;
        int line = 0;
        bool softBreak = false;
        // The head (up to the first ':' outside quotes) and what it names,
        // found once: the text only grows at its end, so the search goes on
        // where it stopped instead of starting over for every line joined.
        qsizetype colon = -1;
        qsizetype scanned = 0;
        // Kept between calls of findHead, so a quote opened on one physical line still hides a ":"
        // on the line joined to it.
        bool quoted = false;
        bool quotedPrintable = false;
        bool base64 = false;
        bool binary = false; // a property of binary value: the longer limit

        void findHead()
        {
            for (scanned = std::min(scanned, text.size()); colon < 0 && scanned < text.size(); ++scanned) {
                const QChar c = text.at(scanned);
                if (c == u'"') {
                    quoted = !quoted;
                } else if (c == u':' && !quoted && scanned > 0) {
                    colon = scanned;
                    const QString head = text.left(colon).toUpper();
                    quotedPrintable = head.contains(QLatin1String("QUOTED-PRINTABLE"));
                    base64 = head.contains(QLatin1String("BASE64")) || head.contains(QLatin1String("ENCODING=B"));
                    QString name = head.section(u';', 0, 0).trimmed();
                    // The group is cut off first, so "ITEM1.PHOTO" is judged as PHOTO. Without a
                    // dot indexOf gives -1 and mid(0) keeps the whole name.
                    name = name.mid(name.indexOf(u'.') + 1);
                    binary = !isTextValued(name);
                } else if (c == u':' && !quoted) {
                    // This ends the search with all flags still false; takeLogical later refuses
                    // the line for its empty name.
                    colon = 0; // a line that starts with ':' has no head
                }
            }
        }
        bool headIsQuotedPrintable()
        {
            findHead();
            return quotedPrintable;
        }
        bool headIsBase64()
        {
            findHead();
            return base64;
        }
        // Until the ":" of the head has been seen, the shorter limit for text applies.
        qsizetype limit()
        {
            findHead();
            return binary ? MaxBinaryValueLength : MaxValueLength;
        }
    };
    std::optional<Logical> pending;
    std::optional<KTVCard> current;
    qsizetype cards = 0;
    qsizetype cardLength = 0; // of the lines of the open card
    bool stopped = false;
    bool failed = false;
    vp::Error error;

    // Returns false so that callers can report and leave in one statement. A fault sets both
    // flags, whereas a receiver that stops the parse sets only stopped; failed() tells the two
    // apart.
    bool fail(int line, const QString &what)
    {
        error = parseError(line, what);
        failed = stopped = true;
        return false;
    }
    bool takePhysical();
    bool takeLogical(const Logical &l);
};

// Unfolds: a line break followed by a space or tab continues the line, as
// does a quoted-printable value ending in "=" and the unindented lines of a
// base64 value. A logical line is read once the next one starts.
bool KTVCardParser::Incremental::State::takePhysical()
{
    // Taking the text out leaves physical empty for the next line. Blank lines are counted too, so
    // the numbers in errors match the source text.
    const QString p = std::exchange(physical, QString());
    const int number = ++physicalLines;
    // The soft break has to be tested first: the next line may start with a space that belongs to
    // the value, and the folding branch would remove it. "...:=41=" followed by "=42" joins to
    // "...:=41=42".
    if (pending && pending->softBreak) {
        // A quoted-printable value of vCard 2.1 ending in "=" goes on in the
        // next line, which keeps its first character.
        pending->text.chop(1);
        pending->text += p;
    } else if (!p.isEmpty() && (p.at(0) == u' ' || p.at(0) == u'\t') && pending) {
        // Only the one folding character is removed; further spaces are part of the value.
        pending->text += QStringView(p).mid(1);
    } else if (pending && !p.contains(u':') && pending->headIsBase64()) {
        // vCard 2.1 writers may put base64 lines without indent.
        pending->text += p.trimmed();
    } else if (!p.trimmed().isEmpty()) {
        // The earlier line is known to be complete only now that a new one begins, and it must be
        // read before pending is overwritten.
        if (pending && !takeLogical(*pending))
            return false;
        // The number of the first physical line is kept, so an error in a folded property points
        // to where the property starts.
        pending = Logical{p, number, false};
    } else {
        return true;
    }
    // The line is refused as soon as it passes its limit, before more is joined.
    if (pending->text.size() > pending->limit())
        return fail(pending->line, QStringLiteral("値が長すぎます（%1 文字まで読み込めます）").arg(pending->limit()));
    // Worked out anew after every join, since it is the latest piece that decides whether the
    // value goes on. The "=" is tested first because it is the cheaper test.
    pending->softBreak = pending->text.endsWith(u'=') && pending->headIsQuotedPrintable();
    return true;
}

bool KTVCardParser::Incremental::State::takeLogical(const Logical &l)
{
    const qsizetype colon = valueSeparator(l.text);
    if (colon < 0)
        return fail(l.line, QStringLiteral("「:」のない行があります"));
    KTVCardLine line;
    const QStringList head = splitOutsideQuotes(l.text.left(colon), u';');
    QString name = head.first().trimmed();
    // "item1.TEL" gives the group "item1", in its own case, and the name "TEL".
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) {
        line.group = name.left(dot);
        name = name.mid(dot + 1);
    }
    line.name = name.toUpper();
    if (line.name.isEmpty())
        return fail(l.line, QStringLiteral("項目名がありません"));
    // Element 0 is the name, so the parameters start at 1.
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QString p = head[i];
        const qsizetype eq = p.indexOf(u'=');
        // vCard 2.1 writes bare types ("TEL;HOME:").
        const QString key = eq < 0 ? QStringLiteral("TYPE") : p.left(eq).trimmed().toUpper();
        QStringList values = eq < 0 ? QStringList {p} : p.mid(eq + 1).split(u',');
        if (key == QLatin1String("TYPE")) {
            for (QString &v : values)
                v = v.trimmed().toUpper();
        }
        // Appending lets repeated parameters gather: "TEL;HOME;VOICE:" and
        // "TEL;TYPE=HOME;TYPE=VOICE:" both end as TYPE with HOME and VOICE.
        line.params[key] << values;
    }
    QString raw = l.text.mid(colon + 1);
    if (isQuotedPrintable(line.params)) {
        // The bytes are in the value's CHARSET; without one they are
        // taken for what they most look like.
        const QByteArray bytes = decodeQuotedPrintable(raw);
        vp::Encoding encoding = encodingForCharset(line.params.value(QStringLiteral("CHARSET")).value(0));
        if (encoding == vp::Encoding::Invalid)
            encoding = KTCMImportEncoding::guess(bytes);
        raw = vp::TextEncoding::decode(bytes, encoding, nullptr, true)
                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                  .replace(u'\r', u'\n');
        // The value is plain text from here on, so the encoding marks are taken away; otherwise
        // write would declare an encoding the value no longer has.
        line.params.remove(QStringLiteral("ENCODING"));
        line.params[QStringLiteral("TYPE")].removeAll(QStringLiteral("QUOTED-PRINTABLE"));
    }
    if (line.name == QLatin1String("BEGIN")) {
        if (raw.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) != 0)
            return fail(l.line, QStringLiteral("BEGIN:VCARD ではありません"));
        if (current)
            return fail(l.line, QStringLiteral("END:VCARD の前に次の BEGIN:VCARD があります"));
        // cards counts finished cards, so with maxCards at 2 the third BEGIN is refused before any
        // of its lines is read. A negative maxCards means no limit.
        if (maxCards >= 0 && cards >= maxCards)
            return fail(l.line, QStringLiteral("連絡先が多すぎます"));
        current.emplace();
        current->version = QStringLiteral("3.0");
        cardLength = 0;
        return true;
    }
    if (!current)
        return fail(l.line, QStringLiteral("BEGIN:VCARD の外に項目があります"));
    if (line.name == QLatin1String("END")) {
        // Counted before the receiver is asked, so cardCount() includes a card whose receiver
        // answered false.
        ++cards;
        // The card is moved out and current emptied before the call, so the receiver owns what it
        // gets and may move from it.
        KTVCard card = std::move(*current);
        current.reset();
        if (!receiver(card)) {
            stopped = true;
            return false;
        }
        return true;
    }
    // The version is kept beside the lines and not among them, so write can put its own VERSION
    // line without a second one appearing.
    if (line.name == QLatin1String("VERSION")) {
        current->version = raw.trimmed();
        return true;
    }
    if (current->lines.size() >= MaxPropertiesPerCard)
        return fail(l.line, QStringLiteral("項目が多すぎる連絡先があります"));
    // The length is that of the unfolded line, head included, before any decoding. BEGIN, VERSION
    // and END have returned above and do not count.
    cardLength += l.text.size();
    if (cardLength > MaxCardLength)
        return fail(l.line, QStringLiteral("連絡先の項目が大きすぎます"));
    // Split from raw and not from value, because after unescaping a ";" inside a part could not be
    // told from a separator. Every stored line gets at least one component this way, whatever its
    // name.
    line.m_components = splitStructured(raw);
    line.value = isTextValued(line.name) ? unescapeText(raw) : raw;
    current->lines.append(std::move(line));
    return true;
}

KTVCardParser::Incremental::Incremental(Receiver receiver, int maxCards) : d(std::make_unique<State>())
{
    d->receiver = std::move(receiver);
    d->maxCards = maxCards;
}

// Defined here because destroying the unique_ptr needs the complete State, which the header only
// declares.
KTVCardParser::Incremental::~Incremental() = default;

bool KTVCardParser::Incremental::feed(QStringView text)
{
    if (d->stopped)
        return false;
    qsizetype from = 0;
    while (from < text.size()) {
        // Lines end at LF, CR LF or a lone CR.
        qsizetype at = from;
        while (at < text.size() && text[at] != u'\n' && text[at] != u'\r')
            ++at;
        if (at > from) {
            d->afterCR = false;
            // Checked before the characters are appended, so an endless line cannot grow the
            // buffer. The line is not yet counted by takePhysical, hence the + 1.
            if (d->physical.size() + (at - from) > MaxPhysicalLineLength)
                return d->fail(d->physicalLines + 1, QStringLiteral("行が長すぎます"));
            d->physical += text.mid(from, at - from);
        }
        // No line end in the rest of this piece: the text waits in physical for the next feed or
        // for finish.
        if (at == text.size())
            break;
        // A CR has already closed the line, so the LF of the pair must not close a second, empty
        // one. This also works when "A\r" and "\nB" come in separate pieces. at == from ensures
        // that nothing stands between the two.
        const bool lineFeedOfCR = text[at] == u'\n' && d->afterCR && at == from;
        d->afterCR = text[at] == u'\r';
        from = at + 1;
        if (lineFeedOfCR)
            continue;
        if (!d->takePhysical())
            return false;
    }
    return true;
}

// Reading lags one logical line behind, so the last END is normally still pending when the text
// ends. The last card therefore reaches the receiver from here and not from feed, and the receiver
// must stay usable until this call returns.
bool KTVCardParser::Incremental::finish()
{
    if (d->stopped)
        return false;
    // The text after the last line end is a line of its own, even empty.
    if (!d->takePhysical())
        return false;
    if (d->pending) {
        const State::Logical last = *std::exchange(d->pending, std::nullopt);
        if (!d->takeLogical(last))
            return false;
    }
    // Tested after the pending line has been read, since that line may be the END that closes the
    // card.
    if (d->current)
        return d->fail(d->physicalLines, QStringLiteral("END:VCARD がありません"));
    if (d->cards == 0)
        return d->fail(1, QStringLiteral("連絡先がありません"));
    return true;
}

bool KTVCardParser::Incremental::failed() const
{
    return d->failed;
}

bool KTVCardParser::Incremental::stopped() const
{
    return d->stopped;
}

const vp::Error &KTVCardParser::Incremental::error() const
{
    return d->error;
}

qsizetype KTVCardParser::Incremental::cardCount() const
{
    return d->cards;
}

vp::Result<QList<KTVCard>> KTVCardParser::parse(const QString &text)
{
    if (text.size() > MaxTextLength)
        return parseError(0, QStringLiteral("ファイルが大きすぎます"));
    QList<KTVCard> cards;
    Incremental parser(
        [&cards](KTVCard &card) {
            cards.append(std::move(card));
            return true;
        },
        MaxCards);
    // This receiver answers true each time, so a false from either call means a fault and error()
    // has been set.
    if (!parser.feed(text) || !parser.finish())
        return parser.error();
    return cards;
}

QString KTVCardParser::write(const QList<KTVCard> &cards, Version version, const QString &lineEnd,
                             vp::Encoding encoding)
{
    const bool v21 = version == Version::V21;
    QString out;
    for (const KTVCard &card : cards) {
        out += QStringLiteral("BEGIN:VCARD") + lineEnd;
        out += (v21 ? QStringLiteral("VERSION:2.1") : QStringLiteral("VERSION:3.0")) + lineEnd;
        for (const KTVCardLine &l : card.lines) {
            QString head = l.group.isEmpty() ? l.name : l.group + u'.' + l.name;
            for (auto it = l.params.begin(); it != l.params.end(); ++it) {
                // TYPE with HOME and VOICE gives ";HOME;VOICE" in 2.1 and ";TYPE=HOME,VOICE" in
                // 3.0.
                if (v21 && (it.key() == QLatin1String("TYPE") || it.key() == QLatin1String("ENCODING"))) {
                    // 2.1 writes bare types: "TEL;HOME;VOICE", "PHOTO;BASE64;JPEG".
                    for (const QString &t : it.value())
                        head += u';' + t;
                } else {
                    head += u';' + it.key() + u'=' + it.value().join(u',');
                }
            }
            const bool text = isTextValued(l.name);
            QString value;
            // Components take precedence over value, so for a line that came from the parser a
            // change to value alone does not show in the output; setComponents has to be used as
            // well. Each part is escaped before joining, which leaves the joining ";" bare.
            if (!l.components().isEmpty()) {
                QStringList escaped;
                for (const QString &c : l.components())
                    escaped << (v21 ? escape21(c) : escapeText(c));
                value = escaped.join(u';');
            } else if (!text) {
                // In 3.0 the line feeds inside binary data go, because fold sets the line breaks;
                // in 2.1 they are kept as the places to split at below.
                value = v21 ? l.value : QString(l.value).remove(u'\n');
            } else {
                value = v21 ? QString(l.value).remove(u'\r') : escapeText(l.value);
            }
            if (!text && v21) {
                // Binary values (base64) follow on indented lines and end
                // with an empty line.
                out += head + u':' + lineEnd;
                for (const QString &part : value.split(u'\n', Qt::SkipEmptyParts))
                    out += QStringLiteral("  ") + part + lineEnd;
                out += lineEnd;
                continue;
            }
            if (v21 && text) {
                if (!isAscii(value))
                    head += QStringLiteral(";CHARSET=") + charsetName(encoding);
                // Version 2.1 values are not folded here, so a line that is too long, or that
                // holds a line feed, goes out as quoted-printable, whose soft breaks can divide
                // it.
                const bool needsQP = value.contains(u'\n') || (head + u':' + value).toUtf8().size() > 75;
                if (needsQP) {
                    head += QStringLiteral(";ENCODING=QUOTED-PRINTABLE");
                    const QByteArray bytes = vp::TextEncoding::encode(
                        QString(value).replace(u'\n', QStringLiteral("\r\n")), encoding, nullptr, true);
                    // The head and its ":" already stand on the first physical line, so their
                    // length is passed as used space.
                    out += head + u':' + encodeQuotedPrintable(bytes, int(head.size()) + 1, lineEnd) + lineEnd;
                } else {
                    out += head + u':' + value + lineEnd;
                }
                continue;
            }
            // fold breaks with CR LF, which is then exchanged for the caller's line end. Line
            // feeds in a text value were turned into "\n" escapes before, so they are not mistaken
            // for fold breaks.
            out += fold(head + u':' + value).replace(QStringLiteral("\r\n"), lineEnd) + lineEnd;
        }
        out += QStringLiteral("END:VCARD") + lineEnd;
    }
    return out;
}
