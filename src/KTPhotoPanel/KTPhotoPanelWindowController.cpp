#include "KTPhotoPanel/KTPhotoPanelWindowController.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

KTPhotoPanelWindowController *KTPhotoPanelWindowController::sharedInstance()
{
    static QPointer<KTPhotoPanelWindowController> shared;
    if (!shared)
        shared = new KTPhotoPanelWindowController(qApp);
    return shared;
}

void KTPhotoPanelWindowController::setDelegate(Delegate delegate, const QObject *owner)
{
    m_delegate = std::move(delegate);
    m_owner = owner;
}

QString KTPhotoPanelWindowController::picturesDirectory()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

void KTPhotoPanelWindowController::showWindow()
{
    if (!m_window) {
        auto *panel = new QFileDialog(nullptr, QStringLiteral("写真"), picturesDirectory(),
                                      QStringLiteral("画像 (*.jpg *.jpeg *.png *.gif *.bmp *.tif *.tiff *.webp *.heic)"));
        panel->setFileMode(QFileDialog::ExistingFile);
        panel->setWindowModality(Qt::NonModal);
        panel->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(panel, &QFileDialog::fileSelected, this, &KTPhotoPanelWindowController::chooseFile);
        m_window = panel;
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void KTPhotoPanelWindowController::chooseFile(const QString &path)
{
    if (!path.isEmpty() && m_delegate && m_owner)
        m_delegate(path);
}
