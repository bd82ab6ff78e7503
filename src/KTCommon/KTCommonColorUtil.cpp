// Shared interface colours.
#include "KTCommon/KTCommonColorUtil.h"

#include "KTCommon/KTAssetColor.h"
#include "KTCommon/KTSystemUtil.h"

#include <QGuiApplication>
#include <QPalette>

// Supplies interface colours from three sources: catalogue entries of the main bundle, fixed greys
// and the application palette. The macro writes one accessor per catalogue colour, each a plain
// look-up by name. Nothing is cached here, so a colour fetched again after an appearance change is
// current, while a QColor kept by the caller is not updated.
#define KT_ASSET_COLOR(operation, asset)                                                             \
    QColor KTCommonColorUtil::operation() { return KTAssetColor::fetchAssetColor(QStringLiteral(asset)); }

// Method and catalogue names are given separately because they can differ:
// contactFloatingSectionViewColor reads "KTCMFloatingSectionViewColor". Renaming a method
// therefore must not touch its string.
KT_ASSET_COLOR(stampCollectionViewBackgroundColor, "StampCollectionViewBackgroundColor")
KT_ASSET_COLOR(stampCategoryBackgroundColor, "StampCategoryBackgroundColor")
KT_ASSET_COLOR(stampSubCategoryBackgroundColor, "StampSubCategoryBackgroundColor")
KT_ASSET_COLOR(templateSelectorCollectionViewSectionHeaderColor, "TemplateSelectorCollectionViewSectionHeaderColor")
KT_ASSET_COLOR(layerImageViewBorderColor, "LayerImageViewBorderColor")
KT_ASSET_COLOR(detailListSelectedDisclosureForegroundColor, "KTCMDetailListSelectedDisclosureForegroundColor")
KT_ASSET_COLOR(detailListNotSelectedDisclosureForegroundColor, "KTCMDetailListNotSelectedDisclosureForegroundColor")
KT_ASSET_COLOR(deteilListViewBackgroundColor, "DetailListViewBackgroundColor")
KT_ASSET_COLOR(indexViewHeaderBackgroundColor, "IndexViewHeaderBackgroundColor")
KT_ASSET_COLOR(contactFloatingSectionViewColor, "KTCMFloatingSectionViewColor")
KT_ASSET_COLOR(flatTableRowViewChildActiveBackgroundColor, "FlatTableRowViewChildActiveBackgroundColor")
KT_ASSET_COLOR(flatTableRowViewChildInactiveBackgroundColor, "FlatTableRowViewChildInactiveBackgroundColor")
KT_ASSET_COLOR(flatTableRowViewParentActiveBackgroundColor, "FlatTableRowViewParentActiveBackgroundColor")
KT_ASSET_COLOR(flatTableRowViewParentInactiveBackgroundColor, "FlatTableRowViewParentInactiveBackgroundColor")
KT_ASSET_COLOR(jointNameDetailPopOverViewPlaceholderColor, "JointNameDetailPopOverViewPlaceholderColor")
KT_ASSET_COLOR(aboutPanelTopBoxColor, "AboutPanelTopBoxColor")
KT_ASSET_COLOR(aboutPanelBottomBoxColor, "AboutPanelBottomBoxColor")
KT_ASSET_COLOR(encodeManagerBackgroundColor, "EncodeManagerBackgroundColor")
KT_ASSET_COLOR(dividerColor, "DividerColor")
KT_ASSET_COLOR(designViewMaskColor, "DesignViewMaskColor")
KT_ASSET_COLOR(designViewBackgroundColor, "DesignViewBackgroundColor")
#undef KT_ASSET_COLOR

QColor KTCommonColorUtil::color255WithRedGreenBlueAlpha(double red, double green, double blue, double alpha)
{
    // Scales to the 0 to 1 range Qt expects, so 170 becomes about 0.667. Alpha is passed on
    // unscaled; one outside 0 to 1 makes Qt return an invalid colour.
    return QColor::fromRgbF(float(red / 255.0), float(green / 255.0), float(blue / 255.0), float(alpha));
}

QColor KTCommonColorUtil::netPrintDesignPreviewImageViewBackgroundColor()
{
    return color255WithRedGreenBlueAlpha(170, 170, 170, 1);
}

QColor KTCommonColorUtil::ktcmDVButtonMouseOverColor()
{
    // One grey level feeds all three channels, so the result is neutral: 35 is about 0.137 and 236
    // about 0.925.
    const double grey = KTSystemUtil::isCurrentEffectiveAppearanceDark() ? 35 : 236;
    return color255WithRedGreenBlueAlpha(grey, grey, grey, 1);
}

QColor KTCommonColorUtil::ktcmDVButtonHighlightColor()
{
    // Stays darker than the mouse-over grey in both appearances (20 against 35, 220 against 236),
    // so the two states remain distinguishable.
    const double grey = KTSystemUtil::isCurrentEffectiveAppearanceDark() ? 20 : 220;
    return color255WithRedGreenBlueAlpha(grey, grey, grey, 1);
}

QColor KTCommonColorUtil::contactManagerControlTextColor()
{
    // The palette belongs to a GUI application. With no application object, or only a console one,
    // the cast gives null and black is returned instead.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QColor(Qt::black);
    return QGuiApplication::palette().color(QPalette::WindowText);
}
