/*
 * Settles, field by field, whether the contact's or the person's value survives a sync.
 * prepareSync gathers the contact's value, the person's and the one kept from the last run; the
 * type-specific comparisons reduce these to equalities and emptiness, and
 * prv_syncMasterFromLastValue turns them into a flag. The flag is recorded in the item's masters
 * and usually also decides which value goes to the fresh result and which becomes its
 * before-value. Contact, person and last result may each be absent, but the fresh result must
 * exist before prepareSync starts.
 */
#include "KTSyncItemDecisions.h"

#include "Classes/KTSync/KTSyncItem.h"
#include "KTSyncItemSupport.h"

#include "Accessors/ContactXMLItem.h"
#include "Classes/Util/KTDateUtil.h"
#include "Platform/Contacts/ContactsLabels.h"

using namespace vp::contacts;

namespace {

using KTSyncItemSupport::addressForm;
using KTSyncItemSupport::addressIndex;
using KTSyncItemSupport::textsDiffer;
using KTSyncItemSupport::orEmpty;
using KTSyncItemSupport::t;

// The contact is read by the same key under which the result stores the value. The text is null
// without a contact, so callers that need a non-null text wrap it in orEmpty.
QString ownText(const ContactXMLItem *contact, const QString &key)
{
    return contact ? contact->valueForKey(key).toString() : QString();
}

QString locationPrefix(const QString &label)
{
    if (label == QLatin1String(HomeLabel))
        return QStringLiteral("home");
    if (label == QLatin1String(WorkLabel))
        return QStringLiteral("office");
    // Every label other than Home and Work, custom ones included, falls under etc.
    return QStringLiteral("etc");
}

// ZIP, state, city and street of the address run together.
QString contactsAddressString(const MultiValue &addresses, const QString &label)
{
    const int i = addressIndex(addresses, label);
    if (i < 0)
        return QStringLiteral("");
    const QVariantMap a = addresses.at(i).value.toMap();
    return a.value(QLatin1String(AddressZIPKey)).toString() + a.value(QLatin1String(AddressStateKey)).toString() +
           a.value(QLatin1String(AddressCityKey)).toString() + a.value(QLatin1String(AddressStreetKey)).toString();
}

struct SplitAddress {
    QString postCode, line1, line2, line3; // null: unset
};

// Spreads one desktop address over the own lines. State "Tokyo-to ", city "Minato" and street
// "Shiba1-2 Tower 301" give line1 "Tokyo-to Minato", line2 "Shiba1-2" and line3 "Tower 301".
// Without an address for the label, found is false and all parts stay null.
SplitAddress splitContactsAddress(const MultiValue &addresses, const QString &label, bool *found)
{
    SplitAddress out;
    const int i = addressIndex(addresses, label);
    *found = i >= 0;
    if (i < 0)
        return out;
    const QVariantMap a = addresses.at(i).value.toMap();
    const QString state = a.value(QLatin1String(AddressStateKey)).toString();
    const QString city = a.value(QLatin1String(AddressCityKey)).toString();
    out.line1 = orEmpty(state) + orEmpty(city);
    QString street = a.value(QLatin1String(AddressStreetKey)).toString();
    // Line breaks are dropped, not turned into spaces, so a street of two lines without a space
    // ends up whole in line2.
    street.remove(u'\r');
    street.remove(u'\n');
    if (!street.isEmpty()) {
        // Only the first space divides; later ones stay in line3. A leading space leaves line2
        // null and a trailing one, if it is the first, leaves line3 null.
        const qsizetype space = street.indexOf(u' ');
        if (space < 0) {
            out.line2 = street;
        } else {
            const QString before = street.left(space), after = street.mid(space + 1);
            if (!before.isEmpty())
                out.line2 = before;
            if (!after.isEmpty())
                out.line3 = after;
        }
    }
    out.postCode = a.value(QLatin1String(AddressZIPKey)).toString();
    // Null is kept for an address without a ZIP entry; an entry that is there but yields a null
    // text counts as empty.
    if (a.contains(QLatin1String(AddressZIPKey)) && out.postCode.isNull())
        out.postCode = QStringLiteral("");
    return out;
}

QDateTime dateFromBirthday(const std::optional<QDate> &birthday)
{
    if (!birthday || !birthday->isValid())
        return {};
    QDate d = *birthday;
    // Years beyond 9999 are cut to 9999. That year has no 29 February, so such a birthday from a
    // later leap year becomes invalid, and the check below returns no date for it.
    if (d.year() > 9999)
        d = QDate(9999, d.month(), d.day());
    if (!d.isValid())
        return {};
    return d.startOfDay();
}

QString departmentJoined(const QString &line1, const QString &line2)
{
    // The space is added only for a filled second line: "Sales" and "East" give "Sales East",
    // while an empty first line gives " East", which prepareSync splits back at the leading space.
    // The result is never null.
    QString out = orEmpty(line1);
    if (!line2.isEmpty())
        out += u' ' + line2;
    return out;
}

} // namespace

namespace {
// The flag of an item without both sides: the side present wins; none for a pair.
std::optional<qint32> missingSideFlag(bool hasContact, bool hasPerson)
{
    if (!hasContact && !hasPerson)
        return 2;
    if (!hasPerson)
        return 0;
    if (!hasContact)
        return 1;
    return std::nullopt;
}
} // namespace

void KTSyncItemDecisions::prv_noteReceived(qint32 flag, bool differs) const
{
    if (!differs || !m_item.m_contact || !m_item.m_person)
        return;
    // Flag 2 counts like 1 here, in step with prepareSync, which writes the person's value for
    // every flag other than 0 in the fields that are noted.
    m_item.m_syncResult->changes().noteFieldReceived(flag != 0 ? KTSyncResultChanges::Side::Own
                                                               : KTSyncResultChanges::Side::Contacts);
}

qint32 KTSyncItemDecisions::prv_synMasterFlagFromUpdateDate() const
{
    if (std::optional<qint32> flag = missingSideFlag(m_item.m_contact != nullptr, m_item.m_person.has_value()))
        return *flag;
    const QDateTime own = m_item.m_contact->lastUpdate();
    const QDateTime person = m_item.m_person->modificationDate;
    // The later change wins: own 10:00 and person 11:00 give 1, the reverse gives 0. Equal times
    // or a missing one give 2, since the dates then prefer neither side.
    if (!own.isValid() || !person.isValid() || own == person)
        return 2;
    return own < person ? 1 : 0;
}

std::optional<qint32> KTSyncItemDecisions::prv_syncMasterFromMissingSides() const
{
    if (!m_item.m_lastSyncResult)
        return prv_synMasterFlagFromUpdateDate();
    return missingSideFlag(m_item.m_contact != nullptr, m_item.m_person.has_value());
}

std::optional<qint32> KTSyncItemDecisions::prv_syncMasterFromFirstPairing(bool ownEmpty, bool personEmpty) const
{
    if (m_item.m_lastSyncResult || !m_item.m_contact || !m_item.m_person || ownEmpty == personEmpty)
        return std::nullopt;
    return ownEmpty ? 1 : 0;
}

// Decides in a fixed order: first pairing, missing side, unchanged side, dates. With last "Ann",
// own "Ann" and person "Anna" the answer is 1. An erased value carries over the same way: last
// "Ann", own "Ann" and an empty person also give 1. If both sides still hold the last value the
// answer is 1 too, which changes nothing as the values are equal.
qint32 KTSyncItemDecisions::prv_syncMasterFromLastValue(bool lastEqualsOwn, bool lastEqualsPerson, bool ownEmpty,
                                                        bool personEmpty) const
{
    // Nothing to tell an erased value from one never entered yet: an empty
    // value never replaces a filled one on a first pairing.
    if (std::optional<qint32> flag = prv_syncMasterFromFirstPairing(ownEmpty, personEmpty))
        return *flag;
    // Has to follow the first-pairing check: without a last result this call answers every case,
    // from the dates, and an empty value could then beat a filled one. Past this point a last
    // result and both sides exist.
    if (std::optional<qint32> flag = prv_syncMasterFromMissingSides())
        return *flag;
    // The side that still holds the last value is unchanged: the other wins.
    if (lastEqualsOwn)
        return 1;
    if (lastEqualsPerson)
        return 0;
    // Both sides have moved away from the last value, so the later modification wins.
    return prv_synMasterFlagFromUpdateDate();
}

// The null tests are needed because QString treats null and empty as equal. An empty but stored
// last value does match an empty side, so text newly entered on the other side wins.
qint32 KTSyncItemDecisions::prv_syncMasterFromStringVarnoValuePersonValue(const QString &last, const QString &own,
                                                                 const QString &person) const
{
    // A missing last value equals nothing.
    return prv_syncMasterFromLastValue(!last.isNull() && last == own, !last.isNull() && last == person, own.isEmpty(),
                                       person.isEmpty());
}

qint32 KTSyncItemDecisions::prv_syncMasterFromDateVarnoValuePersonValue(const QDateTime &last, const QDateTime &own,
                                                               const QDateTime &person) const
{
    // Two invalid date-times compare equal, so validity is tested first. With no last birth date
    // neither side counts as unchanged, and the modification dates decide.
    return prv_syncMasterFromLastValue(last.isValid() && own.isValid() && last == own,
                                       last.isValid() && person.isValid() && last == person, !own.isValid(),
                                       !person.isValid());
}

qint32 KTSyncItemDecisions::prv_syncMasterFromDataVarnoValuePersonValue(const QByteArray &last, const QByteArray &own,
                                                               const QByteArray &person) const
{
    // Byte equality; a missing value equals only a missing one.
    auto same = [](const QByteArray &a, const QByteArray &b) { return a.isEmpty() == b.isEmpty() && a == b; };
    // Unlike for birth dates, an empty last picture does match an empty side: if the last run had
    // no picture and only the person has one now, the person wins whatever the dates say.
    return prv_syncMasterFromLastValue(same(last, own), same(last, person), own.isEmpty(), person.isEmpty());
}

void KTSyncItemDecisions::prv_setSplitAddress(const MultiValue &addresses, const QString &label, bool asBefore)
{
    bool found = false;
    const SplitAddress a = splitContactsAddress(addresses, label, &found);
    // Without an address for the label nothing is written, so the four keys keep whatever the
    // result already holds.
    if (!found)
        return;
    const QString p = locationPrefix(label);
    auto set = [&](const QString &key, const QString &value) {
        if (asBefore)
            m_item.m_syncResult->setBeforeValue(p + key, value);
        else
            m_item.m_syncResult->setValue(p + key, value);
    };
    set(QStringLiteral("AddressLine1"), a.line1);
    set(QStringLiteral("AddressLine2"), a.line2);
    set(QStringLiteral("AddressLine3"), a.line3);
    set(QStringLiteral("PostCode"), a.postCode);
}

void KTSyncItemDecisions::prepareSyncFromABAddressForKeyTargetLabel(const MultiValue &addresses, const QString &label)
{
    prv_setSplitAddress(addresses, label, false);
}

void KTSyncItemDecisions::prepareSyncToABAddressForKeyTargetLabel(const MultiValue &addresses, const QString &label)
{
    prv_setSplitAddress(addresses, label, true);
}

void KTSyncItemDecisions::prv_setAddressFlag(KTSyncMasters::Field field, const QString &p, const QString &abLabel)
{
    const QString postKey = p + QStringLiteral("PostCode");
    const QString lineKey = p + QStringLiteral("AddressLine%1");
    auto ownLines = [&](int i) { return ownText(m_item.m_contact, lineKey.arg(i)); };
    QString own;
    if (m_item.m_contact)
        own = orEmpty(ownText(m_item.m_contact, postKey)) + orEmpty(ownLines(1)) + orEmpty(ownLines(2)) + orEmpty(ownLines(3));
    own = orEmpty(own);
    QString last;
    if (m_item.m_lastSyncResult) {
        const KTSyncResult &l = *m_item.m_lastSyncResult;
        last = orEmpty(l.value(postKey)) + orEmpty(l.value(lineKey.arg(1))) + orEmpty(l.value(lineKey.arg(2))) +
               orEmpty(l.value(lineKey.arg(3)));
    }
    const MultiValue addresses = m_item.m_person ? m_item.m_person->addresses : MultiValue();
    const QString person = contactsAddressString(addresses, abLabel);
    // All three texts pass through addressForm, so they are compared in the same form; the values
    // written below come from the unconverted parts.
    const qint32 flag =
        prv_syncMasterFromStringVarnoValuePersonValue(addressForm(last), addressForm(own), addressForm(person));
    m_item.m_syncMasters.setFlag(field, flag);
    prv_noteReceived(flag, addressForm(own) != addressForm(person));
    auto setOwn = [&](bool before) {
        auto set = [&](const QString &key, const QString &v) {
            if (before)
                m_item.m_syncResult->setBeforeValue(key, orEmpty(v));
            else
                m_item.m_syncResult->setValue(key, orEmpty(v));
        };
        set(postKey, ownText(m_item.m_contact, postKey));
        for (int i = 1; i <= 3; ++i)
            set(lineKey.arg(i), ownLines(i));
    };
    // The surviving side fills the values and the other the before-values. The own side writes all
    // four keys, with empty text for unset parts.
    if (flag != 0) {
        prepareSyncFromABAddressForKeyTargetLabel(addresses, abLabel);
        setOwn(true);
    } else {
        setOwn(false);
        prepareSyncToABAddressForKeyTargetLabel(addresses, abLabel);
    }
}

void KTSyncItemDecisions::prepareSync()
{
    KTSyncResult &r = *m_item.m_syncResult;
    const Person *p = m_item.abPerson();
    // Handles one text field from reading to writing. With last "Ann", own "Anne" and person "Ann"
    // the person is unchanged, so the flag is 0, the value "Anne" and the before-value "Ann".
    // Without a last result last stays null, which matches neither side.
    auto stringField = [&](KTSyncMasters::Field field, const char *key, QString Person::*member) {
        const QString k = QString::fromLatin1(key);
        const QString own = orEmpty(ownText(m_item.m_contact, k));
        const QString person = p ? orEmpty(p->*member) : QStringLiteral("");
        const QString last = m_item.m_lastSyncResult ? m_item.m_lastSyncResult->value(k) : QString();
        const qint32 flag = prv_syncMasterFromStringVarnoValuePersonValue(last, own, person);
        m_item.m_syncMasters.setFlag(field, flag);
        prv_noteReceived(flag, textsDiffer(own, person));
        // A tie (2) takes the person's value as 1 does, so a result is written even when neither
        // side is preferred.
        r.setValue(k, flag != 0 ? person : own);
        r.setBeforeValue(k, flag != 0 ? own : person);
    };
    using F = KTSyncMasters;
    stringField(F::LastName, "lastName", &Person::lastName);
    stringField(F::FirstName, "firstName", &Person::firstName);
    stringField(F::LastNamePronunciation, "lastNamePronunciation", &Person::lastNamePhonetic);
    stringField(F::FirstNamePronunciation, "firstNamePronunciation", &Person::firstNamePhonetic);
    stringField(F::MiddleName, "middleName", &Person::middleName);
    stringField(F::MiddleNamePronunciaion, "middleNamePronunciation", &Person::middleNamePhonetic);
    stringField(F::HonorificName, "honorificName", &Person::suffix);
    {
        const QByteArray own = m_item.m_contact ? m_item.m_contact->picture() : QByteArray();
        const QByteArray person = p ? p->imageData : QByteArray();
        const QByteArray last = m_item.m_lastSyncResult ? m_item.m_lastSyncResult->image() : QByteArray();
        const qint32 flag = prv_syncMasterFromDataVarnoValuePersonValue(last, own, person);
        m_item.m_syncMasters.setFlag(F::Image, flag);
        prv_noteReceived(flag, own != person);
        r.setImage(flag != 0 ? person : own);
        r.setBeforeImage(flag != 0 ? own : person);
    }
    stringField(F::NickName, "nickName", &Person::nickname);
    stringField(F::FormerName, "formerName", &Person::maidenName);
    {
        const QDateTime own = m_item.m_contact ? m_item.m_contact->dateOfBirth() : QDateTime();
        // The birthday becomes the start of its day in local time, so that it can be compared with
        // the contact's date-time.
        const QDateTime person = p ? dateFromBirthday(p->birthday) : QDateTime();
        const QDateTime last = m_item.m_lastSyncResult ? m_item.m_lastSyncResult->dateOfBirth() : QDateTime();
        const qint32 flag = prv_syncMasterFromDateVarnoValuePersonValue(last, own, person);
        m_item.m_syncMasters.setFlag(F::DateOfBirth, flag);
        // The note compares the dates through dayOf, whereas the flag was decided on the full
        // date-times.
        prv_noteReceived(flag, KTDateUtil::dayOf(own) != KTDateUtil::dayOf(person));
        r.setDateOfBirth(flag != 0 ? person : own);
        r.setBeforeDateOfBirth(flag != 0 ? own : person);
    }
    {
        const QString k = QStringLiteral("defaultPrintTargetLocation");
        const QString own = ownText(m_item.m_contact, k);
        // A person has no such field, so its value is derived from the company mark; without a
        // person it is the home text.
        const QString person = (p && p->isCompany()) ? t("会社") : t("自宅");
        const QString last = m_item.m_lastSyncResult ? m_item.m_lastSyncResult->value(k) : QString();
        const qint32 flag = prv_syncMasterFromStringVarnoValuePersonValue(last, own, person);
        m_item.m_syncMasters.setFlag(F::DefaultPrintTargetLocation, flag);
        // An existing contact keeps its own setting whatever the flag says; the derived text is
        // used only when there is no contact. No received value is noted for this field.
        r.setValue(k, m_item.m_contact ? own : person);
        r.setBeforeValue(k, flag == 0 ? person : own);
    }
    prv_setAddressFlag(F::HomeAddress, QStringLiteral("home"), QString::fromLatin1(HomeLabel));
    prv_setAddressFlag(F::OfficeAddress, QStringLiteral("office"), QString::fromLatin1(WorkLabel));
    prv_setAddressFlag(F::EtcAddress, QStringLiteral("etc"), QString::fromLatin1(OtherLabel));
    stringField(F::OrganizationName, "organizationName", &Person::organization);
    {
        const QString own =
            m_item.m_contact ? departmentJoined(m_item.m_contact->departmentLine1(), m_item.m_contact->departmentLine2()) : QStringLiteral("");
        // The last lines are joined like the own ones, so that both can be compared with the
        // person's single department text.
        const QString last = m_item.m_lastSyncResult
                                 ? departmentJoined(m_item.m_lastSyncResult->value(QStringLiteral("departmentLine1")),
                                                    m_item.m_lastSyncResult->value(QStringLiteral("departmentLine2")))
                                 : QString();
        const QString person = p ? orEmpty(p->department) : QStringLiteral("");
        const qint32 flag = prv_syncMasterFromStringVarnoValuePersonValue(last, own, person);
        m_item.m_syncMasters.setFlag(F::DepartmentName, flag);
        prv_noteReceived(flag, textsDiffer(own, person));
        if (flag == 0) {
            r.setValue(QStringLiteral("departmentLine1"), own);
            r.setBeforeValue(QStringLiteral("departmentLine1"), person);
        } else {
            // Splits at the first space only: "Sales East Asia" gives "Sales" and "East Asia".
            const qsizetype space = person.indexOf(u' ');
            if (space < 0) {
                r.setValue(QStringLiteral("departmentLine1"), person);
                // Writes an empty text for the second line, so the result states that the person's
                // department has no second part.
                r.setValue(QStringLiteral("departmentLine2"), QStringLiteral(""));
            } else {
                const QString a = person.left(space), b = person.mid(space + 1);
                r.setValue(QStringLiteral("departmentLine1"), a.isEmpty() ? QString() : a);
                r.setValue(QStringLiteral("departmentLine2"), b.isEmpty() ? QString() : b);
            }
            r.setBeforeValue(QStringLiteral("departmentLine1"), own);
        }
    }
    stringField(F::JobTitle, "jobTitle", &Person::jobTitle);
    stringField(F::AppendixInf1, "appendixInf1", &Person::note);
}
