// A table view over an array controller of the book's shown contacts,
// reloaded when the book rearranges them; its selection is pushed into the
// book's contact selection, and dragged rows carry the contacts' identities
// so the group sidebar can take them.

#include "KTCMContactNameTable.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactIndexPayload.h"
#include "ContactXMLItem.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ArrayController.h"
#include "Platform/UI/ArrayTableModel.h"
#include "Platform/UI/Pasteboard.h"

#include <QHeaderView>
#include <QMimeData>

namespace {

// Gives null for a value that holds no managed object or one that isn't a contact; callers leave
// such entries out.
ContactXMLItem *contactOf(const QVariant &v)
{
    return dynamic_cast<ContactXMLItem *>(v.value<vp::ManagedObject *>());
}

} // namespace

// Wires book, controller and view together in both directions: the table's selection goes to the
// book, and the book's notifications come back as new content or selection. The controller and the
// model are children of the table, while the book is not owned and is used without a null check,
// so it must outlive the table.
KTCMContactNameTable::KTCMContactNameTable(KTCMAddressBook *book, QWidget *parent)
    : QTableView(parent), m_book(book), m_controller(new vp::ArrayController(this)),
      m_model(new vp::ArrayTableModel(m_controller, this))
{
    m_controller->setAvoidsEmptySelection(false);
    m_model->setColumns({
        {QStringLiteral("名前"), QStringLiteral("compName"), {}, {}, {}},
        {QStringLiteral("ふりがな"), QStringLiteral("compNamePronunciation"), {}, {}, {}},
        {QStringLiteral("会社名"), QStringLiteral("organizationName"), {}, {}, {}},
        {QStringLiteral("郵便番号"), QStringLiteral("postCode"), {}, {}, {}},
        {QStringLiteral("住所"), QStringLiteral("address"), {}, {}, {}},
    });
    setModel(m_model);
    // Must follow setModel, which creates the selection model that is bound here.
    m_model->bindSelection(selectionModel());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    // Rows travel as "ContactXMLIndexType": "contact" and the contacts' identities.
    m_model->setMimeDataProvider([](const QVariantList &objects) {
        QList<ContactXMLItem *> contacts;
        for (const QVariant &o : objects)
            if (ContactXMLItem *c = contactOf(o))
                contacts << c;
        auto *mime = new QMimeData;
        vp::Pasteboard::setPropertyList(mime, QStringLiteral("ContactXMLIndexType"),
                                        KTCMContactIndexPayload::forContacts(contacts));
        return mime;
    });
    // Passes the user's selection on to the book. Changes made while m_syncing is set came from
    // the book and must not be sent back to it.
    connect(m_controller, &vp::ArrayController::selectionChanged, this, [this] {
        if (m_syncing)
            return;
        QList<ContactXMLItem *> selected;
        for (const QVariant &o : m_controller->selectedObjects())
            if (ContactXMLItem *c = contactOf(o))
                selected << c;
        m_book->setSelectedContacts(selected);
    });
    // The callbacks capture this, so their observers are kept in m_observers and live no longer
    // than the table.
    auto &center = vp::NotificationCenter::defaultCenter();
    m_observers.push_back(center.observe(QString::fromLatin1(KTCMDocumentArrangedContactsChangedNotification), m_book,
                                         [this](const vp::Notification &) { reload(); }));
    m_observers.push_back(center.observe(QString::fromLatin1(KTCMDocumentAddressSelectionChangedNotification), m_book,
                                         [this](const vp::Notification &) {
                                             if (m_syncing)
                                                 return;
                                             // The flag keeps setSelectedObjects from echoing the
                                             // selection to the book through the handler above.
                                             // Without it the two sides could keep notifying each
                                             // other.
                                             m_syncing = true;
                                             QVariantList objects;
                                             for (ContactXMLItem *c : m_book->selectedContacts())
                                                 objects << QVariant::fromValue(static_cast<vp::ManagedObject *>(c));
                                             m_controller->setSelectedObjects(objects);
                                             m_syncing = false;
                                         }));
    // First fill, as the book may already hold contacts and a selection before any notification
    // arrives.
    reload();
}

KTCMContactNameTable::~KTCMContactNameTable() = default;

// Rebuilds the rows from the book's arranged contacts and then restores the book's selection. The
// book is the source for both, so nothing is saved from the table beforehand.
void KTCMContactNameTable::reload()
{
    // Stays set across both steps. Replacing the content can change the controller's selection,
    // and passing that on would overwrite the book's selection before it is read below.
    m_syncing = true;
    QVariantList content;
    for (ContactXMLItem *c : m_book->arrangedContacts())
        content << QVariant::fromValue(static_cast<vp::ManagedObject *>(c));
    // Content goes in before the selection, so that the contacts to select are already among the
    // rows. The cast to ManagedObject gives the variants the pointer type that contactOf reads
    // back.
    m_controller->setContent(content);
    QVariantList selected;
    for (ContactXMLItem *c : m_book->selectedContacts())
        selected << QVariant::fromValue(static_cast<vp::ManagedObject *>(c));
    m_controller->setSelectedObjects(selected);
    m_syncing = false;
}
