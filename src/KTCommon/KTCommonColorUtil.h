// The interface colours shared by several windows: named colours of the main
// bundle's catalogue (light and dark values) and a few computed ones. An
// invalid colour means the catalogue lacks the name (nothing is drawn).
#pragma once

#include <QColor>

class KTCommonColorUtil {
public:
    static QColor stampCollectionViewBackgroundColor();
    static QColor stampCategoryBackgroundColor();
    static QColor stampSubCategoryBackgroundColor();
    static QColor templateSelectorCollectionViewSectionHeaderColor();
    static QColor layerImageViewBorderColor();
    // Grey 170 in any appearance.
    static QColor netPrintDesignPreviewImageViewBackgroundColor();
    static QColor detailListSelectedDisclosureForegroundColor();
    static QColor detailListNotSelectedDisclosureForegroundColor();
    static QColor deteilListViewBackgroundColor();
    static QColor indexViewHeaderBackgroundColor();
    static QColor contactFloatingSectionViewColor();
    // Grey 35 in a dark appearance, 236 otherwise (asked at every call).
    static QColor ktcmDVButtonMouseOverColor();
    // Grey 20 in a dark appearance, 220 otherwise.
    static QColor ktcmDVButtonHighlightColor();
    // The system's label text colour.
    static QColor contactManagerControlTextColor();
    static QColor flatTableRowViewChildActiveBackgroundColor();
    static QColor flatTableRowViewChildInactiveBackgroundColor();
    static QColor flatTableRowViewParentActiveBackgroundColor();
    static QColor flatTableRowViewParentInactiveBackgroundColor();
    static QColor jointNameDetailPopOverViewPlaceholderColor();
    static QColor aboutPanelTopBoxColor();
    static QColor aboutPanelBottomBoxColor();
    static QColor encodeManagerBackgroundColor();
    static QColor dividerColor();
    static QColor designViewMaskColor();
    static QColor designViewBackgroundColor();

    // Red, green and blue on 0 to 255, alpha on 0 to 1.
    static QColor color255WithRedGreenBlueAlpha(double red, double green, double blue, double alpha);
};
