// A progress panel run modally: caption, a bar between a minimum and a
// maximum, and Cancel. The write-back drives it; the window layer's panel
// (KTDEProgressPanelController) is the real one.
#pragma once
#include <QString>

class KTDEProgressPanel {
public:
    virtual ~KTDEProgressPanel() = default;
    // Shows the panel and runs it until dialogEnd; answers the result
    // (1 completed, 0 cancelled).
    virtual int runModal(const QString &caption, double minValue, double maxValue) = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual void setProgress(double value) = 0;
    virtual double progress() const = 0;
    // Stores the result and ends the modal run.
    virtual void dialogEnd(int result, bool immediately) = 0;
    virtual bool isCancelled() const = 0;
};
