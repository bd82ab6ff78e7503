// Titles of the undo and redo menu items.
#include "Platform/UI/UndoMenuTitle.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

#include <QAction>

namespace vp {

namespace {
QString titled(const QString &plain, const QString &actionName)
{
    return actionName.isEmpty() ? plain : QStringLiteral("「%1」を%2").arg(actionName, plain);
}
} // namespace

QString undoMenuTitle(const QString &actionName) { return titled(QStringLiteral("取り消す"), actionName); }

QString redoMenuTitle(const QString &actionName) { return titled(QStringLiteral("やり直す"), actionName); }

namespace {
// Some steps are named by their key in the "UndoStrings" table (the address
// book's), others by the text already; a name not in the table stays.
QString shownName(const QString &name)
{
    return name.isEmpty() ? name : localizedString(name, QStringLiteral("UndoStrings"));
}
} // namespace

void titleUndoAction(const QString &command, QAction *action, const UndoManager *undo)
{
    if (!action)
        return;
    if (command == QLatin1String("undo:"))
        action->setText(undoMenuTitle(undo && undo->canUndo() ? shownName(undo->undoActionName()) : QString()));
    else if (command == QLatin1String("redo:"))
        action->setText(redoMenuTitle(undo && undo->canRedo() ? shownName(undo->redoActionName()) : QString()));
}

} // namespace vp
