// One design the print order can put on the picture side of the cards: its
// title in the pop-up, its file (empty for a design never saved) and the
// design window that shows it (none for a recent file). The main program
// builds the entries; windowOrderIndex is that window's place in the
// front-to-back order (0 frontmost), so the step can pick the frontmost.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <climits>

class KTNetPrintDesignSelectPopupData {
public:
    KTNetPrintDesignSelectPopupData() = default;
    KTNetPrintDesignSelectPopupData(const QString &dispName, const QString &designFilePath, QObject *windowController,
                                    int windowOrderIndex = INT_MAX)
        : dispName(dispName), designPath(designFilePath), windowController(windowController),
          windowOrderIndex(windowOrderIndex)
    {
    }

    QString dispName;
    QString designPath;
    QPointer<QObject> windowController;
    int windowOrderIndex = INT_MAX;
};
