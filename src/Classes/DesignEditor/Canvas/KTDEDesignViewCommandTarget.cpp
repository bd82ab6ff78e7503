// The canvas in the responder chain: the shared actions reach the canvas's
// commands and their enabling rules by name.
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"

#include <QAction>

const QStringList &KTDEDesignView::canvasCommands()
{
    static const QStringList commands = {
        QStringLiteral("copy:"),           QStringLiteral("cut:"),
        QStringLiteral("paste:"),          QStringLiteral("delete:"),
        QStringLiteral("selectAll:"),      QStringLiteral("deselectAll:"),
        QStringLiteral("bringToFullFront:"), QStringLiteral("bringToFront:"),
        QStringLiteral("sendToBack:"),     QStringLiteral("sendToFullBack:"),
        QStringLiteral("alignItemTo:"),    QStringLiteral("moveItemTo:"),
        QStringLiteral("makeSameWidth:"),  QStringLiteral("makeSameHeight:"),
        QStringLiteral("makeNaturalSize:"), QStringLiteral("ClickFlipVertical:"),
        QStringLiteral("ClickFlipHrizonal:"), QStringLiteral("createGroupItem:"),
        QStringLiteral("removeGroupItem:"), QStringLiteral("lockItem:"),
        QStringLiteral("unLockItem:"),     QStringLiteral("editPath:"),
        QStringLiteral("removeMask:"),     QStringLiteral("orderFrontFontPanel:"),
        QStringLiteral("orderFrontColorPanel:"), QStringLiteral("orderFrontBackgroundColorPanel:"),
        QStringLiteral("zoomIn:"),         QStringLiteral("zoomOut:"),
        QStringLiteral("zoomToScale:"),    QStringLiteral("underline:"),
        QStringLiteral("outline:"),
    };
    static const QStringList all = commands + menuTwinCommands();
    return all;
}

vp::CommandResponse KTDEDesignView::validateCommand(const QString &command, QAction *action)
{
    if (!canvasCommands().contains(command))
        return vp::CommandResponse::NotHandled;
    const int tag = action ? action->data().toInt() : 0;
    const bool enabled = validateAction(command, tag);
    if (action) {
        const QString reason = enabled ? QString() : disabledReason(command);
        action->setToolTip(reason.isEmpty() ? action->text() : reason);
        action->setStatusTip(reason);
    }
    return enabled ? vp::CommandResponse::Enabled : vp::CommandResponse::Disabled;
}

bool KTDEDesignView::performCommand(const QString &command, QAction *action)
{
    if (!canvasCommands().contains(command))
        return false;
    performAction(command, action ? action->data().toInt() : 0);
    return true;
}
