// The progress panel over QDialog and QProgressBar.
#include "Classes/DesignEditor/Window/KTDEProgressPanelController.h"

#include "Platform/Foundation/Bundle.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// QProgressBar takes whole numbers, so values are multiplied on the way in and divided on the way
// out: 0.25 is held as 250 and read back as 0.25.
constexpr int kScale = 1000; // the bar counts in thousandths
}

KTDEProgressPanelController::KTDEProgressPanelController(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KTDEProgressPanel"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_captionText = new QLabel(this);
    m_progressBar = new QProgressBar(this);
    auto *cancel = new QPushButton(vp::localizedString(QStringLiteral("Cancel")), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(m_captionText);
    layout->addWidget(m_progressBar);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, [this] { ClickCancelButton(); });
}

KTDEProgressPanelController *KTDEProgressPanelController::sharedProgressPanelController()
{
    // The QPointer turns null when the panel is deleted, so the next call builds a new one instead
    // of returning a dangling pointer.
    static QPointer<KTDEProgressPanelController> shared;
    if (!shared)
        shared = new KTDEProgressPanelController;
    return shared;
}

int KTDEProgressPanelController::runModal(const QString &caption, double minValue, double maxValue)
{
    // The panel is reused, so the last run's result and abort flag must be cleared first.
    m_dialogResult = 1;
    m_isAborted = false;
    setCaption(caption);
    setMinValue(minValue);
    setMaxValue(maxValue);
    m_running = true;
    const int code = exec();
    m_running = false;
    // A run ended by dialogEnd(2, false) also gets here as rejected and answers 0, while
    // dialogEnd(2, true) keeps its 2.
    if (code != QDialog::Accepted && m_dialogResult != 0 && !m_isAborted)
        m_dialogResult = 0; // closed by the window manager: counts as cancelled
    hide();
    return m_dialogResult;
}

void KTDEProgressPanelController::setCaption(const QString &caption)
{
    m_captionText->setText(caption);
    // Painted at once, as a caller busy with work may not return to the event loop soon.
    m_captionText->repaint();
}

void KTDEProgressPanelController::setProgress(double value)
{
    // The fraction past thousandths is cut off, so 0.9996 becomes 999. QProgressBar ignores a
    // value outside its range, and progress() then still answers the earlier one.
    m_progressBar->setValue(int(value * kScale));
    m_progressBar->repaint();
}

double KTDEProgressPanelController::progress() const { return double(m_progressBar->value()) / kScale; }
void KTDEProgressPanelController::setMinValue(double v) { m_progressBar->setMinimum(int(v * kScale)); }
void KTDEProgressPanelController::setMaxValue(double v) { m_progressBar->setMaximum(int(v * kScale)); }

void KTDEProgressPanelController::dialogEnd(int result, bool immediately)
{
    m_dialogResult = result;
    m_isAborted = immediately;
    // Outside a run there is no loop to end; the result is merely stored, and the next runModal
    // overwrites it.
    if (m_running)
        done(result == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void KTDEProgressPanelController::ClickCancelButton()
{
    m_dialogResult = 0;
    if (m_running)
        done(QDialog::Rejected);
}
