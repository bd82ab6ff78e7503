// The collage's named colours and pictures.
#pragma once

#include <QColor>
#include <QImage>

namespace KTCollageAssetsColor {
QColor collageFrameHighlightColor();
QColor collageEditViewSelectedFrameBorderColor();
QColor collageEditViewWhiteAreaOutsideTransparentMaskColor();
QColor collageEditViewBackgroundColor();
QColor collageInspectorArrangementTemplateFrameColor();
QColor collageInspectorArrangementTemplateSelectedFrameColor();
QColor collageInspectorArrangementTemplateSelectedBackgroundColor();
QColor collageImageCollectionViewPlacedMarkColor();
QColor collageInspectorFilterCollectionViewItemTextColor();
QColor collageInspectorFilterCollectionViewItemHighlightTextColor();
QColor collageInspectorFilterCollectionViewItemBackgroundColor();
QColor collageInspectorFilterCollectionViewItemHighlightBackgroundColor();
} // namespace KTCollageAssetsColor

namespace KTCollageAssetsImage {
// The picture an empty frame shows (never part of the finished collage).
const QImage &collageFrameDefaultImage();
} // namespace KTCollageAssetsImage
