/*
 * Keeps two settings groups in a defaults store, each as one dictionary under a single root key,
 * and gives their entries types and default values. The helpers at the top do the work: a load
 * takes one entry out of its group, while a save of one entry goes through the whole dictionary.
 * The named accessors add the entry key and, for many loads, a value to use while nothing is
 * stored; a load never writes that value. The single-entry replace accessors work on the standard
 * store alone, whereas the Etc ones pass on the store they are given.
 */
#include "Classes/Util/KTCMUserDefaultsUtil.h"

#include "Platform/Foundation/UserDefaults.h"

namespace {

const QString Etc = QStringLiteral("KTEtcSettings");
const QString Replace = QStringLiteral("KTCMReplaceSettings");

vp::UserDefaults &store(vp::UserDefaults *defaults) { return defaults ? *defaults : vp::UserDefaults::standard(); }

QVariant group(const QString &root, vp::UserDefaults *defaults) { return store(defaults).objectForKey(root); }

// An absent group, a group that is not a dictionary and a missing key all give an invalid
// QVariant, so callers need only one test for the three cases.
QVariant subKey(const QString &root, const QString &key, vp::UserDefaults *defaults)
{
    const QVariant g = group(root, defaults);
    return g.typeId() == QMetaType::QVariantMap ? g.toMap().value(key) : QVariant();
}

void setSubKey(const QString &root, const QString &key, const QVariant &value, vp::UserDefaults *defaults)
{
    // The other entries are read first because setObject below stores the whole group; a map
    // holding just this key would drop the rest.
    QVariantMap g = store(defaults).dictionaryForKey(root);
    g.insert(key, value);
    store(defaults).setObject(g, root);
}

// Tests validity, not truth or emptiness: a stored false, 0 or empty text is kept. UseSnapMode
// saved as false loads as false, and only without an entry does it load as true.
QVariant orDefault(const QVariant &value, const QVariant &fallback) { return value.isValid() ? value : fallback; }

} // namespace

QVariant KTCMUserDefaultsUtil::loadEtcSettings(vp::UserDefaults *defaults) { return group(Etc, defaults); }
// Replaces the whole group, so entries that the given map lacks are gone afterwards; use the
// sub-key save to change one entry.
void KTCMUserDefaultsUtil::saveEtcSettings(const QVariantMap &settings, vp::UserDefaults *defaults) { store(defaults).setObject(settings, Etc); }
QVariant KTCMUserDefaultsUtil::loadEtcSettingsSubKey(const QString &key, vp::UserDefaults *defaults) { return subKey(Etc, key, defaults); }
void KTCMUserDefaultsUtil::saveEtcSettingsSubKey(const QString &key, const QVariant &value, vp::UserDefaults *defaults)
{
    setSubKey(Etc, key, value, defaults);
}

bool KTCMUserDefaultsUtil::loadEtcSettingsUseSnapMode(vp::UserDefaults *defaults)
{
    return orDefault(loadEtcSettingsSubKey(QStringLiteral("UseSnapMode"), defaults), true).toBool();
}
void KTCMUserDefaultsUtil::saveEtcSettingsUseSnapMode(bool on, vp::UserDefaults *defaults)
{
    saveEtcSettingsSubKey(QStringLiteral("UseSnapMode"), on, defaults);
}
bool KTCMUserDefaultsUtil::loadEtcSettingsUseHapticFeedback(vp::UserDefaults *defaults)
{
    // The stored key has a capital B in "FeedBack", unlike the method name. Load and save must
    // keep the same spelling, or a saved false would not be found and the load would answer true.
    return orDefault(loadEtcSettingsSubKey(QStringLiteral("UseHapticFeedBack"), defaults), true).toBool();
}
void KTCMUserDefaultsUtil::saveEtcSettingsUseHapticFeedback(bool on, vp::UserDefaults *defaults)
{
    saveEtcSettingsSubKey(QStringLiteral("UseHapticFeedBack"), on, defaults);
}

QVariant KTCMUserDefaultsUtil::loadReplaceSettings(vp::UserDefaults *defaults) { return group(Replace, defaults); }
void KTCMUserDefaultsUtil::saveReplaceSettings(const QVariantMap &settings) { store(nullptr).setObject(settings, Replace); }
void KTCMUserDefaultsUtil::saveReplaceSettingsWithReplaceDictionary(const QVariant &settings, vp::UserDefaults *defaults)
{
    // Unlike the other methods here, a null store does not stand for the standard one. The type
    // test keeps a value that is not a dictionary from taking the place of the group.
    if (!defaults || settings.typeId() != QMetaType::QVariantMap)
        return;
    defaults->setObject(settings, Replace);
}
QVariant KTCMUserDefaultsUtil::loadReplaceSettingsSubKey(const QString &key) { return subKey(Replace, key, nullptr); }
void KTCMUserDefaultsUtil::saveReplaceSettingsSubKey(const QString &key, const QVariant &value) { setSubKey(Replace, key, value, nullptr); }

QVariant KTCMUserDefaultsUtil::loadReplaceSettingsReplaceTarget()
{
    // A stored value goes out with the type it was stored with; the qint64 zero appears only while
    // there is no entry.
    return orDefault(loadReplaceSettingsSubKey(QStringLiteral("ReplaceTarget")), qint64(0));
}
void KTCMUserDefaultsUtil::saveReplaceSettingsReplaceTarget(const QVariant &value) { saveReplaceSettingsSubKey(QStringLiteral("ReplaceTarget"), value); }
// There is no default here: without an entry the result is an invalid QVariant, which the caller
// has to expect.
QVariant KTCMUserDefaultsUtil::loadReplaceSettingsReplaceList() { return loadReplaceSettingsSubKey(QStringLiteral("ReplaceList")); }
void KTCMUserDefaultsUtil::saveReplaceSettingsReplaceList(const QVariant &value) { saveReplaceSettingsSubKey(QStringLiteral("ReplaceList"), value); }
QString KTCMUserDefaultsUtil::loadReplaceSettingsReplaceMenu1()
{
    // The default is a fixed literal rather than a looked-up text, so it is the same in every
    // interface language.
    return orDefault(loadReplaceSettingsSubKey(QStringLiteral("ReplaceMenu1")), QStringLiteral("すべての項目")).toString();
}
void KTCMUserDefaultsUtil::saveReplaceSettingsReplaceMenu1(const QString &value) { saveReplaceSettingsSubKey(QStringLiteral("ReplaceMenu1"), value); }
QString KTCMUserDefaultsUtil::loadReplaceSettingsReplaceMenu2()
{
    return orDefault(loadReplaceSettingsSubKey(QStringLiteral("ReplaceMenu2")), QStringLiteral("〒")).toString();
}
void KTCMUserDefaultsUtil::saveReplaceSettingsReplaceMenu2(const QString &value) { saveReplaceSettingsSubKey(QStringLiteral("ReplaceMenu2"), value); }
QString KTCMUserDefaultsUtil::loadReplaceSettingsBeforeReplaceText()
{
    return orDefault(loadReplaceSettingsSubKey(QStringLiteral("BeforeReplaceText")), QString(QLatin1String(""))).toString();
}
void KTCMUserDefaultsUtil::saveReplaceSettingsBeforeReplaceText(const QString &value)
{
    saveReplaceSettingsSubKey(QStringLiteral("BeforeReplaceText"), value);
}
QVariant KTCMUserDefaultsUtil::loadReplaceSettingsReplaceFuzzySearchValue()
{
    return orDefault(loadReplaceSettingsSubKey(QStringLiteral("ReplaceFuzzySearchValue")), qint64(0));
}
void KTCMUserDefaultsUtil::saveReplaceSettingsReplaceFuzzySearchValue(const QVariant &value)
{
    saveReplaceSettingsSubKey(QStringLiteral("ReplaceFuzzySearchValue"), value);
}
QString KTCMUserDefaultsUtil::loadReplaceSettingsAfterReplaceText()
{
    return orDefault(loadReplaceSettingsSubKey(QStringLiteral("AfterReplaceText")), QString(QLatin1String(""))).toString();
}
void KTCMUserDefaultsUtil::saveReplaceSettingsAfterReplaceText(const QString &value)
{
    saveReplaceSettingsSubKey(QStringLiteral("AfterReplaceText"), value);
}
bool KTCMUserDefaultsUtil::loadReplaceSettingsReplaceCheck()
{
    return orDefault(loadReplaceSettingsSubKey(QStringLiteral("ReplaceCheck")), true).toBool();
}
void KTCMUserDefaultsUtil::saveReplaceSettingsReplaceCheck(bool on) { saveReplaceSettingsSubKey(QStringLiteral("ReplaceCheck"), on); }
