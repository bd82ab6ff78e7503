// What the application delegate keeps for the rest of the program: the
// folders of this run, the last folders of the panels, and the flags the
// document controller, the wizard and the windows read.
#pragma once

#include <QDateTime>
#include <QString>

struct KTAppState {
    QDateTime startUpTime;
    QString documentPath;
    QString assignInfoPath;
    QString documentLastPath;
    QString pictureLastPath;
    bool inQuickStart = false;
    bool isShowVoxulonWindow = false;
    bool lockOpenDoc = false;
    bool clearSyncPair = false;
    bool stopShowOpenPanel = false;
    bool stopShowStartPanel = false;
    bool tabbarNewDocument = false;
    // applicationDidFinishLaunching has run.
    bool launched = false;
};
