// Property paths: name steps (".name"), index steps ("[3]") and quoted key
// steps ("['a b']"), walked over dictionaries, arrays and texts.
#include "PVQPropertyPath.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>

namespace PVQPropertyPath {
namespace {

// Turns a path text into a list of steps and then walks a value with them, one step at a time. The
// whole path is parsed before the walk starts, so a malformed end makes the lookup fail even when
// its beginning would match. The value found can then be turned into comparison text, where
// numbers are laid out by a routine of their own and lists call the text conversion again for
// their elements.
struct Step {
    enum Kind { Name, Index, Key } kind;
    QString text;
    qint64 index = 0;
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool isNamePart(QChar c)
{
    return isNameStart(c) || c.isDigit();
}

// One cursor, i, moves through the text, and each turn of the loop adds one step or gives up. The
// list returned is never empty, since a blank path is refused first. For "items[2].name" the steps
// are Name items, Index 2, Name name.
std::optional<QList<Step>> parsePath(const QString &path)
{
    QList<Step> steps;
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (i < path.size() && path[i].isSpace())
            ++i;
    };
    bool first = true;
    skipSpace();
    if (i >= path.size())
        return std::nullopt;
    while (true) {
        skipSpace();
        if (i >= path.size())
            break;
        if (path[i] == QLatin1Char('[')) {
            ++i;
            skipSpace();
            if (i >= path.size())
                return std::nullopt;
            if (path[i] == QLatin1Char('\'') || path[i] == QLatin1Char('"')) {
                const QChar quote = path[i++];
                QString key;
                while (i < path.size() && path[i] != quote) {
                    // A backslash makes the next character part of the key, so an escaped quote
                    // does not end it.
                    if (path[i] == QLatin1Char('\\') && i + 1 < path.size())
                        ++i;
                    key.append(path[i++]);
                }
                if (i >= path.size())
                    return std::nullopt;
                ++i; // the closing quote
                steps.append({Step::Key, key});
            } else {
                qsizetype start = i;
                while (i < path.size() && path[i].isDigit() && path[i].unicode() < 128)
                    ++i;
                bool ok = false;
                const qint64 n = path.mid(start, i - start).toLongLong(&ok);
                // Conversion fails both for no digits, as in "[]" or "[-1]", and for a number
                // beyond 64 bits.
                if (!ok)
                    return std::nullopt;
                steps.append({Step::Index, {}, n});
            }
            skipSpace();
            if (i >= path.size() || path[i] != QLatin1Char(']'))
                return std::nullopt;
            ++i;
        } else {
            if (path[i] == QLatin1Char('.')) {
                ++i;
                skipSpace();
            } else if (!first) {
                // Only the first step may be a bare name; "a[0]b" stops here.
                return std::nullopt;
            }
            // Refuses a trailing dot and a dot before a bracket or digit, as in "a." or "a.[0]".
            if (i >= path.size() || !isNameStart(path[i]))
                return std::nullopt;
            const qsizetype start = i;
            while (i < path.size() && isNamePart(path[i]))
                ++i;
            steps.append({Step::Name, path.mid(start, i - start)});
        }
        first = false;
    }
    return steps;
}

} // namespace

std::optional<QVariant> resolve(const QVariant &root, const QString &path)
{
    // Only a dictionary can be the root; a property list whose top is an array gives no value.
    if (root.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const std::optional<QList<Step>> steps = parsePath(path);
    if (!steps)
        return std::nullopt;
    QVariant current = root;
    for (const Step &step : *steps) {
        const int type = current.typeId();
        if (type == QMetaType::QVariantMap) {
            const QVariantMap map = current.toMap();
            // A dictionary has no positions, so "[3]" looks for the key "3"; leading zeros are
            // lost, and "[03]" finds the same key.
            const QString key = step.kind == Step::Index ? QString::number(step.index) : step.text;
            const auto found = map.constFind(key);
            if (found == map.constEnd())
                return std::nullopt;
            current = found.value();
        } else if (type == QMetaType::QVariantList) {
            const QVariantList list = current.toList();
            if (step.kind == Step::Index) {
                // The parser accepts no sign, so only the upper end needs a check.
                if (step.index >= list.size())
                    return std::nullopt;
                current = list.at(step.index);
            } else if (step.text == QLatin1String("length")) {
                // Both .length and ['length'] reach this, while in a dictionary "length" is an
                // ordinary key.
                current = qint64(list.size());
            } else {
                return std::nullopt;
            }
        } else if (type == QMetaType::QString && step.kind != Step::Index && step.text == QLatin1String("length")) {
            current = qint64(current.toString().size());
        } else {
            return std::nullopt;
        }
    }
    return current;
}

QString numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0");
    // The shortest digits that read back to the same double, and the exponent.
    const QString e = QString::number(std::fabs(value), 'e', QLocale::FloatingPointShortest);
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    // For 1234.5 the text is "1.2345e+03", so digits is "12345", k is 5 and n is 4, giving
    // "1234.5" below.
    QString digits = e.left(at);
    digits.remove(QLatin1Char('.'));
    const int n = e.mid(at + 1).toInt() + 1; // value = 0.digits × 10^n
    const int k = int(digits.size());
    QString out;
    // 1500 has digits "15" and n 4, so two zeros are added; 0.00015 has n -3 and gets three zeros
    // after the point; 1e21 has n 22 and becomes "1e+21".
    if (k <= n && n <= 21)
        out = digits + QString(n - k, QLatin1Char('0'));
    else if (0 < n && n <= 21)
        out = digits.left(n) + QLatin1Char('.') + digits.mid(n);
    else if (-6 < n && n <= 0)
        out = QStringLiteral("0.") + QString(-n, QLatin1Char('0')) + digits;
    else
        out = digits.left(1) + (k > 1 ? QLatin1Char('.') + digits.mid(1) : QString()) + QLatin1Char('e') +
              (n - 1 >= 0 ? QLatin1Char('+') : QLatin1Char('-')) + QString::number(std::abs(n - 1));
    return value < 0 ? QLatin1Char('-') + out : out;
}

QString textOf(const std::optional<QVariant> &value)
{
    if (!value || !value->isValid())
        return QStringLiteral("undefined");
    switch (value->typeId()) {
    case QMetaType::QString:
        return value->toString();
    case QMetaType::Bool:
        return value->toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    case QMetaType::QDateTime:
        return value->toDateTime().toUTC().toString(QStringLiteral("yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'"));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value->toDouble());
    case QMetaType::QVariantList: {
        QStringList parts;
        // An element that is itself a list is flattened into the same commas: (1, (2, 3)) reads
        // "1,2,3".
        for (const QVariant &v : value->toList())
            parts << textOf(v);
        return parts.join(QLatin1Char(','));
    }
    case QMetaType::QVariantMap:
        return QStringLiteral("[object Object]");
    default:
        return QStringLiteral("undefined");
    }
}

} // namespace PVQPropertyPath
