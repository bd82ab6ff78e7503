// The open panels of the program: a non-native file panel with the
// accessory (document type and encoding) set up for the open mode, starting
// in the folder used last ("OPENPANEL_CURDIR"), restored after every run.
#pragma once

#include <QString>

class QFileDialog;
class QWidget;

class KTOpenPanel {
public:
    // Prepares the panel for the controller's open mode (or the wizard):
    // one existing file, the accessory attached and its type chosen.
    static void prepareOpenPanel(QFileDialog &panel);
    // After a run: the folder stored, the accessory back at rest.
    static void disorganizeOpenPanel(QFileDialog &panel);
    // Prepares, runs and restores a panel; the chosen file, or empty when
    // cancelled or while panels are suppressed.
    static QString runModalOpenPanel(QWidget *parent = nullptr);
};
