// The values the inspector's continuous controls had when a drag began, so
// the end of the drag can register one undo step back to them. Each field
// holds its sentinel while no drag is under way.
#pragma once

#include "KTCollage/Common/KTCollageRandomTemplateGenerator.h"

class KTCollageInspectorControlStartValue {
public:
    static constexpr double frameSpaceBeforeActionValue() { return -1.0; }
    static constexpr double frameRoundBeforeActionValue() { return -1.0; }
    static constexpr double frameShadowBeforeActionValue() { return -1.0; }
    static constexpr double frameBlurBeforeActionValue() { return -1.0; }
    static constexpr double frameImageSizeBeforeActionValue() { return -1.0; }
    static constexpr double frameImageAngleBeforeActionValue() { return -1.0; }
    static constexpr double frameImageFilterApplicationRatioBeforeActionValue() { return -1.0; }
    static constexpr qint64 changeRandomTemplateVisibleFrameCountBeforeActionValue() { return -1; }

    double frameSpace = frameSpaceBeforeActionValue();
    double frameRound = frameRoundBeforeActionValue();
    double frameShadow = frameShadowBeforeActionValue();
    double frameBlur = frameBlurBeforeActionValue();
    double frameImageSize = frameImageSizeBeforeActionValue();
    double frameImageAngle = frameImageAngleBeforeActionValue();
    double frameImageFilterApplicationRatio = frameImageFilterApplicationRatioBeforeActionValue();
    KTCollageRateLayout mosaicFrameRatePoints;
    KTCollageRateLayout centerFrameRatePoints;
    qint64 changeRandomTemplateVisibleFrameCount = changeRandomTemplateVisibleFrameCountBeforeActionValue();
};
