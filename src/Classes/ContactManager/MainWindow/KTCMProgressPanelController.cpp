// The panel is a dialog with a label, a QProgressBar and a
// cancel button that flips its state to 0.

#include "KTCMProgressPanelController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

KTCMProgressPanelController::KTCMProgressPanelController(QWidget *parent)
    : QDialog(parent), m_caption(new QLabel(this)), m_indicator(new QProgressBar(this)),
      m_cancel(new QPushButton(QStringLiteral("キャンセル"), this))
{
    setObjectName(QStringLiteral("ProgressPanelController"));
    // Above the document windows, as a modal panel is.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    m_caption->setObjectName(QStringLiteral("ProgressCaption"));
    m_indicator->setObjectName(QStringLiteral("ProgressIndicator"));
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_caption->setMinimumWidth(320);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_indicator);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, &KTCMProgressPanelController::ClickCancel);
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void KTCMProgressPanelController::initProgress(int count)
{
    m_indicator->setRange(0, qMax(0, count));
    m_indicator->setValue(0);
    m_state = 1;
}

void KTCMProgressPanelController::setProgress(int value)
{
    m_indicator->setValue(value);
    m_indicator->repaint();
}

void KTCMProgressPanelController::setCaption(const QString &text)
{
    m_caption->setText(text);
    m_caption->repaint();
}

void KTCMProgressPanelController::setCancellable(bool cancellable)
{
    m_cancellable = cancellable;
    m_cancel->setVisible(cancellable);
    adjustSize();
}

void KTCMProgressPanelController::ClickCancel()
{
    m_state = 0;
    hide();
}

bool KTCMProgressPanelController::runStep(const QString &caption, int value, int count)
{
    if (!m_modalRunning) {
        // The run is modal to the panel: only its cancel button takes input.
        initProgress(count);
        setWindowModality(Qt::ApplicationModal);
        setModalRunning(true);
        show();
    }
    // One pass of the panel's modal session: a click on cancel arrives here.
    QCoreApplication::processEvents();
    if (m_state == 0)
        return false;
    setCaption(caption);
    setProgress(value);
    return true;
}

void KTCMProgressPanelController::endRun()
{
    if (!m_modalRunning)
        return;
    hide();
    setModalRunning(false);
}
