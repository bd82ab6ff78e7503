// An undo manager with the platform's semantics: undo steps are functions
// collected in groups; nested groups fold into their parent; with
// groupsByEvent (on by default) the first registration outside any group
// opens a top-level group that closes when the current turn of the Qt event
// loop ends. Undoing a group runs its actions last-registered-first; actions
// registered while undoing form the redo group, actions registered while
// redoing the undo group, and any other registration clears the redo stack.
// Changes are announced through a NotificationCenter with the platform's
// notification names, the undo manager as sender.
//
// Subclasses may extend the virtual operations; undo and redo open and close
// the inverse group through the virtual beginUndoGrouping/endUndoGrouping.
// Use from one thread (the one whose event loop closes the event groups).
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace vp {

class NotificationCenter;

inline constexpr const char *UndoManagerCheckpointNotification = "NSUndoManagerCheckpointNotification";
inline constexpr const char *UndoManagerWillUndoChangeNotification = "NSUndoManagerWillUndoChangeNotification";
inline constexpr const char *UndoManagerDidUndoChangeNotification = "NSUndoManagerDidUndoChangeNotification";
inline constexpr const char *UndoManagerWillRedoChangeNotification = "NSUndoManagerWillRedoChangeNotification";
inline constexpr const char *UndoManagerDidRedoChangeNotification = "NSUndoManagerDidRedoChangeNotification";
inline constexpr const char *UndoManagerDidOpenUndoGroupNotification = "NSUndoManagerDidOpenUndoGroupNotification";
inline constexpr const char *UndoManagerWillCloseUndoGroupNotification = "NSUndoManagerWillCloseUndoGroupNotification";
inline constexpr const char *UndoManagerDidCloseUndoGroupNotification = "NSUndoManagerDidCloseUndoGroupNotification";

class UndoManager {
public:
    using Action = std::function<void()>;

    UndoManager();
    virtual ~UndoManager();
    UndoManager(const UndoManager &) = delete;
    UndoManager &operator=(const UndoManager &) = delete;

    // Registers an undo step. Ignored while registration is disabled. Outside
    // any group: opens the event's group when groupsByEvent is on, else warns
    // and drops the step (the platform requires an open group then).
    virtual void registerUndo(Action action);
    // The same with a target, so removeAllActionsWithTarget(target) can drop it.
    virtual void registerUndo(const void *target, Action action);

    // Groups. Every begin needs its end; an end without a group is a
    // programming error that is warned about and ignored. Closing a top-level
    // group pushes it onto the undo stack (or, while undoing, the redo stack)
    // unless it is empty; a closed nested group's steps join its parent.
    virtual void beginUndoGrouping();
    virtual void endUndoGrouping();
    int groupingLevel() const;
    // A number for the innermost open group, never given to another group (of
    // any manager); 0 when no group is open. Steps registered while it is the
    // innermost group are undone together.
    quint64 openGroupSerial() const;
    // The serial the newest group of the undo stack had while open; 0 when
    // the stack is empty.
    quint64 newestUndoGroupSerial() const;

    bool groupsByEvent() const;
    void setGroupsByEvent(bool on);
    // Closes the group opened for the current event now, as the end of the
    // event-loop turn would (tests; also safe when no such group is open).
    void processEndOfEvent();

    // Undo: closes an open top-level group first (grouping level 1); refuses
    // with a warning while nested groups are open. Then undoNestedGroup().
    virtual void undo();
    virtual void redo();
    // Undoes the last group of the undo stack (no open group allowed).
    virtual void undoNestedGroup();
    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const;
    bool isRedoing() const;

    // Undo or redo in parts, for a group too big to replay in one turn of
    // the event loop. beginReplay takes the group that undo() (redoing:
    // redo()) would replay, under the same conditions, and opens its inverse
    // group; isUndoing (isRedoing) holds until endReplay. Each
    // replayActions(count) runs up to count more of its actions, newest
    // first, and answers how many are left; endReplay runs the rest and
    // closes the inverse group, announcing the step as undo() and redo() do.
    // False from beginReplay when there is nothing to replay (or it may not
    // start now).
    virtual bool beginReplay(bool redoing);
    qsizetype replayActions(qsizetype count);
    void endReplay();
    bool isReplaying() const;
    // The actions undo() (redoing: redo()) would run now.
    qsizetype replayableActionCount(bool redoing) const;
    // Marks the open top-level group (none open: the newest of the undo
    // stack) as made in parts, too big for one turn; its undo and redo
    // groups keep the mark. Whether the group undo() (redoing: redo()) would
    // replay now has it.
    void markGroupMadeInParts();
    bool nextReplayIsMadeInParts(bool redoing) const;

    // Counted: each disable needs an enable; an enable too many is warned about.
    virtual void disableUndoRegistration();
    virtual void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const;

    // Most top-level groups kept on each stack; 0 (the default) is unlimited.
    int levelsOfUndo() const;
    void setLevelsOfUndo(int levels);

    // Empties both stacks and any open groups, and enables registration again.
    virtual void removeAllActions();
    // Drops every step registered with this target; groups left empty go too.
    virtual void removeAllActionsWithTarget(const void *target);

    // Names the open top-level group, or the last group on the undo stack when
    // none is open. An undone group's redo group keeps its name, and back.
    virtual void setActionName(const QString &name);
    QString undoActionName() const;
    QString redoActionName() const;
    // The titles for the Undo and Redo menu items: the action names alone (the
    // program adds its own words around them).
    QString undoMenuItemTitle() const { return undoActionName(); }
    QString redoMenuItemTitle() const { return redoActionName(); }

    // The centre the change notifications go to (default: the default centre).
    NotificationCenter &notificationCenter() const;
    void setNotificationCenter(NotificationCenter *center);

private:
    // Runs the newest group of the undo stack (or of the redo stack) backwards,
    // collecting what its actions register as the inverse group.
    void replayNewestGroup(bool redoing);
    // The parts of a replay: the group taken and its inverse opened (false
    // with nothing to replay), and the inverse closed.
    bool openReplay(bool redoing);
    void closeReplay();

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vp
