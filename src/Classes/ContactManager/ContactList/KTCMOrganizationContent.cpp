// Departments and shared values of an organization's members.
#include "KTCMOrganizationContent.h"

#include "ContactXMLItem.h"
#include "KTCMTextUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/SortDescriptor.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "KTCMShownItemLists.h"

#include <QSet>

#include <algorithm>

namespace {

// Groups an organization's contacts into departments, reduces their values to one text for
// display, and writes an edited value back to the members. Reading and writing form pairs:
// departmentPhone records which phone slots supplied the number, and setDepartmentPhone uses that
// record to change those slots and to fill members that had none. Values are compared as strings,
// so a missing value and an empty one count as the same in most places. Writes that take an undo
// manager are bracketed in one group, so a single undo reverts the whole edit.
QString valueOf(const ContactXMLItem *c, const QString &key)
{
    return c->valueForKey(key).toString();
}

QStringList distinctNonEmpty(const QList<ContactXMLItem *> &contacts, const QString &key)
{
    QStringList values;
    QSet<QString> seen;
    for (const ContactXMLItem *c : contacts) {
        const QString v = valueOf(c, key);
        if (!v.isEmpty() && !seen.contains(v)) {
            seen.insert(v);
            values << v;
        }
    }
    // Sorted in the locale's natural order, which fixes the order of the departments. Different
    // strings that compare as equal stay in the order they were first met.
    std::stable_sort(values.begin(), values.end(),
                     [](const QString &a, const QString &b) { return vp::localizedStandardCompare(a, b) < 0; });
    return values;
}

// The second-line groups of the members of one first line.
void addChildren(const QString &line1, const QList<ContactXMLItem *> &members, bool firstOnly,
                 QList<KTCMDepartment> &out)
{
    const QString key2 = QStringLiteral("departmentLine2");
    for (const QString &line2 : distinctNonEmpty(members, key2)) {
        KTCMDepartment d {line1, line2, {}};
        for (ContactXMLItem *c : members) {
            if (valueOf(c, key2) == line2)
                d.contacts << c;
        }
        out << d;
        // One group is enough here: the caller wants just the first department, and groups with a
        // second line come before the rest.
        if (firstOnly)
            return;
    }
    // Members without a second line form the last group of this first line, and no group is made
    // when there are none.
    KTCMDepartment rest {line1, QString(), {}};
    for (ContactXMLItem *c : members) {
        if (valueOf(c, key2).isEmpty())
            rest.contacts << c;
    }
    if (!rest.contacts.isEmpty())
        out << rest;
}

} // namespace

// Without firstOnly each contact lands in exactly one group. Contacts (Sales, East), (Sales,
// empty) and (empty, empty) give three groups in that order: Sales with East, Sales alone, and the
// one without a department. With firstOnly the result has at most one group, and it is empty for
// an empty contact list.
QList<KTCMDepartment> KTCMOrganizationContent::departments(const QList<ContactXMLItem *> &contacts, bool firstOnly)
{
    const QString key1 = QStringLiteral("departmentLine1");
    QList<KTCMDepartment> out;
    for (const QString &line1 : distinctNonEmpty(contacts, key1)) {
        QList<ContactXMLItem *> members;
        for (ContactXMLItem *c : contacts) {
            if (valueOf(c, key1) == line1)
                members << c;
        }
        addChildren(line1, members, firstOnly, out);
        if (firstOnly && !out.isEmpty())
            return out;
    }
    QList<ContactXMLItem *> without;
    for (ContactXMLItem *c : contacts) {
        if (valueOf(c, key1).isEmpty())
            without << c;
    }
    if (!without.isEmpty())
        addChildren(QString(), without, firstOnly, out);
    return out;
}

// Empty values are ignored, so "A", "" and "A" give "A", while "A" and "B" give the text for
// multiple values. A null string means that no contact had a value, which callers can test with
// isNull.
QString KTCMOrganizationContent::stringFromDepartmentContacts(const QList<ContactXMLItem *> &contacts,
                                                              const QString &key)
{
    QString found;
    for (const ContactXMLItem *c : contacts) {
        const QString v = valueOf(c, key);
        if (v.isEmpty())
            continue;
        if (found.isNull())
            found = v;
        else if (found != v)
            return QStringLiteral("複数の値");
    }
    return found;
}

QString KTCMOrganizationContent::topDepartmentAddressStringWithOrganizationContacts(const QList<ContactXMLItem *> &contacts)
{
    // Only the first department in display order supplies the address; the other members do not
    // affect it.
    const QList<KTCMDepartment> first = departments(contacts, true);
    const QList<ContactXMLItem *> members = first.isEmpty() ? QList<ContactXMLItem *>() : first.first().contacts;
    QString address;
    for (const char *k : {"officeAddressLine1", "officeAddressLine2", "officeAddressLine3"}) {
        const QString v = stringFromDepartmentContacts(members, QString::fromLatin1(k));
        // The three lines are joined without a separator. A line on which the members differ adds
        // the multiple-values text instead of an address part.
        if (!v.isNull())
            address += v;
    }
    const QString code = stringFromDepartmentContacts(members, QStringLiteral("officePostCode"));
    // The post code is put in front only when the members agree on it and there is an address to
    // go with it.
    if (!code.isEmpty() && code != QStringLiteral("複数の値") && !address.isEmpty())
        address = code + u' ' + address;
    return address;
}

QString KTCMOrganizationContent::organizationValue(const QList<ContactXMLItem *> &contacts, const QString &key)
{
    QStringList values;
    QSet<QString> seen;
    for (const ContactXMLItem *c : contacts) {
        const QString v = valueOf(c, key);
        // Unlike distinctNonEmpty this keeps an empty value as a candidate, so it takes part in
        // the sort that decides which value is returned.
        if (!seen.contains(v)) {
            seen.insert(v);
            values << v;
        }
    }
    std::stable_sort(values.begin(), values.end(), [](const QString &a, const QString &b) {
        return KTCMTextUtil::localizedStandardSpaceSweepingCompare(a, b) < 0;
    });
    return values.isEmpty() ? QString(u""_qs) : values.first();
}

bool KTCMOrganizationContent::setValueForKeyOfContacts(const QString &text, const QString &key,
                                                       const QList<ContactXMLItem *> &contacts, vp::UndoManager *undo)
{
    // The contacts to change are collected before anything is written, so an edit that alters
    // nothing opens no undo group and returns false.
    QList<ContactXMLItem *> differing;
    for (ContactXMLItem *c : contacts) {
        if (valueOf(c, key) != text)
            differing << c;
    }
    if (differing.isEmpty())
        return false;
    if (undo)
        undo->beginUndoGrouping();
    for (ContactXMLItem *c : differing) {
        c->setValueForKey(text, key);
        // Called after the new value is in place, since the contact's filter field has to be
        // brought up to date with it.
        KTCMContactSearchKeys::updateFilterFieldValue(c);
    }
    if (undo)
        undo->endUndoGrouping();
    return true;
}

namespace {

// Slots are numbered from 1, so the keys run from phoneDevice1 and id1 to phoneDevice10 and id10;
// loops over them must include the upper bound.
constexpr int PhoneSlots = 10;
const QString kOfficePhones = QStringLiteral("officePhoneItems");

QString phoneLabelKey(int slot)
{
    return QStringLiteral("phoneDevice%1").arg(slot);
}

QString phoneNumberKey(int slot)
{
    return QStringLiteral("id%1").arg(slot);
}

// The strings are keys for localized texts, not the texts stored in a contact. They go through
// text() before being compared with a slot's label or written to one; newLabel is the label given
// to a slot that is filled for the first time.
struct PhoneKind {
    const char *title;
    QList<const char *> labels;
    const char *newLabel;
};

// Tried in this order; the first kind any member carries decides.
const QList<PhoneKind> &phoneKinds()
{
    static const QList<PhoneKind> kinds = {
        {"PhoneContactTypeDialIn", {"PhoneContactDeviceDirect", "PhoneContactDeviceDianIn"}, "PhoneContactDeviceDirect"},
        {"PhoneContactTypeOrganization", {"PhoneContactDevicePhone", "PhoneContactDeviceBusiness"},
         "PhoneContactDevicePhone"},
        {"PhoneContactMainNumber", {"PhoneContactMainNumber"}, "PhoneContactMainNumber"},
        {"PhoneContactLargeMainNumber", {"PhoneContactLargeMainNumber"}, "PhoneContactLargeMainNumber"},
    };
    return kinds;
}

QString text(const char *key)
{
    return vp::localizedString(QString::fromLatin1(key));
}

} // namespace

// Goes through the kinds in order and stops at the first with a matching slot, so a direct number
// on one member hides the organization numbers of all the others. A member can contribute several
// slots, each as its own target.
KTCMDepartmentPhone KTCMOrganizationContent::departmentPhone(const QList<ContactXMLItem *> &contacts)
{
    KTCMDepartmentPhone phone;
    for (const PhoneKind &kind : phoneKinds()) {
        QStringList labels;
        for (const char *l : kind.labels)
            labels << text(l);
        QStringList numbers;
        for (ContactXMLItem *c : contacts) {
            const vp::ManagedObject *item = c->toOne(kOfficePhones);
            for (int n = 1; item && n <= PhoneSlots; ++n) {
                // Only a null number rules a slot out; an empty string under a matching label
                // still becomes a target.
                const QVariant number = item->valueForKey(phoneNumberKey(n));
                if (number.isNull() || !labels.contains(item->valueForKey(phoneLabelKey(n)).toString()))
                    continue;
                phone.targets << KTCMDepartmentPhone::Target {c, n};
                numbers << number.toString();
            }
        }
        if (phone.targets.isEmpty())
            continue;
        // Two members with the same number leave one entry, which is displayed. Two different
        // numbers leave display empty, and the placeholder says that there are multiple values.
        numbers.removeDuplicates();
        phone.type = text(kind.title);
        phone.newLabel = text(kind.newLabel);
        phone.isDuplicated = numbers.size() > 1;
        phone.display = phone.isDuplicated ? QString() : numbers.value(0);
        phone.placeholder = phone.isDuplicated ? text("MultipleValue") : text("PhoneContactTypeOrganization");
        return phone;
    }
    // No member has a number of a known kind. There are no targets, but newLabel is set so that
    // setDepartmentPhone can still add a number to the members.
    phone.type = phone.placeholder = text("PhoneContactTypeOrganization");
    phone.newLabel = text("PhoneContactDevicePhone");
    return phone;
}

// Expects phone to be the result of departmentPhone for the same contacts, because a contact
// missing from its targets is treated as having no number yet.
bool KTCMOrganizationContent::setDepartmentPhone(const QString &number, const KTCMDepartmentPhone &phone,
                                                 const QList<ContactXMLItem *> &contacts, vp::UndoManager *undo)
{
    // With differing numbers display is empty, so confirming an untouched empty field ends here
    // and keeps the members' own numbers.
    if (number == phone.display)
        return false;
    if (undo)
        undo->beginUndoGrouping();
    bool changed = false;
    QSet<const ContactXMLItem *> matched;
    for (const KTCMDepartmentPhone::Target &t : phone.targets) {
        // Noted even when the slot already holds the number, so that the loop below does not add
        // it a second time.
        matched.insert(t.contact);
        vp::ManagedObject *item = t.contact->toOne(kOfficePhones);
        if (item && item->valueForKey(phoneNumberKey(t.slot)).toString() != number) {
            item->setValueForKey(number, phoneNumberKey(t.slot));
            changed = true;
        }
    }
    // Members without the number get it in their first empty slot.
    for (ContactXMLItem *c : contacts) {
        vp::ManagedObject *item = c->toOne(kOfficePhones);
        // Clearing the number empties the target slots but puts nothing into other members.
        // Contacts without a phone item are passed over.
        if (!item || matched.contains(c) || number.isEmpty())
            continue;
        for (int n = 1; n <= PhoneSlots; ++n) {
            // A slot is free when its number is null or empty, whatever its label says. With ids 1
            // and 2 taken the number goes to id3 and the label to phoneDevice3; a member with all
            // ten taken is left unchanged.
            if (!item->valueForKey(phoneNumberKey(n)).toString().isEmpty())
                continue;
            item->setValueForKey(number, phoneNumberKey(n));
            item->setValueForKey(phone.newLabel, phoneLabelKey(n));
            KTCMShownItemLists::addDisplayAddressItem(c, QStringLiteral("office"), QStringLiteral("phone"));
            changed = true;
            break;
        }
    }
    if (undo)
        undo->endUndoGrouping();
    return changed;
}

// The first slot with one of the two mobile labels decides, even if its number is empty. A null
// contact or one without a phone item gives an empty string.
QString KTCMOrganizationContent::mobilePhoneOfMember(const ContactXMLItem *contact)
{
    const vp::ManagedObject *item = contact ? contact->toOne(kOfficePhones) : nullptr;
    const QStringList mobiles = {text("searchDlg_rcvinf_iphone"), text("searchDlg_rcvinf_keitai")};
    for (int n = 1; item && n <= PhoneSlots; ++n)
        if (mobiles.contains(item->valueForKey(phoneLabelKey(n)).toString()))
            return item->valueForKey(phoneNumberKey(n)).toString();
    return {};
}
