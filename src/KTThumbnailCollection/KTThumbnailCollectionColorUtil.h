// The colours of the template selector's keyword-list button, named colours
// of the colour catalogue (each with a value of its own when the catalogue
// lacks it).
#pragma once

#include <QColor>

class KTThumbnailCollectionColorUtil {
public:
    KTThumbnailCollectionColorUtil() = delete;

    static QColor keywordListButtonColor();
    static QColor keywordListButtonHighlightedColor();
    static QColor keywordListButtonTitleColor();
    static QColor keywordListButtonHighlightedTitleColor();
    static QColor keywordListButtonDisabledTitleColor();
};
