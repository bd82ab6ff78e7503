// The collage window's two alerts, returned unshown: a photo file that
// cannot be read, and a choice that holds no photo.
#pragma once

#include <QMessageBox>
#include <QUrl>

#include <memory>

namespace KTCollageAlert {
std::unique_ptr<QMessageBox> unreadableImageAlert(const QUrl &url);
std::unique_ptr<QMessageBox> notFoundImageAlert();
// Shows the alert as a sheet on window (not blocking); it deletes itself.
void showSheet(std::unique_ptr<QMessageBox> alert, QWidget *window);
} // namespace KTCollageAlert
