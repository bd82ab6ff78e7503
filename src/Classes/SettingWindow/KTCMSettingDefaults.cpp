/*
 * Builds the factory values as nested variant maps and writes them to a user-defaults store where
 * a root is missing. The helpers at the top make the keys, one sender, the input-aid flags and the
 * string lists; the factory methods assemble these into roots and touch no store. Only
 * fillMissingRoots reads and writes the store passed to it. It works on whole roots, with one
 * exception inside KTInputSettings, so a value missing deeper in another stored root stays missing
 * and its reader needs a fallback of its own.
 */
#include "Classes/SettingWindow/KTCMSettingDefaults.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QStringList>

namespace {

QString key(const char *k) { return QString::fromUtf8(k); }

// Makes one sender with its full set of keys, so that a new entry has the same shape as the
// others. The number only goes into the label: n = 3 gives "差出人3".
QVariantMap sender(int n)
{
    QVariantMap s;
    const QString empty = QString(QLatin1String(""));
    s.insert(key("name"), QStringLiteral("%1%2").arg(QStringLiteral("差出人")).arg(n));
    for (const char *k : {"LastName", "FirstName", "LastNamePronunciation", "FirstNamePronunciation"})
        s.insert(key(k), empty);
    // The suffix runs from 1 to 5, which gives fifteen keys, from JointName1 to Continuation5.
    for (int i = 1; i <= 5; ++i) {
        s.insert(QStringLiteral("JointName%1").arg(i), empty);
        s.insert(QStringLiteral("JointNamePronunciation%1").arg(i), empty);
        s.insert(QStringLiteral("Continuation%1").arg(i), empty);
    }
    for (const char *k : {"CompanyName", "OfficeName", "JobTitle", "PostCode", "Address1", "Address2", "Address3"})
        s.insert(key(k), empty);
    const char *titles[] = {"電話", "ファクス", "E-mail", "携帯電話"};
    // The keys count from 1 and the array from 0, hence i - 1: ContactTitle1 takes "電話" and
    // ContactTitle4 "携帯電話". The loop's upper bound must match the number of titles.
    for (int i = 1; i <= 4; ++i) {
        s.insert(QStringLiteral("ContactTitle%1").arg(i), QString::fromUtf8(titles[i - 1]));
        s.insert(QStringLiteral("Contact%1").arg(i), empty);
    }
    return s;
}

QVariantMap aids()
{
    return {{key("AutoPostCode"), true}, {key("AutoIME"), true}, {key("AutoRuby"), true}};
}

// Keeps the order of the items, so the order written in factoryInputLists is the one that gets
// stored.
QStringList list(std::initializer_list<const char *> items)
{
    QStringList l;
    for (const char *i : items)
        l << QString::fromUtf8(i);
    return l;
}

} // namespace

QVariantList KTCMSettingDefaults::factorySenders()
{
    QVariantList senders;
    for (int n = 1; n <= 10; ++n)
        senders << sender(n);
    return senders;
}

// Kept apart from factoryInputSettings because fillMissingRoots also adds this part alone to a
// stored KTInputSettings that lacks it.
QVariantMap KTCMSettingDefaults::factorySettingWindowSettings() { return {{key("AutoPostCode"), true}}; }

QVariantMap KTCMSettingDefaults::factoryInputSettings()
{
    return {
        {key("ListFontName"), QStringLiteral("Morvek人名ゴシック体L1-M")},
        {key("ListFontSize"), 13.0},
        {key("OnlyJpFont"), true},
        {key("CardWindowSettings"), aids()},
        {key("ListWindowSettings"), aids()},
        {key("SettingWindowSettings"), factorySettingWindowSettings()},
        {key("DefaultAddress"), QStringLiteral("自宅")},
        {key("HonorificName"), QStringLiteral("様")},
        {key("HonorificCompany"), QStringLiteral("御中")},
        {key("HonorificJobTitle"), QString(QLatin1String(""))},
    };
}

QVariantMap KTCMSettingDefaults::factoryInputLists()
{
    return {
        {key("honorificNameList"), list({"様", "殿", "御中", "先生", "行", "宛", "無"})},
        {key("organizationNamePronunciationList"), QStringList()},
        {key("organizationNameList"), list({"株式会社", "有限会社", "医療法人", "学校法人", "宗教法人", "社団法人",
                                           "財団法人", "特殊法人", "監査法人", "合名会社", "合資会社"})},
        {key("departmentLine1List"), QStringList()},
        {key("departmentLine2List"), QStringList()},
        {key("jobTitleList"), list({"代表取締役社長", "代表取締役会長", "代表取締役", "専務取締役", "常務取締役",
                                   "取締役会長", "社長", "会長", "部長", "次長", "課長", "係長", "主任", "支社長",
                                   "支店長", "所長", "店長"})},
        {key("memoLine1List"), list({"重要取引先", "取引先", "会社関係", "知人", "友人", "親類", "その他"})},
        {key("memoLine2List"), QStringList()},
        {key("memoLine3List"), QStringList()},
        {key("memoLine4List"), QStringList()},
        {key("memoLine5List"), QStringList()},
        {key("hobbyList"), QStringList()},
        {key("personalityList"), QStringList()},
    };
}

// The two actions start out different, 1 for the card panel and 0 for the design, which is the
// rule updateDoubleClickControls keeps in the etc tab. There is no backupLocation here; that tab
// reads its absence as 0.
QVariantMap KTCMSettingDefaults::factoryEtcSettings()
{
    return {
        {key("showToolBarName"), true},
        {key("statupWindow"), qint64(0)},
        {key("receiveUPDInfo"), qint64(0)},
        {key("backup"), true},
        {key("backupPath"), QString(QLatin1String(""))},
        {key("backupLimit"), true},
        {key("showCardPanel"), true},
        {key("showCardPanelAction"), qint64(1)},
        {key("showDesignDocument"), false},
        {key("showDesignDocumentAction"), qint64(0)},
        {key("usuallyUsedDesignFileAtPath"), QString(QLatin1String(""))},
        {key("UseSnapMode"), true},
        {key("UseHapticFeedBack"), true},
    };
}

bool KTCMSettingDefaults::fillMissingRoots(vp::UserDefaults &defaults)
{
    // Missing: no stored object at all; an empty dictionary or list counts as present.
    const QVariantMap stored = defaults.persistentDomainForName(defaults.domainName());
    // Tests the copy taken above, so the writes further down do not change what counts as missing
    // during this call.
    auto missing = [&stored](const char *k) { return !stored.contains(key(k)); };

    if (missing("KTInitialSettingTab"))
        defaults.setObject(QStringLiteral("sender"), key("KTInitialSettingTab"));
    // Remembered before the write, as it is also the return value. The default sender goes with
    // the list: it is set back to 0 whenever the list is written, even if a number was stored, and
    // it is left alone when the list exists.
    const bool writeSenders = missing("KTSenders");
    if (writeSenders) {
        defaults.setObject(factorySenders(), key("KTSenders"));
        defaults.setObject(qint64(0), key("KTDefaultSender"));
    }
    if (missing("KTInputSettings")) {
        defaults.setObject(factoryInputSettings(), key("KTInputSettings"));
    } else {
        QVariantMap input = defaults.dictionaryForKey(key("KTInputSettings"));
        // A stored root keeps the user's values. Only the missing part is inserted into a copy of
        // the dictionary, and the copy is written back only if it was changed.
        if (!input.contains(key("SettingWindowSettings"))) {
            input.insert(key("SettingWindowSettings"), factorySettingWindowSettings());
            defaults.setObject(input, key("KTInputSettings"));
        }
    }
    if (missing("KTInputLists"))
        defaults.setObject(factoryInputLists(), key("KTInputLists"));
    if (missing("KTEtcSettings"))
        defaults.setObject(factoryEtcSettings(), key("KTEtcSettings"));
    if (missing("KTDESettings"))
        defaults.setObject(QVariantMap{{key("ViewMagnify"), qint64(0)}}, key("KTDESettings"));
    if (missing("KTQuickStartSettings"))
        defaults.setObject(QVariantMap{{key("IsCompleted"), false}}, key("KTQuickStartSettings"));
    // Runs even when nothing was missing, so a call on a complete store only flushes it.
    defaults.synchronize();
    return writeSenders;
}
