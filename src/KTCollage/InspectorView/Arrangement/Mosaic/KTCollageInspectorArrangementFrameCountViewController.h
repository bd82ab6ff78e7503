// The frame-count panel of the mosaic and centre layouts: a slider and a
// stepper (whose field takes typed counts, full-width digits too, and
// corrects them at the end of editing) that always show the same
// count, and the check box that makes one frame per photo instead. While
// the mouse drags the slider or holds the stepper every count is applied
// at once in one open undo group that the release closes; a count by key
// or typing is one undo step.
#pragma once

#include "KTCollage/InspectorView/KTCollageInspectorDelegate.h"
#include "KTCommon/KTEndMouseDownEventSendAction.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;

class KTCollageInspectorArrangementFrameCountViewController {
public:
    struct Delegate {
        std::function<void(KTCollageChange, qint64)> didChangeFrameCount;
        std::function<void()> useAllPhoto;
        std::function<void()> didChangeUseAllPhotoState;
    };
    // The mosaic (1 to 30, default 1) or the centre layout (5 to 30, default 5).
    KTCollageInspectorArrangementFrameCountViewController(KTCollageLayoutType layout, Delegate delegate);
    ~KTCollageInspectorArrangementFrameCountViewController();

    QWidget *view() const { return m_view; }
    KTEndMouseDownEventSendActionSlider *frameCountSlider() const { return m_slider; }
    KTEndMouseDownEventSendActionStepper *frameCountStepper() const { return m_stepper; }
    QCheckBox *useAllPhotoCheckBox() const { return m_checkBox; }
    qint64 currentFrameCount() const { return m_currentFrameCount; }
    qint64 minimumCount() const { return m_minimum; }
    qint64 maximumCount() const { return m_maximum; }
    qint64 defaultCount() const { return m_default; }

    void fixFrameCountControlValue(qint64 count);
    // The count that typed text ends as: digits of any script within the
    // range stand, below or above it the nearest end; empty or other text
    // gives current back.
    static qint64 correctedFrameCount(const QString &text, qint64 current, qint64 minimum, qint64 maximum);
    void resetControlToDefault();
    void setUseAllPhotoCheckBoxState(int state);
    void setUseAllPhotoCheckBoxEnabled(bool enabled);
    bool isUseAllPhoto() const;

private:
    void frameCountControlAction(qint64 count, KTCollageChange change);
    void useAllPhotoCheckBoxAction(bool on);
    void setFrameCountControlEnabled(bool on);

    QPointer<QWidget> m_view;
    KTEndMouseDownEventSendActionSlider *m_slider = nullptr;
    KTEndMouseDownEventSendActionStepper *m_stepper = nullptr;
    QCheckBox *m_checkBox = nullptr;
    qint64 m_minimum, m_maximum, m_default;
    qint64 m_currentFrameCount;
    bool m_isChangeOnceInAction = false;
    Delegate m_delegate;
};
