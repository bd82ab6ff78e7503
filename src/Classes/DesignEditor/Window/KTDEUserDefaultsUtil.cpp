// Grouped settings in the user defaults.
#include "Classes/DesignEditor/Window/KTDEUserDefaultsUtil.h"

#include "Platform/Foundation/UserDefaults.h"

namespace {
// A null pointer stands for the standard defaults throughout this class.
vp::UserDefaults &orStandard(vp::UserDefaults *d) { return d ? *d : vp::UserDefaults::standard(); }
const QString kDuplexKey = QStringLiteral("showWarningDuplexPrintingWindow");
}

// The defaults are held by plain pointer and not owned, so they must outlive this object. Null is
// resolved at each access, not here.
KTDEUserDefaultsUtil::KTDEUserDefaultsUtil(QString rootDefaultsKey, vp::UserDefaults *defaults)
    : m_root(std::move(rootDefaultsKey)), m_defaults(defaults)
{
}

vp::UserDefaults &KTDEUserDefaultsUtil::defaults() const { return orStandard(m_defaults); }

QVariantMap KTDEUserDefaultsUtil::userDefaultsDictionary() const
{
    // A missing group, or a value that is not a dictionary, reads as an empty map.
    return defaults().objectForKey(m_root).toMap();
}

void KTDEUserDefaultsUtil::setUserDefaultsDictionary(const QVariantMap &dictionary)
{
    defaults().setObject(dictionary, m_root);
}

QVariant KTDEUserDefaultsUtil::objectForKey(const QString &subKey) const
{
    // A missing sub-key gives an invalid QVariant.
    return userDefaultsDictionary().value(subKey);
}

void KTDEUserDefaultsUtil::setObjectForKey(const QVariant &value, const QString &subKey)
{
    // Read anew each time, so sub-keys written earlier through another object with the same root
    // survive: setting b to 2 in a group holding a = 1 writes both.
    QVariantMap group = userDefaultsDictionary();
    group.insert(subKey, value);
    setUserDefaultsDictionary(group);
}

void KTDEUserDefaultsUtil::removeObjectForKey(const QString &subKey)
{
    QVariantMap group = userDefaultsDictionary();
    // Removing the last sub-key writes back an empty dictionary; the root key itself is not
    // removed.
    group.remove(subKey);
    setUserDefaultsDictionary(group);
}

QVariant KTDEUserDefaultsUtil::objectForRootKeySubKey(const QString &rootKey, const QString &subKey,
                                                       vp::UserDefaults *defaults)
{
    return KTDEUserDefaultsUtil(rootKey, defaults).objectForKey(subKey);
}

void KTDEUserDefaultsUtil::setObjectForRootKeySubKey(const QVariant &value, const QString &rootKey,
                                                     const QString &subKey, vp::UserDefaults *defaults)
{
    KTDEUserDefaultsUtil(rootKey, defaults).setObjectForKey(value, subKey);
}

bool KTDEUserDefaultsUtil::isAlwaysShowScrollBars(vp::UserDefaults *defaults)
{
    // The match is exact and case-sensitive; other values count as no.
    return orStandard(defaults).stringForKey(QStringLiteral("AppleShowScrollBars")) == QLatin1String("Always");
}

bool KTDEUserDefaultsUtil::loadShowWarningDuplexPrintingWindow(vp::UserDefaults *defaults)
{
    vp::UserDefaults &d = orStandard(defaults);
    // Validity tells a setting never stored from a stored false, which must not be turned back to
    // true.
    if (!d.objectForKey(kDuplexKey).isValid())
        d.setBool(true, kDuplexKey);
    return d.boolForKey(kDuplexKey);
}

void KTDEUserDefaultsUtil::saveShowWarningDuplexPrintingWindow(bool show, vp::UserDefaults *defaults)
{
    orStandard(defaults).setBool(show, kDuplexKey);
}
