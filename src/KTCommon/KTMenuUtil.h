// Menu items whose titles are drawn in a given font at a fitting size (the
// font menus), and the fitting itself.
#pragma once

#include <QAction>
#include <QFont>
#include <QString>

class KTMenuUtil {
public:
    // An item titled in the named font at the size whose laid-out height meets
    // `height` points; its data is the named font at 12 points.
    static QAction *createAttributeTitleMenuItemFontNameAttributedTitleHeight(const QString &menuTitle,
                                                                             const QString &fontName,
                                                                             int height, QObject *parent = nullptr);
    // The size, stepping 0.01 points from the font's own size, at which the
    // text's laid-out height (in points) crosses fixHeight. A text that lays
    // out to no height keeps the font's size.
    static double fontSizeWithAttributedStrFixHeight(const QString &text, const QFont &font, long fixHeight);
    // An item titled in the display font at the display size; its data is the
    // font named by fontName at 12 points.
    static QAction *createAttributeTitleMenuItemDisplayFontNameDisplayFontSizeFontName(
        const QString &menuTitle, const QString &displayFontName, double displayFontSize, const QString &fontName,
        QObject *parent = nullptr);

    // The laid-out height of the text in the font, in points.
    static double layoutHeight(const QString &text, const QFont &font);
};
