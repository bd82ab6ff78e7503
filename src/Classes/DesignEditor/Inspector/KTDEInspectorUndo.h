// Runs an edit of many design items as one undo step named by its
// "UndoStrings" key (the inspectors and the format bar share it).
#pragma once
#include <QString>

#include <functional>

namespace vp {
class UndoManager;
}

namespace KTDEInspectorUndo {
// Without an undo manager the change simply runs.
void changeAsOneStep(vp::UndoManager *undoManager, const QString &undoKey, const std::function<void()> &change);
}
