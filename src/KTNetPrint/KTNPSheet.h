// Sheets of the print-order window: an alert or a dialog shown modal to one
// window only, whose end reaches a handler with the alert's return code
// (1000 for the first button, 1001 for the second; 0 when it was closed
// without one). The sheet is deleted once it has ended.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QMessageBox;
class QWidget;

void KTNPBeginAlertSheet(std::unique_ptr<QMessageBox> alert, QWidget *window, std::function<void(int code)> done);
// A dialog shown as a sheet; `done` gets its result code.
void KTNPBeginDialogSheet(QDialog *sheet, QWidget *window, std::function<void(int code)> done);
// Ends the sheet shown on the window, if any, without calling its handler.
void KTNPCloseAttachedSheet(QWidget *window);
// The sheet shown on the window, or null.
QDialog *KTNPAttachedSheet(QWidget *window);
