// The usage-report client: one HTTP GET per operation to the report service,
// fire-and-forget. The answer is only logged; a failed report is not repeated.
// The application's finish report ("EX-0002-30") also releases its deferred
// quit through the termination handler, once the report has ended in any way.
#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>

#include <functional>

class KTOperationAPICaller {
public:
    // Makes the shared instance on the first call; later calls change nothing.
    static void setUpWithSerialNumberProductId(const QString &serialNumber, const QString &productId);
    // The shared instance, or null before set-up (reports to null go nowhere).
    static KTOperationAPICaller *sharedInstance();

    // Builds one report and starts it; returns at once. Null texts are sent
    // as "(null)". Callable from any thread.
    void callOperationAPIWithFunctionIDActionIDOption1Option2(const QString &functionID, const QString &actionID,
                                                              const QString &option1 = QString(),
                                                              const QString &option2 = QString());

    // The request URL a report would use now (empty when the endpoint is not set).
    QByteArray requestURLWithFunctionIDActionIDOption1Option2(const QString &functionID, const QString &actionID,
                                                              const QString &option1, const QString &option2) const;

    // Called on the main thread when the application's finish report has
    // ended (answered, failed or timed out): the application may quit now.
    static void setTerminationReplyHandler(std::function<void()> handler);

    // Seconds without data and for the whole report (5 and 20).
    static void setTimeouts(double requestSeconds, double resourceSeconds);

    // Tests see every report here, and none is sent, while an observer is set.
    using ReportObserver = std::function<void(const QString &functionID, const QString &actionID,
                                              const QString &option1, const QString &option2)>;
    static void setReportObserver(ReportObserver observer);

    QString productID() const;
    void setProductID(const QString &v);
    QDateTime startUpDate() const;
    void setStartUpDate(const QDateTime &v);
    QString UUID() const;
    void setUUID(const QString &v);
    QString serialNumber() const;
    void setSerialNumber(const QString &v);
    QString KVID() const;
    void setKVID(const QString &v);
    QDateTime crashActionDate() const;
    void setCrashActionDate(const QDateTime &v);

private:
    KTOperationAPICaller() = default;

    mutable QMutex m_productIDMutex, m_startUpDateMutex, m_UUIDMutex, m_serialNumberMutex, m_KVIDMutex,
        m_crashActionDateMutex;
    QString m_productID;
    QDateTime m_startUpDate;
    QString m_UUID;
    QString m_serialNumber;
    QString m_KVID;
    QDateTime m_crashActionDate;
};
