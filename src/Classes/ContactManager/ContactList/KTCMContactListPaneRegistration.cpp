// The contact list as the address-book window's list pane.
#include "KTCMContactListPaneRegistration.h"

#include "KTCMContactListPane.h"
#include "KTCMDetailListViewController.h"
#include "KTCMListTableView.h"

#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/MainWindow/KTCMPaneFactory.h"

namespace {

class ContactListPaneFactory : public KTCMPaneFactory {
public:
    QWidget *makeContactListPane(KTCMAddressBook *book, QWidget *parent) override
    {
        return new KTCMContactListPane(book, parent);
    }
    void setViewType(QWidget *pane, int viewType) override
    {
        if (auto *p = qobject_cast<KTCMContactListPane *>(pane))
            p->setViewType(viewType);
    }
    void setCardPanelActive(QWidget *pane, bool active) override
    {
        if (auto *p = qobject_cast<KTCMContactListPane *>(pane))
            p->setCardPanelActive(active);
    }
    std::optional<QList<ContactXMLItem *>> displayedContacts(QWidget *pane) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        if (!p)
            return std::nullopt;
        if (!p->isCardPanelActive())
            return p->listController()->displayedContacts();
        std::vector<ContactXMLItem *> order;
        p->detailListController()->model()->root()->collectContacts(order);
        return QList<ContactXMLItem *>(order.begin(), order.end());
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
