// The collage window controller's inspector actions: paper ratio, layouts
// (template, mosaic, centre and their frame counts), tilting, the shared
// frame style and the selected photo's settings, and the answers to the
// inspector's questions.
#include "KTCollage/Window/WindowController/KTCollageWindowController.h"

#include "KTCollage/Common/KTCollageRandomTemplateGenerator.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/Clock.h"

#include <cmath>

namespace {

bool differs(double a, double b)
{
    // NaN on either side counts as a change, even against another NaN, so such a value is not
    // mistaken for "nothing to do".
    return std::isnan(a) || std::isnan(b) || a != b;
}

double &startField(KTCollageInspectorControlStartValue &s, KTCollageFrameStyle style)
{
    // The reference lets the caller both read the value saved at the start of a drag and reset it.
    // Blur leaves the switch for the final return, so each path returns a field.
    switch (style) {
    case KTCollageFrameStyle::Space: return s.frameSpace;
    case KTCollageFrameStyle::Round: return s.frameRound;
    case KTCollageFrameStyle::Shadow: return s.frameShadow;
    case KTCollageFrameStyle::Blur: break;
    }
    return s.frameBlur;
}

double &startField(KTCollageInspectorControlStartValue &s, KTCollagePhotoValue what)
{
    // This overload does the same for the photo values; the type of the second argument selects
    // it.
    switch (what) {
    case KTCollagePhotoValue::Size: return s.frameImageSize;
    case KTCollagePhotoValue::Angle: return s.frameImageAngle;
    case KTCollagePhotoValue::FilterApplicationRatio: break;
    }
    return s.frameImageFilterApplicationRatio;
}

double styleOf(const KTCollageCollageFrame &f, KTCollageFrameStyle style)
{
    // Reading here and writing in setStyle() must cover the same styles, because the undo logic
    // reads a value back after setting it.
    switch (style) {
    case KTCollageFrameStyle::Space: return f.space();
    case KTCollageFrameStyle::Round: return f.round();
    case KTCollageFrameStyle::Shadow: return f.collageFrameShadow().shadowValue();
    case KTCollageFrameStyle::Blur: break;
    }
    return f.blur();
}

void setStyle(KTCollageCollageFrame &f, KTCollageFrameStyle style, double v, bool withUndo)
{
    // The flag picks between two setters. Drags use the one without undo for each movement, while
    // typed values and undo steps use the registering one.
    switch (style) {
    case KTCollageFrameStyle::Space: withUndo ? f.setSpace(v) : f.setSpaceNoUndo(v); return;
    case KTCollageFrameStyle::Round: withUndo ? f.setRound(v) : f.setRoundNoUndo(v); return;
    case KTCollageFrameStyle::Shadow:
        withUndo ? f.collageFrameShadow().setShadowValue(v) : f.collageFrameShadow().setShadowValueNoUndo(v);
        return;
    case KTCollageFrameStyle::Blur: withUndo ? f.setBlur(v) : f.setBlurNoUndo(v); return;
    }
}

double valueOf(const KTCollageCollageFrameImage &slot, KTCollagePhotoValue what)
{
    switch (what) {
    case KTCollagePhotoValue::Size: return slot.size();
    case KTCollagePhotoValue::Angle: return slot.angle();
    case KTCollagePhotoValue::FilterApplicationRatio: break;
    }
    return slot.imageFilter().applicationRatio();
}

void setValue(KTCollageCollageFrameImage &slot, KTCollagePhotoValue what, double v, bool withUndo)
{
    // As with the frame styles, the flag decides whether the setter registers its own undo step.
    switch (what) {
    case KTCollagePhotoValue::Size: withUndo ? slot.setSize(v) : slot.setSizeNoUndo(v); return;
    case KTCollagePhotoValue::Angle: withUndo ? slot.setAngle(v) : slot.setAngleNoUndo(v); return;
    case KTCollagePhotoValue::FilterApplicationRatio:
        withUndo ? slot.imageFilter().setApplicationRatio(v) : slot.imageFilter().setApplicationRatioNoUndo(v);
        return;
    }
}

} // namespace

// ---- paper ratio

void KTCollageWindowController::didChangeAspectRatio(QSizeF size)
{
    // Choosing the ratio already in use returns here, so the paper is not set again.
    if (KTCollageCollageEditAreaRatio::isEqualToAspectRatioAspcetRatio2(size, m_collageEditAreaRatio.editViewSize())) {
        KTLogDebug(QStringLiteral("same aspect ratio"));
        return;
    }
    setCollageEditAreaRatio(KTCollageCollageEditAreaRatio(size));
}

void KTCollageWindowController::reverseAspectRatio()
{
    const QSizeF s = m_collageEditAreaRatio.editViewSize();
    // Width and height trade places: a paper of 4 by 3 becomes 3 by 4.
    setCollageEditAreaRatio(KTCollageCollageEditAreaRatio(QSizeF(s.height(), s.width())));
}

// ---- layouts

void KTCollageWindowController::displayTempleteToEditView(const KTCollageTemplate &t)
{
    if (t.isEmpty())
        return;
    const quint64 n = static_cast<quint64>(t.size());
    // The order matters: the frames must exist before they are counted or indexed, and the photo
    // exchange needs the new visible count. Going from three frames to a template of five first
    // creates two, then shows five, then fills empty ones from hidden frames.
    addCollageFramesByFrameCount(n);
    setCollageFrameVisibleCount(n);
    exchangeHiddenFramesIfDefaultImageFrames();
    for (qsizetype i = 0; i < t.size(); ++i)
        m_collageFrames[i]->setRatePoints(t[i]->ratePoints());
    resetEditViewFrameLayers();
}

void KTCollageWindowController::addCollageFramesByFrameCount(quint64 count)
{
    // The list grows but is not cut back here. Going to fewer frames hides the surplus with their
    // photos, which a later layout can use again.
    while (static_cast<quint64>(m_collageFrames.size()) < count)
        m_collageFrames.append(createCollageFrames());
}

std::shared_ptr<KTCollageCollageFrame> KTCollageWindowController::createCollageFrames()
{
    auto frame = std::make_shared<KTCollageCollageFrame>();
    frame->setDrawViewBounds(whitePaperArea());
    // The frame style is shared: a new frame takes the first frame's.
    const std::shared_ptr<KTCollageCollageFrame> first = m_collageFrames.isEmpty() ? nullptr : m_collageFrames.first();
    // With no frames yet, each style starts at 0. The new frame is not in the list at this point,
    // so the first frame is an older one.
    frame->setSpace(first ? first->space() : 0);
    frame->setRound(first ? first->round() : 0);
    frame->collageFrameShadow().setShadowValue(first ? first->collageFrameShadow().shadowValue() : 0);
    frame->setBlur(first ? first->blur() : 0);
    return frame;
}

void KTCollageWindowController::exchangeHiddenFramesIfDefaultImageFrames()
{
    // Nothing can be exchanged when no frame is hidden or none is visible.
    const qsizetype v = static_cast<qsizetype>(m_collageFrameVisibleCount), c = m_collageFrames.size();
    if (v >= c || v == 0)
        return;
    // The hidden position moves just forward. With three visible frames and contents A, empty,
    // empty, empty, B, the second frame skips the fourth and trades with the fifth, giving A, B
    // and three empties. The third finds no hidden photo left, and the search ends.
    qsizetype j = v;
    for (qsizetype i = 0; i < v; ++i) {
        if (!m_collageFrames[i]->collageFrameImage().isDefaultImage())
            continue;
        while (j < c && m_collageFrames[j]->collageFrameImage().isDefaultImage())
            ++j;
        if (j >= c)
            return;
        m_collageFrames[i]->exchangeCollageImage(*m_collageFrames[j]);
        // Both frames now hold an image that was fitted to the other's shape, so both image
        // rectangles have to be worked out again.
        m_collageFrames[i]->collageFrameImage().adjustImageRect();
        m_collageFrames[j]->collageFrameImage().adjustImageRect();
        ++j;
    }
}

void KTCollageWindowController::randomRotateVisibleCollageFrames()
{
    const quint32 range = static_cast<quint32>(2 * KTCollageCollageFrameMaxAngleValue);
    for (const auto &frame : visibleCollageFrames()) {
        // The draw runs from 0 to one below the range, and the minimum is added to it. If the
        // limits were -10 and 10, draws of 0 to 19 would give whole angles from -10 to 9.
        const double angle = std::trunc(static_cast<double>(vp::RandomSource::shared().uniform(range))
                                        + KTCollageCollageFrameMinAngleValue);
        frame->setAngle(angle);
    }
    // Each draw may happen to give 0, so the frames are checked before the collage is marked as
    // turned.
    if (isRotateVisibleFrame())
        setIsFrameRotate(true);
}

void KTCollageWindowController::resetRotateVisibleCollageFrames()
{
    // Hidden frames keep the angle they had.
    for (const auto &frame : visibleCollageFrames())
        frame->setAngle(KTCollageCollageFrameDefaultAngleValue);
    setIsFrameRotate(false);
}

KTCollageRateLayout KTCollageWindowController::randomLayout(KTCollageLayoutType layout, qint64 count) const
{
    // Layouts are generated for the paper's present size, so the same count can give a different
    // layout after a ratio change. Any type other than centre gives a mosaic.
    const QSizeF size = whitePaperArea().size();
    return layout == KTCollageLayoutTypeCenter ? KTCollageRandomTemplateGenerator::createCenterTemplate(count, size)
                                               : KTCollageRandomTemplateGenerator::createMosaicTemplate(count, size);
}

void KTCollageWindowController::frameCountChanged(KTCollageLayoutType layout, KTCollageChange change, double value)
{
    // These references point at state that lives from the first live change to the end of the
    // drag. Centre and mosaic keep separate saved layouts but share one saved count.
    KTCollageRateLayout &saved = layout == KTCollageLayoutTypeCenter ? m_startInspectorControlValue.centerFrameRatePoints
                                                                     : m_startInspectorControlValue.mosaicFrameRatePoints;
    qint64 &savedCount = m_startInspectorControlValue.changeRandomTemplateVisibleFrameCount;
    // The fraction is cut off, so 5.8 means five frames, and anything below 1 is ignored.
    const qint64 n = static_cast<qint64>(value);
    if (n <= 0)
        return;
    switch (change) {
    case KTCollageChange::Live: {
        // A slider can report several values within one whole number. Returning here keeps the
        // random layout from jumping while the count stays the same.
        if (static_cast<quint64>(n) == m_collageFrameVisibleCount)
            return;
        // The snapshot is taken once per drag, before the first change, and includes hidden
        // frames. An empty snapshot means no live change has happened yet.
        if (saved.isEmpty()) {
            for (const auto &f : std::as_const(m_collageFrames))
                saved.append(f->ratePoints());
            savedCount = static_cast<qint64>(m_collageFrameVisibleCount);
        }
        // Each live change builds a new layout and applies it through the setters without undo,
        // which keeps the intermediate counts out of the history.
        const KTCollageRateLayout l = randomLayout(layout, n);
        addCollageFramesByFrameCount(static_cast<quint64>(n));
        for (qsizetype i = 0; i < l.size(); ++i)
            m_collageFrames[i]->setRatePointsNoUndo(l[i]);
        setCollageFrameVisibleCountNoUndo(static_cast<quint64>(n));
        exchangeHiddenFramesIfDefaultImageFrames();
        return;
    }
    case KTCollageChange::EndOfDrag: {
        if (saved.isEmpty()) {
            // A gesture that never changed the count live: its change is
            // applied now as one undo step back to the state before it.
            frameCountChanged(layout, KTCollageChange::ByKeyOrText, value);
            return;
        }
        // Frames created during the drag have no saved points and get no step. Starting with four
        // frames and ending at seven registers four steps for the points and one for the count.
        for (qsizetype i = 0; i < saved.size() && i < m_collageFrames.size(); ++i) {
            KTCollageCollageFrame *f = m_collageFrames[i].get();
            const KTCollageRatePoints points = saved[i];
            collageUndoManager().registerUndo(f, [f, points] { f->setRatePointsNoNotification(points); });
        }
        // The last live change is already on screen, so just the way back is registered here. The
        // count is held at zero or above before it turns unsigned.
        const quint64 count = static_cast<quint64>(std::max<qint64>(savedCount, 0));
        collageUndoManager().registerUndo(this, [this, count] { setCollageFrameVisibleCount(count); });
        // Emptying the snapshot ends the drag; left in place, it would make the next drag undo to
        // this older state.
        saved.clear();
        savedCount = KTCollageInspectorControlStartValue::changeRandomTemplateVisibleFrameCountBeforeActionValue();
        return;
    }
    case KTCollageChange::ByKeyOrText: {
        // A typed count follows the same order as a live one but uses the registering setter for
        // the visible count, and no snapshot is needed.
        const KTCollageRateLayout l = randomLayout(layout, n);
        addCollageFramesByFrameCount(static_cast<quint64>(n));
        for (qsizetype i = 0; i < l.size(); ++i)
            m_collageFrames[i]->setRatePointsNoNotification(l[i]);
        setCollageFrameVisibleCount(static_cast<quint64>(n));
        exchangeHiddenFramesIfDefaultImageFrames();
        return;
    }
    }
}

void KTCollageWindowController::useAllPhoto(KTCollageLayoutType layout)
{
    qint64 p = m_displayImagesForImageView.size();
    if (p == 0)
        return;
    // The count is held to the layout's limits. With fewer photos than the minimum, placement
    // repeats some; with more than the maximum, some are left out.
    if (layout == KTCollageLayoutTypeCenter)
        p = std::clamp<qint64>(p, KTCollageInspectorArrangementMinCenterFrameCount, KTCollageInspectorArrangementMaxCenterFrameCount);
    else
        p = std::clamp<qint64>(p, KTCollageInspectorArrangementMinMosaicFrameCount, KTCollageInspectorArrangementMaxMosaicFrameCount);
    setupFramesUsedAllImageWithFrames(randomLayout(layout, p));
    // The controls are refreshed after the new layout has set the visible count.
    if (m_inspectorViewController)
        m_inspectorViewController->arrangementTabViewController().fixControlsForEditArea();
    // Clearing comes last because it starts at the new visible count. Earlier, it would go by the
    // old count.
    clearNotVisibleFrameImage();
}

void KTCollageWindowController::setupFramesUsedAllImageWithFrames(const KTCollageRateLayout &layout)
{
    const quint64 m = static_cast<quint64>(layout.size());
    addCollageFramesByFrameCount(m);
    for (qsizetype i = 0; i < layout.size(); ++i)
        m_collageFrames[i]->setRatePointsNoNotification(layout[i]);
    setCollageFrameVisibleCount(m);
    // Placement visits visible frames, so the new count must be set before it.
    placeImageAutomaticallyForAllVisibleFrame();
}

// ---- frame style, shared by every frame

void KTCollageWindowController::inspectorDidChangeFrameStyle(KTCollageFrameStyle style, KTCollageChange change, double v)
{
    KTLogDebug(QStringLiteral("START"));
    // This field holds the style's value from before the drag; -1 marks that no drag is under way.
    double &start = startField(m_startInspectorControlValue, style);
    const double sentinel = -1.0;
    // All frames share one style, so the first frame's value stands for the rest.
    const double current = m_collageFrames.isEmpty() ? 0 : styleOf(*m_collageFrames.first(), style);
    switch (change) {
    case KTCollageChange::Live:
        // Just the first live change records the start. Dragging the space from 10 through 12 and
        // 15 to 20 keeps 10, so the drag ends with one way back, from 20 to 10.
        if (start == sentinel)
            start = current;
        for (const auto &f : std::as_const(m_collageFrames))
            setStyle(*f, style, v, false);
        break;
    case KTCollageChange::EndOfDrag: {
        // A drag that reported no live change starts from the value before it.
        const double from = start == sentinel ? current : start;
        bool registered = false;
        for (const auto &f : std::as_const(m_collageFrames)) {
            setStyle(*f, style, v, false);
            // The comparison reads the frame back after setting it, so what counts is the value it
            // really holds rather than the one requested.
            if (differs(from, styleOf(*f, style))) {
                KTCollageCollageFrame *frame = f.get();
                // The final value was set without undo, so the step is registered by hand. When it
                // runs it uses the registering setter, which supplies the redo.
                collageUndoManager().registerUndo(frame, [frame, style, from] { setStyle(*frame, style, from, true); });
                registered = true;
            }
        }
        // The tab is recorded once for the whole change, not once per frame.
        if (registered && m_inspectorViewController)
            m_inspectorViewController->selectTabForUndo(1);
        // The marker is reset even if nothing changed; a leftover start value would otherwise be
        // used by the next drag.
        start = sentinel;
        break;
    }
    case KTCollageChange::ByKeyOrText:
        // A typed value equal to the current one is dropped here, so it adds no undo step.
        if (!differs(v, current)) {
            KTLogDebug(QStringLiteral("not change frame style"));
            break;
        }
        for (const auto &f : std::as_const(m_collageFrames))
            setStyle(*f, style, v, true);
        if (m_inspectorViewController)
            m_inspectorViewController->selectTabForUndo(1);
        break;
    }
    KTLogDebug(QStringLiteral("END"));
}

double KTCollageWindowController::collageFrameStyleForInspectorViewController(KTCollageFrameStyle style)
{
    return m_collageFrames.isEmpty() ? 0 : styleOf(*m_collageFrames.first(), style);
}

// ---- the selected photo

void KTCollageWindowController::inspectorDidChangeImageValue(KTCollagePhotoValue what, KTCollageChange change, double v)
{
    const KTCollageCollageFrameList selected = selectedVisibleCollageFrames();
    if (selected.isEmpty()) {
        KTLogDebug(QStringLiteral("Selected Visible Collage Frame Count 0"));
        return;
    }
    // With several frames selected, just the first one's photo changes. The shared reference keeps
    // that frame alive throughout the call.
    const std::shared_ptr<KTCollageCollageFrame> frame = selected.first();
    KTCollageCollageFrameImage &slot = frame->collageFrameImage();
    double &start = startField(m_startInspectorControlValue, what);
    const double sentinel = -1.0;
    switch (change) {
    case KTCollageChange::Live:
        // The same -1 marker as for the frame styles keeps the value from before the first
        // movement.
        if (start == sentinel)
            start = valueOf(slot, what);
        setValue(slot, what, v, false);
        break;
    case KTCollageChange::EndOfDrag: {
        // The old value must be read before the setter below runs; when no live change was
        // reported, the slot still holds it.
        const double from = start == sentinel ? valueOf(slot, what) : start;
        setValue(slot, what, v, false);
        if (differs(valueOf(slot, what), from)) {
            KTCollageCollageFrameImage *s = &slot;
            collageUndoManager().registerUndo(s, [s, what, from] { setValue(*s, what, from, true); });
            if (m_inspectorViewController)
                m_inspectorViewController->selectTabForUndo(2);
            // The selection is recorded along with the value, so that undo also selects the frame
            // whose photo changes. A drag that ends on its starting value records neither.
            selectCollageFrameAfterDeselectAllForUndo(frame);
        }
        start = sentinel;
        break;
    }
    case KTCollageChange::ByKeyOrText:
        if (!differs(v, valueOf(slot, what))) {
            KTLogDebug(QStringLiteral("not change image value"));
            break;
        }
        // Here the setter registers its own step, so none is added by hand as at the end of a
        // drag.
        setValue(slot, what, v, true);
        if (m_inspectorViewController)
            m_inspectorViewController->selectTabForUndo(2);
        selectCollageFrameAfterDeselectAllForUndo(frame);
        break;
    }
}

void KTCollageWindowController::inspectorDidChangeImageFilter(int filter)
{
    const KTCollageCollageFrameList selected = selectedVisibleCollageFrames();
    if (selected.isEmpty()) {
        KTLogDebug(QStringLiteral("Selected Visible Collage Frame Count 0"));
        return;
    }
    const std::shared_ptr<KTCollageCollageFrame> frame = selected.first();
    // Choosing the current filter again returns before the tab and selection are recorded, so the
    // history stays unchanged.
    if (frame->collageFrameImage().imageFilter().filter() == filter) {
        KTLogDebug(QStringLiteral("not change image filter"));
        return;
    }
    frame->collageFrameImage().imageFilter().setFilter(filter);
    if (m_inspectorViewController)
        m_inspectorViewController->selectTabForUndo(2);
    selectCollageFrameAfterDeselectAllForUndo(frame);
}

void KTCollageWindowController::inspectorBringSelectedCollageFrame(KTCollageBring where)
{
    const KTCollageCollageFrameList selected = selectedVisibleCollageFrames();
    if (selected.isEmpty()) {
        KTLogDebug(QStringLiteral("Selected Visible Collage Frame Count 0"));
        return;
    }
    const auto frame = selected.first();
    const quint64 z = frame->zIndex();
    switch (where) {
    // One step above the top place is not checked here; bringToCollageFrameToIndex() refuses it.
    case KTCollageBring::Front: bringToCollageFrameToIndex(frame, z + 1); break;
    case KTCollageBring::Back: bringToCollageFrameToIndex(frame, z - 1); break; // below 0 wraps and is refused
    // Places start at 0, so with five visible frames the front is 4.
    case KTCollageBring::MostFront: bringToCollageFrameToIndex(frame, m_collageFrameVisibleCount - 1); break;
    case KTCollageBring::MostBack: bringToCollageFrameToIndex(frame, 0); break;
    }
}

double KTCollageWindowController::selectedFrameImageValueForInspectorViewController(KTCollagePhotoValue what)
{
    const KTCollageCollageFrameList selected = selectedVisibleCollageFrames();
    // With no selection the controls get the neutral values: size 100, angle 0 and full filter
    // strength.
    if (selected.isEmpty())
        return what == KTCollagePhotoValue::Size ? 100.0 : what == KTCollagePhotoValue::Angle ? 0.0 : 1.0;
    const KTCollageCollageFrameImage &slot = selected.first()->collageFrameImage();
    // A frame showing the default image reports full strength whatever its slot holds; size and
    // angle are still read from the slot.
    if (what == KTCollagePhotoValue::FilterApplicationRatio && slot.isDefaultImage())
        return 1.0;
    return valueOf(slot, what);
}

int KTCollageWindowController::selectedCollageFrameZIndexPositionForInspectorViewController()
{
    const KTCollageCollageFrameList selected = selectedVisibleCollageFrames();
    // The result is a code: 4 for no selection, 3 for the sole visible frame, 2 for one in
    // between, 1 for the back and 0 for the front. With five frames, place 4 gives 0, place 0
    // gives 1 and place 2 gives 2; with one frame, place 0 gives 3.
    if (selected.isEmpty())
        return 4;
    const quint64 z = selected.first()->zIndex();
    const quint64 t = m_collageFrameVisibleCount - 1;
    if (z != 0 && z != t)
        return 2;
    if (z != 0)
        return 0;
    return z != t ? 1 : 3;
}

QImage KTCollageWindowController::selectedFrameImageForInspectorViewController()
{
    const KTCollageCollageFrameList selected = selectedVisibleCollageFrames();
    // No selection and the default image both give a null image, so the caller sees one "no photo"
    // answer.
    if (selected.isEmpty() || selected.first()->collageFrameImage().isDefaultImage())
        return {};
    return selected.first()->collageFrameImage().frameImage();
}

QImage KTCollageWindowController::selectedFrameAutoAdjustmentImageForInspectorViewController()
{
    const KTCollageCollageFrameList selected = selectedVisibleCollageFrames();
    // The selection test must stand first, since first() needs a list that is not empty.
    if (selected.isEmpty() || selected.first()->collageFrameImage().isDefaultImage())
        return {};
    return selected.first()->collageFrameImage().autoAdjustmentFrameImage();
}

int KTCollageWindowController::selectedFrameImageFilterForInspectorViewController()
{
    const KTCollageCollageFrameList selected = selectedVisibleCollageFrames();
    // The answer without a photo is -1 because 0 is a real filter value, the one automatic
    // placement resets to.
    if (selected.isEmpty() || selected.first()->collageFrameImage().isDefaultImage())
        return -1;
    return selected.first()->collageFrameImage().imageFilter().filter();
}
