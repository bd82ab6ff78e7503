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

// The organization phone number a department view shows: the first phone
// kind (dial-in, organization, main number, large main number) any member's
// office phone slots carry, with the slots that hold it.
struct KTCMDepartmentPhone {
    struct Target {
        ContactXMLItem *contact = nullptr;
        int slot = 0; // 1..10 of the member's office phone item
    };
    QString type;        // the kind's title (the contact-type button)
    QString display;     // the number the members share; empty when none or they differ
    QString placeholder; // the kind's title, or "複数の値" when they differ
    QString newLabel;    // the label of a number added to a member without one
    bool isDuplicated = false;
    QList<Target> targets;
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
    static KTCMDepartmentPhone departmentPhone(const QList<ContactXMLItem *> &contacts);
    // A typed organization number: into every matched slot, and into the
    // first empty office phone slot (labelled newLabel) of every member
    // without one, whose card then shows its office phones. One undo step;
    // false when the text is what the view shows.
    static bool setDepartmentPhone(const QString &text, const KTCMDepartmentPhone &phone,
                                   const QList<ContactXMLItem *> &contacts, vp::UndoManager *undo);
    // A member's mobile number: the first office phone slot labelled as a mobile.
    static QString mobilePhoneOfMember(const ContactXMLItem *contact);
};
