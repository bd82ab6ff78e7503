// The shared progress panel: a caption, a determinate bar and Cancel, run
// modally in its own event loop (timers keep firing while it runs).
#pragma once
#include "Classes/DesignEditor/Window/KTDEProgressPanel.h"

#include <QDialog>

class QLabel;
class QProgressBar;

class KTDEProgressPanelController : public QDialog, public KTDEProgressPanel {
    Q_OBJECT
public:
    explicit KTDEProgressPanelController(QWidget *parent = nullptr);
    static KTDEProgressPanelController *sharedProgressPanelController();

    int runModal(const QString &caption, double minValue, double maxValue) override;
    void setCaption(const QString &caption) override;
    void setProgress(double value) override;
    double progress() const override;
    void setMinValue(double v);
    void setMaxValue(double v);
    void dialogEnd(int result, bool immediately) override;
    bool isCancelled() const override { return m_dialogResult == 0; }
    bool isAborted() const { return m_isAborted; }
    int dialogResult() const { return m_dialogResult; }
    void ClickCancelButton();

private:
    QLabel *m_captionText;
    QProgressBar *m_progressBar;
    int m_dialogResult = 1;
    bool m_isAborted = false;
    bool m_running = false;
};
