// Filter and item configurations, and reading a filter's item preference file.
#include "KTCMFilterConf.h"

#include "Classes/Util/KTContentsPathManager.h"

#include "KTCMFilterDefinitionFile.h"

#include <QFileInfo>

namespace {

// Answers an empty map for every failure: no path, no regular file, an unreadable list, or a top
// level that is not a dictionary. A "File" configuration then has an empty target, an invalid
// compare type and no items.
QVariantMap readPreference(const QString &fileName)
{
    const KTContentsPathManager *contents = KTContentsPathManager::sharedContentsPathManager();
    const QString path = contents->pathForApplicationPath(contents->defFilterPref(fileName),
                                                          KTContentsPathManager::UserElseResourceLocation);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    const auto read = KTCMReadFilterDefinitionFile(path);
    if (!read.ok() || read.value().typeId() != QMetaType::QVariantMap)
        return {};
    return read.value().toMap();
}

} // namespace

QStringList KTCMFilterItemConf::compItems() const
{
    // Builds the list anew on each call, and so does compItemAtIndex through it; a loop over the
    // items should take the list once.
    QStringList out;
    for (const QVariant &v : m_dictionary.value(QStringLiteral("CompItems")).toList())
        out << v.toString();
    return out;
}

QString KTCMFilterItemConf::compItemAtIndex(int index) const
{
    const QStringList items = compItems();
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

KTCMFilterConf::KTCMFilterConf(const QVariantMap &dictionary) : m_dictionary(dictionary)
{
    // The type tests read m_dictionary, which the initialiser list has already set. A type that is
    // none of the three leaves the target empty and the compare type invalid.
    if (isFilterPreset()) {
        m_targetItem = dataSource();
        m_compareType = 0;
    } else if (isFilterUnique()) {
        m_targetItem = dataSource();
        m_compareType = 2;
    } else if (isFilterFromFile()) {
        m_preference = readPreference(dataSource());
        // Both stay variants so that a missing key can be told from an empty value: only a key
        // that is present overrides the items below.
        const QVariant target = m_preference.value(QStringLiteral("TargetItem"));
        const QVariant compare = m_preference.value(QStringLiteral("CompareType"));
        m_targetItem = target.toString();
        m_compareType = compare;
        for (const QVariant &entry : m_preference.value(QStringLiteral("ListItems")).toList()) {
            // Skipped entries leave no gap: a dictionary, a text and a dictionary give two items,
            // the third entry at index 1.
            if (entry.typeId() != QMetaType::QVariantMap)
                continue;
            QVariantMap item = entry.toMap();
            // The file's own target and comparison win over the item's.
            if (target.isValid())
                item.insert(QStringLiteral("TargetItem"), target);
            if (compare.isValid())
                item.insert(QStringLiteral("CompareType"), compare);
            m_items.append(KTCMFilterItemConf(item));
        }
    }
}

QString KTCMFilterConf::type() const
{
    return m_dictionary.value(QStringLiteral("Source")).toMap().value(QStringLiteral("Type")).toString();
}

QString KTCMFilterConf::dataSource() const
{
    return m_dictionary.value(QStringLiteral("Source")).toMap().value(QStringLiteral("DataSource")).toString();
}

const KTCMFilterItemConf *KTCMFilterConf::filterItemConfAtIndex(int index) const
{
    // The pointer leads into m_items, so it holds only while this configuration lives and is not
    // assigned to.
    return index >= 0 && index < m_items.size() ? &m_items[index] : nullptr;
}
