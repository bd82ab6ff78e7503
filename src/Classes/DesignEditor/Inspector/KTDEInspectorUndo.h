// Runs an edit of many design items as one undo step named by its
// "UndoStrings" key (the inspectors and the format bar share it).
#pragma once
#include <QString>

#include <QPointer>

#include <functional>

namespace vp {
class UndoManager;
}

namespace KTDEInspectorUndo {
// Without an undo manager the change simply runs; an empty key leaves the
// step unnamed.
void changeAsOneStep(vp::UndoManager *undoManager, const QString &undoKey, const std::function<void()> &change);
// The same, with a refresh of the owner registered before the change, so
// that undoing and redoing the step refresh it after the values are back.
void changeAsOneStepWithRefresh(vp::UndoManager *undoManager, const QString &undoKey, QObject *owner,
                                const std::function<void()> &refresh, const std::function<void()> &change);
}
