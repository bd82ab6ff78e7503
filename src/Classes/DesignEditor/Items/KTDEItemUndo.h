// Undo registration of design items on their document's undo manager.
// Steps hold the item weakly: a step whose item is gone does nothing.
#pragma once
#include <QString>
#include <functional>
#include <memory>

class KTDEObject;

namespace KTDEItemUndo {
// Registers a step that runs action (nothing without an undo manager).
void registerUndoAction(KTDEObject &item, std::function<void()> action);
// Registers a step that runs f on the item (when it still exists). Self is
// the item's kind; f is handed the item as that kind.
template <typename Self>
void registerUndo(Self *self, std::function<void(Self &)> f);
// Names the current undo group from the "UndoStrings" table.
void setUndoActionName(KTDEObject &item, const QString &undoStringsKey);
// Redraws the canvas now and again on undo and redo.
void setNeedsDisplayWithUndo(KTDEObject &item);
// Turns the item as one undoable step (no step when the angle stays).
void setAngleWithUndo(KTDEObject &item, double degrees);
// Turns the item with undo registration off.
void setBoundsRotationNoUndo(KTDEObject &item, double degrees);
// Runs f with undo registration of the item's document switched off.
void withoutUndo(KTDEObject &item, const std::function<void()> &f);

// The registration of registerUndo, on the item's weak self.
bool registerOnItem(KTDEObject &item, std::function<void(KTDEObject &)> f);
}

template <typename Self>
void KTDEItemUndo::registerUndo(Self *self, std::function<void(Self &)> f)
{
    registerOnItem(*self, [f = std::move(f)](KTDEObject &o) { f(static_cast<Self &>(o)); });
}
