// Characters are counted as grapheme clusters, so a cut never splits a
// character; the comparison sweeps blanks and puts empty texts last.

#include "KTCMTextUtil.h"

#include "Platform/Store/SortDescriptor.h"
#include <QLocale>
#include <QTextBoundaryFinder>

namespace KTCMTextUtil {

int numOfChars(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (f.toNextBoundary() > 0)
        ++n;
    return n;
}

QString substringWithNumOfChars(const QString &text, int count)
{
    if (count <= 0 || text.isEmpty())
        return QString(QLatin1String(""));
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    qsizetype pos = 0;
    while (n < count) {
        const qsizetype p = f.toNextBoundary();
        if (p < 0)
            break;
        pos = p;
        ++n;
    }
    return text.left(pos);
}

int localizedStandardSpaceSweepingCompare(const QString &a, const QString &b)
{
    return vp::localizedStandardSpaceSweepingCompare(a, b);
}

int ageOf(const QDate &birth, const QDate &today)
{
    const int b = birth.year() * 10000 + birth.month() * 100 + birth.day();
    const int t = today.year() * 10000 + today.month() * 100 + today.day();
    return (t - b) / 10000;
}

QString constellationString(int month, int day)
{
    struct Start {
        int month, day;
        const char *name;
    };
    // First days, in calendar order.
    static const Start starts[] = {
        {1, 20, "みずがめ座"}, {2, 19, "うお座"}, {3, 21, "おひつじ座"}, {4, 20, "おうし座"},
        {5, 21, "ふたご座"}, {6, 22, "かに座"}, {7, 23, "しし座"}, {8, 23, "おとめ座"},
        {9, 23, "てんびん座"}, {10, 24, "さそり座"}, {11, 22, "いて座"}, {12, 22, "やぎ座"},
    };
    const char *name = "やぎ座";
    for (const Start &s : starts)
        if (month > s.month || (month == s.month && day >= s.day))
            name = s.name;
    return QString::fromUtf8(name);
}

} // namespace KTCMTextUtil
