// Edit area: drawing, mouse gestures, drops and the Delete key.
#include "KTCollage/EditViwe/ViewController/KTCollageEditViewController.h"

#include "Platform/Foundation/Background.h"

#include "KTCollage/Common/KTCollageAlert.h"
#include "KTCollage/Common/KTCollageAssets.h"
#include "KTCollage/Common/KTCollageImageAdjustment.h"
#include "KTCollage/Common/KTCollageImageLoader.h"
#include "KTCollage/Common/KTCollageUndoManager.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

KTCollageUndoManager &undo() { return KTCollageUndoManager::shared(); }

QList<QUrl> acceptedFileURLs(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    QList<QUrl> local;
    // The loader later calls toLocalFile, so an address dragged from a web page is left out here.
    for (const QUrl &u : mime->urls())
        if (u.isLocalFile())
            local.append(u);
    return KTCollageDraggingOperation::fileURLsAccepedFileURLType(local);
}

// The strip photo carried by a drag: its path and picture.
bool readStripPhoto(const QMimeData *mime, QString *path, QImage *image)
{
    // The caller must have checked that mime isn't null. path and image may be written even when
    // the result is false, so use them only after true.
    const auto value = vp::PropertyList::read(mime->data(QString::fromLatin1(KTCollageImageViewPasteboardType)));
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = value->toMap();
    *path = map.value(KTCollageImageViewPasteboardPropertyListImagePathKey).toString();
    // Data that isn't a PNG leaves the image null, which the return below turns into a refusal.
    image->loadFromData(map.value(KTCollageImageViewPasteboardPropertyListImageKey).toByteArray(), "PNG");
    return !path->isEmpty() && !image->isNull();
}

} // namespace

// ---- view

KTCollageCollageEditView::KTCollageCollageEditView(KTCollageEditViewController *controller, QWidget *parent)
    : KTStrokeAndFillView(parent), m_controller(controller)
{
    // The controller creates this view as its first member, before its other members exist, so
    // nothing in this constructor may call m_controller.
    setObjectName(QStringLiteral("KTCollageEditView"));
    setAcceptDrops(true);
    // Without keyboard focus the Delete key would never reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Moves arrive only while a button is held, which is all that dragging needs.
    setMouseTracking(false);
    setMinimumSize(360, 300);
}

void KTCollageCollageEditView::setIsCreatingCollageImage(bool on)
{
    // Only a flag for the next paint: it selects a white background and leaves out the shadow
    // around the paper. The editing aids have their own switches in the controller.
    m_isCreatingCollageImage = on;
    update();
}

// Worked out from the current size and ratio at each call, so there is no stored rectangle to
// refresh after a resize.
QRectF KTCollageCollageEditView::whitePaperArea() const
{
    return KTCollageCollageEditViewArea::whitePaperAreaWithViewBoundsRatio(QRectF(rect()),
                                                                           m_controller->editAreaRatio());
}

void KTCollageCollageEditView::paintEvent(QPaintEvent *event)
{
    // The background is asked for at every drawing, so it follows the look.
    setBackgroundColor(m_isCreatingCollageImage ? QColor(Qt::white)
                                                : KTCollageAssetsColor::collageEditViewBackgroundColor());
    // The base class must paint before p is opened, since a widget takes one active painter at a
    // time, and it must come first or it would cover the paper.
    KTStrokeAndFillView::paintEvent(event);
    QPainter p(this);
    const QRectF paper = whitePaperArea();
    if (!m_isCreatingCollageImage) {
        // A soft shadow under the paper.
        for (int i = 6; i > 0; --i)
            p.fillRect(paper.adjusted(-i, -i, i, i), QColor(0, 0, 0, 10));
    }
    p.fillRect(paper, Qt::white);
    KTCollageEditAreaLayerManager::drawFrames(p, m_controller->collageFramesForEditView(), paper,
                                              m_controller->drawOptions());
}

void KTCollageCollageEditView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (event->size() != event->oldSize())
        m_controller->didChangeFrame();
}

void KTCollageCollageEditView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        m_controller->mouseDownEvent(event->position(), 1);
}

void KTCollageCollageEditView::mouseMoveEvent(QMouseEvent *event)
{
    // Move events report no single button, so the set of held buttons has to be tested here,
    // unlike at press and release.
    if (event->buttons() & Qt::LeftButton)
        m_controller->mouseDraggedEvent(event->position());
}

void KTCollageCollageEditView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_controller->mouseUpEvent(event->position());
}

// Qt sends this in place of the second press: the first click has already passed through
// mouseDownEvent with a count of 1, and another release follows.
void KTCollageCollageEditView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_controller->mouseDownEvent(event->position(), 2);
}

void KTCollageCollageEditView::keyPressEvent(QKeyEvent *event)
{
    m_controller->keyDownEvent(event);
}

void KTCollageCollageEditView::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag usually enters over the margin beside the paper, where no frame
    // lies. A widget that refuses the entry gets none of the drag's moves or
    // its drop, so the entry is taken for what a frame could take anywhere;
    // the move that follows at once answers for the point.
    if (m_controller->canTakeDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KTCollageCollageEditView::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_controller->dragOperation(event->position(), event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KTCollageCollageEditView::dragLeaveEvent(QDragLeaveEvent *)
{
    m_controller->draggingExited();
}

void KTCollageCollageEditView::dropEvent(QDropEvent *event)
{
    if (m_controller->performDragOperation(event->position(), event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// ---- controller

KTCollageEditViewController::KTCollageEditViewController() : m_view(new KTCollageCollageEditView(this))
{
    // The handlers below change frames without asking for a repaint; this observer is what brings
    // property changes to the screen. The view is checked because its parent widget may already
    // have destroyed it.
    m_propertyObserver = vp::NotificationCenter::defaultCenter().observe(
        KTCollageDidChangeCollageFramePropertyNotificationName, nullptr, [this](const vp::Notification &) {
            if (m_view)
                m_view->update();
        });
}

KTCollageEditViewController::~KTCollageEditViewController()
{
    // If a parent widget has deleted the view, the QPointer is null and the delete does nothing.
    delete m_view.data();
}

KTCollageCollageFrameList KTCollageEditViewController::collageFramesForEditView()
{
    KTCollageCollageFrameList frames = m_dataSource ? m_dataSource->collageFramesForEditViewController(this)
                                                    : KTCollageCollageFrameList();
    // The stable sort keeps the data source's order among frames with equal zIndex, so they don't
    // change places between repaints. Only this local list is sorted.
    std::stable_sort(frames.begin(), frames.end(),
                     [](const auto &a, const auto &b) { return a->zIndex() < b->zIndex(); });
    return frames;
}

// Topmost frame first, as the mouse and drag handlers pass it to hit testing; painting uses the
// ascending list instead.
KTCollageCollageFrameList KTCollageEditViewController::collageFramesDescendingZIndex()
{
    KTCollageCollageFrameList frames = m_dataSource ? m_dataSource->collageFramesForEditViewController(this)
                                                    : KTCollageCollageFrameList();
    std::stable_sort(frames.begin(), frames.end(),
                     [](const auto &a, const auto &b) { return a->zIndex() > b->zIndex(); });
    return frames;
}

KTCollageCollageEditAreaRatio KTCollageEditViewController::editAreaRatio()
{
    return m_dataSource ? m_dataSource->editAreaRatioForEditViewController(this)
                        : KTCollageCollageEditAreaRatio::defaultEditAreaRatio();
}

void KTCollageEditViewController::didChangeFrame()
{
    if (m_delegate)
        m_delegate->editViewOfEditViewControllerDidChangeFrame(this);
}

void KTCollageEditViewController::mouseDownEvent(QPointF point, int clickCount)
{
    // A double click returns before the press state is touched, so m_mousePoint and the pressed
    // frame keep the values of the first click.
    if (clickCount == 2) {
        KTLogDebug(QStringLiteral("event.clickCount == 2"));
        mouseDoubleClick(point);
        return;
    }
    if (clickCount > 2) {
        KTLogDebug(QStringLiteral("event.clickCount > 2"));
        return;
    }
    m_mousePoint = point;
    const KTCollageCollageFrameList frames = collageFramesDescendingZIndex();
    KTCollageEditAreaCollageFrameManager::selectCollageFrameAtPointCollageFrames(point, frames);
    const auto hit = KTCollageEditAreaCollageFrameManager::collageFrameAtPointCollageFrames(point, frames);
    // Held weakly, so a frame removed in mid-gesture isn't kept alive; pressedFrameWithPhoto then
    // finds nothing.
    m_mouseDownCollageFrame = hit;
    // The rect at the press lets mouseUpEvent tell a pan from a plain click, and is the value that
    // undo restores.
    m_mouseDownCollageFrameImageRect = hit ? hit->collageFrameImage().imageRect() : QRectF();
}

std::shared_ptr<KTCollageCollageFrame> KTCollageEditViewController::pressedFrameWithPhoto()
{
    auto pressed = m_mouseDownCollageFrame.lock();
    if (!pressed || pressed->collageFrameImage().isDefaultImage()) {
        KTLogInfo(QStringLiteral("mouseDownCollageFrame is nil or FrameImage is Default"));
        return nullptr;
    }
    return pressed;
}

// Works in steps from the previous point, not from the press: going from x 10 to 14 to 20 pans
// with the pairs 10,14 and 14,20. Inside the pressed frame's outline the photo pans; outside it
// the gesture becomes a swap and the frame under the pointer is highlighted.
void KTCollageEditViewController::mouseDraggedEvent(QPointF point)
{
    const auto pressed = pressedFrameWithPhoto();
    if (!pressed)
        return;
    const KTCollageCollageFrameList frames = collageFramesDescendingZIndex();
    // Clears the mark of the previous move, so that a frame the pointer has left doesn't stay
    // highlighted.
    KTCollageCollageFrame::cancelHilightAllCollageFrames(frames);
    if (pressed->drawPath().contains(point)) {
        if (m_view)
            m_view->unsetCursor();
        KTCollageImageAdjustment::changeCollageImageOriginByMouseDragged(*pressed, m_mousePoint, point);
    } else {
        if (m_view)
            m_view->setCursor(Qt::DragMoveCursor);
        KTCollageEditAreaCollageFrameManager::makeHighlightCollageFrameAtPointCollageFrames(point, frames);
    }
    // Updated outside the frame as well, so on re-entry the pan goes on from the last point
    // instead of jumping by the whole way travelled outside.
    m_mousePoint = point;
}

// Finishes the gesture by where it ends: over another frame the two photos are swapped; otherwise
// a changed image rect is recorded as one pan.
void KTCollageEditViewController::mouseUpEvent(QPointF point)
{
    const auto pressed = pressedFrameWithPhoto();
    if (!pressed)
        return;
    const KTCollageCollageFrameList frames = collageFramesDescendingZIndex();
    KTCollageCollageFrame::cancelHilightAllCollageFrames(frames);
    if (m_view)
        m_view->unsetCursor();
    const auto target = KTCollageEditAreaCollageFrameManager::collageFrameAtPointCollageFrames(point, frames);
    {
        // Puts the swap and both rect adjustments into a single undo step. A plain click registers
        // nothing, and its empty group leaves no step behind.
        KTCollageUndoGroup group;
        if (target && target != pressed) {
            KTLogInfo(QStringLiteral("exchange collage frame image"));
            pressed->exchangeCollageImage(*target);
            // Each slot now holds a photo that was fitted to the other frame, so both rects are
            // fitted anew, and only after the exchange.
            pressed->collageFrameImage().adjustImageRect();
            target->collageFrameImage().adjustImageRect();
        } else if (pressed->collageFrameImage().imageRect() != m_mouseDownCollageFrameImageRect) {
            KTCollageCollageFrameImage *slot = &pressed->collageFrameImage();
            const QRectF before = m_mouseDownCollageFrameImageRect;
            // One step covers the whole pan, however many moves it took. It holds a bare pointer
            // to the slot, so it may run only while the frame lives; the slot is also the target
            // it is registered under.
            undo().registerUndo(slot, [slot, before] { slot->setImageRect(before); });
        }
    }
    // Ends the gesture: until the next press pressedFrameWithPhoto returns null.
    m_mouseDownCollageFrame.reset();
}

void KTCollageEditViewController::mouseDoubleClick(QPointF point)
{
    const auto frame =
        KTCollageEditAreaCollageFrameManager::collageFrameAtPointCollageFrames(point, collageFramesDescendingZIndex());
    // Only an empty frame opens the panel; a double click on a photo does nothing more.
    if (!frame || !frame->collageFrameImage().isDefaultImage() || !m_dataSource)
        return;
    const QList<QUrl> urls = m_dataSource->editViewControllerChooseImageFile(this);
    if (urls.isEmpty())
        return;
    // Decoded on a worker thread; the frame takes the photo afterwards if it
    // is still there and still empty.
    placeDroppedPhotosLater(frame, {urls.first()}, true);
}

// files must not be empty, because first() is called on it and on the decoded list. Both callers
// ensure this: a double click passes exactly one file, and a drop passes what is left after at
// least one proved readable.
void KTCollageEditViewController::placeDroppedPhotosLater(const std::shared_ptr<KTCollageCollageFrame> &frame,
                                                           const QList<QUrl> &files, bool alertWhenUnreadable)
{
    // A pending load must not keep a removed frame alive.
    std::weak_ptr<KTCollageCollageFrame> target = frame;
    // Raised before the work starts and lowered first thing in the completion, ahead of its early
    // returns, so failed loads are counted off too.
    ++m_pendingLoads;
    // The worker part touches only the file list and its own photo list. Frames, undo and widgets
    // are left to the function it returns, which has to run on the GUI thread.
    vp::runInBackground(m_view, [this, target, files, alertWhenUnreadable]() -> std::function<void()> {
        auto photos = std::make_shared<KTCollageImageViewDataList>();
        // One entry per file in the same order, unreadable ones included, so the first photo
        // belongs to the first file.
        for (const QUrl &u : files)
            photos->append(std::make_shared<KTCollageImageViewData>(u.toLocalFile()));
        return [this, target, files, photos, alertWhenUnreadable] {
            --m_pendingLoads;
            const QImage &image = photos->first()->image();
            // The frame's photo comes from the first file, so if that one fails nothing is placed
            // and the delegate isn't told.
            if (image.isNull()) {
                KTLogError(QStringLiteral("Failed Create Image"));
                if (alertWhenUnreadable)
                    KTCollageAlert::showSheet(KTCollageAlert::unreadableImageAlert(files.first()),
                                              m_view ? m_view->window() : nullptr);
                return;
            }
            // The frame may have gone while the files were decoding; the result is then dropped
            // without an undo group.
            const auto frame = target.lock();
            if (!frame)
                return;
            // Of files A, B and C with B unreadable, the frame takes A and the delegate receives A
            // and C.
            KTCollageImageViewDataList readable;
            for (const auto &p : std::as_const(*photos))
                if (!p->image().isNull())
                    readable.append(p);
            // Stays open through the delegate call, so the steps registered there are undone
            // together with the frame's new photo.
            KTCollageUndoGroup group;
            frame->collageFrameImage().setFrameImageImagePath(image, files.first().toLocalFile());
            if (m_delegate)
                m_delegate->editViewOfEditViewControllerDidDropFiles(this, readable);
        };
    });
}

void KTCollageEditViewController::keyDownEvent(QKeyEvent *event)
{
    // Both keys count, because the key marked delete on Mac keyboards arrives as Backspace.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        // Whatever the delegate registers while it handles the key becomes one undo step.
        KTCollageUndoGroup group;
        if (m_delegate)
            m_delegate->editViewOfEditViewControllerDidDeleteKeyDown(this);
        return;
    }
    // Key events start out accepted, so without this the parent widgets would never see the other
    // keys.
    event->ignore();
}

bool KTCollageEditViewController::canTakeDrag(const QMimeData *mime)
{
    if (!mime)
        return false;
    // Tested before the use-all-photo mode, so photos from the strip are taken in that mode while
    // files are refused.
    if (mime->hasFormat(QString::fromLatin1(KTCollageImageViewPasteboardType)))
        return true;
    if (m_dataSource && m_dataSource->isUseAllPhotoForEditViewController(this))
        return false;
    if (acceptedFileURLs(mime).isEmpty()) {
        KTLogInfo(QStringLiteral("fileURLs count 0"));
        return false;
    }
    return true;
}

bool KTCollageEditViewController::dragOperation(QPointF point, const QMimeData *mime)
{
    const KTCollageCollageFrameList frames = collageFramesDescendingZIndex();
    const auto frame = KTCollageEditAreaCollageFrameManager::collageFrameAtPointCollageFrames(point, frames);
    // Away from any frame the data isn't examined at all; this runs on every move of a drag.
    const bool ok = frame && canTakeDrag(mime);
    if (ok)
        KTCollageEditAreaCollageFrameManager::makeHighlightCollageFrameAtPointCollageFrames(point, frames);
    return ok;
}

void KTCollageEditViewController::draggingExited()
{
    KTCollageCollageFrame::cancelHilightAllCollageFrames(collageFramesDescendingZIndex());
}

bool KTCollageEditViewController::performDragOperation(QPointF point, const QMimeData *mime)
{
    const KTCollageCollageFrameList frames = collageFramesDescendingZIndex();
    // Done before any return, so a refused drop leaves no highlight behind either.
    KTCollageCollageFrame::cancelHilightAllCollageFrames(frames);
    const auto target = KTCollageEditAreaCollageFrameManager::collageFrameAtPointCollageFrames(point, frames);
    if (!target) {
        KTLogInfo(QStringLiteral("destCollageFrame is nil"));
        return false;
    }
    // The strip's own type wins when a drag carries both it and URLs; such a drag goes to the
    // branch further down.
    if (mime && mime->hasUrls() && !mime->hasFormat(QString::fromLatin1(KTCollageImageViewPasteboardType))) {
        if (m_dataSource && m_dataSource->isUseAllPhotoForEditViewController(this)) {
            KTLogInfo(QStringLiteral("isUseAllPhoto"));
            return false;
        }
        QList<QUrl> files = acceptedFileURLs(mime);
        if (files.isEmpty()) {
            KTLogInfo(QStringLiteral("fileURLs count 0"));
            return false;
        }
        // Asked while the drop is still being handled, so one with no readable file can be refused
        // and reported at once. The alert names the first file only.
        const QList<QUrl> unreadable = KTCollageImageLoader::extractUnreadableImageURLsFromURLs(files);
        if (unreadable.size() == files.size()) {
            KTCollageAlert::showSheet(KTCollageAlert::unreadableImageAlert(unreadable.first()),
                                      m_view ? m_view->window() : nullptr);
            return false;
        }
        // Files that can't be read are left out without an alert: A, B and C with B unreadable go
        // on as A and C.
        for (const QUrl &u : unreadable)
            files.removeAll(u);
        // Only starts the loading. The drop is reported as taken before the photo is in the frame,
        // and pendingLoads counts it until then.
        placeDroppedPhotosLater(target, files, false);
        return true;
    }
    if (mime && mime->hasFormat(QString::fromLatin1(KTCollageImageViewPasteboardType))) {
        QString path;
        QImage image;
        // The reduced picture travels within the drag, so it is placed right here without a
        // worker. If the path or the picture is missing, the drop is refused and the frame stays
        // as it was.
        if (!readStripPhoto(mime, &path, &image))
            return false;
        // Opened only once the data has been read; it joins the new photo and the delegate's
        // changes into one undo step.
        KTCollageUndoGroup group;
        target->collageFrameImage().setFrameImageImagePath(image, path);
        if (m_delegate)
            m_delegate->editViewOfEditViewControllerDidDropImageFromImageView(this);
        return true;
    }
    // Reached by a drop without data and by one that has neither URLs nor the strip's type.
    KTLogInfo(QStringLiteral("Not Supported Pasteboard Type"));
    return false;
}
