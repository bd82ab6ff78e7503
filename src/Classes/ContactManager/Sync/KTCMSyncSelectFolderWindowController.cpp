// The folder choice of a sync run (see KTCMSyncSelectFolderWindowController.h).
#include "KTCMSyncSelectFolderWindowController.h"

#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/Bundle.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Shows one contact's name, postal code, address and company in an application-modal dialog and
// returns the folder the user picks for it. The caller sets the contact and the folders first and
// then calls run(), which clears the old choice, fills the widgets, blocks in exec() and hands
// back m_targetFolder. The two button slots write that field and close the dialog, so it carries
// the result from the slots to run().
KTCMSyncSelectFolderWindowController::KTCMSyncSelectFolderWindowController(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KTCMSyncSelectFolderWindow"));
    setWindowTitle(vp::localizedString(QStringLiteral("sync select folder title")));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(vp::localizedString(QStringLiteral("sync select folder msg")), this));
    auto *form = new QFormLayout;
    m_name = new QLabel(this);
    m_postCode = new QLabel(this);
    m_address = new QLabel(this);
    m_companyName = new QLabel(this);
    m_folderPopUp = new QComboBox(this);
    m_folderPopUp->setObjectName(QStringLiteral("folderPopUp"));
    form->addRow(QStringLiteral("名前"), m_name);
    form->addRow(QStringLiteral("〒"), m_postCode);
    form->addRow(QStringLiteral("住所"), m_address);
    form->addRow(QStringLiteral("会社"), m_companyName);
    form->addRow(QStringLiteral("フォルダ"), m_folderPopUp);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    m_ungroup = new QPushButton(vp::localizedString(QStringLiteral("sync select folder none")), this);
    m_ungroup->setObjectName(QStringLiteral("ungroupButton"));
    m_ok = new QPushButton(vp::localizedString(QStringLiteral("OK")), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    buttons->addWidget(m_ungroup);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &KTCMSyncSelectFolderWindowController::okButtonClicked);
    connect(m_ungroup, &QPushButton::clicked, this, &KTCMSyncSelectFolderWindowController::ungroupButtonClicked);
}

void KTCMSyncSelectFolderWindowController::fill()
{
    m_folderPopUp->clear();
    // A null folder still gets an entry, with blank text, because okButtonClicked() uses the
    // pop-up's index directly as an index into m_folders.
    for (GroupInfItem *f : std::as_const(m_folders))
        m_folderPopUp->addItem(f ? f->groupName() : QString());
    m_folderPopUp->setCurrentIndex(m_folders.isEmpty() ? -1 : 0);
    m_name->setText(m_contact ? m_contact->names().compName() : QString());
    m_postCode->setText(m_contact ? m_contact->printLocation().postCode() : QString());
    m_address->setText(m_contact ? m_contact->printLocation().address() : QString());
    m_companyName->setText(m_contact ? m_contact->organizationName() : QString());
}

GroupInfItem *KTCMSyncSelectFolderWindowController::run()
{
    // Cleared before exec() so that closing the dialog without a button returns null and not the
    // folder of an earlier run.
    m_targetFolder = nullptr;
    fill();
    exec();
    return m_targetFolder;
}

void KTCMSyncSelectFolderWindowController::okButtonClicked()
{
    // With no folders the current index is -1, and value() then gives null, the same result as the
    // ungroup button.
    m_targetFolder = m_folders.value(m_folderPopUp->currentIndex());
    accept();
}

void KTCMSyncSelectFolderWindowController::ungroupButtonClicked()
{
    m_targetFolder = nullptr;
    accept();
}
