// The collage inspector's reports and questions: arrangement reports passed
// to the arrangement, the shared frame style, the selected photo's values,
// filter and stacking, and the answers the tabs show.
#include "KTCollage/Window/WindowController/KTCollageInspectorAdapter.h"

#include "KTCollage/Window/WindowController/KTCollageArrangement.h"
#include "KTCollage/Window/WindowController/KTCollageFramePlacement.h"
#include "KTCollage/Window/WindowController/KTCollageWindowController.h"
#include "KTLog/KTLog.h"

#include <cmath>

namespace {

// Exact comparison without a tolerance. NaN counts as different from everything, itself included.
bool differs(double a, double b)
{
    return std::isnan(a) || std::isnan(b) || a != b;
}

// Returns a reference so that the caller can both record the start value of a drag and reset it in
// the controller's own record. Blur leaves the switch and is answered by the last line, so every
// path returns a field.
double &startField(KTCollageInspectorControlStartValue &s, KTCollageFrameStyle style)
{
    switch (style) {
    case KTCollageFrameStyle::Space: return s.frameSpace;
    case KTCollageFrameStyle::Round: return s.frameRound;
    case KTCollageFrameStyle::Shadow: return s.frameShadow;
    case KTCollageFrameStyle::Blur: break;
    }
    return s.frameBlur;
}

// The same lookup for the values of the selected photo, with the filter ratio as the case that
// falls to the last line.
double &startField(KTCollageInspectorControlStartValue &s, KTCollagePhotoValue what)
{
    switch (what) {
    case KTCollagePhotoValue::Size: return s.frameImageSize;
    case KTCollagePhotoValue::Angle: return s.frameImageAngle;
    case KTCollagePhotoValue::FilterApplicationRatio: break;
    }
    return s.frameImageFilterApplicationRatio;
}

double styleOf(const KTCollageCollageFrame &f, KTCollageFrameStyle style)
{
    switch (style) {
    case KTCollageFrameStyle::Space: return f.space();
    case KTCollageFrameStyle::Round: return f.round();
    case KTCollageFrameStyle::Shadow: return f.collageFrameShadow().shadowValue();
    case KTCollageFrameStyle::Blur: break;
    }
    return f.blur();
}

// With withUndo false the NoUndo setters are used. Drags rely on this: their many intermediate
// values go in that way, and one undo step is registered by hand at the end.
void setStyle(KTCollageCollageFrame &f, KTCollageFrameStyle style, double v, bool withUndo)
{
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

// Counterpart of setStyle for one photo, with the same meaning of withUndo.
void setValue(KTCollageCollageFrameImage &slot, KTCollagePhotoValue what, double v, bool withUndo)
{
    switch (what) {
    case KTCollagePhotoValue::Size: withUndo ? slot.setSize(v) : slot.setSizeNoUndo(v); return;
    case KTCollagePhotoValue::Angle: withUndo ? slot.setAngle(v) : slot.setAngleNoUndo(v); return;
    case KTCollagePhotoValue::FilterApplicationRatio:
        withUndo ? slot.imageFilter().setApplicationRatio(v) : slot.imageFilter().setApplicationRatioNoUndo(v);
        return;
    }
}

// Brings the tab of an undoable change forward again on undo and redo.
void selectTabForUndo(KTCollageWindowController &controller, qsizetype index)
{
    // The inspector may be absent, in which case the value still changes and just no tab is
    // brought forward.
    if (KTCollageInspectorViewController *inspector = controller.inspectorViewController())
        inspector->selectTabForUndo(index);
}

} // namespace

// ---- arrangement tab

void KTCollageInspectorAdapter::inspectorDidChangeAspectRatio(QSizeF ratio) { m_controller.arrangement().didChangeAspectRatio(ratio); }

void KTCollageInspectorAdapter::inspectorReverseAspectRatio() { m_controller.arrangement().reverseAspectRatio(); }

void KTCollageInspectorAdapter::inspectorDidSelectTemplate(const KTCollageTemplate &t)
{
    m_controller.arrangement().displayTempleteToEditView(t);
}

void KTCollageInspectorAdapter::inspectorDidChangeFrameCount(KTCollageLayoutType layout, KTCollageChange change, double count)
{
    m_controller.arrangement().frameCountChanged(layout, change, count);
}

void KTCollageInspectorAdapter::inspectorUseAllPhoto(KTCollageLayoutType layout) { m_controller.arrangement().useAllPhoto(layout); }

void KTCollageInspectorAdapter::inspectorFrameRandomRotate() { m_controller.arrangement().randomRotateVisibleCollageFrames(); }

void KTCollageInspectorAdapter::inspectorResetFrameRotate() { m_controller.arrangement().resetRotateVisibleCollageFrames(); }

QSizeF KTCollageInspectorAdapter::aspectRatioForInspectorViewController()
{
    return m_controller.collageEditAreaRatio().editViewSize();
}

qint64 KTCollageInspectorAdapter::frameCountForInspectorViewController()
{
    return static_cast<qint64>(m_controller.collageFrameVisibleCount());
}

// ---- frame style, shared by every frame

void KTCollageInspectorAdapter::inspectorDidChangeFrameStyle(KTCollageFrameStyle style, KTCollageChange change, double v)
{
    KTLogDebug(QStringLiteral("START"));
    // A reference into the controller's record, so the start value outlives this call and is still
    // there when the next report of the same drag arrives.
    double &start = startField(m_controller.startInspectorControlValue(), style);
    const double sentinel = -1.0;
    // The style is shared, so the first frame speaks for all of them. It is read before any case
    // changes a frame, and is 0 when there are no frames.
    const double current = m_controller.collageFrames().isEmpty() ? 0 : styleOf(*m_controller.collageFrames().first(), style);
    switch (change) {
    case KTCollageChange::Live:
        // Only the first live report of a drag stores the start value. With a space of 10 dragged
        // over 12 and 15 to 20, start stays 10 through both live reports, and undo goes back to 10
        // rather than 15.
        if (start == sentinel)
            start = current;
        for (const auto &f : std::as_const(m_controller.collageFrames()))
            setStyle(*f, style, v, false);
        break;
    case KTCollageChange::EndOfDrag: {
        // A drag that reported no live change starts from the value before it.
        const double from = start == sentinel ? current : start;
        bool registered = false;
        for (const auto &f : std::as_const(m_controller.collageFrames())) {
            // The final value is set without undo, then read back from the frame for the
            // comparison, so a step is registered only for a frame whose resulting value differs
            // from the start.
            setStyle(*f, style, v, false);
            if (differs(from, styleOf(*f, style))) {
                KTCollageCollageFrame *frame = f.get();
                // The step applies the old value through the undo variant of the setter, so that
                // undoing can itself be recorded for redo. Each frame gets its own step, all with
                // the same start value.
                m_controller.collageUndoManager().registerUndo(frame, [frame, style, from] { setStyle(*frame, style, from, true); });
                registered = true;
            }
        }
        // A drag that ends where it began registers nothing, so there is no change for the tab to
        // follow.
        if (registered)
            selectTabForUndo(m_controller, 1);
        // Must be reset even when nothing changed, or the next drag would take this one's start
        // value for its own.
        start = sentinel;
        break;
    }
    case KTCollageChange::ByKeyOrText:
        // Entering the present value again leaves no undo step. The comparison is with the first
        // frame only.
        if (!differs(v, current)) {
            KTLogDebug(QStringLiteral("not change frame style"));
            break;
        }
        // A typed value is a single change, so the setters record the undo themselves and the
        // start value is not involved.
        for (const auto &f : std::as_const(m_controller.collageFrames()))
            setStyle(*f, style, v, true);
        selectTabForUndo(m_controller, 1);
        break;
    }
    KTLogDebug(QStringLiteral("END"));
}

double KTCollageInspectorAdapter::collageFrameStyleForInspectorViewController(KTCollageFrameStyle style)
{
    return m_controller.collageFrames().isEmpty() ? 0 : styleOf(*m_controller.collageFrames().first(), style);
}

// ---- the selected photo

void KTCollageInspectorAdapter::inspectorDidChangeImageValue(KTCollagePhotoValue what, KTCollageChange change, double v)
{
    // Only the first of the selected visible frames is changed, and with none selected the report
    // is dropped.
    const KTCollageCollageFrameList selected = m_controller.framePlacement().selectedVisibleCollageFrames();
    if (selected.isEmpty()) {
        KTLogDebug(QStringLiteral("Selected Visible Collage Frame Count 0"));
        return;
    }
    const std::shared_ptr<KTCollageCollageFrame> frame = selected.first();
    KTCollageCollageFrameImage &slot = frame->collageFrameImage();
    double &start = startField(m_controller.startInspectorControlValue(), what);
    const double sentinel = -1.0;
    switch (change) {
    case KTCollageChange::Live:
        // Same rule as for the frame style: the value before the drag is kept once, before the
        // first live value overwrites it in the slot.
        if (start == sentinel)
            start = valueOf(slot, what);
        setValue(slot, what, v, false);
        break;
    case KTCollageChange::EndOfDrag: {
        // Has to be read before setValue. For a size changed from 100 to 130 without a live
        // report, reading it afterwards would give 130, and the comparison below would find no
        // change.
        const double from = start == sentinel ? valueOf(slot, what) : start;
        setValue(slot, what, v, false);
        if (differs(valueOf(slot, what), from)) {
            KTCollageCollageFrameImage *s = &slot;
            // The step holds the slot, the kind of value and the start value, so it acts on this
            // photo whichever frame is selected when undo runs.
            m_controller.collageUndoManager().registerUndo(s, [s, what, from] { setValue(*s, what, from, true); });
            selectTabForUndo(m_controller, 2);
            // Follows the registered change along with the tab, so the frame concerned is the
            // selected one when the change is undone. A drag without a net change skips both.
            m_controller.framePlacement().selectCollageFrameAfterDeselectAllForUndo(frame);
        }
        start = sentinel;
        break;
    }
    case KTCollageChange::ByKeyOrText:
        // The comparison is with the slot's own value, so typing the value already shown adds
        // neither an undo step nor a selection step.
        if (!differs(v, valueOf(slot, what))) {
            KTLogDebug(QStringLiteral("not change image value"));
            break;
        }
        setValue(slot, what, v, true);
        selectTabForUndo(m_controller, 2);
        m_controller.framePlacement().selectCollageFrameAfterDeselectAllForUndo(frame);
        break;
    }
}

void KTCollageInspectorAdapter::inspectorDidChangeImageFilter(int filter)
{
    const KTCollageCollageFrameList selected = m_controller.framePlacement().selectedVisibleCollageFrames();
    if (selected.isEmpty()) {
        KTLogDebug(QStringLiteral("Selected Visible Collage Frame Count 0"));
        return;
    }
    const std::shared_ptr<KTCollageCollageFrame> frame = selected.first();
    // Choosing the filter already in use ends here, before the setter and the steps for tab and
    // selection.
    if (frame->collageFrameImage().imageFilter().filter() == filter) {
        KTLogDebug(QStringLiteral("not change image filter"));
        return;
    }
    frame->collageFrameImage().imageFilter().setFilter(filter);
    selectTabForUndo(m_controller, 2);
    m_controller.framePlacement().selectCollageFrameAfterDeselectAllForUndo(frame);
}

void KTCollageInspectorAdapter::inspectorBringSelectedCollageFrame(KTCollageBring where)
{
    const KTCollageCollageFrameList selected = m_controller.framePlacement().selectedVisibleCollageFrames();
    if (selected.isEmpty()) {
        KTLogDebug(QStringLiteral("Selected Visible Collage Frame Count 0"));
        return;
    }
    const auto frame = selected.first();
    // Stacking positions count from 0 at the back to the visible count minus 1 at the front. With
    // four visible frames and the selected one at 1, Front asks for 2, Back for 0, MostFront for 3
    // and MostBack for 0.
    const quint64 z = frame->zIndex();
    switch (where) {
    case KTCollageBring::Front: m_controller.framePlacement().bringToCollageFrameToIndex(frame, z + 1); break;
    case KTCollageBring::Back: m_controller.framePlacement().bringToCollageFrameToIndex(frame, z - 1); break; // below 0 wraps and is refused
    case KTCollageBring::MostFront: m_controller.framePlacement().bringToCollageFrameToIndex(frame, m_controller.collageFrameVisibleCount() - 1); break;
    case KTCollageBring::MostBack: m_controller.framePlacement().bringToCollageFrameToIndex(frame, 0); break;
    }
}

double KTCollageInspectorAdapter::selectedFrameImageValueForInspectorViewController(KTCollagePhotoValue what)
{
    const KTCollageCollageFrameList selected = m_controller.framePlacement().selectedVisibleCollageFrames();
    // Without a selection the controls get neutral values: size 100, angle 0 and filter ratio 1.
    if (selected.isEmpty())
        return what == KTCollagePhotoValue::Size ? 100.0 : what == KTCollagePhotoValue::Angle ? 0.0 : 1.0;
    const KTCollageCollageFrameImage &slot = selected.first()->collageFrameImage();
    // A frame that still shows the default image reports a full filter ratio whatever its filter
    // holds. Size and angle are read from the slot even then.
    if (what == KTCollagePhotoValue::FilterApplicationRatio && slot.isDefaultImage())
        return 1.0;
    return valueOf(slot, what);
}

// Answers with a code: 0 for the front frame, 1 for the back one, 2 for one in between, 3 for the
// only visible frame and 4 for no selection. With three visible frames, positions 2, 1 and 0 give
// 0, 2 and 1.
int KTCollageInspectorAdapter::selectedCollageFrameZIndexPositionForInspectorViewController()
{
    const KTCollageCollageFrameList selected = m_controller.framePlacement().selectedVisibleCollageFrames();
    if (selected.isEmpty())
        return 4;
    const quint64 z = selected.first()->zIndex();
    // The count is unsigned, so this relies on at least one visible frame. The selection test
    // above comes first for that reason, as the selected frame is taken from the visible ones.
    const quint64 t = m_controller.collageFrameVisibleCount() - 1;
    if (z != 0 && z != t)
        return 2;
    if (z != 0)
        return 0;
    // Here the frame is at the back. If the front position is 0 too, it is the only one, and the
    // answer is 3.
    return z != t ? 1 : 3;
}

QImage KTCollageInspectorAdapter::selectedFrameImageForInspectorViewController()
{
    const KTCollageCollageFrameList selected = m_controller.framePlacement().selectedVisibleCollageFrames();
    // A null image stands for both no selection and a frame without a photo of its own, so the
    // caller cannot tell the two apart.
    if (selected.isEmpty() || selected.first()->collageFrameImage().isDefaultImage())
        return {};
    return selected.first()->collageFrameImage().frameImage();
}

QImage KTCollageInspectorAdapter::selectedFrameAutoAdjustmentImageForInspectorViewController()
{
    const KTCollageCollageFrameList selected = m_controller.framePlacement().selectedVisibleCollageFrames();
    if (selected.isEmpty() || selected.first()->collageFrameImage().isDefaultImage())
        return {};
    return selected.first()->collageFrameImage().autoAdjustmentFrameImage();
}

int KTCollageInspectorAdapter::selectedFrameImageFilterForInspectorViewController()
{
    const KTCollageCollageFrameList selected = m_controller.framePlacement().selectedVisibleCollageFrames();
    // -1 means there is no photo to read a filter from, either because nothing is selected or
    // because the frame shows the default image.
    if (selected.isEmpty() || selected.first()->collageFrameImage().isDefaultImage())
        return -1;
    return selected.first()->collageFrameImage().imageFilter().filter();
}

void KTCollageInspectorAdapter::inspectorRemoveFrameImage()
{
    if (m_controller.arrangement().isUseAllPhoto())
        return;
    // The strip is reloaded only after a photo was really taken out, because its check marks are
    // worked out from the photos in the frames and would otherwise still show the old state.
    if (m_controller.framePlacement().removeSelectedCollageFrameImage())
        if (KTCollageImageViewController *strip = m_controller.imageViewController())
            strip->reloadImageCollectionView();
}
