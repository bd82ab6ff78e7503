// One department of the organization view: its two lines, the phone number
// (contact type 1) or the three office address lines its members share, and
// a table of the members. Every edit is written into every member.
#pragma once

#include "KTCMOrganizationContent.h"

#include "Classes/Util/KTNibLoadedViewController.h"

class QLineEdit;
class QTableWidget;
namespace vp {
class UndoManager;
}

class KTCMDepartmentViewController : public KTNibLoadedViewController {
    Q_OBJECT
public:
    explicit KTCMDepartmentViewController(QWidget *parent = nullptr);
    QString nibName() const override { return QStringLiteral("KTCMDepartmentView"); }

    // A real department, or the placeholder of a selection that is not one organization.
    void setUpWithDepartment(const KTCMDepartment &department, int contactType, vp::UndoManager *undo);
    void setUpInvalid();
    bool isValid() const { return m_valid; }
    int contactType() const { return m_contactType; }
    const QList<ContactXMLItem *> &contacts() const { return m_department.contacts; }

    QLineEdit *departmentLine1Field() const { return m_line1; }
    QLineEdit *departmentLine2Field() const { return m_line2; }
    // The phone field (type 1) or the three address-line fields.
    QList<QLineEdit *> contactInfoFields() const;
    QTableWidget *memberTable() const { return m_members; }

    // Writes a field's text into every member (one undo step).
    void setDepartmentLine1Action(QLineEdit *sender);
    void setDepartmentLine2Action(QLineEdit *sender);
    void setContactInfoAction(QLineEdit *sender);

signals:
    void didSelectContact(ContactXMLItem *contact);
    void didEditDepartmentForKey(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edited(const QString &key, QLineEdit *field);
    void showValues();

    KTCMDepartment m_department;
    int m_contactType = 0;
    bool m_valid = false;
    vp::UndoManager *m_undo = nullptr;
    QLineEdit *m_line1;
    QLineEdit *m_line2;
    QLineEdit *m_phone;
    QLineEdit *m_address[3];
    QTableWidget *m_members;
    class QFormLayout *m_form = nullptr;
    KTCMDepartmentPhone m_phoneInfo;
    int m_hoveredRow = -1;
};
