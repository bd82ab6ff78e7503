// The two progress displays of a sync run. Both follow the driver's
// "KTCMSyncProgressShouldUpdate" notifications (user info "value": 0 to 100)
// and redraw at once, because the run keeps the main thread busy: the
// wizard's progress step shows the preparation, the panel (a sheet on the
// address-book window) the applying of a confirmed run.
#pragma once

#include "Platform/Foundation/NotificationCenter.h"

#include <QDialog>
#include <QWidget>

class KTSyncAddressBook;
class QLabel;
class QProgressBar;

class KTCMSyncProgressViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTCMSyncProgressViewController(QWidget *parent = nullptr);

    // Minimum 0, maximum 100, progress 0 and the caption "Synchronizing Target".
    void initView();
    void setCaption(const QString &text);
    void setProgress(double value);
    void setMaxValue(double value);
    void setMinValue(double value);
    void progressShouldUpdate(const vp::Notification &notification);
    // Follows one driver's notifications (null: none); one registration at most.
    void observe(KTSyncAddressBook *driver);

    QProgressBar *progressBar() const { return m_progressBar; }
    QLabel *captionText() const { return m_captionText; }

private:
    QLabel *m_captionText = nullptr;
    QProgressBar *m_progressBar = nullptr;
    KTSyncAddressBook *m_observed = nullptr;
    vp::ScopedObserver m_observer;
};

class KTCMSyncProgressPanelController : public QDialog {
    Q_OBJECT
public:
    explicit KTCMSyncProgressPanelController(QWidget *parent = nullptr);
    ~KTCMSyncProgressPanelController() override;

    void setCaption(const QString &text);
    // The value in units of the maximum: the bar runs from the minimum to 100.
    void setProgress(double value);
    void setMaxValue(double value);
    void setMinValue(double value);
    void progressShouldUpdate(const vp::Notification &notification);
    void setSyncAddressBook(KTSyncAddressBook *driver);
    KTSyncAddressBook *syncAddressBook() const { return m_syncAddressBook; }
    double cntUnit() const { return m_cntUnit; }

    // Shows the panel as a sheet on its window, and closes it.
    void showSheet();
    void stopSheet();

    QProgressBar *progressBar() const { return m_progressBar; }
    QLabel *captionText() const { return m_captionText; }

private:
    QLabel *m_captionText = nullptr;
    QProgressBar *m_progressBar = nullptr;
    double m_cntUnit = 1.0;
    KTSyncAddressBook *m_syncAddressBook = nullptr;
    vp::ScopedObserver m_observer;
};
