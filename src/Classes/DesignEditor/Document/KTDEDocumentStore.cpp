// The design document's file side: reading a design file (migrating older
// ones), and saving with the store metadata, the Quick Look images, the
// free-space check and the user-defaults print record.
#include "Classes/DesignEditor/Document/KTDEDocumentStore.h"

#include "Classes/DesignEditor/Document/KTDEDesignMigrationManager.h"
#include "Classes/DesignEditor/Document/KTDEDesignModel.h"
#include "Classes/DesignEditor/Document/KTDEDesignStoreReader.h"
#include "Classes/DesignEditor/Document/KTDEDesignStoreWriter.h"
#include "Classes/DesignEditor/Document/KTDELabelLayoutXML.h"
#include "Classes/DesignEditor/Document/KTDEQuickLook.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/Migration/KTMigrationUtilities.h"
#include "Classes/Util/KTFileUtil.h"
#include "Classes/Util/KTSettingUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/StoreErrors.h"
#include "Platform/Store/StoreMigration.h"

#include <QFileInfo>
#include <cmath>
#include <QUrl>

using vp::ManagedObject;
using vp::ManagedObjectContext;

namespace {

constexpr quint64 kSaveReserve = 1572864; // 1.5 MiB

vp::Error corrupt(const QString &path, const QString &message)
{
    return vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError, message,
                     {{QString::fromLatin1(vp::FilePathErrorKey), path}});
}

// Whether a failed read says the file is damaged, rather than newer than
// this program or larger than the memory there is.
bool isDamage(const vp::Error &e)
{
    const QString cocoa = QString::fromLatin1(vp::CocoaErrorDomain);
    return !e.is(cocoa, vp::StoreError::PersistentStoreIncompatibleVersionHash) && !e.is(cocoa, vp::FileReadTooLargeError);
}

// An empty context on the latest model, with no store attached yet. When the model cannot be
// loaded the result is null and error carries the reason, so callers need only return.
std::shared_ptr<ManagedObjectContext> newContext(vp::Error *error)
{
    auto model = KTDEDesignModel::latestModel();
    if (!model.ok()) {
        vp::setError(error, model.error());
        return nullptr;
    }
    return std::make_shared<ManagedObjectContext>(model.value());
}

// Restores undo registration on every way out of a save or a read.
class UndoRegistrationOff {
public:
    explicit UndoRegistrationOff(vp::UndoManager &m) : m_manager(m) { m_manager.disableUndoRegistration(); }
    // A read clears the undo stack, which also ends every disabling.
    ~UndoRegistrationOff()
    {
        if (!m_manager.isUndoRegistrationEnabled())
            m_manager.enableUndoRegistration();
    }

private:
    vp::UndoManager &m_manager;
};

} // namespace

KTDEDocumentStore::KTDEDocumentStore(KTDEDocument &document)
    : m_document(document), m_pictureCache(std::make_unique<KTDEPictureDataCache>())
{
}

KTDEDocumentStore::~KTDEDocumentStore() = default;

// Bytes a save should find free: the size of the file being replaced plus the reserve. An original
// of 2,000,000 bytes asks for 3,572,864; a first save, with no original, asks for the reserve of
// 1,572,864 alone. The target path is only tested for being empty.
quint64 KTDEDocumentStore::detectedFileSize(const QString &targetPath, const QString &originalContentsPath)
{
    if (targetPath.isEmpty() || originalContentsPath.isEmpty())
        return kSaveReserve;
    const QFileInfo info(originalContentsPath);
    return (info.exists() ? quint64(info.size()) : 0) + kSaveReserve;
}

void KTDEDocumentStore::setDefaultValues(ManagedObjectContext &context)
{
    // An existing row wins, so calling this after a read or before a save never overwrites a
    // window position the file already holds.
    if (!context.fetch(QStringLiteral("DesignWindowStatus")).isEmpty())
        return;
    ManagedObject *row = context.insertNewObject(QStringLiteral("DesignWindowStatus"));
    if (!row)
        return;
    row->setValueForKey(0.0, QStringLiteral("posX"));
    row->setValueForKey(0.0, QStringLiteral("posY"));
    row->setValueForKey(900.0, QStringLiteral("width"));
    row->setValueForKey(582.0, QStringLiteral("height"));
    row->setValueForKey(qint64(0), QStringLiteral("viewMagnify"));
}

// Returns false with status untouched when there is no context or no row, so the caller's own
// values stand.
bool KTDEDocumentStore::loadDesignWindowStatus(KTDEWindowLayoutStatus *status) const
{
    if (!status || !m_context)
        return false;
    const QList<ManagedObject *> rows = m_context->fetch(QStringLiteral("DesignWindowStatus"));
    if (rows.isEmpty())
        return false;
    const ManagedObject &row = *rows.first();
    auto number = [&](const char *key) {
        // A stored NaN or infinity becomes 0, which keeps it out of the window geometry.
        const double v = row.valueForKey(QLatin1String(key)).toDouble();
        return std::isfinite(v) ? v : 0.0;
    };
    const QVariant x = row.valueForKey(QStringLiteral("posX")), y = row.valueForKey(QStringLiteral("posY"));
    // Both coordinates must be present. With only one of them, x and y in status are not written
    // and hasPosition tells the caller not to use them.
    status->hasPosition = x.isValid() && y.isValid();
    if (status->hasPosition) {
        status->x = number("posX");
        status->y = number("posY");
    }
    // A migrated design ignores its stored size and opens at the same 900 x 582 that
    // setDefaultValues() writes. The flag comes from readFromURL(), so this has to be called after
    // the read.
    if (m_document.flags().isMigrationDone()) {
        status->width = 900;
        status->height = 582;
    } else {
        status->width = number("width");
        status->height = number("height");
    }
    status->zoom = row.valueForKey(QStringLiteral("viewMagnify")).toLongLong();
    return true;
}

void KTDEDocumentStore::setMigrationManager(std::unique_ptr<KTDEDesignMigrationManager> manager)
{
    m_migrationManager = std::move(manager);
}

bool KTDEDocumentStore::isExistEnableAccessoryViewItem() const
{
    // Compared with the exact class name, so a derived class that reports another name does not
    // match. Only top-level items are looked at; the contents of groups are not searched.
    static const QStringList addressee{QStringLiteral("KTDEAutoPostalCode"), QStringLiteral("KTDEAutoAddress"),
                                       QStringLiteral("KTDEAutoName"), QStringLiteral("KTDEAutoCustomerBarcode"),
                                       QStringLiteral("KTDESubitem")};
    for (const KTDEObjectRef &item : m_document.graphics())
        if (addressee.contains(item->className()))
            return true;
    return false;
}

bool KTDEDocumentStore::makeQuickLookImages()
{
    // The first window controller gets the first chance to make the images. When it reports
    // success, nothing is drawn here and the generation remembered below is not moved on.
    if (!m_document.windowControllers().isEmpty() && m_document.windowControllers().first()->createImagesForQuickLook(m_document))
        return true;
    // The images follow the design: drawn again only after it changed.
    if (m_quickLookGeneration == m_document.changes().contentGeneration() && !m_thumbnail.isEmpty())
        return true;
    const KTDEQuickLook::Images images = KTDEQuickLook::jpegImages(m_document);
    m_thumbnail = images.thumbnail;
    m_preview = images.preview;
    // Recorded only after drawing, so the next save with the same content generation reuses both
    // images. An empty thumbnail forces a new drawing even when the generation matches.
    m_quickLookGeneration = m_document.changes().contentGeneration();
    return true;
}

// Order matters here: the free-space check comes before any row changes, rows and metadata are
// complete before the file is written, and the document's path and the user defaults follow only
// after the write succeeded.
bool KTDEDocumentStore::writeSafelyToURL(const QString &path, const QString &typeName, KTDESaveOperation operation,
                                    vp::Error *error)
{
    Q_UNUSED(typeName);
    if (path.isEmpty())
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                                             QStringLiteral("The design has no file to be saved to.")));
    // Told before undo registration goes off and before the rows are written, so changes the
    // controller makes to the design at this point still reach the file.
    if (!m_document.windowControllers().isEmpty())
        m_document.windowControllers().last()->documentWillSaveWithSaveOperation(m_document, operation);
    UndoRegistrationOff undoOff(*m_document.undoManager());

    // Empty for a design that has no store yet, such as a new one or one made from a label-layout
    // file.
    const QString currentPath = m_context && m_context->store() ? m_context->store()->path() : QString();
    const bool copyOnly = operation == KTDESaveOperation::SaveTo || operation == KTDESaveOperation::Autosave;
    // If the current file has since been moved or deleted, it counts as no original and the space
    // check asks for the reserve only.
    const QString original = QFileInfo::exists(currentPath) ? currentPath : QString();
    if (!KTCheckFreeSpaceForSave(path, detectedFileSize(path, original), error))
        return false;

    // A copy is written from a context of its own, so the document's rows
    // and its file stay as they are.
    std::shared_ptr<ManagedObjectContext> context = copyOnly ? newContext(error) : m_context;
    // Null for the first save of a design that was never read, or when the copy's context could
    // not be made. The context created here becomes the document's own unless this is a copy, and
    // later saves then reuse its rows.
    if (!context) {
        context = newContext(error);
        if (!context)
            return false;
        if (!copyOnly)
            m_context = context;
    }
    KTDEDesignStoreWriter writer(m_document, *context, m_pictureCache.get());
    if (!writer.writeDesign(QFileInfo(path).fileName(), error))
        return false;
    // Must precede the fetch below: it guarantees a window row where the design had none, and
    // saveWindowStatus() then has a row to fill.
    setDefaultValues(*context);
    if (!m_document.windowControllers().isEmpty())
        if (auto rows = context->fetch(QStringLiteral("DesignWindowStatus")); !rows.isEmpty())
            m_document.windowControllers().first()->saveWindowStatus(*rows.first());

    makeQuickLookImages();
    // Built on the existing metadata so that keys other than the four set here survive the save.
    QVariantMap metadata = context->metadata();
    metadata.insert(QString::fromLatin1(KTDEDesignModel::kVersionKey), qint64(KTDEDesignModel::kCurrentSchemaVersion));
    metadata.insert(QString::fromLatin1(KTDEDesignModel::kThumbnailKey), KTDEQuickLook::archivedImageData(m_thumbnail));
    metadata.insert(QString::fromLatin1(KTDEDesignModel::kPreviewKey), KTDEQuickLook::archivedImageData(m_preview));
    metadata.insert(QString::fromLatin1(KTDEDesignModel::kSavedVersionKey), KTSettingUtil::versionString());
    // The metadata is written along with the store, so setting it after the save below would leave
    // the file with the old images and version.
    context->setMetadata(metadata);

    // QFileInfo compares locations rather than text, so a relative and an absolute path to the
    // same file count as in place. Saving /a/x over /a/x uses the open store; saving it as /a/y,
    // or autosaving, writes a whole new store file.
    const bool inPlace = !currentPath.isEmpty() && QFileInfo(currentPath) == QFileInfo(path) && !copyOnly;
    bool ok;
    if (inPlace)
        ok = context->save(error);
    else
        ok = vp::replaceStoreAtomically(*context, path, vp::StoreType::Binary, QString(), {}, error);
    if (!ok)
        return false;

    // A copy must not change the document's file name, or the next plain save would go to the
    // copy.
    if (!copyOnly)
        m_document.file().setFileName(path);
    // The user's own saves (not autosaves or copies) update the user defaults,
    // and only once the file is written.
    if (operation == KTDESaveOperation::Save || operation == KTDESaveOperation::SaveAs) {
        // The dictionary is read, changed and written back whole, which keeps the other settings
        // stored under the same key.
        if (m_document.flags().isUsuallyUsedDesignFile()) {
            QVariantMap etc = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTEtcSettings"));
            etc.insert(QStringLiteral("usuallyUsedDesignFileAtPath"), QFileInfo(path).absoluteFilePath());
            vp::UserDefaults::standard().setObject(etc, QStringLiteral("KTEtcSettings"));
        }
        // The printer and paper become the defaults of the next new design of this kind.
        QVariantMap record = vp::UserDefaults::standard().dictionaryForKey(KTDEDocumentPrintSettings::printInfoDefaultsKey(m_document.labelSheet().isLabelDesign()));
        const QString pageFormat = m_document.printSettings().printInfo().pageFormatText();
        // An empty page format leaves the printer remembered earlier in place, while the paper
        // name is overwritten each time.
        if (!pageFormat.isEmpty())
            record.insert(QStringLiteral("PrinterID"), pageFormat);
        record.insert(QStringLiteral("PaperName"), m_document.printSettings().printInfo().paperName);
        vp::UserDefaults::standard().setObject(record, KTDEDocumentPrintSettings::printInfoDefaultsKey(m_document.labelSheet().isLabelDesign()));
    }
    return true;
}

namespace {
// One callback for the whole program, created on first use. It is empty until one is installed, so
// callers test it before calling.
KTDEDocumentStore::UnreadablePicturesNotice &unreadablePicturesNotice()
{
    static KTDEDocumentStore::UnreadablePicturesNotice notice;
    return notice;
}
} // namespace

void KTDEDocumentStore::setUnreadablePicturesNotice(UnreadablePicturesNotice notice)
{
    unreadablePicturesNotice() = std::move(notice);
}

KTDEDocumentStore::MissingFontConfirmation &KTDEDocumentStore::missingFontConfirmation()
{
    static MissingFontConfirmation confirmation;
    return confirmation;
}

// Installed once for all documents. The callback returns true to go on with the system font and
// false to give up the read; with none installed, readFromURL() replaces the fonts without asking.
void KTDEDocumentStore::setMissingFontConfirmation(MissingFontConfirmation confirmation)
{
    missingFontConfirmation() = std::move(confirmation);
}

// Everything that can fail happens before the document's content is touched. The file becomes a
// context, the context is read into a scratch document, fonts are settled there, and only then is
// the result moved over.
bool KTDEDocumentStore::readFromURL(const QString &path, const QString &typeName, vp::Error *error)
{
    Q_UNUSED(typeName);
    if (!KTCheckReadableFile(QUrl::fromLocalFile(path), error))
        return false;
    UndoRegistrationOff undoOff(*m_document.undoManager());

    // The suffix alone decides: .xml in any letter case is taken as a label layout and starts a
    // new design, and anything else is opened as a design store.
    if (QFileInfo(path).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0) {
        auto context = newContext(error);
        if (!context)
            return false;
        // A failing file leaves this document as it was.
        auto label = KTDELabelLayoutXML::readFile(path, error);
        if (!label)
            return false;
        // The root row of a design; initPageSettingPrintInfo() looks in it for the stored page
        // format and paper name.
        context->insertNewObject(QStringLiteral("DesignXML"));
        setDefaultValues(*context);
        m_context = context;
        m_document.labelSheet().readFromLabelLayoutXML(*label);
        // Dropped so that undo cannot step back to the state before the read.
        m_document.undoManager()->removeAllActions();
        return true;
    }

    int fileVersion = 2;
    vp::Error versionError;
    // Also fills fileVersion, which decides below whether the file is opened directly or goes
    // through migration.
    if (!KTMigrationUtilities::checkVersion(path, KTDEDesignModel::kCurrentSchemaVersion, &fileVersion,
                                            &versionError)) {
        // No error: the version check has shown its newer-release alert.
        if (versionError.isNull())
            versionError = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError,
                                     QStringLiteral("このデザインは新しいバージョンで保存されています。"),
                                     {{QString::fromLatin1(vp::FilePathErrorKey), path},
                                      {QString::fromLatin1(UserToldKey), true}});
        return vp::setError(error, versionError);
    }

    // Has to be worked out before the manager is moved away below, because m_migrationManager is
    // null from then on and the answer is needed down to the last lines.
    const bool fromTemplate = dynamic_cast<KTDETemplateDesignMigrationManager *>(m_migrationManager.get()) != nullptr;
    std::shared_ptr<ManagedObjectContext> context;
    bool migrated = false;
    // A template goes through its manager even at the current schema version, so the template file
    // itself is not opened as this document's store here.
    if (fileVersion == KTDEDesignModel::kCurrentSchemaVersion && !fromTemplate) {
        context = newContext(error);
        if (!context)
            return false;
        vp::Error e;
        // A file of a newer release, or one there is not memory enough for,
        // is told as such: it is not damaged.
        if (!context->addStore(vp::StoreType::Binary, path, {}, &e))
            return vp::setError(error, isDamage(e) ? corrupt(path, QStringLiteral("The design file cannot be read: %1")
                                                                       .arg(e.localizedDescription()))
                                                   : e);
    } else {
        // Taking the manager out makes it serve one read only, even a failed one; a later read
        // without a new setMigrationManager() gets the plain manager for its path.
        std::unique_ptr<KTDEDesignMigrationManager> manager = std::move(m_migrationManager);
        if (!manager)
            manager = std::make_unique<KTDEDesignMigrationManager>(path);
        int status = 0;
        context = manager->migrate(&status);
        // Both are checked: a context returned together with an error status is refused as well.
        if (!context || KTMigrationManager::isErrorStatus(status))
            return vp::setError(error, corrupt(path, QStringLiteral("The design file of an older release cannot be "
                                                                    "brought up to date.")));
        // True for a template whatever its version, which later marks the design as changed and
        // gives its window the default size.
        migrated = status == KTMigrationManager::SchemaOlder || fromTemplate;
    }

    // Read into a scratch document first, so that a damaged file leaves
    // this one as it was.
    KTDEDesignStoreReader reader(*context);
    // Starts with this document's print info, so whatever the reader does not set is carried back
    // unchanged when the settings are copied below.
    KTDEDocument scratch;
    scratch.printSettings().setPrintInfoThisSide(m_document.printSettings().printInfo());
    if (!reader.readDesign(scratch, error))
        return false;
    const QList<KTDEObjectRef> scratchItems = scratch.graphics();
    // A design made from a template takes the system font where this
    // computer lacks a font family it uses.
    if (fromTemplate)
        for (const KTDEObjectRef &item : scratchItems)
            if (!item->passesFontCheck(KTDEFontCheck::AvailableFamily))
                item->useSystemFontIfNeed();
    // A font that is not installed: one question for the whole design.
    bool fontsReplaced = false;
    for (const KTDEObjectRef &item : scratchItems) {
        // Both checks must pass; the first item failing either one settles the matter for all
        // items and ends the loop.
        if (item->passesFontCheck(KTDEFontCheck::Installed) && item->passesFontCheck(KTDEFontCheck::AvailableFamily))
            continue;
        const MissingFontConfirmation &confirm = missingFontConfirmation();
        // Declining fails the whole read. Only the scratch document exists so far, so this
        // document keeps its content, and UserToldKey marks the error as one the user already
        // knows about.
        if (confirm && !confirm()) {
            return vp::setError(error, vp::Error(QString::fromLatin1(vp::KTErrorDomain), 128,
                                                 vp::localizedString(QStringLiteral("not found item's font")),
                                                 {{QStringLiteral("url"), QUrl::fromLocalFile(path)},
                                                  {QString::fromLatin1(UserToldKey), true}}));
        }
        for (const KTDEObjectRef &g : scratchItems)
            g->useSystemFontIfNeed();
        fontsReplaced = true;
        break;
    }

    // No failure is possible by return value from here on, so the old items can go. A new check
    // that may fail belongs above this line.
    m_document.setGraphics({});
    m_context = context;
    // Layout size, label sheet and context must all be in place before initPageSettingPrintInfo()
    // below: it takes a card's orientation from the layout, picks the remembered record by
    // isLabelDesign() and fetches the stored names from the context.
    m_document.setLayoutSizeNoNotification(scratch.layoutSize());
    m_document.printSettings().setPrintInfoThisSide(scratch.printSettings().printInfo());
    m_document.labelSheet().setLabelLayoutInfoDictNoUndo(scratch.labelSheet().labelLayoutInfoDict());
    m_document.sender().setSenderID(scratch.sender().senderID());
    const QList<KTDEObjectRef> items = scratch.graphics();
    // The index is the number of items so far, 0, then 1, then 2 after the list was emptied, which
    // keeps the stacking order of the scratch document.
    for (const KTDEObjectRef &item : items)
        m_document.insertGraphicAtIndex(item, m_document.graphics().size());
    m_document.flags().setIsNewDesign(fromTemplate);
    m_document.flags().setIsMigrationDone(migrated);
    // Adds a window row only when the file brought none.
    setDefaultValues(*m_context);
    // Unreadable pictures do not fail the read; the count is reported once the design is in place.
    if (reader.unreadablePictures() > 0 && unreadablePicturesNotice())
        unreadablePicturesNotice()(reader.unreadablePictures());
    // The stored printer and paper, else the remembered ones of this kind of design.
    m_document.printSettings().initPageSettingPrintInfo();
    // Comes after the last step that sets print info or inserts items, so none of the read is left
    // on the undo stack.
    m_document.undoManager()->removeAllActions();
    // Starts at 1 when the design in memory differs from its file through migration or font
    // replacement, else at 0. Fonts replaced silently for a template need no flag of their own, as
    // migrated is already true there.
    m_document.changes().setChangeCountAfterRead(migrated || fontsReplaced ? 1 : 0);
    m_document.flags().setShouldDiscardWindowPosition(fromTemplate);
    return true;
}
