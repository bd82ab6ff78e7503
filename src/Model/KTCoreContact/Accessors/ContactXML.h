// The root record of an address book: format version, dates, identifier,
// password, the display items and sort descriptors of every view.
#pragma once

#include "ContactXMLBase.h"

#include "Platform/Store/SortDescriptor.h"

#include <optional>

class ContactXML : public ContactXMLBase {
public:
    // The six view keys.
    static QStringList viewKeys();

    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;
    void awakeFromInsert() override;

    QString uniqueID() const;
    void setUniqueID(const QString &uniqueID);

    QDateTime dateOfCreation() const;
    void setDateOfCreation(const QDateTime &date);
    QDateTime lastUpdate() const;
    void setLastUpdate(const QDateTime &date);

    // Display items: view key -> ordered column identifiers.
    QVariantMap allDisplayItems();
    void setAllDisplayItems(const QVariantMap &items);
    std::optional<QStringList> displayItemsForKey(const QString &viewKey);
    void setDisplayItemsForKey(const QStringList &items, const QString &viewKey);
    QVariantMap defaultDisplayItemList() const;
    void updateDispItemWithVisibleGreetingIdentifiers(const QStringList &visible);

    // Sort descriptors: view key -> list of vp::SortDescriptor (as QVariantList).
    std::optional<QVariantMap> sortDescriptorsDict();
    void setSortDescriptorsDict(const QVariantMap &dict);
    std::optional<QList<vp::SortDescriptor>> sortDescriptorsForKey(const QString &viewKey);
    void setSortDescriptorsForKey(const QList<vp::SortDescriptor> &sort, const QString &viewKey);
    static QVariantMap defaultSortDescriptorsDict();
    static QList<vp::SortDescriptor> defaultSortDescriptors();

    // The greeting columns of the default greeting view: sent and received
    // of the category of priority 0, for next year and this year.
    QStringList prv_defaultHistoryGreetingIdentifiers() const;
};
