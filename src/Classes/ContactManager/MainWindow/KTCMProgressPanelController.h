// A small window with a caption, a determinate progress bar and a cancel
// button, kept by the application delegate under "ProgressPanelController".
// A long run over the contacts (the old-address update) sets the caption
// and the count, shows it, and at each step sets the value and reads
// state(): 1 while running, 0 once the user pressed cancel.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class KTCMProgressPanelController : public QDialog {
    Q_OBJECT
public:
    explicit KTCMProgressPanelController(QWidget *parent = nullptr);

    // The bar runs from 0 to count and stands at 0; state becomes 1.
    void initProgress(int count);
    void setProgress(int value);
    void setCaption(const QString &text);
    int state() const { return m_state; }
    // The cancel button's action: state becomes 0 and the window closes.
    void ClickCancel();
    bool modalRunning() const { return m_modalRunning; }
    // One step of a long run in the panel's modal session: the first step
    // shows the panel (modal, the bar from 0 to count); each step lets a
    // click on cancel arrive, then shows the caption and the value. False
    // once the user cancelled.
    bool runStep(const QString &caption, int value, int count);
    // Ends the run that runStep began: the panel closes.
    void endRun();
    void setModalRunning(bool running) { m_modalRunning = running; }

    // A run that cannot be stopped halfway shows no cancel button and
    // ignores Escape.
    void setCancellable(bool cancellable);

    QLabel *progressCaption() const { return m_caption; }
    QProgressBar *progressIndicator() const { return m_indicator; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void reject() override
    {
        if (m_cancellable)
            ClickCancel();
    }

private:
    QLabel *m_caption;
    QProgressBar *m_indicator;
    QPushButton *m_cancel;
    int m_state = 0;
    bool m_modalRunning = false;
    bool m_cancellable = true;
};
