// The save panel: a Qt file dialog whose accept() first asks the shared
// validator about the chosen path and stays open with its message if refused.

#include "Platform/UI/SavePanel.h"
#include "Platform/UI/FileDialogSetUp.h"

#include <QMessageBox>

namespace vp {

namespace {
SavePanel::Validator &sharedValidator()
{
    static SavePanel::Validator v;
    return v;
}
} // namespace

void SavePanel::setValidator(Validator validator) { sharedValidator() = std::move(validator); }
const SavePanel::Validator &SavePanel::validator() { return sharedValidator(); }

SavePanel::SavePanel(QWidget *parent, const QString &title) : QFileDialog(parent, title)
{
    prepareFileDialog(*this);
    setAcceptMode(QFileDialog::AcceptSave);
}

bool SavePanel::validatePath(const QString &path, Error *error)
{
    const Validator &v = sharedValidator();
    return !v || v(path, error);
}

void SavePanel::accept()
{
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
        Error error;
        if (!validatePath(files.constFirst(), &error)) {
            // The panel stays open so that the user can pick another folder.
            QMessageBox box(QMessageBox::Warning, windowTitle(), error.localizedDescription(), QMessageBox::Ok, this);
            box.setObjectName(QStringLiteral("SavePanelRefusal"));
            box.setInformativeText(error.localizedFailureReason());
            box.exec();
            return;
        }
    }
    QFileDialog::accept();
}

} // namespace vp
