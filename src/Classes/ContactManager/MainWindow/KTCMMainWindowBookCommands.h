// The commands of an address-book window that act on the book as a whole
// or on the selected contacts: deleting them, updating old addresses
// ("updateOldAddress:"), find and replace ("replaceInDocument:"), sharing as
// a vCard file ("shareByMail:", "chooseFromSharingServicePicker:") and
// the CSV and tab-text import and export ("importDocument:",
// "exportDocument:"). The window controller owns it.
#pragma once

#include <QString>

class KTCMMainWindowController;
namespace vp {
class CommandHandlers;
class Error;
} // namespace vp

class KTCMMainWindowBookCommands {
public:
    explicit KTCMMainWindowBookCommands(KTCMMainWindowController &window) : m_window(window) {}

    void registerCommands(vp::CommandHandlers &commands);

    // Sharing: the selected contacts as a vCard file ("<book name>.vcf",
    // CRLF lines) in the private sharing folder of this run; empty when no
    // contact is selected or the file could not be written (*error says why).
    QString shareItemsForSharingService(vp::Error *error);
    // Hands that file to a service of this desktop ("mail", "open-with").
    bool performShareService(const QString &serviceName, vp::Error *error);

    // Through the list pane when it deletes them itself.
    void deleteSelectedContacts();
    void updateOldAddress();
    // The find-and-replace sheet (KTCMMainWindowReplace.cpp).
    void replaceInDocument();
    // CSV and tab text (KTCMMainWindowExchange.cpp).
    void exportDocument();
    void importDocument();

private:
    KTCMMainWindowController &m_window;
};
