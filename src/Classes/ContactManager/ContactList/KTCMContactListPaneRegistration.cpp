// The contact list as the address-book window's list pane.
#include "KTCMContactListPaneRegistration.h"

#include "KTCMContactListPane.h"
#include "KTCMContactListSections.h"
#include "KTCMContactListSectionManager.h"
#include "KTCMDetailCompanyViewController.h"
#include "KTCMDetailListViewController.h"
#include "KTCMListTableView.h"
#include "KTCMTableView.h"

#include "Classes/ContactManager/Card/KTCMCardPanelController.h"
#include "Classes/ContactManager/MainWindow/KTCMPaneFactory.h"
#include "ContactXMLItem.h"

#include <QItemSelectionModel>
#include <QTreeView>

namespace {

// Lets the address-book window drive a KTCMContactListPane through the KTCMPaneFactory interface,
// which passes the pane around as a plain QWidget. Each override that receives a pane casts it
// back with qobject_cast first, so null or a widget of another class is left alone and gets a
// neutral answer. Simple commands then go straight to the pane, while the section setters also
// refresh the detail list and the organization view is wired to that list here.
// registerContactListPane installs the one shared factory, which has to happen before a window
// asks for its pane.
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
    void beginDetailReloadBatch(QWidget *pane) override
    {
        if (auto *p = qobject_cast<KTCMContactListPane *>(pane))
            p->beginDetailReloadBatch();
    }
    void endDetailReloadBatch(QWidget *pane) override
    {
        if (auto *p = qobject_cast<KTCMContactListPane *>(pane))
            p->endDetailReloadBatch();
    }
    ContactXMLItem *addContact(QWidget *pane) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        return p ? p->addContact() : nullptr;
    }
    // A widget that is no contact list gives -1, which lies outside the modes 0 to 6.
    qint64 sectionMode(QWidget *pane) const override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        return p ? p->sectionMode() : -1;
    }
    void setSectionMode(QWidget *pane, qint64 mode) override
    {
        if (auto *p = qobject_cast<KTCMContactListPane *>(pane)) {
            // The mode has to be set first: passing the pane its present card state again is what
            // rebuilds the detail list, and that rebuild must find the new mode.
            p->setSectionMode(mode);
            p->setCardPanelActive(p->isCardPanelActive()); // the detail list too
        }
    }
    bool organizesByOrganization(QWidget *pane) const override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        return p && p->sectionManager()->organizesByOrganization();
    }
    void setOrganizesByOrganization(QWidget *pane, bool organizes) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        if (!p)
            return;
        // The flag is stored before the two calls below so that both rebuilds work from it;
        // setting the mode to its own present value serves only to start the first one.
        p->sectionManager()->setOrganizesByOrganization(organizes);
        p->setSectionMode(p->sectionMode()); // rebuilds the lists
        p->setCardPanelActive(p->isCardPanelActive()); // and the detail list beside the card
    }
    void setColumnSetType(QWidget *pane, int type) override
    {
        if (auto *p = qobject_cast<KTCMContactListPane *>(pane))
            p->listController()->setColumnSetType(type);
    }
    // Both lists are returned, the full list first, whichever of them is showing.
    QList<QAbstractItemView *> contactViews(QWidget *pane) const override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        if (!p)
            return {};
        return {p->listController()->outlineView(), p->detailListController()->outlineView()};
    }
    int addHistoryItems(QWidget *pane) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        return p ? p->addEventItem() : 0;
    }
    // -1 stands for no sum, which keeps it apart from a real total of 0. The sum comes from the
    // full list even while the detail list is shown beside the card.
    qint64 historySum(QWidget *pane, int viewType) const override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        if (!p || (viewType != 2 && viewType != 4))
            return -1;
        // The sum of the selected entries, as the list's own sum line shows.
        KTCMListTableView *list = p->listController();
        return viewType == 2 ? list->sumOfAmount() : list->sumOfInvitationQuantitiy();
    }
    bool canAddEventItem(QWidget *pane) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        return p && p->canAddEventItem();
    }
    // The same command as addHistoryItems, reduced to whether at least one entry was made: a
    // result of 3 there is true here.
    bool addEventItem(QWidget *pane) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        return p && p->addEventItem() > 0;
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
    // Unlike the other queries, this one answers true for a foreign widget, since only a contact
    // list can report that the contact limit is reached.
    bool canAddContact(QWidget *pane) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        return !p || p->canAddContact();
    }
    bool deleteSelectedContacts(QWidget *pane) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        if (p)
            p->deleteSelectedContacts();
        // Tells that a contact list took the command, not that contacts were deleted: it is also
        // true when the user declines the question.
        return p;
    }
    void finishFilling(QWidget *pane) override
    {
        if (auto *p = qobject_cast<KTCMContactListPane *>(pane))
            p->finishFilling();
    }
    // No value means the widget is no contact list; an empty list means a contact list without
    // contacts to show.
    std::optional<QList<ContactXMLItem *>> displayedContacts(QWidget *pane) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        if (!p)
            return std::nullopt;
        return p->contactsInDisplayOrder();
    }
    QWidget *makeOrganizationView(QWidget *pane, QWidget *parent) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        if (!p)
            return nullptr;
        auto *view = KTNibLoadedViewController::viewController<KTCMDetailCompanyViewController>(parent);
        // In each connection below the object its lambda captures is also the context object, so
        // Qt drops the connection when that object is destroyed.
        KTCMDetailListViewController *detail = p->detailListController();
        // A contact chosen in the view becomes the detail list's selection.
        QObject::connect(view, &KTCMDetailCompanyViewController::didSelectContact, detail,
                         [detail](ContactXMLItem *contact) { detail->selectContacts({contact}); });
        QObject::connect(view, &KTCMDetailCompanyViewController::didEditOrganization, detail,
                         [detail](KTCMListNode *) { detail->reload(); });
        // The organization rows the view shows go with a rebuild of the detail list.
        QObject::connect(detail->model(), &QAbstractItemModel::modelAboutToBeReset, view, [view] {
            // updateOrganizationView hands the view raw node pointers, so it has to be emptied
            // before the reset, while the old rows still exist. The contact type is passed back in
            // to keep it for the next filling.
            view->setupWithContacts({}, {}, view->contactType(), nullptr);
            view->reload();
        });
        return view;
    }
    // Fills the view only while the card is shown, organizing is on and the selection consists of
    // organization rows alone. False leaves the view's contents as they were.
    bool updateOrganizationView(QWidget *pane, QWidget *view, vp::UndoManager *undo) override
    {
        auto *p = qobject_cast<KTCMContactListPane *>(pane);
        auto *company = qobject_cast<KTCMDetailCompanyViewController *>(view);
        if (!p || !company || !p->isCardPanelActive() || !p->sectionManager()->organizesByOrganization())
            return false;
        KTCMDetailListViewController *detail = p->detailListController();
        const QList<KTCMListNode *> organizations = detail->selectedOrganizations();
        // A mixed selection is refused by comparing counts: two organizations and one contact
        // selected give 2 organizations against 3 rows.
        if (organizations.isEmpty() ||
            organizations.size() != detail->selectedRowIndexes().size())
            return false;
        QList<ContactXMLItem *> members;
        // Members are the direct children that carry a contact, in the order of the selected
        // organizations.
        for (const KTCMListNode *organization : organizations)
            for (const auto &child : organization->children)
                if (child->contact)
                    members << child->contact;
        company->setupWithContacts(members, organizations, company->contactType(), undo);
        company->reload();
        return true;
    }
};

} // namespace

void registerContactListPane()
{
    // setShared gets only the address, so the factory is a static that lives until the program
    // ends; a second call registers the same object again.
    static ContactListPaneFactory factory;
    KTCMPaneFactory::setShared(&factory);
    registerContactListSections();
}
