// Reading and setting up an address book, its contacts, groups and selection.
#include "KTCMAddressBook.h"

#include "SyncMultiValueIds.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "SyncMultiValueIds.h"
#include "KTCMContactDefaults.h"
#include "KTCMDuplicateFinder.h"
#include "KTCMFetch.h"
#include "KTCMGroupListUtil.h"
#include "KTCMManagedObjectContextUtil.h"
#include "KTCMModelSupport.h"
#include "KTCMPasswordHash.h"

#include "Classes/ContactManager/History/KTCMContact.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/Migration/KTMigrationUtilities.h"
#include "Classes/SearchCore/KTCMPredicUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/Store.h"
#include "KTCMShownItemLists.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace {

QString loc(const QString &key)
{
    return vp::localizedString(key);
}

vp::Error passwordError(const QString &displayName)
{
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 3000,
                     KTCMAddressBook::formatted(loc(QStringLiteral("can't read file")), displayName),
                     {{QString::fromLatin1(vp::LocalizedFailureReasonKey), QString(QLatin1String(""))}});
}

int currentYear()
{
    return vp::Clock::now().toTimeZone(QTimeZone("Asia/Tokyo")).date().year();
}

} // namespace

KTCMAddressBook::KTCMAddressBook() : m_documentUUID(QUuid::createUuid())
{
    KTCMPredicUtil::installMigrationHooks();
}

KTCMAddressBook::~KTCMAddressBook()
{
    if (m_context) {
        if (m_observer)
            m_context->notificationCenter().removeObserver(this);
        m_context->setUndoManager(nullptr);
    }
}

void KTCMAddressBook::makeEmpty()
{
    m_context = std::make_shared<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
    observeContext();
}

void KTCMAddressBook::observeContext()
{
    m_observer = 1;
    m_context->notificationCenter().addObserver(
        this, QString::fromLatin1(vp::ManagedObjectContextObjectsDidChangeNotification), m_context.get(),
        [this](const vp::Notification &n) { contextDidChange(n.userInfo); });
}

void KTCMAddressBook::contextDidChange(const QVariantMap &info)
{
    // Inserted or deleted contacts change the lists; any change may change
    // what a group shows.
    // The lists are read in place (never copied: after a large import they
    // hold millions of objects), and only until a contact is found.
    for (const char *key : {vp::InsertedObjectsKey, vp::DeletedObjectsKey}) {
        const QVariantList objects = info.value(QString::fromLatin1(key)).toList();
        for (const QVariant &v : objects)
            if (dynamic_cast<ContactXMLItem *>(v.value<vp::ManagedObject *>())) {
                m_contactsCache.reset();
                break;
            }
    }
    if (!m_contactsCache)
        m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(),
                                         [](ContactXMLItem *c) { return c->isDeleted() || !c->managedObjectContext(); }),
                          m_selection.end());
    postArrangedChanged({{QString::fromLatin1(KTCMDocumentContextChangesKey), info}});
}

void KTCMAddressBook::setPageSetup(const PageSetup &setup)
{
    m_pageSetup = setup;
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMMainWindowPrintInfoDidUpdate"), this);
}

void KTCMAddressBook::postArrangedChanged(const QVariantMap &userInfo)
{
    m_arrangedCache.reset();
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTCMDocumentArrangedContactsChangedNotification), this, userInfo);
}

namespace {

KTCMAddressBook::ImportReader &importReader()
{
    static KTCMAddressBook::ImportReader reader;
    return reader;
}

} // namespace

void KTCMAddressBook::setImportReader(ImportReader reader)
{
    importReader() = std::move(reader);
}

void KTCMAddressBook::adoptImportedFile(const QString &importedPath)
{
    m_migratedDisplayName = QFileInfo(importedPath).completeBaseName();
    m_path.clear();
    m_wasMigrated = true;
}

bool KTCMAddressBook::readFromFile(const QString &path, const QString &typeName, vp::Error *error)
{
    // Before the book is read: an interrupted save may have left the book
    // whole only beside it.
    offerLeftovers(path);
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), 257,
                               QStringLiteral("“%1” could not be opened because you don’t have permission to view it.")
                                   .arg(info.fileName()),
                               {{QString::fromLatin1(vp::FilePathErrorKey), path}});
        return false;
    }
    // Imported formats (comma and tab text, vCard, the XML address format and
    // the classic binary books) have readers of their own; until they are
    // there such a file is refused with a clear error.
    static const QStringList imported{QStringLiteral("CSV Text"), QStringLiteral("Tab Text"), QStringLiteral("vCard"),
                                      QStringLiteral("XML Address Data"),
                                      QStringLiteral("VarnoPellik Classic Address Book")};
    if (imported.contains(typeName) || typeName.contains(QLatin1String("text"), Qt::CaseInsensitive)) {
        if (importReader())
            if (const std::optional<bool> read = importReader()(*this, path, typeName, error))
                return *read;
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadUnknownError,
                               formatted(loc(QStringLiteral("can't read file")), info.fileName()) + QLatin1Char('\n') +
                                   loc(QStringLiteral("Import Format Not Available")),
                               {{QString::fromLatin1(vp::FilePathErrorKey), path}});
        return false;
    }
    if (!readNative(path, error))
        return false;
    if (info.fileName().section(QLatin1Char('.'), -1) != QLatin1String("vrb29") ||
        !info.fileName().contains(QLatin1Char('.'))) {
        m_migratedDisplayName = info.completeBaseName();
        m_path.clear();
        m_wasMigrated = true;
    } else {
        m_path = info.absoluteFilePath();
        rememberFileStamp();
    }
    return true;
}

bool KTCMAddressBook::readNative(const QString &path, vp::Error *error)
{
    int fileVersion = -1;
    vp::Error e;
    if (!KTMigrationUtilities::checkVersion(path, CurrentVersion, &fileVersion, &e)) {
        if (error)
            *error = !e.isNull() ? e
                                 : vp::Error(QString::fromLatin1(vp::KTErrorDomain), 3001,
                                             loc(QStringLiteral("file version was newer than current version")));
        return false;
    }
    const bool migrates = fileVersion >= 0 && fileVersion < CurrentVersion;
    // An older book is asked for its password before the migration; a current
    // one after its store is open, so the file is read once.
    if (migrates && !checkPassword(path, error))
        return false;
    if (migrates) {
        KTCMContactListMigrationManager manager(path);
        int status = 0;
        m_context = manager.migrate(&status);
        if (!m_context) {
            if (error)
                *error = vp::Error(QString::fromLatin1(vp::KTErrorDomain), status,
                                   formatted(loc(QStringLiteral("can't read file")), QFileInfo(path).fileName()) +
                                       QLatin1Char(' ') + KTMigrationManager::messageForStatus(status));
            return false;
        }
        m_openedVersion = fileVersion;
        KTCMContactDefaults::setupContactItemsOrderWithContext(m_context.get());
        KTCMWindowStatus::initOldVersionWindowStatus(m_context.get());
        KTCMWindowStatus::initCardWindowStatus(m_context.get());
        if (fileVersion <= 2)
            KTCMGroupListUtil::convertFirstGroupLayout(m_context.get());
        if (fileVersion <= 7)
            KTCMGroupListUtil::convertOneSystemGroupLayout(m_context.get());
    } else {
        m_context = std::make_shared<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
        vp::StoreOptions options;
        // An on-disk rollback journal: a kill during a save leaves the old book.
        options.sqliteJournalMode = QStringLiteral("DELETE");
        if (!m_context->addStore(vp::StoreType::SQLite, path, options, error)) {
            m_context.reset();
            return false;
        }
        if (!checkStoredPassword(passwordStringOfContext(*m_context), path, error)) {
            m_context.reset();
            return false;
        }
    }
    observeContext();
    KTCMWindowStatus::setDefaultValues(m_context.get());
    {
        KTCMModel::StampingSuspender stamping;
        for (vp::ManagedObject *o : m_context->fetch(ContactXMLItem::entityName()))
            KTCMContactDefaults::setContactXMLItemDefaultValues(static_cast<ContactXMLItem *>(o));
    }
    m_passwordVerified = true;
    if (KTCMManagedObjectContextUtil::isPrintStatusOnMocPrintStatus(m_context.get(), 3) && m_delegate &&
        m_delegate->confirmClearPrintedOnOpen())
        m_clearPrintedAfterLoad = true;
    return true;
}

QString KTCMAddressBook::passwordStringOfFile(const QString &path)
{
    int fileVersion = -1;
    if (!KTMigrationUtilities::checkVersion(path, CurrentVersion, &fileVersion, nullptr))
        return {};
    auto model = fileVersion < 0 ? KTCMContactListMigrationManager::latestManagedObjectModel()
                                 : KTCMContactListMigrationManager::managedObjectModelForVersion(fileVersion);
    if (!model)
        return {};
    vp::ManagedObjectContext ctx(model);
    vp::StoreOptions options;
    options.readOnly = true;
    options.ignoreModelVersion = true;
    if (!ctx.addStore(vp::StoreType::SQLite, path, options, nullptr))
        return {};
    return passwordStringOfContext(ctx);
}

QString KTCMAddressBook::passwordStringOfContext(vp::ManagedObjectContext &context)
{
    for (vp::ManagedObject *o : context.fetch(QStringLiteral("ContactXML"))) {
        const QString p = o->valueForKey(QStringLiteral("password")).toString();
        if (!p.isEmpty())
            return p;
    }
    return {};
}

bool KTCMAddressBook::checkPassword(const QString &path, vp::Error *error)
{
    return m_isInRevert || checkStoredPassword(passwordStringOfFile(path), path, error);
}

bool KTCMAddressBook::checkStoredPassword(const QString &stored, const QString &path, vp::Error *error)
{
    if (m_isInRevert)
        return true;
    if (stored.isEmpty())
        return true;
    const QString name = QFileInfo(path).completeBaseName();
    // A password value this program would not write: the book is damaged,
    // and no attempt is made with its parameters.
    if (!KTCMPasswordHash::isWellFormed(stored)) {
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError,
                               KTCMAddressBook::formatted(loc(QStringLiteral("can't read file")), name),
                               {{QString::fromLatin1(vp::LocalizedFailureReasonKey),
                                 QStringLiteral("The password of the address book is damaged.")}});
        return false;
    }
    if (!m_answeredPassword.isEmpty() && stored == m_answeredPassword)
        return true;
    for (;;) {
        const std::optional<QString> entry = m_delegate ? m_delegate->askPassword(name) : std::nullopt;
        if (!entry) {
            if (error)
                *error = passwordError(name);
            return false;
        }
        if (KTCMPasswordHash::verify(*entry, stored))
            return true;
    }
}

QString KTCMAddressBook::backupIdentifier() const
{
    const vp::PersistentStore *store = m_context ? m_context->store() : nullptr;
    return store ? store->identifier() : QString();
}

bool KTCMAddressBook::hasPassword() const
{
    return !m_path.isEmpty() && !passwordStringOfFile(m_path).isEmpty();
}

QString KTCMAddressBook::storedPassword() const
{
    const ContactXML *r = root();
    return r ? r->valueForKey(QStringLiteral("password")).toString() : QString();
}

void KTCMAddressBook::changePassword(const QString &password)
{
    ContactXML *r = root();
    if (!r)
        return;
    m_undo->performWithoutUndoRegistration(
        [&] { r->setValueForKey(KTCMPasswordHash::hash(password), QStringLiteral("password")); });
    updateChangeCount(KTCMUndoManager::ChangeDone);
}

void KTCMAddressBook::makeUntitledCopy(const QString &name)
{
    m_path.clear();
    m_migratedDisplayName = name;
    m_documentUUID = QUuid::createUuid();
    m_fileHoldsAutosave = false;
    m_changeCount = qMax(m_changeCount, 1);
}

void KTCMAddressBook::adoptFileAfterRestore(const QString &ownPath, bool fileHoldsAutosave)
{
    m_path = QFileInfo(ownPath).absoluteFilePath();
    m_migratedDisplayName.clear();
    m_wasMigrated = false;
    rememberFileStamp();
    m_fileHoldsAutosave = fileHoldsAutosave;
    m_changeCount = qMax(m_changeCount, 1);
}

QString KTCMAddressBook::displayName() const
{
    if (!m_path.isEmpty())
        return QFileInfo(m_path).completeBaseName();
    if (!m_migratedDisplayName.isEmpty())
        return m_migratedDisplayName;
    return loc(QStringLiteral("Untitled"));
}

void KTCMAddressBook::updateChangeCount(KTCMUndoManager::ChangeKind kind)
{
    m_changeCount += kind == KTCMUndoManager::ChangeUndone ? -1 : 1;
    if (kind != KTCMUndoManager::ChangeDone) {
        // Undo and redo bring contacts back or take them away.
        m_contactsCache.reset();
        postArrangedChanged();
    }
}

QString KTCMAddressBook::commonFolderPath(const QString &commonFolder, const QString &uniqueID)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (commonFolder.isEmpty() || !uuid.match(uniqueID).hasMatch())
        return {};
    return QDir(commonFolder).filePath(uniqueID);
}

QString KTCMAddressBook::formatted(const QString &text, const QString &argument)
{
    return text.contains(QLatin1String("%@")) ? QString(text).replace(QStringLiteral("%@"), argument) : text;
}

ContactXML *KTCMAddressBook::root() const
{
    if (!m_context)
        return nullptr;
    const QList<vp::ManagedObject *> roots = m_context->fetch(ContactXML::entityName());
    return roots.isEmpty() ? nullptr : static_cast<ContactXML *>(roots.last());
}

bool KTCMAddressBook::makeRootIfMissing()
{
    if (!m_context)
        makeEmpty();
    if (root())
        return false;
    vp::ManagedObjectContext *moc = m_context.get();
    auto *r = moc->insertNewObject<ContactXML>(ContactXML::entityName());
    const QDateTime now = vp::Clock::now();
    r->setDateOfCreation(now);
    r->setLastUpdate(now);
    r->setValueForKey(15, QStringLiteral("majorVersion"));
    r->setValueForKey(0, QStringLiteral("minorVersion"));
    r->setValueForKey(currentYear(), QStringLiteral("nowYear"));
    r->setUniqueID(KTCMModel::newUUIDString());
    KTCMWindowStatus::setDefaultValues(moc);
    return true;
}

void KTCMAddressBook::setupAfterLoad()
{
    if (!m_context)
        makeEmpty();
    vp::ManagedObjectContext *moc = m_context.get();
    m_isNewDocument = makeRootIfMissing();
    if (KTCMGroupListUtil::groups(moc).isEmpty()) {
        KTCMGroupListUtil::makeDefaultSysGroup(moc);
        KTCMGroupListUtil::makeDefaultSmartGroup(moc);
    }
    // Record numbers 1..n in the stored order, so gaps and repeats disappear.
    {
        KTCMModel::StampingSuspender stamping;
        qint64 n = 0;
        for (vp::ManagedObject *o : moc->fetch(ContactXMLItem::entityName()))
            static_cast<ContactXMLItem *>(o)->setRecordNumber(++n);
    }
    m_contactsCache.reset();
    moc->processPendingChanges();
    m_undo = std::make_unique<KTCMUndoManager>();
    m_undo->setChangeCountHandler([this](KTCMUndoManager::ChangeKind k) { updateChangeCount(k); });
    moc->setUndoManager(m_undo.get());
    m_undo->removeAllActions();
    if (GroupInfItem *all = KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, moc))
        m_selectedGroupID = all->groupIDValue();
    KTCMListWindowLayout layout;
    if (KTCMWindowStatus::loadListWindowStatus(moc, &layout) && KTCMGroupListUtil::findGroupInfItemByID(layout.selectedGroupID, moc))
        m_selectedGroupID = layout.selectedGroupID;
    // Opening in a new year saves the book as it is (with its backups) and
    // then moves the greeting year; a migrated book moves without the save.
    advanceGreetingYearIfNeeded();
    // A migrated or imported book is unsaved in the current format.
    if (m_wasMigrated)
        m_changeCount = qMax(m_changeCount, 1);
    if (m_clearPrintedAfterLoad) {
        m_clearPrintedAfterLoad = false;
        clearAllPrintStatus();
    }
    m_undo->processEndOfEvent();
    m_undo->removeAllActions();
    postArrangedChanged();
}

bool KTCMAddressBook::advanceGreetingYearIfNeeded()
{
    const int y = currentYear();
    ContactXML *r = root();
    if (!r)
        return false;
    const int b = r->valueForKey(QStringLiteral("nowYear")).toInt();
    const int changes = m_changeCount;
    bool moved = false;
    if (b > 0 && b < y) {
        // The file of last year is written first, so that its backups keep
        // the book as it was; the move itself is no change the user has to save.
        if (!m_wasMigrated && !m_path.isEmpty()) {
            vp::Error error;
            if (!save(SaveOperation::Save, m_path, &error))
                qWarning("The book could not be saved before its greeting year moved on: %s",
                         qPrintable(error.localizedDescription()));
        }
    }
    m_undo->performWithoutUndoRegistration([&] {
        // The legacy columns and the reference year move together; a year
        // set back or missing never shifts them.
        moved = KTCMContact::updateHistory(r, y, KTCMContact::isRollOverEnabled()) != KTCMContact::RollOver::Unchanged;
        // Every contact has its greeting entries for each category and year.
        KTCMHistoryDataManager::updateHistory(r, m_undo.get(), y);
        m_context->processPendingChanges();
    });
    m_changeCount = changes;
    return moved;
}

void KTCMAddressBook::updateLastUpdateOfContactXML()
{
    ContactXML *r = root();
    if (!r)
        return;
    const QTimeZone jst("Asia/Tokyo");
    const QDateTime now = vp::Clock::now();
    const QDateTime last = r->lastUpdate();
    if (last.isValid() && last.toTimeZone(jst).date() == now.toTimeZone(jst).date())
        return;
    r->setLastUpdate(now);
}

QList<ContactXMLItem *> KTCMAddressBook::contacts() const
{
    if (!m_context)
        return {};
    if (!m_contactsCache) {
        QList<ContactXMLItem *> list;
        for (vp::ManagedObject *o : m_context->fetch(ContactXMLItem::entityName()))
            if (!o->isDeleted())
                list << static_cast<ContactXMLItem *>(o);
        std::stable_sort(list.begin(), list.end(), [](const ContactXMLItem *a, const ContactXMLItem *b) {
            return a->recordNumber() < b->recordNumber();
        });
        m_contactsCache = list;
    }
    return *m_contactsCache;
}

QList<ContactXMLItem *> KTCMAddressBook::arrangedContacts() const
{
    if (!m_arrangedCache) {
        const ContactXML *r = root();
        const int baseYear = r ? r->valueForKey(QStringLiteral("nowYear")).toInt() : 0;
        const vp::Predicate p = KTCMGroupListUtil::predicateForGroup(selectedGroup(), m_filter, baseYear);
        QList<ContactXMLItem *> out;
        for (ContactXMLItem *c : contacts())
            if (p.evaluate(QVariant::fromValue(static_cast<vp::ManagedObject *>(c))))
                out << c;
        m_arrangedCache = out;
    }
    return *m_arrangedCache;
}

void KTCMAddressBook::resortContacts()
{
    m_contactsCache.reset();
    postArrangedChanged();
}

void KTCMAddressBook::setFilterPredicate(const vp::Predicate &filter)
{
    m_filter = filter;
    postArrangedChanged();
}

GroupInfItem *KTCMAddressBook::selectedGroup() const
{
    if (!m_context)
        return nullptr;
    if (isSearchGroupSelected())
        return searchGroup();
    if (GroupInfItem *g = KTCMGroupListUtil::findGroupInfItemByID(m_selectedGroupID, m_context.get()))
        return g;
    const QList<GroupInfItem *> all = KTCMGroupListUtil::groups(m_context.get());
    return all.isEmpty() ? nullptr : all.first();
}

void KTCMAddressBook::selectGroup(GroupInfItem *group)
{
    if (!group)
        return;
    if (group == m_searchGroup) {
        m_searchGroupSelected = true;
        postArrangedChanged();
        keepSelectionOfArranged();
        return;
    }
    m_searchGroupSelected = false;
    m_selectedGroupID = group->groupIDValue();
    const int division = KTCMGroupListUtil::divisionOfSystemGroup(group);
    const bool notify = division == KTCMGroupListUtil::Unclassified || division == KTCMGroupListUtil::Duplicates;
    auto &center = vp::NotificationCenter::defaultCenter();
    if (notify)
        center.postNotification(QString::fromLatin1(KTCMStartSearchNotification), this);
    if (division == KTCMGroupListUtil::Duplicates)
        KTCMDuplicateFinder::findDuplicates(contacts());
    postArrangedChanged();
    keepSelectionOfArranged();
    if (notify)
        center.postNotification(QString::fromLatin1(KTCMEndSearchNotification), this);
}


void KTCMAddressBook::findDuplicates()
{
    KTCMDuplicateFinder::findDuplicates(contacts());
    postArrangedChanged();
}

void KTCMAddressBook::keepSelectionOfArranged()
{
    // A contact the chosen group does not show is no longer selected: the
    // card shows nothing of it and no command acts on it unseen.
    if (m_selection.isEmpty())
        return;
    const QList<ContactXMLItem *> shown = arrangedContacts();
    const QSet<ContactXMLItem *> shownSet(shown.begin(), shown.end());
    QList<ContactXMLItem *> kept;
    for (ContactXMLItem *c : m_selection)
        if (shownSet.contains(c))
            kept << c;
    setSelectedContacts(kept);
}

QList<ContactXMLItem *> KTCMAddressBook::selectedContacts() const
{
    return m_selection;
}

void KTCMAddressBook::setSelectedContacts(const QList<ContactXMLItem *> &list)
{
    if (list == m_selection)
        return;
    m_selection = list;
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTCMDocumentAddressSelectionChangedNotification), this);
}

ContactXMLItem *KTCMAddressBook::addRecord()
{
    m_isAdding = true;
    m_undo->beginUndoGrouping();
    m_undo->setActionName(vp::localizedString(QStringLiteral("KTCM Add Item"), QStringLiteral("UndoStrings")));
    const int count = int(contacts().size());
    ContactXMLItem *c = KTCMContactDefaults::newRecord(m_context.get(), count);
    // A new contact has its greeting entries, wherever it was added from.
    if (c)
        KTCMHistoryDataManager::fillHistoryContactXMLItem(c, currentYear());
    GroupInfItem *g = selectedGroup();
    if (c && g && (g->groupTypeIDValue() == GroupInfItem::Tag || g->groupTypeIDValue() == GroupInfItem::Folder))
        KTCMGroupListUtil::assignContactToGroup(c, g);
    m_context->processPendingChanges();
    m_undo->endUndoGrouping();
    if (c)
        vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(KTCMAddContactXMLItemNotification), c);
    m_isAdding = false;
    return c;
}

void KTCMAddressBook::deleteContacts(const QList<ContactXMLItem *> &list)
{
    if (list.isEmpty())
        return;
    m_undo->beginUndoGrouping();
    m_undo->setActionName(vp::localizedString(QStringLiteral("KTCM Del Item"), QStringLiteral("UndoStrings")));
    for (ContactXMLItem *c : list)
        if (c && !c->isDeleted())
            m_context->deleteObject(c);
    m_context->processPendingChanges();
    m_undo->endUndoGrouping();
}

void KTCMAddressBook::clearAllPrintStatus()
{
    m_undo->beginUndoGrouping();
    m_undo->setActionName(vp::localizedString(QStringLiteral("KTCM Clear Printed"), QStringLiteral("UndoStrings")));
    KTCMManagedObjectContextUtil::changePrintStatusOnMoc(m_context.get(), 3, 1);
    m_context->processPendingChanges();
    m_undo->endUndoGrouping();
}

bool KTCMAddressBook::validateClearAllPrintStatusPrinted() const
{
    return m_context && KTCMManagedObjectContextUtil::isPrintStatusOnMocPrintStatus(m_context.get(), 3);
}

void KTCMAddressBook::setValueOnContacts(const QList<ContactXMLItem *> &list, const QString &key, const QVariant &value)
{
    for (ContactXMLItem *c : list)
        if (c && !c->isDeleted())
            c->setValueForKey(value, key);
    m_context->processPendingChanges();
}

void KTCMAddressBook::exchangeAddresses(const QList<ContactXMLItem *> &list, int a, int b)
{
    static const char *prefixes[] = {"home", "office", "etc"};
    static const char *suffixes[] = {"PostCode",      "SpecialNum",          "AddressLine1", "AddressLine2",
                                     "AddressLine3",  "PhoneItems",          "InstantMessageItems",
                                     "EMailItems",    "UrlItems",            "NearestStation", "SocialItems"};
    if (a < 0 || a > 2 || b < 0 || b > 2 || a == b)
        return;
    m_undo->beginUndoGrouping();
    m_undo->setActionName(vp::localizedString(QStringLiteral("KTCM Exchange Address"), QStringLiteral("UndoStrings")));
    for (ContactXMLItem *c : list) {
        if (!c || c->isDeleted())
            continue;
        // The identifiers the Contacts sync keeps for the contact's rows no
        // longer fit once the rows change place: they start afresh.
        if (auto *ids = dynamic_cast<SyncMultiValueIds *>(c->toOne(QStringLiteral("syncMultiValueIds"))))
            ids->resetIds();
        for (const char *suffix : suffixes) {
            const QString ka = QString::fromLatin1(prefixes[a]) + QString::fromLatin1(suffix);
            const QString kb = QString::fromLatin1(prefixes[b]) + QString::fromLatin1(suffix);
            const QVariant va = c->valueForKey(ka), vb = c->valueForKey(kb);
            c->setValueForKey(va, kb);
            c->setValueForKey(vb, ka);
        }
        KTCMShownItemLists::swapContactItemsOrderWithLocationForLocation(c, ContactXMLItem::locationTypeStr(a),
                                                        ContactXMLItem::locationTypeStr(b));
    }
    m_context->processPendingChanges();
    m_undo->endUndoGrouping();
}

void KTCMAddressBook::groupsDidChange()
{
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(KTCMDocumentGroupsChangedNotification),
                                                             this);
    postArrangedChanged();
}

void KTCMAddressBook::rememberFileStamp()
{
    const QFileInfo info(m_path);
    m_fileModified = info.lastModified();
    m_fileSize = info.size();
}

bool KTCMAddressBook::fileChangedOnDisk() const
{
    if (m_path.isEmpty())
        return false;
    const QFileInfo info(m_path);
    if (!info.exists())
        return false;
    return info.lastModified() != m_fileModified || info.size() != m_fileSize;
}

namespace {
// A localised title with its "%1$d" year and "%2$@" category name filled in.
QString formattedTitle(const QString &key, int year, const QString &categoryName = {})
{
    QString text = vp::localizedString(key);
    text.replace(QStringLiteral("%1$d"), QString::number(year)).replace(QStringLiteral("%2$@"), categoryName);
    return text;
}
} // namespace

QMap<QString, QString> KTCMAddressBook::customItemNames() const
{
    QMap<QString, QString> names;
    if (!m_context)
        return names;
    const auto records = KTCMFetch::fetchAllWithMoc(m_context.get(), QStringLiteral("CustomItemName"));
    for (const vp::ManagedObject *r : records.value_or(QList<vp::ManagedObject *>()))
        names.insert(r->valueForKey(QStringLiteral("identifier")).toString(),
                     r->valueForKey(QStringLiteral("name")).toString());
    return names;
}

QString KTCMAddressBook::itemNameFromIdentifier(const QString &identifier) const
{
    if (const QString name = customItemNames().value(identifier); !name.isEmpty())
        return name;
    const int currentYear = KTCMHistoryDataManager::identifierBaseYear(m_context.get());
    if (identifier.startsWith(QLatin1String("rireki")))
        return formattedTitle(identifier, KTCMHistoryDataManager::getYearFromIdentifier(identifier, currentYear));
    if (identifier.startsWith(QLatin1String("greeting")) && identifier.size() > 3) {
        // "greeting" + side + kind + a year suffix such as "+01"; user-defined
        // kinds are "Custom" n or "CustomMemo" n and bring their category's name.
        const QString base = identifier.left(identifier.size() - 3);
        const int year = KTCMHistoryDataManager::getYearFromIdentifier(identifier, currentYear);
        const qsizetype custom = base.indexOf(QLatin1String("Custom"));
        if (custom < 0)
            return formattedTitle(base, year);
        const qsizetype memo = base.indexOf(QLatin1String("Memo"), custom);
        const qsizetype numberAt = memo >= 0 ? memo + 4 : custom + 6;
        const QString name =
            KTCMHistoryDataManager::customGreetingCategoryNameFromNumberString(base.mid(numberAt), m_context.get());
        return formattedTitle(base.left(numberAt), year, name);
    }
    return vp::localizedString(identifier);
}
