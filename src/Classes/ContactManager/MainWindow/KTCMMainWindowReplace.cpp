// The address-book window's find-and-replace: the sheet over the window.
#include "KTCMMainWindowBookCommands.h"

#include "KTCMMainWindowController.h"

#include "KTCMPaneFactory.h"
#include "KTCMReplaceWindowController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"

#include <QMainWindow>
#include <QSet>

void KTCMMainWindowBookCommands::replaceInDocument()
{
    KTCMAddressBook *book = m_window.addressBook();
    if (!book || !m_window.window())
        return;
    m_window.commitEditing();
    // The list's contacts in the order it shows them make the selected
    // group's contacts; every other contact of the book follows them in
    // "all contacts".
    QList<ContactXMLItem *> shown = book->arrangedContacts();
    if (KTCMPaneFactory *factory = KTCMPaneFactory::shared()) {
        // Replacing goes over every row of the group, not the part shown so far.
        factory->finishFilling(m_window.contactListPane());
        if (auto displayed = factory->displayedContacts(m_window.contactListPane()))
            shown = *displayed;
    }
    QList<ContactXMLItem *> all = shown;
    const QSet<ContactXMLItem *> inList(shown.begin(), shown.end());
    for (ContactXMLItem *c : book->contacts())
        if (!inList.contains(c))
            all << c;
    auto *sheet = new KTCMReplaceWindowController(book, all, shown, &m_window, m_window.window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}
