// The open panel: the document families the program reads as name filters
// (address books, designs, the import formats), starting in the folder used
// last ("OPENPANEL_CURDIR") with the family chosen last ("OPENPANEL_OPENTYPE").
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

class KTOpenPanel {
public:
    // The name filters of an open mode: 0 every family, 1 address books and
    // import formats, 2 designs, 3 current designs only.
    static QStringList nameFilters(int mode);
    // Runs the panel; the chosen file, or empty when cancelled.
    static QString runModalOpenPanel(int mode, QWidget *parent = nullptr);
};
