// The contact list pane over an open address book.
#include "KTCMContactListPane.h"

#include "KTCMContactListChanges.h"
#include "KTCMContactListHost.h"
#include "KTCMContactListModel.h"
#include "KTCMContactListOperationHelper.h"
#include "KTCMContactListSectionManager.h"
#include "KTCMContactRowMenu.h"
#include "KTCMDetailListViewController.h"
#include "KTCMContactListColumns.h"
#include "KTCMContactListFill.h"
#include "KTCMNoDisclosureOutlineView.h"
#include "KTCMListColumnSettings.h"
#include "KTCMListTableView.h"
#include "KTCMTableView.h"
#include "KTCMSectioningUtil.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "Classes/ContactManager/Document/KTCMBookViewState.h"
#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/MainWindow/KTCMContactListPrinting.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowController.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/UndoMenuTitle.h"

#include <QItemSelectionModel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTreeView>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

class AddressBookHost : public KTCMContactListHost {
public:
    AddressBookHost(KTCMAddressBook *book, QWidget *window) : m_book(book), m_window(window) {}
    vp::ManagedObjectContext *managedObjectContext() override { return m_book->managedObjectContext(); }
    vp::UndoManager *undoManager() override { return m_book->undoManager(); }
    QList<ContactXMLItem *> arrangedContacts() override
    {
        return isFilling() ? m_fill->shownPart(wholeArranged()) : m_book->arrangedContacts();
    }
    bool isFilling() override { return m_fill && m_fill->isFilling(); }
    bool isLoadingContacts() override { return m_book->isLoadingContacts(); }
    // The shown group's contacts, kept while the list fills: each step would
    // otherwise filter the whole book again. Forgotten when they change.
    QList<ContactXMLItem *> wholeArranged()
    {
        if (!isFilling())
            return m_book->arrangedContacts();
        if (!m_arrangedWhileFilling)
            m_arrangedWhileFilling = m_book->arrangedContacts();
        return *m_arrangedWhileFilling;
    }
    void forgetArranged() { m_arrangedWhileFilling.reset(); }
    QList<ContactXMLItem *> selectedContacts() override { return m_book->selectedContacts(); }
    void setSelectedContacts(const QList<ContactXMLItem *> &contacts) override { m_book->setSelectedContacts(contacts); }
    GroupInfItem *selectedGroup() override { return m_book->selectedGroup(); }
    void selectAllContactsGroup() override { m_book->selectGroupID(0); }
    std::shared_ptr<void> holdArrangedChanges() override { return m_book->viewState().holdArrangedChanges(); }
    void disableEventFilter() override
    {
        if (auto *document = dynamic_cast<KTCMMainWindow *>(m_book->delegate()))
            if (KTCMMainWindowController *controller = document->mainWindowController())
                controller->disableEventFilter();
    }
    const void *document() override { return m_book; }
    QString fileID() override
    {
        return KTCMContactListOperationHelper::fileIDForDocument(m_book->file().displayName(), m_book->file().path());
    }
    QString displayName() override { return m_book->file().displayName(); }
    int viewType() override { return m_viewType; }
    bool isDisplaysFaxWithPhone() override { return KTCMContactListPrinting::isDisplaysFaxWithPhone(m_window); }
    QString itemNameFromIdentifier(const QString &identifier) override { return m_book->itemNameFromIdentifier(identifier); }
    QMap<QString, int> columnWidths() override
    {
        return KTCMListColumnSettings::load(m_book->managedObjectContext(), isSearchShown());
    }
    void setColumnWidths(const QMap<QString, int> &widths) override
    {
        KTCMListColumnSettings::save(m_book->managedObjectContext(), isSearchShown(), widths);
    }
    void presentError(const QString &message) override
    {
        QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok, m_window);
        box.setWindowModality(Qt::WindowModal);
        box.exec();
    }
    int m_viewType = 0;
    const KTCMContactListFill *m_fill = nullptr;

private:
    std::optional<QList<ContactXMLItem *>> m_arrangedWhileFilling;
    KTCMAddressBook *m_book;
    QWidget *m_window;
};

// A change of the book's objects that only changed values (no object came or went).
bool isValueChangeOnly(const QVariant &change)
{
    if (!change.isValid())
        return false;
    const QVariantMap map = change.toMap();
    return vp::changedObjects(map, vp::InsertedObjectsKey).isEmpty()
        && vp::changedObjects(map, vp::DeletedObjectsKey).isEmpty();
}

} // namespace

struct KTCMContactListPane::Impl {
    KTCMAddressBook *book;
    std::unique_ptr<AddressBookHost> host;
    std::unique_ptr<KTCMContactListSectionManager> sections;
    KTCMListTableView *list = nullptr;
    KTCMDetailListViewController *detail = nullptr;
    QStackedWidget *stack = nullptr;
    bool cardPanelActive = false;
    int detailBatch = 0; // open reload batches
    bool detailDue = false; // a detail rebuild waits for the batch's end
    // Brings the detail list to the shown contacts (its rows stay when they
    // were built from the same) and shows the window's selection in it, or
    // notes that it is due while a batch is open.
    void reloadDetail()
    {
        if (detailBatch > 0) {
            detailDue = true;
            return;
        }
        detail->reloadForShownContacts();
        syncDetailSelection();
    }
    void syncDetailSelection()
    {
        if (detailBatch > 0 && detailDue)
            return; // the rebuild at the batch's end shows the selection

        const QList<ContactXMLItem *> wanted = book->selectedContacts();
        // The window heard it from the detail list just now: the same rows.
        if (detail->isTellingHostOf(wanted))
            return;
        const QList<ContactXMLItem *> shown = detail->selectedContacts();
        // The detail list's own choice comes back here: leave it as it is.
        if (QSet<ContactXMLItem *>(wanted.begin(), wanted.end()) != QSet<ContactXMLItem *>(shown.begin(), shown.end()))
            detail->selectContacts(wanted);
    }
    // One step of the fill: the list shown holds more contacts, and the
    // window's selection shows once its rows are there.
    void reloadShown()
    {
        if (cardPanelActive) {
            reloadDetail();
        } else {
            list->reload();
            list->syncSelectionFromHost();
        }
    }
    vp::ScopedObserver arranged, selection;
    // The pane's commands act on the rows shown: a list whose rows are
    // still being built shows them first.
    struct Commands : vp::CommandHandlers {
        std::function<void()> before;
        bool performCommand(const QString &command, QAction *action) override
        {
            if (before && contains(command))
                before();
            return vp::CommandHandlers::performCommand(command, action);
        }
    } commands;
    std::unique_ptr<KTCMContactListFill> fill;
    // The book's contacts are still read: the filling starts when they are in.
    bool fillWhenContactsAreIn = false;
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
    // While the card is shown only the detail list follows the book; the
    // full list is refreshed when it comes back.
    d->arranged = vp::ScopedObserver(
        center, center.addObserver(QString::fromLatin1(KTCMDocumentArrangedContactsChangedNotification), book,
                                   [this](const vp::Notification &n) {
                                       d->host->forgetArranged();
                                       // A book's contacts just in fill the list as at an open.
                                       if (d->fillWhenContactsAreIn && !d->host->isLoadingContacts()) {
                                           d->fillWhenContactsAreIn = false;
                                           d->fill->start();
                                       }
                                       const QString key = QString::fromLatin1(KTCMDocumentContextChangesKey);
                                       if (d->cardPanelActive) {
                                           // Changed values only redraw the rows where they stand;
                                           // the detail rows show none of the values that
                                           // leave the rows as they are (phones, e-mails ...).
                                           if (isValueChangeOnly(n.userInfo.value(key))) {
                                               if (KTCMContactListChanges::mayChangeRows(n.userInfo.value(key).toMap()))
                                                   d->detail->model()->refreshValues();
                                           } else if (d->detailBatch > 0) {
                                               d->detailDue = true;
                                           } else if (n.userInfo.contains(key)) {
                                               d->detail->reload();
                                           } else {
                                               d->detail->reloadForShownContacts();
                                           }
                                           return;
                                       }
                                       if (n.userInfo.contains(key))
                                           d->list->contactDataDidUpdate(n.userInfo.value(key).toMap());
                                       else
                                           d->list->reloadForShownContacts();
                                   }));
    d->selection = vp::ScopedObserver(center, center.addObserver(u"KTCMDocumentAddressSelectionChanged"_qs, book,
                                                                 [this](const vp::Notification &) {
                                                                     // The list shown follows; the other is idle.
                                                                     if (d->cardPanelActive)
                                                                         d->syncDetailSelection();
                                                                     else
                                                                         d->list->syncSelectionFromHost();
                                                                 }));
    // The edit commands while the list has the focus; undo returns to the edited cell.
    KTCMListTableView *list = d->list;
    KTCMDetailListViewController *detail = d->detail;
    // The list shown holds the selection the commands apply to.
    auto selected = [this, list, detail] {
        return !(d->cardPanelActive ? detail->selectedContacts() : list->selectedContacts()).isEmpty();
    };
    d->commands.add(u"copy:"_qs, [this, list, detail] { d->cardPanelActive ? detail->copy() : list->copy(); }, selected);
    d->commands.add(u"cut:"_qs, [this, list, detail] {
        if (!d->cardPanelActive) {
            list->cut();
            return;
        }
        // The full list is idle beside the card: it takes the detail list's selection first.
        list->reload();
        list->syncSelectionFromHost();
        list->cut();
        detail->reload();
    }, selected);
    d->commands.add(u"paste:"_qs, [list] { list->paste(); }, [list] { return list->canPaste(); });
    d->commands.add(u"delete:"_qs, [this] { deleteSelectedContacts(); }, [this] { return canDeleteSelectedContacts(); });
    d->commands.add(u"addEventRecord:"_qs, [this] { addEventItem(); }, [this] { return canAddEventItem(); });
    // The detail list beside the card shows the undone order and rows too.
    // A step that goes in turns shows in the detail list once it is whole.
    d->commands.add(u"undo:"_qs, [this, list](QAction *) {
        list->undo();
        if (d->cardPanelActive && !d->book->undoManager()->isReplaying())
            d->detail->reload();
    }, [book](QAction *a) {
        vp::titleUndoAction(u"undo:"_qs, a, book->undoManager());
        return book->undoManager()->canUndo();
    });
    d->commands.add(u"redo:"_qs, [this, list](QAction *) {
        list->redo();
        if (d->cardPanelActive && !d->book->undoManager()->isReplaying())
            d->detail->reload();
    }, [book](QAction *a) {
        vp::titleUndoAction(u"redo:"_qs, a, book->undoManager());
        return book->undoManager()->canRedo();
    });
    d->commands.before = [list, detail] {
        list->finishBuild();
        detail->finishBuild();
    };
    vp::CommandRouter::setCommandTarget(this, &d->commands);
    connect(d->detail, &KTCMDetailListViewController::deleteRequested, this, [detail] { detail->deleteCommand(); });
    // Contacts of other lists and books and vCard files dropped on the
    // detail list go into the group shown, as on the full list.
    d->detail->setForeignDropHandlers([list](const QMimeData *m) { return list->validateDrop(m, -1, {}); },
                                      [list](const QMimeData *m) { return list->acceptDrop(m, -1); });
    connect(d->detail->noDisclosureOutlineView(), &KTCMNoDisclosureOutlineView::doubleClickedOutsideRows, this,
            [this] { addContact(); });
    // The detail list's rows have the list's commands in their menu.
    d->detail->outlineView()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(d->detail->outlineView(), &QWidget::customContextMenuRequested, this, [this, detail](const QPoint &p) {
        QTreeView *view = detail->outlineView();
        const QModelIndex at = view->indexAt(p);
        const KTCMListNode *node = at.isValid() ? detail->model()->nodeForIndex(at) : nullptr;
        if (!node || node->kind == KTCMListNode::Section)
            return;
        QMenu menu;
        KTCMContactRowMenu::Commands commands;
        // The cut of the pane's edit command, which hands the selection to the full list first.
        commands.cut = [this] { d->commands.performCommand(u"cut:"_qs, nullptr); };
        commands.copy = [detail] { detail->copy(); };
        commands.paste = [this] { d->list->paste(); };
        commands.remove = [detail] { detail->deleteCommand(); };
        commands.selectAll = [this, detail] { detail->selectContacts(contactsInDisplayOrder()); };
        commands.setPrintStatus = [detail](qint64 status) { detail->setPrintStatusOfSelection(int(status)); };
        commands.hasSelection = !detail->selectedContacts().isEmpty();
        commands.canPaste = d->list->canPaste();
        commands.hasContacts = !contactsInDisplayOrder().isEmpty();
        KTCMContactRowMenu::addEntries(menu, this, commands);
        menu.exec(view->viewport()->mapToGlobal(p));
    });
    // Organization rows chosen in the detail list show the organization view.
    connect(d->detail->outlineView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateOrganizationView(); });
    connect(d->detail->model(), &QAbstractItemModel::modelReset, this, [this] { updateOrganizationView(); });
    // A big book's lists show its first contacts and fill from the event loop.
    d->fill = std::make_unique<KTCMContactListFill>(
        [this] { return d->host->wholeArranged().size(); }, [this] { d->reloadShown(); },
        [this] {
            // The list beside the card waits, as it does for any change, until it shows again.
            d->host->forgetArranged();
            d->reloadShown();
            if (d->cardPanelActive)
                updateOrganizationView();
        });
    // Each step waits until the rows of the last are shown.
    d->fill->setWaitWhile([this] { return d->list->isBuilding() || d->detail->isBuilding(); });
    d->host->m_fill = d->fill.get();
    d->fillWhenContactsAreIn = book->isLoadingContacts();
    d->fill->start();
    d->list->enableRebuildDataTree();
    d->list->reload();
}

bool KTCMContactListPane::isFilling() const
{
    return d->fill->isFilling() || d->list->isBuilding() || d->detail->isBuilding();
}

void KTCMContactListPane::finishFilling()
{
    d->fill->finishNow();
    d->list->finishBuild();
    d->detail->finishBuild();
}

void KTCMContactListPane::updateOrganizationView()
{
    const QList<KTCMListNode *> organizations =
        d->cardPanelActive ? d->detail->selectedOrganizations() : QList<KTCMListNode *>();
    emit organizationSelectionChanged(!organizations.isEmpty());
}

KTCMContactListPane::~KTCMContactListPane()
{
    // The list goes before the host and the section manager it uses.
    vp::CommandRouter::setCommandTarget(this, nullptr);
    d->arranged = {};
    d->selection = {};
    d->host->m_fill = nullptr;
    d->fill.reset();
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
    const bool wasActive = d->cardPanelActive;
    d->cardPanelActive = active;
    d->stack->setCurrentWidget(active ? d->detail->view() : d->list->view());
    // Each list keeps the rows it built while the other is shown: they are
    // built again only when what they show changed meanwhile.
    if (active) {
        d->reloadDetail();
    } else if (wasActive) {
        d->list->reloadForShownContacts();
        d->list->syncSelectionFromHost();
    }
    updateOrganizationView();
    // The list that comes shows the selected contact: scrolled to once it
    // is laid out at its new size.
    if (active != wasActive)
        QTimer::singleShot(0, this, [this] { scrollSelectionIntoView(); });
}

void KTCMContactListPane::scrollSelectionIntoView()
{
    const QList<ContactXMLItem *> selected = d->book->selectedContacts();
    if (selected.isEmpty())
        return;
    QTreeView *view = d->cardPanelActive ? d->detail->outlineView() : d->list->outlineView();
    KTCMContactListModel *model = d->cardPanelActive ? d->detail->model() : d->list->model();
    if (const QModelIndex row = model->indexForContact(selected.first()); row.isValid())
        view->scrollTo(row);
}

bool KTCMContactListPane::isCardPanelActive() const
{
    return d->cardPanelActive;
}

void KTCMContactListPane::beginDetailReloadBatch()
{
    ++d->detailBatch;
}

void KTCMContactListPane::endDetailReloadBatch()
{
    if (d->detailBatch == 0 || --d->detailBatch > 0)
        return;
    const bool due = std::exchange(d->detailDue, false);
    if (!due || !d->cardPanelActive)
        return;
    d->detail->reload();
    d->syncDetailSelection();
    updateOrganizationView();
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

ContactXMLItem *KTCMContactListPane::addContact()
{
    if (d->cardPanelActive) {
        ContactXMLItem *c = d->list->addContactWithoutEditing();
        if (c) {
            d->detail->reload();
            d->detail->selectContacts({c});
        }
        return c;
    }
    return d->list->addContact();
}

void KTCMContactListPane::deleteSelectedContacts()
{
    if (d->cardPanelActive)
        d->detail->deleteCommand();
    else
        d->list->deleteCommand();
}

bool KTCMContactListPane::canDeleteSelectedContacts() const
{
    if (d->cardPanelActive)
        return !d->detail->selectedContacts().isEmpty();
    return !d->list->selectedContacts().isEmpty() || !d->list->selectedHistoryItems().isEmpty();
}

QList<ContactXMLItem *> KTCMContactListPane::contactsInDisplayOrder() const
{
    if (!d->cardPanelActive)
        return d->list->displayedContacts();
    std::vector<ContactXMLItem *> order;
    d->detail->model()->root()->collectContacts(order);
    return QList<ContactXMLItem *>(order.begin(), order.end());
}

bool KTCMContactListPane::canMoveSelection(int step) const
{
    if (d->cardPanelActive)
        return step < 0 ? d->detail->canMoveUpSelection() : d->detail->canMoveDownSelection();
    const QList<ContactXMLItem *> order = d->list->displayedContacts();
    const QList<ContactXMLItem *> selected = d->list->selectedContacts();
    if (order.isEmpty())
        return false;
    if (selected.isEmpty())
        return true;
    const qsizetype at = order.indexOf(step < 0 ? selected.first() : selected.last());
    return step < 0 ? at > 0 : at >= 0 && at + 1 < order.size();
}

bool KTCMContactListPane::moveSelection(int step)
{
    if (step == 0 || !canMoveSelection(step))
        return false;
    if (d->cardPanelActive) {
        if (step < 0)
            d->detail->seekPreviousSelectableItem();
        else
            d->detail->seekNextSelectableItem();
        return true;
    }
    const QList<ContactXMLItem *> order = d->list->displayedContacts();
    const QList<ContactXMLItem *> selected = d->list->selectedContacts();
    qsizetype at = selected.isEmpty() ? (step < 0 ? order.size() : -1)
                                      : order.indexOf(step < 0 ? selected.first() : selected.last());
    at += step < 0 ? -1 : 1;
    d->list->selectContacts({order.value(at)});
    return true;
}

QString KTCMContactListPane::sumText() const
{
    QLocale locale(QLocale::Japanese, QLocale::Japan);
    switch (d->host->m_viewType) {
    case 2:
        return QStringLiteral(" 金額合計: %1 円").arg(locale.toString(d->list->sumOfAmount()));
    case 4:
        return QStringLiteral(" 数量合計: %1").arg(locale.toString(d->list->sumOfInvitationQuantitiy()));
    default:
        return {};
    }
}

bool KTCMContactListPane::canAddEventItem() const
{
    return d->list->historyDataSource()->needsShowHistory() && !d->book->selectedContacts().isEmpty();
}

int KTCMContactListPane::addEventItem()
{
    if (!canAddEventItem())
        return 0;
    // While the card is shown the full list is idle: bring it up to date first.
    if (d->cardPanelActive) {
        d->list->reload();
        d->list->syncSelectionFromHost();
    }
    return int(d->list->addHistoryItemsToSelection().size());
}

bool KTCMContactListPane::canAddContact() const
{
    return KTCMContactListOperationHelper::canAddContacts(d->book->contacts().size(), 1);
}
