// The collage's whole-layout settings and layouts: frame count, paper
// ratio, tilt, templates, random layouts by frame count and by photo count.
#include "KTCollage/Window/WindowController/KTCollageArrangement.h"

#include "KTCollage/Window/WindowController/KTCollageFramePlacement.h"
#include "KTCollage/Window/WindowController/KTCollageWindowController.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"

#include <QPushButton>

#include <cmath>

// Changes the collage as a whole: frame count, paper ratio, tilt and complete layouts. A layout
// first makes sure that enough frames exist and then sets their corner points and the visible
// count; setting the count also restacks, tilts and redraws. Undo runs the same setters again, so
// the count setter behaves differently while a step is being undone or redone: it leaves a flag,
// and didChangeUndoManager does the redraw once the step has ended. The two observers set up here
// are what bring that method into play.
KTCollageArrangement::KTCollageArrangement(KTCollageWindowController &controller)
    : m_controller(controller)
{
    KTCollageUndoManager &undo = m_controller.collageUndoManager();
    auto &center = undo.notificationCenter();
    m_didUndoObserver = vp::ScopedObserver(QString::fromLatin1(vp::UndoManagerDidUndoChangeNotification), &undo,
                                           [this](const vp::Notification &) { didChangeUndoManager(); }, center);
    m_didRedoObserver = vp::ScopedObserver(QString::fromLatin1(vp::UndoManagerDidRedoChangeNotification), &undo,
                                           [this](const vp::Notification &) { didChangeUndoManager(); }, center);
}

// ---- whole-layout settings

void KTCollageArrangement::setCollageFrameVisibleCount(quint64 n)
{
    KTLogDebug(QStringLiteral("START"));
    KTCollageFramePlacement &frames = m_controller.framePlacement();
    // The count is stored first because stacking and tilting below work on the visible frames,
    // which follow from it.
    frames.storeVisibleCount(n);
    if (KTCollageImageViewController *strip = m_controller.imageViewController())
        strip->reloadImageCollectionViewNoUndo();
    frames.deselectAllCollageFrame();
    KTCollageUndoManager &undo = m_controller.collageUndoManager();
    // New random stacking and tilt during an undo or redo would give a different picture from the
    // one being restored, so both are left out then.
    if (!undo.isUndoing() && !undo.isRedoing()) {
        frames.setupZIndexAtRandomForCollageFrames();
        if (m_isFrameRotate)
            randomRotateVisibleCollageFrames();
        else
            resetRotateVisibleCollageFrames();
        m_controller.resetEditViewFrameLayers();
    } else {
        // Other actions of the same step may still change the frames, so the redraw waits for
        // didChangeUndoManager.
        m_isResetEditLayerWhenChangeUndoManager = true;
        KTLogDebug(QStringLiteral("Undoing or Redoing"));
    }
    KTLogDebug(QStringLiteral("END"));
}

void KTCollageArrangement::setCollageFrameVisibleCountNoUndo(quint64 count)
{
    // The guard lives until the method returns, so it covers the stacking and tilt changes made
    // inside the setter as well as the count.
    KTCollageUndoRegistrationOff off(m_controller.collageUndoManager());
    setCollageFrameVisibleCount(count);
}

void KTCollageArrangement::setCollageEditAreaRatio(const KTCollageCollageEditAreaRatio &ratio)
{
    // The old ratio is copied before the member changes. Undo calls this same setter with it,
    // which in turn registers the way forward again.
    const KTCollageCollageEditAreaRatio old = m_collageEditAreaRatio;
    m_controller.collageUndoManager().registerUndo(this, [this, old] { setCollageEditAreaRatio(old); });
    m_collageEditAreaRatio = ratio;
    // Goes over the whole frame list and not just the visible part, so that a frame shown later by
    // a higher count already fits the new paper.
    const QRectF paper = m_controller.whitePaperArea();
    for (const auto &frame : m_controller.collageFrames())
        frame->setDrawViewBoundsDidChangeAspectRatio(paper);
    m_controller.resetEditViewFrameLayers();
}

void KTCollageArrangement::setIsFrameRotate(bool on)
{
    const bool old = m_isFrameRotate;
    m_controller.collageUndoManager().registerUndo(this, [this, old] { setIsFrameRotate(old); });
    m_isFrameRotate = on;
    if (KTCollageInspectorViewController *inspector = m_controller.inspectorViewController())
        inspector->arrangementTabViewController().resetFrameRotateButton()->setEnabled(on);
}

void KTCollageArrangement::didChangeUndoManager()
{
    // An empty step leaves nothing for the inspector to catch up with.
    if (m_controller.collageUndoManager().isEmptyUndoing())
        return;
    if (KTCollageInspectorViewController *inspector = m_controller.inspectorViewController()) {
        inspector->arrangementTabViewController().fixControlsForEditArea();
        inspector->photoFrameTabViewController().fixSliderValueForCollageFrame();
        inspector->effectTabViewController().fixConrolsForCollageFrame();
    }
    // The flag is lowered before the redraw, so a later step that leaves the count alone does not
    // redraw from here.
    if (m_isResetEditLayerWhenChangeUndoManager) {
        m_isResetEditLayerWhenChangeUndoManager = false;
        m_controller.resetEditViewFrameLayers();
    }
}

// ---- paper ratio

void KTCollageArrangement::didChangeAspectRatio(QSizeF size)
{
    // Returning early keeps a choice that is already in effect from adding an undo step.
    if (KTCollageCollageEditAreaRatio::isEqualToAspectRatioAspcetRatio2(size, m_collageEditAreaRatio.editViewSize())) {
        KTLogDebug(QStringLiteral("same aspect ratio"));
        return;
    }
    setCollageEditAreaRatio(KTCollageCollageEditAreaRatio(size));
}

void KTCollageArrangement::reverseAspectRatio()
{
    // A paper of 4 by 3 becomes 3 by 4, and a second call turns it back.
    const QSizeF s = m_collageEditAreaRatio.editViewSize();
    setCollageEditAreaRatio(KTCollageCollageEditAreaRatio(QSizeF(s.height(), s.width())));
}

// ---- layouts

void KTCollageArrangement::displayTempleteToEditView(const KTCollageTemplate &t)
{
    if (t.isEmpty())
        return;
    KTCollageFramePlacement &frames = m_controller.framePlacement();
    const quint64 n = static_cast<quint64>(t.size());
    // The loop below indexes the list up to n - 1, so the frames must exist first. The list only
    // grows: with 5 frames and a template of 3, frames 3 and 4 stay in it, hidden.
    frames.addCollageFramesByFrameCount(n);
    setCollageFrameVisibleCount(n);
    // Needs the new count, which decides where the hidden frames begin. Photos in frames that have
    // just been hidden move into empty visible ones.
    frames.exchangeHiddenFramesIfDefaultImageFrames();
    for (qsizetype i = 0; i < t.size(); ++i)
        frames.collageFrames()[i]->setRatePoints(t[i]->ratePoints());
    // The count setter drew the frames before they had the template's corner points, so they are
    // drawn again.
    m_controller.resetEditViewFrameLayers();
}

void KTCollageArrangement::randomRotateVisibleCollageFrames()
{
    const quint32 range = static_cast<quint32>(2 * KTCollageCollageFrameMaxAngleValue);
    KTCollageFramePlacement &frames = m_controller.framePlacement();
    for (const auto &frame : frames.visibleCollageFrames()) {
        // The draw lies between 0 and range - 1 and is shifted by the minimum. If the limits were
        // -15 and 15, the range would be 30 and the angles whole numbers from -15 to 14.
        const double angle = std::trunc(static_cast<double>(vp::RandomSource::shared().uniform(range))
                                        + KTCollageCollageFrameMinAngleValue);
        frame->setAngle(angle);
    }
    // If every draw happened to give 0, nothing is tilted and the setting stays as it was.
    if (frames.isRotateVisibleFrame())
        setIsFrameRotate(true);
}

void KTCollageArrangement::resetRotateVisibleCollageFrames()
{
    for (const auto &frame : m_controller.framePlacement().visibleCollageFrames())
        frame->setAngle(KTCollageCollageFrameDefaultAngleValue);
    setIsFrameRotate(false);
}

bool KTCollageArrangement::isUseAllPhoto()
{
    KTCollageInspectorViewController *inspector = m_controller.inspectorViewController();
    return inspector && inspector->arrangementTabViewController().isAllUsePhoto();
}

// Any layout type other than centre gives a mosaic. The layout is made for the paper's present
// size, so it should be asked for after a ratio change, not before.
KTCollageRateLayout KTCollageArrangement::randomLayout(KTCollageLayoutType layout, qint64 count) const
{
    const QSizeF size = m_controller.whitePaperArea().size();
    return layout == KTCollageLayoutTypeCenter ? KTCollageRandomTemplateGenerator::createCenterTemplate(count, size)
                                               : KTCollageRandomTemplateGenerator::createMosaicTemplate(count, size);
}

// A slider drag arrives as a run of Live changes closed by EndOfDrag, and a typed value as
// ByKeyOrText. Dragging from 4 through 5 and 6 to 7 frames draws a new layout at each number
// without undo, and the end registers one return to the 4 frames. A non-empty saved list means
// that a drag is under way.
void KTCollageArrangement::frameCountChanged(KTCollageLayoutType layout, KTCollageChange change, double value)
{
    KTCollageRateLayout &saved = layout == KTCollageLayoutTypeCenter ? m_startInspectorControlValue.centerFrameRatePoints
                                                                     : m_startInspectorControlValue.mosaicFrameRatePoints;
    qint64 &savedCount = m_startInspectorControlValue.changeRandomTemplateVisibleFrameCount;
    // The value is cut to a whole number, so 5.9 asks for 5 frames, and anything below 1 is
    // ignored.
    const qint64 n = static_cast<qint64>(value);
    if (n <= 0)
        return;
    KTCollageFramePlacement &frames = m_controller.framePlacement();
    // Frames added further down are reached through this reference, so it has to stay the live
    // list and not become a copy.
    const KTCollageCollageFrameList &all = frames.collageFrames();
    switch (change) {
    case KTCollageChange::Live: {
        // A drag reports many values within one whole number; without this test each would draw
        // another random layout.
        if (static_cast<quint64>(n) == frames.collageFrameVisibleCount())
            return;
        // Only the first change of a drag records the starting state. Later ones would record a
        // preview.
        if (saved.isEmpty()) {
            for (const auto &f : all)
                saved.append(f->ratePoints());
            savedCount = static_cast<qint64>(frames.collageFrameVisibleCount());
        }
        const KTCollageRateLayout l = randomLayout(layout, n);
        frames.addCollageFramesByFrameCount(static_cast<quint64>(n));
        for (qsizetype i = 0; i < l.size(); ++i)
            all[i]->setRatePointsNoUndo(l[i]);
        setCollageFrameVisibleCountNoUndo(static_cast<quint64>(n));
        frames.exchangeHiddenFramesIfDefaultImageFrames();
        return;
    }
    case KTCollageChange::EndOfDrag: {
        if (saved.isEmpty()) {
            // A gesture that never changed the count live: its change is
            // applied now as one undo step back to the state before it.
            frameCountChanged(layout, KTCollageChange::ByKeyOrText, value);
            return;
        }
        KTCollageUndoManager &undo = m_controller.collageUndoManager();
        // Frames added during the drag have no saved points: with 3 frames at the start and 6 now,
        // only the first 3 are registered. The closures hold plain pointers, so these frames must
        // stay in the list as long as the undo entries exist.
        for (qsizetype i = 0; i < saved.size() && i < all.size(); ++i) {
            KTCollageCollageFrame *f = all[i].get();
            const KTCollageRatePoints points = saved[i];
            undo.registerUndo(f, [f, points] { f->setRatePointsNoNotification(points); });
        }
        const quint64 count = static_cast<quint64>(std::max<qint64>(savedCount, 0));
        undo.registerUndo(this, [this, count] { setCollageFrameVisibleCount(count); });
        // Emptying the list ends the drag, so that the next one records its own start.
        saved.clear();
        savedCount = KTCollageInspectorControlStartValue::changeRandomTemplateVisibleFrameCountBeforeActionValue();
        return;
    }
    case KTCollageChange::ByKeyOrText: {
        // An unchanged count is not skipped here, so entering the same number again draws a new
        // layout. The points are set before the count because the count setter redraws.
        const KTCollageRateLayout l = randomLayout(layout, n);
        frames.addCollageFramesByFrameCount(static_cast<quint64>(n));
        for (qsizetype i = 0; i < l.size(); ++i)
            all[i]->setRatePointsNoNotification(l[i]);
        setCollageFrameVisibleCount(static_cast<quint64>(n));
        frames.exchangeHiddenFramesIfDefaultImageFrames();
        return;
    }
    }
}

void KTCollageArrangement::useAllPhoto(KTCollageLayoutType layout)
{
    qint64 p = m_controller.displayImagesForImageView().size();
    if (p == 0)
        return;
    // Each layout type has its own limits. Photos beyond the maximum get no frame, and below the
    // minimum some photos appear more than once.
    if (layout == KTCollageLayoutTypeCenter)
        p = std::clamp<qint64>(p, KTCollageInspectorArrangementMinCenterFrameCount, KTCollageInspectorArrangementMaxCenterFrameCount);
    else
        p = std::clamp<qint64>(p, KTCollageInspectorArrangementMinMosaicFrameCount, KTCollageInspectorArrangementMaxMosaicFrameCount);
    setupFramesUsedAllImageWithFrames(randomLayout(layout, p));
    if (KTCollageInspectorViewController *inspector = m_controller.inspectorViewController())
        inspector->arrangementTabViewController().fixControlsForEditArea();
    // Comes last, when the visible count is final. A photo left in a hidden frame could otherwise
    // return when a later layout fills its empty frames.
    m_controller.framePlacement().clearNotVisibleFrameImage();
}

void KTCollageArrangement::setupFramesUsedAllImageWithFrames(const KTCollageRateLayout &layout)
{
    KTCollageFramePlacement &frames = m_controller.framePlacement();
    const quint64 m = static_cast<quint64>(layout.size());
    frames.addCollageFramesByFrameCount(m);
    for (qsizetype i = 0; i < layout.size(); ++i)
        frames.collageFrames()[i]->setRatePointsNoNotification(layout[i]);
    // The photos follow the count because they are placed into visible frames only.
    setCollageFrameVisibleCount(m);
    frames.placeImageAutomaticallyForAllVisibleFrame();
}
