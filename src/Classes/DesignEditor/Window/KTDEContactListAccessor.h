// The design side's only way into an open address book. Holds its source
// weakly: when the book or its window goes away the accessor answers as one
// with no window (no contacts, no groups, group id -1) and moves nothing.
// While the book's card panel is shown, the order, the selection, the shown
// position and the moves follow its detail list instead of the plain list.
#pragma once
#include "Classes/DesignEditor/Window/KTDEContactListSource.h"

#include <QPointer>
#include <memory>

class KTDEContactListAccessor {
public:
    KTDEContactListAccessor() = default;
    explicit KTDEContactListAccessor(KTDEContactListSource *source) : m_source(source) {}

    KTDEContactListSource *source() const { return m_source.data(); }
    bool compareMainWindowController(const KTDEContactListAccessor &other) const
    {
        return m_source && m_source == other.m_source;
    }
    // The window has a document.
    bool hasContactList() const { return m_source && m_source->hasDocument(); }
    bool hasPassword() const { return m_source && m_source->hasPassword(); }
    QString displayName() const { return m_source ? m_source->displayName() : QString(); }
    vp::ManagedObjectContext *managedObjectContext() const
    {
        return m_source ? m_source->managedObjectContext() : nullptr;
    }
    vp::UndoManager *undoManager() const { return m_source ? m_source->undoManager() : nullptr; }

    GroupInfItem *selectedGroupInfItem() const { return m_source ? m_source->selectedGroup() : nullptr; }
    QString selectedGroupName() const;
    qint64 selectedGroupId() const;     // -1 without a window or a selected group
    qint64 selectedGroupTypeId() const; // -1 likewise
    QList<GroupInfItem *> getGroups() const;
    void selectGroup(const QVariant &groupID);
    void updateListViewBySelectedGroup();

    // In display order: the detail list's while the card panel is shown,
    // else the plain list's.
    QList<ContactXMLItem *> arrangedObjects() const;
    QList<ContactXMLItem *> selectedObjects() const;
    int selectedRow() const; // -1 when nothing is selected
    // 1-based position of the first selected contact, 0 when none is.
    int displayingContactIndex() const;

    // Record stepping; segments 0 first, 1 previous, 2 next, 3 last.
    void moveToNextRecord() { moveRecord(2); }
    void moveToPreviousRecord() { moveRecord(1); }
    void moveRecord(int segment);
    bool validateMovingToNextRecord() const;
    bool validateMovingToPreviousRecord() const;
    // Which of the four segments are enabled, and whether the control is.
    struct MoveButtonState {
        bool enabled = false;
        bool segments[4] = {false, false, false, false};
    };
    MoveButtonState moveButtonState() const;

private:
    QPointer<KTDEContactListSource> m_source;
};
