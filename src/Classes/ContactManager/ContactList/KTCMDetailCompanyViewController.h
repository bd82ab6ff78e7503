// The organization view: the name and reading of the one organization
// selected, and one department view per department of its members. Edits of
// the name and reading are written into every member and into the
// organization's row.
#pragma once

#include "Classes/ContactManager/ContactList/KTCMListNode.h"

#include "Classes/Util/KTNibLoadedViewController.h"

#include <QList>

class ContactXMLItem;
class KTCMDepartmentViewController;
class QLineEdit;
class QVBoxLayout;
namespace vp {
class UndoManager;
}

class KTCMDetailCompanyViewController : public KTNibLoadedViewController {
    Q_OBJECT
public:
    explicit KTCMDetailCompanyViewController(QWidget *parent = nullptr);
    QString nibName() const override { return QStringLiteral("KTCMDetailCompanyView"); }

    // One organization item (its members are its contacts), or several or
    // none: the fields are disabled and show "複数の値".
    void setupWithContacts(const QList<ContactXMLItem *> &contacts, const QList<KTCMListNode *> &organizations,
                           int contactType, vp::UndoManager *undo);
    void reload();
    void toggleContactType();
    int contactType() const { return m_contactType; }

    QLineEdit *organizationNameTextField() const { return m_name; }
    QLineEdit *organizationNamePronunciationTextField() const { return m_reading; }
    QList<KTCMDepartmentViewController *> departmentViewControllers() const { return m_shown; }

    void setOrganizationNameAction(QLineEdit *sender);
    void setOrganizationNamePronunciationAction(QLineEdit *sender);

signals:
    void didSelectContact(ContactXMLItem *contact);
    void didEditOrganization(KTCMListNode *organization);
    void didChangeContactType(int contactType);

private:
    void setValue(const QString &key, QLineEdit *field);

    QList<ContactXMLItem *> m_contacts;
    KTCMListNode *m_organization = nullptr;
    int m_contactType = 0;
    vp::UndoManager *m_undo = nullptr;
    QLineEdit *m_name;
    QLineEdit *m_reading;
    QVBoxLayout *m_departments;
    QList<KTCMDepartmentViewController *> m_cache;
    QList<KTCMDepartmentViewController *> m_shown;
};
