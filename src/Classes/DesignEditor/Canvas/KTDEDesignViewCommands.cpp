// Commands of the canvas and their enabling rules, the clipboard, the
// keyboard (nudges, pen-tool keys, scrolling), grouping and the pen tool.
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTracker.h"
#include "Classes/DesignEditor/Canvas/KTDEFileCheck.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Classes/DesignEditor/Document/KTDEPasteboard.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/Util/KTImageUtil.h"
#include "KTCommon/KTAlert.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMessageBox>

#include "Platform/Foundation/Bundle.h"
#include <QMimeData>
#include <QPointer>
#include <QHash>
#include <QScrollBar>

namespace {

QString mimeType() { return QString::fromLatin1(KTDEDesignView::DesignPasteboardType); }

void name(KTDEDocument *d, const QString &key)
{
    if (d)
        d->undoManager()->setActionName(KTDEDesignItemController::undoString(key));
}

bool isFixedPicture(KTDEObject *g)
{
    auto *img = dynamic_cast<KTDEImage *>(g);
    return img && !img->isMovable();
}

QList<KTDEObject *> groupMembers(const QList<KTDEObject *> &ordered)
{
    QList<KTDEObject *> out;
    for (KTDEObject *g : ordered)
        if (!g->isLocked() && !isFixedPicture(g))
            out << g;
    return out;
}

} // namespace

// ---------------------------------------------------------------- validation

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

QStringList KTDEDesignView::menuTwinCommands() { return menuTwins().keys(); }

bool KTDEDesignView::validateAction(const QString &command, int tag) const
{
    const auto twin = menuTwins().constFind(command);
    const QString a = twin != menuTwins().constEnd() ? QString::fromLatin1(twin->plain) : command;
    // Zoom stays available with the hand pen; "zoomToScale:" takes the
    // percentage as its tag, 0 fitting the sheet to the window.
    if (a == QLatin1String("zoomIn:"))
        return m_scrollView && m_scrollView->availableZoomOut();
    if (a == QLatin1String("zoomOut:"))
        return m_scrollView && m_scrollView->availableZoomIn();
    if (a == QLatin1String("zoomToScale:"))
        return m_scrollView && (tag == 0 || KTDEScrollView::scaleFactorList().contains(tag / 100.0));
    if (isHandPenMode())
        return false;
    const QList<KTDEObject *> sel = selectedGraphics();
    const KTDESelectionHelper h = KTDESelectionHelper::helperWithObjects(sel);
    auto any = [&](auto pred) { return std::any_of(sel.begin(), sel.end(), pred); };
    if (a == QLatin1String("ClickFlipVertical:") || a == QLatin1String("ClickFlipHrizonal:") ||
        a == QLatin1String("flipVertical:") || a == QLatin1String("flipHrizonal:"))
        return any([](KTDEObject *g) {
            if (!g->flippable())
                return false;
            if (g->className() == QLatin1String("KTDEImage"))
                return true;
            auto *mg = dynamic_cast<KTDEMaskGroup *>(g);
            return mg && g->className() == QLatin1String("KTDEMaskGroup") && mg->mode() == 2;
        });
    if (a == QLatin1String("makeNaturalSize:"))
        return any([](KTDEObject *g) { return g->hasNaturalSize(); });
    if (a == QLatin1String("bringToFront:") || a == QLatin1String("bringToFullFront:") ||
        a == QLatin1String("sendToBack:") || a == QLatin1String("sendToFullBack:"))
        return !sel.isEmpty() && std::all_of(sel.begin(), sel.end(), [](KTDEObject *g) { return g->bringable(); });
    if (KTDETextAreaInPlaceEditor *editor = textEditor()) {
        const bool hasSelection = editor->selectedRange().length > 0;
        if (a == QLatin1String("copy:") || a == QLatin1String("cut:"))
            return hasSelection;
        if (a == QLatin1String("paste:"))
            return editor->canPaste();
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
        return !m_isPenToolMode && sel.size() == 1 && !sel[0]->isLocked() &&
               (dynamic_cast<KTDEPathObject *>(sel[0]) || sel[0]->className() == QLatin1String("KTDEMaskGroup"));
    if (a == QLatin1String("lockItem:"))
        return h.hasLockableObject();
    if (a == QLatin1String("unLockItem:"))
        return h.hasUnlockableObject();
    if (a == QLatin1String("createGroupItem:"))
        return sel.size() > 1 && groupMembers(sel).size() >= 2;
    if (a == QLatin1String("removeGroupItem:"))
        return any([](KTDEObject *g) { return dynamic_cast<KTDEGroup *>(g) && !g->isLocked(); });
    if (a == QLatin1String("addMask:"))
        return sel.size() == 1 && !sel[0]->isLocked() && sel[0]->maskable();
    if (a == QLatin1String("removeMask:"))
        return any([](KTDEObject *g) { return g->className() == QLatin1String("KTDEMaskGroup") && !g->isLocked(); });
    if (a == QLatin1String("orderFrontFontPanel:"))
        return hasSelectedText();
    // Underline and outline change characters of the text being edited.
    if (a == QLatin1String("underline:") || a == QLatin1String("outline:"))
        return textEditor() != nullptr;
    if (a == QLatin1String("orderFrontColorPanel:") || a == QLatin1String("orderFrontBackgroundColorPanel:"))
        return hasSelectedTextArea();
    if (a == QLatin1String("selectAll:"))
        return m_document && !m_document->graphics().isEmpty();
    if (a == QLatin1String("deselectAll:"))
        return !sel.isEmpty();
    return true;
}

void KTDEDesignView::performAction(const QString &command, int tag)
{
    if (!validateAction(command, tag))
        return;
    QString a = command;
    const auto twin = menuTwins().constFind(command);
    if (twin != menuTwins().constEnd()) {
        if (twin->report)
            KTDEUsageReport::send(QString::fromLatin1(twin->report));
        else if (command == QLatin1String("alignItemToMenu:"))
            m_controller->alignItemToMenu(tag);
        else if (command == QLatin1String("moveItemToMenu:")) {
            // The controller's twin reports and moves.
            if (m_editingGraphic && m_editingGraphic->className() == QLatin1String("KTDETextArea"))
                endEditing();
            m_controller->moveItemToMenu(tag);
            update();
            return;
        }
        a = QString::fromLatin1(twin->plain);
    }
    KTDEDesignItemController *c = m_controller.get();
    if (a == QLatin1String("copy:"))
        copy();
    else if (a == QLatin1String("cut:"))
        cut();
    else if (a == QLatin1String("paste:"))
        paste();
    else if (a == QLatin1String("delete:"))
        deleteSelection();
    else if (a == QLatin1String("selectAll:"))
        selectAll();
    else if (a == QLatin1String("deselectAll:"))
        c->deselectAll();
    else if (a == QLatin1String("bringToFullFront:"))
        c->bringToFullFront();
    else if (a == QLatin1String("bringToFront:"))
        c->bringToFront();
    else if (a == QLatin1String("sendToBack:"))
        c->sendToBack();
    else if (a == QLatin1String("sendToFullBack:"))
        c->sendToFullBack();
    else if (a == QLatin1String("alignItemTo:"))
        c->alignItemTo(tag);
    else if (a == QLatin1String("moveItemTo:")) {
        if (m_editingGraphic && m_editingGraphic->className() == QLatin1String("KTDETextArea"))
            endEditing();
        c->moveItemTo(tag);
    } else if (a == QLatin1String("makeSameWidth:"))
        c->makeSameWidth();
    else if (a == QLatin1String("makeSameHeight:"))
        c->makeSameHeight();
    else if (a == QLatin1String("makeNaturalSize:"))
        c->makeNaturalSize();
    else if (a == QLatin1String("flipVertical:") || a == QLatin1String("ClickFlipVertical:"))
        c->flipVertical();
    else if (a == QLatin1String("flipHrizonal:") || a == QLatin1String("ClickFlipHrizonal:"))
        c->flipHrizonal();
    else if (a == QLatin1String("createGroupItem:"))
        createGroupItem();
    else if (a == QLatin1String("removeGroupItem:"))
        removeGroupItem();
    else if (a == QLatin1String("removeMask:"))
        removeMask();
    else if (a == QLatin1String("lockItem:"))
        lockItem();
    else if (a == QLatin1String("unLockItem:"))
        unlockItem();
    else if (a == QLatin1String("zoomIn:"))
        m_scrollView->zoomIn();
    else if (a == QLatin1String("zoomOut:"))
        m_scrollView->zoomOut();
    else if (a == QLatin1String("zoomToScale:"))
        m_scrollView->setScaleFactor(tag / 100.0);
    else if (a == QLatin1String("orderFrontFontPanel:"))
        orderFrontFontPanel();
    else if (a == QLatin1String("orderFrontColorPanel:"))
        orderFrontColorPanel(false);
    else if (a == QLatin1String("orderFrontBackgroundColorPanel:"))
        orderFrontColorPanel(true);
    else if (a == QLatin1String("underline:"))
        textEditor()->underline();
    else if (a == QLatin1String("outline:"))
        textEditor()->outline();
    else if (a == QLatin1String("editPath:")) {
        KTDEObject *g = selectedGraphics().value(0);
        if (auto *mg = dynamic_cast<KTDEMaskGroup *>(g)) {
            // A mask group edits the outline of its mask with the pen.
            startEditingGraphicWithEvent(mg, nullptr);
            setEditingGraphic(mg, nullptr);
            mg->startPenToolWithEventInView(nullptr, this);
        } else if (dynamic_cast<KTDEBezierPath *>(g))
            startEditingGraphicWithEvent(g, nullptr);
        else if (KTDEObject *path = prv_replacePathObjectToBezierPath(g))
            startEditingGraphicWithEvent(path, nullptr);
    }
    update();
}

// ---------------------------------------------------------------- clipboard

QMimeData *KTDEDesignView::mimeDataForSelection() const
{
    if (!m_document)
        return nullptr;
    const QList<KTDEObject *> items =
        KTDESelectionHelper::helperWithObjects(m_controller->orderedSelectedGraphics()).copyableObjects();
    if (items.isEmpty())
        return nullptr;
    return KTDEPasteboard::mimeDataForGraphics(*m_document, items, mimeType());
}

KTDETextAreaInPlaceEditor *KTDEDesignView::textEditor() const
{
    auto *text = dynamic_cast<KTDETextArea *>(m_editingGraphic);
    return text ? dynamic_cast<KTDETextAreaInPlaceEditor *>(text->textView()) : nullptr;
}

void KTDEDesignView::copy()
{
    // While a text is edited the clipboard commands act on its text.
    if (KTDETextAreaInPlaceEditor *editor = textEditor()) {
        editor->copySelection();
        return;
    }
    if (QMimeData *md = mimeDataForSelection())
        QGuiApplication::clipboard()->setMimeData(md);
}

void KTDEDesignView::cut()
{
    if (KTDETextAreaInPlaceEditor *editor = textEditor()) {
        editor->cutSelection();
        return;
    }
    copy();
    endEditing();
    m_controller->deleteWithType(1);
    name(m_document, QStringLiteral("Cut"));
}

void KTDEDesignView::deleteSelection() { m_controller->deleteWithType(0); }

QString KTDEDesignView::disabledReason(const QString &command) const
{
    static const QStringList removing = {QStringLiteral("delete:"), QStringLiteral("cut:")};
    if (!removing.contains(command) || isHandPenMode() || validateAction(command))
        return QString();
    // Locked items are kept out of deletion; the way out is to unlock them.
    const KTDESelectionHelper h = KTDESelectionHelper::helperWithObjects(selectedGraphics());
    if (!h.hasUnlockableObject())
        return QString();
    return QStringLiteral("ロックされている項目は削除できません。削除するには、ロックを解除してください。");
}

void KTDEDesignView::explainLockedSelection()
{
    // Shown as a sheet of the window, without an event loop of its own; the
    // canvas may be gone by the time the user answers.
    std::unique_ptr<QMessageBox> alert = KTAlert::createAlertWithIconMessageTextInformationTextButtonTitleStyle(
        QPixmap(), QStringLiteral("ロックされている項目は削除できません。"),
        QStringLiteral("削除するには、ロックを解除してください。"),
        {QStringLiteral("ロックを解除"), QStringLiteral("キャンセル")}, KTAlertStyleWarning);
    QMessageBox *box = alert.release();
    box->setParent(window(), box->windowFlags());
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("KTDELockedItemAlert"));
    QPointer<KTDEDesignView> self(this);
    connect(box, &QMessageBox::finished, this, [self, box] {
        if (self && KTAlert::returnCode(*box) == 1000)
            self->performAction(QStringLiteral("unLockItem:"));
    });
    box->open();
}

void KTDEDesignView::explainUnreadablePicture(const vp::Error &error)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QString(),
                                vp::localizedString(QStringLiteral("KTDEUnreadablePicture")), QMessageBox::Ok, window());
    box->setInformativeText(error.isNull() ? QString() : error.localizedDescription());
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("KTDEUnreadablePictureAlert"));
    box->open();
}

void KTDEDesignView::selectAll() { m_controller->selectAll(); }

void KTDEDesignView::insertPastedGraphics(const QList<KTDEObjectRef> &items)
{
    const QPointF offset = moveVectorForGraphic(items.first().get());
    m_controller->clearSelection();
    QList<KTDEObject *> added;
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        items[i]->setDocument(m_document);
        items[i]->moveBy(offset);
        m_document->insertGraphicAtIndex(items[i], 0);
    }
    for (const KTDEObjectRef &g : items)
        added << g.get();
    m_controller->selectGraphics(added);
}

bool KTDEDesignView::pasteFromMimeData(const QMimeData *md)
{
    if (!md || !m_document)
        return false;
    if (md->hasFormat(mimeType())) {
        endEditing();
        const QList<KTDEObjectRef> items = KTDEPasteboard::graphicsFromData(md->data(mimeType()));
        if (items.isEmpty())
            return false;
        insertPastedGraphics(items);
        name(m_document, QStringLiteral("Paste"));
        return true;
    }
    if (md->hasUrls()) {
        endEditing();
        const QList<QUrl> urls = md->urls();
        if (urls.size() != 1 || !urls[0].isLocalFile())
            return false;
        if (!makeNewImageFromContentsOfFile(urls[0].toLocalFile(), layoutRect().center(), true))
            return false;
        name(m_document, QStringLiteral("Paste"));
        return true;
    }
    if (md->hasImage()) {
        const QImage img = qvariant_cast<QImage>(md->imageData());
        if (img.isNull() || qint64(img.width()) * img.height() * 4 > KTDEImage::kMaxDecodedBytes)
            return false;
        if (!setNewImageItemFromImage(img))
            return false;
        name(m_document, QStringLiteral("Paste"));
        return true;
    }
    return false;
}

void KTDEDesignView::paste()
{
    if (KTDETextAreaInPlaceEditor *editor = textEditor()) {
        editor->paste();
        return;
    }
    pasteFromMimeData(QGuiApplication::clipboard()->mimeData());
}

// ---------------------------------------------------------------- groups and locks

void KTDEDesignView::createGroupItem()
{
    const QList<KTDEObject *> ordered = m_controller->orderedSelectedGraphics();
    if (ordered.size() < 2 || !m_document)
        return;
    const QList<KTDEObject *> members = groupMembers(ordered);
    if (members.size() < 2)
        return;
    m_controller->clearSelection();
    KTDEObjectRef groupRef = createGraphicOfClass(QStringLiteral("KTDEGroup"), nullptr, false);
    auto group = std::dynamic_pointer_cast<KTDEGroup>(groupRef);
    if (!group)
        return;
    QList<KTDEObjectRef> refs;
    for (KTDEObject *g : members)
        refs << g->shared_from_this();
    const qsizetype index = m_document->indexOfGraphic(members.first());
    group->setGroupItems(refs);
    m_document->insertGraphicAtIndex(group, index);
    for (KTDEObject *g : members)
        m_document->removeGraphic(g);
    group->setDocument(m_document);
    m_controller->selectGraphic(group.get());
    name(m_document, QStringLiteral("CreateGroup"));
    update();
}

void KTDEDesignView::removeGroupItem()
{
    if (!m_document || selectedGraphics().isEmpty())
        return;
    QList<KTDEObjectRef> groups;
    for (KTDEObject *g : selectedGraphics())
        if (dynamic_cast<KTDEGroup *>(g) && !g->isLocked())
            groups << g->shared_from_this();
    if (groups.isEmpty())
        return;
    for (const KTDEObjectRef &gref : groups) {
        auto *group = static_cast<KTDEGroup *>(gref.get());
        const qsizetype index = m_document->indexOfGraphic(group);
        if (index < 0)
            continue;
        m_controller->deselectGraphic(group);
        const QList<KTDEObjectRef> children = group->groupItems();
        for (qsizetype i = children.size() - 1; i >= 0; --i)
            m_document->insertGraphicAtIndex(children[i], index);
        QList<KTDEObject *> raw;
        for (const KTDEObjectRef &c : children)
            raw << c.get();
        m_controller->selectGraphics(raw);
        m_document->removeGraphic(group);
    }
    name(m_document, QStringLiteral("RemoveGroup"));
    update();
}

void KTDEDesignView::lockItem()
{
    for (KTDEObject *g : KTDESelectionHelper::helperWithObjects(selectedGraphics()).lockableObjects())
        if (g->lockable())
            g->setLocked(true);
    update();
}

void KTDEDesignView::unlockItem()
{
    for (KTDEObject *g : KTDESelectionHelper::helperWithObjects(selectedGraphics()).unlockableObjects())
        if (g->lockable())
            g->setLocked(false);
    update();
}

KTDEObject *KTDEDesignView::prv_replacePathObjectToBezierPath(KTDEObject *shape)
{
    auto *path = dynamic_cast<KTDEPathObject *>(shape);
    if (!path || !m_document || dynamic_cast<KTDEBezierPath *>(shape))
        return nullptr;
    const qsizetype index = m_document->indexOfGraphic(shape);
    if (index < 0)
        return nullptr;
    std::shared_ptr<KTDEBezierPath> bp = KTDEBezierPath::initWithKTDEPath(*path);
    if (!bp)
        return nullptr;
    m_controller->deselectGraphic(shape);
    bp->setDocument(m_document);
    m_document->replaceItemAtIndexWith(index, bp);
    m_controller->selectGraphic(bp.get());
    return bp.get();
}

// ---------------------------------------------------------------- keyboard

void KTDEDesignView::nudgeSelectionBy(QPointF mm)
{
    const QPointF pt(KTDEUtil::convertPoint(mm.x()), KTDEUtil::convertPoint(mm.y()));
    const QList<KTDEObject *> items = KTDESelectionHelper::helperWithObjects(selectedGraphics()).movableObjects();
    if (items.isEmpty())
        return;
    const QList<KTDEObject *> sel = selectedGraphics();
    if (std::all_of(sel.begin(), sel.end(), [](KTDEObject *g) { return g->canHideKnobs(); })) {
        m_knobsHidden = true;
        scheduleUnhideKnobs();
        invalidateGraphics(sel);
    }
    for (KTDEObject *g : items)
        g->moveByKeyBoard(pt);
    name(m_document, QStringLiteral("Nudge"));
    update();
}

void KTDEDesignView::keyPressEvent(QKeyEvent *e)
{
    const int k = e->key();
    const bool arrow = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
    auto arrowOffset = [k](double step) {
        switch (k) {
        case Qt::Key_Left: return QPointF(-step, 0);
        case Qt::Key_Right: return QPointF(step, 0);
        case Qt::Key_Up: return QPointF(0, -step);
        default: return QPointF(0, step);
        }
    };
    if (arrow && (e->modifiers() & Qt::ShiftModifier)) {
        nudgeSelectionBy(arrowOffset(5));
        return;
    }
    if (m_isPenToolMode && (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter)) {
        KTDEObject *edited = m_editingGraphic;
        if (auto *mg = dynamic_cast<KTDEMaskGroup *>(edited))
            edited = mg->maskObject().get();
        auto *path = dynamic_cast<KTDEBezierPath *>(edited);
        if (path && path->numberOfAnchorPoint() == 1 && m_document) {
            KTDEObjectRef keep = path->shared_from_this();
            vp::UndoManager *um = m_document->undoManager();
            um->disableUndoRegistration();
            endEditing();
            m_document->removeGraphic(path);
            endPenTool();
            um->enableUndoRegistration();
            return;
        }
        if (path && path->isExtendingPath())
            path->setExtendingPath(false);
        endEditing();
        endPenTool();
        return;
    }
    if (m_editingGraphic && dynamic_cast<KTDEMaskGroup *>(m_editingGraphic) &&
        (k == Qt::Key_Return || k == Qt::Key_Enter)) {
        endEditing();
        return;
    }
    if (arrow) {
        if (!KTDESelectionHelper::helperWithObjects(selectedGraphics()).hasMovableObject())
            return;
        nudgeSelectionBy(arrowOffset(1));
        return;
    }
    if ((k == Qt::Key_PageUp || k == Qt::Key_PageDown) && m_scrollView) {
        QScrollBar *v = m_scrollView->verticalScrollBar();
        v->setValue(v->value() + (k == Qt::Key_PageUp ? -v->pageStep() : v->pageStep()));
        return;
    }
    if (k == Qt::Key_Delete || k == Qt::Key_Backspace) {
        if (validateAction(QStringLiteral("delete:")) || m_editingGraphic)
            deleteSelection();
        else if (!disabledReason(QStringLiteral("delete:")).isEmpty())
            explainLockedSelection();
        return;
    }
    if (e == QKeySequence::Copy) {
        performAction(QStringLiteral("copy:"));
        return;
    }
    if (e == QKeySequence::Cut) {
        performAction(QStringLiteral("cut:"));
        return;
    }
    if (e == QKeySequence::Paste) {
        performAction(QStringLiteral("paste:"));
        return;
    }
    if (e == QKeySequence::SelectAll) {
        performAction(QStringLiteral("selectAll:"));
        return;
    }
    if (e == QKeySequence::Undo && m_document) {
        m_document->undoManager()->undo();
        update();
        return;
    }
    if (e == QKeySequence::Redo && m_document) {
        m_document->undoManager()->redo();
        update();
        return;
    }
    // Typed text never reaches the canvas itself.
    if (!e->text().isEmpty() && e->text().at(0).isPrint())
        QApplication::beep();
    QWidget::keyPressEvent(e);
}

void KTDEDesignView::inputMethodEvent(QInputMethodEvent *e)
{
    // Composed text is the in-place editor's; the canvas only beeps.
    if (!e->commitString().isEmpty())
        QApplication::beep();
    e->accept();
}

QVariant KTDEDesignView::inputMethodQuery(Qt::InputMethodQuery q) const
{
    if (q == Qt::ImEnabled)
        return false;
    return QWidget::inputMethodQuery(q);
}

// ---------------------------------------------------------------- pen tool

void KTDEDesignView::startPenTool()
{
    m_isPenToolMode = true;
    setCursor(Qt::CrossCursor);
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(PenToolModeDidStartNotification),
                                                             this);
    emit penToolModeDidStart();
}

void KTDEDesignView::startPenToolWithItem(KTDEObject *) { startPenTool(); }

void KTDEDesignView::endPenTool()
{
    m_isPenToolMode = false;
    unsetCursor();
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(PenToolModeDidEndNotification), this);
    emit penToolModeDidEnd();
}

void KTDEDesignView::penToolMouseDown(const KTDEEvent &e)
{
    auto *path = dynamic_cast<KTDEBezierPath *>(m_editingGraphic);
    KTDEObjectRef keep = path ? path->shared_from_this() : nullptr;
    if (path && e.clickCount > 1 && path->isExtendingPath()) {
        if (path->numberOfAnchorPoint() < 2)
            return;
        path->setExtendingPath(false);
        endEditing();
        endPenTool();
        return;
    }
    if (path && !path->isExtendingPath()) {
        KTDEObject *under = graphicUnderPoint(e.location);
        if (!path->hitTest(e.location, true) || (under && under != path)) {
            endEditing();
            endPenTool();
            if (e.type == KTDEEvent::RightMouseDown || e.control()) {
                if (under && under != path)
                    m_controller->deselectGraphic(path);
                if (under)
                    m_controller->selectGraphic(under);
                showContextMenu(under, mapToGlobal(mapFromCanvas(e.location).toPoint()));
            } else {
                selectAndTrackMouseWithEvent(e);
            }
            return;
        }
    }
    if (e.type == KTDEEvent::RightMouseDown || e.control()) {
        showContextMenu(path, mapToGlobal(mapFromCanvas(e.location).toPoint()));
        return;
    }
    if (!path) {
        if (e.clickCount != 1 || !m_document)
            return;
        vp::UndoManager *um = m_document->undoManager();
        um->disableUndoRegistration();
        KTDEObjectRef created = createGraphicOfClass(QStringLiteral("KTDEBezierPath"), &e);
        auto *np = dynamic_cast<KTDEBezierPath *>(created.get());
        if (np) {
            m_editingGraphic = np;
            np->startEditingWithEvent(&e, this);
            np->appendAnchorPointWithEvent(e, this, true);
        }
        um->enableUndoRegistration();
        // The pen tool stays on while the new path is extended.
        m_isPenToolMode = true;
        update();
        return;
    }
    path->editWithEvent(e, this);
    update();
}
