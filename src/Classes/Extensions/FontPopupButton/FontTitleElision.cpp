// Title cuts that keep font families apart.
#include "Classes/Extensions/FontPopupButton/FontTitleElision.h"

namespace {

const QString kEllipsis = QStringLiteral("…");

// Whether another title could be the one shown as head…tail.
bool sharedByAnother(const QString &title, const QStringList &others, const QString &head, const QString &tail)
{
    for (const QString &o : others)
        if (o != title && o.size() >= head.size() + tail.size() && o.startsWith(head) && o.endsWith(tail))
            return true;
    return false;
}

// Whether the cut would split a surrogate pair.
bool splitsPair(const QString &s, qsizetype at)
{
    return at > 0 && at < s.size() && s.at(at).isLowSurrogate();
}

} // namespace

QString FontTitleElision::distinguishableTitle(const QString &title, const QStringList &others,
                                               const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(title) <= width)
        return title;
    const qsizetype n = title.size();
    for (qsizetype head = n - 1; head >= 0; --head) {
        if (splitsPair(title, head))
            continue;
        const QString start = title.left(head);
        if (metrics.horizontalAdvance(start + kEllipsis) > width)
            continue;
        // The longest end that still fits beside this start.
        qsizetype tail = 0;
        for (qsizetype t = 1; head + t < n; ++t) {
            if (splitsPair(title, n - t))
                continue;
            if (metrics.horizontalAdvance(start + kEllipsis + title.right(t)) > width)
                break;
            tail = t;
        }
        const QString end = title.right(tail);
        if (!sharedByAnother(title, others, start, end))
            return start + kEllipsis + end;
    }
    return metrics.elidedText(title, Qt::ElideMiddle, width);
}
