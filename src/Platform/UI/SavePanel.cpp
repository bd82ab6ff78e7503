// The save panel: a Qt file dialog whose accept() first asks the shared
// validator about the chosen path and stays open with its message if refused.

#include "Platform/UI/SavePanel.h"
#include "Platform/Foundation/ErrorTexts.h"
#include "Platform/UI/FileDialogSetUp.h"

#include <QDir>
#include <QFileInfo>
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

void SavePanel::proposeFile(const QString &path)
{
    const QFileInfo file(QDir::current().absoluteFilePath(path));
    QString folder = file.absolutePath();
    // A folder that is not there yet (a fresh home without its documents
    // folder) would leave the panel where it was, with the whole path as the name.
    while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
        folder = QFileInfo(folder).absolutePath();
    setDirectory(folder);
    selectFile(QDir(folder).filePath(file.fileName()));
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
            QMessageBox box(QMessageBox::Warning, windowTitle(), vp::presentableDescription(error), QMessageBox::Ok, this);
            box.setObjectName(QStringLiteral("SavePanelRefusal"));
            box.setInformativeText(vp::presentableFailureReason(error));
            box.exec();
            return;
        }
    }
    QFileDialog::accept();
}

} // namespace vp
