// The print order's alerts, built unshown; the caller shows them as sheets.
// The first button answers 1000, the second 1001 (KTAlert::returnCode).
#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

class KTNetPrintErrorAlert {
public:
    static std::unique_ptr<QMessageBox> createDescriptionViewBackDesignPrintAlert();
    static std::unique_ptr<QMessageBox> createOpenPostCardSizeDesignAlert();
    static std::unique_ptr<QMessageBox> createSelectFrontDesignAlert();
    static std::unique_ptr<QMessageBox> createSelectLabelDesignAlert();
    // Retry, Cancel.
    static std::unique_ptr<QMessageBox> createRetryErrorAlertStyle(const QString &message, int style);
    // Interrupt, Don't interrupt.
    static std::unique_ptr<QMessageBox> createInterruptionAlertStyle(const QString &message, int style);
};
