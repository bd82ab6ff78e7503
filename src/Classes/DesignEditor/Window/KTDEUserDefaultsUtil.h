// Groups of settings kept in the user defaults as one dictionary per root
// key ("KTDEDesignPrintInfo", "KTDELabelDesignPrintInfo", ...), each setting
// under a sub-key; every change writes the whole group back. Also the two
// single settings the design editor asks for.
#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace vp {
class UserDefaults;
}

class KTDEUserDefaultsUtil {
public:
    explicit KTDEUserDefaultsUtil(QString rootDefaultsKey, vp::UserDefaults *defaults = nullptr);
    void setRootDefaultsKey(const QString &key) { m_root = key; }
    QVariantMap userDefaultsDictionary() const;
    void setUserDefaultsDictionary(const QVariantMap &dictionary);
    QVariant objectForKey(const QString &subKey) const;
    void setObjectForKey(const QVariant &value, const QString &subKey);
    void removeObjectForKey(const QString &subKey);

    static QVariant objectForRootKeySubKey(const QString &rootKey, const QString &subKey,
                                           vp::UserDefaults *defaults = nullptr);
    static void setObjectForRootKeySubKey(const QVariant &value, const QString &rootKey, const QString &subKey,
                                          vp::UserDefaults *defaults = nullptr);
    static bool isAlwaysShowScrollBars(vp::UserDefaults *defaults = nullptr);
    // Yes on a fresh installation (written then).
    static bool loadShowWarningDuplexPrintingWindow(vp::UserDefaults *defaults = nullptr);
    static void saveShowWarningDuplexPrintingWindow(bool show, vp::UserDefaults *defaults = nullptr);

private:
    vp::UserDefaults &defaults() const;
    QString m_root;
    vp::UserDefaults *m_defaults;
};
