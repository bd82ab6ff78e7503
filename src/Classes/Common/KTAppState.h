// What the application delegate keeps for the rest of the program: the
// folders of this run, the last folders of the panels, and the flags the
// document controller, the wizard and the windows read.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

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
    // Files asked to open while the first-run wizard held every open; they
    // open when the wizard closes.
    QStringList filesHeldByQuickStart;
    // applicationDidFinishLaunching has run.
    bool launched = false;
};
