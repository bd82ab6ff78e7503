// Ordinary (non-literal) search over composed character sequences.
#include "Classes/JapaneseText/KTTextSearch.h"

namespace kt_text_detail {

// Finds plain code-unit matches with Qt and then throws out those that cut a composed sequence.
// ordinaryIndexOf() proposes positions, boundaryMatch() tests both ends with continuesSequence(),
// and a refused position moves the search on by one unit, so overlapping candidates are still
// seen.
bool continuesSequence(QChar c)
{
    if (c.isLowSurrogate())
        return true;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

static bool boundaryMatch(const QString &text, const QString &part, qsizetype at)
{
    const qsizetype end = at + part.size();
    if (!continuesSequence(part.front()) && at > 0 && continuesSequence(text.at(at)))
        return false;
    if (end < text.size() && continuesSequence(text.at(end)))
        return false;
    return true;
}

qsizetype ordinaryIndexOf(const QString &text, const QString &part, qsizetype from, bool backwards)
{
    if (part.isEmpty() || text.size() < part.size())
        return -1;
    if (!backwards) {
        qsizetype at = qMax<qsizetype>(0, from);
        while ((at = text.indexOf(part, at)) >= 0) {
            if (boundaryMatch(text, part, at))
                return at;
            ++at;
        }
        return -1;
    }
    // The last unit of the match may be at from: with from = 5 and a part of 2 units, the latest
    // start is 4.
    qsizetype at = from < 0 ? text.size() - part.size() : qMin(from - part.size() + 1, text.size() - part.size());
    // lastIndexOf() counts a negative position from the end of the text, so -1 has to stop the
    // loop here.
    while (at >= 0 && (at = text.lastIndexOf(part, at)) >= 0) {
        if (boundaryMatch(text, part, at))
            return at;
        --at;
    }
    return -1;
}

} // namespace kt_text_detail
