/*
 * Carries the decided values of a sync result to the side that lost each field. The name,
 * personal, company and address writers share one path: compare a value with its before value,
 * stop when prv_unchanged() says so, then let the flag in the masters pick the side. A non-zero
 * flag writes the contact, zero writes the item's copy of the person, and either write also needs
 * the item to apply to that side and the record to exist. The writers keep no state of their own,
 * so the item's result must be set before these four run.
 */
#include "KTSyncItemFieldWriters.h"

#include "Classes/KTSync/KTSyncItem.h"
#include "KTSyncItemSupport.h"

#include "Accessors/ContactXMLItem.h"
#include "Accessors/SyncMultiValueIds.h"
#include "Classes/Util/KTDateUtil.h"
#include "Platform/Contacts/ContactsLabels.h"

using namespace vp::contacts;

namespace {

using KTSyncItemSupport::addressForm;
using KTSyncItemSupport::addressIndex;
using KTSyncItemSupport::textsDiffer;
using KTSyncItemSupport::orEmpty;
using KTSyncItemSupport::t;

// Keeps null and empty apart: a null text becomes an invalid QVariant, while an empty one stays a
// string value.
QVariant textValue(const QString &s)
{
    return s.isNull() ? QVariant() : QVariant(s);
}

// The ASCII digits of the text after it was made half-width.
QString postCodeDigits(const QString &text)
{
    // Compatibility normalization turns full-width digits into ASCII ones, so "１２３-４５６７" and
    // "123-4567" both end up as "1234567".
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
    for (const QString &name : KTSyncLabelTables::prefectures()) {
        // The first name in table order that fits wins. An empty name has to be passed over,
        // because startsWith() is true for it and would end the search with an empty state.
        if (!name.isEmpty() && line1.startsWith(name)) {
            *state = name;
            *city = line1.mid(name.size());
            return;
        }
    }
    *state = QString();
    *city = line1;
}

// An empty value takes the key out, so what the starting map held under it does not survive as a
// stale entry.
void setOrRemove(QVariantMap &map, const char *key, const QString &value)
{
    if (value.isEmpty())
        map.remove(QLatin1String(key));
    else
        map.insert(QLatin1String(key), value);
}

// Only these five keys count; an entry under another key does not make the address non-blank.
bool isBlankAddress(const QVariantMap &address)
{
    for (const char *key : {AddressStateKey, AddressCityKey, AddressStreetKey, AddressZIPKey, AddressCountryKey})
        if (!address.value(QLatin1String(key)).toString().isEmpty())
            return false;
    return true;
}

// Builds the address dictionary of the address book from the own lines.
QVariantMap contactsAddressFromOwn(QVariantMap start, const QString &postCode, const QString &line1,
                                          const QString &line2, const QString &line3)
{
    // With an empty first line both stay null, and setOrRemove() then drops the state and city
    // that the starting map had.
    QString state, city;
    if (!line1.isEmpty())
        splitPrefecture(line1, &state, &city);
    QString street = orEmpty(line2);
    // The space goes in only between two non-empty lines: "1-2-3" and "Room 4" give "1-2-3 Room
    // 4", while either line alone is stored without a stray blank.
    if (!line2.isEmpty() && !line3.isEmpty())
        street += u' ';
    street += orEmpty(line3);
    setOrRemove(start, AddressStateKey, state);
    setOrRemove(start, AddressCityKey, city);
    setOrRemove(start, AddressStreetKey, street);
    // The post code is tested for null, unlike the other parts: null removes the key, but an empty
    // text is stored as an empty value.
    if (postCode.isNull())
        start.remove(QLatin1String(AddressZIPKey));
    else
        start.insert(QLatin1String(AddressZIPKey), postCode);
    // Keys not set here, such as the country, come through from the starting map unchanged.
    return start;
}

} // namespace

// The caller passes in its own comparison, since texts, days, images and addresses are each
// compared in a different way.
bool KTSyncItemFieldWriters::prv_unchanged(bool differs) const
{
    // An added record takes every field of the side it is made from.
    return !differs && m_item.m_syncType != KTSyncItem::Add;
}

// The key reads the result and also names the contact's field; the member pointer names the
// matching field of the person, whose name may differ.
void KTSyncItemFieldWriters::prv_applyTextField(KTSyncMasters::Field flag, const QString &key, QString Person::*member)
{
    const QString value = m_item.m_syncResult->value(key);
    if (prv_unchanged(textsDiffer(value, m_item.m_syncResult->beforeValue(key))))
        return;
    if (m_item.m_syncMasters.flag(flag) != 0) {
        if (m_item.m_applyToContact && m_item.m_contact)
            m_item.m_contact->setValueForKey(textValue(value), key);
    } else if (m_item.m_applyToPerson && m_item.m_person) {
        // The person gets an empty string for a missing text, where the contact gets an invalid
        // value.
        m_item.m_person.value().*member = orEmpty(value);
    }
}

void KTSyncItemFieldWriters::syncName()
{
    using F = KTSyncMasters;
    prv_applyTextField(F::FirstName, QStringLiteral("firstName"), &Person::firstName);
    prv_applyTextField(F::LastName, QStringLiteral("lastName"), &Person::lastName);
    prv_applyTextField(F::MiddleName, QStringLiteral("middleName"), &Person::middleName);
    prv_applyTextField(F::FirstNamePronunciation, QStringLiteral("firstNamePronunciation"), &Person::firstNamePhonetic);
    prv_applyTextField(F::LastNamePronunciation, QStringLiteral("lastNamePronunciation"), &Person::lastNamePhonetic);
    prv_applyTextField(F::MiddleNamePronunciaion, QStringLiteral("middleNamePronunciation"), &Person::middleNamePhonetic);
    // The honorific has its counterpart in the person's suffix.
    prv_applyTextField(F::HonorificName, QStringLiteral("honorificName"), &Person::suffix);
}

void KTSyncItemFieldWriters::syncPersonalInfo()
{
    using F = KTSyncMasters;
    const KTSyncResult &r = *m_item.m_syncResult;
    prv_applyTextField(F::NickName, QStringLiteral("nickName"), &Person::nickname);
    prv_applyTextField(F::FormerName, QStringLiteral("formerName"), &Person::maidenName);
    // A birthday is the day typed, whatever zone its instant was stored in.
    if (!prv_unchanged(KTDateUtil::dayOf(r.dateOfBirth()) != KTDateUtil::dayOf(r.beforeDateOfBirth()))) {
        if (m_item.m_syncMasters.flag(F::DateOfBirth) != 0) {
            // The contact takes the date and time as the result holds it; the person below takes
            // only its day.
            if (m_item.m_applyToContact && m_item.m_contact)
                m_item.m_contact->setDateOfBirth(r.dateOfBirth());
        } else if (m_item.m_applyToPerson && m_item.m_person) {
            // An invalid date means the birthday was removed, so the person's optional is reset
            // instead of being given a day.
            if (r.dateOfBirth().isValid())
                m_item.m_person->birthday = KTDateUtil::dayOf(r.dateOfBirth());
            else
                m_item.m_person->birthday.reset();
        }
    }
    // Images are compared as they are, with no tolerant form, so two different encodings of one
    // picture count as a change.
    if (!prv_unchanged(r.image() != r.beforeImage())) {
        if (m_item.m_syncMasters.flag(F::Image) != 0) {
            if (m_item.m_applyToContact && m_item.m_contact)
                m_item.m_contact->setPicture(r.image());
        } else if (m_item.m_applyToPerson && m_item.m_person) {
            m_item.m_person->imageData = r.image();
        }
    }
    prv_applyTextField(F::AppendixInf1, QStringLiteral("appendixInf1"), &Person::note);
}

void KTSyncItemFieldWriters::syncCompanyInfo()
{
    using F = KTSyncMasters;
    const KTSyncResult &r = *m_item.m_syncResult;
    prv_applyTextField(F::OrganizationName, QStringLiteral("organizationName"), &Person::organization);
    // The department: written only when it differs in substance.
    if (!prv_unchanged(textsDiffer(r.departmentLine(), r.beforeDepartmentLine()))) {
        if (m_item.m_syncMasters.flag(F::DepartmentName) != 0) {
            if (m_item.m_applyToContact && m_item.m_contact) {
                // The contact keeps two department lines and the person one, so the comparison
                // uses the result's single departmentLine() while the contact gets each part from
                // its own key.
                m_item.m_contact->setDepartmentLine1(r.value(QStringLiteral("departmentLine1")));
                m_item.m_contact->setDepartmentLine2(r.value(QStringLiteral("departmentLine2")));
            }
        } else if (m_item.m_applyToPerson && m_item.m_person) {
            m_item.m_person->department = orEmpty(r.departmentLine());
        }
    }
    prv_applyTextField(F::JobTitle, QStringLiteral("jobTitle"), &Person::jobTitle);
}

void KTSyncItemFieldWriters::syncAddress()
{
    using F = KTSyncMasters;
    const KTSyncResult &r = *m_item.m_syncResult;
    // The prefix builds the keys of the result and the contact, such as "homeAddressLine1"; the
    // label finds the person's entry and names a new one.
    const struct {
        F::Field flag;
        const char *prefix;
        const char *label;
    } kinds[] = {{F::HomeAddress, "home", HomeLabel}, {F::OfficeAddress, "office", WorkLabel},
                 {F::EtcAddress, "etc", OtherLabel}};
    // The loop works on a copy, so changes for several locations gather here and go back to the
    // person once at the end.
    MultiValue addresses = m_item.m_person ? m_item.m_person->addresses : MultiValue();
    bool addressesChanged = false;
    for (const auto &k : kinds) {
        const QString p = QString::fromLatin1(k.prefix);
        const QString postKey = p + QStringLiteral("PostCode");
        auto line = [&](int i) { return r.value(p + QStringLiteral("AddressLine%1").arg(i)); };
        auto before = [&](int i) { return r.beforeValue(p + QStringLiteral("AddressLine%1").arg(i)); };
        // The same address split into other lines is no change.
        const QString now = orEmpty(r.value(postKey)) + orEmpty(line(1)) + orEmpty(line(2)) + orEmpty(line(3));
        const QString was = orEmpty(r.beforeValue(postKey)) + orEmpty(before(1)) + orEmpty(before(2)) + orEmpty(before(3));
        // Leaves only this location alone; the loop goes on with the next one.
        if (prv_unchanged(addressForm(now) != addressForm(was)))
            continue;
        if (m_item.m_syncMasters.flag(k.flag) != 0) {
            if (!m_item.m_applyToContact || !m_item.m_contact)
                continue;
            // All three lines are written even if one changed, because text may have moved between
            // lines and a line left out would keep its old part.
            for (int i = 1; i <= 3; ++i)
                m_item.m_contact->setValueForKey(textValue(line(i)), p + QStringLiteral("AddressLine%1").arg(i));
            // A post code that changed only in width or hyphen, such as "１２３-４５６７" to "1234567",
            // is not written.
            if (postCodeDigits(r.value(postKey)) != postCodeDigits(r.beforeValue(postKey)))
                m_item.m_contact->setValueForKey(textValue(r.value(postKey)), postKey);
        } else {
            if (!m_item.m_applyToPerson || !m_item.m_person)
                continue;
            const int index = addressIndex(addresses, QString::fromLatin1(k.label));
            // Starting from the existing entry preserves the parts the own lines do not carry;
            // without an entry, index is -1 and the map starts empty.
            const QVariantMap start = index >= 0 ? addresses.at(index).value.toMap() : QVariantMap();
            const QVariantMap value = contactsAddressFromOwn(start, r.value(postKey), line(1), line(2), line(3));
            // An entry that exists is replaced even when the new value is blank, which is how a
            // cleared address reaches the person.
            if (index >= 0)
                addresses.replaceValueAt(index, value);
            else if (!isBlankAddress(value))
                addresses.add(value, QString::fromLatin1(k.label));
            else
                continue; // an empty own address adds no empty entry to the person
            addressesChanged = true;
        }
    }
    // The flag is set only after m_person was checked in the loop, so the person exists here.
    if (addressesChanged)
        m_item.m_person->addresses = addresses;
}

void KTSyncItemFieldWriters::syncFromABDefaultPrintTargetLocation()
{
    if (!m_item.m_contact || !m_item.m_person)
        return;
    // Goes from person to contact: a person shown as a company prints to the office, any other to
    // the home.
    m_item.m_contact->setDefaultPrintTargetLocation(m_item.m_person->isCompany() ? t("会社") : t("自宅"));
}

void KTSyncItemFieldWriters::syncToABDefaultPrintTargetLocation()
{
    if (!m_item.m_contact || !m_item.m_person)
        return;
    const bool company = m_item.m_contact->defaultPrintTargetLocation() == t("会社");
    // Only the company bit is replaced and the other flags keep their values. Any location other
    // than the office text clears the bit.
    m_item.m_person->flags = (m_item.m_person->flags & ~PersonFlagShowAsCompany) | (company ? PersonFlagShowAsCompany : 0);
}

void KTSyncItemFieldWriters::saveSyncPairs()
{
    if (!m_item.m_contact)
        return;
    // A contact for which no id record is returned is left as it is.
    if (SyncMultiValueIds *ids = SyncMultiValueIds::syncMultiValueIdsForContact(m_item.m_contact))
        ids->resetIds();
}
