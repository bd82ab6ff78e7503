// An address book shown without its window: the contact-list source over an
// object context, with a selected group (all contacts at first), the group's
// contacts in the group's sort order and a selection. The command-line
// renderer and the tests bind designs to books through it.
//
// Tags and folders list their members, the all-contacts group every contact,
// the unclassified group the contacts in no tag or folder. Smart, search and
// duplicates groups need the address-book window's search and are empty here.
#pragma once
#include "Classes/DesignEditor/Window/KTDEContactListSource.h"
#include "Platform/Foundation/Error.h"

#include <memory>

class KTDEBookContactListSource : public KTDEContactListSource {
    Q_OBJECT
public:
    // Over a context kept alive by the caller (shared).
    KTDEBookContactListSource(std::shared_ptr<vp::ManagedObjectContext> context, QString displayName,
                              QObject *parent = nullptr);
    ~KTDEBookContactListSource() override;
    // Opens an address-book file (any model version; migrated in memory, the
    // file is not changed). None, with *error, for a missing or unreadable file.
    // A book of the current version is read as the address-book window reads
    // it: the contacts' items that a card rarely prints (phones, e-mail,
    // history, ...) stay in the file until something first reads them.
    static std::unique_ptr<KTDEBookContactListSource> open(const QString &path, vp::Error *error = nullptr);
    // False, with the store's error, once rows left in the file turned out
    // damaged when first read: whatever read them found none, so a run that
    // printed from the book printed them empty. True while they are unread.
    bool deferredRowsAreWhole(vp::Error *error = nullptr) const;

    QString displayName() const override { return m_displayName; }
    vp::ManagedObjectContext *managedObjectContext() const override { return m_context.get(); }
    vp::UndoManager *undoManager() const override;
    QList<GroupInfItem *> groups() const override;
    GroupInfItem *selectedGroup() const override;
    void selectGroupID(const QVariant &groupID) override;
    QList<ContactXMLItem *> arrangedContacts() const override;
    QList<int> selectionIndexes() const override { return m_selection; }
    void setSelectionIndexes(const QList<int> &indexes) override;

    // The group with this name (the first in sidebar order), or none.
    GroupInfItem *groupNamed(const QString &name) const;
    // Whether this source lists the group's members (tags, folders, all
    // contacts, unclassified); smart, search and duplicates groups it cannot.
    static bool listsMembersOf(const GroupInfItem &group);

private:
    std::shared_ptr<vp::ManagedObjectContext> m_context;
    std::unique_ptr<vp::UndoManager> m_ownUndoManager;
    QString m_displayName;
    qint64 m_selectedGroupID = 0;
    QList<int> m_selection;
};
