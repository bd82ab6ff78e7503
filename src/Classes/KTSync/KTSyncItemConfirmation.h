// What the confirmation of a sync shows for one item: the rows of its bucket
// (a message row, or the sections 更新, 追加, 削除 of change rows), the
// labels of the change rows, and the name, reading and picture of the item's
// list entry. Owned by the item, whose row list it fills.
#pragma once

#include "Classes/KTSync/KTSyncResult.h"

#include <QImage>
#include <QString>

class KTSyncItem;

class KTSyncItemConfirmation {
public:
    explicit KTSyncItemConfirmation(KTSyncItem &item) : m_item(item) {}
    KTSyncItemConfirmation(const KTSyncItemConfirmation &) = delete;
    KTSyncItemConfirmation &operator=(const KTSyncItemConfirmation &) = delete;

    // The row list for one bucket (each empties the list first).
    void setForAddItem();
    void setForRemoveItem();
    void setForUpdateItem();
    void setForWithoutChangeItem();

    QString confirmName() const;
    // The reading as a rebuild works it out.
    QString prv_confirmPronunciation() const;
    QImage confirmImage() const;
    qint32 syncSameRecord() const;
    QString lastNamePronunciationLabel() const;
    QString firstNamePronunciationLabel() const;
    QString middleNamePronunciationLabel() const;
    QString printTargetLabel() const;
    QString jobTitleLable() const;
    QString appendixInf1Label() const;
    QString departmentLabel() const;
    KTSyncResultChanges::ItemLabels itemLabels() const;

private:
    KTSyncItem &m_item;
};
