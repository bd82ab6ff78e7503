/*
 * Shows one shared progress window for two kinds of run, a content tree or the address
 * dictionaries, and lets only one of them run at a time. Both go through begin, which marks the
 * run as Running and shows the window, and finish in end, which records the result, hides the
 * window, may show an alert and calls m_finish. The downloads are asynchronous, so their callbacks
 * hold a QPointer and do nothing once the controller is gone.
 */
#include "Classes/Network/KTDownloadWindowController.h"

#include "Classes/ContactManager/Document/KTCMDictionaryDownloader.h"
#include "Classes/Network/KTContentDownloader.h"
#include "Classes/Util/KTPanel.h"
#include "Platform/Foundation/Bundle.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

KTDownloadWindowController *KTDownloadWindowController::sharedProgressPanelController()
{
    // qApp owns the controller and deletes it; the QPointer then turns null instead of dangling.
    // The application object must exist before the first call.
    static QPointer<KTDownloadWindowController> shared;
    if (!shared)
        shared = new KTDownloadWindowController(qApp);
    return shared;
}

void KTDownloadWindowController::loadWindow()
{
    if (m_window)
        return;
    auto *w = new QDialog;
    // Closing only hides the dialog, so m_label and m_bar stay valid for the next run.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setWindowTitle(QStringLiteral("ダウンロード"));
    w->setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(w);
    m_label = new QLabel(w);
    m_bar = new QProgressBar(w);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    w->resize(380, 100);
    m_window = w;
}

void KTDownloadWindowController::begin(const QString &text)
{
    loadWindow();
    m_status = Running;
    m_error = {};
    m_label->setText(text);
    // An empty range makes the bar show a busy state until a real range is set.
    m_bar->setRange(0, 0);
    m_window->show();
}

void KTDownloadWindowController::end(int status, const vp::Error &error)
{
    // Status and error are stored first, so m_finish sees the final result and may start another
    // run.
    m_status = status;
    m_error = error;
    // There may be no window yet: an empty tree comes here without begin.
    if (m_window)
        m_window->hide();
    if (status == Failed && m_showsErrors && !error.isNull())
        KTRunCriticalAlertPanel(vp::localizedString(QStringLiteral("KTIBDownloadErrorMessageTextDownloadFailed")),
                                error.localizedDescription(), QStringLiteral("OK"));
    if (m_finish)
        m_finish();
}

int KTDownloadWindowController::downloadingAllContents(const KTDownloadItem &tree, const QString &rootFolder)
{
    // The refusal leaves the state of the current run untouched, and m_finish is not called for
    // it.
    if (m_status == Running)
        return Failed;
    const QList<KTDownloadItem> files = tree.fileItems();
    if (files.isEmpty()) {
        end(Finished);
        return Finished;
    }
    begin(QStringLiteral("コンテンツをダウンロードしています…"));
    // This has to follow begin, which creates the bar and sets it to busy.
    m_bar->setRange(0, int(files.size()));
    m_bar->setValue(0);
    QPointer<KTDownloadWindowController> self(this);
    KTContentDownloader::downloadAll(
        tree, rootFolder,
        [self](int done, int) {
            if (self && self->m_bar)
                self->m_bar->setValue(done);
        },
        [self](const QStringList &, const vp::Error &error) {
            if (self)
                self->end(error.isNull() ? Finished : Failed, error);
        });
    // A run refused before its first request has ended already.
    return m_status;
}

void KTDownloadWindowController::showDicModeWindow()
{
    if (m_status == Running)
        return;
    begin(QStringLiteral("住所辞書をダウンロードしています…"));
    QPointer<KTDownloadWindowController> self(this);
    KTCMDictionaryDownloader::fetchList([self](const QVariantMap &list, const vp::Error &error) {
        // Without a controller the second step is not started at all.
        if (!self)
            return;
        if (!error.isNull()) {
            self->end(Failed, error);
            return;
        }
        KTCMDictionaryDownloader::downloadNewDictionaries(list, [self](const QStringList &, const vp::Error &e) {
            if (self)
                self->end(e.isNull() ? Finished : Failed, e);
        });
    });
}
