// The display-item setting of the contact list: the columns of one view of
// one address book, loaded from the book's stored lists and saved back as
// one undoable step with the book's custom column names (shared by all six
// views). Every save also writes the list to the user defaults
// ("KTCMv1600DisplayItemList_ForAllGroupType"), which loading never reads.
//
// Notification: "KTCMDisplayItemDidSave" after a save (object: the setting,
// and once with the book as object), and after its undo and redo (object:
// the book), so that the book's windows rebuild their columns.
#pragma once

#include "KTCMBaseDispItemSetting.h"

class KTCMDispItemSetting : public KTCMBaseDispItemSetting {
public:
    explicit KTCMDispItemSetting(KTCMAddressBook *book = nullptr) : KTCMBaseDispItemSetting(book) {}

    QStringList nameItemIdentifiers() const override;
    QStringList addressItemIdentifiers() const override;
    QStringList contactsItemIdentifiers() const override;
    QStringList infoItemIdentifiers() const override;

    // The view-type identifier of a view type 0..5 ("varno" ... "communicationlog"), empty for others.
    static QString viewTypeIdentifierForViewType(int viewType);
    QString selectedViewMode() const { return m_viewMode; }
    // The book's custom names and the stored list of the view (items that no
    // table holds and greeting years not shown are left out).
    void loadForViewType(const QString &viewMode);
    // Stores the list and the custom names in one undo step.
    void save();

private:
    struct SaveInfo {
        QStringList oldDispItems, dispItems;
        QMap<QString, QString> oldCustomNames, customNames;
    };
    void apply(const SaveInfo &info);
    QMap<QString, QString> storedCustomNames() const;

    QString m_viewMode;
};
