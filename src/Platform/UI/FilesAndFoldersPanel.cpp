// The open panel that takes files and folders together.
#include "Platform/UI/FilesAndFoldersPanel.h"
#include "Platform/UI/FileDialogSetUp.h"

#include <QFileInfo>

namespace vp {

FilesAndFoldersPanel::FilesAndFoldersPanel(QWidget *parent, const QString &title, const QString &folder)
    : QFileDialog(parent, title, folder)
{
    setObjectName(QStringLiteral("FilesAndFoldersPanel"));
    // The desktop's own panel cannot take both kinds at once.
    prepareFileDialog(*this);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
}

void FilesAndFoldersPanel::accept()
{
    const QStringList files = selectedFiles();
    bool folder = false;
    for (const QString &f : files)
        folder = folder || QFileInfo(f).isDir();
    if (!folder) {
        // Only files: the panel's own checks, and its choice, as usual.
        QFileDialog::accept();
        if (result() == QDialog::Accepted)
            m_chosen = selectedUrls();
        return;
    }
    // A folder chosen with 開く is taken as it is, with the other entries.
    m_chosen.clear();
    for (const QString &f : files)
        if (QFileInfo::exists(f))
            m_chosen << QUrl::fromLocalFile(f);
    if (m_chosen.isEmpty())
        return;
    QDialog::accept();
}

} // namespace vp
