// The row tree of the contact list: builds the sectioned rows of the
// selected group's contacts (and the history rows of the event views) and
// keeps them current as the book changes, with the record numbers and the
// index strip.
#pragma once

#include "KTCMContactListPart.h"
#include "KTCMListNode.h"
#include "KTCMRowsAside.h"
#include "KTCMRowsInTurns.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/SortDescriptor.h"

#include <QList>
#include <QSet>
#include <QVariantMap>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class ContactXMLItem;

class KTCMContactListRowTree : public KTCMContactListPart {
public:
    explicit KTCMContactListRowTree(KTCMListTableView &list);

    // Full refresh: tree, record numbers, index strip, floating header. The
    // rows keep their selection; the window's loses the contacts no longer shown.
    void reload();
    // The same after the book reported its shown contacts changed (a group
    // chosen, a search): one step of the user often reports it more than
    // once, so the tree stays as it stands when it was built from the same
    // contacts in the same order, sort, section and display mode and view
    // type, and the book's context reported no change since. The same holds
    // when the list shows again after the detail list stood in for it.
    void reloadForShownContacts();
    // After a change of sort order: the rows take the new order where they
    // stand (each section's contacts sorted as a rebuild sorts them, the
    // sections in place), keeping the selection, current cell and scroll
    // position. Rows that may no longer match the book (values changed, a
    // history view, a different set of contacts) are built again instead.
    void sortInPlace();
    // The book's pop-up entries the cells show (locations, blood types, folders).
    void refreshCellContext();
    // The contacts leave the tree where it stands, the rest numbered again.
    void removeFromTree(const QSet<const ContactXMLItem *> &gone);
    // The book's objects changed (the context's change: "inserted",
    // "updated" and "deleted" objects). Changed values only redraw the rows
    // where they stand; contacts that left the list go from the tree without
    // a re-sort; anything new rebuilds the list.
    void contactDataDidUpdate(const QVariantMap &change);
    // Contacts added while the list showed, once their values changed (a
    // name typed in) and no cell is in editing, take their place in the
    // list's order and section: the list is built again, keeping its
    // selection. Edits of other contacts leave the rows where they stand.
    void placeNamedContacts();
    // Contacts taken out of a tag ("groupID", "contacts"): when that tag is
    // shown, they leave the list, the rest is numbered again and the
    // selection stays at the same positions.
    void operationHelperDidRemoveContactsFromTag(const QVariantMap &info);
    // Contacts in display order.
    QList<ContactXMLItem *> displayedContacts() const;
    // Every contact's further history entries as rows under it (event views).
    void addHistoryRows(KTCMListNode &node);
    // The index strip shows the section letters; a chosen one scrolls there.
    void updateIndexView();
    void scrollToIndexLetter(const QString &letter);
    // Runs step (a deletion, an undo) with the reloads it asks for, and the
    // row changes the book reports meanwhile, held: afterwards the list
    // reloads once when one was asked for or reloadAnyway says so, else
    // redraws the changed values once.
    void holdingReloads(const std::function<void()> &step, const std::function<bool()> &reloadAnyway);
    // The same over several turns of the event loop (an undo made in
    // turns): the hold lasts while the answer lives, and its end reloads as
    // above. None (an empty answer) inside another hold.
    std::shared_ptr<void> holdReloads(std::function<bool()> reloadAnyway);
    bool isHoldingReloads() const { return m_holding; }
    // The rebuild gate (see KTCMListTableView::enableRebuildDataTree).
    void setRebuildEnabled(bool on)
    {
        finishBuild();
        m_rebuildEnabled = on;
    }
    bool rebuildEnabled() const { return m_rebuildEnabled; }
    // A big list's rows are built over turns of the event loop (the former
    // rows showing meanwhile): whether such a build is under way, and its
    // rows shown at once (before anything that reads or changes the rows).
    bool isBuilding() const { return m_building.isBuilding(); }
    void finishBuild();

private:
    // The rebuild gate: closed, reload only sorts, numbers and redisplays.
    bool m_rebuildEnabled = false;
    // A reload is under way: the changes it hands on are shown by it.
    bool m_reloading = false;
    // The rows were built from the book's present contacts and values: no
    // contact changed since, so sorting them again gives what a rebuild would.
    bool m_rowsCurrent = false;
    // What the rows were built for: the section mode, display mode and view
    // type (a change of either needs the rows built again).
    std::array<qint64, 3> m_builtFor {};
    std::array<qint64, 3> rowsFor() const;
    // Builds the rows of the contacts anew; whether the model was reset or
    // a search's rows gave way to others (the window's selection then shows
    // again). The inputs are remembered for the next reload when asked.
    bool rebuild(const QList<ContactXMLItem *> &arranged, const QList<vp::SortDescriptor> &descriptors,
                 bool rememberInputs, KTCMListTree built = {});
    // The same for a big list over turns, when it builds rows anew: the
    // rest of the reload follows once they are shown.
    bool rebuildInTurns(const QList<ContactXMLItem *> &arranged, const QList<vp::SortDescriptor> &descriptors);
    // What a reload does once the rows stand.
    void showRows(bool reset);
    // What the rows were last built from; reset by anything that changes the
    // rows or the book's objects afterwards.
    struct BuiltFrom {
        QList<ContactXMLItem *> arranged;
        QList<vp::SortDescriptor> descriptors;
        std::array<qint64, 3> rows {};
        // Another list's build writes the contacts' sections over this one's.
        quint64 sectionsWritten = 0;
    };
    // Whether rows built from a are the rows b builds (the sections written
    // to the contacts left aside).
    static bool buildsSameRows(const BuiltFrom &a, const BuiltFrom &b);
    std::optional<BuiltFrom> m_builtFrom;
    // The rows shown before a search, kept aside while it shows.
    KTCMRowsAside<BuiltFrom> m_aside;
    // The rows shown are a search's.
    bool m_searchBuilt = false;
    vp::ScopedObserver m_tagObserver;
    // The reload under way may keep the rows built from the same inputs.
    bool m_mayKeepRows = false;
    // Any change of the context's objects but one of slot values only
    // forgets the remembered inputs.
    vp::ManagedObjectContext *m_observedContext = nullptr;
    vp::ScopedObserver m_contextObserver;
    // While holdingReloads runs: a reload asked for (and whether every ask
    // may keep the rows), values changed.
    bool m_holding = false;
    // Ends a hold (the reload it owes); expires with the tree.
    void endHold(const std::function<bool()> &reloadAnyway);
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    // The rows being built in turns.
    KTCMRowsInTurns<BuiltFrom> m_building;
    bool m_reloadDue = false;
    bool m_dueMayKeepRows = true;
    bool m_valuesDue = false;
    // Contacts that came while the list showed, until they take their
    // place; whether one of them changed since.
    QSet<const ContactXMLItem *> m_unplaced;
    bool m_placeDue = false;
    // Keeps m_unplaced and m_placeDue with the context's change.
    void notePlacement(const QVariantMap &change);
};
