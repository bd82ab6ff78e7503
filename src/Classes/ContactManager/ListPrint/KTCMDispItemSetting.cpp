// Loading and saving the contact list's columns of a view.
#include "KTCMDispItemSetting.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "ContactXML.h"
#include "KTCMFetch.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObject.h"

#include <QCoreApplication>

namespace {

// The book's windows hear of every save, undo and redo of its columns once
// the step has run as a whole (the store's own undo restores the lists).
void registerBookNotification(KTCMAddressBook *book)
{
    book->undoManager()->registerUndo(book, [book] {
        // The step registers itself anew whenever it runs; a single registration would post for
        // the first undo and then fall silent.
        registerBookNotification(book);
        // The queued call waits for the event loop, so observers do not read the columns while
        // other steps of the same group are still to run.
        QMetaObject::invokeMethod(
            qApp, [book] {
                vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMDisplayItemDidSave"), book);
            },
            Qt::QueuedConnection);
    });
}

} // namespace

QStringList KTCMDispItemSetting::nameItemIdentifiers() const
{
    // These identifiers are also what gets stored in column lists and custom-name records, so a
    // changed spelling would no longer match saved data. "checkMark" is also tested by
    // KTCMDispItem::editable().
    static const QStringList table = {
        u"checkMark"_qs, u"printStatus"_qs, u"defaultPrintTargetLocation"_qs, u"compName"_qs,
        u"fullnameAndOrganization"_qs, u"lastName"_qs, u"firstName"_qs, u"compNamePronunciation"_qs,
        u"lastNamePronunciation"_qs, u"firstNamePronunciation"_qs, u"jointNameItems"_qs, u"middleName"_qs,
        u"middleNamePronunciation"_qs, u"formerName"_qs, u"nickName"_qs, u"organizationName"_qs,
        u"organizationNamePronunciation"_qs, u"departmentLine1"_qs, u"departmentLine2"_qs, u"jobTitle"_qs};
    return table;
}

QStringList KTCMDispItemSetting::addressItemIdentifiers() const
{
    static const QStringList table = {
        u"postCode"_qs,         u"addressLine1"_qs,     u"addressLine2"_qs,     u"addressLine3"_qs,
        u"homePostCode"_qs,     u"homeAddressLine1"_qs, u"homeAddressLine2"_qs, u"homeAddressLine3"_qs,
        u"officePostCode"_qs,   u"officeAddressLine1"_qs, u"officeAddressLine2"_qs, u"officeAddressLine3"_qs,
        u"etcPostCode"_qs,      u"etcAddressLine1"_qs,  u"etcAddressLine2"_qs,  u"etcAddressLine3"_qs};
    return table;
}

QStringList KTCMDispItemSetting::contactsItemIdentifiers() const
{
    // Built once, on the first call: six general entries, then the same six kinds for three
    // prefixes, 24 in all. "home" and "PhoneItems" make "homePhoneItems". The general entries are
    // spelled out because they start in lower case and their fax is "defaultFax".
    static const QStringList table = [] {
        QStringList t = {u"phoneItems"_qs, u"defaultFax"_qs, u"eMailItems"_qs, u"instantMessageItems"_qs,
                         u"urlItems"_qs, u"socialItems"_qs};
        for (const QString &prefix : {u"home"_qs, u"office"_qs, u"etc"_qs})
            t << prefix + u"PhoneItems"_qs << prefix + u"Fax"_qs << prefix + u"EMailItems"_qs
              << prefix + u"InstantMessageItems"_qs << prefix + u"UrlItems"_qs << prefix + u"SocialItems"_qs;
        return t;
    }();
    return table;
}

QStringList KTCMDispItemSetting::infoItemIdentifiers() const
{
    static const QStringList table = {u"folder"_qs,    u"dateOfBirth"_qs, u"bloodType"_qs,  u"hobby"_qs,
                                      u"personality"_qs, u"memoLine1"_qs, u"memoLine2"_qs,  u"memoLine3"_qs,
                                      u"memoLine4"_qs, u"memoLine5"_qs,   u"dateOfCreation"_qs, u"lastUpdate"_qs};
    return table;
}

QString KTCMDispItemSetting::viewTypeIdentifierForViewType(int viewType)
{
    // The position is the view type, so reordering would make a view load another view's columns:
    // 1 gives "greeting", while -1 and 6 give a null string, which loadForViewType() treats as no
    // view.
    static const QStringList ids = {u"varno"_qs,      u"greeting"_qs,   u"gift"_qs,
                                    u"appointment"_qs, u"invitation"_qs, u"communicationlog"_qs};
    return viewType >= 0 && viewType < ids.size() ? ids.at(viewType) : QString();
}

QMap<QString, QString> KTCMDispItemSetting::storedCustomNames() const
{
    return m_book ? m_book->customItemNames() : QMap<QString, QString>();
}

void KTCMDispItemSetting::loadForViewType(const QString &viewMode)
{
    // Names come from the book again, so renames not yet saved are dropped.
    m_customNames = storedCustomNames();
    m_displayItems.clear();
    // save() and apply() write under this key, so a load has to come before a save.
    m_viewMode = viewMode;
    QList<KTCMDispItem> items;
    // No view, no book, no root or no stored list all lead to an empty column list, which is still
    // passed to setDisplayItems().
    if (!viewMode.isEmpty() && m_book && m_book->root())
        items = dispItemsFromIdentifiers(m_book->root()->displayItemsForKey(viewMode).value_or(QStringList()));
    setDisplayItems(items);
}

void KTCMDispItemSetting::save()
{
    // Without a loaded view there is no key to store under, and nothing is written or posted.
    if (!m_book || !m_book->root() || m_viewMode.isEmpty())
        return;
    SaveInfo info;
    // The old values have to be read before apply() overwrites them; apply() itself uses just the
    // new ones.
    info.oldDispItems = m_book->root()->displayItemsForKey(m_viewMode).value_or(QStringList());
    info.oldCustomNames = storedCustomNames();
    info.dispItems = displayItemIdentifiers();
    info.customNames = m_customNames;
    vp::UndoManager *undo = m_book->undoManager();
    // One group makes the column list and the custom names a single step for the user to undo.
    undo->beginUndoGrouping();
    undo->setActionName(vp::localizedString(QStringLiteral("KTCM Change Display Item"), QStringLiteral("UndoStrings")));
    // The key is the same whichever view is saved, so it holds the columns saved last, not one
    // list per view.
    vp::UserDefaults::standard().setObject(info.dispItems, QStringLiteral("KTCMv1600DisplayItemList_ForAllGroupType"));
    vp::UserDefaults::standard().synchronize();
    // Registered inside the group, so undoing the save also runs the notification step.
    registerBookNotification(m_book);
    apply(info);
    undo->endUndoGrouping();
    // Posted after the group is closed, with the book as sender; apply() has already posted the
    // same name with this setting as sender.
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMDisplayItemDidSave"), m_book);
}

void KTCMDispItemSetting::apply(const SaveInfo &info)
{
    // The list goes through the object store (whose undo brings it back);
    // the custom names are replaced as a whole.
    if (!m_book || !m_book->root())
        return;
    // The list is stored for this view alone, whereas the custom names below carry no view and so
    // hold for the whole book.
    m_book->root()->setDisplayItemsForKey(info.dispItems, m_viewMode);
    vp::ManagedObjectContext *context = m_book->managedObjectContext();
    // Existing records are deleted before new ones are made, so a name the user took back
    // disappears and a kept one is not stored twice.
    const auto records = KTCMFetch::fetchAllWithMoc(context, QStringLiteral("CustomItemName"));
    for (vp::ManagedObject *r : records.value_or(QList<vp::ManagedObject *>()))
        context->deleteObject(r);
    // One record per custom name: an entry "hobby" with "Interests" becomes a record with that
    // identifier and name.
    for (auto it = info.customNames.begin(); it != info.customNames.end(); ++it) {
        vp::ManagedObject *r = KTCMFetch::objectWithManagedObjectContext(context, QStringLiteral("CustomItemName"));
        // If a record cannot be made, the remaining names are skipped, but the notification below
        // is still posted.
        if (!r)
            break;
        r->setValueForKey(it.key(), QStringLiteral("identifier"));
        r->setValueForKey(it.value(), QStringLiteral("name"));
    }
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMDisplayItemDidSave"), this);
}
