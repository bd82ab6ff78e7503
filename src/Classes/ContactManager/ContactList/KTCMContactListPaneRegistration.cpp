// The contact list as the address-book window's list pane.
#include "KTCMContactListPaneRegistration.h"

#include "KTCMContactListPane.h"
#include "KTCMDetailCompanyViewController.h"

#include "Classes/ContactManager/Card/KTCMCardPanelController.h"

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
    void attachOrganizationView(QWidget *pane, QWidget *cardPanel) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        auto *card = qobject_cast<KTCMCardPanelController *>(cardPanel);
        if (!p || !card)
            return;
        card->setOrganizationView(p->organizationView());
        QObject::connect(p, &KTCMContactListPane::organizationSelectionChanged, card,
                         &KTCMCardPanelController::showOrganizationTab);
    }
    bool canAddEventItem(QWidget *pane) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        return p && p->canAddEventItem();
    }
    bool addEventItem(QWidget *pane) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        return p && p->addEventItem();
    }
    QString sumText(QWidget *pane) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        return p ? p->sumText() : QString();
    }
    bool canMoveSelection(QWidget *pane, int step) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        return p && p->canMoveSelection(step);
    }
    bool moveSelection(QWidget *pane, int step) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        return p && p->moveSelection(step);
    }
    bool canAddContact(QWidget *pane) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        return !p || p->canAddContact();
    }
    bool addContact(QWidget *pane) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        if (p)
            p->addContact();
        return p;
    }
    bool deleteSelectedContacts(QWidget *pane) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        if (p)
            p->deleteSelectedContacts();
        return p;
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
