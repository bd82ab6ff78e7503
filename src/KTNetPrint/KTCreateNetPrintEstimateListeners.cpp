/*
 * Hands each callback of the authentication, the order upload and the login sheet straight to the
 * estimate step, with its arguments unchanged and on the caller's thread. The listeners hold only
 * a reference, so the step must outlive every call made to them.
 */
#include "KTNetPrint/KTCreateNetPrintEstimateListeners.h"

#include "KTNetPrint/KTCreateNetPrintEstimateViewController.h"

void KTEstimateAuthListener::successCallNetPrintAuthApi(const QString &dataUrl)
{
    m_step.successCallNetPrintAuthApi(dataUrl);
}

void KTEstimateAuthListener::errorCallNetPrintAuthApi(const QString &message)
{
    m_step.errorCallNetPrintAuthApi(message);
}

void KTEstimateOrderListener::successCallNetPrintOrderApi(const QString &orderUrl)
{
    m_step.successCallNetPrintOrderApi(orderUrl);
}

void KTEstimateOrderListener::errorCallNetPrintOrderApi(const QString &message)
{
    m_step.errorCallNetPrintOrderApi(message);
}

void KTEstimateOrderListener::didSendBodyDataWith(qint64 bytesSent)
{
    m_step.didSendBodyDataWith(bytesSent);
}

void KTEstimateLoginListener::endLoginProc(const QString &certKey)
{
    m_step.endLoginProc(certKey);
}

void KTEstimateLoginListener::cancelLoginProc()
{
    m_step.cancelLoginProc();
}
