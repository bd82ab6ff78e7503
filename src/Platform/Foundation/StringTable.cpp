// String tables: the ".strings" text format, or a property-list dictionary.
#include "Platform/Foundation/StringTable.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/PropertyList.h"

#include <QFile>
#include <QStringDecoder>

namespace vp {

namespace {

// Reads string tables from a file, from bytes or from text into a hash of keys and values. load
// passes the file's bytes to parse, which sends binary and XML property lists to
// PropertyList::read and other decoded text to a TextParser. The parser moves one index through
// the text; its helpers leave a reason in a shared field when they fail, and run reports it with
// the line number. A failure gives nullopt and an error, so a partly read table is not returned.
Error corrupt(const QString &why)
{
    return Error(QString::fromLatin1(CocoaErrorDomain), PropertyListReadCorruptError, why);
}

// Refuses quotes, '=', ';', braces and white space, because readString ends an unquoted token at
// the first character refused here. Letters outside ASCII are refused too, so such keys need
// quotes.
bool isUnquotedChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '$' ||
           u == '+' || u == '/' || u == ':' || u == '.' || u == '-';
}

// Serves one run: the position and the reason are not reset, and the text is held by reference, so
// it has to outlive the parser.
class TextParser {
public:
    explicit TextParser(const QString &text) : s(text) {}

    std::optional<StringTableEntries> run(Error *error)
    {
        StringTableEntries out;
        // The result can be ignored: an unterminated comment leaves the position where it was, so
        // the loop's first skip meets it again and reports it.
        skip();
        bool braced = false;
        if (at('{')) {
            braced = true;
            ++i;
        }
        for (;;) {
            if (!skip())
                return fail(error);
            if (i >= s.size()) {
                if (braced)
                    return fail(error, QStringLiteral("missing '}'"));
                break;
            }
            // A closing brace counts only if the table opened with one, and nothing but white
            // space and comments may follow it.
            if (braced && at('}')) {
                ++i;
                if (!skip())
                    return fail(error);
                if (i < s.size())
                    return fail(error, QStringLiteral("text after '}'"));
                break;
            }
            QString key, value;
            if (!readString(&key))
                return fail(error);
            if (!skip())
                return fail(error);
            if (at('=')) {
                ++i;
                if (!skip())
                    return fail(error);
                if (!readString(&value))
                    return fail(error);
                if (!skip())
                    return fail(error);
            } else {
                value = key;
            }
            // The semicolon is required after the last entry too, even before a closing brace or
            // the end of the text.
            if (!at(';'))
                return fail(error, QStringLiteral("expected ';'"));
            ++i;
            // A repeated key replaces the earlier value, so the last entry in the text wins.
            out.insert(key, value);
        }
        return out;
    }

private:
    const QString &s;
    qsizetype i = 0;
    QString problem;

    bool at(char16_t c) const { return i < s.size() && s.at(i).unicode() == c; }

    // Counts the line feeds before the position, so CR LF counts once. An unterminated comment is
    // reported at the line where it starts, an unterminated string at the end of the text, because
    // the position has run that far.
    int line() const
    {
        return int(QStringView(s).left(qMin(i, s.size())).count(QLatin1Char('\n'))) + 1;
    }

    std::optional<StringTableEntries> fail(Error *error, const QString &why = {})
    {
        const QString reason = why.isEmpty() ? problem : why;
        setError(error, corrupt(QStringLiteral("The string table is not valid at line %1: %2.").arg(line()).arg(reason)));
        return std::nullopt;
    }

    // Skips white space and comments; false on an unterminated comment.
    bool skip()
    {
        while (i < s.size()) {
            const QChar c = s.at(i);
            if (c.isSpace() || c.unicode() == 0xFEFF) {
                ++i;
            } else if (c == QLatin1Char('/') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('*')) {
                const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
                if (end < 0) {
                    problem = QStringLiteral("unterminated comment");
                    return false;
                }
                i = end + 2;
            } else if (c == QLatin1Char('/') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('/')) {
                while (i < s.size() && s.at(i) != QLatin1Char('\n') && s.at(i) != QLatin1Char('\r'))
                    ++i;
            } else {
                break;
            }
        }
        return true;
    }

    static int hexValue(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    }

    // Reads a quoted or unquoted string and leaves the position just after it. On false, problem
    // is set and out may hold part of the string. An empty quoted string is valid; an empty
    // unquoted one is an error.
    bool readString(QString *out)
    {
        out->clear();
        if (i >= s.size()) {
            problem = QStringLiteral("unexpected end of text");
            return false;
        }
        if (!at('"')) {
            const qsizetype start = i;
            // A slash belongs to the token here, so a//b is one string. Comments are recognised
            // only where skip runs, between tokens.
            while (i < s.size() && isUnquotedChar(s.at(i)))
                ++i;
            if (i == start) {
                problem = QStringLiteral("expected a string");
                return false;
            }
            *out = s.mid(start, i - start);
            return true;
        }
        ++i; // opening quote
        while (i < s.size()) {
            const QChar c = s.at(i++);
            if (c == QLatin1Char('"'))
                return true;
            if (c != QLatin1Char('\\')) {
                out->append(c);
                continue;
            }
            // A backslash as the very last character leaves the loop and is reported as an
            // unterminated string.
            if (i >= s.size())
                break;
            const QChar e = s.at(i++);
            switch (e.unicode()) {
            case 'a': out->append(QChar(0x07)); break;
            case 'b': out->append(QChar(0x08)); break;
            case 'f': out->append(QChar(0x0C)); break;
            case 'n': out->append(QChar(0x0A)); break;
            case 'r': out->append(QChar(0x0D)); break;
            case 't': out->append(QChar(0x09)); break;
            case 'v': out->append(QChar(0x0B)); break;
            case 'U':
            // Takes one to four digits: \U41 before a closing quote gives 4 * 16 + 1 = 65, the
            // letter A. Each escape makes one UTF-16 unit, so a character beyond U+FFFF needs two,
            // a high and a low surrogate.
            case 'u': {
                int v = 0, n = 0;
                while (n < 4 && i < s.size() && hexValue(s.at(i)) >= 0) {
                    v = v * 16 + hexValue(s.at(i));
                    ++i;
                    ++n;
                }
                if (n == 0) {
                    problem = QStringLiteral("\\U without hex digits");
                    return false;
                }
                out->append(QChar(char16_t(v)));
                break;
            }
            default:
                // Up to three octal digits: \101 gives (1 * 8 + 0) * 8 + 1 = 65, the letter A. The
                // largest, \777, is 511 and fits one unit.
                if (e.unicode() >= '0' && e.unicode() <= '7') {
                    int v = e.unicode() - '0', n = 1;
                    while (n < 3 && i < s.size() && s.at(i).unicode() >= '0' && s.at(i).unicode() <= '7') {
                        v = v * 8 + (s.at(i).unicode() - '0');
                        ++i;
                        ++n;
                    }
                    out->append(QChar(char16_t(v)));
                } else {
                    out->append(e); // \" \\ \' and any other character stand for themselves
                }
                break;
            }
        }
        problem = QStringLiteral("unterminated string");
        return false;
    }
};

std::optional<QString> decodeText(const QByteArray &bytes)
{
    auto decodeWith = [&](QStringConverter::Encoding enc, qsizetype skip) -> std::optional<QString> {
        QStringDecoder decoder(enc, QStringConverter::Flag::Stateless);
        // Qt's decode returns a proxy that converts when it is assigned to a QString. The type has
        // to be spelled out here, or hasError would be asked before any byte was decoded.
        QString text = decoder.decode(QByteArrayView(bytes).sliced(skip));
        if (decoder.hasError())
            return std::nullopt;
        return text;
    };
    if (bytes.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, 2);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, 2);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, 3);
    if (auto utf8 = decodeWith(QStringConverter::Utf8, 0))
        return utf8;
    // UTF-16 without a mark: ASCII punctuation shows as zero bytes.
    if (bytes.size() % 2 == 0 && bytes.size() >= 2) {
        if (bytes.at(0) == 0 && bytes.at(1) != 0)
            return decodeWith(QStringConverter::Utf16BE, 0);
        if (bytes.at(0) != 0 && bytes.at(1) == 0)
            return decodeWith(QStringConverter::Utf16LE, 0);
    }
    return std::nullopt;
}

} // namespace

std::optional<StringTableEntries> StringTable::parseText(const QString &text, Error *error)
{
    return TextParser(text).run(error);
}

std::optional<StringTableEntries> StringTable::parse(const QByteArray &bytes, Error *error)
{
    const bool binaryPlist = bytes.startsWith("bplist");
    std::optional<QString> text;
    if (!binaryPlist) {
        text = decodeText(bytes);
        if (!text) {
            setError(error, corrupt(QStringLiteral("The string table is neither UTF-8 nor UTF-16 text.")));
            return std::nullopt;
        }
    }
    // No valid text table starts with '<', as neither skip nor readString accepts it, so that
    // character is enough to tell XML from text.
    const QString head = text ? text->left(64).trimmed() : QString();
    const bool xmlPlist = head.startsWith(QChar(0xFEFF)) ? head.mid(1).startsWith(QLatin1String("<"))
                                                          : head.startsWith(QLatin1String("<"));
    if (binaryPlist || xmlPlist) {
        // XML lists are handed over as UTF-8 whatever their original form.
        QByteArray data = binaryPlist ? bytes : text->toUtf8();
        if (!binaryPlist && data.startsWith("\xEF\xBB\xBF"))
            data.remove(0, 3);
        // The text has been re-encoded, so a declaration still naming UTF-16 would contradict the
        // bytes the reader gets.
        if (!binaryPlist)
            data.replace("encoding=\"UTF-16\"", "encoding=\"UTF-8\"");
        auto result = PropertyList::read(data);
        if (!result) {
            setError(error, result.error());
            return std::nullopt;
        }
        if (result.value().typeId() != QMetaType::QVariantMap) {
            setError(error, corrupt(QStringLiteral("The string table's property list is not a dictionary.")));
            return std::nullopt;
        }
        StringTableEntries out;
        const QVariantMap map = result.value().toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // Values of other types, such as nested dictionaries, are left out without an error.
            if (it.value().typeId() == QMetaType::QString)
                out.insert(it.key(), it.value().toString());
        }
        return out;
    }
    return parseText(*text, error);
}

std::optional<StringTableEntries> StringTable::load(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.exists()) {
        setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileNoSuchFileError,
                              QStringLiteral("The file \"%1\" does not exist.").arg(path),
                              {{QString::fromLatin1(FilePathErrorKey), path}}));
        return std::nullopt;
    }
    // Opened only to give a refused file its own error code; nothing is read through this handle,
    // and it is closed before readWhole takes the path.
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileReadNoPermissionError,
                              QStringLiteral("The file \"%1\" cannot be read.").arg(path),
                              {{QString::fromLatin1(FilePathErrorKey), path}}));
        return std::nullopt;
    }
    file.close();
    const FileIO::ReadResult whole = FileIO::readWhole(path);
    if (!whole.ok()) {
        // The two-argument arg fills both places in one pass, so a "%2" inside the path is not
        // mistaken for a place marker.
        setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileReadUnknownError,
                              QStringLiteral("ファイル“%1”を読み込めません: %2").arg(path, FileIO::readProblem(whole)),
                              {{QString::fromLatin1(FilePathErrorKey), path}}));
        return std::nullopt;
    }
    return parse(whole.bytes, error);
}

} // namespace vp
