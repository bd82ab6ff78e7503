/*
 * Drives one design download and shows its progress. The caller runs setUp, then
 * prepareForDownloading and startDownload, or alreadyDownloadProc for a file that is on disk; the
 * outcome goes to the delegate through completeDownloadProc. Byte counts are written straight into
 * the atomics of the shared description, while work on the controls is queued to the main thread.
 * Queued work holds a weak reference to m_alive, by which it notices that the sheet is gone or was
 * set up anew.
 */
#include "KTDesignDownloadWindowController.h"

#include "KTCommon/KTConvertUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each value replaces the first "%@" still in the text: "%@ of %@" with "1 MB" and "4 MB" gives "1
// MB of 4 MB". Surplus values are dropped and surplus placeholders stay.
QString format(const QString &key, const QStringList &values)
{
    QString text = vp::localizedString(key);
    for (const QString &v : values) {
        const int at = text.indexOf(QLatin1String("%@"));
        if (at < 0)
            break;
        text.replace(at, 2, v);
    }
    return text;
}

} // namespace

KTDesignDownloadWindowController::KTDesignDownloadWindowController(QWidget *parent)
    : QDialog(parent)
    , m_message(new QLabel(this))
    , m_progressText(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_cancelButton(new QPushButton(vp::localizedString(QStringLiteral("KTDesignDownloadCancel")), this))
{
    setObjectName(QStringLiteral("KTDesignDownloadWindow"));
    setWindowModality(Qt::WindowModal);
    m_message->setObjectName(QStringLiteral("messageTextField"));
    m_progressText->setObjectName(QStringLiteral("progressTextField"));
    m_progress->setObjectName(QStringLiteral("progressIndicator"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_progress);
    layout->addWidget(m_progressText);
    layout->addWidget(m_cancelButton, 0, Qt::AlignRight);
    setMinimumWidth(420);
    connect(m_cancelButton, &QPushButton::clicked, this, &KTDesignDownloadWindowController::cancelButtonAction);
    // Gives seconds with their fraction, 2500 ms as 2.5, and 0 until startDownload has set the
    // start date.
    m_elapsed = [this] { return m_startDate.isValid() ? m_startDate.msecsTo(vp::Clock::now()) / 1000.0 : 0.0; };
}

KTDesignDownloadWindowController::~KTDesignDownloadWindowController()
{
    // The delegate is removed before the cancel, so that the cancelled transfer does not report to
    // an object being destroyed.
    if (m_downloader) {
        m_downloader->setDelegate(nullptr);
        m_downloader->cancelDownloadDesign();
    }
}

// Has to run before startDownload, alreadyDownloadProc and cancelButtonAction, which use the
// downloader or the description made here.
void KTDesignDownloadWindowController::setUp(const QUrl &url, const QString &savePath, const QString &designName)
{
    if (m_downloader)
        m_downloader->setDelegate(nullptr);
    // Replacing the flag destroys the old one, so reports still queued from an earlier download
    // expire instead of acting on the new one.
    m_alive = std::make_shared<bool>(true);
    m_description = std::make_shared<KTDesignDownloadDescription>();
    m_description->url = url;
    m_description->savePath = savePath;
    m_downloader = KTContentsDownloader::initWithUrlAndPath(url, savePath);
    m_downloader->setDelegate(this);
    m_cancelled = false;
    m_message->setText(format(QStringLiteral("KTDesignDownloadName"), {designName}));
    updateProgressTextField();
    updateProgresses();
}

bool KTDesignDownloadWindowController::prepareForDownloading()
{
    // mkpath also succeeds when the folder is there already, so false means that setUp has not run
    // or the folder cannot be made.
    if (!m_description || !QDir().mkpath(QFileInfo(m_description->savePath).path()))
        return false;
    updateProgressTextField();
    updateProgresses();
    return true;
}

void KTDesignDownloadWindowController::startDownload()
{
    // Taken before the transfer starts, so the first report already has a time to measure from.
    m_startDate = vp::Clock::now();
    m_downloader->startDonwloadDesign();
}

void KTDesignDownloadWindowController::alreadyDownloadProc()
{
    const qint64 size = QFileInfo(m_description->savePath).size();
    // With both counts equal the bar shows 100. The size must be set before the update, or the bar
    // would stay in its busy state.
    m_description->fileSize = size;
    m_description->readBytes = size;
    updateProgresses();
    updateDownloadTextField(double(size));
    if (m_delegate)
        m_delegate->completeDownloadProc(1, false);
}

void KTDesignDownloadWindowController::cancelButtonAction()
{
    // Also stops a finish report that is already queued: didFinishDesignDownload checks this flag
    // when its queued part runs, so the delegate is not told of a success after the cancel.
    m_cancelled = true;
    // The cancelled transfer's own failure report is not listened to.
    m_downloader->setDelegate(nullptr);
    m_downloader->cancelDownloadDesign();
    if (m_delegate)
        m_delegate->completeDownloadProc(0, true);
}

void KTDesignDownloadWindowController::didWriteBytes(qint64 written, qint64 expected)
{
    // On the network thread: the record here, the controls on the main thread.
    auto description = m_description;
    // The first report fixes the total, and later ones do not change it. If the expected size is
    // itself -1, the total stays unknown and the bar stays busy.
    if (description->fileSize.load() == -1)
        description->fileSize = expected;
    description->readBytes = written;
    std::weak_ptr<bool> alive = m_alive;
    // Posted to qApp, which outlives the sheet, so Qt does not drop the call when the sheet goes;
    // the weak flag has to be tested before any member is used.
    QMetaObject::invokeMethod(qApp, [this, alive] {
        if (alive.expired())
            return;
        updateProgressTextField();
        updateProgresses();
    }, Qt::QueuedConnection);
}

void KTDesignDownloadWindowController::didFinishDesignDownload(bool ok)
{
    std::weak_ptr<bool> alive = m_alive;
    QMetaObject::invokeMethod(qApp, [this, ok, alive] {
        if (alive.expired() || m_cancelled)
            return;
        if (m_delegate)
            m_delegate->completeDownloadProc(ok ? 1 : 0, false);
    }, Qt::QueuedConnection);
}

void KTDesignDownloadWindowController::updateProgresses()
{
    if (!m_description || m_description->isFileSizeUnknown()) {
        // An empty range from 0 to 0 makes QProgressBar show a busy indicator in place of a
        // percentage.
        m_progress->setRange(0, 0);
        m_progress->setValue(0);
        return;
    }
    const qint64 size = m_description->fileSize.load();
    m_progress->setRange(0, 100);
    // The percentage is cut to a whole number: 1000 of 3000 bytes gives 33. A total of 0 counts as
    // complete, which also avoids dividing by zero.
    m_progress->setValue(size > 0 ? int(double(m_description->readBytes.load()) / double(size) * 100.0) : 100);
}

void KTDesignDownloadWindowController::updateProgressTextField()
{
    if (!m_description || m_description->isFileSizeUnknown()) {
        m_progressText->setText(vp::localizedString(QStringLiteral("KTDesignDownloadSetupTextField")));
        return;
    }
    const double seconds = m_elapsed ? m_elapsed() : 0.0;
    const double read = double(m_description->readBytes.load());
    // The speed is the average since the start: 3,000,000 bytes after 2 seconds give 1,500,000.
    // When no time has passed, the byte count itself is shown as the speed.
    updateDownloadTextField(seconds > 0 ? read / seconds : read);
}

void KTDesignDownloadWindowController::updateDownloadTextField(double bytesPerSecond)
{
    // The values fill the placeholders from left to right, so the localized text has to name
    // fetched, total and speed in this order.
    m_progressText->setText(format(QStringLiteral("KTDesignDownloadTextField"),
                                   {KTConvertUtil::byteSizeConvertToString(double(m_description->readBytes.load())),
                                    KTConvertUtil::byteSizeConvertToString(double(m_description->fileSize.load())),
                                    KTConvertUtil::byteSizeConvertToString(bytesPerSecond)}));
}
