// User defaults: one property-list file per domain under the configuration
// folder, a process-wide registration domain, typed getters with the
// platform's conversions. All state lives in one store guarded by a mutex.
// Changes are written in bursts: a set marks its domain dirty and queues one
// flush on the application's event loop, which hands it to a worker (the
// atomic write waits for the disk twice); the flush copies the dirty domains
// under the lock and writes each file atomically outside it. synchronize(),
// the application's quit and the process's exit flush on the calling thread.
#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/FileIO.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/PrivateFiles.h"
#include "Platform/Foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QVariantHash>
#include <QtDebug>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace vp {

namespace {

struct Domain {
    QVariantMap values;
    QString path;
    bool dirty = false;
    // Counts changes, so a flush knows whether the values it wrote are still the latest.
    quint64 generation = 0;
    // What the file looked like when we last read or wrote it.
    QDateTime fileTime;
    qint64 fileSize = -1;
    // The values the file holds (known when it was read whole or written):
    // a flush of the same values has nothing to write.
    QVariantMap fileValues;
    bool fileValuesKnown = false;
};

bool flushPending(Error *error);

struct Store {
    QMutex mutex;
    QMutex writeMutex; // one flush at a time, so files are written in order
    QPointer<QCoreApplication> flushQueuedOn; // null when no flush is queued
    QPointer<QCoreApplication> quitHookedOn;
    QString applicationDomain = QStringLiteral("VarnoPellik");
    QHash<QString, Domain> domains;
    QVariantMap registration;
};

Store &store()
{
    // Never destroyed: a flush handed to a worker may still run while the
    // process's statics go away.
    static Store &s = *new Store;
    static const bool exitHook = [] { return std::atexit([] { flushPending(nullptr); }) == 0; }();
    Q_UNUSED(exitHook);
    return s;
}

// A domain name as a file name: "/" and "%" are escaped and a leading dot
// too, so a name can never leave the configuration folder or hide its file.
QString fileNameFor(const QString &domain)
{
    QString n;
    for (qsizetype i = 0; i < domain.size(); ++i) {
        const QChar c = domain.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('%') || c == QLatin1Char('\\') || c.unicode() == 0
            || (i == 0 && c == QLatin1Char('.')))
            n += QStringLiteral("%%1").arg(uint(c.unicode()), 2, 16, QLatin1Char('0')).toUpper();
        else
            n += c;
    }
    if (n.isEmpty())
        n = QStringLiteral("%00");
    return n + QStringLiteral(".plist");
}

void recordFile(Domain &d)
{
    const QFileInfo fi(d.path);
    d.fileTime = fi.exists() ? fi.lastModified() : QDateTime();
    d.fileSize = fi.exists() ? fi.size() : -1;
}

bool fileChanged(const Domain &d)
{
    const QFileInfo fi(d.path);
    const QDateTime t = fi.exists() ? fi.lastModified() : QDateTime();
    const qint64 s = fi.exists() ? fi.size() : -1;
    return t != d.fileTime || s != d.fileSize;
}

void readFile(const QString &name, Domain &d)
{
    d.values.clear();
    d.fileValues.clear();
    d.fileValuesKnown = false;
    recordFile(d);
    const QFileInfo entry(d.path);
    if (!entry.exists() && !entry.isSymLink()) {
        d.fileValuesKnown = true;
        return;
    }
    // The program's own file: a link or a FIFO put at its name is never
    // followed nor waited on, and goes aside as a damaged file.
    Result<QVariant> r = PropertyList::readFile(d.path, nullptr, FileIO::Links::NotFollowed);
    QString problem;
    if (!r.ok())
        problem = r.error().localizedFailureReason().isEmpty() ? r.error().localizedDescription()
                                                               : r.error().localizedFailureReason();
    else if (r->metaType().id() != QMetaType::QVariantMap)
        problem = QStringLiteral("it does not hold a dictionary");
    if (problem.isEmpty()) {
        d.values = r->toMap();
        d.fileValues = d.values;
        d.fileValuesKnown = true;
        return;
    }
    // Kept for the user under a name of its own and never written over; the
    // domain starts again from the registered (factory) values.
    const QString aside = FileIO::moveAsideDamaged(d.path);
    qWarning("user defaults: the file of the domain \"%s\" (%s) cannot be read (%s); it was moved to %s and the "
             "domain starts from the default values",
             qPrintable(name), qPrintable(d.path), qPrintable(problem),
             aside.isEmpty() ? "nowhere (the move failed)" : qPrintable(aside));
    recordFile(d);
}

// The domain, read from its file on first use. Call with the mutex held.
Domain &domainLocked(Store &s, const QString &name)
{
    auto it = s.domains.find(name);
    if (it != s.domains.end())
        return it.value();
    Domain d;
    d.path = QDir(Paths::configHome()).filePath(fileNameFor(name));
    readFile(name, d);
    return s.domains.insert(name, std::move(d)).value();
}

// Writes one domain's values to its file (atomically); no lock is held.
bool writeDomainFile(const QString &name, const QString &path, const QVariantMap &values, Error *error)
{
    if (values.isEmpty() && !QFileInfo::exists(path))
        return true;
    const QString dir = QFileInfo(path).absolutePath();
    // The settings hold the user's addresses: their folder is private.
    if (!makePrivateFolder(dir) && !QFileInfo(dir).isDir()) {
        qWarning("user defaults: cannot create the folder %s", qPrintable(dir));
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileWriteUnknownError,
                                     QStringLiteral("The folder \"%1\" couldn't be created.").arg(dir),
                                     {{QString::fromLatin1(FilePathErrorKey), dir}}));
    }
    Error e;
    if (!PropertyList::writeFile(path, values, PropertyList::Format::Binary, &e)) {
        qWarning("user defaults: cannot write the domain \"%s\" to %s: %s", qPrintable(name), qPrintable(path),
                 qPrintable(e.localizedDescription()));
        return setError(error, e);
    }
    return true;
}

// The same value of the same kind, in depth; an integer read back from a
// file may come as unsigned where it was set as signed.
bool sameValue(const QVariant &a, const QVariant &b)
{
    using Kind = PropertyList::IntegerKind;
    const Kind ka = PropertyList::integerKind(a), kb = PropertyList::integerKind(b);
    if (ka != Kind::None || kb != Kind::None) {
        if (ka == Kind::None || kb == Kind::None)
            return false;
        const bool negativeA = ka == Kind::Signed && a.toLongLong() < 0;
        const bool negativeB = kb == Kind::Signed && b.toLongLong() < 0;
        return negativeA == negativeB && a.toULongLong() == b.toULongLong();
    }
    if (a.metaType() != b.metaType())
        return false;
    if (a.metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap ma = a.toMap(), mb = b.toMap();
        if (ma.size() != mb.size())
            return false;
        for (auto i = ma.cbegin(), j = mb.cbegin(); i != ma.cend(); ++i, ++j)
            if (i.key() != j.key() || !sameValue(i.value(), j.value()))
                return false;
        return true;
    }
    if (a.metaType() == QMetaType::fromType<QVariantList>()) {
        const QVariantList la = a.toList(), lb = b.toList();
        if (la.size() != lb.size())
            return false;
        for (qsizetype i = 0; i < la.size(); ++i)
            if (!sameValue(la.at(i), lb.at(i)))
                return false;
        return true;
    }
    return a == b;
}

// Writes every dirty domain. The values are copied under the lock and
// written outside it, so readers and setters never wait for the disk.
bool flushPending(Error *error)
{
    Store &s = store();
    QMutexLocker writing(&s.writeMutex);
    struct Job {
        QString name, path;
        QVariantMap values;
        quint64 generation;
    };
    std::vector<Job> jobs;
    {
        QMutexLocker locker(&s.mutex);
        s.flushQueuedOn = nullptr;
        for (auto it = s.domains.begin(); it != s.domains.end(); ++it) {
            if (!it->dirty)
                continue;
            // Changes that came back to what the file holds (a launch sets a
            // value and then sets it back) leave the file as it is.
            if (it->fileValuesKnown && !fileChanged(it.value()) && sameValue(it->values, it->fileValues)) {
                it->dirty = false;
                continue;
            }
            jobs.push_back({it.key(), it->path, it->values, it->generation});
        }
    }
    bool ok = true;
    for (const Job &job : jobs) {
        Error e;
        const bool wrote = writeDomainFile(job.name, job.path, job.values, &e);
        if (!wrote && ok) {
            setError(error, e);
            ok = false;
        }
        QMutexLocker locker(&s.mutex);
        auto it = s.domains.find(job.name);
        if (it == s.domains.end() || it->path != job.path)
            continue;
        if (wrote && it->generation == job.generation)
            it->dirty = false;
        it->fileValues = job.values;
        it->fileValuesKnown = wrote;
        recordFile(it.value());
    }
    return ok;
}

// Marks a domain changed and queues one flush for the burst. Call with the mutex held.
void changedLocked(Store &s, Domain &d)
{
    d.dirty = true;
    ++d.generation;
    if (s.flushQueuedOn)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return; // written by synchronize() or at exit
    s.flushQueuedOn = app;
    if (s.quitHookedOn != app) {
        s.quitHookedOn = app;
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] { flushPending(nullptr); });
    }
    // The burst ends with the turn; its write then runs beside the window.
    QMetaObject::invokeMethod(
        app, [] { startOnPool(workerPool(), [] { flushPending(nullptr); }); }, Qt::QueuedConnection);
}

// Brings values to the form they have after a trip through a file, so a
// value reads the same before and after the program restarts.
QVariant normalized(const QVariant &v)
{
    switch (PropertyList::integerKind(v)) {
    case PropertyList::IntegerKind::Signed: return qint64(v.toLongLong());
    case PropertyList::IntegerKind::Unsigned: return v;
    case PropertyList::IntegerKind::None: break;
    }
    switch (v.metaType().id()) {
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QDate:
        return v.toDate().startOfDay(Qt::UTC);
    case QMetaType::QDateTime: {
        // Files keep dates to the millisecond, in UTC.
        return QDateTime::fromMSecsSinceEpoch(v.toDateTime().toMSecsSinceEpoch(), Qt::UTC);
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QVariantList out;
        const QVariantList in = v.toList();
        out.reserve(in.size());
        for (const QVariant &e : in)
            out << normalized(e);
        return out;
    }
    case QMetaType::QVariantHash: {
        QVariantMap out;
        const QVariantHash in = v.toHash();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), normalized(it.value()));
        return out;
    }
    case QMetaType::QVariantMap: {
        QVariantMap out;
        const QVariantMap in = v.toMap();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), normalized(it.value()));
        return out;
    }
    default:
        return v;
    }
}

bool isNumber(const QVariant &v)
{
    const int t = v.metaType().id();
    return t == QMetaType::LongLong || t == QMetaType::ULongLong || t == QMetaType::Double || t == QMetaType::Int
        || t == QMetaType::UInt || t == QMetaType::Float;
}

// The leading number of a string, as the platform's string-to-number
// conversions read it: optional space and sign, digits, a fraction and an
// exponent; the rest is ignored; no number gives 0.
double leadingNumber(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        ++i;
    bool digits = false;
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 0x80) {
        ++i;
        digits = true;
    }
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && s.at(i).unicode() < 0x80 && s.at(i).isDigit()) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    qsizetype end = i;
    if (i < s.size() && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < s.size() && (s.at(j) == QLatin1Char('-') || s.at(j) == QLatin1Char('+')))
            ++j;
        if (j < s.size() && s.at(j).unicode() < 0x80 && s.at(j).isDigit()) {
            while (j < s.size() && s.at(j).unicode() < 0x80 && s.at(j).isDigit())
                ++j;
            end = j;
        }
    }
    bool ok = false;
    const double d = s.mid(start, end - start).toDouble(&ok);
    return ok ? d : 0;
}

qint64 toInteger(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

// Integer text of a string: digits read exactly (no loss above 2^53), else
// the leading number truncated.
qint64 stringInteger(const QString &s)
{
    bool ok = false;
    const qint64 i = s.trimmed().toLongLong(&ok);
    return ok ? i : toInteger(leadingNumber(s));
}

} // namespace

struct UserDefaults::Impl {
    QString suiteName;

    QString domain(Store &s) const { return suiteName.isEmpty() ? s.applicationDomain : suiteName; }
};

UserDefaults &UserDefaults::standard()
{
    static UserDefaults instance;
    return instance;
}

void UserDefaults::resetStandardUserDefaults()
{
    flushPending(nullptr);
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    s.domains.clear();
    s.registration.clear();
}

QString UserDefaults::applicationDomain()
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    return s.applicationDomain;
}

void UserDefaults::setApplicationDomain(const QString &name)
{
    if (name.isEmpty())
        return;
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    s.applicationDomain = name;
}

UserDefaults::UserDefaults(const QString &suiteName) : d(std::make_unique<Impl>())
{
    d->suiteName = suiteName;
}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::domainName() const
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    return d->domain(s);
}

void UserDefaults::registerDefaults(const QVariantMap &defaults)
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        QString why;
        if (!PropertyList::isPropertyListValue(it.value(), false, &why)) {
            qWarning("user defaults: the registered default \"%s\" is ignored: %s", qPrintable(it.key()), qPrintable(why));
            continue;
        }
        s.registration.insert(it.key(), normalized(it.value()));
    }
}

QVariantMap UserDefaults::registeredDefaults() const
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    return s.registration;
}

QVariant UserDefaults::objectForKey(const QString &key) const
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    const Domain &dom = domainLocked(s, d->domain(s));
    auto it = dom.values.constFind(key);
    if (it != dom.values.constEnd())
        return it.value();
    return s.registration.value(key);
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        if (isNumber(v))
            return v.toString();
        return {};
    }
}

QVariantList UserDefaults::arrayForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    return v.metaType().id() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

QVariantMap UserDefaults::dictionaryForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    return v.metaType().id() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QByteArray UserDefaults::dataForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    return v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QStringList UserDefaults::stringArrayForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    if (v.metaType().id() != QMetaType::QVariantList)
        return {};
    QStringList out;
    for (const QVariant &e : v.toList()) {
        if (e.metaType().id() != QMetaType::QString)
            return {};
        out << e.toString();
    }
    return out;
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Double:
        return toInteger(v.toDouble());
    case QMetaType::QString:
        return stringInteger(v.toString());
    default:
        return isNumber(v) ? v.toLongLong() : 0;
    }
}

double UserDefaults::doubleForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString:
        return leadingNumber(v.toString());
    default:
        return isNumber(v) ? v.toDouble() : 0;
    }
}

bool UserDefaults::boolForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString: {
        const QString t = v.toString().trimmed().toLower();
        if (t == QLatin1String("yes") || t == QLatin1String("true") || t == QLatin1String("y") || t == QLatin1String("t"))
            return true;
        if (t == QLatin1String("no") || t == QLatin1String("false") || t == QLatin1String("n") || t == QLatin1String("f"))
            return false;
        return leadingNumber(t) != 0;
    }
    default:
        return isNumber(v) && v.toDouble() != 0;
    }
}

QUrl UserDefaults::URLForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    if (v.metaType().id() != QMetaType::QString)
        return {};
    const QString s = v.toString();
    if (s.isEmpty())
        return {};
    if (s == QLatin1String("~") || s.startsWith(QLatin1String("~/")))
        return QUrl::fromLocalFile(QDir::homePath() + s.mid(1));
    if (s.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(s);
    const QUrl u(s);
    return u.isValid() && !u.scheme().isEmpty() ? u : QUrl();
}

bool UserDefaults::setObject(const QVariant &value, const QString &key, Error *error)
{
    if (!value.isValid()) {
        removeObjectForKey(key);
        return true;
    }
    QString why;
    if (!PropertyList::isPropertyListValue(value, false, &why)) {
        qWarning("user defaults: the value for \"%s\" is not stored: %s", qPrintable(key), qPrintable(why));
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), PropertyList::WriteInvalidError,
                                     QStringLiteral("The value for the key \"%1\" cannot be stored in the user defaults.").arg(key),
                                     {{QString::fromLatin1(LocalizedFailureReasonKey), why}}));
    }
    {
        Store &s = store();
        QMutexLocker locker(&s.mutex);
        const QString name = d->domain(s);
        Domain &dom = domainLocked(s, name);
        dom.values.insert(key, normalized(value));
        // The value is kept in memory even when the file cannot be written
        // (the failure is logged); synchronize() tries again and reports.
        changedLocked(s, dom);
    }
    NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(DidChangeNotification), this);
    return true;
}

void UserDefaults::setInteger(qint64 value, const QString &key) { setObject(value, key); }
void UserDefaults::setBool(bool value, const QString &key) { setObject(value, key); }
void UserDefaults::setDouble(double value, const QString &key) { setObject(value, key); }
void UserDefaults::setString(const QString &value, const QString &key)
{
    if (value.isNull())
        removeObjectForKey(key);
    else
        setObject(value, key);
}

void UserDefaults::setURL(const QUrl &url, const QString &key)
{
    if (url.isEmpty())
        removeObjectForKey(key);
    else
        setObject(url.toString(QUrl::FullyEncoded), key);
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    {
        Store &s = store();
        QMutexLocker locker(&s.mutex);
        const QString name = d->domain(s);
        Domain &dom = domainLocked(s, name);
        if (!dom.values.contains(key))
            return;
        dom.values.remove(key);
        changedLocked(s, dom);
    }
    NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(DidChangeNotification), this);
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    QVariantMap out = s.registration;
    const Domain &dom = domainLocked(s, d->domain(s));
    for (auto it = dom.values.begin(); it != dom.values.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QVariantMap UserDefaults::persistentDomainForName(const QString &domainName) const
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    return domainLocked(s, domainName).values;
}

bool UserDefaults::hasPersistentDomain(const QString &domainName) const
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    const Domain &dom = domainLocked(s, domainName);
    return !dom.values.isEmpty() || QFileInfo::exists(dom.path);
}

void UserDefaults::setPersistentDomain(const QVariantMap &domain, const QString &domainName)
{
    QString why;
    if (!PropertyList::isPropertyListValue(domain, false, &why)) {
        qWarning("user defaults: the domain \"%s\" is not stored: %s", qPrintable(domainName), qPrintable(why));
        return;
    }
    {
        Store &s = store();
        QMutexLocker locker(&s.mutex);
        Domain &dom = domainLocked(s, domainName);
        dom.values = normalized(domain).toMap();
        changedLocked(s, dom);
    }
    NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(DidChangeNotification), this);
}

void UserDefaults::removePersistentDomainForName(const QString &domainName)
{
    {
        Store &s = store();
        QMutexLocker locker(&s.mutex);
        Domain &dom = domainLocked(s, domainName);
        dom.values.clear();
        dom.dirty = false;
        ++dom.generation;
        if (QFileInfo::exists(dom.path) && !QFile::remove(dom.path))
            qWarning("user defaults: cannot remove %s", qPrintable(dom.path));
        dom.fileValues.clear();
        dom.fileValuesKnown = !QFileInfo::exists(dom.path);
        recordFile(dom);
    }
    NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(DidChangeNotification), this);
}

bool UserDefaults::synchronize(Error *error)
{
    const bool ok = flushPending(error);
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    for (auto it = s.domains.begin(); it != s.domains.end(); ++it)
        if (!it->dirty && fileChanged(it.value()))
            readFile(it.key(), it.value());
    return ok;
}

} // namespace vp
