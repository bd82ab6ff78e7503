// The download's windows over Qt Widgets.
#include "KVMTDownload/KVMTDownloadWindow.h"

#include "Platform/Foundation/Bundle.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString text(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }

constexpr int kProgressSteps = 1000;

} // namespace

KVMTDownloadWindow::~KVMTDownloadWindow()
{
    // Deleting the dialog also deletes its child label, bar and buttons. The QPointer is null if
    // no window was ever built, and the delete then does nothing.
    delete m_window;
}

std::optional<QString> KVMTDownloadWindow::chooseSavePath(const QString &proposedName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QFileDialog panel(nullptr, text("KVMTDownloadLabel"), folder + QLatin1Char('/') + proposedName);
    panel.setObjectName(QStringLiteral("KVMTDownloadSavePanel"));
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setLabelText(QFileDialog::FileName, text("KVMTFileNameLabel"));
    panel.setLabelText(QFileDialog::Accept, text("KVMTSaveLabel"));
    // Dismissing the panel gives no path, which startDownload() reports as a failed download
    // without showing an alert.
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return std::nullopt;
    return panel.selectedFiles().constFirst();
}

void KVMTDownloadWindow::showDownloadingWindow(const QString &title, const QString &message)
{
    // The dialog is built on the first call and kept. Later calls change its title and text and
    // bring it to the front again.
    if (!m_window) {
        m_window = new QDialog;
        m_window->setObjectName(QStringLiteral("DownloadWindow"));
        auto *layout = new QVBoxLayout(m_window);
        m_message = new QLabel(m_window);
        m_message->setObjectName(QStringLiteral("downloadViewMessage"));
        m_progress = new QProgressBar(m_window);
        m_progress->setObjectName(QStringLiteral("downloadProgressIndicator"));
        // A range of 0 to 0 makes the bar a busy indicator until updateProgress() is given a known
        // size.
        m_progress->setRange(0, 0);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, m_window);
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
        layout->addWidget(m_message);
        layout->addWidget(m_progress);
        layout->addWidget(buttons);
        // The button does not close the dialog itself: the download's cancel ends in
        // closeDownloadingWindow(). m_download is read at the time of the click, so setDownload()
        // may come after the window is built, and a destroyed download reads as null.
        QObject::connect(buttons, &QDialogButtonBox::rejected, m_window, [this] {
            if (m_download)
                m_download->onClickCancelButton();
        });
        // Closing the window is a cancel too.
        QObject::connect(m_window, &QDialog::rejected, m_window, [this] {
            if (m_download)
                m_download->onClickCancelButton();
        });
        m_window->resize(420, 120);
    }
    m_window->setWindowTitle(title);
    m_message->setText(message);
    // show() does not block as exec() would, so the caller can go on to start the transfer while
    // the window is open.
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void KVMTDownloadWindow::updateProgress(qint64 written, qint64 expected)
{
    if (!m_progress)
        return;
    // Without a known size there is no fraction to show, so the bar goes back to busy. This also
    // keeps the division below from dividing by zero.
    if (expected <= 0) {
        m_progress->setRange(0, 0);
        return;
    }
    // The bar counts in thousandths of the file, so that any size fits its
    // int range and the whole file fills it.
    m_progress->setRange(0, kProgressSteps);
    // Multiplying before dividing keeps the fraction in integer arithmetic: 300 of 1200 bytes
    // gives 300 * 1000 / 1200 = 250. The clamp holds the bar at 1000 if more arrives than was
    // announced.
    m_progress->setValue(int(std::clamp<qint64>(written, 0, expected) * kProgressSteps / expected));
}

void KVMTDownloadWindow::updateDownloadingMessage(const QString &message)
{
    if (m_message)
        m_message->setText(message);
}

void KVMTDownloadWindow::closeDownloadingWindow()
{
    if (m_window) {
        // With the dialog's signals blocked, hiding it cannot reach the rejected handler, so
        // closing from code is not taken for a cancel by the user. The dialog stays allocated for
        // reuse.
        m_window->blockSignals(true);
        m_window->hide();
        m_window->blockSignals(false);
    }
}

void KVMTDownloadWindow::showAlert(KVMTDownloadAlert alert)
{
    QString message, button, informative;
    switch (alert) {
    case KVMTDownloadAlert::DownloadFailed:
        message = text("KVMTFileDownloadError_Message");
        button = text("KVMTDownloadButtonName_OK");
        informative = text("KVMTFileDownloadError_Informative");
        break;
    case KVMTDownloadAlert::UpdateDownloadSuccess:
        message = text("KVMTUpdateDownloadSuccess_Message");
        button = text("KVMTDownloadButtonName_OPEN");
        break;
    case KVMTDownloadAlert::ChecksumMismatch:
        message = text("KVMTChecksumMismatch_Message");
        button = text("KVMTDownloadButtonName_OK");
        informative = text("KVMTChecksumMismatch_Informative");
        break;
    case KVMTDownloadAlert::UnzipFailed:
        message = text("KVMTUnzipFailed_Message");
        button = text("KVMTDownloadButtonName_OK");
        informative = text("KVMTUnzipFailed_Informative");
        break;
    }
    // The progress window is the parent while it exists; otherwise the box stands alone. exec()
    // returns when the user dismisses the box, so callers report their result after that, but
    // queued events still run meanwhile.
    QMessageBox box(QMessageBox::NoIcon, QString(), message, QMessageBox::NoButton, m_window);
    box.setObjectName(QStringLiteral("KVMTDownloadAlert"));
    box.setInformativeText(informative);
    box.addButton(button, QMessageBox::AcceptRole);
    box.exec();
}

void KVMTDownloadWindow::openFolder(const QString &path)
{
    // fromLocalFile() keeps characters such as # and ? as part of the path, where parsing it as
    // URL text would cut it there.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
