// The estimate and order step, the last of the print-order window: it logs
// in when it follows the preview, authenticates the order and gets the
// upload address, writes one order body per order into a private folder,
// uploads them one after the other with the progress in megabytes, offers
// Retry or Cancel for a failed call, and opens the page of the last order
// in the browser. The body files go when the step disappears.
#pragma once

#include "KTNetPrint/KTLoginViewController.h"
#include "KTNetPrint/KTNPStepView.h"
#include "KTNetPrint/KTNetPrintAuth.h"
#include "KTNetPrint/KTNetPrintOrder.h"

#include <QPointer>
#include <QStringList>

#include <memory>

struct KTCreateNetPrintEstimateListeners;
class KTCreateNetPrintEstimateProgress;
class KTNetPrintOrderBodyFolder;
class QLabel;

class KTCreateNetPrintEstimateViewControllerDelegate {
public:
    virtual ~KTCreateNetPrintEstimateViewControllerDelegate() = default;
    virtual void didEndCreateEstimateProc(bool finished) = 0;
    virtual void errorCreateEstimate() = 0;
    virtual void cancelLoginForEstimateView() = 0;
};

class KTCreateNetPrintEstimateViewController : public KTNPStepView {
    Q_OBJECT
public:
    KTCreateNetPrintEstimateViewController(bool isPrintBackDesign, const QString &certKey, bool isNetPrint,
                                           QWidget *parent = nullptr);
    ~KTCreateNetPrintEstimateViewController() override;

    KTCreateNetPrintEstimateViewControllerDelegate *delegate = nullptr; // not owned

    void setImagePaths(const QList<QStringList> &paths) { m_imagePaths = paths; }
    void setVersion(const QString &version) { m_version = version; }
    void setTotalOrderCount(qint64 count) { m_totalOrderCount = count; }
    void setPrintType(int type) { m_printType = type; }
    // The user confirmed the window's interruption.
    void cancelOrderProc();

    const QString &appId() const { return m_appId; }
    int printType() const { return m_printType; }
    qint64 orderCount() const { return m_orderCount; }
    // The upload's bar and byte counts.
    KTCreateNetPrintEstimateProgress &progress() const { return *m_progress; }
    QString bodyFolderPath() const;

    // What the authentication, the upload and the login sheet report (through
    // the step's listeners).
    void successCallNetPrintAuthApi(const QString &dataUrl);
    void errorCallNetPrintAuthApi(const QString &message);
    void successCallNetPrintOrderApi(const QString &orderUrl);
    void errorCallNetPrintOrderApi(const QString &message);
    void didSendBodyDataWith(qint64 bytesSent);
    void endLoginProc(const QString &certKey);
    void cancelLoginProc();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void startLogin();
    void showLoginView();
    void endLoginSheet();
    void callAuth();
    void uploadCurrentOrder();
    // False with *posixError set when a body could not be written.
    bool createBodyStreamArray(QString *error, int *posixError);
    void showWriteErrorAlert(int posixError);
    void showErrorSheetWithErrorMessage(const QString &message, int apiType);
    void endInterrupted();
    void removeBodies();

    bool m_isPrintBackDesign;
    bool m_isNetPrint;
    bool m_isCancel = false;
    bool m_started = false;
    bool m_callInFlight = false;
    bool m_ended = false;
    QString m_appId, m_certKey, m_version, m_dataUrl;
    QList<QStringList> m_imagePaths;
    qint64 m_totalOrderCount = 0;
    qint64 m_orderCount = 0;
    int m_printType = 0;
    QStringList m_streamPaths;
    std::unique_ptr<KTNetPrintOrderBodyFolder> m_bodies;
    // Declared before the services that speak to them, so they outlive them.
    std::unique_ptr<KTCreateNetPrintEstimateListeners> m_listeners;
    KTNetPrintAuth m_netPrintAuth;
    KTNetPrintOrder m_netPrintOrder;
    QPointer<KTLoginViewController> m_loginViewController;
    std::unique_ptr<KTCreateNetPrintEstimateProgress> m_progress;
    QLabel *m_descriptionTextField = nullptr;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
