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
    // With no step to take back the entry says so (an empty tip shows the title).
    QString why;
    if (command == QLatin1String("undo:")) {
        const bool can = undo && undo->canUndo();
        action->setText(undoMenuTitle(can ? shownName(undo->undoActionName()) : QString()));
        why = can ? QString() : QStringLiteral("取り消せる操作がありません。");
    } else if (command == QLatin1String("redo:")) {
        const bool can = undo && undo->canRedo();
        action->setText(redoMenuTitle(can ? shownName(undo->redoActionName()) : QString()));
        why = can ? QString() : QStringLiteral("やり直せる操作がありません。");
    } else {
        return;
    }
    action->setToolTip(why);
    action->setStatusTip(why);
}

} // namespace vp
