// The print setting: its item tables, presets, selection and storage.
#include "KTCMContactListPrintSetting.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "ContactListPrintSettingBase.h"
#include "KTCMFetch.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObject.h"

#include <QSet>

namespace {

const QString kDefaultsKey = QStringLiteral("ContactListPrintSetting");

ContactListPrintSettingBase *storedRecord(KTCMAddressBook *book, bool create)
{
    vp::ManagedObjectContext *context = book ? book->managedObjectContext() : nullptr;
    if (!context)
        return nullptr;
    ContactListPrintSettingBase *record = KTCMFetch::fetchFirst<ContactListPrintSettingBase>(context);
    if (!record && create)
        record = KTCMFetch::objectWithManagedObjectContext<ContactListPrintSettingBase>(context);
    return record;
}

QVariantMap namesToVariant(const QMap<QString, QString> &names)
{
    QVariantMap out;
    for (auto it = names.begin(); it != names.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

} // namespace

KTCMContactListPrintSetting::KTCMContactListPrintSetting(KTCMAddressBook *book) : KTCMBaseDispItemSetting(book)
{
    loadPreset();
}

KTCMContactListPrintSetting::KTCMContactListPrintSetting(const KTCMContactListPrintSetting &other)
    : KTCMBaseDispItemSetting(other), m_presets(other.m_presets), m_selected(other.m_selected),
      m_honorific(other.m_honorific), m_contactCategory(other.m_contactCategory)
{
    relinkItems();
}

KTCMContactListPrintSetting &KTCMContactListPrintSetting::operator=(const KTCMContactListPrintSetting &other)
{
    KTCMBaseDispItemSetting::operator=(other);
    m_presets = other.m_presets;
    m_selected = other.m_selected;
    m_honorific = other.m_honorific;
    m_contactCategory = other.m_contactCategory;
    relinkItems();
    return *this;
}

void KTCMContactListPrintSetting::relinkItems()
{
    // A copy's items edit the copy's names, not the original's.
    for (KTCMDispItem &item : m_displayItems)
        item.setDispItemSetting(this);
}

QStringList KTCMContactListPrintSetting::nameItemIdentifiers() const
{
    static const QStringList table = {
        u"index"_qs, u"checkMark"_qs, u"printStatus"_qs, u"defaultPrintTargetLocation"_qs, u"compName"_qs,
        u"lastName"_qs, u"firstName"_qs, u"compNamePronunciation"_qs, u"lastNamePronunciation"_qs,
        u"firstNamePronunciation"_qs, u"jointNameItems"_qs, u"middleName"_qs, u"middleNamePronunciation"_qs,
        u"formerName"_qs, u"nickName"_qs, u"organizationName"_qs, u"organizationNamePronunciation"_qs,
        u"departmentLine"_qs, u"departmentLine1"_qs, u"departmentLine2"_qs, u"jobTitle"_qs};
    return table;
}

QStringList KTCMContactListPrintSetting::addressItemIdentifiers() const
{
    static const QStringList table = [] {
        QStringList t;
        for (const QString &prefix : {u""_qs, u"home"_qs, u"office"_qs, u"etc"_qs}) {
            const auto name = [&prefix](const char *base) {
                const QString b = QString::fromLatin1(base);
                return prefix.isEmpty() ? b : prefix + b.at(0).toUpper() + b.mid(1);
            };
            t << name("postCode") << name("addressLine") << name("addressLine1") << name("addressLine2")
              << name("addressLine3");
        }
        return t;
    }();
    return table;
}

QStringList KTCMContactListPrintSetting::contactsItemIdentifiers() const
{
    static const QStringList table = [] {
        QStringList t = {u"phoneItems"_qs, u"eMailItems"_qs, u"instantMessageItems"_qs, u"urlItems"_qs,
                         u"socialItems"_qs};
        for (const QString &prefix : {u"home"_qs, u"office"_qs, u"etc"_qs})
            t << prefix + u"PhoneItems"_qs << prefix + u"EMailItems"_qs << prefix + u"InstantMessageItems"_qs
              << prefix + u"UrlItems"_qs << prefix + u"SocialItems"_qs;
        return t;
    }();
    return table;
}

QStringList KTCMContactListPrintSetting::infoItemIdentifiers() const
{
    static const QStringList table = {
        u"folder"_qs,     u"dateOfBirth"_qs,  u"constellation"_qs, u"eto"_qs,          u"sex"_qs,
        u"bloodType"_qs,  u"hobby"_qs,        u"personality"_qs,   u"memoLine1"_qs,    u"memoLine2"_qs,
        u"memoLine3"_qs,  u"memoLine4"_qs,    u"memoLine5"_qs,     u"appendixInf1"_qs, u"appendixInf2"_qs,
        u"appendixInf3"_qs, u"dateOfCreation"_qs, u"lastUpdate"_qs};
    return table;
}

QStringList KTCMContactListPrintSetting::historyCommonIdentifiers() const
{
    return QStringList{u"index"_qs} + KTCMBaseDispItemSetting::historyCommonIdentifiers();
}

QVariantList KTCMContactListPrintSetting::factoryPresetDictionaries()
{
    const QString path = vp::Bundle::mainBundle().pathForResource(QStringLiteral("ContactListPrintSettingDefault"),
                                                                   QStringLiteral("plist"));
    if (path.isEmpty())
        return {};
    const auto read = vp::PropertyList::readFile(path);
    if (!read)
        return {};
    return read.value().toMap().value(QStringLiteral("Presets")).toList();
}

void KTCMContactListPrintSetting::loadPreset()
{
    m_presets.clear();
    m_selected = -1;
    setPresetsByPropertyDictionaries(factoryPresetDictionaries());
}

void KTCMContactListPrintSetting::setPresetsByPropertyDictionaries(const QVariantList &dictionaries)
{
    m_presets.clear();
    for (const QVariant &d : dictionaries)
        m_presets << KTCMContactListPrintSettingPreset::fromDictionary(d.toMap());
}

QVariantList KTCMContactListPrintSetting::presetsByPropertyDictionaries() const
{
    QVariantList out;
    for (const auto &p : m_presets)
        out << p.propertyDictionary();
    return out;
}

void KTCMContactListPrintSetting::removePresetAt(qsizetype index)
{
    if (index < 0 || index >= m_presets.size())
        return;
    m_presets.removeAt(index);
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
}

KTCMContactListPrintSettingPreset *KTCMContactListPrintSetting::presetAtIndex(qsizetype index)
{
    return index >= 0 && index < m_presets.size() ? &m_presets[index] : nullptr;
}

const KTCMContactListPrintSettingPreset *KTCMContactListPrintSetting::selectedPreset() const
{
    return m_selected >= 0 && m_selected < m_presets.size() ? &m_presets.at(m_selected) : nullptr;
}

KTCMContactListPrintSettingPreset *KTCMContactListPrintSetting::selectedPreset()
{
    return presetAtIndex(m_selected);
}

void KTCMContactListPrintSetting::setSelectedPresetIndex(qsizetype index)
{
    auto &center = vp::NotificationCenter::defaultCenter();
    center.postNotification(QStringLiteral("KTCMDispItemPresetSelectionWillChange"), this);
    m_selected = index >= 0 && index < m_presets.size() ? index : -1;
    center.postNotification(QStringLiteral("KTCMDisplayItemPresetSelectionDidChange"), this);
}

void KTCMContactListPrintSetting::showItemsOfSelectedPreset()
{
    const KTCMContactListPrintSettingPreset *p = selectedPreset();
    KTCMBaseDispItemSetting::setDisplayItems(p ? dispItemsFromIdentifiersForUserPreset(p->displayItems())
                                               : QList<KTCMDispItem>());
}

bool KTCMContactListPrintSetting::hasUserDefinedPreset() const
{
    return !m_presets.isEmpty() && m_presets.last().isUserPresetType();
}

void KTCMContactListPrintSetting::setContactListDispItemForPreset(const QStringList &identifiers)
{
    for (auto &p : m_presets) {
        if (p.isContactListPresetType()) {
            p.setDisplayItems(identifiers);
            return;
        }
    }
}

void KTCMContactListPrintSetting::setIsPrintJointNameHonorificName(bool on)
{
    m_honorific = on;
    postUpdate("KTCMDisplayItemDidUpdate");
}

void KTCMContactListPrintSetting::setIsPrintContactCategory(bool on)
{
    m_contactCategory = on;
    postUpdate("KTCMDisplayItemDidUpdate");
}

void KTCMContactListPrintSetting::setDisplayItems(const QList<KTCMDispItem> &items)
{
    QList<KTCMDispItem> removed;
    for (const KTCMDispItem &old : m_displayItems)
        if (!items.contains(old))
            removed << old;
    KTCMBaseDispItemSetting::setDisplayItems(items);
    for (const KTCMDispItem &r : removed)
        KTCMBaseDispItemSetting::removeCustomNameWithIdentifier(r.identifier());
}

void KTCMContactListPrintSetting::removeFromDisplayItems(const QList<KTCMDispItem> &items)
{
    KTCMBaseDispItemSetting::removeFromDisplayItems(items);
    for (const KTCMDispItem &r : items)
        KTCMBaseDispItemSetting::removeCustomNameWithIdentifier(r.identifier());
}

void KTCMContactListPrintSetting::registerCustomNameWithIdentifier(const QString &name, const QString &identifier)
{
    KTCMBaseDispItemSetting::registerCustomNameWithIdentifier(name, identifier);
    if (!name.isNull() && !identifier.isEmpty())
        postUpdate("KTCMDisplayItemDidUpdate");
}

void KTCMContactListPrintSetting::removeCustomNameWithIdentifier(const QString &identifier)
{
    KTCMBaseDispItemSetting::removeCustomNameWithIdentifier(identifier);
    if (!identifier.isEmpty())
        postUpdate("KTCMDisplayItemDidUpdate");
}

void KTCMContactListPrintSetting::load(vp::UserDefaults &defaults)
{
    m_selected = -1;
    loadPreset();
    m_customNames.clear();
    m_displayItems.clear();
    QVariantMap work = defaults.dictionaryForKey(kDefaultsKey);
    work.remove(QStringLiteral("DisplayItems"));
    if (ContactListPrintSettingBase *record = storedRecord(m_book, true)) {
        QVariantList stored = record->presets().toList();
        if (!stored.isEmpty()) {
            const QVariantMap last = stored.last().toMap();
            if (last.value(QStringLiteral("PresetType")).toInt() == -1)
                work.insert(QStringLiteral("DisplayItems"), last.value(QStringLiteral("DisplayItems")));
            stored.removeAll(stored.last());
        }
        work.insert(QStringLiteral("Presets"), stored);
        const QVariant names = record->customNameDict();
        if (names.isValid())
            work.insert(QStringLiteral("CustomName"), names);
        const QVariant index = record->selectedPresetIndex();
        if (index.isValid())
            work.insert(QStringLiteral("SelectedPresetIndex"), index);
        else
            work.remove(QStringLiteral("SelectedPresetIndex"));
    }
    if (!work.isEmpty()) {
        readFromDictionary(work);
        return;
    }
    m_selected = m_presets.isEmpty() ? -1 : 0;
    if (const auto *p = selectedPreset())
        m_displayItems = dispItemsFromIdentifiers(p->displayItems());
}

void KTCMContactListPrintSetting::readFromDictionary(const QVariantMap &d)
{
    if (d.contains(QStringLiteral("SelectedAvailableItemIndex")))
        m_selectedAvailableItemIndex = d.value(QStringLiteral("SelectedAvailableItemIndex")).toLongLong();
    const QVariantList stored = d.value(QStringLiteral("Presets")).toList();
    if (!stored.isEmpty()) {
        KTCMContactListPrintSettingPreset separator;
        separator.setPresetType(KTCMContactListPrintSettingPreset::Separator);
        m_presets << separator;
        for (const QVariant &p : stored)
            m_presets << KTCMContactListPrintSettingPreset::fromDictionary(p.toMap());
    }
    if (d.contains(QStringLiteral("CustomName"))) {
        const QVariantMap names = d.value(QStringLiteral("CustomName")).toMap();
        for (auto it = names.begin(); it != names.end(); ++it)
            m_customNames.insert(it.key(), it.value().toString());
    }
    QStringList items;
    if (d.contains(QStringLiteral("DisplayItems")))
        items = d.value(QStringLiteral("DisplayItems")).toStringList();
    else if (!m_presets.isEmpty())
        items = m_presets.first().displayItems();
    KTCMBaseDispItemSetting::setDisplayItems(dispItemsFromIdentifiersForUserPreset(items));
    const quint64 index = d.value(QStringLiteral("SelectedPresetIndex"), -1).toLongLong();
    setSelectedPresetIndex(d.contains(QStringLiteral("SelectedPresetIndex")) && index < quint64(m_presets.size())
                               ? qsizetype(index)
                               : 0);
    if (d.contains(QStringLiteral("isPrintJointNameHonorificName")))
        m_honorific = d.value(QStringLiteral("isPrintJointNameHonorificName")).toBool();
    if (d.contains(QStringLiteral("isPrintContactCategory")))
        m_contactCategory = d.value(QStringLiteral("isPrintContactCategory")).toBool();
}

QVariantMap KTCMContactListPrintSetting::writeToDictionary() const
{
    QVariantList presets;
    for (const auto &p : m_presets)
        if (p.isUserPresetType())
            presets << p.propertyDictionary();
    KTCMContactListPrintSettingPreset record(QString(u""_qs));
    record.setPresetType(KTCMContactListPrintSettingPreset::CurrentItemsRecord);
    record.setDisplayItems(displayItemIdentifiers());
    presets << record.propertyDictionary();
    return {{QStringLiteral("SelectedAvailableItemIndex"), m_selectedAvailableItemIndex},
            {QStringLiteral("Presets"), presets},
            {QStringLiteral("isPrintJointNameHonorificName"), m_honorific},
            {QStringLiteral("isPrintContactCategory"), m_contactCategory},
            {QStringLiteral("CustomName"), namesToVariant(m_customNames)},
            {QStringLiteral("SelectedPresetIndex"), qint64(m_selected)}};
}

void KTCMContactListPrintSetting::save(vp::UserDefaults &defaults)
{
    QVariantMap d = writeToDictionary();
    if (ContactListPrintSettingBase *record = storedRecord(m_book, true)) {
        record->setPresets(d.value(QStringLiteral("Presets")));
        record->setCustomNameDict(d.value(QStringLiteral("CustomName")));
        record->setSelectedPresetIndex(d.value(QStringLiteral("SelectedPresetIndex")));
    }
    d.remove(QStringLiteral("Presets"));
    d.remove(QStringLiteral("CustomName"));
    d.remove(QStringLiteral("SelectedPresetIndex"));
    defaults.setObject(d, kDefaultsKey);
    defaults.synchronize();
}

void KTCMContactListPrintSetting::rebuildPreset(KTCMAddressBook *book, vp::UserDefaults &defaults)
{
    KTCMContactListPrintSetting fresh(book);
    fresh.load(defaults);
    QSet<QString> custom;
    for (QString templ : fresh.historyGreetingIdentifiers())
        if (templ.contains(QLatin1String("Custom")))
            custom.insert(templ.remove(QLatin1String("%@")));
    bool changed = false;
    for (qsizetype i = 0; i < fresh.presets().size(); ++i) {
        KTCMContactListPrintSettingPreset *preset = fresh.presetAtIndex(i);
        if (preset->presetType() != KTCMContactListPrintSettingPreset::UserSetting &&
            preset->presetType() != KTCMContactListPrintSettingPreset::UserHistoryGreeting)
            continue;
        QStringList kept;
        for (const QString &id : preset->displayItems()) {
            const bool customColumn =
                id.startsWith(QLatin1String("greetingSentCustom")) || id.startsWith(QLatin1String("greetingReceivedCustom"));
            if (customColumn && id.size() > 3 && !custom.contains(id.left(id.size() - 3)))
                continue;
            kept << id;
        }
        if (kept != preset->displayItems()) {
            preset->setDisplayItems(kept);
            changed = true;
        }
    }
    if (changed)
        fresh.save(defaults);
}
