// The canvas's command table: each command's enabling rule and what it
// runs, with the item menu's reporting twins.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemArrangement.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMasks.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTextFormat.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDESelection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <algorithm>

namespace {

bool isFixedPicture(KTDEObject *g)
{
    auto *img = dynamic_cast<KTDEImage *>(g);
    return img && !img->isMovable();
}

} // namespace

// The items that go into a new group, in selection order: locked items and
// fixed pictures stay out.
QList<KTDEObject *> KTDEDesignViewCommands::groupMembers(const QList<KTDEObject *> &ordered)
{
    QList<KTDEObject *> out;
    for (KTDEObject *g : ordered)
        if (!g->state().isLocked() && !isFixedPicture(g))
            out << g;
    return out;
}

namespace {

// The reporting twins of the menu ("bringToFrontMenu:"): their usage report
// and the plain command they then run.
struct MenuTwin {
    const char *report;
    const char *plain;
};

const QHash<QString, MenuTwin> &menuTwins()
{
    static const QHash<QString, MenuTwin> twins = {
        {QStringLiteral("bringToFullFrontMenu:"), {"M5-0001", "bringToFullFront:"}},
        {QStringLiteral("bringToFrontMenu:"), {"M5-0002", "bringToFront:"}},
        {QStringLiteral("sendToBackMenu:"), {"M5-0003", "sendToBack:"}},
        {QStringLiteral("sendToFullBackMenu:"), {"M5-0004", "sendToFullBack:"}},
        {QStringLiteral("ClickFlipVerticalMenu:"), {"M5-0019", "ClickFlipVertical:"}},
        {QStringLiteral("ClickFlipHrizonalMenu:"), {"M5-0020", "ClickFlipHrizonal:"}},
        {QStringLiteral("lockItemMenu:"), {"M5-0023", "lockItem:"}},
        {QStringLiteral("unLockItemMenu:"), {"M5-0024", "unLockItem:"}},
        {QStringLiteral("createGroupItemMenu:"), {"M5-0025", "createGroupItem:"}},
        {QStringLiteral("removeGroupItemMenu:"), {"M5-0026", "removeGroupItem:"}},
        // The align and move reports depend on the tag (the item controller's tables).
        {QStringLiteral("alignItemToMenu:"), {nullptr, "alignItemTo:"}},
        {QStringLiteral("moveItemToMenu:"), {nullptr, "moveItemTo:"}},
    };
    return twins;
}

} // namespace

QStringList KTDEDesignViewCommands::menuTwinCommands() { return menuTwins().keys(); }

QString KTDEDesignViewCommands::plainCommand(const QString &command)
{
    const auto twin = menuTwins().constFind(command);
    return twin != menuTwins().constEnd() ? QString::fromLatin1(twin->plain) : command;
}

bool KTDEDesignViewCommands::validateAction(const QString &command, int tag) const
{
    const QString a = plainCommand(command);
    // Zoom stays available with the hand pen; "zoomToScale:" takes the
    // percentage as its tag, 0 fitting the sheet to the window.
    if (a == QLatin1String("zoomIn:"))
        return m_view.scrollView() && m_view.scrollView()->availableZoomOut();
    if (a == QLatin1String("zoomOut:"))
        return m_view.scrollView() && m_view.scrollView()->availableZoomIn();
    if (a == QLatin1String("zoomToScale:"))
        return m_view.scrollView() && (tag == 0 || KTDEScrollView::scaleFactorList().contains(tag / 100.0));
    if (isHandPenMode())
        return false;
    const QList<KTDEObject *> sel = m_view.designItemController()->selectedGraphics();
    const KTDESelectionHelper h = KTDESelectionHelper::helperWithObjects(sel);
    auto any = [&](auto pred) { return std::any_of(sel.begin(), sel.end(), pred); };
    if (a == QLatin1String("ClickFlipVertical:") || a == QLatin1String("ClickFlipHrizonal:") ||
        a == QLatin1String("flipVertical:") || a == QLatin1String("flipHrizonal:"))
        return any([](KTDEObject *g) {
            if (!g->capabilities().flippable)
                return false;
            if (g->className() == QLatin1String("KTDEImage"))
                return true;
            auto *mg = dynamic_cast<KTDEMaskGroup *>(g);
            return mg && g->className() == QLatin1String("KTDEMaskGroup") && mg->mode() == 2;
        });
    if (a == QLatin1String("makeNaturalSize:"))
        return any([](KTDEObject *g) { return g->capabilities().hasNaturalSize; });
    if (a == QLatin1String("bringToFront:") || a == QLatin1String("bringToFullFront:") ||
        a == QLatin1String("sendToBack:") || a == QLatin1String("sendToFullBack:"))
        return !sel.isEmpty() && std::all_of(sel.begin(), sel.end(), [](KTDEObject *g) { return g->capabilities().bringable; });
    if (KTDETextAreaInPlaceEditor *editor = m_view.editing().textEditor()) {
        const bool hasSelection = editor->selectedRange().length > 0;
        if (a == QLatin1String("copy:") || a == QLatin1String("cut:"))
            return hasSelection;
        if (a == QLatin1String("paste:"))
            return editor->commands().canPaste();
    }
    if (a == QLatin1String("copy:"))
        return !sel.isEmpty() && h.hasCopyableObject();
    if (a == QLatin1String("delete:"))
        return !sel.isEmpty() && h.hasDeletableObject();
    if (a == QLatin1String("cut:"))
        return !sel.isEmpty() && h.hasCuttableObject();
    if (a == QLatin1String("alignItemTo:") || a == QLatin1String("makeSameWidth:") ||
        a == QLatin1String("makeSameHeight:"))
        return h.movableObjects().size() > 1;
    if (a == QLatin1String("moveItemTo:"))
        return h.hasMovableObject();
    if (a == QLatin1String("paste:")) {
        const QMimeData *md = QGuiApplication::clipboard()->mimeData();
        return md && !md->formats().isEmpty();
    }
    if (a == QLatin1String("editPath:"))
        return !m_view.tools().isPenToolMode() && sel.size() == 1 && !sel[0]->state().isLocked() &&
               (dynamic_cast<KTDEPathObject *>(sel[0]) || sel[0]->className() == QLatin1String("KTDEMaskGroup"));
    if (a == QLatin1String("lockItem:"))
        return h.hasLockableObject();
    if (a == QLatin1String("unLockItem:"))
        return h.hasUnlockableObject();
    if (a == QLatin1String("createGroupItem:"))
        return sel.size() > 1 && groupMembers(sel).size() >= 2;
    if (a == QLatin1String("removeGroupItem:"))
        return any([](KTDEObject *g) { return dynamic_cast<KTDEGroup *>(g) && !g->state().isLocked(); });
    if (a == QLatin1String("addMask:"))
        return sel.size() == 1 && !sel[0]->state().isLocked() && sel[0]->capabilities().maskable;
    if (a == QLatin1String("removeMask:"))
        return any([](KTDEObject *g) {
            return g->className() == QLatin1String("KTDEMaskGroup") && !g->state().isLocked();
        });
    if (a == QLatin1String("orderFrontFontPanel:"))
        return m_view.textFormat().hasSelectedText();
    // Underline and outline change characters of the text being edited.
    if (a == QLatin1String("underline:") || a == QLatin1String("outline:"))
        return m_view.editing().textEditor() != nullptr;
    if (a == QLatin1String("orderFrontColorPanel:") || a == QLatin1String("orderFrontBackgroundColorPanel:"))
        return m_view.textFormat().hasSelectedTextArea();
    if (a == QLatin1String("selectAll:"))
        return m_view.drawDocument() && !m_view.drawDocument()->graphics().isEmpty();
    if (a == QLatin1String("deselectAll:"))
        return !sel.isEmpty();
    return true;
}

void KTDEDesignViewCommands::performAction(const QString &command, int tag)
{
    if (!validateAction(command, tag))
        return;
    QString a = command;
    const auto twin = menuTwins().constFind(command);
    if (twin != menuTwins().constEnd()) {
        if (twin->report)
            KTDEUsageReport::send(QString::fromLatin1(twin->report));
        else if (command == QLatin1String("alignItemToMenu:"))
            m_view.designItemController()->arrangement().alignItemToMenu(tag);
        else if (command == QLatin1String("moveItemToMenu:")) {
            // The controller's twin reports and moves.
            KTDEDesignViewEditing &editing = m_view.editing();
            if (editing.editingGraphic() && editing.editingGraphic()->className() == QLatin1String("KTDETextArea"))
                editing.endEditing();
            m_view.designItemController()->arrangement().moveItemToMenu(tag);
            m_view.update();
            return;
        }
        a = QString::fromLatin1(twin->plain);
    }
    KTDEDesignItemController *c = m_view.designItemController();
    KTDEDesignItemArrangement &arrange = c->arrangement();
    if (a == QLatin1String("copy:"))
        m_view.clipboard().copy();
    else if (a == QLatin1String("cut:"))
        m_view.clipboard().cut();
    else if (a == QLatin1String("paste:"))
        m_view.clipboard().paste();
    else if (a == QLatin1String("delete:"))
        deleteSelection();
    else if (a == QLatin1String("selectAll:"))
        selectAll();
    else if (a == QLatin1String("deselectAll:"))
        c->deselectAll();
    else if (a == QLatin1String("bringToFullFront:"))
        arrange.bringToFullFront();
    else if (a == QLatin1String("bringToFront:"))
        arrange.bringToFront();
    else if (a == QLatin1String("sendToBack:"))
        arrange.sendToBack();
    else if (a == QLatin1String("sendToFullBack:"))
        arrange.sendToFullBack();
    else if (a == QLatin1String("alignItemTo:"))
        arrange.alignItemTo(tag);
    else if (a == QLatin1String("moveItemTo:")) {
        KTDEDesignViewEditing &editing = m_view.editing();
        if (editing.editingGraphic() && editing.editingGraphic()->className() == QLatin1String("KTDETextArea"))
            editing.endEditing();
        arrange.moveItemTo(tag);
    } else if (a == QLatin1String("makeSameWidth:"))
        arrange.makeSameWidth();
    else if (a == QLatin1String("makeSameHeight:"))
        arrange.makeSameHeight();
    else if (a == QLatin1String("makeNaturalSize:"))
        arrange.makeNaturalSize();
    else if (a == QLatin1String("flipVertical:") || a == QLatin1String("ClickFlipVertical:"))
        arrange.flipVertical();
    else if (a == QLatin1String("flipHrizonal:") || a == QLatin1String("ClickFlipHrizonal:"))
        arrange.flipHrizonal();
    else if (a == QLatin1String("createGroupItem:"))
        createGroupItem();
    else if (a == QLatin1String("removeGroupItem:"))
        removeGroupItem();
    else if (a == QLatin1String("removeMask:"))
        m_view.masks().removeMask();
    else if (a == QLatin1String("lockItem:"))
        lockItem();
    else if (a == QLatin1String("unLockItem:"))
        unlockItem();
    else if (a == QLatin1String("zoomIn:"))
        m_view.scrollView()->zoomIn();
    else if (a == QLatin1String("zoomOut:"))
        m_view.scrollView()->zoomOut();
    else if (a == QLatin1String("zoomToScale:"))
        m_view.scrollView()->setScaleFactor(tag / 100.0);
    else if (a == QLatin1String("orderFrontFontPanel:"))
        m_view.textFormat().orderFrontFontPanel();
    else if (a == QLatin1String("orderFrontColorPanel:"))
        m_view.textFormat().orderFrontColorPanel(false);
    else if (a == QLatin1String("orderFrontBackgroundColorPanel:"))
        m_view.textFormat().orderFrontColorPanel(true);
    else if (a == QLatin1String("underline:"))
        m_view.editing().textEditor()->commands().underline();
    else if (a == QLatin1String("outline:"))
        m_view.editing().textEditor()->commands().outline();
    else if (a == QLatin1String("editPath:"))
        editPath();
    m_view.update();
}


void KTDEDesignViewCommands::editPath()
{
    KTDEObject *g = m_view.designItemController()->selectedGraphics().value(0);
    if (auto *mg = dynamic_cast<KTDEMaskGroup *>(g)) {
        // A mask group edits the outline of its mask with the pen.
        m_view.editing().startEditingGraphicWithEvent(mg, nullptr);
        m_view.editing().setEditingGraphic(mg);
        mg->editing().startPenTool(nullptr, &m_view.itemHost());
    } else if (dynamic_cast<KTDEBezierPath *>(g))
        m_view.editing().startEditingGraphicWithEvent(g, nullptr);
    else if (KTDEObject *path = prv_replacePathObjectToBezierPath(g))
        m_view.editing().startEditingGraphicWithEvent(path, nullptr);
}
