// The table definitions the SQLite store accepts in a file: those it writes
// itself. A file's own CREATE TABLE text is SQL that SQLite runs on every
// insert and update (a REPLACE conflict clause deletes rows, a generated
// column or default expression fills the file, a failing CHECK stops every
// save), so anything beyond the plain column list is refused.
#include "SQLiteSchema.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace vp::sqliteschema {

namespace {

struct Token {
    enum Kind { Word, Identifier, Punctuation, Other } kind;
    QString text;
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80;
}

// The statement as tokens; nullopt for text SQLite itself would not read
// (an unterminated quote or comment).
std::optional<std::vector<Token>> tokens(const QString &sql)
{
    std::vector<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                return std::nullopt;
            i = end + 2;
        } else if (c == u'"' || c == u'`' || c == u'[' || c == u'\'') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            QString text;
            ++i;
            for (;;) {
                if (i >= n)
                    return std::nullopt;
                if (sql.at(i) == close) {
                    // A doubled quote stands for itself, except in [brackets].
                    if (close != u']' && i + 1 < n && sql.at(i + 1) == close) {
                        text += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += sql.at(i++);
            }
            out.push_back({c == u'\'' ? Token::Other : Token::Identifier, text});
        } else if (isWordChar(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            out.push_back({Token::Word, sql.mid(start, i - start)});
        } else {
            out.push_back({c == u'(' || c == u')' || c == u',' ? Token::Punctuation : Token::Other, QString(c)});
            ++i;
        }
    }
    return out;
}

struct Column {
    QString name;
    QString definition; // the keywords after the name, upper case, one space apart
};

// The columns of "CREATE TABLE [IF NOT EXISTS] <table>(...)" with nothing after
// the closing parenthesis; nullopt for any other shape.
std::optional<std::vector<Column>> columns(const std::vector<Token> &t, const QString &table)
{
    size_t i = 0;
    auto keyword = [&](const char *word) {
        if (i < t.size() && t[i].kind == Token::Word && t[i].text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            ++i;
            return true;
        }
        return false;
    };
    auto punctuation = [&](char16_t p) {
        if (i < t.size() && t[i].kind == Token::Punctuation && t[i].text.at(0) == p) {
            ++i;
            return true;
        }
        return false;
    };
    auto name = [&]() -> std::optional<QString> {
        if (i < t.size() && (t[i].kind == Token::Word || t[i].kind == Token::Identifier))
            return t[i++].text;
        return std::nullopt;
    };
    if (!keyword("CREATE") || !keyword("TABLE"))
        return std::nullopt;
    if (keyword("IF") && !(keyword("NOT") && keyword("EXISTS")))
        return std::nullopt;
    const auto tableName = name();
    if (!tableName || tableName->compare(table, Qt::CaseInsensitive) != 0 || !punctuation(u'('))
        return std::nullopt;
    std::vector<Column> out;
    for (;;) {
        const auto columnName = name();
        if (!columnName)
            return std::nullopt;
        QStringList words;
        while (i < t.size() && t[i].kind == Token::Word)
            words << t[i++].text.toUpper();
        out.push_back({*columnName, words.join(u' ')});
        if (punctuation(u','))
            continue;
        if (punctuation(u')'))
            break;
        return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    return out;
}

bool sameName(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool matches(const std::vector<Column> &found, std::initializer_list<std::pair<const char *, const char *>> expected)
{
    if (found.size() != expected.size())
        return false;
    size_t i = 0;
    for (const auto &[name, definition] : expected) {
        if (!sameName(found[i].name, name) || found[i].definition != QLatin1String(definition))
            return false;
        ++i;
    }
    return true;
}

} // namespace

bool isOwnTableDefinition(const QString &name, const QString &sql)
{
    const auto t = tokens(sql);
    if (!t)
        return false;
    const auto found = columns(*t, name);
    if (!found || found->empty())
        return false;
    if (sameName(name, "_vpstore"))
        return matches(*found, {{"key", "TEXT PRIMARY KEY"}, {"value", ""}});
    if (sameName(name, "_vpmetadata"))
        return matches(*found, {{"key", "TEXT PRIMARY KEY"}, {"value", "BLOB"}});
    if (name.startsWith(QLatin1String("_vpjoin_"), Qt::CaseInsensitive))
        return matches(*found, {{"owner", "INTEGER NOT NULL"}, {"member", "INTEGER NOT NULL"}, {"position", "INTEGER NOT NULL"}})
               || matches(*found, {{"owner", "INTEGER"}, {"member", "INTEGER"}, {"position", "INTEGER"}});
    // SQLite's own tables (sqlite_sequence, sqlite_stat1) come only from
    // statements the store never runs.
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return false;
    if (!sameName(found->front().name, "_pk") || found->front().definition != QLatin1String("INTEGER PRIMARY KEY"))
        return false;
    for (size_t i = 1; i < found->size(); ++i) {
        const QString &type = (*found)[i].definition;
        if (type != QLatin1String("TEXT") && type != QLatin1String("INTEGER") && type != QLatin1String("REAL")
            && type != QLatin1String("BLOB"))
            return false;
    }
    return true;
}

} // namespace vp::sqliteschema
