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

namespace {

struct Reason {
    const char *const *commands;
    const char *text;
};

const char *const kSelect[] = {"copy:", "cut:", "delete:", "deselectAll:", nullptr};
const char *const kFlip[] = {"ClickFlipVertical:", "ClickFlipHrizonal:", nullptr};
const char *const kNatural[] = {"makeNaturalSize:", nullptr};
const char *const kBring[] = {"bringToFullFront:", "bringToFront:", "sendToBack:", "sendToFullBack:", nullptr};
const char *const kTwoMovable[] = {"alignItemTo:", "makeSameWidth:", "makeSameHeight:", nullptr};
const char *const kMovable[] = {"moveItemTo:", nullptr};
const char *const kPaste[] = {"paste:", nullptr};
const char *const kPath[] = {"editPath:", nullptr};
const char *const kLock[] = {"lockItem:", nullptr};
const char *const kUnlock[] = {"unLockItem:", nullptr};
const char *const kGroup[] = {"createGroupItem:", nullptr};
const char *const kUngroup[] = {"removeGroupItem:", nullptr};
const char *const kMask[] = {"addMask:", nullptr};
const char *const kUnmask[] = {"removeMask:", nullptr};
const char *const kFont[] = {"orderFrontFontPanel:", nullptr};
const char *const kTextArea[] = {"orderFrontColorPanel:", "orderFrontBackgroundColorPanel:", nullptr};
const char *const kEditing[] = {"underline:", "outline:", nullptr};
const char *const kEmpty[] = {"selectAll:", nullptr};
const char *const kZoomIn[] = {"zoomIn:", nullptr};
const char *const kZoomOut[] = {"zoomOut:", nullptr};

// Why each command of the canvas is disabled, by the rule that disables it.
const Reason kReasons[] = {
    {kSelect, "項目が選択されていません。"},
    {kFlip, "写真か、写真を編集しているマスクを選ぶと反転できます。"},
    {kNatural, "元の大きさのある項目（写真など）を選ぶと使えます。"},
    {kBring, "重ね順を変えられる項目だけを選ぶと使えます。"},
    {kTwoMovable, "ロックされていない項目を 2 つ以上選ぶと使えます。"},
    {kMovable, "ロックされていない項目を選ぶと使えます。"},
    {kPaste, "クリップボードに何もありません。"},
    {kPath, "ロックされていない図形かマスクを 1 つだけ選ぶと、パスを編集できます。"},
    {kLock, "ロックできる項目（写真、図形、グループ、マスク）が選択されていません。"},
    {kUnlock, "ロックされている項目が選択されていません。"},
    {kGroup, "ロックされていない項目を 2 つ以上選ぶとグループにできます。"},
    {kUngroup, "ロックされていないグループが選択されていません。"},
    {kMask, "ロックされていない写真を 1 つだけ選ぶと、マスクをかけられます。"},
    {kUnmask, "ロックされていないマスクが選択されていません。"},
    {kFont, "テキストを選ぶか、文字を選ぶとフォントを変えられます。"},
    {kTextArea, "テキストを選ぶと色を変えられます。"},
    {kEditing, "テキストを編集しているときに使えます。"},
    {kEmpty, "デザインに項目がありません。"},
    {kZoomIn, "これ以上拡大できません。"},
    {kZoomOut, "これ以上縮小できません。"},
};

} // namespace

QString KTDEDesignViewCommands::disabledReason(const QString &command) const
{
    const QString plain = plainCommand(command);
    if (validateAction(plain))
        return QString();
    static const QStringList zoom = {QStringLiteral("zoomIn:"), QStringLiteral("zoomOut:"), QStringLiteral("zoomToScale:")};
    if (isHandPenMode() && !zoom.contains(plain))
        return QStringLiteral("手書きペンを使っている間は使えません。");
    static const QStringList removing = {QStringLiteral("delete:"), QStringLiteral("cut:")};
    if (removing.contains(plain) && isHeldBackByLockedItems())
        return QStringLiteral("ロックされている項目は削除できません。削除するには、ロックを解除してください。");
    for (const Reason &r : kReasons)
        for (const char *const *c = r.commands; *c; ++c)
            if (plain == QLatin1String(*c))
                return QString::fromUtf8(r.text);
    return QString();
}

bool KTDEDesignViewCommands::isHeldBackByLockedItems() const
{
    if (isHandPenMode() || validateAction(QStringLiteral("delete:")))
        return false;
    // Locked items are kept out of deletion; the way out is to unlock them.
    const KTDESelectionHelper h =
        KTDESelectionHelper::helperWithObjects(m_view.designItemController()->selectedGraphics());
    return h.hasUnlockableObject();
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

