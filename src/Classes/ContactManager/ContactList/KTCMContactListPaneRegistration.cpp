// The contact list as the address-book window's list pane.
#include "KTCMContactListPaneRegistration.h"

#include "KTCMContactListPane.h"

#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/MainWindow/KTCMPaneFactory.h"

namespace {

class ContactListPaneFactory : public KTCMPaneFactory {
public:
    QWidget *makeContactListPane(KTCMAddressBook *book, QWidget *parent) override
    {
        return new KTCMContactListPane(book, parent);
    }
};

} // namespace

void registerContactListPane()
{
    static ContactListPaneFactory factory;
    KTCMPaneFactory::setShared(&factory);
    // Greeting columns of the list and of list printing read the greeting history.
    KTCMContactListHistoryDataSource::installGreetingColumnResolver();
}
