// The date helpers' alert for a formatting error. It sits with the widget
// helpers so that the other date helpers (KTDateUtil) need no widgets.
#pragma once

#include <QString>

#include <memory>

class QMessageBox;

class KTDateUtilAlert {
public:
    KTDateUtilAlert() = delete;

    // An alert, not shown, for the generic formatting error (code 2048), with the
    // buttons "OK" (1000) and "delete Set Value" (1001, localised) and the message;
    // the caller runs it.
    static std::unique_ptr<QMessageBox> alertWithFormattingErrorDescription(const QString &message);
};
