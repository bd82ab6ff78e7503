// The comparisons that sort descriptors of the lists name.
#include "Classes/Util/KTCompareAdditions.h"

#include "Platform/Store/SortDescriptor.h"

#include <QCollator>
#include <QLocale>

namespace {
int sign(int r)
{
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
template <typename T>
int order(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

namespace KTCompare {

int numericCompare(const QString &a, const QString &b)
{
    // The C locale would compare plainly; the numeric option needs a real collator.
    QCollator c(QLocale(QLocale::English, QLocale::UnitedStates));
    c.setNumericMode(true);
    c.setCaseSensitivity(Qt::CaseSensitive);
    const int r = sign(c.compare(a, b));
    return r != 0 ? r : sign(a.compare(b));
}

int localizedCompare(double a, double b)
{
    return order(a, b);
}

int localizedCompare(const QDateTime &a, const QDateTime &b)
{
    return order(a.toMSecsSinceEpoch(), b.toMSecsSinceEpoch());
}

int localizedCompare(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return localizedCompare(a.toDateTime(), b.toDateTime());
    if (a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        if (okA && okB)
            return localizedCompare(x, y);
    }
    // Texts in the one localized order of the program (that of sort descriptors).
    return vp::localizedCompare(a.toString(), b.toString());
}

qint64 convertNumber(qint64 state)
{
    if (state == 0)
        return -1;
    if (state == -1)
        return 0;
    return state;
}

int mixedStateCompare(qint64 a, qint64 b)
{
    return order(convertNumber(a), convertNumber(b));
}

int localizedStandardCompare(const QString &a, const QString &b)
{
    return vp::localizedStandardCompare(a, b);
}

int localizedStandardSpaceSweepingCompare(const QString &a, const QString &b)
{
    return vp::localizedStandardSpaceSweepingCompare(a, b);
}

} // namespace KTCompare
