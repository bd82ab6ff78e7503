// Reading an address book from its file, an older store or an imported format.
#include "KTCMBookReader.h"

#include "ContactXMLItem.h"
#include "KTCMBookFile.h"
#include "KTCMBookPassword.h"
#include "KTCMBookViewState.h"
#include "KTCMContactDefaults.h"
#include "KTCMGroupListUtil.h"
#include "KTCMItemDefaultsSteps.h"
#include "KTCMManagedObjectContextUtil.h"
#include "KTCMModelSupport.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/Migration/KTMigrationUtilities.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

#include <QFileInfo>

namespace {

QString loc(const QString &key)
{
    return vp::localizedString(key);
}

KTCMAddressBook::ImportReader &importReader()
{
    static KTCMAddressBook::ImportReader reader;
    return reader;
}

} // namespace

void KTCMBookReader::setImportReader(KTCMAddressBook::ImportReader reader)
{
    importReader() = std::move(reader);
}

bool KTCMBookReader::readFromFile(const QString &path, const QString &typeName, vp::Error *error)
{
    // Before the book is read: an interrupted save may have left the book
    // whole only beside it.
    if (!offerLeftovers(path, error))
        return false;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        // The cause as it is: no such file, a folder, or no right to read it.
        const bool missing = !info.exists();
        const QString why = missing         ? QStringLiteral("「%1」が見つかりません。")
                            : info.isDir()  ? QStringLiteral("「%1」はフォルダです。住所録のファイルを指定してください。")
                                            : QStringLiteral("「%1」を読む権限がありません。");
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain),
                               missing ? vp::FileNoSuchFileError
                                       : info.isDir() ? vp::FileReadUnknownError : vp::FileReadNoPermissionError,
                               why.arg(info.fileName()), {{QString::fromLatin1(vp::FilePathErrorKey), path}});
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
            if (const std::optional<bool> read = importReader()(m_book, path, typeName, error))
                return *read;
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadUnknownError,
                               KTCMAddressBook::formatted(loc(QStringLiteral("can't read file")), info.fileName()) +
                                   QLatin1Char('\n') + loc(QStringLiteral("Import Format Not Available")),
                               {{QString::fromLatin1(vp::FilePathErrorKey), path}});
        return false;
    }
    if (!readNative(path, error))
        return false;
    if (info.fileName().section(QLatin1Char('.'), -1) != QLatin1String("vrb29") ||
        !info.fileName().contains(QLatin1Char('.')))
        m_book.file().adoptForeignFile(path);
    else
        m_book.file().adoptOwnFile(path);
    return true;
}

bool KTCMBookReader::readNative(const QString &path, vp::Error *error)
{
    constexpr int currentVersion = KTCMAddressBook::CurrentVersion;
    std::shared_ptr<vp::ManagedObjectContext> &context = m_book.m_context;
    int fileVersion = -1;
    vp::Error e;
    if (!KTMigrationUtilities::checkVersion(path, currentVersion, &fileVersion, &e)) {
        if (error)
            *error = !e.isNull() ? e
                                 : vp::Error(QString::fromLatin1(vp::KTErrorDomain), 3001,
                                             loc(QStringLiteral("file version was newer than current version")));
        return false;
    }
    const bool migrates = fileVersion >= 0 && fileVersion < currentVersion;
    // An older book is asked for its password before the migration; a current
    // one after its store is open, so the file is read once.
    if (migrates && !m_book.password().checkPassword(path, error))
        return false;
    if (migrates) {
        KTCMContactListMigrationManager manager(path);
        int status = 0;
        context = manager.migrate(&status);
        if (!context) {
            if (error)
                *error = vp::Error(QString::fromLatin1(vp::KTErrorDomain), status,
                                   KTCMAddressBook::formatted(loc(QStringLiteral("can't read file")),
                                                              QFileInfo(path).fileName()) +
                                       QLatin1Char(' ') + KTMigrationManager::messageForStatus(status));
            return false;
        }
        KTCMContactDefaults::setupContactItemsOrderWithContext(context.get());
        KTCMWindowStatus::initOldVersionWindowStatus(context.get());
        KTCMWindowStatus::initCardWindowStatus(context.get());
        if (fileVersion <= 2)
            KTCMGroupListUtil::convertFirstGroupLayout(context.get());
        if (fileVersion <= 7)
            KTCMGroupListUtil::convertOneSystemGroupLayout(context.get());
    } else {
        context = std::make_shared<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
        vp::StoreOptions options;
        // An on-disk rollback journal: a kill during a save leaves the old book.
        options.sqliteJournalMode = QStringLiteral("DELETE");
        // What the list window does not show is read when first needed; the
        // contacts too when the window shows before them.
        options.deferredEntities = KTCMContactListMigrationManager::deferredEntities();
        m_leftContacts = m_book.loadsContactsLater();
        if (m_leftContacts)
            options.deferredEntities << contactEntities();
        if (!context->addStore(vp::StoreType::SQLite, path, options, error)) {
            context.reset();
            return false;
        }
        if (!m_book.password().checkStoredPassword(KTCMBookPassword::passwordStringOfContext(*context), path,
                                                   error)) {
            context.reset();
            return false;
        }
    }
    m_book.viewState().observe(*context);
    KTCMWindowStatus::setDefaultValues(context.get());
    if (m_leftContacts)
        return true;
    {
        KTCMModel::StampingSuspender stamping;
        for (vp::ManagedObject *o : context->fetch(ContactXMLItem::entityName()))
            KTCMContactDefaults::setContactOwnDefaultValues(static_cast<ContactXMLItem *>(o));
    }
    setupItemDefaults();
    m_clearPrintedAfterLoad = offerClearPrinted();
    return true;
}

bool KTCMBookReader::offerClearPrinted()
{
    KTCMAddressBookDelegate *delegate = m_book.delegate();
    return KTCMManagedObjectContextUtil::isPrintStatusOnMocPrintStatus(m_book.m_context.get(), 3) && delegate &&
           delegate->confirmClearPrintedOnOpen();
}

void KTCMBookReader::setupItemDefaults(KTCMItemDefaultsSteps::Slices slices)
{
    // The defaults of the contacts' items, once those are read: a big book's
    // in slices from the event loop.
    std::weak_ptr<vp::ManagedObjectContext> weak = m_book.m_context;
    auto itemDefaults = [this, weak](KTCMItemDefaultsSteps::Slices when) {
        if (const auto moc = weak.lock())
            m_itemDefaults = KTCMItemDefaultsSteps::start(moc, moc->fetch(ContactXMLItem::entityName()), when);
    };
    // A later read of the items tells no one that would begin held slices.
    if (m_book.m_context->hasDeferredObjects())
        m_book.m_context->setDeferredLoadHandler([itemDefaults] { itemDefaults(KTCMItemDefaultsSteps::Slices::Now); });
    else
        itemDefaults(slices);
}

const QStringList &KTCMBookReader::contactEntities()
{
    static const QStringList names{ContactXMLItem::entityName(), QStringLiteral("HistoryItem"),
                                   QStringLiteral("GroupAndListItem")};
    return names;
}

void KTCMBookReader::setupContactDefaults()
{
    {
        KTCMModel::StampingSuspender stamping;
        for (vp::ManagedObject *o : m_book.m_context->fetch(ContactXMLItem::entityName()))
            KTCMContactDefaults::setContactOwnDefaultValues(static_cast<ContactXMLItem *>(o));
    }
    m_contactsRead = true;
    // Their slices after the observers of the read have been told: beside
    // those, a slice would hold the event loop as long as both.
    setupItemDefaults(KTCMItemDefaultsSteps::Slices::Held);
}

void KTCMBookReader::contactsDidLoad()
{
    m_clearPrintedAfterLoad = offerClearPrinted();
    if (m_itemDefaults)
        m_itemDefaults->begin();
}

void KTCMBookReader::finishItemDefaults()
{
    if (m_itemDefaults)
        m_itemDefaults->finish();
}
