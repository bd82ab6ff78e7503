// The apostrophe rule of CSV cells that start like formulas.
#include "Classes/Exchange/KTCSVFormulaGuard.h"

namespace KTCSVFormulaGuard {

namespace {

// Digits with the separators numbers and phone numbers are written with.
bool isNumberLike(QStringView rest)
{
    bool digit = false;
    for (const QChar c : rest) {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (!QStringView(u" -+.,/()").contains(c))
            return false;
    }
    return digit;
}

qsizetype leadingApostrophes(QStringView cell)
{
    qsizetype i = 0;
    while (i < cell.size() && cell.at(i) == u'\'')
        ++i;
    return i;
}

} // namespace

bool startsLikeFormula(QStringView cell)
{
    if (cell.isEmpty())
        return false;
    const QChar c = cell.front();
    if (c == u'=' || c == u'@' || c == u'\t' || c == u'\r')
        return true;
    if (c == u'+' || c == u'-')
        return !isNumberLike(cell.mid(1));
    return false;
}

QString protectedCell(const QString &cell)
{
    return startsLikeFormula(QStringView(cell).mid(leadingApostrophes(cell))) ? u'\'' + cell : cell;
}

QString unprotectedCell(const QString &cell)
{
    const qsizetype quotes = leadingApostrophes(cell);
    return quotes > 0 && startsLikeFormula(QStringView(cell).mid(quotes)) ? cell.mid(1) : cell;
}

} // namespace KTCSVFormulaGuard
