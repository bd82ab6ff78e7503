// What the organization and department views show and write: the
// departments of an organization's members (first lines in the file
// browser's order, within each the named second lines then the members
// without one, last the members without a first line), the value the
// members share for a key ("複数の値" when they differ), and edits written
// into every member in one undo step.
#pragma once

#include <QList>
#include <QString>

class ContactXMLItem;
namespace vp {
class UndoManager;
}

struct KTCMDepartment {
    QString departmentLine1;
    QString departmentLine2;
    QList<ContactXMLItem *> contacts;
};

class KTCMOrganizationContent {
public:
    static QList<KTCMDepartment> departments(const QList<ContactXMLItem *> &contacts, bool firstOnly = false);
    // Null when no member has a value, the value when they agree, else "複数の値".
    static QString stringFromDepartmentContacts(const QList<ContactXMLItem *> &contacts, const QString &key);
    // The office address of the first department, "複数の値" for lines that differ.
    static QString topDepartmentAddressStringWithOrganizationContacts(const QList<ContactXMLItem *> &contacts);
    // The shown organization name and reading: the first distinct value.
    static QString organizationValue(const QList<ContactXMLItem *> &contacts, const QString &key);
    // Writes the text into every member whose value differs, in one undo
    // group; false (nothing written) when every member has it already.
    static bool setValueForKeyOfContacts(const QString &text, const QString &key, const QList<ContactXMLItem *> &contacts,
                                         vp::UndoManager *undo);
};
