// The titles of the Edit menu's undo and redo items: the plain command, or
// the name of the step they would undo or redo, as the undo manager keeps it.
#pragma once

#include <QString>

class QAction;

namespace vp {

class UndoManager;

// "取り消す" / "やり直す", or "「name」を取り消す" / "「name」をやり直す"
// when the next step has an action name.
QString undoMenuTitle(const QString &actionName);
QString redoMenuTitle(const QString &actionName);

// Titles the action of "undo:" or "redo:" after the steps of the manager
// (none: the plain title); other commands and a null action are left alone.
void titleUndoAction(const QString &command, QAction *action, const UndoManager *undo);

} // namespace vp
