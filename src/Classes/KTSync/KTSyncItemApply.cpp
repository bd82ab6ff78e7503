// Applying a sync item: the field writers, the address dictionaries of the
// desktop's address book, creating and removing records, and the write-back of
// the person through the store (see KTSyncItem.h).
#include "KTSyncItem.h"
#include "KTSyncItemSupport.h"

#include "Accessors/ContactXMLItem.h"
#include "Accessors/SyncMultiValueIds.h"
#include "Platform/Contacts/ContactsLabels.h"
#include "Platform/Contacts/ContactsStore.h"
#include "Platform/Foundation/Bundle.h"

using namespace vp::contacts;

namespace {

using KTSyncItemSupport::addressIndex;
using KTSyncItemSupport::orEmpty;
using KTSyncItemSupport::t;

QVariant textValue(const QString &s)
{
    return s.isNull() ? QVariant() : QVariant(s);
}

// The ASCII digits of the text after it was made half-width.
QString postCodeDigits(const QString &text)
{
    const QString half = orEmpty(text).normalized(QString::NormalizationForm_KC);
    QString out;
    for (QChar c : half)
        if (c >= u'0' && c <= u'9')
            out.append(c);
    return out;
}

// Splits the own first address line into the prefecture it starts with and
// the rest; a line that does not start with a prefecture has no state and is
// the city as a whole.
void splitPrefecture(const QString &line1, QString *state, QString *city)
{
    for (const QString &name : KTSyncItem::prefectures()) {
        if (!name.isEmpty() && line1.startsWith(name)) {
            *state = name;
            *city = line1.mid(name.size());
            return;
        }
    }
    *state = QString();
    *city = line1;
}

void setOrRemove(QVariantMap &map, const char *key, const QString &value)
{
    if (value.isEmpty())
        map.remove(QLatin1String(key));
    else
        map.insert(QLatin1String(key), value);
}

bool isBlankAddress(const QVariantMap &address)
{
    for (const char *key : {AddressStateKey, AddressCityKey, AddressStreetKey, AddressZIPKey, AddressCountryKey})
        if (!address.value(QLatin1String(key)).toString().isEmpty())
            return false;
    return true;
}

bool samePerson(const Person &a, const Person &b)
{
    return a.uniqueId == b.uniqueId && a.firstName == b.firstName && a.lastName == b.lastName &&
           a.middleName == b.middleName && a.firstNamePhonetic == b.firstNamePhonetic &&
           a.lastNamePhonetic == b.lastNamePhonetic && a.middleNamePhonetic == b.middleNamePhonetic &&
           a.nickname == b.nickname && a.maidenName == b.maidenName && a.organization == b.organization &&
           a.department == b.department && a.jobTitle == b.jobTitle && a.note == b.note && a.birthday == b.birthday &&
           a.imageData == b.imageData && a.flags == b.flags && a.phones == b.phones && a.emails == b.emails &&
           a.urls == b.urls && a.relatedNames == b.relatedNames && a.instantMessages == b.instantMessages &&
           a.socialProfiles == b.socialProfiles && a.addresses == b.addresses;
}

} // namespace

// Builds the address dictionary of the address book from the own lines.
static QVariantMap contactsAddressFromOwn(QVariantMap start, const QString &postCode, const QString &line1,
                                          const QString &line2, const QString &line3)
{
    QString state, city;
    if (!line1.isEmpty())
        splitPrefecture(line1, &state, &city);
    QString street = orEmpty(line2);
    if (!line2.isEmpty() && !line3.isEmpty())
        street += u' ';
    street += orEmpty(line3);
    setOrRemove(start, AddressStateKey, state);
    setOrRemove(start, AddressCityKey, city);
    setOrRemove(start, AddressStreetKey, street);
    if (postCode.isNull())
        start.remove(QLatin1String(AddressZIPKey));
    else
        start.insert(QLatin1String(AddressZIPKey), postCode);
    return start;
}

void KTSyncItem::prv_applyTextField(KTSyncMasters::Field flag, const QString &key, QString Person::*member)
{
    const QString value = m_syncResult->value(key);
    if (m_syncMasters.flag(flag) != 0) {
        if (m_applyToContact && m_contact)
            m_contact->setValueForKey(textValue(value), key);
    } else if (m_applyToPerson && m_person) {
        m_person.value().*member = orEmpty(value);
    }
}

void KTSyncItem::syncName()
{
    using F = KTSyncMasters;
    prv_applyTextField(F::FirstName, QStringLiteral("firstName"), &Person::firstName);
    prv_applyTextField(F::LastName, QStringLiteral("lastName"), &Person::lastName);
    prv_applyTextField(F::MiddleName, QStringLiteral("middleName"), &Person::middleName);
    prv_applyTextField(F::FirstNamePronunciation, QStringLiteral("firstNamePronunciation"), &Person::firstNamePhonetic);
    prv_applyTextField(F::LastNamePronunciation, QStringLiteral("lastNamePronunciation"), &Person::lastNamePhonetic);
    prv_applyTextField(F::MiddleNamePronunciaion, QStringLiteral("middleNamePronunciation"), &Person::middleNamePhonetic);
    prv_applyTextField(F::HonorificName, QStringLiteral("honorificName"), &Person::suffix);
}

void KTSyncItem::syncPersonalInfo()
{
    using F = KTSyncMasters;
    const KTSyncResult &r = *m_syncResult;
    prv_applyTextField(F::NickName, QStringLiteral("nickName"), &Person::nickname);
    prv_applyTextField(F::FormerName, QStringLiteral("formerName"), &Person::maidenName);
    if (m_syncMasters.flag(F::DateOfBirth) != 0) {
        if (m_applyToContact && m_contact)
            m_contact->setDateOfBirth(r.dateOfBirth());
    } else if (m_applyToPerson && m_person) {
        if (r.dateOfBirth().isValid())
            m_person->birthday = r.dateOfBirth().toLocalTime().date();
        else
            m_person->birthday.reset();
    }
    if (m_syncMasters.flag(F::Image) != 0) {
        if (m_applyToContact && m_contact)
            m_contact->setPicture(r.image());
    } else if (m_applyToPerson && m_person) {
        m_person->imageData = r.image();
    }
    prv_applyTextField(F::AppendixInf1, QStringLiteral("appendixInf1"), &Person::note);
}

void KTSyncItem::syncCompanyInfo()
{
    using F = KTSyncMasters;
    const KTSyncResult &r = *m_syncResult;
    prv_applyTextField(F::OrganizationName, QStringLiteral("organizationName"), &Person::organization);
    // The department: written only when it differs in substance.
    if (KTSyncItemSupport::foldedKey(r.departmentLine()) != KTSyncItemSupport::foldedKey(r.beforeDepartmentLine())) {
        if (m_syncMasters.flag(F::DepartmentName) != 0) {
            if (m_applyToContact && m_contact) {
                m_contact->setDepartmentLine1(r.value(QStringLiteral("departmentLine1")));
                m_contact->setDepartmentLine2(r.value(QStringLiteral("departmentLine2")));
            }
        } else if (m_applyToPerson && m_person) {
            m_person->department = orEmpty(r.departmentLine());
        }
    }
    prv_applyTextField(F::JobTitle, QStringLiteral("jobTitle"), &Person::jobTitle);
}

void KTSyncItem::syncAddress()
{
    using F = KTSyncMasters;
    const KTSyncResult &r = *m_syncResult;
    const struct {
        F::Field flag;
        const char *prefix;
        const char *label;
    } kinds[] = {{F::HomeAddress, "home", HomeLabel}, {F::OfficeAddress, "office", WorkLabel},
                 {F::EtcAddress, "etc", OtherLabel}};
    MultiValue addresses = m_person ? m_person->addresses : MultiValue();
    bool addressesChanged = false;
    for (const auto &k : kinds) {
        const QString p = QString::fromLatin1(k.prefix);
        const QString postKey = p + QStringLiteral("PostCode");
        auto line = [&](int i) { return r.value(p + QStringLiteral("AddressLine%1").arg(i)); };
        if (m_syncMasters.flag(k.flag) != 0) {
            if (!m_applyToContact || !m_contact)
                continue;
            for (int i = 1; i <= 3; ++i)
                m_contact->setValueForKey(textValue(line(i)), p + QStringLiteral("AddressLine%1").arg(i));
            if (postCodeDigits(r.value(postKey)) != postCodeDigits(r.beforeValue(postKey)))
                m_contact->setValueForKey(textValue(r.value(postKey)), postKey);
        } else {
            if (!m_applyToPerson || !m_person)
                continue;
            const int index = addressIndex(addresses, QString::fromLatin1(k.label));
            const QVariantMap start = index >= 0 ? addresses.at(index).value.toMap() : QVariantMap();
            const QVariantMap value = contactsAddressFromOwn(start, r.value(postKey), line(1), line(2), line(3));
            if (index >= 0)
                addresses.replaceValueAt(index, value);
            else if (!isBlankAddress(value))
                addresses.add(value, QString::fromLatin1(k.label));
            else
                continue; // an empty own address adds no empty entry to the person
            addressesChanged = true;
        }
    }
    if (addressesChanged)
        m_person->addresses = addresses;
}

void KTSyncItem::syncFromABDefaultPrintTargetLocation()
{
    if (!m_contact || !m_person)
        return;
    m_contact->setDefaultPrintTargetLocation(m_person->isCompany() ? t("会社") : t("自宅"));
}

void KTSyncItem::syncToABDefaultPrintTargetLocation()
{
    if (!m_contact || !m_person)
        return;
    const bool company = m_contact->defaultPrintTargetLocation() == t("会社");
    m_person->flags = (m_person->flags & ~PersonFlagShowAsCompany) | (company ? PersonFlagShowAsCompany : 0);
}

void KTSyncItem::saveSyncPairs()
{
    if (!m_contact)
        return;
    if (SyncMultiValueIds *ids = SyncMultiValueIds::syncMultiValueIdsForContact(m_contact))
        ids->resetIds();
}

void KTSyncItem::syncTargetItemCore()
{
    syncName();
    syncAddress();
    syncPersonalInfo();
    syncCompanyInfo();
    syncPhone();
    syncEmail();
    syncURL();
    syncIM();
    syncSocial();
    syncJointName();
    if (m_applyToContact) {
        saveSyncPairs();
        if (m_person) {
            if (m_contact)
                m_contact->setAbUniqueId(m_person->uniqueId);
            m_syncResult->setAbUniqueId(m_person->uniqueId);
        }
    }
}

bool KTSyncItem::writePerson(ContactsStore &store, bool add, vp::Error *error)
{
    if (!m_person)
        return true;
    const bool ok = add ? store.addPerson(*m_person, error) : store.changePerson(*m_person, error);
    return ok;
}

namespace {

// Runs the writers on the person's copy only, stores it, and writes the own
// contact only when the store took the person.
template <typename Core>
bool applyInTwoSteps(bool &toContact, bool &toPerson, Core core, const std::function<bool()> &store)
{
    toContact = false;
    toPerson = true;
    core();
    const bool ok = store();
    toContact = ok;
    toPerson = false;
    if (ok)
        core();
    toContact = true;
    toPerson = true;
    return ok;
}

} // namespace

bool KTSyncItem::syncTargetItem(ContactsStore &store, vp::Error *error)
{
    if (!m_person)
        return true;
    buildWhenNeverBuilt();
    const Person before = *m_person;
    return applyInTwoSteps(
        m_applyToContact, m_applyToPerson, [this] { syncTargetItemCore(); },
        [&] {
            if (samePerson(*m_person, before))
                return true;
            if (writePerson(store, false, error))
                return true;
            *m_person = before;
            return false;
        });
}

bool KTSyncItem::syncToAddressBookItem(ContactsStore &store, vp::Error *error)
{
    if (!m_person)
        return true;
    buildWhenNeverBuilt();
    const Person before = *m_person;
    return applyInTwoSteps(
        m_applyToContact, m_applyToPerson, [this] { syncTargetItemCore(); },
        [&] {
            if (writePerson(store, true, error))
                return true;
            *m_person = before;
            return false;
        });
}

void KTSyncItem::syncToVarnoItem()
{
    buildWhenNeverBuilt();
    m_applyToContact = true;
    m_applyToPerson = true;
    syncTargetItemCore();
}

bool KTSyncItem::addTargetItem(ContactsStore &store, KTSyncItemDocument &document, vp::Error *error)
{
    buildWhenNeverBuilt();
    if (!m_contact && m_person) {
        const Person before = *m_person;
        ContactXMLItem *contact = document.newRecord();
        if (!contact) {
            if (error)
                *error = vp::Error(QString::fromLatin1(ContactsErrorDomain), ContactsWriteFailed,
                                   vp::localizedString(QStringLiteral("sync could not make the new contact")));
            return false;
        }
        m_contact = contact;
        m_syncResult->setContactXMLItem(contact);
        syncToVarnoItem();
        syncFromABDefaultPrintTargetLocation();
        // The merge may have given the person entries of its own (labels,
        // related names); store it only when something changed.
        if (!samePerson(*m_person, before) && !writePerson(store, false, error)) {
            *m_person = before;
            return false;
        }
        return true;
    }
    if (m_contact && !m_person) {
        m_person = Person();
        m_syncResult->setAbPerson(m_person);
        if (!syncToAddressBookItem(store, error)) {
            m_person.reset();
            return false;
        }
        m_syncResult->setAbPerson(m_person);
        return true;
    }
    return true;
}

bool KTSyncItem::removeTargetItem(ContactsStore &store, KTSyncItemDocument &document, vp::Error *error)
{
    if (!m_contact && m_person)
        return store.removePerson(m_person->uniqueId, error);
    if (m_contact && !m_person)
        document.removeContact(m_contact);
    return true;
}

bool KTSyncItem::updateBirthDate(ContactsStore &store, vp::Error *error)
{
    if (m_syncMasters.flag(KTSyncMasters::DateOfBirth) != 0 || !m_syncResult->dateOfBirth().isValid() || !m_person)
        return true;
    std::optional<Person> stored = store.personForUniqueId(m_person->uniqueId);
    if (!stored)
        return true;
    const QDate day = m_syncResult->dateOfBirth().toLocalTime().date();
    if (stored->birthday == day)
        return true;
    stored->birthday = day;
    return store.changePerson(*stored, error);
}
