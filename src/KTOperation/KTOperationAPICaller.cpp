// Usage reports over the platform's HTTP sessions.
#include "KTOperation/KTOperationAPICaller.h"

#include "KTCommon/KTDateManager.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "KTOperation/KTOperationAPIUtil.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Net/HttpSession.h"
#include "Platform/Net/PercentEncoding.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMutexLocker>

#include <atomic>
#include <mutex>

// Builds a usage report as the query of one address and sends it over an HTTP session made for
// that report. setUpWithSerialNumberProductId must run first: until then sharedInstance returns
// null. A call takes its date and active time, builds the address, sends it and logs the status
// when the answer comes; the report of the program's end then also releases the waiting quit. An
// observer, when set, receives the report in place of the network. Settings shared by the process
// sit behind one mutex, the caller's own properties behind one each.
Q_LOGGING_CATEGORY(lcOperationAPI, "varno.operation")

namespace {

// Only the first set-up counts; the serial number and product of a later call are ignored.
std::once_flag gSetUpOnce;
// Atomic, so that threads may ask for the caller while set-up is still running; they get null or
// the finished object.
std::atomic<KTOperationAPICaller *> gShared{nullptr};

// Guards the handler, the observer and the two timeouts below. It is held just long enough to copy
// or replace them.
QMutex gSettingsMutex;
std::function<void()> gTerminationReply;
KTOperationAPICaller::ReportObserver gReportObserver;
// Both limits are in seconds; a change applies to reports sent afterwards.
double gRequestTimeout = 5.0;
double gResourceTimeout = 20.0;

// Tells null from empty: a null text is sent and logged as "(null)", an empty one stays empty.
QString orNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("(null)") : text;
}

void replyToTermination()
{
    // The handler is copied and called after the lock is released; one that calls a setter of
    // these settings would otherwise block on the mutex, which is not recursive.
    std::function<void()> handler;
    {
        QMutexLocker lock(&gSettingsMutex);
        handler = gTerminationReply;
    }
    if (!handler)
        return;
    // Queued to the application's thread, because the answer may arrive on another one; it runs
    // when that event loop gets to it. Without an application object it runs at once on the
    // current thread.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, handler, Qt::QueuedConnection);
    else
        handler();
}

} // namespace

void KTOperationAPICaller::setUpWithSerialNumberProductId(const QString &serialNumber, const QString &productId)
{
    std::call_once(gSetUpOnce, [&] {
        auto *caller = new KTOperationAPICaller; // lives until the process ends
        caller->setProductID(productId);
        caller->setStartUpDate(vp::Clock::now());
        caller->setUUID(KTOperationAPIUtil::hardwareUUID());
        caller->setSerialNumber(serialNumber);
        caller->setKVID(QStringLiteral(""));
        // Published last, after the properties are filled, so no other thread sees a half-prepared
        // caller.
        gShared.store(caller);
    });
}

KTOperationAPICaller *KTOperationAPICaller::sharedInstance()
{
    return gShared.load();
}

void KTOperationAPICaller::setTerminationReplyHandler(std::function<void()> handler)
{
    QMutexLocker lock(&gSettingsMutex);
    gTerminationReply = std::move(handler);
}

void KTOperationAPICaller::setReportObserver(ReportObserver observer)
{
    QMutexLocker lock(&gSettingsMutex);
    gReportObserver = std::move(observer);
}

void KTOperationAPICaller::setTimeouts(double requestSeconds, double resourceSeconds)
{
    QMutexLocker lock(&gSettingsMutex);
    gRequestTimeout = requestSeconds;
    gResourceTimeout = resourceSeconds;
}

namespace {

struct ReportValues {
    QString actionDate;
    QString activeTime;
};

// A crash report carries the stored crash date and no running time, whereas other reports take the
// present moment and the time since start-up. The crash date has to be set with setCrashActionDate
// beforehand, since set-up leaves it unset.
ReportValues reportValues(const KTOperationAPICaller &caller, const QString &functionID)
{
    ReportValues v;
    QDateTime date;
    if (functionID == kErrorCrashFunctionNo) {
        date = caller.crashActionDate();
        v.activeTime = QStringLiteral("00:00:00");
    } else {
        date = vp::Clock::now();
        v.activeTime = KTOperationAPIUtil::activeTime(caller.startUpDate());
    }
    v.actionDate = KTDateManager::dateToyyyyMMddHHmmssFormatterStringSlashSplit(date);
    return v;
}

QByteArray buildURL(const QString &endpoint, const KTOperationAPICaller &caller, const QString &functionID,
                    const QString &actionID, const QString &option1, const QString &option2, const ReportValues &v)
{
    if (endpoint.isEmpty())
        return {};
    // Every value is escaped on its own, so an "&" or "=" inside one cannot
    // add or change a key of the query.
    return vp::encodedURLWithQuery(endpoint.toUtf8(),
                                   {
                                       {QStringLiteral("productid"), orNull(caller.productID())},
                                       {QStringLiteral("functionid"), orNull(functionID)},
                                       {QStringLiteral("actionid"), orNull(actionID)},
                                       {QStringLiteral("option1"), orNull(option1)},
                                       {QStringLiteral("option2"), orNull(option2)},
                                       {QStringLiteral("actiondate"), orNull(v.actionDate)},
                                       {QStringLiteral("activetime"), orNull(v.activeTime)},
                                       {QStringLiteral("uid"), orNull(caller.UUID())},
                                       {QStringLiteral("serialnumber"), orNull(caller.serialNumber())},
                                       {QStringLiteral("kvid"), orNull(caller.KVID())},
                                   });
}

} // namespace

QByteArray KTOperationAPICaller::requestURLWithFunctionIDActionIDOption1Option2(const QString &functionID,
                                                                                const QString &actionID,
                                                                                const QString &option1,
                                                                                const QString &option2) const
{
    // Builds the address without sending it. The date is taken anew here, so it can differ from
    // that of a report sent a moment earlier.
    return buildURL(kOperationAPIURL(), *this, functionID, actionID, option1, option2, reportValues(*this, functionID));
}

void KTOperationAPICaller::callOperationAPIWithFunctionIDActionIDOption1Option2(const QString &functionID,
                                                                                const QString &actionID,
                                                                                const QString &option1,
                                                                                const QString &option2)
{
    ReportObserver observer;
    {
        QMutexLocker lock(&gSettingsMutex);
        observer = gReportObserver;
    }
    // The observer takes the report's place: there is no request, no log line and no termination
    // reply from here. It is called outside the lock, so it may change the settings itself.
    if (observer) {
        observer(functionID, actionID, option1, option2);
        return;
    }
    // Taken once and used for both the address and the log line, so the two show the same date and
    // active time.
    const ReportValues values = reportValues(*this, functionID);
    const QByteArray url = buildURL(kOperationAPIURL(), *this, functionID, actionID, option1, option2, values);

    vp::HttpSessionConfiguration configuration;
    {
        QMutexLocker lock(&gSettingsMutex);
        configuration.timeoutIntervalForRequest = gRequestTimeout;
        configuration.timeoutIntervalForResource = gResourceTimeout;
    }
    const QString line = QStringLiteral("OperationAPI executed. ProductID:%1 FunctionID:%2 ActionID:%3 Option1:%4 "
                                        "Option2:%5 ActionDate:%6 ActiveTime:%7")
                             .arg(orNull(productID()), orNull(functionID), orNull(actionID), orNull(option1),
                                  orNull(option2), orNull(values.actionDate), orNull(values.activeTime));
    const bool releasesQuit = functionID == kFinishVarnoFunctionNo;

    // The completion captures the session, so a reference remains after this method returns and
    // until the answer has been handled.
    std::shared_ptr<vp::HttpSession> session = vp::HttpSession::create(configuration);
    // The address is already percent-encoded; strict parsing takes it as it stands instead of
    // repairing stray characters.
    session->dataTaskWithURL(QUrl::fromEncoded(url, QUrl::StrictMode),
                             [session, line, releasesQuit](const std::optional<QByteArray> &,
                                                           const std::optional<vp::HttpResponse> &response,
                                                           const vp::Error &) {
                                 const int status = response ? response->statusCode : 0;
                                 // The arg call applies to the suffix alone, so a "%1" inside an
                                 // option in the line is left as it is. A missing response is
                                 // logged as status 0.
                                 qCInfo(lcOperationAPI).noquote() << line + QStringLiteral(" StatusCode:%1").arg(status);
                                 session->invalidateAndCancel();
                                 // The reply does not depend on the status, so a refused final
                                 // report releases the quit as well.
                                 if (releasesQuit)
                                     replyToTermination();
                             });
}

// Generates a getter and a setter that lock the property's own mutex; productID uses m_productID
// and m_productIDMutex. The getter returns a copy made under the lock, so a caller can keep it
// while another thread sets a new value. Each property is guarded alone: two read one after the
// other may straddle a change.
#define KT_GUARDED_PROPERTY(Type, name, Setter)                                                      \
    Type KTOperationAPICaller::name() const                                                          \
    {                                                                                                \
        QMutexLocker lock(&m_##name##Mutex);                                                         \
        return m_##name;                                                                             \
    }                                                                                                \
    void KTOperationAPICaller::Setter(const Type &v)                                                 \
    {                                                                                                \
        QMutexLocker lock(&m_##name##Mutex);                                                         \
        m_##name = v;                                                                                \
    }

// A new property needs its member and a mutex named after it in the class, the mutex mutable
// because the getter is const.
KT_GUARDED_PROPERTY(QString, productID, setProductID)
KT_GUARDED_PROPERTY(QDateTime, startUpDate, setStartUpDate)
KT_GUARDED_PROPERTY(QString, UUID, setUUID)
KT_GUARDED_PROPERTY(QString, serialNumber, setSerialNumber)
KT_GUARDED_PROPERTY(QString, KVID, setKVID)
KT_GUARDED_PROPERTY(QDateTime, crashActionDate, setCrashActionDate)
#undef KT_GUARDED_PROPERTY
