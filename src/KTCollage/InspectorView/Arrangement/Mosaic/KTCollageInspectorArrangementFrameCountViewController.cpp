// The frame-count panel of the random layouts.
#include "KTCollage/InspectorView/Arrangement/Mosaic/KTCollageInspectorArrangementFrameCountViewController.h"

#include "KTCollage/Common/KTCollageRandomTemplateGenerator.h"
#include "KTCollage/Common/KTCollageUndoManager.h"
#include "KTCollage/InspectorView/KTCollageInspectorControls.h"
#include "KTCommon/KTNumberUtil.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Keeps a slider, a spin box and m_currentFrameCount on one count and reports changes through the
// delegate's callbacks. Both controls feed frameCountControlAction, which opens an undo group at
// the first change of a drag and closes it at the release, with m_isChangeOnceInAction remembering
// the open group in between. The check box takes a separate path: its state is registered for undo
// here, and while it is on the count controls are disabled.
KTCollageUndoManager &undo() { return KTCollageUndoManager::shared(); }

// The stepper's field lets any text be typed; the end of editing turns it
// into a count by correctedFrameCount, so a wrong entry never blocks typing.
class FrameCountStepper : public KTEndMouseDownEventSendActionStepper {
public:
    using KTEndMouseDownEventSendActionStepper::KTEndMouseDownEventSendActionStepper;

protected:
    // Accepting everything leaves the correction to valueFromText; QSpinBox's own check would
    // refuse letters and full-width digits as they are typed.
    QValidator::State validate(QString &, int &) const override { return QValidator::Acceptable; }
    int valueFromText(const QString &text) const override
    {
        // value() is the count before the edit, so text that is no number brings that count back.
        return static_cast<int>(KTCollageInspectorArrangementFrameCountViewController::correctedFrameCount(
            text.trimmed(), value(), minimum(), maximum()));
    }
};
} // namespace

// The range and default depend on the layout alone. m_currentFrameCount copies m_default, which
// works because the header declares m_default before it.
KTCollageInspectorArrangementFrameCountViewController::KTCollageInspectorArrangementFrameCountViewController(
    KTCollageLayoutType layout, Delegate delegate)
    : m_view(new QWidget),
      m_minimum(static_cast<qint64>(layout == KTCollageLayoutTypeCenter ? KTCollageInspectorArrangementMinCenterFrameCount
                                                                        : KTCollageInspectorArrangementMinMosaicFrameCount)),
      m_maximum(static_cast<qint64>(layout == KTCollageLayoutTypeCenter ? KTCollageInspectorArrangementMaxCenterFrameCount
                                                                        : KTCollageInspectorArrangementMaxMosaicFrameCount)),
      m_default(static_cast<qint64>(layout == KTCollageLayoutTypeCenter
                                        ? KTCollageInspectorArrangementDefaultCenterFrameCount
                                        : KTCollageInspectorArrangementDefaultMosaicFrameCount)),
      m_currentFrameCount(m_default), m_delegate(std::move(delegate))
{
    m_view->setObjectName(layout == KTCollageLayoutTypeCenter ? QStringLiteral("KTCollageInspectorArrangementCenterView")
                                                              : QStringLiteral("KTCollageInspectorArrangementMosaicView"));
    auto *layoutBox = new QVBoxLayout(m_view);
    layoutBox->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("枠の数"), m_view));
    m_slider = new KTEndMouseDownEventSendActionSlider(Qt::Horizontal, m_view);
    m_slider->setObjectName(QStringLiteral("frameCountSlider"));
    m_slider->setRange(static_cast<int>(m_minimum), static_cast<int>(m_maximum));
    m_stepper = new FrameCountStepper(m_view);
    m_stepper->setObjectName(QStringLiteral("frameCountStepper"));
    m_stepper->setRange(static_cast<int>(m_minimum), static_cast<int>(m_maximum));
    // Without this the spin box would change its value at each typed digit, so typing 12 would
    // pass through 1.
    m_stepper->setKeyboardTracking(false);
    row->addWidget(m_slider, 1);
    row->addWidget(m_stepper);
    layoutBox->addLayout(row);
    m_checkBox = new QCheckBox(QStringLiteral("すべての写真を使う"), m_view);
    m_checkBox->setObjectName(QStringLiteral("useAllPhotoCheckBox"));
    layoutBox->addWidget(m_checkBox);
    layoutBox->addStretch();
    // The slider is also the context object, so the connection ends with the widget and the
    // captured this is not used after it.
    QObject::connect(m_slider, &KTEndMouseDownEventSendActionSlider::action, m_slider, [this] {
        frameCountControlAction(m_slider->value(), KTCollageInspectorControls::changeOf(m_slider->mouseDownEventStatus()));
    });
    QObject::connect(m_stepper, &KTEndMouseDownEventSendActionStepper::action, m_stepper, [this] {
        frameCountControlAction(m_stepper->value(), KTCollageInspectorControls::changeOf(m_stepper->mouseDownEventStatus()));
    });
    // clicked comes from the user and not from setChecked, so setting the state in code or by undo
    // does not run this action again.
    QObject::connect(m_checkBox, &QCheckBox::clicked, m_checkBox, [this](bool on) { useAllPhotoCheckBoxAction(on); });
    fixFrameCountControlValue(m_default);
}

KTCollageInspectorArrangementFrameCountViewController::~KTCollageInspectorArrangementFrameCountViewController()
{
    // Destroyed in mid-drag, the panel must close the group it opened, or later undo registrations
    // would land in it.
    if (m_isChangeOnceInAction)
        undo().endUndoGrouping();
    // The registered undo steps capture this and must not outlive it.
    undo().removeAllActionsWithTarget(this);
    // The QPointer is null if a parent has already deleted the view, and deleting null does
    // nothing.
    delete m_view.data();
}

// Shows a count without telling the delegate. The count must lie in the range: the widgets clamp
// it, m_currentFrameCount takes it as it is.
void KTCollageInspectorArrangementFrameCountViewController::fixFrameCountControlValue(qint64 count)
{
    // Blocked, because setting one control would otherwise send its action and re-enter
    // frameCountControlAction.
    const QSignalBlocker a(m_slider), b(m_stepper);
    m_slider->setValue(static_cast<int>(count));
    m_stepper->setValue(static_cast<int>(count));
    m_currentFrameCount = count;
}

qint64 KTCollageInspectorArrangementFrameCountViewController::correctedFrameCount(const QString &text, qint64 current,
                                                                                qint64 minimum, qint64 maximum)
{
    if (text.isEmpty() || !KTNumberUtil::isOnlyNumber(text))
        return current;
    qint64 count = 0;
    for (const uint c : text.toUcs4()) {
        // With a range of 5 to 30, "12" goes 1, 12 and stands; "45" goes 4, 45 and returns 30; "3"
        // ends as 3 and is raised to 5.
        count = count * 10 + QChar::digitValue(static_cast<char32_t>(c));
        if (count > maximum)
            return maximum; // also keeps a long run of digits from overflowing
    }
    return std::max(count, minimum);
}

// Dragging from 1 over 3 to 5 gives Live 3, which opens the group, Live 5, then EndOfDrag 5, which
// reports once more and closes it. A key or typed count opens and closes the group in one call.
void KTCollageInspectorArrangementFrameCountViewController::frameCountControlAction(qint64 a, KTCollageChange change)
{
    if (a < m_minimum || a > m_maximum)
        return;
    // An unchanged count makes no empty undo step. During a drag it must still pass, since the
    // release usually repeats the last live count and has to close the group.
    if (a == m_currentFrameCount && !m_isChangeOnceInAction)
        return;
    if (!m_isChangeOnceInAction)
        undo().beginUndoGrouping();
    m_isChangeOnceInAction = true;
    fixFrameCountControlValue(a);
    switch (change) {
    case KTCollageChange::ByKeyOrText:
    case KTCollageChange::EndOfDrag:
        if (m_delegate.didChangeFrameCount)
            m_delegate.didChangeFrameCount(change, a);
        // Cleared after the delegate has run, so that whatever it registers for undo falls inside
        // the group.
        m_isChangeOnceInAction = false;
        undo().endUndoGrouping();
        break;
    case KTCollageChange::Live:
        // The group stays open here; the next call finds the flag set and does not open a second
        // one.
        if (m_delegate.didChangeFrameCount)
            m_delegate.didChangeFrameCount(change, a);
        break;
    }
}

// The count goes back without didChangeFrameCount. Switching the box off does register an undo
// step and call didChangeUseAllPhotoState.
void KTCollageInspectorArrangementFrameCountViewController::resetControlToDefault()
{
    fixFrameCountControlValue(m_default);
    setUseAllPhotoCheckBoxState(0);
}

void KTCollageInspectorArrangementFrameCountViewController::useAllPhotoCheckBoxAction(bool on)
{
    // Joins the check box state and whatever useAllPhoto registers into one undo step.
    KTCollageUndoGroup group;
    setUseAllPhotoCheckBoxState(on ? 1 : 0);
    // Switching off has no call of its own; the delegate learns of it from
    // didChangeUseAllPhotoState.
    if (on && m_delegate.useAllPhoto)
        m_delegate.useAllPhoto();
}

// Takes 0 as off and other values as on. The click, the reset and undo all come through here, so
// the box, the enabled state of the controls and the delegate stay in step.
void KTCollageInspectorArrangementFrameCountViewController::setUseAllPhotoCheckBoxState(int state)
{
    const int opposite = state == 0 ? 1 : 0;
    // The step calls this method again with the other state, which in turn registers its own
    // opposite.
    undo().registerUndo(this, [this, opposite] { setUseAllPhotoCheckBoxState(opposite); });
    {
        const QSignalBlocker block(m_checkBox);
        m_checkBox->setChecked(state != 0);
    }
    // With one frame per photo the count is not the user's to set, so the controls work only while
    // the box is off.
    setFrameCountControlEnabled(state == 0);
    if (m_delegate.didChangeUseAllPhotoState)
        m_delegate.didChangeUseAllPhotoState();
}

// Greys the check box itself, apart from its checked state, and can be undone in the same way.
void KTCollageInspectorArrangementFrameCountViewController::setUseAllPhotoCheckBoxEnabled(bool enabled)
{
    const bool opposite = !enabled;
    undo().registerUndo(this, [this, opposite] { setUseAllPhotoCheckBoxEnabled(opposite); });
    m_checkBox->setEnabled(enabled);
}

bool KTCollageInspectorArrangementFrameCountViewController::isUseAllPhoto() const
{
    return m_checkBox->isChecked();
}

void KTCollageInspectorArrangementFrameCountViewController::setFrameCountControlEnabled(bool on)
{
    m_slider->setEnabled(on);
    m_stepper->setEnabled(on);
}
