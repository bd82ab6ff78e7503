// What the estimate step hears from the services it drives: the order's
// authentication, the order upload and the login sheet each speak to one
// small listener the step owns, which hands the call on to the step.
#pragma once

#include "KTNetPrint/KTLoginViewController.h"
#include "KTNetPrint/KTNetPrintAuth.h"
#include "KTNetPrint/KTNetPrintOrder.h"

class KTCreateNetPrintEstimateViewController;

class KTEstimateAuthListener : public KTNetPrintAuthDelegate {
public:
    explicit KTEstimateAuthListener(KTCreateNetPrintEstimateViewController &step) : m_step(step) {}
    void successCallNetPrintAuthApi(const QString &dataUrl) override;
    void errorCallNetPrintAuthApi(const QString &message) override;

private:
    KTCreateNetPrintEstimateViewController &m_step;
};

class KTEstimateOrderListener : public KTNetPrintOrderDelegate {
public:
    explicit KTEstimateOrderListener(KTCreateNetPrintEstimateViewController &step) : m_step(step) {}
    void successCallNetPrintOrderApi(const QString &orderUrl) override;
    void errorCallNetPrintOrderApi(const QString &message) override;
    void didSendBodyDataWith(qint64 bytesSent) override;

private:
    KTCreateNetPrintEstimateViewController &m_step;
};

class KTEstimateLoginListener : public KTLoginViewControllerDelegate {
public:
    explicit KTEstimateLoginListener(KTCreateNetPrintEstimateViewController &step) : m_step(step) {}
    void endLoginProc(const QString &certKey) override;
    void cancelLoginProc() override;

private:
    KTCreateNetPrintEstimateViewController &m_step;
};

// The three, owned together by the step.
struct KTCreateNetPrintEstimateListeners {
    explicit KTCreateNetPrintEstimateListeners(KTCreateNetPrintEstimateViewController &step)
        : auth(step), order(step), login(step)
    {
    }
    KTEstimateAuthListener auth;
    KTEstimateOrderListener order;
    KTEstimateLoginListener login;
};
