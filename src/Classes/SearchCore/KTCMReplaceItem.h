// One entry of the find-and-replace field list (resource "ReplaceItem"): a
// title, the fields it searches and, for a group, the entries the user picks
// one of in a second pop-up. A target is a contact property name, or a map
// of one relationship name to the property names of its related objects.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class KTCMReplaceItem {
public:
    KTCMReplaceItem() = default;
    KTCMReplaceItem(int index, const QString &displayName, bool isNeedDetailInfo, bool isUsedOffen,
                    const QVariantList &replaceTargets, const QList<KTCMReplaceItem> &subItems);

    // One entry and, recursively, its "subItems".
    static KTCMReplaceItem createReplaceItemFromDic(const QVariantMap &dictionary);
    // The entries of the resource in file order; none when it cannot be read.
    static QList<KTCMReplaceItem> loadReplaceItems();
    static QList<KTCMReplaceItem> replaceItemsFromFile(const QString &path);

    int index() const { return m_index; }
    const QString &displayName() const { return m_displayName; }
    bool isNeedDetailInfo() const { return m_isNeedDetailInfo; }
    bool isUsedOffen() const { return m_isUsedOffen; }
    void setIsUsedOffen(bool on) { m_isUsedOffen = on; }
    const QVariantList &replaceTargets() const { return m_replaceTargets; }
    const QList<KTCMReplaceItem> &subItems() const { return m_subItems; }
    // Every entry but "すべての項目" may be added to the pop-up from the chooser.
    bool isEnabledInAddReplaceItemView() const;

    bool operator==(const KTCMReplaceItem &o) const;

private:
    int m_index = 0;
    QString m_displayName;
    bool m_isNeedDetailInfo = false;
    bool m_isUsedOffen = false;
    QVariantList m_replaceTargets;
    QList<KTCMReplaceItem> m_subItems;
};
