// The progress step of the sync wizard and the progress panel of the
// address-book window (see KTCMSyncProgress.h).
#include "KTCMSyncProgress.h"

#include "Classes/KTSync/KTSyncAddressBook.h"
#include "Platform/Foundation/Bundle.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

// Turns the sync driver's progress notifications into bar movement, once for the wizard's step and
// once for a separate panel. Each display registers for a single driver at a time, extracts the
// number with progressOf and passes it to its own setProgress. Both end in setBarValue, which maps
// the value onto the bar and repaints immediately. The step maps values between an adjustable
// minimum and maximum, whereas the panel first scales them to percent. Limits apply from the next
// setProgress on, so they are set before it.
const QString &progressName()
{
    static const QString name = QString::fromLatin1(KTCMSyncProgressShouldUpdateNotification);
    return name;
}

QProgressBar *makeBar(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("progressBar"));
    // Tenths of a percent, so that small steps move the bar.
    bar->setRange(0, 1000);
    bar->setTextVisible(false);
    return bar;
}

void setBarValue(QProgressBar *bar, double value, double minimum, double maximum)
{
    // NaN or infinity leaves the bar where it is; a NaN would pass through clamp and have no valid
    // integer result.
    if (!std::isfinite(value))
        return;
    // An empty or reversed range would divide by zero or run backwards, so it counts as a span of
    // 1.
    const double span = maximum > minimum ? maximum - minimum : 1.0;
    const double share = std::clamp((value - minimum) / span, 0.0, 1.0);
    // With the range 0 to 100, a value of 33.37 gives a share of 0.3337 and, rounded, position
    // 334. Values outside the range stop at 0 or 1000.
    bar->setValue(int(std::lround(share * 1000.0)));
    // repaint draws at once, while update would wait for the event loop, which a busy run does not
    // reach.
    bar->repaint();
}

// The progress of a driver's notification; none without a "value".
std::optional<double> progressOf(const vp::Notification &notification)
{
    // A missing entry is kept apart from a real 0, so such a notification does not throw the bar
    // back to the start.
    const auto it = notification.userInfo.constFind(QStringLiteral("value"));
    if (it == notification.userInfo.constEnd())
        return std::nullopt;
    return double(it->toFloat());
}

void setCaptionText(QLabel *caption, const QString &text)
{
    caption->setText(text);
    caption->repaint();
}

} // namespace

// ---- Progress step -------------------------------------------------------------

KTCMSyncProgressViewController::KTCMSyncProgressViewController(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("progress"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    m_captionText = new QLabel(this);
    m_captionText->setObjectName(QStringLiteral("captionText"));
    m_captionText->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_captionText);
    m_progressBar = makeBar(this);
    layout->addWidget(m_progressBar);
    layout->addStretch();
    initView();
}

// Can be called again to reset the step. The limits come first because setProgress reads them.
void KTCMSyncProgressViewController::initView()
{
    // The limits are dynamic properties stored on the bar, separate from its own integer range of
    // 0 to 1000.
    m_progressBar->setProperty("minValue", 0.0);
    m_progressBar->setProperty("maxValue", 100.0);
    setProgress(0);
    setCaption(vp::localizedString(QStringLiteral("Synchronizing Target")));
}

void KTCMSyncProgressViewController::setCaption(const QString &text)
{
    setCaptionText(m_captionText, text);
}

void KTCMSyncProgressViewController::setProgress(double value)
{
    // Keeps the value as given, before it is clamped and rounded for the bar.
    m_progressBar->setProperty("progress", value);
    setBarValue(m_progressBar, value, m_progressBar->property("minValue").toDouble(),
                m_progressBar->property("maxValue").toDouble());
}

void KTCMSyncProgressViewController::setMaxValue(double value)
{
    m_progressBar->setProperty("maxValue", value);
}

void KTCMSyncProgressViewController::setMinValue(double value)
{
    m_progressBar->setProperty("minValue", value);
}

void KTCMSyncProgressViewController::progressShouldUpdate(const vp::Notification &notification)
{
    if (const auto value = progressOf(notification))
        setProgress(*value);
}

void KTCMSyncProgressViewController::observe(KTSyncAddressBook *driver)
{
    // Nothing to do when this driver is already being followed, or when none was and none is
    // wanted. The same driver with an inactive observer is registered again.
    if (driver == m_observed && (m_observer.isActive() || !driver))
        return;
    // The old registration ends before the new one starts, so two drivers cannot move the bar at
    // once.
    m_observer.reset();
    m_observed = driver;
    // The driver is passed as the sender, so other drivers' notifications do not arrive here.
    if (driver)
        m_observer = vp::NotificationCenter::defaultCenter().observe(
            progressName(), driver, [this](const vp::Notification &n) { progressShouldUpdate(n); });
}

// ---- Progress panel ------------------------------------------------------------

KTCMSyncProgressPanelController::KTCMSyncProgressPanelController(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KTCMSyncProgressPanel"));
    // Blocks input to the parent window while the panel is shown; it has to be set before show().
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    m_captionText = new QLabel(this);
    m_captionText->setObjectName(QStringLiteral("captionText"));
    layout->addWidget(m_captionText);
    m_progressBar = makeBar(this);
    m_progressBar->setProperty("minValue", 0.0);
    layout->addWidget(m_progressBar);
    resize(360, 90);
}

KTCMSyncProgressPanelController::~KTCMSyncProgressPanelController()
{
    // Ends the registration while the widgets still exist, since its callback uses this panel.
    setSyncAddressBook(nullptr);
}

void KTCMSyncProgressPanelController::setCaption(const QString &text)
{
    setCaptionText(m_captionText, text);
}

void KTCMSyncProgressPanelController::setProgress(double value)
{
    // Only the value is scaled; the minimum is already in percent.
    setBarValue(m_progressBar, value * m_cntUnit, m_progressBar->property("minValue").toDouble(), 100.0);
}

void KTCMSyncProgressPanelController::setMaxValue(double value)
{
    // A maximum of 250 gives a unit of 0.4, so progress 125 becomes 50 percent and bar position
    // 500. A maximum of 0 falls back to 1 to avoid the division.
    m_cntUnit = value != 0 ? 100.0 / value : 1.0;
}

void KTCMSyncProgressPanelController::setMinValue(double value)
{
    m_progressBar->setProperty("minValue", value);
}

void KTCMSyncProgressPanelController::progressShouldUpdate(const vp::Notification &notification)
{
    if (const auto value = progressOf(notification))
        setProgress(*value);
}

void KTCMSyncProgressPanelController::setSyncAddressBook(KTSyncAddressBook *driver)
{
    if (driver == m_syncAddressBook)
        return;
    m_observer.reset();
    m_syncAddressBook = driver;
    if (driver)
        m_observer = vp::NotificationCenter::defaultCenter().observe(
            progressName(), driver, [this](const vp::Notification &n) { progressShouldUpdate(n); });
}

void KTCMSyncProgressPanelController::showSheet()
{
    // show() returns immediately, unlike exec(), so the run can go on; repaint then draws the
    // panel without waiting for the event loop.
    show();
    raise();
    repaint();
}

void KTCMSyncProgressPanelController::stopSheet()
{
    // Hides the panel without deleting it; whoever created it still has to close or delete it.
    hide();
    setResult(1);
}
