/*
 * Runs one download at a time behind a modal progress window, for either a contents tree or the
 * address dictionaries. Both kinds go through begin, which marks the run as running and shows the
 * window, and finish in end, which records the result, hides the window and calls the finish
 * handler. Progress callbacks store the byte counts that the bar and the text are drawn from, and
 * a one-second timer refreshes the text between them. Callbacks hold the controller weakly, since
 * it may be gone when they arrive.
 */
#include "Classes/Common/KTDownloadWindowController.h"
#include "Classes/Common/KTDownloadAlerts.h"

#include "Classes/ContactManager/Document/KTCMDictionaryDownloader.h"
#include "Classes/Network/KTContentDownloader.h"
#include "Classes/Network/KTDownloadUtil.h"
#include "Classes/Util/KTPanel.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Application.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

KTDownloadWindowController *KTDownloadWindowController::sharedProgressPanelController()
{
    // The weak pointer turns null if the shared controller is destroyed, and the next call then
    // makes a new one.
    static QPointer<KTDownloadWindowController> shared;
    if (!shared) {
        shared = new KTDownloadWindowController;
        vp::Application::keepUntilExit(shared);
    }
    return shared;
}

KTDownloadWindowController::~KTDownloadWindowController()
{
    delete m_window;
}

void KTDownloadWindowController::loadWindow()
{
    if (m_window)
        return;
    auto *w = new QDialog;
    // Closing only hides the dialog, so the plain pointers to its labels, bar, button and timer
    // stay valid for the next run.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setWindowTitle(QStringLiteral("ダウンロード"));
    w->setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(w);
    m_label = new QLabel(w);
    m_bar = new QProgressBar(w);
    m_progressText = new QLabel(w);
    m_progressText->setObjectName(QStringLiteral("progressTextField"));
    m_cancel = new QPushButton(vp::localizedString(QStringLiteral("Cancel")), w);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->hide();
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_progressText);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, &KTDownloadWindowController::cancel);
    m_timer = new QTimer(w);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &KTDownloadWindowController::timerFired);
    w->resize(380, 100);
    m_window = w;
}

void KTDownloadWindowController::begin(const QString &text)
{
    loadWindow();
    m_status = Running;
    m_error = {};
    m_label->setText(text);
    // An empty range shows a busy bar; a dictionary run keeps it to the end, as nothing there
    // updates the bar.
    m_bar->setRange(0, 0);
    m_progressText->clear();
    m_window->show();
}

// The status and error are stored first, so the finish handler can read them. The handler comes
// last, after the window is hidden and any error shown; by then the status is no longer Running,
// so it may start another run.
void KTDownloadWindowController::end(int status, const vp::Error &error)
{
    m_status = status;
    m_error = error;
    m_cancelRun = {};
    // A tree without files ends before any window has been built.
    if (m_window) {
        m_timer->stop();
        m_cancel->hide();
        m_window->hide();
    }
    if (status == Failed && m_showsErrors && !error.isNull())
        KTDownloadAlerts::runAlertWithDownloadRelatedError(error);
    if (m_finish)
        m_finish();
}

int KTDownloadWindowController::downloadingAllContents(const KTDownloadItem &tree, const QString &rootFolder)
{
    // A second request leaves the current run untouched: the caller gets Failed while the stored
    // status stays Running.
    if (m_status == Running)
        return Failed;
    const QList<KTDownloadItem> files = tree.fileItems();
    if (files.isEmpty()) {
        end(Finished);
        return Finished;
    }
    begin(QStringLiteral("コンテンツをダウンロードしています…"));
    m_fileIndex = 0;
    m_startDate = vp::Clock::now();
    m_bytesRead = 0;
    m_fileSize = -1;
    updateProgresses();
    updateTextField();
    m_timer->start();
    m_cancel->show();
    QPointer<KTDownloadWindowController> self(this);
    m_cancelRun = KTContentDownloader::downloadAll(
        tree, rootFolder,
        [self](int done, int, qint64, qint64 fileReceived, qint64 fileExpected) {
            if (!self || !self->m_bar)
                return;
            // Each file is timed from its own start.
            if (done != self->m_fileIndex) {
                self->m_fileIndex = done;
                self->m_startDate = vp::Clock::now();
            }
            self->m_bytesRead = fileReceived;
            self->m_fileSize = fileExpected < 0 ? -1 : fileExpected;
            self->updateProgresses();
            self->updateTextField();
        },
        [self](const QStringList &, const vp::Error &error) {
            if (!self)
                return;
            // cancel() ends the run itself; going on here would call the finish handler twice.
            if (self->m_status == Cancelled)
                return;
            self->end(error.isNull() ? Finished : Failed, error);
        });
    // A run refused before its first request has ended already.
    return m_status;
}

void KTDownloadWindowController::timerFired()
{
    // An index of -1 marks a dictionary run, which has no byte counts to show.
    if (m_status == Running && m_fileIndex >= 0)
        updateTextField();
}

void KTDownloadWindowController::updateProgresses()
{
    if (!m_bar)
        return;
    // A length the server did not send leaves the bar moving without a value.
    if (m_fileSize < 0) {
        m_bar->setRange(0, 0);
        m_bar->setValue(0);
        return;
    }
    m_bar->setRange(0, 100);
    // With 512 of 2048 bytes read this gives 25. An empty file counts as complete, which also
    // avoids dividing by zero, and the cap holds when more bytes arrive than announced.
    m_bar->setValue(m_fileSize == 0 ? 100 : int(std::min<qint64>(100, m_bytesRead * 100 / m_fileSize)));
}

void KTDownloadWindowController::updateTextField()
{
    if (m_progressText)
        m_progressText->setText(KTDownloadUtil::formattedStringWithBytesRead(m_bytesRead, m_fileSize, m_startDate));
}

void KTDownloadWindowController::cancel()
{
    // Dictionary runs set no cancel function, so this does nothing for them.
    if (m_status != Running || !m_cancelRun)
        return;
    // The run removes what it fetched; nothing of it is installed.
    m_status = Cancelled;
    // Moved to a local because end() clears the member. The status is already Cancelled, so a
    // completion fired from within stop() is ignored.
    const KTContentDownloader::Cancel stop = std::move(m_cancelRun);
    stop();
    end(Cancelled);
}

void KTDownloadWindowController::showDicModeWindow()
{
    if (m_status == Running)
        return;
    m_fileIndex = -1;
    begin(QStringLiteral("住所辞書をダウンロードしています…"));
    QPointer<KTDownloadWindowController> self(this);
    KTCMDictionaryDownloader::fetchList([self](const QVariantMap &list, const vp::Error &error) {
        if (!self)
            return;
        if (!error.isNull()) {
            self->end(Failed, error);
            return;
        }
        // The second step starts only once the list has arrived without error, and its completion
        // then ends the run.
        KTCMDictionaryDownloader::downloadNewDictionaries(list, [self](const QStringList &, const vp::Error &e) {
            if (self)
                self->end(e.isNull() ? Finished : Failed, e);
        });
    });
}
