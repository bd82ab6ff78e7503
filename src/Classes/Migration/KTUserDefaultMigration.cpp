// The settings conversions as data: six standalone steps, one base conversion
// and a line of levels (release 22 to 29), each level its base, hooks and
// changed keys; the migrator for a release runs the levels up to the current
// one over the settings read from the earlier release's domain.

#include "KTUserDefaultMigration.h"

#include "KTCMContactListMigrationManager.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Brings the settings of an earlier release into the current domain. KTUserDefaultMigrationManager
// walks orders() from the newest release back, collecting one step per row, until a row has a
// readable settings file, then runs the collected steps oldest first. Each step builds its result
// from an empty map, so a key that it neither copies nor sets is dropped. The domain is written
// once, after the last step has succeeded, and nothing happens if current settings already exist.
// addNewUserDefaultKeyIfNeed stands apart from the chain and fills missing keys in settings
// already in use.
const char *const FirstFamily = "org.varnopellik.Pellik";
const char *const SecondFamilyPrefix = "org.varnopellik.tessaro.";
const char *const StoreSuffix = ".store";

// Replaces the user's home folder in path lookups when not empty; set through setHomeDirectory.
QString g_home;

QVariantMap mapOf(const QVariantMap &m, const char *key)
{
    // A missing key or a value that is not a map gives an empty map, so callers can chain value()
    // and get an invalid QVariant instead of having to test each level.
    return m.value(QString::fromLatin1(key)).toMap();
}

QString K(const char *key)
{
    return QString::fromLatin1(key);
}

QStringList keys(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *k : list)
        out << QString::fromLatin1(k);
    return out;
}

const QStringList &readingKeys()
{
    // One list serves the release-26 hook, carryForward and addNewUserDefaultKeyIfNeed. A key
    // added here is reset, carried and filled in by all three.
    static const QStringList k = keys({"LastNamePronunciation", "FirstNamePronunciation", "JointNamePronunciation1",
                                       "JointNamePronunciation2", "JointNamePronunciation3", "JointNamePronunciation4",
                                       "JointNamePronunciation5"});
    return k;
}

// Sub-keys of KTInputSettings that V15toV16 keeps; V16toV17 adds the two window maps to them.
// AutoPostCode is absent on purpose of the move below: V15toV16 reads it from the source and
// stores it per window.
const QStringList InputKeys15 = keys({"ListFontName", "DefaultAddress", "HonorificName", "HonorificCompany",
                                      "HonorificJobTitle", "ListFontColor", "ListFontSize"});

// ---- the six standalone steps ----

class V15toV16 : public KTUserDefaultMigrator {
public:
    std::optional<QVariantMap> migrate(const std::optional<QVariantMap> &s) const override
    {
        QVariantMap r;
        // An empty map, not nullopt, since the manager takes nullopt as a failed step and gives up
        // the whole migration.
        if (!s)
            return r;
        copyUserDefaultValueWithDictionaryFromKey(r, *s, K("KTDefaultSender"));
        copyUserDefaultValueWithDictionaryFromKey(r, *s, K("KTSenders"));
        copySubKeys(r, *s, K("KTInputSettings"), InputKeys15);
        if (r.contains(K("KTInputSettings"))) {
            QVariantMap input = r.value(K("KTInputSettings")).toMap();
            // The single AutoPostCode setting becomes one per window. A stored false gives both
            // windows {AutoPostCode: false, AutoIME: true}, and without a stored value they get
            // AutoIME alone.
            const QVariant autoPost = mapOf(*s, "KTInputSettings").value(K("AutoPostCode"));
            for (const char *w : {"CardWindowSettings", "ListWindowSettings"}) {
                QVariantMap ws;
                if (autoPost.isValid())
                    ws.insert(K("AutoPostCode"), autoPost);
                ws.insert(K("AutoIME"), true);
                input.insert(K(w), ws);
            }
            r.insert(K("KTInputSettings"), input);
        }
        // The two KTPrintPosition values last for this step only, because V16toV17 does not list
        // them.
        for (const char *k : {"KTInputLists", "KTEtcSettings", "KTPrintPosition_x", "KTPrintPosition_y",
                              "ContactListPrintSetting"})
            copyUserDefaultValueWithDictionaryFromKey(r, *s, K(k));
        return r;
    }
};

class V16toV17 : public KTUserDefaultMigrator {
public:
    std::optional<QVariantMap> migrate(const std::optional<QVariantMap> &s) const override
    {
        QVariantMap r;
        if (!s)
            return r;
        base(r, *s);
        return r;
    }
    // Static so that V17toV18 can start from the same conversion and add its own changes.
    static void base(QVariantMap &r, const QVariantMap &s)
    {
        copyUserDefaultValueWithDictionaryFromKey(r, s, K("KTDefaultSender"));
        copyUserDefaultValueWithDictionaryFromKey(r, s, K("KTSenders"));
        copySubKeys(r, s, K("KTInputSettings"),
                    InputKeys15 + keys({"CardWindowSettings", "ListWindowSettings"}));
        copyUserDefaultValueWithDictionaryFromKey(r, s, K("KTInputLists"));
        copySubKeys(r, s, K("KTEtcSettings"), keys({"receiveUPDInfo", "historyUpdate", "backup", "showToolBarName"}));
        copyUserDefaultValueWithDictionaryFromKey(r, s, K("ContactListPrintSetting"));
        copySubKeys(r, s, K("KTIBSettings"), keys({"CustomFolderPaths"}));
    }
};

class V17toV18 : public KTUserDefaultMigrator {
public:
    std::optional<QVariantMap> migrate(const std::optional<QVariantMap> &s) const override
    {
        QVariantMap r;
        if (!s)
            return r;
        V16toV17::base(r, *s);
        copyUserDefaultValueWithDictionaryFromKey(r, *s,
                                                  K("NSToolbar Configuration FDBD0382-866F-400E-A8F7-52F3FB2E23B2"));
        if (!r.contains(K("KTQuickStartSettings")))
            r.insert(K("KTQuickStartSettings"), QVariantMap{{K("IsCompleted"), false}});
        // AutoRuby joins whatever each window map already holds, and a missing window map is
        // created with it. Without KTInputSettings in the source, none is created.
        if (r.contains(K("KTInputSettings"))) {
            QVariantMap input = r.value(K("KTInputSettings")).toMap();
            for (const char *w : {"CardWindowSettings", "ListWindowSettings"}) {
                QVariantMap ws = input.value(K(w)).toMap();
                ws.insert(K("AutoRuby"), true);
                input.insert(K(w), ws);
            }
            r.insert(K("KTInputSettings"), input);
        }
        // The stored openTemplateSelector is not among the sub-keys base() keeps, so it becomes
        // true for everyone at this step. KTEtcSettings is created if the source had none.
        QVariantMap etc = r.value(K("KTEtcSettings")).toMap();
        etc.insert(K("openTemplateSelector"), true);
        r.insert(K("KTEtcSettings"), etc);
        return r;
    }
};

class V18toV19 : public KTUserDefaultMigrator {
public:
    std::optional<QVariantMap> migrate(const std::optional<QVariantMap> &s) const override
    {
        QVariantMap r;
        if (!s)
            return r;
        copyUserDefaultValueWithDictionaryFromKey(r, *s, K("KTDefaultSender"));
        copyUserDefaultValueWithDictionaryFromKey(r, *s, K("KTSenders"));
        // ListFontColor, still kept by the earlier steps, is no longer listed and ends here.
        copySubKeys(r, *s, K("KTInputSettings"),
                    keys({"ListFontName", "DefaultAddress", "HonorificName", "HonorificCompany", "HonorificJobTitle",
                          "ListFontSize", "CardWindowSettings", "ListWindowSettings"}));
        copyUserDefaultValueWithDictionaryFromKey(r, *s, K("KTInputLists"));
        copySubKeys(r, *s, K("KTEtcSettings"),
                    keys({"receiveUPDInfo", "historyUpdate", "backup", "openTemplateSelector"}));
        copyUserDefaultValueWithDictionaryFromKey(r, *s, K("ContactListPrintSetting"));
        copySubKeys(r, *s, K("KTIBSettings"), keys({"CustomFolderPaths"}));
        copyUserDefaultValueWithDictionaryFromKey(r, *s, K("KTDEDesignPrintInfo"));
        copyUserDefaultValueWithDictionaryFromKey(r, *s, K("KTDELabelDesignPrintInfo"));
        if (!r.contains(K("KTQuickStartSettings")))
            r.insert(K("KTQuickStartSettings"), QVariantMap{{K("IsCompleted"), false}});
        // Here the stored openTemplateSelector is copied first and wins: false stays false, and
        // only a missing value becomes true.
        QVariantMap etc = r.value(K("KTEtcSettings")).toMap();
        if (!etc.contains(K("openTemplateSelector")))
            etc.insert(K("openTemplateSelector"), true);
        r.insert(K("KTEtcSettings"), etc);
        return r;
    }
};

// Used by V19toV20 and by V20toV21::base, and through the latter by every LineStep. Newer sub-keys
// such as OnlyJpFont, CardWindowDisplay and SettingWindowSettings are not listed, so LineStep has
// to put them back at each level.
const QStringList InputKeys19 = keys({"DefaultAddress", "HonorificName", "HonorificCompany", "HonorificJobTitle",
                                      "ListFontName", "ListFontSize", "CardWindowSettings", "ListWindowSettings"});

// Overwrites these eight entries and leaves others in the map alone. The casts fix the integer
// type that the QVariant carries, signed for backupLimit and unsigned for the two actions.
void resetEtc(QVariantMap &etc)
{
    etc.insert(K("backupPath"), QString(QLatin1String("")));
    etc.insert(K("backupLimit"), qint64(1));
    etc.insert(K("showCardPanel"), true);
    etc.insert(K("showCardPanelAction"), quint64(1));
    etc.insert(K("showDesignDocument"), false);
    etc.insert(K("showDesignDocumentAction"), quint64(0));
    etc.insert(K("usuallyUsedDesignFileAtPath"), QString(QLatin1String("")));
    etc.insert(K("openTemplateSelector"), true);
}

class V19toV20 : public KTUserDefaultMigrator {
public:
    std::optional<QVariantMap> migrate(const std::optional<QVariantMap> &s) const override
    {
        QVariantMap r;
        if (!s)
            return r;
        copyUserDefaultValueWithDictionaryFromKey(r, *s, K("KTDefaultSender"));
        copyUserDefaultValueWithDictionaryFromKey(r, *s, K("KTSenders"));
        copySubKeys(r, *s, K("KTInputSettings"), InputKeys19);
        for (const char *k : {"KTInputLists", "KTDEDesignPrintInfo", "KTDELabelDesignPrintInfo"})
            copyUserDefaultValueWithDictionaryFromKey(r, *s, K(k));
        // Starts from an empty map, so no stored KTEtcSettings entry survives this step, whereas
        // V20toV21::base starts from the stored map and keeps the entries it does not reset.
        QVariantMap etc;
        resetEtc(etc);
        etc.insert(K("backup"), true);
        r.insert(K("KTEtcSettings"), etc);
        return r;
    }
};

// The base conversion of every later step.
class V20toV21 : public KTUserDefaultMigrator {
public:
    std::optional<QVariantMap> migrate(const std::optional<QVariantMap> &s) const override
    {
        QVariantMap r;
        if (!s)
            return r;
        base(r, *s);
        return r;
    }
    // LineStep runs this again at each level, so whatever is dropped or reset here is dropped or
    // reset on every upgrade, unless a later hook restores it from the source.
    static void base(QVariantMap &r, const QVariantMap &s)
    {
        copyUserDefaultValueWithDictionaryFromKey(r, s, K("KTDefaultSender"));
        copyUserDefaultValueWithDictionaryFromKey(r, s, K("KTSenders"));
        copySubKeys(r, s, K("KTInputSettings"), InputKeys19);
        copyUserDefaultValueWithDictionaryFromKey(r, s, K("KTInputLists"));
        // Only a stored KTEtcSettings is converted; none is created. Entries outside resetEtc,
        // such as backup, keep their stored value.
        if (s.contains(K("KTEtcSettings"))) {
            QVariantMap etc = s.value(K("KTEtcSettings")).toMap();
            resetEtc(etc);
            // Goes together with usuallyUsedDesignFileAtPath, which resetEtc has just reset.
            etc.remove(K("usuallyUsedDesignFileBookmark"));
            r.insert(K("KTEtcSettings"), etc);
        }
        // These keys are copied whole. A new top-level setting has to be added here or carried by
        // a LineStep hook, as KTCMReplaceSettings is, or it is lost at the next level.
        for (const char *k :
             {"KTInitialSettingTab", "KTCMListTableColumnSetting", "KTCMListTableColumnSettingWidth", "OPENDLG_IMG",
              "KTDESettings", "KTDEDesignPrintInfo", "KTDELabelDesignPrintInfo",
              "KTCMv1520LastSearchPredicateSearchField", "KTCMv1520LastSearchPredicateSearchGeneral",
              "KTCMv1520DisplayItemList_SearchGroupType", "KTCMv1600DisplayItemList_ForAllGroupType",
              "KTCMv1600UseForAllGroupTypeItemListSetting", "EXPPANEL_CURDIR", "EXPPANEL_DOCTYPE",
              "EXPPANEL_ENCTYPE", "EXPPANEL_CRCODE", "EXPPANEL_TARGET", "CSV_WRITE_ITEMLIST", "CSV_WRITE_DBLQUOTE",
              "CSV_WRITE_TOPLINE", "CSV_ASSIGNLIST", "CSV_FIRSTROW_CHECK", "CSV_WARIATE_VER", "Encodings",
              "KTIBSettings", "KTPrintPreviewSettings"})
            copyUserDefaultValueWithDictionaryFromKey(r, s, K(k));
        // Everything else in ContactListPrintSetting is dropped.
        copySubKeys(r, s, K("ContactListPrintSetting"),
                    keys({"isPrintJointNameHonorificName", "isPrintContactCategory"}));
    }
};

// The inheritance line: a level = (base conversion, hooks and changes up to
// its release, stamp). `level` is the target release (22 .. 29).
class LineStep : public KTUserDefaultMigrator {
public:
    // migratorNamed passes only targets from 22 to 29. Targets 22 to 24 trigger none of the hooks
    // below, so they amount to the base conversion and the version stamp.
    explicit LineStep(int target) : m_target(target) {}
    std::optional<QVariantMap> migrate(const std::optional<QVariantMap> &source) const override
    {
        // s stays the untouched source while r is the result being built. The hooks need both,
        // because base() has already dropped newer keys from r that are still present in s.
        const QVariantMap s = source.value_or(QVariantMap());
        QVariantMap r;
        if (source)
            V20toV21::base(r, s);
        if (m_target >= 25 && r.contains(K("KTInputSettings"))) {
            QVariantMap input = r.value(K("KTInputSettings")).toMap();
            input.insert(K("OnlyJpFont"), true);
            r.insert(K("KTInputSettings"), input);
        }
        // Runs at every level from 25 on, so a migration from release 24 passes the same rule sets
        // through the converter five times, for targets 25 to 29. The converter therefore has to
        // cope with sets it has already converted.
        if (m_target >= 25)
            convertSearchRuleSets(r);
        if (m_target >= 26) {
            // Carried from S: the setting window's settings.
            if (r.contains(K("KTInputSettings")) && mapOf(s, "KTInputSettings").contains(K("SettingWindowSettings"))) {
                QVariantMap input = r.value(K("KTInputSettings")).toMap();
                input.insert(K("SettingWindowSettings"), mapOf(s, "KTInputSettings").value(K("SettingWindowSettings")));
                r.insert(K("KTInputSettings"), input);
            }
            // Release-26 keys.
            if (r.contains(K("KTSenders"))) {
                QVariantList senders = r.value(K("KTSenders")).toList();
                // Resets the reading keys of the first ten senders, even where the source has
                // values. For target 26 that is final, while from 27 on carryForward puts the
                // stored values back.
                for (qsizetype i = 0; i < senders.size() && i < 10; ++i) {
                    QVariantMap sender = senders.at(i).toMap();
                    for (const QString &k : readingKeys())
                        sender.insert(k, QString(QLatin1String("")));
                    senders[i] = sender;
                }
                r.insert(K("KTSenders"), senders);
            }
            if (r.contains(K("KTInputSettings"))) {
                QVariantMap input = r.value(K("KTInputSettings")).toMap();
                input.insert(K("CardWindowDisplay"), qint64(0));
                input.insert(K("OnlyJpFont"), true);
                r.insert(K("KTInputSettings"), input);
            }
        }
        // Has to follow the release-26 block, whose defaults it replaces with stored values. Run
        // earlier, it would have its work overwritten.
        if (m_target >= 27)
            carryForward(r, s);
        // The stamp is the running application's version and not m_target, so each level of the
        // chain writes the same value.
        r.insert(K("DefaultVersion"), versionString());
        return r;
    }

private:
    // The saved search rule sets: print-mark rules become print-status rules
    // (through the search subsystem's converter); a value that cannot be
    // decoded or archived again is kept as it was.
    static void convertSearchRuleSets(QVariantMap &r)
    {
        // Without an installed converter both values stay as base() copied them.
        const auto convert = KTCMContactListMigrationManager::ruleSetConverter();
        if (!convert)
            return;
        for (const char *k : {"KTCMv1520LastSearchPredicateSearchField", "KTCMv1520LastSearchPredicateSearchGeneral"}) {
            const QString key = K(k);
            if (!r.contains(key))
                continue;
            auto decoded = vp::KeyedUnarchiver::unarchivedObject(
                r.value(key).toByteArray(),
                QStringList{QStringLiteral("KTCMPredicate"), QStringLiteral("KTCMPredicateUnit"),
                            QStringLiteral("KTCMPredicCond"), QStringLiteral("KTSearchRuleSet"),
                            QStringLiteral("KTSearchRule"), QStringLiteral("NSPredicate"),
                            QStringLiteral("NSCompoundPredicate"), QStringLiteral("NSComparisonPredicate"),
                            QStringLiteral("NSExpression")} +
                    vp::KeyedUnarchiver::propertyListClasses());
            // Gives up this key only: the loop goes on to the other one, and the migration still
            // succeeds.
            if (!decoded) {
                qWarning("Error Occurs During Initializing Unarchiver code=%ld description=%s ", decoded.error().code(),
                         qPrintable(decoded.error().localizedDescription()));
                continue;
            }
            auto archived = vp::KeyedArchiver::archivedData(convert(*decoded));
            if (!archived) {
                qWarning("Error Occurs During Archiving code=%ld description=%s ", archived.error().code(),
                         qPrintable(archived.error().localizedDescription()));
                continue;
            }
            r.insert(key, *archived);
        }
    }
    static void carryForward(QVariantMap &r, const QVariantMap &s)
    {
        // A stored CardWindowDisplay replaces the default the release-26 block has just set: with
        // 2 in the source, r goes from 0 back to 2. Without a stored value the 0 stays.
        if (r.contains(K("KTInputSettings")) && mapOf(s, "KTInputSettings").contains(K("CardWindowDisplay"))) {
            QVariantMap input = r.value(K("KTInputSettings")).toMap();
            input.insert(K("CardWindowDisplay"), mapOf(s, "KTInputSettings").value(K("CardWindowDisplay")));
            r.insert(K("KTInputSettings"), input);
        }
        if (r.contains(K("KTSenders")) && s.contains(K("KTSenders"))) {
            const QVariantList from = s.value(K("KTSenders")).toList();
            QVariantList to = r.value(K("KTSenders")).toList();
            // Senders are paired by position, which holds because base() copied the list from s in
            // the same order.
            for (qsizetype i = 0; i < from.size() && i < to.size(); ++i) {
                QVariantMap sender = to.at(i).toMap();
                const QVariantMap old = from.at(i).toMap();
                for (const QString &k : readingKeys())
                    if (old.contains(k))
                        sender.insert(k, old.value(k));
                to[i] = sender;
            }
            r.insert(K("KTSenders"), to);
        }
        if (s.contains(K("KTCMReplaceSettings")))
            r.insert(K("KTCMReplaceSettings"), s.value(K("KTCMReplaceSettings")));
        // Unlike in base(), KTEtcSettings is created here if missing. Each of the two switches
        // keeps its stored value and is true when none was stored: false stays false, absent
        // becomes true.
        const QVariantMap oldEtc = mapOf(s, "KTEtcSettings");
        QVariantMap etc = r.value(K("KTEtcSettings")).toMap();
        etc.insert(K("UseSnapMode"), oldEtc.value(K("UseSnapMode"), true).toBool());
        etc.insert(K("UseHapticFeedBack"), oldEtc.value(K("UseHapticFeedBack"), true).toBool());
        r.insert(K("KTEtcSettings"), etc);
    }
    int m_target;
};

int releaseOf(const QString &identifier)
{
    // Takes the first run of digits: an identifier ending in "21.store" gives 21. Without digits
    // the answer is -1, which userDefaultPathForName rejects as below 15.
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const auto m = digits.match(identifier);
    return m.hasMatch() ? m.captured(0).toInt() : -1;
}

} // namespace

std::optional<QVariantMap> KTUserDefaultMigrator::migrate(const std::optional<QVariantMap> &) const
{
    // The default refuses to convert, and the manager stops the migration on it, so a step has to
    // override this.
    return std::nullopt;
}

void KTUserDefaultMigrator::copyUserDefaultValueWithDictionaryFromKey(QVariantMap &result, const QVariantMap &source,
                                                                      const QString &key)
{
    // An absent key stays absent and no empty value is stored, so contains() on a result tells
    // later code whether the source had the key.
    if (source.contains(key))
        result.insert(key, source.value(key));
}

void KTUserDefaultMigrator::copySubKeys(QVariantMap &result, const QVariantMap &source, const QString &key,
                                        const QStringList &subKeys)
{
    // A key present in the source always yields a map, even when no sub-key matches, so the
    // contains() tests in the steps still hold. With sub-keys A and B, {A: 1, C: 3} becomes {A:
    // 1}.
    if (!source.contains(key))
        return;
    const QVariantMap from = source.value(key).toMap();
    QVariantMap to;
    for (const QString &k : subKeys)
        if (from.contains(k))
            to.insert(k, from.value(k));
    result.insert(key, to);
}

QString KTUserDefaultMigrator::versionString()
{
    const QString v =
        vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString();
    // Fallback for when the main bundle gives no version text.
    return v.isEmpty() ? QStringLiteral("29.0") : v;
}

std::unique_ptr<KTUserDefaultMigrator> KTUserDefaultMigrator::migratorNamed(const QString &name)
{
    if (name == QLatin1String("KTUserDefaultMigratorV15toV16"))
        return std::make_unique<V15toV16>();
    if (name == QLatin1String("KTUserDefaultMigratorV16toV17"))
        return std::make_unique<V16toV17>();
    if (name == QLatin1String("KTUserDefaultMigratorV17toV18"))
        return std::make_unique<V17toV18>();
    if (name == QLatin1String("KTUserDefaultMigratorV18toV19"))
        return std::make_unique<V18toV19>();
    if (name == QLatin1String("KTUserDefaultMigratorV19toV20"))
        return std::make_unique<V19toV20>();
    if (name == QLatin1String("KTUserDefaultMigratorV20toV21"))
        return std::make_unique<V20toV21>();
    // Steps after V20toV21 share one class and differ only in target. Both prefixes are accepted,
    // as orders() uses KV for the second family and KT for the first.
    static const QRegularExpression line(QStringLiteral("^K[TV]UserDefaultMigratorV(\\d+)toV(\\d+)$"));
    const auto m = line.match(name);
    if (m.hasMatch()) {
        const int to = m.captured(2).toInt();
        // Only single steps are valid: V22toV23 gives LineStep(23), while V22toV24 and V29toV30
        // give null.
        if (to >= 22 && to <= 29 && m.captured(1).toInt() == to - 1)
            return std::make_unique<LineStep>(to);
    }
    return nullptr;
}

QString KTUserDefaultMigrationManager::firstFamilyDomain(int release, bool storeEdition)
{
    return QString::fromLatin1(FirstFamily) + QString::number(release) +
           (storeEdition ? QString::fromLatin1(StoreSuffix) : QString());
}

QString KTUserDefaultMigrationManager::secondFamilyDomain(int release, bool storeEdition)
{
    return QString::fromLatin1(SecondFamilyPrefix) + QStringLiteral("Pellik") + QString::number(release) +
           (storeEdition ? QString::fromLatin1(StoreSuffix) : QString());
}

QString KTUserDefaultMigrationManager::currentDomain()
{
    return secondFamilyDomain(29);
}

bool KTUserDefaultMigrationManager::isTessaroDomain(const QString &identifier)
{
    return identifier.contains(QString::fromLatin1(SecondFamilyPrefix));
}

bool KTUserDefaultMigrationManager::isMASDomain(const QString &identifier)
{
    return identifier.endsWith(QString::fromLatin1(StoreSuffix));
}

QString KTUserDefaultMigrationManager::homeDirectory()
{
    // An empty override falls back to the real home folder, so setting an empty path undoes
    // setHomeDirectory.
    return g_home.isEmpty() ? QDir::homePath() : g_home;
}

void KTUserDefaultMigrationManager::setHomeDirectory(const QString &path)
{
    g_home = path;
}

QString KTUserDefaultMigrationManager::userDefaultPathForName(const QString &identifier)
{
    // An empty path means that the identifier has no settings file; prv_persistentDomainForName
    // treats it as no settings at all. Releases below 15 and identifiers without digits end here.
    const int n = releaseOf(identifier);
    if (n < 15)
        return {};
    const bool store = isMASDomain(identifier), second = isTessaroDomain(identifier);
    bool container = false;
    // Decides whether the file lies inside the application's container. Releases 15 to 19 never do
    // and 20 and 21 always do. Release 22 does, except for the second family outside the store
    // edition, and from 23 on only the store edition does.
    if (n >= 20 && n <= 21)
        container = true;
    else if (n == 22)
        container = !second || store;
    else if (n >= 23)
        container = store;
    // The identifier is a file name: refuse anything that could leave the folder.
    if (identifier.contains(QLatin1Char('/')) || identifier.startsWith(QLatin1Char('.')))
        return {};
    const QString home = homeDirectory();
    // arg() applies to the literal alone and the home path is joined afterwards, so a percent sign
    // in the home path is never taken for a placeholder.
    const QString folder = container ? home + QStringLiteral("/Library/Containers/%1/Data").arg(identifier) +
                                           QStringLiteral("/Library/Preferences")
                                     : home + QStringLiteral("/Library/Preferences");
    return folder + QLatin1Char('/') + identifier + QStringLiteral(".plist");
}

const std::vector<KTUserDefaultMigrationManager::Order> &KTUserDefaultMigrationManager::orders()
{
    // Built once, newest first, and migrate() depends on that order: it stops at the first row
    // with settings and needs the steps of all rows before it. Each row's step leads from its own
    // release to the next, so the first row, release 28, holds V28toV29. Store edition domains are
    // listed from release 21 on.
    static const std::vector<Order> table = [] {
        std::vector<Order> t;
        for (int n = 28; n >= 22; --n)
            t.push_back({{secondFamilyDomain(n), secondFamilyDomain(n, true)},
                         QStringLiteral("KVUserDefaultMigratorV%1toV%2").arg(n).arg(n + 1)});
        for (int n = 22; n >= 21; --n)
            t.push_back({{firstFamilyDomain(n), firstFamilyDomain(n, true)},
                         QStringLiteral("KTUserDefaultMigratorV%1toV%2").arg(n).arg(n + 1)});
        for (int n = 20; n >= 15; --n)
            t.push_back({{firstFamilyDomain(n)}, QStringLiteral("KTUserDefaultMigratorV%1toV%2").arg(n).arg(n + 1)});
        return t;
    }();
    return table;
}

KTUserDefaultMigrationManager::KTUserDefaultMigrationManager(vp::UserDefaults *defaults)
    : m_defaults(defaults ? defaults : &vp::UserDefaults::standard())
{
}

std::optional<QVariantMap> KTUserDefaultMigrationManager::prv_persistentDomainForName(const QString &identifier) const
{
    const QString path = userDefaultPathForName(identifier);
    if (path.isEmpty())
        return std::nullopt;
    auto r = vp::PropertyList::readFile(path);
    // An unreadable, non-map or empty file counts as absent, so it cannot hide the settings of an
    // older release from migrate().
    if (!r || r->typeId() != QMetaType::QVariantMap || r->toMap().isEmpty())
        return std::nullopt;
    return r->toMap();
}

bool KTUserDefaultMigrationManager::hasUserDefault(const QString &identifier) const
{
    return prv_persistentDomainForName(identifier).has_value();
}

std::optional<QVariantMap> KTUserDefaultMigrationManager::newestDefaultsDict(const QStringList &identifiers) const
{
    std::optional<QVariantMap> taken;
    QDateTime takenDate;
    for (const QString &id : identifiers) {
        const auto contents = prv_persistentDomainForName(id);
        if (!contents)
            continue;
        const QFileInfo fi(userDefaultPathForName(id));
        const QDateTime modified = fi.lastModified();
        // Without a modification date the file cannot be ranked, so it is passed over.
        if (!modified.isValid())
            continue;
        // The strict comparison keeps the identifier listed first when two files have the same
        // date.
        if (!taken || modified > takenDate) {
            taken = contents;
            takenDate = modified;
        }
    }
    return taken;
}

bool KTUserDefaultMigrationManager::needsMigration() const
{
    // Looks both at the file on disk and at the domain as the defaults object sees it, since
    // either one means the current release already has settings.
    if (hasUserDefault(currentDomain()) || !m_defaults->persistentDomainForName(currentDomain()).isEmpty())
        return false;
    for (const Order &o : orders())
        for (const QString &d : o.domains)
            if (hasUserDefault(d))
                return true;
    return false;
}

bool KTUserDefaultMigrationManager::migrate()
{
    // Checked again here, so migrate() can be called without needsMigration() and never replaces
    // existing current settings.
    if (hasUserDefault(currentDomain()) || !m_defaults->persistentDomainForName(currentDomain()).isEmpty())
        return false;
    std::vector<std::unique_ptr<KTUserDefaultMigrator>> chain;
    std::optional<QVariantMap> contents;
    for (const Order &o : orders()) {
        // The step is added before the search, so the row that has the settings contributes its
        // own step. Settings from release 26 give V28toV29, V27toV28 and V26toV27.
        chain.push_back(KTUserDefaultMigrator::migratorNamed(o.step));
        contents = newestDefaultsDict(o.domains);
        if (contents)
            break;
    }
    if (!contents)
        return false;
    // The chain was collected newest first, so it is run backwards to start at the release found.
    // An unknown step or a failed one returns before anything is written, leaving the current
    // domain as it was.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!*it)
            return false;
        contents = (*it)->migrate(contents);
        if (!contents)
            return false;
    }
    m_defaults->setPersistentDomain(*contents, currentDomain());
    m_defaults->synchronize();
    return true;
}

void KTUserDefaultMigrationManager::addNewUserDefaultKeyIfNeed(vp::UserDefaults &defaults)
{
    const QVariantList stored = defaults.arrayForKey(QStringLiteral("KTSenders"));
    QVariantList senders = stored;
    // Fills only the keys that are missing, unlike the release-26 hook, which overwrites. The
    // limit of ten senders is the same.
    for (qsizetype i = 0; i < senders.size() && i < 10; ++i) {
        QVariantMap s = senders.at(i).toMap();
        for (const QString &k : readingKeys())
            if (!s.contains(k))
                s.insert(k, QString(QLatin1String("")));
        senders[i] = s;
    }
    // Stores the list only if something changed, and never creates KTSenders where there was none.
    if (!stored.isEmpty() && senders != stored)
        defaults.setObject(senders, QStringLiteral("KTSenders"));
    const QVariant inputValue = defaults.objectForKey(QStringLiteral("KTInputSettings"));
    // Missing input settings are left missing; only an existing map is completed with the two
    // keys.
    if (inputValue.isValid()) {
        const QVariantMap storedInput = inputValue.toMap();
        QVariantMap input = storedInput;
        if (!input.contains(QStringLiteral("CardWindowDisplay")))
            input.insert(QStringLiteral("CardWindowDisplay"), qint64(0));
        if (!input.contains(QStringLiteral("OnlyJpFont")))
            input.insert(QStringLiteral("OnlyJpFont"), true);
        if (input != storedInput)
            defaults.setObject(input, QStringLiteral("KTInputSettings"));
    }
    defaults.synchronize();
}
