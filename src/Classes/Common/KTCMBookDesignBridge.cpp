// Address-book windows as contact-list sources of the design windows.
#include "Classes/Common/KTCMBookDesignBridge.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#include "Classes/DesignEditor/Window/KTDEContactListSource.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/DocumentController.h"
#include "Platform/UI/WindowController.h"

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace {

class KTCMAddressBookContactListSource : public KTDEContactListSource {
public:
    KTCMAddressBookContactListSource(KTCMMainWindow *document)
        : KTDEContactListSource(document)
        , m_document(document)
    {
        vp::NotificationCenter &center = vp::NotificationCenter::defaultCenter();
        KTCMAddressBook *book = document->addressBook();
        center.addObserver(this, QString::fromLatin1(KTCMDocumentAddressSelectionChangedNotification), book,
                           [this](const vp::Notification &) { emit selectionChanged(); });
        center.addObserver(this, QString::fromLatin1(KTCMDocumentArrangedContactsChangedNotification), book,
                           [this](const vp::Notification &) {
                               emit groupSelectionChanged();
                               emit contactsChanged();
                           });
        center.addObserver(this, QString::fromLatin1(KTCMDocumentGroupsChangedNotification), book,
                           [this](const vp::Notification &) { emit contactsChanged(); });
    }
    ~KTCMAddressBookContactListSource() override
    {
        vp::NotificationCenter::defaultCenter().removeObserver(this);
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
    bool hasPassword() const override { return book() && book()->hasPassword(); }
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
        if (book())
            book()->selectGroupID(groupID.toLongLong());
    }
    QList<ContactXMLItem *> arrangedContacts() const override
    {
        return book() ? book()->arrangedContacts() : QList<ContactXMLItem *>();
    }
    QList<int> selectionIndexes() const override
    {
        QList<int> out;
        if (!book())
            return out;
        const QList<ContactXMLItem *> shown = book()->arrangedContacts();
        for (ContactXMLItem *c : book()->selectedContacts())
            if (const qsizetype i = shown.indexOf(c); i >= 0)
                out.append(int(i));
        return out;
    }
    void setSelectionIndexes(const QList<int> &indexes) override
    {
        if (!book())
            return;
        const QList<ContactXMLItem *> shown = book()->arrangedContacts();
        QList<ContactXMLItem *> selected;
        for (int i : indexes)
            if (i >= 0 && i < shown.size())
                selected.append(shown.at(i));
        book()->setSelectedContacts(selected);
    }

private:
    KTCMAddressBook *book() const { return m_document ? m_document->addressBook() : nullptr; }
    QPointer<KTCMMainWindow> m_document;
};

// Posts the window's activation and closing for its source.
class WindowWatcher : public QObject {
public:
    WindowWatcher(KTCMAddressBookContactListSource *source, QObject *parent) : QObject(parent), m_source(source) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_source && event->type() == QEvent::WindowActivate)
            m_source->post("becomeKTCMWindow");
        else if (m_source && event->type() == QEvent::Close)
            m_source->post("closeKTCMWindow");
        return QObject::eventFilter(watched, event);
    }

private:
    KTCMAddressBookContactListSource *m_source;
};

void watchWindows(KTCMMainWindow *document, KTCMAddressBookContactListSource *source)
{
    for (vp::WindowController *controller : document->windowControllers())
        if (QMainWindow *window = controller->window())
            window->installEventFilter(new WindowWatcher(source, window));
}

} // namespace

namespace KTCMBookDesignBridge {

void install(vp::DocumentController &controller)
{
    QObject::connect(&controller, &vp::DocumentController::documentAdded, &controller, [](vp::Document *document) {
        auto *book = qobject_cast<KTCMMainWindow *>(document);
        if (!book || !book->addressBook())
            return;
        auto *source = new KTCMAddressBookContactListSource(book);
        // The windows exist once the document is shown.
        QTimer::singleShot(0, source, [book, source] {
            watchWindows(book, source);
            source->post("becomeKTCMWindow");
        });
    });
}

} // namespace KTCMBookDesignBridge
