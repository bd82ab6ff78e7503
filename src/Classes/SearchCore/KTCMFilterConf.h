// Configurations of the list filters. A filter configuration is one entry
// of the definitions list ("ID", "Name", "Source" with "Type" and
// "DataSource"); a "File" filter reads its fixed items from an item
// preference file named by "DataSource" in the contents folder's "Def"
// folder. An item configuration is one item's dictionary ("ID", "Name",
// "TargetItem", "CompareType", "CompItems", "StartDate", "EndDate").
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class KTCMFilterItemConf {
public:
    KTCMFilterItemConf() = default;
    explicit KTCMFilterItemConf(const QVariantMap &dictionary) : m_dictionary(dictionary) {}
    static KTCMFilterItemConf filterItemConfFromDictionary(const QVariantMap &dictionary)
    {
        return KTCMFilterItemConf(dictionary);
    }

    const QVariantMap &dictionary() const { return m_dictionary; }
    QVariant filterID() const { return m_dictionary.value(QStringLiteral("ID")); }
    QString filterItemName() const { return m_dictionary.value(QStringLiteral("Name")).toString(); }
    QString targetItem() const { return m_dictionary.value(QStringLiteral("TargetItem")).toString(); }
    QVariant compareType() const { return m_dictionary.value(QStringLiteral("CompareType")); }
    QStringList compItems() const;
    QDateTime startDate() const { return m_dictionary.value(QStringLiteral("StartDate")).toDateTime(); }
    QDateTime endDate() const { return m_dictionary.value(QStringLiteral("EndDate")).toDateTime(); }
    int numOfCompItems() const { return int(compItems().size()); }
    // A null text for an index outside 0 to count - 1.
    QString compItemAtIndex(int index) const;

private:
    QVariantMap m_dictionary;
};

class KTCMFilterConf {
public:
    KTCMFilterConf() = default;
    explicit KTCMFilterConf(const QVariantMap &dictionary);
    static KTCMFilterConf filterConfWithDictionary(const QVariantMap &dictionary) { return KTCMFilterConf(dictionary); }

    const QVariantMap &dictionary() const { return m_dictionary; }
    QVariant filterID() const { return m_dictionary.value(QStringLiteral("ID")); }
    QString filterName() const { return m_dictionary.value(QStringLiteral("Name")).toString(); }
    QString type() const;
    QString dataSource() const;
    bool isFilterPreset() const { return type() == QLatin1String("Preset"); }
    bool isFilterFromFile() const { return type() == QLatin1String("File"); }
    bool isFilterUnique() const { return type() == QLatin1String("Unique"); }

    // "Preset" and "Unique": the data source; "File": the preference file's
    // "TargetItem"; otherwise none.
    QString targetItem() const { return m_targetItem; }
    // "Preset" 0, "Unique" 2, "File" the preference file's "CompareType".
    QVariant compareType() const { return m_compareType; }
    // The item preference dictionary of a "File" filter (empty otherwise).
    const QVariantMap &itemPreference() const { return m_preference; }

    int numOfFilterItemConf() const { return int(m_items.size()); }
    // None for an index outside 0 to count - 1.
    const KTCMFilterItemConf *filterItemConfAtIndex(int index) const;

private:
    QVariantMap m_dictionary;
    QVariantMap m_preference;
    QList<KTCMFilterItemConf> m_items;
    QString m_targetItem;
    QVariant m_compareType;
};
