// The contact list pane over an open address book.
#include "KTCMContactListPane.h"

#include "KTCMContactListHost.h"
#include "KTCMContactListOperationHelper.h"
#include "KTCMContactListSectionManager.h"
#include "KTCMDetailListViewController.h"
#include "KTCMListColumnSettings.h"
#include "KTCMListTableView.h"
#include "KTCMSectioningUtil.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/Commands.h"

#include <QMessageBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

class AddressBookHost : public KTCMContactListHost {
public:
    AddressBookHost(KTCMAddressBook *book, QWidget *window) : m_book(book), m_window(window) {}
    vp::ManagedObjectContext *managedObjectContext() override { return m_book->managedObjectContext(); }
    vp::UndoManager *undoManager() override { return m_book->undoManager(); }
    QList<ContactXMLItem *> arrangedContacts() override { return m_book->arrangedContacts(); }
    QList<ContactXMLItem *> selectedContacts() override { return m_book->selectedContacts(); }
    void setSelectedContacts(const QList<ContactXMLItem *> &contacts) override { m_book->setSelectedContacts(contacts); }
    GroupInfItem *selectedGroup() override { return m_book->selectedGroup(); }
    const void *document() override { return m_book; }
    QString fileID() override
    {
        return KTCMContactListOperationHelper::fileIDForDocument(m_book->displayName(), m_book->filePath());
    }
    QString displayName() override { return m_book->displayName(); }
    int viewType() override { return m_viewType; }
    QString itemNameFromIdentifier(const QString &identifier) override { return m_book->itemNameFromIdentifier(identifier); }
    QMap<QString, int> columnWidths() override
    {
        return KTCMListColumnSettings::load(m_book->managedObjectContext(), inSearchGroup());
    }
    void setColumnWidths(const QMap<QString, int> &widths) override
    {
        KTCMListColumnSettings::save(m_book->managedObjectContext(), inSearchGroup(), widths);
    }
    bool inSearchGroup() const
    {
        GroupInfItem *g = m_book->selectedGroup();
        return g && g->groupTypeIDValue() == GroupInfItem::Search;
    }
    void presentError(const QString &message) override
    {
        QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok, m_window);
        box.setWindowModality(Qt::WindowModal);
        box.exec();
    }
    int m_viewType = 0;

private:
    KTCMAddressBook *m_book;
    QWidget *m_window;
};

} // namespace

struct KTCMContactListPane::Impl {
    KTCMAddressBook *book;
    std::unique_ptr<AddressBookHost> host;
    std::unique_ptr<KTCMContactListSectionManager> sections;
    KTCMListTableView *list = nullptr;
    KTCMDetailListViewController *detail = nullptr;
    QStackedWidget *stack = nullptr;
    bool cardPanelActive = false;
    void syncDetailSelection()
    {
        const QList<ContactXMLItem *> wanted = book->selectedContacts();
        const QList<ContactXMLItem *> shown = detail->selectedContacts();
        // The detail list's own choice comes back here: leave it as it is.
        if (QSet<ContactXMLItem *>(wanted.begin(), wanted.end()) != QSet<ContactXMLItem *>(shown.begin(), shown.end()))
            detail->selectContacts(wanted);
    }
    vp::ScopedObserver arranged, selection;
    vp::CommandHandlers commands;
};

KTCMContactListPane::KTCMContactListPane(KTCMAddressBook *book, QWidget *parent) : QWidget(parent), d(new Impl)
{
    KTCMSectioningUtil::installSectionResolver();
    d->book = book;
    d->host = std::make_unique<AddressBookHost>(book, this);
    d->sections = std::make_unique<KTCMContactListSectionManager>(book->managedObjectContext());
    d->list = new KTCMListTableView(d->host.get(), d->sections.get(), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->stack = new QStackedWidget(this);
    layout->addWidget(d->stack);
    d->stack->addWidget(d->list->view());
    d->detail = new KTCMDetailListViewController(d->host.get(), d->sections.get(), d->stack);
    d->stack->addWidget(d->detail->view());
    auto &center = vp::NotificationCenter::defaultCenter();
    d->arranged = vp::ScopedObserver(center, center.addObserver(u"KTCMDocumentArrangedContactsChanged"_qs, book,
                                                                [this](const vp::Notification &) {
                                                                    d->list->reload();
                                                                    if (d->cardPanelActive)
                                                                        d->detail->reload();
                                                                }));
    d->selection = vp::ScopedObserver(center, center.addObserver(u"KTCMDocumentAddressSelectionChanged"_qs, book,
                                                                 [this](const vp::Notification &) {
                                                                     d->list->syncSelectionFromHost();
                                                                     if (d->cardPanelActive)
                                                                         d->syncDetailSelection();
                                                                 }));
    // The edit commands while the list has the focus; undo returns to the edited cell.
    KTCMListTableView *list = d->list;
    auto selected = [list] { return !list->selectedContacts().isEmpty(); };
    KTCMDetailListViewController *detail = d->detail;
    d->commands.add(u"copy:"_qs, [this, list, detail] { d->cardPanelActive ? detail->copy() : list->copy(); }, selected);
    d->commands.add(u"cut:"_qs, [list] { list->cut(); }, selected);
    d->commands.add(u"paste:"_qs, [list] { list->paste(); });
    d->commands.add(u"delete:"_qs, [list] { list->deleteSelected(KTCMContactListOperationHelper::DeleteFromBook); },
                    selected);
    d->commands.add(u"undo:"_qs, [list] { list->undo(); }, [book] { return book->undoManager()->canUndo(); });
    d->commands.add(u"redo:"_qs, [list] { list->redo(); }, [book] { return book->undoManager()->canRedo(); });
    vp::CommandRouter::setCommandTarget(this, &d->commands);
    connect(d->detail, &KTCMDetailListViewController::deleteRequested, this,
            [list] { list->deleteSelected(KTCMContactListOperationHelper::DeleteFromBook); });
    d->list->enableRebuildDataTree();
    d->list->reload();
}

KTCMContactListPane::~KTCMContactListPane()
{
    // The list goes before the host and the section manager it uses.
    vp::CommandRouter::setCommandTarget(this, nullptr);
    d->arranged = {};
    d->selection = {};
    QWidget *detailView = d->detail->view();
    delete d->detail;
    delete detailView;
    QWidget *view = d->list->view();
    delete d->list;
    delete view;
}

KTCMListTableView *KTCMContactListPane::listController() const
{
    return d->list;
}

KTCMDetailListViewController *KTCMContactListPane::detailListController() const
{
    return d->detail;
}

void KTCMContactListPane::setCardPanelActive(bool active)
{
    d->cardPanelActive = active;
    d->stack->setCurrentWidget(active ? d->detail->view() : d->list->view());
    if (active) {
        d->detail->reload();
        d->syncDetailSelection();
    }
}

bool KTCMContactListPane::isCardPanelActive() const
{
    return d->cardPanelActive;
}

void KTCMContactListPane::setViewType(int viewType)
{
    d->host->m_viewType = viewType;
    d->sections->setDisplayMode(KTCMContactListSectionManager::displayModeForViewType(viewType));
    d->list->addAllTypeColumn();
    d->list->reload();
    if (d->cardPanelActive)
        d->detail->reload();
}

void KTCMContactListPane::setSectionMode(qint64 mode)
{
    if (mode < 0 || mode > 6)
        return;
    d->sections->setSectionMode(mode);
    d->list->reload();
}

qint64 KTCMContactListPane::sectionMode() const
{
    return d->sections->sectionMode();
}

KTCMContactListSectionManager *KTCMContactListPane::sectionManager() const
{
    return d->sections.get();
}
