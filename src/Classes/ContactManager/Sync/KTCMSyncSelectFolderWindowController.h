// The small modal window in which the user picks, for a contact that a sync
// run creates from a person, one of several folders named like the person's
// groups, or no folder at all.
#pragma once

#include <QDialog>
#include <QList>

class ContactXMLItem;
class GroupInfItem;
class QComboBox;
class QLabel;
class QPushButton;

class KTCMSyncSelectFolderWindowController : public QDialog {
    Q_OBJECT
public:
    explicit KTCMSyncSelectFolderWindowController(QWidget *parent = nullptr);

    void setContactXMLItem(ContactXMLItem *contact) { m_contact = contact; }
    void setFolders(const QList<GroupInfItem *> &folders) { m_folders = folders; }
    // Fills the window from the contact and the folders.
    void fill();
    // Runs the window modally; the chosen folder, or null for none.
    GroupInfItem *run();
    GroupInfItem *targetFolder() const { return m_targetFolder; }

    void okButtonClicked();
    void ungroupButtonClicked();

    QComboBox *folderPopUp() const { return m_folderPopUp; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *ungroupButton() const { return m_ungroup; }
    QLabel *nameField() const { return m_name; }

private:
    ContactXMLItem *m_contact = nullptr;
    QList<GroupInfItem *> m_folders;
    GroupInfItem *m_targetFolder = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_postCode = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_companyName = nullptr;
    QComboBox *m_folderPopUp = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_ungroup = nullptr;
};
