// Setting up an address book, the commands on its contacts, and the
// operations its parts carry out.
#include "KTCMAddressBook.h"

#include "KTCMBookBackups.h"
#include "KTCMBookFile.h"
#include "KTCMBookPassword.h"
#include "KTCMBookReader.h"
#include "KTCMBookSaver.h"
#include "KTCMBookSearchGroup.h"
#include "KTCMBookViewState.h"
#include "KTCMItemDefaultsSteps.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "CustomItemNameBase.h"
#include "GroupInfItem.h"
#include "SyncMultiValueIds.h"
#include "KTCMContactDefaults.h"
#include "KTCMFetch.h"
#include "KTCMGroupListUtil.h"
#include "KTCMManagedObjectContextUtil.h"
#include "KTCMModelSupport.h"

#include "Classes/ContactManager/History/KTCMContact.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/SearchCore/KTCMPredicUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "KTCMShownItemLists.h"

#include <QDir>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTimer>

#include <utility>

// The update of the greeting history under way: the save first when the
// year lags, then the roll-over's steps.
struct KTCMAddressBook::GreetingYearMove {
    int year = 0;
    bool saveFirst = false;
    bool itemDefaultsWait = false;
    std::unique_ptr<KTCMRollOverSteps> steps;
    bool moved = false;
    // After a read, the shown contacts are worked out once, after the last
    // step, not after each (a big book's every turn would go over every contact).
    std::shared_ptr<void> arrangedHold;
};

namespace {

int currentYear()
{
    return vp::Clock::now().toTimeZone(QTimeZone("Asia/Tokyo")).date().year();
}

} // namespace

KTCMAddressBook::KTCMAddressBook()
    : m_file(std::make_unique<KTCMBookFile>()), m_reader(std::make_unique<KTCMBookReader>(*this)),
      m_password(std::make_unique<KTCMBookPassword>(*this)), m_backups(std::make_unique<KTCMBookBackups>(*this)),
      m_saver(std::make_unique<KTCMBookSaver>(*this)), m_view(std::make_unique<KTCMBookViewState>(*this)),
      m_search(std::make_unique<KTCMBookSearchGroup>(*this))
{
    KTCMPredicUtil::installMigrationHooks();
}

KTCMAddressBook::~KTCMAddressBook()
{
    if (m_context) {
        m_context->notificationCenter().removeObserver(this);
        m_view->stopObserving(*m_context);
        m_context->setUndoManager(nullptr);
    }
}

void KTCMAddressBook::makeEmpty()
{
    m_context = std::make_shared<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
    m_view->observe(*m_context);
}

void KTCMAddressBook::setPageSetup(const PageSetup &setup)
{
    m_pageSetup = setup;
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMMainWindowPrintInfoDidUpdate"), this);
}

bool KTCMAddressBook::readFromFile(const QString &path, const QString &typeName, vp::Error *error)
{
    return m_reader->readFromFile(path, typeName, error);
}

bool KTCMAddressBook::save(SaveOperation op, const QString &path, vp::Error *error,
                           const std::optional<QString> &newPassword)
{
    // What is saved has every default the open gives.
    m_reader->finishItemDefaults();
    return m_saver->save(op, path, error, newPassword);
}

void KTCMAddressBook::updateChangeCount(KTCMUndoManager::ChangeKind kind)
{
    m_file->countChange(kind);
    if (m_file->isEdited())
        m_backups->bookChanged();
    if (kind != KTCMUndoManager::ChangeDone) {
        // Undo and redo bring contacts back or take them away.
        m_view->forgetContacts();
        m_view->postArrangedChanged();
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
    m_file->setIsNewDocument(makeRootIfMissing());
    if (KTCMGroupListUtil::groups(moc).isEmpty()) {
        KTCMGroupListUtil::makeDefaultSysGroup(moc);
        KTCMGroupListUtil::makeDefaultSmartGroup(moc);
    }
    if (isLoadingContacts()) {
        // The contacts' set-up runs with their read, whatever asks for them
        // first; the observers hear of them from the event loop.
        moc->setDeferredLoadHandler([this] {
            if (m_undo)
                m_undo->disableUndoRegistration();
            setupContacts();
            if (m_undo)
                m_undo->enableUndoRegistration();
        });
        moc->notificationCenter().addObserver(
            this, QString::fromLatin1(vp::ManagedObjectContextDidLoadDeferredObjectsNotification), moc,
            [this](const vp::Notification &) { contactsDidLoad(false); });
    } else {
        setupContacts();
        tellSkippedReferences();
    }
    m_view->forgetContacts();
    moc->processPendingChanges();
    m_undo = std::make_unique<KTCMUndoManager>();
    m_undo->setChangeCountHandler([this](KTCMUndoManager::ChangeKind k) { updateChangeCount(k); });
    moc->setUndoManager(m_undo.get());
    m_undo->removeAllActions();
    if (GroupInfItem *all = KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, moc))
        m_view->setSelectedGroupID(all->groupIDValue());
    KTCMListWindowLayout layout;
    if (KTCMWindowStatus::loadListWindowStatus(moc, &layout) && KTCMGroupListUtil::findGroupInfItemByID(layout.selectedGroupID, moc))
        m_view->setSelectedGroupID(layout.selectedGroupID);
    // Opening in a new year saves the book as it is (with its backups) and
    // then moves the greeting year; a migrated book moves without the save.
    advanceGreetingYearIfNeeded();
    // A migrated or imported book is unsaved in the current format.
    if (m_file->wasMigrated())
        m_file->markUnsaved();
    if (m_reader->takeClearPrintedRequest())
        clearAllPrintStatus();
    m_undo->processEndOfEvent();
    m_undo->removeAllActions();
    m_view->postArrangedChanged();
}

void KTCMAddressBook::setupContacts()
{
    KTCMModel::StampingSuspender stamping;
    // Record numbers 1..n in the stored order, so gaps and repeats disappear.
    qint64 n = 0;
    for (vp::ManagedObject *o : m_context->fetch(ContactXMLItem::entityName()))
        static_cast<ContactXMLItem *>(o)->setRecordNumber(++n);
    if (m_reader->leftContactsInFile())
        m_reader->setupContactDefaults();
}

void KTCMAddressBook::startLoadingContacts()
{
    // The contacts' items too, straight after them: the card shows the
    // first contact as soon as the list has it, and an item looked at while
    // the worker reads is simply not there yet, where an item left in the
    // file would be read on the window's thread, all of its tables at once.
    if (contactsReadPending())
        m_context->loadDeferredObjectsInBackground();
}

bool KTCMAddressBook::contactsReadPending() const
{
    return m_context && m_reader->leftContactsInFile() && !m_reader->contactsAreRead();
}

bool KTCMAddressBook::isLoadingContacts() const
{
    // A year to move keeps the contacts loading until it has moved: what
    // needs them waits for it. The history roots alone do not.
    return contactsReadPending() || m_yearWaitsForContacts || m_yearMove;
}

bool KTCMAddressBook::loadContacts(vp::Error *error)
{
    m_reader->finishItemDefaults();
    if (!isLoadingContacts())
        return true;
    startLoadingContacts();
    vp::Error failed;
    // Without an application no worker reads: the rows are read here.
    if (m_context->waitForBackgroundRows(&failed) && contactsReadPending())
        m_context->loadDeferredObjects(&failed);
    const bool read = !contactsReadPending();
    // The set-up now, not from the event loop: the caller goes on with the book.
    contactsDidLoad(true);
    if (!read && error)
        *error = failed;
    return read;
}

void KTCMAddressBook::contactsDidLoad(bool finishNow)
{
    m_context->notificationCenter().removeObserver(this);
    if (!m_reader->contactsAreRead()) {
        // A damaged row: the book cannot be shown whole, and no save of it
        // can run (the context refuses them; asked, it gives the read's error).
        vp::Error error;
        m_context->loadDeferredObjects(&error);
        if (m_delegate)
            m_delegate->contactsCouldNotBeRead(error);
        return;
    }
    m_yearWaitsForContacts = false;
    if (std::exchange(m_historyWaitsForContacts, false))
        beginGreetingHistory(true);
    // The save before a year's move in a turn of its own; the history roots
    // alone, or a year with no column to shift, in this one.
    std::unique_ptr<GreetingYearMove> done;
    if (m_yearMove && (finishNow || !m_yearMove->saveFirst) &&
        stepGreetingHistory(finishNow ? -1 : KTCMItemDefaultsSteps::sliceMilliseconds()))
        done = std::move(m_yearMove);
    if (m_yearMove) {
        scheduleGreetingStep();
        return;
    }
    contactsAreIn();
}

void KTCMAddressBook::contactsAreIn()
{
    m_reader->contactsDidLoad();
    m_view->forgetContacts();
    // A book whose contacts are marked printed offers to clear the marks,
    // as at an open that read them at once.
    if (m_reader->takeClearPrintedRequest()) {
        clearAllPrintStatus();
        m_undo->processEndOfEvent();
    }
    // The groups' counts and the shown contacts.
    groupsDidChange();
    tellSkippedReferences();
}

qsizetype KTCMAddressBook::danglingReferences() const
{
    const vp::PersistentStore *store = m_context ? m_context->store() : nullptr;
    return store ? store->danglingKeys() : 0;
}

void KTCMAddressBook::tellSkippedReferences()
{
    if (const qsizetype count = danglingReferences(); count > 0 && m_delegate)
        m_delegate->referencesSkipped(count);
}

bool KTCMAddressBook::advanceGreetingYearIfNeeded()
{
    if (contactsReadPending()) {
        m_historyWaitsForContacts = true;
        // A year to move: the copy of the file the save's backup needs is
        // taken beside the read, so that the save need not wait for it.
        const ContactXML *r = root();
        if (const int b = r ? r->nowYear().toInt() : 0; b > 0 && b < currentYear()) {
            m_yearWaitsForContacts = true;
            m_backups->bookChanged();
        }
        return false;
    }
    beginGreetingHistory(false);
    if (!m_yearMove)
        return false;
    stepGreetingHistory(-1);
    return std::exchange(m_yearMove, nullptr)->moved;
}

void KTCMAddressBook::beginGreetingHistory(bool contactsJustRead)
{
    ContactXML *r = root();
    if (!r)
        return;
    m_yearMove = std::make_unique<GreetingYearMove>();
    m_yearMove->year = currentYear();
    const int b = r->nowYear().toInt();
    // The file of last year is written first, so that its backups keep the
    // book as it was; a migrated book moves without the save.
    m_yearMove->saveFirst = b > 0 && b < m_yearMove->year && !m_file->wasMigrated() && !m_file->path().isEmpty();
    m_yearMove->itemDefaultsWait = contactsJustRead;
    if (contactsJustRead)
        m_yearMove->arrangedHold = m_view->holdArrangedChanges();
}

bool KTCMAddressBook::stepGreetingHistory(int budgetMs)
{
    GreetingYearMove &move = *m_yearMove;
    // Neither the save nor the move is a change the user has to save.
    const int changes = m_file->changeCount();
    if (std::exchange(move.saveFirst, false)) {
        vp::Error error;
        // Contacts read after the open have their item defaults still to
        // come, in slices: the book is written as the read left it.
        const bool saved = move.itemDefaultsWait
                               ? m_saver->save(SaveOperation::Save, m_file->path(), &error, std::nullopt)
                               : save(SaveOperation::Save, m_file->path(), &error);
        if (!saved)
            qWarning("The book could not be saved before its greeting year moved on: %s",
                     qPrintable(error.localizedDescription()));
        m_file->setChangeCount(changes);
        if (budgetMs >= 0)
            return false;
    }
    ContactXML *r = root();
    m_undo->performWithoutUndoRegistration([&] {
        // The legacy columns and the reference year move together; a year
        // set back or missing never shifts them.
        if (!move.steps)
            move.steps = std::make_unique<KTCMRollOverSteps>(r, move.year, KTCMContact::isRollOverEnabled());
        move.steps->run(budgetMs);
        if (move.steps->isDone()) {
            move.moved = move.steps->result() != KTCMContact::RollOver::Unchanged;
            // The history roots and categories; the greeting entries
            // themselves are made when a view or an edit needs them.
            KTCMModel::StampingSuspender stamping;
            KTCMHistoryDataManager::createMasterTables(r);
        }
        m_context->processPendingChanges();
    });
    m_file->setChangeCount(changes);
    return move.steps->isDone();
}

void KTCMAddressBook::scheduleGreetingStep()
{
    const std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(0, [this, alive] {
        if (alive.expired() || !m_yearMove)
            return;
        if (!stepGreetingHistory(KTCMItemDefaultsSteps::sliceMilliseconds())) {
            scheduleGreetingStep();
            return;
        }
        const std::unique_ptr<GreetingYearMove> done = std::move(m_yearMove);
        contactsAreIn();
    });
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
    return m_view->contacts();
}

QList<ContactXMLItem *> KTCMAddressBook::arrangedContacts() const
{
    return m_view->arrangedContacts();
}

GroupInfItem *KTCMAddressBook::selectedGroup() const
{
    return m_view->selectedGroup();
}

void KTCMAddressBook::selectGroupID(qint64 groupID)
{
    if (!m_context.get())
        return;
    GroupInfItem *search = m_search->searchGroup();
    if (search && groupID == search->groupIDValue()) {
        m_view->selectGroup(search);
        return;
    }
    GroupInfItem *target = KTCMGroupListUtil::findGroupInfItemByID(groupID, m_context.get());
    if (!target)
        return;
    // Leaving the search shows the chosen group and ends the search, in one
    // step; while undoing or redoing only the selection follows.
    if (m_search->isSelected() && !m_undo->isUndoing() && !m_undo->isRedoing()) {
        m_search->deleteSearchGroup(groupID);
        return;
    }
    m_view->selectGroup(target);
}

QList<ContactXMLItem *> KTCMAddressBook::selectedContacts() const
{
    return m_view->selectedContacts();
}

void KTCMAddressBook::setSelectedContacts(const QList<ContactXMLItem *> &list)
{
    m_view->setSelectedContacts(list);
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
    QList<vp::ManagedObject *> going;
    going.reserve(list.size());
    for (ContactXMLItem *c : list)
        if (c && !c->isDeleted())
            going.append(c);
    m_context->deleteObjects(going);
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
        KTCMShownItemLists::swapContactItemsOrderWithLocationForLocation(c, ContactLocations::locationTypeStr(a),
                                                                         ContactLocations::locationTypeStr(b));
    }
    m_context->processPendingChanges();
    m_undo->endUndoGrouping();
}

void KTCMAddressBook::groupsDidChange()
{
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(KTCMDocumentGroupsChangedNotification),
                                                             this);
    m_view->postArrangedChanged();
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
    const auto records = KTCMFetch::fetchAll<CustomItemNameBase>(m_context.get());
    for (const CustomItemNameBase *r : records.value_or(QList<CustomItemNameBase *>()))
        names.insert(r->identifier(), r->name());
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
