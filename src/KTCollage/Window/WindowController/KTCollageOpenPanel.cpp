// The collage's open panel: the files-and-folders panel or a file dialog
// over the collage window, filtered to the photo types it reads.
#include "KTCollage/Window/WindowController/KTCollageOpenPanel.h"

#include "KTCollage/Common/KTCollageDraggingOperation.h"
#include "Platform/UI/FilesAndFoldersPanel.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace {

// The runner is a function-local static, created on first use and shared by every panel object.
// While it is empty it tests false, which is how run() chooses the real dialogs.
KTCollageOpenPanel::Runner &openPanelRunner()
{
    static KTCollageOpenPanel::Runner runner;
    return runner;
}

QStringList photoNameFilters()
{
    QStringList patterns;
    // The extensions png and jpg become "*.png" and "*.jpg"; after sorting, the filter reads "写真
    // (*.jpg *.png)" whatever order they came in.
    for (const QString &e : KTCollageDraggingOperation::acceptImageExtentions())
        patterns.append(QStringLiteral("*.") + e);
    patterns.sort();
    return {QStringLiteral("写真 (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

} // namespace

void KTCollageOpenPanel::setRunner(Runner runner)
{
    openPanelRunner() = std::move(runner);
}

void KTCollageOpenPanel::startInPicturesFolderIfUnset()
{
    // A folder kept from an earlier run is left alone.
    if (m_openPanelURL.isEmpty())
        m_openPanelURL = QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

QList<QUrl> KTCollageOpenPanel::run(const KTCollageOpenPanelRequest &request)
{
    // This copy goes in as the start folder and comes back as the folder to remember; a runner may
    // change it through the pointer.
    QUrl folder = m_openPanelURL;
    QList<QUrl> urls;
    if (openPanelRunner()) {
        urls = openPanelRunner()(m_parent, request, &folder);
    } else {
        if (request.allowsFolders) {
            // Photos and folders of photos, chosen together.
            vp::FilesAndFoldersPanel panel(m_parent, QStringLiteral("写真を選択"), folder.toLocalFile());
            panel.setNameFilters(photoNameFilters());
            if (panel.exec() == QDialog::Accepted)
                urls = panel.chosenUrls();
            folder = QUrl::fromLocalFile(panel.directory().absolutePath());
        } else {
            QFileDialog panel(m_parent, QStringLiteral("写真を選択"), folder.toLocalFile());
            panel.setNameFilters(photoNameFilters());
            panel.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
            if (panel.exec() == QDialog::Accepted)
                urls = panel.selectedUrls();
            // The directory is read after a cancel too, so browsing without choosing still moves
            // the next panel's start folder.
            folder = QUrl::fromLocalFile(panel.directory().absolutePath());
        }
    }
    m_openPanelURL = folder;
    return urls;
}
