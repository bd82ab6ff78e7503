// Departments and shared values of an organization's members.
#include "KTCMOrganizationContent.h"

#include "ContactXMLItem.h"
#include "KTCMTextUtil.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/SortDescriptor.h"

#include <QSet>

#include <algorithm>

namespace {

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
        if (firstOnly)
            return;
    }
    KTCMDepartment rest {line1, QString(), {}};
    for (ContactXMLItem *c : members) {
        if (valueOf(c, key2).isEmpty())
            rest.contacts << c;
    }
    if (!rest.contacts.isEmpty())
        out << rest;
}

} // namespace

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
    const QList<KTCMDepartment> first = departments(contacts, true);
    const QList<ContactXMLItem *> members = first.isEmpty() ? QList<ContactXMLItem *>() : first.first().contacts;
    QString address;
    for (const char *k : {"officeAddressLine1", "officeAddressLine2", "officeAddressLine3"}) {
        const QString v = stringFromDepartmentContacts(members, QString::fromLatin1(k));
        if (!v.isNull())
            address += v;
    }
    const QString code = stringFromDepartmentContacts(members, QStringLiteral("officePostCode"));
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
        c->updateFilterFieldValue();
    }
    if (undo)
        undo->endUndoGrouping();
    return true;
}
