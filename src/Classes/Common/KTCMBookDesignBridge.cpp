// Address-book windows as contact-list sources of the design windows.
#include "Classes/Common/KTCMBookDesignBridge.h"
#include "Classes/ContactManager/Document/KTCMBookPassword.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/ContactList/KTCMContactListModel.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPane.h"
#include "Classes/ContactManager/ContactList/KTCMDetailListViewController.h"
#include "Classes/ContactManager/ContactList/KTCMListTableView.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#include "Classes/DesignEditor/Window/KTDEContactListSource.h"
#include "Classes/DesignEditor/Window/KTDEContactListSourceWindow.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/DocumentController.h"
#include "Platform/UI/WindowController.h"

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <vector>

namespace {

// Presents one address-book document to the design windows as a contact list. Queries go through
// m_document and book() at the moment of the call, so they answer empty, null or false once the
// document or its book is gone. In the other direction, observeBook() turns the book's notices
// into this object's signals, and post() announces what happens to the window. Indexes taken and
// given by the selection methods are positions in arrangedContacts(), not in the book's own order.
class KTCMAddressBookContactListSource : public KTDEContactListSource, public KTDEContactListSourceWindow {
public:
    KTCMAddressBookContactListSource(KTCMMainWindow *document)
        : KTDEContactListSource(document)
        , m_document(document)
    {
        observeBook();
        // Saving under another name renames the book.
        connect(document, &vp::Document::filePathChanged, this, [this] { emit displayNameChanged(); });
    }
    ~KTCMAddressBookContactListSource() override
    {
        // The observers capture this object, so they are released before anything else. The
        // closing notice is posted from this destructor because receivers may call back into the
        // overrides, which no longer work once the base destructor runs.
        m_observers.clear();
        post("closeKTCMWindow");
    }

    // Tells the design windows about the book's window.
    void post(const char *type)
    {
        vp::NotificationCenter::defaultCenter().postNotification(
            QString::fromLatin1(ChangeWindowNotification), static_cast<KTDEContactListSource *>(this),
            {{QStringLiteral("Type"), QString::fromLatin1(type)}});
    }

    QString displayName() const override { return m_document ? m_document->displayName() : QString(); }
    QString filePath() const override { return m_document ? m_document->filePath() : QString(); }
    QWidget *window() const override
    {
        if (!m_document)
            return nullptr;
        // The first controller with a loaded window wins; before one is loaded the source has no
        // window and so no pane.
        for (vp::WindowController *controller : m_document->windowControllers())
            if (controller->isWindowLoaded())
                return controller->window();
        return nullptr;
    }
    bool hasPassword() const override { return book() && book()->password().hasPassword(); }
    vp::ManagedObjectContext *managedObjectContext() const override
    {
        return book() ? book()->managedObjectContext() : nullptr;
    }
    vp::UndoManager *undoManager() const override { return book() ? book()->undoManager() : nullptr; }
    QList<GroupInfItem *> groups() const override
    {
        return book() ? KTCMGroupListUtil::groups(book()->managedObjectContext()) : QList<GroupInfItem *>();
    }
    GroupInfItem *selectedGroup() const override { return book() ? book()->selectedGroup() : nullptr; }
    void selectGroupID(const QVariant &groupID) override
    {
        // A value that is not a number becomes 0 here.
        if (book())
            book()->selectGroupID(groupID.toLongLong());
    }
    // The book's shown contacts in the order its list shows them (sorted,
    // sectioned), so that pages and record steps follow the rows.
    QList<ContactXMLItem *> arrangedContacts() const override
    {
        if (!book())
            return {};
        const QList<ContactXMLItem *> arranged = book()->arrangedContacts();
        // When there is no pane, or the card panel is active in place of the list, the book's own
        // order is used.
        KTCMContactListPane *list = pane();
        if (!list || list->isCardPanelActive())
            return arranged;
        // The list may lag behind the book for a moment: only the book's
        // contacts count, and one the list does not show yet goes last.
        const QSet<ContactXMLItem *> members(arranged.begin(), arranged.end());
        // With the book at [A, B, C] and the list at [C, A, X, C] the result is [C, A, B]: X is no
        // member, the second C is already taken, and B follows in the book's order.
        QList<ContactXMLItem *> out;
        QSet<ContactXMLItem *> taken;
        for (ContactXMLItem *c : list->listController()->displayedContacts())
            if (members.contains(c) && !taken.contains(c)) {
                out.append(c);
                taken.insert(c);
            }
        for (ContactXMLItem *c : arranged)
            if (!taken.contains(c))
                out.append(c);
        return out;
    }
    QList<int> selectionIndexes() const override
    {
        QList<int> out;
        if (!book())
            return out;
        // Positions come in the order of selectedContacts() and are not sorted: with [C, A, B]
        // shown and B, C selected the result is [2, 0]. A selected contact that is not shown is
        // left out.
        const QList<ContactXMLItem *> shown = arrangedContacts();
        for (ContactXMLItem *c : book()->selectedContacts())
            if (const qsizetype i = shown.indexOf(c); i >= 0)
                out.append(int(i));
        return out;
    }
    void setSelectionIndexes(const QList<int> &indexes) override
    {
        if (!book())
            return;
        // The reverse of selectionIndexes(), so both must read the same list. Indexes out of range
        // are dropped, and an empty list of indexes sets an empty selection.
        const QList<ContactXMLItem *> shown = arrangedContacts();
        QList<ContactXMLItem *> selected;
        for (int i : indexes)
            if (i >= 0 && i < shown.size())
                selected.append(shown.at(i));
        book()->setSelectedContacts(selected);
    }

    bool hasDocument() const override { return m_document && book(); }
    // detailList() is null when the card panel is not active, so this is also false while there is
    // no window or no pane.
    bool isCardPanelActive() const override { return detailList() != nullptr; }
    QList<ContactXMLItem *> detailListContacts() const override
    {
        QList<ContactXMLItem *> out;
        if (KTCMDetailListViewController *list = detailList())
            if (KTCMContactListModel *model = list->model(); model && model->root())
                collectContacts(*model->root(), out);
        return out;
    }
    QList<ContactXMLItem *> detailListSelectedContacts() const override
    {
        KTCMDetailListViewController *list = detailList();
        return list ? list->selectedContacts() : QList<ContactXMLItem *>();
    }
    void seekDetailList(int segment) override
    {
        KTCMDetailListViewController *list = detailList();
        if (!list)
            return;
        // The segment numbers run first, previous, next, last and must stay the same in
        // canMoveDetailList(), which tells whether the step here is possible; any other number
        // does nothing.
        switch (segment) {
        case 0: list->seekFirstSelectableItem(); break;
        case 1: list->seekPreviousSelectableItem(); break;
        case 2: list->seekNextSelectableItem(); break;
        case 3: list->seekLastSelectableItem(); break;
        default: break;
        }
    }
    bool canMoveDetailList(int segment) const override
    {
        KTCMDetailListViewController *list = detailList();
        if (!list)
            return false;
        switch (segment) {
        case 0: return list->canMoveToFirstSelectableItem();
        case 1: return list->canMoveUpSelection();
        case 2: return list->canMoveDownSelection();
        case 3: return list->canMoveToLastSelectableItem();
        default: return false;
        }
    }

    // The book's notices reach the design windows; they come from the book
    // the document holds now, so a replaced book is followed anew.
    void observeBook()
    {
        // Dropping the earlier observers comes first; otherwise a second call would deliver
        // notices twice, or bring them from a book no longer held.
        m_observers.clear();
        KTCMAddressBook *observed = book();
        if (!observed)
            return;
        vp::NotificationCenter &center = vp::NotificationCenter::defaultCenter();
        m_observers.push_back(center.observe(QString::fromLatin1(KTCMDocumentAddressSelectionChangedNotification),
                                             observed, [this](const vp::Notification &) { emit selectionChanged(); }));
        m_observers.push_back(center.observe(QString::fromLatin1(KTCMDocumentArrangedContactsChangedNotification),
                                             observed, [this](const vp::Notification &) {
                                                 // One book notice becomes two signals, the group
                                                 // selection first and the contacts after it.
                                                 emit groupSelectionChanged();
                                                 emit contactsChanged();
                                             }));
        m_observers.push_back(center.observe(QString::fromLatin1(KTCMDocumentGroupsChangedNotification), observed,
                                             [this](const vp::Notification &) { emit contactsChanged(); }));
    }

private:
    // Asked anew on each call and not stored, so after a revert the getters read the new book
    // without further steps.
    KTCMAddressBook *book() const { return m_document ? m_document->addressBook() : nullptr; }
    // The detail list while the card panel of the book's window is shown.
    KTCMDetailListViewController *detailList() const
    {
        KTCMContactListPane *list = pane();
        return list && list->isCardPanelActive() ? list->detailListController() : nullptr;
    }
    // The contact-list pane of the book's window.
    KTCMContactListPane *pane() const
    {
        QWidget *w = window();
        return w ? w->findChild<KTCMContactListPane *>() : nullptr;
    }
    // Contacts in display order; section headers, organizations and history rows only hold them.
    static void collectContacts(const KTCMListNode &node, QList<ContactXMLItem *> &out)
    {
        // A contact found under several headers is taken once, at its first position.
        if (node.kind == KTCMListNode::Contact && node.contact && !out.contains(node.contact))
            out.append(node.contact);
        // A history child is skipped with everything below it; the children of other nodes,
        // contacts included, are searched.
        for (const auto &child : node.children)
            if (child->kind != KTCMListNode::History)
                collectContacts(*child, out);
    }
    QPointer<KTCMMainWindow> m_document;
    std::vector<vp::ScopedObserver> m_observers;
};

// Posts the window's activation, miniaturising and closing for its source.
class WindowWatcher : public QObject {
public:
    WindowWatcher(KTCMAddressBookContactListSource *source, QObject *parent) : QObject(parent), m_source(source) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // WindowStateChange also comes when a window is restored or maximized, hence the
        // isMinimized() test.
        if (m_source && event->type() == QEvent::WindowActivate)
            m_source->post("becomeKTCMWindow");
        else if (m_source && event->type() == QEvent::Close)
            m_source->post("closeKTCMWindow");
        else if (m_source && event->type() == QEvent::WindowStateChange && watched->isWidgetType() &&
                 static_cast<QWidget *>(watched)->isMinimized())
            m_source->post("miniaturizeKTCMWindow");
        // The filter just listens: the base returns false, so the window still gets the event.
        return QObject::eventFilter(watched, event);
    }

private:
    KTCMAddressBookContactListSource *m_source;
};

void watchWindows(KTCMMainWindow *document, KTCMAddressBookContactListSource *source)
{
    // Each watcher is a child of its window and goes away with it.
    for (vp::WindowController *controller : document->windowControllers())
        if (QMainWindow *window = controller->window())
            window->installEventFilter(new WindowWatcher(source, window));
}

} // namespace

namespace KTCMBookDesignBridge {

namespace {

void attach(KTCMMainWindow *book)
{
    auto *source = new KTCMAddressBookContactListSource(book);
    // The windows exist once the document is shown.
    QTimer::singleShot(0, source, [book, source] {
        watchWindows(book, source);
        // An activation before the filter was installed went unseen, so the source announces
        // itself here once.
        source->post("becomeKTCMWindow");
    });
    // A revert puts a new book in new windows: the source follows both, and
    // the design windows that print from it take their contacts anew.
    QObject::connect(book, &KTCMMainWindow::addressBookReplaced, source, [book, source] {
        // The signal comes last so that receivers asking the source for contacts already get the
        // new book, with its windows watched.
        source->observeBook();
        watchWindows(book, source);
        emit source->bookReplaced();
    });
}

} // namespace

void install(vp::DocumentController &controller)
{
    // Documents added before this call are not picked up. The controller is the context object, so
    // the connection ends with it.
    QObject::connect(&controller, &vp::DocumentController::documentAdded, &controller, [](vp::Document *document) {
        auto *book = qobject_cast<KTCMMainWindow *>(document);
        if (!book)
            return;
        if (book->addressBook()) {
            attach(book);
            return;
        }
        // An untitled book (新規住所録, the first-run wizard) gets its contents
        // when its windows are made, just after it is added.
        QTimer::singleShot(0, book, [book] {
            // Looked at once more after control has returned to the event loop; a document that
            // still has no book gets no source here. The timer is bound to the document and does
            // not fire if that is destroyed first.
            if (book->addressBook())
                attach(book);
        });
    });
}

} // namespace KTCMBookDesignBridge
