// The canvas in the responder chain: the shared actions reach the canvas's
// commands and their enabling rules by name; a disabled command tells why.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Utils/KTDESelection.h"
#include "KTCommon/KTAlert.h"

#include <QAction>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>

const QStringList &KTDEDesignViewCommands::canvasCommands()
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

vp::CommandResponse KTDEDesignViewCommands::validateCommand(const QString &command, QAction *action)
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

bool KTDEDesignViewCommands::performCommand(const QString &command, QAction *action)
{
    if (!canvasCommands().contains(command))
        return false;
    performAction(command, action ? action->data().toInt() : 0);
    return true;
}

QString KTDEDesignViewCommands::disabledReason(const QString &command) const
{
    static const QStringList removing = {QStringLiteral("delete:"), QStringLiteral("cut:")};
    if (!removing.contains(command) || isHandPenMode() || validateAction(command))
        return QString();
    // Locked items are kept out of deletion; the way out is to unlock them.
    const KTDESelectionHelper h =
        KTDESelectionHelper::helperWithObjects(m_view.designItemController()->selectedGraphics());
    if (!h.hasUnlockableObject())
        return QString();
    return QStringLiteral("ロックされている項目は削除できません。削除するには、ロックを解除してください。");
}

void KTDEDesignViewCommands::explainLockedSelection()
{
    // Shown as a sheet of the window, without an event loop of its own; the
    // canvas may be gone by the time the user answers.
    std::unique_ptr<QMessageBox> alert = KTAlert::createAlertWithIconMessageTextInformationTextButtonTitleStyle(
        QPixmap(), QStringLiteral("ロックされている項目は削除できません。"),
        QStringLiteral("削除するには、ロックを解除してください。"),
        {QStringLiteral("ロックを解除"), QStringLiteral("キャンセル")}, KTAlertStyleWarning);
    QMessageBox *box = alert.release();
    box->setParent(m_view.window(), box->windowFlags());
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("KTDELockedItemAlert"));
    QPointer<KTDEDesignView> self(&m_view);
    QObject::connect(box, &QMessageBox::finished, &m_view, [self, box] {
        if (self && KTAlert::returnCode(*box) == 1000)
            self->commands().performAction(QStringLiteral("unLockItem:"));
    });
    box->open();
}

