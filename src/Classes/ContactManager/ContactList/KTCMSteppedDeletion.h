// A deletion of contacts from a list in its window (Delete, 切り取り) that
// keeps the window answering however many contacts go. Up to ContactsAtOnce
// go at once, as one deletion (finished runs before start returns). More go
// in turns of the event loop (KTCMEventLoopSteps), a turn's share at a time,
// under a window-modal sheet that counts them ("連絡先を削除しています...")
// and can stop the deletion. Every part joins one undo group, opened before
// the first and closed after the last, so that one 取り消す brings all of
// them back; a stopped deletion is taken back whole. The hold (the book's
// notices of its shown contacts, KTCMContactListHost::holdArrangedChanges)
// is kept until finished has run: the list shows the deletion once, when
// finished reloads it. Before the first turn, with the undo group open (it
// keeps the selection for 取り消す), beforeTurns lets the window's selection
// go, so that the card does not follow each turn's part of the deletion.
#pragma once

#include "KTCMContactListOperationHelper.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class ContactXMLItem;
class QWidget;

class KTCMSteppedDeletion {
public:
    // deleted: false when nothing was deleted (stopped, or nothing to delete).
    using Finished = std::function<void(bool deleted)>;
    // About 15 ms of deleting; a turn deletes half as many at least.
    static constexpr qsizetype ContactsAtOnce = 2000;

    struct Hooks {
        std::shared_ptr<void> hold;
        std::function<void()> beforeTurns;
        Finished finished;
    };
    // actionName: the undo step's name ("KTCM Del Item", "KTCM Cut Item").
    static void start(QWidget *window, const QList<ContactXMLItem *> &contacts,
                      KTCMContactListOperationHelper::DeleteType type, const KTCMContactListTarget &target,
                      const QString &actionName, Hooks hooks);
};
