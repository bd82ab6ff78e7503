// The two alerts of the sync helpers (KTSyncUtil) for a sync or a vCard read
// refused under the Japanese calendar; with the sync windows, so that the
// sync engine needs no widgets.
#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

class KTSyncUtilAlerts {
public:
    KTSyncUtilAlerts() = delete;

    static std::unique_ptr<QMessageBox> createSyncInterruptedByJapaneseCalendarAlert();
    static std::unique_ptr<QMessageBox> createLoadvCardInterruptedByJapaneseCalendarAlertWithFileName(
        const QString &fileName);
};
