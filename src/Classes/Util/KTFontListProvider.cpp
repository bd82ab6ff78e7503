/*
 * Three providers answer the same call: two hand the work to KTFontUtil, whose lists are ordered
 * by localized name, while the third filters the database's own list and orders it by plain family
 * name.
 */
#include "Classes/Util/KTFontListProvider.h"

#include "Classes/Util/KTFontUtil.h"

#include <algorithm>

QStringList KTSortedFontListProvider::availableFontFamiliesWithSize(double size)
{
    Q_UNUSED(size);
    return KTFontUtil::availableFamilies(KTFontUtil::checkUserDefaultsOnlyJpFont());
}

QStringList KTJapaneseFontListProvider::availableFontFamiliesWithSize(double size)
{
    return KTFontUtil::availableFamiliesWithSize(true, size);
}

QStringList DefaultFontListProvider::availableFontFamiliesWithSize(double size)
{
    Q_UNUSED(size);
    QStringList out;
    for (const QString &family : vp::FontDatabase::availableFamilies())
        if (!family.isEmpty() && !KTFontUtil::isInvisibleFontWithFontName(family))
            out.append(family);
    // Stable, so names that differ just in case keep the database's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return out;
}
