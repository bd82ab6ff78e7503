// What the inspector's tabs report to the collage window controller and
// what they ask it. Changes of a continuous control come in three kinds:
// live while dragging (no undo), at the end of a drag (one undo step back
// to the value the drag started from) and by key or typing (one undo step).
#pragma once

#include "KTCollage/InspectorView/Arrangement/Template/KTCollageTemplateList.h"

#include <QImage>
#include <QSizeF>

enum class KTCollageFrameStyle { Space, Round, Shadow, Blur };
enum class KTCollagePhotoValue { Size, Angle, FilterApplicationRatio };
// The layout modes of the arrangement tab.
enum KTCollageLayoutType : int { KTCollageLayoutTypeTemplate = 0, KTCollageLayoutTypeMosaic = 1, KTCollageLayoutTypeCenter = 2 };
enum class KTCollageBring { Front, Back, MostFront, MostBack };
enum class KTCollageChange { Live, EndOfDrag, ByKeyOrText };

class KTCollageInspectorViewControllerDelegate {
public:
    virtual ~KTCollageInspectorViewControllerDelegate() = default;
    // Arrangement tab.
    virtual void inspectorDidChangeAspectRatio(QSizeF ratio) = 0;
    virtual void inspectorReverseAspectRatio() = 0;
    virtual void inspectorDidSelectTemplate(const KTCollageTemplate &t) = 0;
    virtual void inspectorDidChangeFrameCount(KTCollageLayoutType layout, KTCollageChange change, double count) = 0;
    virtual void inspectorUseAllPhoto(KTCollageLayoutType layout) = 0;
    virtual void inspectorFrameRandomRotate() = 0;
    virtual void inspectorResetFrameRotate() = 0;
    // Photo-frame tab.
    virtual void inspectorDidChangeFrameStyle(KTCollageFrameStyle style, KTCollageChange change, double value) = 0;
    // Effect tab.
    virtual void inspectorDidChangeImageValue(KTCollagePhotoValue what, KTCollageChange change, double value) = 0;
    virtual void inspectorDidChangeImageFilter(int filter) = 0;
    virtual void inspectorBringSelectedCollageFrame(KTCollageBring where) = 0;
    virtual void inspectorRemoveFrameImage() = 0;
};

class KTCollageInspectorViewControllerDataSource {
public:
    virtual ~KTCollageInspectorViewControllerDataSource() = default;
    virtual QSizeF aspectRatioForInspectorViewController() = 0;
    virtual qint64 frameCountForInspectorViewController() = 0;
    virtual double collageFrameStyleForInspectorViewController(KTCollageFrameStyle style) = 0;
    // Without a selected visible frame: size 100, angle 0, ratio 1.
    virtual double selectedFrameImageValueForInspectorViewController(KTCollagePhotoValue what) = 0;
    // 0 on top, 1 at the bottom, 2 between, 3 the only frame; 4 without selection.
    virtual int selectedCollageFrameZIndexPositionForInspectorViewController() = 0;
    // Null for none or the placeholder.
    virtual QImage selectedFrameImageForInspectorViewController() = 0;
    virtual QImage selectedFrameAutoAdjustmentImageForInspectorViewController() = 0;
    // -1 for none or the placeholder.
    virtual int selectedFrameImageFilterForInspectorViewController() = 0;
};
