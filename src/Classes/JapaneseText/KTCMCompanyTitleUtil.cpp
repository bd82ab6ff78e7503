// The table of company-type words of Japanese organization names.
#include "Classes/JapaneseText/KTCMCompanyTitleUtil.h"

#include "Classes/JapaneseText/KTTextSearch.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"

#include <algorithm>

// Finds a company-type word in an organization name and rewrites the name with other spellings of
// that word. The constructors fill the rows and the set of first code units through load, and the
// look-ups only read them. A caller takes the range and row number from findCompanyTitle and hands
// them to replaceCompanyName or companyNamesWithFuzzyTitle, which get the spellings through list.
KTCMCompanyTitleUtil &KTCMCompanyTitleUtil::instance()
{
    // Made once, thread-safely, and kept until the process ends.
    static KTCMCompanyTitleUtil *shared = new KTCMCompanyTitleUtil();
    return *shared;
}

KTCMCompanyTitleUtil::KTCMCompanyTitleUtil()
{
    load(vp::Bundle::mainBundle().pathForResource(QStringLiteral("KTCMCompanyTitles"), QStringLiteral("plist")));
}

KTCMCompanyTitleUtil::KTCMCompanyTitleUtil(const QString &plistPath)
{
    load(plistPath);
}

void KTCMCompanyTitleUtil::load(const QString &path)
{
    if (path.isEmpty())
        return;
    const auto root = vp::PropertyList::readFile(path);
    if (!root.ok() || root.value().typeId() != QMetaType::QVariantList)
        return;
    for (const QVariant &entry : root.value().toList()) {
        const QVariantMap row = entry.toMap();
        Row r;
        for (const QVariant &t : row.value(QStringLiteral("titles")).toList())
            if (!t.toString().isEmpty()) {
                r.titles.append(t.toString());
                // findCompanyTitle rejects names by this set, so each title must be entered here.
                // The except titles are left out because that search does not use them.
                m_firstUnits.set(r.titles.last().front().unicode());
            }
        for (const QVariant &t : row.value(QStringLiteral("except_titles")).toList())
            if (!t.toString().isEmpty())
                r.exceptTitles.append(t.toString());
        // A row without titles is added as well, so that a row number equals the entry's position
        // in the property list.
        m_rows.append(r);
    }
}

// The pointer leads into m_rows and stays valid because the rows change only while the table is
// loaded. Null stands for an unknown row or list.
const QStringList *KTCMCompanyTitleUtil::list(qsizetype titleKind, int includeType) const
{
    if (titleKind < 0 || titleKind >= m_rows.size())
        return nullptr;
    const Row &r = m_rows.at(titleKind);
    if (includeType == IncludeTitles)
        return &r.titles;
    if (includeType == IncludeExceptTitles)
        return &r.exceptTitles;
    return nullptr;
}

KTCMTextRange KTCMCompanyTitleUtil::findCompanyTitle(const QString &name, qsizetype *titleKind,
                                                     qsizetype *titleIndex) const
{
    if (titleKind)
        *titleKind = -1;
    if (titleIndex)
        *titleIndex = -1;
    // An empty name ends here too, since none_of is true for an empty range.
    if (std::none_of(name.cbegin(), name.cend(), [this](QChar c) { return m_firstUnits.test(c.unicode()); }))
        return {};
    for (qsizetype kind = 0; kind < m_rows.size(); ++kind) {
        const QStringList &titles = m_rows.at(kind).titles;
        for (qsizetype i = 0; i < titles.size(); ++i) {
            // Row order decides, not the place in the name: a form of row 0 at the end wins over a
            // form of row 1 at the start.
            const qsizetype at = kt_text_detail::ordinaryIndexOf(name, titles.at(i));
            if (at >= 0) {
                if (titleKind)
                    *titleKind = kind;
                if (titleIndex)
                    *titleIndex = i;
                return {at, titles.at(i).size()};
            }
        }
    }
    return {};
}

QString KTCMCompanyTitleUtil::replaceCompanyName(const QString &name, KTCMTextRange titleRange, qsizetype index,
                                                 qsizetype titleKind, int includeType) const
{
    const QStringList *forms = list(titleKind, includeType);
    if (!forms || index < 0 || index >= forms->size())
        return name;
    // A range that does not lie inside the name cannot be replaced.
    if (titleRange.location < 0 || titleRange.length < 0 || titleRange.location + titleRange.length > name.size())
        return name;
    QString out = name;
    // For "ABC(株)" with the range {3, 3}, the form "株式会社" gives "ABC株式会社".
    out.replace(titleRange.location, titleRange.length, forms->at(index));
    return out;
}

QStringList KTCMCompanyTitleUtil::companyNamesWithFuzzyTitle(const QString &name, KTCMTextRange titleRange,
                                                            qsizetype titleKind, int includeType) const
{
    QStringList out;
    const QStringList *forms = list(titleKind, includeType);
    if (!forms)
        return out;
    // A range outside the name gives one unchanged copy of it for each form.
    for (qsizetype i = 0; i < forms->size(); ++i)
        out.append(replaceCompanyName(name, titleRange, i, titleKind, includeType));
    return out;
}
