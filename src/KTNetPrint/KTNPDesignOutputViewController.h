// The design-output step of an order with addresses: it logs in to the
// print service (with the stored certificate key, else through the login
// sheet), then shows the rendering's progress as the main program reports
// each image. A login abandoned, or a service out of reach, goes back to
// the paper step through the delegate.
#pragma once

#include "KTNetPrint/KTLoginViewController.h"
#include "KTNetPrint/KTNPStepView.h"

#include <QPointer>

#include <atomic>
#include <memory>

class QProgressBar;

class KTNPDesignOutputViewControllerDelegate {
public:
    virtual ~KTNPDesignOutputViewControllerDelegate() = default;
    virtual void successLoginProc(const QString &certKey) = 0;
    virtual void cancelLoginForOutputView() = 0;
};

class KTNPDesignOutputViewController : public KTNPStepView, public KTLoginViewControllerDelegate {
    Q_OBJECT
public:
    explicit KTNPDesignOutputViewController(QWidget *parent = nullptr);
    ~KTNPDesignOutputViewController() override;

    KTNPDesignOutputViewControllerDelegate *delegate = nullptr; // not owned

    void startLoginProcess();
    // One more image rendered; may come from the rendering thread.
    void didOutputOneDesign();
    void setTotalOutputCount(qint64 count);
    qint64 totalOutputCount() const { return m_totalOutputCount; }
    qint64 outputCount() const { return m_outputCount; }

    void endLoginProc(const QString &certKey) override;
    void cancelLoginProc() override;

    QProgressBar *progressIndicator() const { return m_progress; }
    KTLoginViewController *loginViewController() const { return m_loginViewController; }

private:
    void showLoginView();
    void showOfflineAlert();
    void updateProgressIndicater();
    void endLoginSheet();

    std::atomic<qint64> m_outputCount{0};
    qint64 m_totalOutputCount = 0;
    QProgressBar *m_progress = nullptr;
    QPointer<KTLoginViewController> m_loginViewController;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
