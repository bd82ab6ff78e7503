// The customisation palette of a toolbar: which items show and in which
// order (check boxes in a list that can be reordered), how the items show
// (icon and text, icon only, text only) and, where the toolbar offers it,
// the small size. The toolbar applies and keeps what the user chose.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

struct KTToolbarPaletteItem {
    QString identifier;
    QString label;
    bool visible = true;
};

struct KTToolbarPaletteChoice {
    QStringList visibleIdentifiers; // in the chosen order
    int displayMode = 1;            // 1 icon and text, 2 icon only, 3 text only
    bool smallSize = false;
};

class KTToolbarCustomizationPalette {
public:
    // The palette as a modal dialog named objectName; the choice, or none on Cancel.
    // offerSmallSize: whether the small-size box is shown.
    static std::optional<KTToolbarPaletteChoice> run(QWidget *parent, const QString &objectName,
                                                     const QList<KTToolbarPaletteItem> &items, int displayMode,
                                                     bool smallSize, bool offerSmallSize);
};
