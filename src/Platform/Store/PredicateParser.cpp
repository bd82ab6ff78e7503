// The parser of the query language: tokens, the grammar of predicates and
// expressions, and argument substitution for format strings.
#include "Platform/Store/Predicate.h"

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/StackGuard.h"
#include "Platform/Store/KeyValueCoding.h"
#include "Platform/Store/StoreErrors.h"

#include <QDateTime>

#include <cmath>

namespace vp {

namespace {

// Turns query text into a Predicate in two passes: tokenize splits the whole text into tokens,
// then a recursive descent reads them, from parseOr, the loosest level, down to
// parsePrimaryExpression. The parse methods share a token index, an argument index and one error.
// On success a method leaves the index after what it read; on failure it returns false with the
// error recorded by fail. Arguments are taken in the order in which their tokens are parsed and
// enter as finished constants or key paths, so their text is not split into tokens.
enum class Tok { End, Ident, String, Number, Symbol, Variable, Argument };

// For a String, text holds the contents with the escapes resolved; number is set just for a
// Number. pos is the offset where the token began, including its quote, sign, # or $, and is what
// errors report.
struct Token {
    Tok type = Tok::End;
    QString text;      // identifier, string contents, symbol, variable name, argument conversion
    QVariant number;
    qsizetype pos = 0;
    bool escaped = false; // an identifier written with # (never a keyword)
};

// One instance serves one text: run does not reset the indexes, the tokens or the nesting counts,
// so it must not be called twice.
class Parser {
public:
    Parser(const QString &format, const QVariantList &args) : m_src(format), m_args(args) {}

    Result<Predicate> run()
    {
        if (!tokenize())
            return m_error;
        Predicate p;
        if (!parseOr(&p))
            return m_error;
        // A complete predicate with something after it is an error: in a == 1 b the token b is
        // left over. fail records the error and returns false, and the comma operator then makes
        // m_error the result.
        if (cur().type != Tok::End)
            return fail(QStringLiteral("unexpected “%1”").arg(cur().text)), m_error;
        // Checked last, when the grammar has taken what it needs, so a surplus argument is
        // reported and not silently dropped.
        if (m_nextArg < m_args.size())
            return fail(QStringLiteral("%1 arguments given, %2 used").arg(m_args.size()).arg(m_nextArg)), m_error;
        return p;
    }

private:
    QString m_src;
    QVariantList m_args;
    // Index of the next argument to hand out. It is saved and restored together with m_i when a
    // stretch of text is read twice, so a %@ in it gets the same argument both times.
    qsizetype m_nextArg = 0;
    // Ends with an End token once tokenize has succeeded. cur, peek and advance rely on this and
    // do not test for an empty list.
    std::vector<Token> m_toks;
    size_t m_i = 0;
    // Nesting of the predicate and expression being read: bounded, so deep
    // text ends with an error and not with the stack.
    int m_depth = 0;
    // parseNot and parsePrimaryExpression count into the same depth: 128 open levels are accepted
    // and the 129th is refused.
    static constexpr int kMaxDepth = 128;
    // Holds a level open for the lifetime of the object, so the many early returns of the parse
    // methods lower the count again.
    struct Nested {
        int &depth;
        explicit Nested(int &d) : depth(++d) {}
        ~Nested() { --depth; }
    };
    // A "(" is read first as a predicate and, failing that, as a value: nested
    // parentheses could make that exponential, so the levels entered over the
    // whole text are bounded by a multiple of its length.
    qint64 m_levelsEntered = 0;
    bool tooDeep()
    {
        // The fixed part gives short texts room to backtrack. a == 1 makes four tokens, End
        // included, and so has a budget of 64 * 4 + 4096 = 4352 levels.
        const qint64 budget = 64 * qint64(m_toks.size()) + 4096;
        // Backtracking lowers m_depth but leaves m_levelsEntered as it is. Once the budget is
        // spent, each further attempt therefore fails on entry and the parse comes to an end
        // quickly.
        return m_depth > kMaxDepth || ++m_levelsEntered > budget || !hasStackSpace();
    }
    Error m_error;

    // Keeps the first error, so a caller that fails as a consequence cannot replace it with a
    // vaguer one. Returns false so that a parse method can end with "return fail(...)". Without
    // pos, the current token gives the position.
    bool fail(const QString &what, qsizetype pos = -1)
    {
        if (m_error.isNull()) {
            if (pos < 0)
                pos = m_i < m_toks.size() ? m_toks[m_i].pos : m_src.size();
            m_error = Error(QString::fromLatin1(CocoaErrorDomain), 2048 /* format error */,
                            QStringLiteral("Unable to parse the format string “%1”: %2 at position %3.")
                                .arg(m_src, what)
                                .arg(pos));
        }
        return false;
    }

    // Stays in range because advance stops at the End token instead of stepping past it.
    const Token &cur() const { return m_toks[m_i]; }
    // Looking beyond the last token gives End, so callers need no bounds test.
    const Token &peek(int n = 1) const { return m_toks[std::min(m_i + size_t(n), m_toks.size() - 1)]; }
    void advance()
    {
        if (m_i + 1 < m_toks.size())
            ++m_i;
    }
    // Case does not matter, but a name written with # does not match, which is how #and can be
    // used as a key.
    bool isKeyword(const Token &t, const char *kw) const
    {
        return t.type == Tok::Ident && !t.escaped && t.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const Token &t, const char *s) const { return t.type == Tok::Symbol && t.text == QLatin1String(s); }
    bool isComparisonWord(const Token &t) const
    {
        for (const char *w : {"BEGINSWITH", "ENDSWITH", "CONTAINS", "LIKE", "MATCHES", "IN", "BETWEEN"})
            if (isKeyword(t, w))
                return true;
        return false;
    }

    bool tokenize()
    {
        const QString &s = m_src;
        qsizetype i = 0;
        const qsizetype n = s.size();
        while (true) {
            while (i < n && s[i].isSpace())
                ++i;
            Token t;
            t.pos = i;
            if (i >= n) {
                t.type = Tok::End;
                m_toks.push_back(t);
                return true;
            }
            const QChar c = s[i];
            if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('@')) {
                // The # is dropped from the name and remembered in escaped. The loop below takes
                // digits from the first character on, so #1st is a name although 1st is not.
                if (c == QLatin1Char('#')) {
                    t.escaped = true;
                    ++i;
                }
                const qsizetype start = i;
                if (i < n && s[i] == QLatin1Char('@'))
                    ++i;
                while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
                    ++i;
                t.type = Tok::Ident;
                t.text = s.mid(start, i - start);
                if (t.text.isEmpty() || t.text == QLatin1String("@"))
                    return fail(QStringLiteral("a name is expected"), start);
            } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())
                       || (c == QLatin1Char('-') && i + 1 < n && (s[i + 1].isDigit() || s[i + 1] == QLatin1Char('.')))) {
                // The language has no subtraction, so a minus is read as part of the number after
                // it. It is kept out of the text converted below and applied at the end.
                const bool negative = c == QLatin1Char('-');
                if (negative)
                    ++i;
                const qsizetype start = i;
                if (c == QLatin1Char('0') && i + 1 < n && (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
                    i += 2;
                    while (i < n && std::isxdigit(s[i].toLatin1()))
                        ++i;
                    bool ok = false;
                    // 0x1F gives 31. With no digits after 0x, or with a value beyond qint64, the
                    // conversion fails and the number is refused.
                    t.number = QVariant(qint64(s.mid(start + 2, i - start - 2).toLongLong(&ok, 16)));
                    if (!ok)
                        return fail(QStringLiteral("bad hexadecimal number"), start);
                } else {
                    bool real = false;
                    while (i < n && s[i].isDigit())
                        ++i;
                    // A point belongs to the number just when a digit follows; otherwise it is
                    // left as a symbol that starts a key-path step.
                    if (i < n && s[i] == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit()) {
                        real = true;
                        ++i;
                        while (i < n && s[i].isDigit())
                            ++i;
                    }
                    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
                        // Looks ahead with j and takes the exponent only if it has a digit: 2e3 is
                        // the double 2000, while 2e gives the number 2 and then the name e.
                        qsizetype j = i + 1;
                        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
                            ++j;
                        if (j < n && s[j].isDigit()) {
                            real = true;
                            i = j;
                            while (i < n && s[i].isDigit())
                                ++i;
                        }
                    }
                    const QString text = s.mid(start, i - start);
                    bool ok = false;
                    if (real) {
                        t.number = QVariant(text.toDouble(&ok));
                    } else {
                        // An integer too large for qint64 becomes a double instead of an error:
                        // 9223372036854775808 gives about 9.22e18.
                        t.number = QVariant(qint64(text.toLongLong(&ok)));
                        if (!ok)
                            t.number = QVariant(text.toDouble(&ok));
                    }
                    if (!ok)
                        return fail(QStringLiteral("bad number"), start);
                }
                // The magnitude was converted without its sign, so it is at most the largest
                // qint64 and negating it cannot overflow. The type is kept: -5 stays an integer
                // and -5.0 a double.
                if (negative)
                    t.number = t.number.metaType().id() == QMetaType::Double ? QVariant(-t.number.toDouble())
                                                                             : QVariant(-t.number.toLongLong());
                t.type = Tok::Number;
                t.text = s.mid(t.pos, i - t.pos);
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                const QChar quote = c;
                ++i;
                QString text;
                bool closed = false;
                // A text ends at the kind of quote that opened it, so 'say "hi"' needs no escapes.
                while (i < n) {
                    const QChar x = s[i];
                    if (x == quote) {
                        closed = true;
                        ++i;
                        break;
                    }
                    // A backslash at the very end of the source starts no escape. It is taken as a
                    // character, and the text is then reported as unterminated.
                    if (x == QLatin1Char('\\') && i + 1 < n) {
                        const QChar e = s[i + 1];
                        i += 2;
                        switch (e.unicode()) {
                        case 'n':
                            text += QLatin1Char('\n');
                            break;
                        case 't':
                            text += QLatin1Char('\t');
                            break;
                        case 'r':
                            text += QLatin1Char('\r');
                            break;
                        case 'u': {
                            bool ok = false;
                            const ushort code = s.mid(i, 4).toUShort(&ok, 16);
                            if (!ok || i + 4 > n)
                                return fail(QStringLiteral("bad \\u escape"), i);
                            text += QChar(code);
                            i += 4;
                            break;
                        }
                        default:
                            // Keeps the backslash before wildcard characters, so
                            // LIKE patterns keep their escapes.
                            if (e == QLatin1Char('*') || e == QLatin1Char('?'))
                                text += QLatin1Char('\\');
                            text += e;
                        }
                        continue;
                    }
                    text += x;
                    ++i;
                }
                if (!closed)
                    return fail(QStringLiteral("unterminated text"), t.pos);
                t.type = Tok::String;
                t.text = text;
            } else if (c == QLatin1Char('$')) {
                ++i;
                const qsizetype start = i;
                while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
                    ++i;
                if (i == start)
                    return fail(QStringLiteral("a variable name is expected"), start);
                t.type = Tok::Variable;
                t.text = s.mid(start, i - start);
            } else if (c == QLatin1Char('%')) {
                ++i;
                // Length prefixes are skipped, because a QVariant carries its own type: %d, %ld
                // and %lld mean the same here.
                while (i < n && (s[i] == QLatin1Char('l') || s[i] == QLatin1Char('h') || s[i] == QLatin1Char('q')
                                 || s[i] == QLatin1Char('z')))
                    ++i;
                if (i >= n)
                    return fail(QStringLiteral("incomplete argument"), t.pos);
                const QChar conv = s[i++];
                // Only the conversion letter is kept. The argument itself is fetched when the
                // grammar reaches the token, not while tokenizing.
                if (QStringLiteral("@KdiufgeDUcx").contains(conv)) {
                    t.type = Tok::Argument;
                    t.text = QString(conv);
                } else {
                    return fail(QStringLiteral("unknown argument %%%1").arg(conv), t.pos);
                }
            } else {
                // Tried before the single characters; otherwise <= would be read as < followed by
                // =.
                static const char *const two[] = {"==", "!=", "<>", "<=", "=<", ">=", "=>", "&&", "||"};
                bool matched = false;
                for (const char *op : two) {
                    if (s.mid(i, 2) == QLatin1String(op)) {
                        t.type = Tok::Symbol;
                        t.text = QString::fromLatin1(op);
                        i += 2;
                        matched = true;
                        break;
                    }
                }
                if (!matched) {
                    // A single & or | is not in this set and is refused. The colon is here for
                    // isKindOfClass:.
                    if (QStringLiteral("=<>!(){},.[]:").contains(c)) {
                        t.type = Tok::Symbol;
                        t.text = QString(c);
                        ++i;
                    } else {
                        return fail(QStringLiteral("unexpected character “%1”").arg(c), i);
                    }
                }
            }
            m_toks.push_back(t);
        }
    }

    // Hands out the arguments strictly in order. Running out is an error and does not stand for
    // nil.
    bool nextArgument(QVariant *out)
    {
        if (m_nextArg >= m_args.size())
            return fail(QStringLiteral("too few arguments"));
        *out = m_args[m_nextArg++];
        return true;
    }

    // The loosest level: its operands are whole AND groups, so x OR y AND z means x OR (y AND z).
    // A single operand is passed on without a compound around it.
    bool parseOr(Predicate *out)
    {
        Predicate left;
        if (!parseAnd(&left))
            return false;
        // Collects operands side by side, so x OR y OR z becomes one predicate with three parts
        // and adds no depth for long chains.
        QList<Predicate> parts{left};
        while (isKeyword(cur(), "OR") || isSymbol(cur(), "||")) {
            advance();
            Predicate right;
            if (!parseAnd(&right))
                return false;
            parts << right;
        }
        *out = parts.size() == 1 ? parts.first() : Predicate::orPredicate(parts);
        return true;
    }

    // Works as parseOr does, one level tighter. Its operands come from parseNot, so NOT x AND y
    // negates x alone.
    bool parseAnd(Predicate *out)
    {
        Predicate left;
        if (!parseNot(&left))
            return false;
        QList<Predicate> parts{left};
        while (isKeyword(cur(), "AND") || isSymbol(cur(), "&&")) {
            advance();
            Predicate right;
            if (!parseNot(&right))
                return false;
            parts << right;
        }
        *out = parts.size() == 1 ? parts.first() : Predicate::andPredicate(parts);
        return true;
    }

    bool parseNot(Predicate *out)
    {
        // Counted here because a nested predicate passes through parseNot whether it comes from
        // NOT, from parentheses or from a SUBQUERY.
        const Nested nested(m_depth);
        if (tooDeep())
            return fail(QStringLiteral("the predicate is nested too deep"));
        if (isKeyword(cur(), "NOT") || isSymbol(cur(), "!")) {
            advance();
            Predicate inner;
            // Calls itself and not parseOr, so NOT takes just the next operand, and NOT NOT x is
            // accepted.
            if (!parseNot(&inner))
                return false;
            *out = Predicate::notPredicate(inner);
            return true;
        }
        return parsePrimary(out);
    }

    bool parsePrimary(Predicate *out)
    {
        if (isKeyword(cur(), "TRUEPREDICATE")) {
            advance();
            *out = Predicate::truePredicate();
            return true;
        }
        if (isKeyword(cur(), "FALSEPREDICATE")) {
            advance();
            *out = Predicate::falsePredicate();
            return true;
        }
        if (isSymbol(cur(), "(")) {
            // A parenthesised predicate, or an expression in parentheses that
            // starts a comparison: try the first, fall back to the second.
            const size_t save = m_i;
            const qsizetype saveArg = m_nextArg;
            advance();
            Predicate inner;
            // (a == 1) succeeds here. In (a) == 1 the inner reading finds ")" where a comparison
            // is expected and fails, and the fallback then reads (a) as a value.
            if (parseOr(&inner) && isSymbol(cur(), ")")) {
                advance();
                *out = inner;
                return true;
            }
            // All three have to go back: the token index, the argument index, so that arguments
            // are not used up twice, and the error, since fail would otherwise keep the one from
            // the first reading. The caller thus sees the error of the second reading: (a == ) is
            // reported as a missing “)”.
            m_i = save;
            m_nextArg = saveArg;
            m_error = Error();
        }
        return parseComparison(out);
    }

    bool parseComparison(Predicate *out)
    {
        Predicate::Modifier modifier = Predicate::Modifier::Direct;
        bool none = false;
        // ANY, SOME, ALL and NONE are modifiers only in front of a value; as
        // the first step of a key path or before an operator they are keys.
        const Token &next = peek();
        // In ANY.name == 1, ANY == 1 and ANY IN {1, 2} the word is a key. "(" and "{" can begin a
        // value, so in front of them it stays a modifier.
        const bool keyLike = next.type == Tok::End
            || (next.type == Tok::Symbol && next.text != QLatin1String("(") && next.text != QLatin1String("{"))
            || isComparisonWord(next);
        if (keyLike) {
            // not a modifier
        } else if (isKeyword(cur(), "ANY") || isKeyword(cur(), "SOME")) {
            modifier = Predicate::Modifier::Any;
            advance();
        } else if (isKeyword(cur(), "ALL")) {
            modifier = Predicate::Modifier::All;
            advance();
        } else if (isKeyword(cur(), "NONE")) {
            // NONE is read as ANY with the finished comparison negated at the end: NONE x == 1
            // becomes NOT (ANY x == 1).
            modifier = Predicate::Modifier::Any;
            none = true;
            advance();
        }
        Expression lhs;
        if (!parseExpression(&lhs))
            return false;
        using Op = Predicate::Operator;
        Op op;
        const Token &t = cur();
        bool negate = false;
        if (isSymbol(t, "==") || isSymbol(t, "="))
            op = Op::EqualTo;
        else if (isSymbol(t, "!=") || isSymbol(t, "<>"))
            op = Op::NotEqualTo;
        else if (isSymbol(t, "<"))
            op = Op::LessThan;
        else if (isSymbol(t, "<=") || isSymbol(t, "=<"))
            op = Op::LessThanOrEqualTo;
        else if (isSymbol(t, ">"))
            op = Op::GreaterThan;
        else if (isSymbol(t, ">=") || isSymbol(t, "=>"))
            op = Op::GreaterThanOrEqualTo;
        else if (isKeyword(t, "BEGINSWITH"))
            op = Op::BeginsWith;
        else if (isKeyword(t, "ENDSWITH"))
            op = Op::EndsWith;
        else if (isKeyword(t, "CONTAINS"))
            op = Op::Contains;
        else if (isKeyword(t, "LIKE"))
            op = Op::Like;
        else if (isKeyword(t, "MATCHES"))
            op = Op::Matches;
        else if (isKeyword(t, "IN"))
            op = Op::In;
        else if (isKeyword(t, "BETWEEN"))
            op = Op::Between;
        else if (t.type == Tok::Ident && t.text == QLatin1String("isKindOfClass") && isSymbol(peek(), ":")) {
            // The name and its colon are two tokens: this branch steps over the name, and the
            // advance shared by all operators steps over the colon. Unlike the keywords, the name
            // has to match in case.
            op = Op::KindOf;
            advance();
        } else
            return fail(t.type == Tok::End ? QStringLiteral("a comparison is expected")
                                           : QStringLiteral("“%1” is not a comparison").arg(t.text));
        advance();
        int options = 0;
        if (isSymbol(cur(), "[")) {
            advance();
            if (cur().type != Tok::Ident)
                return fail(QStringLiteral("comparison options are expected"));
            // The options are a single name token, read letter by letter, so [cd] and [DC] are the
            // same. In [c d] the second name stands where “]” is expected, which is an error.
            for (QChar c : cur().text) {
                switch (c.toLower().unicode()) {
                case 'c':
                    options |= Predicate::CaseInsensitive;
                    break;
                case 'd':
                    options |= Predicate::DiacriticInsensitive;
                    break;
                case 'n':
                case 'l':
                    break; // normalised and locale-aware: no further folding here
                default:
                    return fail(QStringLiteral("unknown comparison option “%1”").arg(c));
                }
            }
            advance();
            if (!isSymbol(cur(), "]"))
                return fail(QStringLiteral("“]” is expected"));
            advance();
        }
        Expression rhs;
        if (!parseExpression(&rhs))
            return false;
        Predicate p = Predicate::comparison(lhs, op, rhs, options, modifier);
        if (negate)
            p = Predicate::notPredicate(p);
        *out = none ? Predicate::notPredicate(p) : p;
        return true;
    }

    bool parseExpression(Expression *out)
    {
        Expression base;
        if (!parsePrimaryExpression(&base))
            return false;
        // Key-path steps after any expression.
        QStringList steps;
        // Steps may follow any value, as in $s.year, SELF.name or SUBQUERY(...).@count. A keyword
        // after a point is taken as a key, since its text is used without a keyword test.
        while (isSymbol(cur(), ".")) {
            advance();
            if (cur().type == Tok::Ident) {
                steps << cur().text;
                advance();
            } else if (cur().type == Tok::Argument && cur().text == QLatin1String("K")) {
                QVariant arg;
                if (!nextArgument(&arg))
                    return false;
                // Joining an empty text would leave a path such as "a." with no key after the
                // point. A text with points in it adds several steps: a.%K with "b.c" gives a.b.c.
                if (arg.metaType().id() != QMetaType::QString || arg.toString().isEmpty())
                    return fail(QStringLiteral("%K needs a key path text"));
                steps << arg.toString();
                advance();
            } else {
                return fail(QStringLiteral("a key is expected after “.”"));
            }
        }
        if (steps.isEmpty()) {
            *out = base;
            return true;
        }
        const QString path = steps.join(QLatin1Char('.'));
        // A path from the evaluated object is extended as text, so name.first is one path of two
        // steps. Any other value, including a path that already has a base, as in ($s.a).b,
        // becomes the base of a new path.
        if (base.type() == Expression::Type::KeyPath && base.arguments().isEmpty())
            *out = Expression::keyPath(base.keyPath() + QLatin1Char('.') + path);
        else
            *out = Expression::keyPath(base, path);
        return true;
    }

    // Shared by FUNCTION, CAST and name(...). On success the current token is the one after ")".
    // An empty pair of parentheses gives no arguments, but a comma must be followed by another
    // value.
    bool parseArgumentList(QList<Expression> *args)
    {
        // Current token is "(".
        advance();
        if (isSymbol(cur(), ")")) {
            advance();
            return true;
        }
        while (true) {
            Expression e;
            if (!parseExpression(&e))
                return false;
            *args << e;
            if (isSymbol(cur(), ",")) {
                advance();
                continue;
            }
            if (isSymbol(cur(), ")")) {
                advance();
                return true;
            }
            return fail(QStringLiteral("“,” or “)” is expected"));
        }
    }

    bool parsePrimaryExpression(Expression *out)
    {
        // Uses the same counters as parseNot, so values and predicates nested in each other share
        // one limit.
        const Nested nested(m_depth);
        if (tooDeep())
            return fail(QStringLiteral("the expression is nested too deep"));
        const Token t = cur();
        switch (t.type) {
        case Tok::End:
            return fail(QStringLiteral("a value is expected"));
        case Tok::String:
            advance();
            *out = Expression::constant(t.text);
            return true;
        case Tok::Number:
            advance();
            *out = Expression::constant(t.number);
            return true;
        case Tok::Variable:
            advance();
            *out = Expression::variable(t.text);
            return true;
        case Tok::Argument: {
            advance();
            QVariant arg;
            if (!nextArgument(&arg))
                return false;
            // The text goes straight into a key path and is not compared with the keywords: %K
            // with "YES" names a key and is not the constant true.
            if (t.text == QLatin1String("K")) {
                if (arg.metaType().id() != QMetaType::QString || arg.toString().isEmpty())
                    return fail(QStringLiteral("%K needs a key path text"));
                *out = Expression::keyPath(arg.toString());
            } else if (t.text == QLatin1String("@")) {
                *out = Expression::constant(arg);
            } else if (QStringLiteral("fge").contains(t.text)) {
                bool ok = false;
                const double v = arg.toDouble(&ok);
                if (!ok && arg.isValid())
                    return fail(QStringLiteral("%%%1 needs a number").arg(t.text));
                *out = Expression::constant(v);
            } else {
                bool ok = false;
                const qint64 v = arg.toLongLong(&ok);
                // Nil is refused here, unlike under %f, while a text such as "12" is converted.
                if (!ok && arg.metaType().id() != QMetaType::Double)
                    return fail(QStringLiteral("%%%1 needs an integer").arg(t.text));
                *out = Expression::constant(ok ? v : qint64(arg.toDouble()));
            }
            return true;
        }
        case Tok::Symbol:
            if (t.text == QLatin1String("{")) {
                advance();
                QList<Expression> items;
                // Lets {} through. After a comma a value is required, so {1,} is an error.
                if (!isSymbol(cur(), "}")) {
                    while (true) {
                        Expression e;
                        if (!parseExpression(&e))
                            return false;
                        items << e;
                        if (isSymbol(cur(), ",")) {
                            advance();
                            continue;
                        }
                        break;
                    }
                }
                if (!isSymbol(cur(), "}"))
                    return fail(QStringLiteral("“}” is expected"));
                advance();
                // A list of constants is itself a constant.
                bool allConstant = true;
                QVariantList values;
                for (const Expression &e : items) {
                    // {1, 2} becomes one constant list, while {1, name} becomes an aggregate that
                    // keeps its elements as expressions, and the values gathered here are dropped.
                    // With {} the flag stays true, giving a constant empty list.
                    allConstant = allConstant && e.type() == Expression::Type::Constant;
                    values << e.constantValue();
                }
                *out = allConstant ? Expression::constant(values) : Expression::aggregate(items);
                return true;
            }
            if (t.text == QLatin1String("(")) {
                advance();
                // Parentheses only group: the inner expression is written straight to out and no
                // node records them, which is why the formatter cannot show them again.
                if (!parseExpression(out))
                    return false;
                if (!isSymbol(cur(), ")"))
                    return fail(QStringLiteral("“)” is expected"));
                advance();
                return true;
            }
            return fail(QStringLiteral("unexpected “%1”").arg(t.text));
        case Tok::Ident:
            break;
        }
        // Identifiers.
        if (isKeyword(t, "YES") || isKeyword(t, "TRUE")) {
            advance();
            *out = Expression::constant(true);
            return true;
        }
        if (isKeyword(t, "NO") || isKeyword(t, "FALSE")) {
            advance();
            *out = Expression::constant(false);
            return true;
        }
        if (isKeyword(t, "NIL") || isKeyword(t, "NULL")) {
            advance();
            *out = Expression::constant(QVariant());
            return true;
        }
        if (isKeyword(t, "SELF")) {
            advance();
            *out = Expression::evaluatedObject();
            return true;
        }
        // A keyword only in front of "("; otherwise the word goes on to the key path at the end.
        // FUNCTION and CAST below follow the same rule.
        if (isKeyword(t, "SUBQUERY") && isSymbol(peek(), "(")) {
            advance();
            advance();
            Expression collection;
            if (!parseExpression(&collection))
                return false;
            if (!isSymbol(cur(), ","))
                return fail(QStringLiteral("“,” is expected"));
            advance();
            if (cur().type != Tok::Variable)
                return fail(QStringLiteral("a $variable is expected"));
            const QString var = cur().text;
            advance();
            if (!isSymbol(cur(), ","))
                return fail(QStringLiteral("“,” is expected"));
            advance();
            Predicate inner;
            // The whole predicate grammar is allowed inside, and parseOr stops at the first token
            // it cannot use, which must be the closing “)”. Variables in the inner predicate are
            // not compared with var while parsing.
            if (!parseOr(&inner))
                return false;
            if (!isSymbol(cur(), ")"))
                return fail(QStringLiteral("“)” is expected"));
            advance();
            *out = Expression::subquery(collection, var, inner);
            return true;
        }
        if (isKeyword(t, "FUNCTION") && isSymbol(peek(), "(")) {
            advance();
            QList<Expression> args;
            if (!parseArgumentList(&args))
                return false;
            // The operation name must be known while parsing, so a key path or a number in its
            // place is refused. A %@ argument holding a text is a constant and will do.
            if (args.size() < 2 || args[1].type() != Expression::Type::Constant
                || args[1].constantValue().metaType().id() != QMetaType::QString)
                return fail(QStringLiteral("FUNCTION needs a value and an operation name"));
            // The name leaves the list and the receiver stays first: FUNCTION(a, "compare:", b)
            // becomes the function compare with a and b. Just one trailing colon is dropped, and
            // the formatter adds one to make up for it.
            QString name = args[1].constantValue().toString();
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            QList<Expression> rest{args[0]};
            rest.append(args.mid(2));
            *out = Expression::function(name, rest);
            return true;
        }
        if (isKeyword(t, "CAST") && isSymbol(peek(), "(")) {
            advance();
            QList<Expression> args;
            if (!parseArgumentList(&args))
                return false;
            // The cast is carried out during parsing and just its result is stored, so the value
            // has to be a constant already.
            if (args.size() != 2 || args[0].type() != Expression::Type::Constant)
                return fail(QStringLiteral("CAST needs a value and a class name"));
            const QString cls = args[1].constantValue().toString();
            const QVariant v = args[0].constantValue();
            if (cls == QLatin1String("NSDate") && isNumber(v)) {
                // The formatter writes these numbers as seconds from the start of 2001 in UTC, so
                // 86400 stands for midnight on 2 January. A number without a date ends as a parse
                // error.
                const std::optional<QDateTime> date = PropertyList::dateFromReferenceTime(v.toDouble());
                if (!date)
                    return fail(QStringLiteral("CAST to NSDate of a number out of range"));
                *out = Expression::constant(*date);
            }
            else if (cls == QLatin1String("NSNumber"))
                *out = Expression::constant(v.toDouble());
            else if (cls == QLatin1String("NSString"))
                *out = Expression::constant(v.toString());
            else
                return fail(QStringLiteral("CAST to “%1” is not supported").arg(cls));
            return true;
        }
        // Any other name before "(" is a call, including a keyword written with #, as in
        // #first(x). Whether such an operation exists is not tested here.
        if (isSymbol(peek(), "(")) {
            advance();
            QList<Expression> args;
            if (!parseArgumentList(&args))
                return false;
            *out = Expression::function(t.text, args);
            return true;
        }
        // A bare word is a path of one key; parseExpression adds the steps that follow a point.
        advance();
        *out = Expression::keyPath(t.text);
        return true;
    }
};

} // namespace

Result<Predicate> Predicate::fromFormat(const QString &format, const QVariantList &arguments)
{
    Parser parser(format, arguments);
    return parser.run();
}

Predicate Predicate::format(const QString &format, const QVariantList &arguments)
{
    auto r = fromFormat(format, arguments);
    // The caller cannot tell a faulty format from a query that matches nothing, as the error goes
    // to the log alone. Text that may be wrong at run time belongs in fromFormat.
    if (!r) {
        qWarning().noquote() << r.error().localizedDescription();
        return falsePredicate();
    }
    return *r;
}

} // namespace vp
