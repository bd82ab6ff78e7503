// User defaults: typed preferences kept as one property-list file per domain
// (<Paths::configHome()>/<domain>.plist), with registered fall-back values and
// named suites. Instances naming the same domain share one in-memory copy, so
// a change made through one is seen by all. Safe to use from several threads.
//
// Look-up order: the instance's persistent domain, then the registration
// domain (volatile, process-wide, filled by registerDefaults).
// Changes are written in bursts: one atomic write of each changed domain per
// turn of the application's event loop, and on synchronize(), at the
// application's quit and at exit. A file that cannot be read is moved aside
// ("<file>.damaged") with a warning and the domain starts from the
// registered values.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace vp {

class UserDefaults {
public:
    // The name of the notification posted after a change through any instance.
    static constexpr const char *DidChangeNotification = "NSUserDefaultsDidChangeNotification";

    // The defaults of the application domain.
    static UserDefaults &standard();
    // Writes every pending change, then forgets every in-memory domain and the
    // registration domain, so the next use reads the files again (and picks up
    // a changed configuration folder).
    static void resetStandardUserDefaults();

    // The application domain's name, "VarnoPellik" unless set (before first use).
    static QString applicationDomain();
    static void setApplicationDomain(const QString &name);

    // The defaults of a named suite (an empty name means the application domain).
    explicit UserDefaults(const QString &suiteName = {});
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    QString domainName() const;

    // Registered fall-backs: volatile, never written, below stored values.
    void registerDefaults(const QVariantMap &defaults);
    QVariantMap registeredDefaults() const;

    // The value for a key (stored, else registered), or an invalid QVariant.
    QVariant objectForKey(const QString &key) const;

    // Typed getters, converting as the platform does:
    // a string, or a number's text; else a null string.
    QString stringForKey(const QString &key) const;
    // an array, else empty.
    QVariantList arrayForKey(const QString &key) const;
    // a dict, else empty.
    QVariantMap dictionaryForKey(const QString &key) const;
    // data, else empty (null).
    QByteArray dataForKey(const QString &key) const;
    // an array whose every element is a string, else empty.
    QStringList stringArrayForKey(const QString &key) const;
    // a number (reals truncated), a boolean (1/0) or a string read as a number; else 0.
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    float floatForKey(const QString &key) const { return float(doubleForKey(key)); }
    // a boolean; a number (non-zero); a string "YES"/"yes"/"true"/"NO"/… or a number's text; else false.
    bool boolForKey(const QString &key) const;
    // a URL stored as a string (a path with "~" or an absolute URL) or as data; else empty.
    QUrl URLForKey(const QString &key) const;

    // Stores a value. A value that is not a property-list value is refused
    // (returns false, sets *error) and nothing is stored. An invalid QVariant
    // removes the key.
    bool setObject(const QVariant &value, const QString &key, Error *error = nullptr);
    void setInteger(qint64 value, const QString &key);
    void setBool(bool value, const QString &key);
    void setDouble(double value, const QString &key);
    void setFloat(float value, const QString &key) { setDouble(value, key); }
    void setString(const QString &value, const QString &key);
    // Stores the URL's text (a file URL as its absolute URL string).
    void setURL(const QUrl &url, const QString &key);
    void removeObjectForKey(const QString &key);

    // Every key visible through this instance: registered values overlaid by stored ones.
    QVariantMap dictionaryRepresentation() const;

    // Persistent domains by name (any domain, not only this instance's).
    QVariantMap persistentDomainForName(const QString &domainName) const;
    bool hasPersistentDomain(const QString &domainName) const;
    void setPersistentDomain(const QVariantMap &domain, const QString &domainName);
    void removePersistentDomainForName(const QString &domainName);

    // Writes pending changes and re-reads the file when it changed on disk.
    // Returns false (with *error) when a write failed.
    bool synchronize(Error *error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vp
