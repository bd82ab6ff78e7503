// The photo-frame tab ("写真枠"): sliders for the space between frames,
// the rounding of their corners, their shadow and the blur of their edge,
// shared by every frame of the collage.
#pragma once

#include "KTCollage/InspectorView/KTCollageInspectorDelegate.h"
#include "KTCommon/KTEndMouseDownEventSendAction.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class KTCollageInspectorPhotoFrameTabViewController {
public:
    KTCollageInspectorPhotoFrameTabViewController(KTCollageInspectorViewControllerDelegate *delegate,
                                                  KTCollageInspectorViewControllerDataSource *dataSource);
    ~KTCollageInspectorPhotoFrameTabViewController();

    QWidget *view() const { return m_view; }
    KTEndMouseDownEventSendActionSlider *slider(KTCollageFrameStyle style) const { return m_sliders.value(style); }
    // The sliders show the first frame's values.
    void fixSliderValueForCollageFrame();

private:
    QPointer<QWidget> m_view;
    QMap<KTCollageFrameStyle, KTEndMouseDownEventSendActionSlider *> m_sliders;
    KTCollageInspectorViewControllerDelegate *m_delegate;
    KTCollageInspectorViewControllerDataSource *m_dataSource;
};
