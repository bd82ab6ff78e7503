// One department of the organization view.
#include "KTCMDepartmentViewController.h"

#include "KTCMContactListCellValues.h"

#include "ContactXMLItem.h"
#include "Platform/Foundation/UndoManager.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const char *const kAddressKeys[3] = {"officeAddressLine1", "officeAddressLine2", "officeAddressLine3"};
const QString kPhoneKey = u"officePhoneItems"_qs;

QLineEdit *field(QWidget *parent, const QString &name, int maxLength)
{
    auto *f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setMaxLength(maxLength);
    return f;
}
} // namespace

KTCMDepartmentViewController::KTCMDepartmentViewController(QWidget *parent)
    : QWidget(parent), m_line1(field(this, u"departmentLine1"_qs, 60)), m_line2(field(this, u"departmentLine2"_qs, 60)),
      m_phone(field(this, u"phone"_qs, 30)), m_members(new QTableWidget(this))
{
    auto *form = new QFormLayout;
    form->addRow(u"部署1"_qs, m_line1);
    form->addRow(u"部署2"_qs, m_line2);
    form->addRow(u"電話"_qs, m_phone);
    for (int i = 0; i < 3; ++i) {
        m_address[i] = field(this, QString::fromLatin1(kAddressKeys[i]), 40);
        form->addRow(u"住所%1"_qs.arg(i + 1), m_address[i]);
    }
    m_members->setColumnCount(4);
    m_members->setHorizontalHeaderLabels({u"氏名"_qs, u"役職"_qs, u"携帯"_qs, u"メール"_qs});
    m_members->verticalHeader()->hide();
    m_members->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_members->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_members);
    connect(m_line1, &QLineEdit::editingFinished, this, [this] { setDepartmentLine1Action(m_line1); });
    connect(m_line2, &QLineEdit::editingFinished, this, [this] { setDepartmentLine2Action(m_line2); });
    connect(m_phone, &QLineEdit::editingFinished, this, [this] { setContactInfoAction(m_phone); });
    for (QLineEdit *f : m_address)
        connect(f, &QLineEdit::editingFinished, this, [this, f] { setContactInfoAction(f); });
    connect(m_members, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && row < m_department.contacts.size())
            emit didSelectContact(m_department.contacts[row]);
    });
}

QList<QLineEdit *> KTCMDepartmentViewController::contactInfoFields() const
{
    if (m_contactType == 1)
        return {m_phone};
    return {m_address[0], m_address[1], m_address[2]};
}

void KTCMDepartmentViewController::setUpInvalid()
{
    m_valid = false;
    m_department = {};
    for (QLineEdit *f : findChildren<QLineEdit *>()) {
        f->clear();
        f->setPlaceholderText(u"複数の値"_qs);
        f->setEnabled(false);
    }
    m_members->setRowCount(0);
}

void KTCMDepartmentViewController::setUpWithDepartment(const KTCMDepartment &department, int contactType,
                                                       vp::UndoManager *undo)
{
    m_valid = true;
    m_department = department;
    m_contactType = contactType;
    m_undo = undo;
    for (QLineEdit *f : findChildren<QLineEdit *>())
        f->setEnabled(true);
    m_phone->setVisible(contactType == 1);
    for (QLineEdit *f : m_address)
        f->setVisible(contactType != 1);
    showValues();
}

void KTCMDepartmentViewController::showValues()
{
    m_line1->setText(m_department.departmentLine1);
    m_line2->setText(m_department.departmentLine2);
    // A value the members do not share is shown as a placeholder, so typing replaces it for all.
    auto show = [](QLineEdit *f, const QString &v) {
        const bool multiple = v == u"複数の値"_qs;
        f->setText(multiple ? QString() : v);
        f->setPlaceholderText(multiple ? v : QString());
    };
    QStringList phones;
    for (ContactXMLItem *c : m_department.contacts)
        phones << (c->toOne(kPhoneKey) ? c->toOne(kPhoneKey)->valueForKey(u"id1"_qs).toString() : QString());
    phones.removeDuplicates();
    phones.removeAll(QString());
    show(m_phone, phones.size() > 1 ? u"複数の値"_qs : phones.value(0));
    for (int i = 0; i < 3; ++i)
        show(m_address[i], KTCMOrganizationContent::stringFromDepartmentContacts(m_department.contacts,
                                                                                QString::fromLatin1(kAddressKeys[i])));
    m_members->setRowCount(int(m_department.contacts.size()));
    for (int r = 0; r < m_department.contacts.size(); ++r) {
        ContactXMLItem *c = m_department.contacts[r];
        const QStringList values = {c->compName(), c->jobTitle(),
                                    KTCMContactListCellValues::stringValueFromIdItem(c->toOne(kPhoneKey)),
                                    KTCMContactListCellValues::stringValueFromIdItem(c->toOne(u"officeEMailItems"_qs))};
        for (int col = 0; col < values.size(); ++col)
            m_members->setItem(r, col, new QTableWidgetItem(values[col]));
    }
}

void KTCMDepartmentViewController::edited(const QString &key, QLineEdit *f)
{
    if (!m_valid)
        return;
    bool changed = false;
    if (key == kPhoneKey) {
        if (m_undo)
            m_undo->beginUndoGrouping();
        for (ContactXMLItem *c : m_department.contacts) {
            KTCMCellContext ctx;
            changed = KTCMContactListCellValues::setObjectValue(c, kPhoneKey, f->text(), ctx, true) || changed;
        }
        if (m_undo)
            m_undo->endUndoGrouping();
    } else {
        if (f->text().isEmpty() && !f->placeholderText().isEmpty())
            return; // an untouched field over differing values
        changed = KTCMOrganizationContent::setValueForKeyOfContacts(f->text(), key, m_department.contacts, m_undo);
    }
    if (!changed)
        return;
    if (key == QLatin1String("departmentLine1"))
        m_department.departmentLine1 = f->text();
    else if (key == QLatin1String("departmentLine2"))
        m_department.departmentLine2 = f->text();
    emit didEditDepartmentForKey(key);
}

void KTCMDepartmentViewController::setDepartmentLine1Action(QLineEdit *sender)
{
    edited(u"departmentLine1"_qs, sender);
}

void KTCMDepartmentViewController::setDepartmentLine2Action(QLineEdit *sender)
{
    edited(u"departmentLine2"_qs, sender);
}

void KTCMDepartmentViewController::setContactInfoAction(QLineEdit *sender)
{
    if (sender == m_phone) {
        edited(kPhoneKey, sender);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (sender == m_address[i])
            edited(QString::fromLatin1(kAddressKeys[i]), sender);
    }
}
