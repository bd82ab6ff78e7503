// The undo manager: stacks of groups of undo functions. Nested groups are
// kept flat (their steps join the parent in order), which undoes in the same
// order as a tree would.
#include "Platform/Foundation/UndoManager.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <deque>
#include <optional>
#include <vector>

namespace vp {

namespace {

// Registered steps go into the innermost open group; closing it hands them to its parent or, at
// the top level, pushes the group on the undo stack, or on the redo stack during an undo. Undo and
// redo take the newest group off their stack, open a fresh one and run the old actions last to
// first, and what these register becomes the inverse. With grouping by event, the first
// registration opens the group and queues its closing. A replay can run whole or in portions
// between beginReplay() and endReplay(). Notifications go out midway, and observers may change the
// manager.
struct Step {
    // Only compared as an address, never dereferenced. Null marks a step that removal by target
    // cannot reach.
    const void *target = nullptr;
    UndoManager::Action action;
};

struct Group {
    std::vector<Step> steps;
    QString actionName;
    // Kept apart from actionName because a group may be given an empty name on purpose, and that
    // still counts as named.
    bool named = false;
    bool madeInParts = false;
    quint64 serial = 0; // unique per group opened
};

} // namespace

// At most one of undoing and redoing is true. While either is, the open groups collect the inverse
// of the group held in replay.
struct UndoManager::Impl {
    UndoManager *q = nullptr;
    std::deque<Group> undoStack; // oldest first
    std::deque<Group> redoStack; // oldest first
    std::vector<Group> open;     // open groups, outermost first
    bool groupsByEvent = true;
    bool eventGroupOpen = false;   // the top-level group was opened by a registration
    bool endOfEventQueued = false;
    // Limits the warning to one per top-level group, since the end-of-event call repeats while
    // nested groups stay open.
    bool warnedNestedAtEndOfEvent = false;
    bool undoing = false;
    bool redoing = false;
    // The group being replayed, the next of its steps (counting down from
    // its end) and whether its inverse group was opened.
    std::optional<Group> replay;
    // The steps at indexes below this have not run; those at or above it have been taken out.
    size_t replayLeft = 0;
    bool replayRedoing = false;
    bool replayOpened = false;
    int disableCount = 0;
    int levels = 0;
    NotificationCenter *center = nullptr;
    QObject context; // receives the queued end-of-event call; dies with the manager

    void post(const char *name)
    {
        (center ? *center : NotificationCenter::defaultCenter()).postNotification(QString::fromLatin1(name), q);
    }

    void trim(std::deque<Group> &stack)
    {
        // Zero means no limit. With levels 3 and five groups, the two oldest go.
        if (levels > 0) {
            while (int(stack.size()) > levels)
                stack.pop_front();
        }
    }

    void scheduleEndOfEvent()
    {
        // One pending call is enough however many groups are opened in the same turn.
        if (endOfEventQueued)
            return;
        endOfEventQueued = true;
        QMetaObject::invokeMethod(
            &context,
            [this] {
                // Cleared before the call because processEndOfEvent() may schedule again, which
                // would be ignored with the flag still set.
                endOfEventQueued = false;
                q->processEndOfEvent();
            },
            Qt::QueuedConnection);
    }

    // The top-level group with steps that undo() would act on first: an open
    // group with steps, else the last closed group.
    const Group *currentUndoGroup() const
    {
        // During a replay the open groups hold inverse steps, which are not for undo. Otherwise
        // all levels are searched, as a nested group's steps reach the outermost one only when it
        // closes.
        if (!open.empty() && !undoing && !redoing) {
            bool anySteps = false;
            for (const Group &g : open)
                anySteps = anySteps || !g.steps.empty();
            if (anySteps)
                return &open.front();
        }
        return undoStack.empty() ? nullptr : &undoStack.back();
    }

    static void removeTarget(Group &g, const void *target)
    {
        std::erase_if(g.steps, [&](const Step &s) { return s.target == target; });
    }
};

UndoManager::UndoManager() : d(std::make_unique<Impl>())
{
    d->q = this;
}

UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(Action action)
{
    registerUndo(nullptr, std::move(action));
}

void UndoManager::registerUndo(const void *target, Action action)
{
    // Checked before any group is opened, so a disabled registration leaves no empty event group
    // behind.
    if (!action || d->disableCount > 0)
        return;
    if (d->open.empty()) {
        if (!d->groupsByEvent) {
            qWarning("UndoManager: an undo step was registered outside any undo group; it is dropped");
            return;
        }
        beginUndoGrouping();
        if (d->open.empty())
            return; // a subclass refused to open the group
        // Only a group opened here is closed by processEndOfEvent(); one that the caller opened
        // waits for the caller's endUndoGrouping().
        d->eventGroupOpen = true;
        d->scheduleEndOfEvent();
    }
    // A new change makes the redo steps stale. The inverses registered in a replay must not clear
    // them, or undoing twice would leave only one redo.
    if (!d->undoing && !d->redoing)
        d->redoStack.clear();
    d->open.back().steps.push_back(Step{target, std::move(action)});
}

void UndoManager::beginUndoGrouping()
{
    // In a replay openReplay() has already posted the checkpoint.
    if (!d->undoing && !d->redoing)
        d->post(UndoManagerCheckpointNotification);
    d->open.emplace_back();
    // Shared by all managers, so serials differ between managers too. Counting starts at 1, which
    // leaves 0 to mean "no group".
    static std::atomic<quint64> lastSerial{0};
    d->open.back().serial = ++lastSerial;
    d->post(UndoManagerDidOpenUndoGroupNotification);
}

void UndoManager::endUndoGrouping()
{
    if (d->open.empty()) {
        qWarning("UndoManager: endUndoGrouping without a matching beginUndoGrouping; ignored");
        return;
    }
    d->post(UndoManagerCheckpointNotification);
    d->post(UndoManagerWillCloseUndoGroupNotification);
    if (d->open.empty())
        return; // an observer cleared the manager
    // Taken only after the notifications, so steps that observers register in the meantime are
    // still included.
    Group group = std::move(d->open.back());
    d->open.pop_back();
    if (!d->open.empty()) {
        Group &parent = d->open.back();
        // Parent steps A and child steps B, C become A, B, C, and are undone as C, B, A.
        for (Step &s : group.steps)
            parent.steps.push_back(std::move(s));
        // The parent's own name wins; failing that, the first named child to close supplies it.
        if (group.named && !parent.named) {
            parent.actionName = group.actionName;
            parent.named = true;
        }
        parent.madeInParts = parent.madeInParts || group.madeInParts;
    } else {
        d->eventGroupOpen = false;
        d->warnedNestedAtEndOfEvent = false;
        // A group without steps leaves no entry on the stack, though its closing is still
        // announced.
        if (!group.steps.empty()) {
            // The inverse of an undo is redone later; the inverse of a redo and ordinary changes
            // are undone.
            std::deque<Group> &stack = d->undoing ? d->redoStack : d->undoStack;
            stack.push_back(std::move(group));
            d->trim(stack);
        }
    }
    d->post(UndoManagerDidCloseUndoGroupNotification);
}

int UndoManager::groupingLevel() const
{
    return int(d->open.size());
}

quint64 UndoManager::openGroupSerial() const
{
    return d->open.empty() ? 0 : d->open.back().serial;
}

quint64 UndoManager::newestUndoGroupSerial() const
{
    // A top-level group keeps its serial when it moves from open to the stack; a nested group's
    // serial is lost in the merge.
    return d->undoStack.empty() ? 0 : d->undoStack.back().serial;
}

bool UndoManager::groupsByEvent() const
{
    return d->groupsByEvent;
}

void UndoManager::setGroupsByEvent(bool on)
{
    // An event group already open is still closed at the end of its event, since
    // processEndOfEvent() does not look at this setting.
    d->groupsByEvent = on;
}

void UndoManager::processEndOfEvent()
{
    // The queued call may come late: undo() or removeAllActions() may have ended the group
    // already.
    if (!d->eventGroupOpen)
        return;
    if (d->open.size() != 1) {
        if (!d->warnedNestedAtEndOfEvent)
            qWarning("UndoManager: %d nested undo groups are still open at the end of the event; "
                     "the event's group stays open until a later turn",
                     int(d->open.size()) - 1);
        d->warnedNestedAtEndOfEvent = true;
        // Closing now would end a nested group that belongs to someone else, so the check is
        // repeated in a later turn.
        d->scheduleEndOfEvent();
        return;
    }
    endUndoGrouping();
}

void UndoManager::undo()
{
    if (beginReplay(false))
        endReplay();
}

void UndoManager::redo()
{
    if (beginReplay(true))
        endReplay();
}

void UndoManager::undoNestedGroup()
{
    // Unlike undo(), this does not close a single open group first but refuses.
    if (!d->open.empty()) {
        qWarning("UndoManager: undoNestedGroup with an undo group open; ignored");
        return;
    }
    if (d->undoing || d->redoing) {
        qWarning("UndoManager: undo called while undoing or redoing; ignored");
        return;
    }
    replayNewestGroup(false);
}

bool UndoManager::beginReplay(bool redoing)
{
    if (d->undoing || d->redoing) {
        qWarning(redoing ? "UndoManager: redo called while undoing or redoing; ignored"
                         : "UndoManager: undo called while undoing or redoing; ignored");
        return false;
    }
    // Undo closes the event's group first; redo takes none open.
    if (!redoing && d->open.size() == 1)
        endUndoGrouping();
    // After the event's group was closed above, anything still open is nested, or belongs to a
    // redo, and cannot be closed on the caller's behalf.
    if (!d->open.empty()) {
        if (redoing)
            qWarning("UndoManager: redo with an undo group open; ignored");
        else
            qWarning("UndoManager: undo with %d nested undo groups open; ignored", int(d->open.size()));
        return false;
    }
    return openReplay(redoing);
}

void UndoManager::replayNewestGroup(bool redoing)
{
    if (openReplay(redoing))
        endReplay();
}

bool UndoManager::openReplay(bool redoing)
{
    auto &stack = redoing ? d->redoStack : d->undoStack;
    // Posted before the stack is examined, so steps that observers add at the checkpoint count.
    d->post(UndoManagerCheckpointNotification);
    if (stack.empty())
        return false;
    d->post(redoing ? UndoManagerWillRedoChangeNotification : UndoManagerWillUndoChangeNotification);
    d->replay = std::move(stack.back());
    stack.pop_back();
    d->replayLeft = d->replay->steps.size();
    d->replayRedoing = redoing;
    (redoing ? d->redoing : d->undoing) = true;
    // The undoing or redoing flag must be set by now: it suppresses a second checkpoint, protects
    // the redo stack and decides where the inverse group goes.
    beginUndoGrouping();
    // A subclass may refuse the group; closeReplay() then leaves the open groups alone.
    d->replayOpened = !d->open.empty();
    return true;
}

qsizetype UndoManager::replayActions(qsizetype count)
{
    // With five steps left and a count of 2, steps 4 and 3 run and 3 is returned. The replay is
    // tested on each pass because an action may end it.
    for (; d->replay && d->replayLeft > 0 && count > 0; --count) {
        // Counted down before the action runs, so a removal made by the action itself treats this
        // step as done and leaves its slot in place.
        --d->replayLeft;
        // Taken out: the action may change the manager (and this group) as it runs.
        const Action action = std::move(d->replay->steps[d->replayLeft].action);
        if (action)
            action();
    }
    return d->replay ? qsizetype(d->replayLeft) : 0;
}

void UndoManager::endReplay()
{
    if (!d->replay)
        return;
    // Runs whatever earlier portions left over, so a group is never left half undone by ending
    // early.
    replayActions(qsizetype(d->replayLeft));
    closeReplay();
}

void UndoManager::closeReplay()
{
    // Moved out and reset first, so isReplaying() is already false for observers of the closing
    // groups.
    const Group group = std::move(*d->replay);
    d->replay.reset();
    const bool redoing = d->replayRedoing;
    if (d->replayOpened && !d->open.empty()) {
        Group &inverse = d->open.front();
        // The inverse takes over the name, so undoing "Move" offers redo of "Move", unless an
        // action set a name of its own.
        if (!inverse.named) {
            inverse.actionName = group.actionName;
            inverse.named = group.named;
        }
        inverse.madeInParts = inverse.madeInParts || group.madeInParts;
        // Also closes nested groups the actions left open, merging them into the inverse. The flag
        // is cleared only afterwards because endUndoGrouping() picks the stack by it.
        while (!d->open.empty())
            endUndoGrouping();
    }
    (redoing ? d->redoing : d->undoing) = false;
    d->post(redoing ? UndoManagerDidRedoChangeNotification : UndoManagerDidUndoChangeNotification);
}

void UndoManager::markGroupMadeInParts()
{
    // Marks the outermost open group, else the newest closed one; with neither, nothing happens.
    if (!d->open.empty())
        d->open.front().madeInParts = true;
    else if (!d->undoStack.empty())
        d->undoStack.back().madeInParts = true;
}

bool UndoManager::nextReplayIsMadeInParts(bool redoing) const
{
    if (redoing)
        return !d->redoStack.empty() && d->redoStack.back().madeInParts;
    const Group *g = d->currentUndoGroup();
    return g && g->madeInParts;
}

bool UndoManager::isReplaying() const
{
    return d->replay.has_value();
}

qsizetype UndoManager::replayableActionCount(bool redoing) const
{
    if (redoing)
        return d->redoStack.empty() ? 0 : qsizetype(d->redoStack.back().steps.size());
    const Group *g = d->currentUndoGroup();
    return g ? qsizetype(g->steps.size()) : 0;
}

bool UndoManager::canUndo() const
{
    return d->currentUndoGroup() != nullptr;
}

bool UndoManager::canRedo() const
{
    return !d->redoStack.empty();
}

bool UndoManager::isUndoing() const
{
    return d->undoing;
}

bool UndoManager::isRedoing() const
{
    return d->redoing;
}

void UndoManager::disableUndoRegistration()
{
    // Calls nest: registration resumes only after as many enable calls.
    ++d->disableCount;
}

void UndoManager::enableUndoRegistration()
{
    if (d->disableCount == 0) {
        qWarning("UndoManager: enableUndoRegistration without a matching disableUndoRegistration; ignored");
        return;
    }
    --d->disableCount;
}

bool UndoManager::isUndoRegistrationEnabled() const
{
    return d->disableCount == 0;
}

int UndoManager::levelsOfUndo() const
{
    return d->levels;
}

void UndoManager::setLevelsOfUndo(int levels)
{
    // Negative values become 0, no limit. A lower limit takes effect at once on both stacks.
    d->levels = qMax(0, levels);
    d->trim(d->undoStack);
    d->trim(d->redoStack);
}

void UndoManager::removeAllActions()
{
    d->undoStack.clear();
    d->redoStack.clear();
    // Open groups vanish without closing notifications, so endUndoGrouping() checks for this after
    // posting.
    d->open.clear();
    d->eventGroupOpen = false;
    // Registration is enabled again, whatever disable calls are outstanding. A running replay is
    // left untouched and goes on with its steps.
    d->disableCount = 0;
}

void UndoManager::removeAllActionsWithTarget(const void *target)
{
    // Null would match every step registered without a target.
    if (!target)
        return;
    for (auto *stack : {&d->undoStack, &d->redoStack}) {
        for (Group &g : *stack)
            Impl::removeTarget(g, target);
        // A group left empty would make an undo that does nothing. Open groups may stay empty, as
        // endUndoGrouping() drops them.
        std::erase_if(*stack, [](const Group &g) { return g.steps.empty(); });
    }
    for (Group &g : d->open)
        Impl::removeTarget(g, target);
    // The group being replayed: only the steps not run yet.
    if (d->replay) {
        auto &steps = d->replay->steps;
        const auto notRun = steps.begin() + qsizetype(d->replayLeft);
        // With steps A B A B A and 4 left, removing A from the first four keeps B B, so replayLeft
        // becomes 2. The erase then closes the gap before the slots already run.
        d->replayLeft = size_t(std::remove_if(steps.begin(), notRun, [&](const Step &s) { return s.target == target; })
                               - steps.begin());
        steps.erase(steps.begin() + qsizetype(d->replayLeft), notRun);
    }
}

void UndoManager::setActionName(const QString &name)
{
    Group *g = nullptr;
    // Names the outermost group even when nested ones are open, and the newest closed group when
    // none is. During a replay this names the inverse.
    if (!d->open.empty())
        g = &d->open.front();
    else if (!d->undoStack.empty())
        g = &d->undoStack.back();
    if (g) {
        g->actionName = name;
        g->named = true;
    }
}

QString UndoManager::undoActionName() const
{
    const Group *g = d->currentUndoGroup();
    return g ? g->actionName : QString();
}

QString UndoManager::redoActionName() const
{
    return d->redoStack.empty() ? QString() : d->redoStack.back().actionName;
}

NotificationCenter &UndoManager::notificationCenter() const
{
    return d->center ? *d->center : NotificationCenter::defaultCenter();
}

void UndoManager::setNotificationCenter(NotificationCenter *center)
{
    // The pointer is kept without ownership, so the center must outlive its use here. Null returns
    // to the default center.
    d->center = center;
}

} // namespace vp
