// The design window's temporary modes: hand pen, rolling stamp, collage.
#include "Classes/DesignEditor/Window/KTDETemporaryModeController.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"

#include <QMainWindow>

// Starts and ends two tools that work over the canvas, one at a time, and turns their pictures
// into items of the document. A start ends editing, clears the selection, closes the other mode,
// makes the tool through its installed factory and then places its overlay and panel. The tools
// answer through the delegate methods, which end the mode or add a picture. The collage editor
// needs no mode: it runs, and its picture goes to the canvas's clipboard code.
KTDETemporaryModeController::KTDETemporaryModeController(KTDEDesignWindowController &window) : m_window(window) {}

KTDETemporaryModeController::~KTDETemporaryModeController() = default;

void KTDETemporaryModeController::showOverlay(QWidget *overlay)
{
    KTDEScrollView *scroll = m_window.scrollView();
    if (!overlay || !scroll)
        return;
    // The viewport has to be the parent, since KTDEOverlayCanvasTransform climbs from the overlay
    // through it to the scroll view. Qt hides a widget when its parent changes, so show comes
    // after.
    overlay->setParent(scroll->viewport());
    overlay->setGeometry(scroll->viewport()->rect());
    overlay->show();
    overlay->setFocus();
}

void KTDETemporaryModeController::modeDidChange(bool printControls)
{
    if (KTDEToolBarController *toolbar = m_window.toolbarController())
        toolbar->validateToolbarItems();
    // The print controls are off while the hand pen draws.
    if (printControls)
        m_window.settingsArea().updateEnablePrintSegmentedControl();
}

vp::UndoManager *KTDETemporaryModeController::handwritingPenUndoManager() const
{
    return m_handPen ? m_handPen->handwritingPenUndoManager() : nullptr;
}

KTDEObjectRef KTDETemporaryModeController::addPictureItem(const QImage &image, QPointF origin, double magnification,
                                                          bool select)
{
    KTDEDocument *d = m_window.designDocument();
    if (!d || image.isNull())
        return nullptr;
    // A factor of zero or less counts as 1, which keeps the division below valid. A picture of 600
    // x 300 pixels at magnification 2 becomes an item of 300 x 150.
    const double m = magnification > 0 ? magnification : 1;
    auto item = std::make_shared<KTDEImage>();
    item->setDocument(d);
    item->setBounds(QRectF(origin, QSizeF(image.width() / m, image.height() / m)));
    item->setImage(image);
    d->insertGraphicAtIndex(item, 0);
    if (KTDEDesignView *c = m_window.canvas(); c && select) {
        c->designItemController()->clearSelection();
        c->designItemController()->selectGraphic(item.get());
    }
    return item;
}

bool KTDETemporaryModeController::startHandPenMode()
{
    if (m_handPen)
        return true;
    // Tested before anything is touched, so without a factory the editing, the selection and a
    // running stamp stay as they are.
    if (!KTDEHandPenTool::factory())
        return false;
    if (KTDEDesignView *c = m_window.canvas()) {
        c->editing().endEditing();
        c->designItemController()->clearSelection();
    }
    // The stamp's overlay and panel have to leave before the pen's take the same places.
    endStampMode();
    m_handPen = KTDEHandPenTool::factory()(this);
    if (!m_handPen)
        return false;
    showOverlay(m_handPen->overlayView());
    // The pen's panel takes the settings area while the pen draws.
    if (QWidget *panel = m_handPen->inspectorView())
        m_window.settingsArea().prv_setSettingView(panel);
    modeDidChange(true);
    return true;
}

void KTDETemporaryModeController::endHandPenMode()
{
    if (!m_handPen)
        return;
    // Moving the tool out makes isHandPenMode false at once, so a nested call returns early. The
    // local pointer keeps the tool alive until its views are put away and modeDidChange has run.
    std::unique_ptr<KTDEHandPenTool> pen = std::move(m_handPen);
    if (QWidget *overlay = pen->overlayView())
        overlay->hide();
    // The panel goes back to the tool before the tool goes.
    if (pen->inspectorView() && m_window.settingsArea().settingViewController() == pen->inspectorView())
        m_window.settingsArea().removeSettingViewIfNeed();
    if (KTDEDesignView *c = m_window.canvas())
        c->setFocus();
    modeDidChange(true);
}

void KTDETemporaryModeController::forceEndHandPenMode()
{
    if (!m_handPen)
        return;
    // Picture, place and magnification are read first, because endHandPenMode destroys the tool.
    // If nothing was drawn the image is null and addPictureItem adds no item.
    const QImage image = m_handPen->createLayoutViewImage();
    const QRectF rect = m_handPen->layoutViewImageRect();
    const double m = m_handPen->penImageMagnification();
    endHandPenMode();
    addPictureItem(image, rect.topLeft(), m);
}

void KTDETemporaryModeController::didEndHandwritingPen(const QImage &image, QPointF point)
{
    // Read while the tool still exists; the next line destroys it.
    const double m = m_handPen ? m_handPen->penImageMagnification() : 1;
    endHandPenMode();
    addPictureItem(image, point, m);
}

void KTDETemporaryModeController::didCancelHandwritingPen() { endHandPenMode(); }

bool KTDETemporaryModeController::startKorokoroStampMode()
{
    if (!m_stamp && !KTDEStampTool::factory())
        return false;
    // The selection clears first: a selection change ends the stamp mode.
    if (KTDEDesignView *c = m_window.canvas()) {
        c->editing().endEditing();
        c->designItemController()->clearSelection();
    }
    // Keeps the pen's drawing as a new item. That item gets selected, and a selection ends the
    // stamp mode, so this has to happen before the stamp tool is made.
    forceEndHandPenMode();
    if (!m_stamp) {
        m_stamp = KTDEStampTool::factory()(this);
        if (!m_stamp)
            return false;
    }
    showOverlay(m_stamp->overlayView());
    // The stamp's panel takes the settings area while the stamp rolls.
    if (QWidget *panel = m_stamp->settingView())
        m_window.settingsArea().prv_setSettingView(panel);
    if (QWidget *overlay = m_stamp->overlayView())
        overlay->setFocus();
    modeDidChange(false);
    return true;
}

void KTDETemporaryModeController::endStampMode()
{
    // Forgets the stamped items even when no tool is running; the items themselves stay in the
    // document.
    m_stampItems.clear();
    if (!m_stamp)
        return;
    std::unique_ptr<KTDEStampTool> stamp = std::move(m_stamp);
    if (QWidget *overlay = stamp->overlayView())
        overlay->hide();
    if (stamp->settingView() && m_window.settingsArea().settingViewController() == stamp->settingView())
        m_window.settingsArea().removeSettingViewIfNeed();
}

void KTDETemporaryModeController::createdStamp(const QImage &image, QPointF point)
{
    // Only weak references are kept, so an item deleted in the meantime is skipped by cancelStamp
    // and closeStamp.
    const double m = m_stamp ? m_stamp->stampImageMagnification() : 1;
    // Stamps are not selected while the stamp rolls: a selection ends the mode.
    if (KTDEObjectRef item = addPictureItem(image, point, m, false))
        m_stampItems.append(item);
}

void KTDETemporaryModeController::cancelStamp()
{
    // Walks a copy, so the loop holds even if a removal leads to endStampMode, which empties
    // m_stampItems.
    const QList<std::weak_ptr<KTDEObject>> items = m_stampItems;
    if (KTDEDocument *d = m_window.designDocument())
        for (const auto &weak : items)
            if (KTDEObjectRef item = weak.lock())
                d->removeGraphic(item.get());
    endStampMode();
}

void KTDETemporaryModeController::closeStamp()
{
    // Selecting ends the mode, which forgets the list: walk a copy.
    const QList<std::weak_ptr<KTDEObject>> items = m_stampItems;
    if (KTDEDesignView *c = m_window.canvas()) {
        c->designItemController()->clearSelection();
        for (const auto &weak : items)
            if (KTDEObjectRef item = weak.lock())
                c->designItemController()->selectGraphic(item.get());
        c->setFocus();
    }
    // Does nothing more if selecting the stamps has already ended the mode; it is needed when
    // there was no canvas or no stamp to select.
    endStampMode();
}

bool KTDETemporaryModeController::showCollageWindow()
{
    if (!KTDECollageEditor::runner())
        return false;
    const QImage picture = KTDECollageEditor::runner()(m_window.window());
    if (picture.isNull())
        return false;
    // Counts as success only if the clipboard code really made an item.
    if (KTDEDesignView *c = m_window.canvas())
        return c->clipboard().setNewImageItemFromImage(picture) != nullptr;
    return false;
}
