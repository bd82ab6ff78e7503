// The organization view.
#include "KTCMDetailCompanyViewController.h"

#include "KTCMDepartmentViewController.h"
#include "KTCMOrganizationContent.h"

#include "ContactXMLItem.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// Shows the name and reading of one organization with a stack of department views under them, and
// passes edits of either on to the members. setupWithContacts only records what is to be shown and
// enables the fields; reload then fills them and lays out the department views, so it must follow.
// A null m_organization means that not exactly one organization is selected, and edits are then
// ignored. Department views are kept in m_cache for reuse, while m_shown lists those now in the
// layout.
KTCMDetailCompanyViewController::KTCMDetailCompanyViewController(QWidget *parent)
    : KTNibLoadedViewController(parent), m_name(new QLineEdit(this)), m_reading(new QLineEdit(this))
{
    m_name->setObjectName(u"organizationNameTextField"_qs);
    m_reading->setObjectName(u"organizationNamePronunciationTextField"_qs);
    m_name->setMaxLength(60);
    m_reading->setMaxLength(60);
    auto *form = new QFormLayout;
    form->addRow(u"会社名"_qs, m_name);
    form->addRow(u"会社名かな"_qs, m_reading);
    auto *toggle = new QPushButton(u"電話/住所"_qs, this);
    toggle->setObjectName(u"contactTypeButton"_qs);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"detaillistCompanyScrollView"_qs);
    scroll->setWidgetResizable(true);
    auto *base = new QWidget(scroll);
    base->setObjectName(u"departmentBaseView"_qs);
    m_departments = new QVBoxLayout(base);
    // The stretch stays the last item and pushes the views to the top; reload counts on it when it
    // inserts before the end.
    m_departments->addStretch();
    scroll->setWidget(base);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(toggle);
    layout->addWidget(scroll, 1);
    connect(m_name, &QLineEdit::editingFinished, this, [this] { setOrganizationNameAction(m_name); });
    connect(m_reading, &QLineEdit::editingFinished, this, [this] { setOrganizationNamePronunciationAction(m_reading); });
    connect(toggle, &QPushButton::clicked, this, [this] { toggleContactType(); });
}

void KTCMDetailCompanyViewController::setupWithContacts(const QList<ContactXMLItem *> &contacts,
                                                        const QList<KTCMListNode *> &organizations, int contactType,
                                                        vp::UndoManager *undo)
{
    // Two organizations, none, or a single item of another kind all count as "not one": the
    // contacts are dropped and the pointer stays null.
    const bool one = organizations.size() == 1 && organizations.first()->kind == KTCMListNode::Organization;
    m_contacts = one ? contacts : QList<ContactXMLItem *>();
    m_organization = one ? organizations.first() : nullptr;
    m_contactType = contactType;
    m_undo = undo;
    m_name->setEnabled(one);
    m_reading->setEnabled(one);
    m_name->setText(u"複数の値"_qs);
    m_reading->setText(u"複数の値"_qs);
}

// Takes all department views out of the layout and puts back as many as needed, so it serves a new
// selection as well as a change of contact type.
void KTCMDetailCompanyViewController::reload()
{
    if (m_organization) {
        m_name->setText(KTCMOrganizationContent::organizationValue(m_contacts, u"organizationName"_qs));
        m_reading->setText(KTCMOrganizationContent::organizationValue(m_contacts, u"organizationNamePronunciation"_qs));
        m_name->setPlaceholderText({});
        m_reading->setPlaceholderText({});
    } else {
        m_name->clear();
        m_reading->clear();
        m_name->setPlaceholderText(u"複数の値"_qs);
        m_reading->setPlaceholderText(u"複数の値"_qs);
    }
    for (KTCMDepartmentViewController *d : m_shown) {
        // removeWidget only ends the layout's hold on the view. It stays a child of this widget
        // and in the cache, and has to be hidden or it would go on being drawn.
        m_departments->removeWidget(d);
        d->hide();
    }
    m_shown.clear();
    // Without an organization one blank department stands in, so exactly one disabled view with
    // placeholders is shown.
    const QList<KTCMDepartment> content = m_organization ? KTCMOrganizationContent::departments(m_contacts)
                                                         : QList<KTCMDepartment> {KTCMDepartment {}};
    for (int i = 0; i < content.size(); ++i) {
        // Department views are made once per position and reused.
        if (i >= m_cache.size()) {
            auto *d = KTNibLoadedViewController::viewController<KTCMDepartmentViewController>(this);
            connect(d, &KTCMDepartmentViewController::didSelectContact, this,
                    &KTCMDetailCompanyViewController::didSelectContact);
            // The handler reads m_organization when an edit comes, not when the view is made, so a
            // reused view reports the organization shown at that time. Connecting only here keeps
            // reuse from doubling the signals.
            connect(d, &KTCMDepartmentViewController::didEditDepartmentForKey, this,
                    [this] { emit didEditOrganization(m_organization); });
            m_cache << d;
        }
        KTCMDepartmentViewController *d = m_cache[i];
        if (m_organization)
            d->setUpWithDepartment(content[i], m_contactType, m_undo);
        else
            d->setUpInvalid();
        // With two views placed, count is 3 with the stretch, and the next view goes in at 2, just
        // above it.
        m_departments->insertWidget(m_departments->count() - 1, d);
        d->show();
        m_shown << d;
    }
}

void KTCMDetailCompanyViewController::toggleContactType()
{
    // 1 becomes 0, and any other value becomes 1.
    m_contactType = m_contactType == 1 ? 0 : 1;
    reload();
    emit didChangeContactType(m_contactType);
}

// Writes to the members first and stops if nothing changed. The node gets the new text only after
// that, so that listeners of didEditOrganization find row and contacts in agreement.
void KTCMDetailCompanyViewController::setValue(const QString &key, QLineEdit *f)
{
    if (!m_organization)
        return;
    if (!KTCMOrganizationContent::setValueForKeyOfContacts(f->text(), key, m_contacts, m_undo))
        return;
    if (key == QLatin1String("organizationName"))
        m_organization->name = f->text();
    else
        m_organization->organizationNamePronunciation = f->text();
    emit didEditOrganization(m_organization);
}

void KTCMDetailCompanyViewController::setOrganizationNameAction(QLineEdit *sender)
{
    setValue(u"organizationName"_qs, sender);
}

void KTCMDetailCompanyViewController::setOrganizationNamePronunciationAction(QLineEdit *sender)
{
    setValue(u"organizationNamePronunciation"_qs, sender);
}
