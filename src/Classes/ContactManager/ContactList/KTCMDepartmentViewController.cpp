// One department of the organization view.
#include "KTCMDepartmentViewController.h"

#include "KTCMContactListCellValues.h"

#include "ContactXMLItem.h"
#include "Platform/Foundation/UndoManager.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Shows one department as editable fields above a table of its members, and writes what is typed
// back into all of those contacts. setUpWithDepartment or setUpInvalid sets the state, and
// showValues fills the widgets from a kept copy of the department and from the contacts. A
// finished field runs through its action into edited, which writes to the members and then emits
// didEditDepartmentForKey. The address keys serve as object names and as contact keys, and their
// order is that of the three address fields.
const char *const kAddressKeys[3] = {"officeAddressLine1", "officeAddressLine2", "officeAddressLine3"};
const QString kPhoneKey = u"officePhoneItems"_qs;

// The parent owns the field, and as a child of the view it is found by findChildren in both set-up
// methods.
QLineEdit *field(QWidget *parent, const QString &name, int maxLength)
{
    auto *f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setMaxLength(maxLength);
    return f;
}
} // namespace

KTCMDepartmentViewController::KTCMDepartmentViewController(QWidget *parent)
    : KTNibLoadedViewController(parent), m_line1(field(this, u"departmentLine1"_qs, 60)), m_line2(field(this, u"departmentLine2"_qs, 60)),
      m_phone(field(this, u"phone"_qs, 30)), m_members(new QTableWidget(this))
{
    auto *form = m_form = new QFormLayout;
    form->addRow(u"部署1"_qs, m_line1);
    form->addRow(u"部署2"_qs, m_line2);
    form->addRow(u"電話"_qs, m_phone);
    for (int i = 0; i < 3; ++i) {
        m_address[i] = field(this, QString::fromLatin1(kAddressKeys[i]), 40);
        form->addRow(u"住所%1"_qs.arg(i + 1), m_address[i]);
    }
    m_members->setColumnCount(5);
    m_members->setHorizontalHeaderLabels({u"氏名"_qs, u"役職"_qs, u"携帯"_qs, u"メール"_qs, QString()});
    // Without tracking, Qt reports mouse moves only while a button is held, and eventFilter could
    // not show the row's button on a plain hover.
    m_members->setMouseTracking(true);
    m_members->viewport()->installEventFilter(this);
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
    // The table is not sortable and showValues fills it in the order of the contacts, so a row
    // number is also the contact's index.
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
    // The flag falls before the fields are disabled: a focused field that is disabled loses focus
    // and may report the end of editing, which edited then ignores.
    m_valid = false;
    m_department = {};
    for (QLineEdit *f : findChildren<QLineEdit *>()) {
        f->clear();
        f->setPlaceholderText(u"複数の値"_qs);
        f->setEnabled(false);
    }
    // Taking the rows away also removes their buttons, whose handlers hold pointers to the former
    // members.
    m_members->setRowCount(0);
}

// Keeps a copy of the department, but the contacts and the undo manager in it stay plain pointers
// that this view does not own. Any contact type other than 1 shows the address lines.
void KTCMDepartmentViewController::setUpWithDepartment(const KTCMDepartment &department, int contactType,
                                                       vp::UndoManager *undo)
{
    m_valid = true;
    m_department = department;
    m_contactType = contactType;
    m_undo = undo;
    for (QLineEdit *f : findChildren<QLineEdit *>())
        f->setEnabled(true);
    // The label goes with its field: the whole row shows or hides.
    m_form->setRowVisible(m_phone, contactType == 1);
    for (QLineEdit *f : m_address)
        m_form->setRowVisible(f, contactType != 1);
    showValues();
}

// Can run at any time without writing to the contacts, since setText does not raise
// editingFinished.
void KTCMDepartmentViewController::showValues()
{
    m_line1->setText(m_department.departmentLine1);
    m_line2->setText(m_department.departmentLine2);
    // A value the members do not share is shown as a placeholder, so typing replaces it for all.
    auto show = [](QLineEdit *f, const QString &v) {
        // "東京都" becomes the text with no placeholder; "複数の値" becomes an empty text with that
        // placeholder. For address lines edited tells the two states apart by this pairing.
        const bool multiple = v == u"複数の値"_qs;
        f->setText(multiple ? QString() : v);
        f->setPlaceholderText(multiple ? v : QString());
    };
    // The organization number: the first phone kind the members' office phones carry.
    m_phoneInfo = KTCMOrganizationContent::departmentPhone(m_department.contacts);
    m_phone->setText(m_phoneInfo.display);
    m_phone->setPlaceholderText(m_phoneInfo.placeholder);
    if (auto *label = qobject_cast<QLabel *>(m_form->labelForField(m_phone)))
        label->setText(m_phoneInfo.type);
    for (int i = 0; i < 3; ++i)
        show(m_address[i], KTCMOrganizationContent::stringFromDepartmentContacts(m_department.contacts,
                                                                                QString::fromLatin1(kAddressKeys[i])));
    m_members->setRowCount(int(m_department.contacts.size()));
    for (int r = 0; r < m_department.contacts.size(); ++r) {
        ContactXMLItem *c = m_department.contacts[r];
        const QStringList values = {c->names().compName(), c->jobTitle(), KTCMOrganizationContent::mobilePhoneOfMember(c),
                                    KTCMContactListCellValues::stringValueFromIdItem(c->toOne(u"officeEMailItems"_qs))};
        for (int col = 0; col < values.size(); ++col)
            m_members->setItem(r, col, new QTableWidgetItem(values[col]));
        // The row's button shows the member on the card; it appears under the mouse.
        auto *button = new QToolButton(m_members);
        button->setObjectName(u"showContactButton"_qs);
        button->setText(u"→"_qs);
        button->setToolTip(u"カードに表示"_qs);
        button->setVisible(false);
        connect(button, &QToolButton::clicked, this, [this, c] { emit didSelectContact(c); });
        // The values fill columns 0 to 3 and the button takes column 4. The table owns the button
        // and drops the one set there before.
        m_members->setCellWidget(r, 4, button);
    }
    // The new buttons all start hidden, so no row counts as hovered; with the old number kept, a
    // mouse still on that row would not bring its button up.
    m_hoveredRow = -1;
}

// Common path of all fields. The phone has its own writer, because its number belongs to the phone
// kind found by showValues; the other keys are written as plain values.
void KTCMDepartmentViewController::edited(const QString &key, QLineEdit *f)
{
    if (!m_valid)
        return;
    bool changed = false;
    if (key == kPhoneKey) {
        changed = KTCMOrganizationContent::setDepartmentPhone(f->text(), m_phoneInfo, m_department.contacts, m_undo);
        // The kind, number and placeholder are read again whether or not the write changed
        // anything, so the field shows what the members hold before listeners hear of the edit.
        showValues();
        if (changed)
            emit didEditDepartmentForKey(key);
        return;
    } else {
        // For an address line the members differ on, empty text over the placeholder writes
        // nothing. Clearing a shared "東京都" has no placeholder and goes on, so the empty value
        // reaches every member.
        if (f->text().isEmpty() && !f->placeholderText().isEmpty())
            return; // an untouched field over differing values
        changed = KTCMOrganizationContent::setValueForKeyOfContacts(f->text(), key, m_department.contacts, m_undo);
    }
    if (!changed)
        return;
    // showValues takes these two lines from the kept copy and not from the contacts, so without
    // this step the next refresh would bring back the old text.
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

bool KTCMDepartmentViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_members->viewport()
        && (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave)) {
        // rowAt gives -1 below the last row, the same value as for leaving the table, so both
        // cases just hide the button.
        const int row = event->type() == QEvent::Leave
            ? -1
            : m_members->rowAt(static_cast<QMouseEvent *>(event)->position().toPoint().y());
        if (row != m_hoveredRow) {
            // Going from row 2 to row 4 hides the button of 2 and shows that of 4. For row -1 the
            // table has no cell widget, and the step falls away.
            if (QWidget *old = m_members->cellWidget(m_hoveredRow, 4))
                old->setVisible(false);
            if (QWidget *now = m_members->cellWidget(row, 4))
                now->setVisible(true);
            m_hoveredRow = row;
        }
    }
    return QWidget::eventFilter(watched, event);
}
