// The effect tab ("効果") for the selected frame's photo: zoom, turn,
// stacking order, one of the eleven filters (shown as previews of the
// photo) with its strength, and taking the photo out. A notice covers the
// controls while no frame with a photo is selected.
#pragma once

#include "KTCollage/InspectorView/KTCollageInspectorDelegate.h"
#include "KTCommon/KTEndMouseDownEventSendAction.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

class KTCollageInspectorEffectTabViewController {
public:
    KTCollageInspectorEffectTabViewController(KTCollageInspectorViewControllerDelegate *delegate,
                                              KTCollageInspectorViewControllerDataSource *dataSource);
    ~KTCollageInspectorEffectTabViewController();

    QWidget *view() const { return m_view; }
    KTEndMouseDownEventSendActionSlider *imageSizeSlider() const { return m_sizeSlider; }
    KTEndMouseDownEventSendActionSlider *imageAngleSlider() const { return m_angleSlider; }
    KTEndMouseDownEventSendActionSlider *filterApplicationRatioSlider() const { return m_ratioSlider; }
    QListWidget *filterCollectionView() const { return m_filters; }
    QPushButton *removeImageButton() const { return m_removeButton; }
    QPushButton *bringButton(KTCollageBring where) const;
    QLabel *notSelectedFrameWithPhotoView() const { return m_notice; }

    // Refreshes every control from the selected frame (after undo, redo,
    // placement and shuffling).
    void fixConrolsForCollageFrame();
    void adjustBringButtonsEnabledToCollageFrame();
    void setRemoveImageButtonAllowed(bool allowed);

private:
    void refresh(bool reloadPreviews);
    void reloadFilterPreviews();
    void fixSelectedFilterForCollageFrame();
    void switchEnabledFilterApplicationControl(int filter);

    QPointer<QWidget> m_view;
    KTCollageInspectorViewControllerDelegate *m_delegate;
    KTCollageInspectorViewControllerDataSource *m_dataSource;
    KTEndMouseDownEventSendActionSlider *m_sizeSlider = nullptr;
    KTEndMouseDownEventSendActionSlider *m_angleSlider = nullptr;
    KTEndMouseDownEventSendActionSlider *m_ratioSlider = nullptr;
    QSpinBox *m_ratioField = nullptr;
    QListWidget *m_filters = nullptr;
    QPushButton *m_bring[4] = {};
    QPushButton *m_removeButton = nullptr;
    QLabel *m_notice = nullptr;
    QWidget *m_controls = nullptr;
    bool m_removeAllowed = true;
    vp::ScopedObserver m_selectObserver;
    vp::ScopedObserver m_imageObserver;
};
