#include "Classes/Exchange/UI/KTCMDocumentReader.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "Classes/ContactManager/Document/KTCMBookReader.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/Document/KTCMUndoManager.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "ContactXMLItem.h"
#include "Classes/Exchange/KTCMContactLimit.h"
#include "Classes/Exchange/UI/KTCMImportErrorReport.h"
#include "Classes/Exchange/UI/KTCMReadCSVPanel.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Exchange/KTVCardImport.h"
#include "Classes/Exchange/KTConvertedLengthChecker.h"
#include "Classes/Exchange/UI/KTImportErrorWindowController.h"
#include "Classes/Exchange/KTFileConverter.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/ErrorTexts.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace {

std::function<vp::Encoding()> &openPanelEncoding()
{
    static std::function<vp::Encoding()> provider;
    return provider;
}

// A reader's reason as the message shows it: a Japanese one as it stands;
// one without Japanese (a library's English) only goes to the log.
QString shownReason(const QString &path, const QString &reason)
{
    if (reason.isEmpty() || vp::isJapaneseText(reason))
        return reason;
    qWarning("Cannot read %s: %s", qPrintable(path), qPrintable(reason));
    return {};
}

// The error of a file that cannot be read; message: its whole text when
// already made.
vp::Error readError(const QString &path, const QString &reason, const QString &message = QString())
{
    const QString shown = shownReason(path, reason);
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 3000,
                     !message.isEmpty() ? message
                                        : KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("can't read file")),
                                                                     QFileInfo(path).fileName()) +
                                              (shown.isEmpty() ? QString() : QLatin1Char('\n') + shown),
                     {{QString::fromLatin1(vp::FilePathErrorKey), path}});
}

QWidget *dialogParent(QWidget *window)
{
    return window ? window : QApplication::activeWindow();
}

} // namespace

std::unique_ptr<KTCMImportDocumentReader> KTCMImportDocumentReader::readerForType(const QString &typeName)
{
    if (typeName == QLatin1String("CSV Text") || typeName == u"カンマ区切り形式") {
        auto reader = std::make_unique<KTCMCSVDocumentReader>();
        reader->setIsCSV(true);
        return reader;
    }
    if (typeName == QLatin1String("Tab Text") || typeName == u"タブ区切り形式" ||
        typeName.contains(QLatin1String("text"), Qt::CaseInsensitive)) {
        auto reader = std::make_unique<KTCMCSVDocumentReader>();
        reader->setIsCSV(false);
        return reader;
    }
    if (typeName == QLatin1String("vCard") || typeName == u"vCard Ver2.1/Ver3.0形式")
        return std::make_unique<KTCMVCardDocumentReader>();
    if (typeName == QLatin1String("XML Address Data") || typeName == u"ContactXML1.1形式")
        return std::make_unique<KTCMContactXMLDocumentReader>();
    static const QStringList oldTypes{QStringLiteral("VarnoPellik Classic Address Book"),
                                      QStringLiteral("VarnoPellikV10 住所録"), QStringLiteral("VarnoPellikV11 住所録"),
                                      QStringLiteral("VarnoPellikV12 住所録"), QStringLiteral("VarnoPellikV13 住所録"),
                                      QStringLiteral("VarnoPellikV14 住所録")};
    if (oldTypes.contains(typeName))
        return std::make_unique<KTCMVarnoOldDocumentReader>();
    return nullptr;
}

namespace {

std::function<KTImportProgressHandler()> &progressFactory()
{
    static std::function<KTImportProgressHandler()> factory;
    return factory;
}

} // namespace

void KTCMImportDocumentReader::setProgressFactory(std::function<KTImportProgressHandler()> factory)
{
    progressFactory() = std::move(factory);
}

namespace {

// The main reads left to the windows of the books they belong to, until
// the book's document takes its own.
std::map<const KTCMAddressBook *, std::unique_ptr<KTCMOpenImport>> &openImports()
{
    static std::map<const KTCMAddressBook *, std::unique_ptr<KTCMOpenImport>> imports;
    return imports;
}

} // namespace

std::unique_ptr<KTCMOpenImport> KTCMImportDocumentReader::takeOpenImport(const KTCMAddressBook &book)
{
    auto it = openImports().find(&book);
    if (it == openImports().end())
        return nullptr;
    std::unique_ptr<KTCMOpenImport> import = std::move(it->second);
    openImports().erase(it);
    return import;
}

bool KTCMImportDocumentReader::leaveToWindow(std::unique_ptr<KTCMImportDocumentReader> owned, KTCMAddressBook &book,
                                             const QString &path, vp::Error *error)
{
    // The reader's answers (the format's messages and reports) go with the
    // import, which outlives this read.
    const std::shared_ptr<KTCMImportDocumentReader> self(std::move(owned));
    if (!self->preRead(book, path, error))
        return false;
    std::unique_ptr<KTImportReader> reader = self->mainReader(book, path);
    if (!reader)
        return false;
    // The window shows the book under the file's name while it reads.
    book.file().adoptForeignFile(path);
    auto import = std::make_unique<KTCMOpenImport>();
    import->path = path;
    import->reader = std::move(reader);
    // One year and moment for every contact, as when the file is read whole.
    import->finishContact = [year = std::optional<int>(), now = QDateTime()](ContactXMLItem *c) mutable {
        if (!year) {
            now = vp::Clock::now();
            year = now.toLocalTime().date().year();
        }
        finishContact(c, *year, now);
    };
    import->report = [path, self](const KTCSVImportResult &result, const QString &lengthReport, QWidget *window) {
        // Over-long fields were cut by the import; they are listed until the user closes the report.
        KTCMImportErrorReport::showLengthReport(path, lengthReport);
        self->reportRead(window, result);
    };
    import->failure = [path, self](const KTCSVImportResult &result) { return self->failureMessage(path, result.error); };
    openImports()[&book] = std::move(import);
    return true;
}

QString KTCMImportDocumentReader::failureMessage(const QString &path, const QString &reason) const
{
    return readError(path, reason).localizedDescription();
}

void KTCMImportDocumentReader::registerImportReaders(std::function<vp::Encoding()> chosenEncoding)
{
    openPanelEncoding() = std::move(chosenEncoding);
    KTCMBookReader::setImportReader(
        [](KTCMAddressBook &book, const QString &path, const QString &typeName, vp::Error *error) -> std::optional<bool> {
            std::unique_ptr<KTCMImportDocumentReader> reader = readerForType(typeName);
            if (!reader)
                return std::nullopt;
            if (openPanelEncoding())
                reader->setEncoding(openPanelEncoding()());
            // A book whose window is to come reads its contacts beside it.
            if (book.loadsContactsLater() && reader->readsBesideWindow())
                return leaveToWindow(std::move(reader), book, path, error);
            // The handler (and the panel it drives) ends with the reader.
            if (progressFactory())
                reader->setProgressHandler(progressFactory()());
            return reader->readFromFile(book, path, error);
        });
}

bool KTCMImportDocumentReader::readFromFile(KTCMAddressBook &book, const QString &path, vp::Error *error)
{
    if (!preRead(book, path, error))
        return false;
    // The book opens without undo history: the read registers no undo steps,
    // which for a large file would hold about as much memory as its contacts.
    bool read = false;
    const auto steps = [&] { read = readMain(book, path, error) && postRead(book, path, error); };
    if (KTCMUndoManager *undo = book.undoManager())
        undo->performWithoutUndoRegistration(steps);
    else
        steps();
    return read;
}

bool KTCMImportDocumentReader::preRead(KTCMAddressBook &book, const QString &, vp::Error *)
{
    book.makeEmpty();
    return true;
}

bool KTCMImportDocumentReader::postRead(KTCMAddressBook &book, const QString &path, vp::Error *)
{
    vp::ManagedObjectContext *context = book.managedObjectContext();
    const int year = vp::Clock::now().toLocalTime().date().year();
    const QDateTime now = vp::Clock::now();
    for (vp::ManagedObject *o : context->fetch(ContactXMLItem::entityName()))
        finishContact(static_cast<ContactXMLItem *>(o), year, now);
    context->processPendingChanges();
    // Over-long fields are cut and the report shown until the user closes it.
    KTCMImportErrorReport::showLengthReport(path, KTConvertedLengthChecker::checkLength(context));
    // The book opens unsaved, under the name of the file it came from.
    book.file().adoptForeignFile(path);
    return true;
}

void KTCMImportDocumentReader::finishContact(ContactXMLItem *c, int year, const QDateTime &now)
{
    KTCMHistoryDataManager::fillHistoryContactXMLItem(c, year);
    // Creation dates: the last update, else now.
    if (!c->dateOfCreation().isValid()) {
        if (c->lastUpdate().isValid()) {
            c->setDateOfCreation(c->lastUpdate());
        } else {
            c->setDateOfCreation(now);
            c->setLastUpdate(now);
        }
    }
}

bool KTCMCSVDocumentReader::readMain(KTCMAddressBook &book, const QString &path, vp::Error *)
{
    KTCMReadCSVPanel panel(dialogParent(m_window));
    panel.setReadCSVFilePath(path);
    panel.setIsCSV(m_isCSV);
    panel.exec();
    if (panel.state() != KTCMReadCSVPanel::Run)
        return false;
    KTCSV csv;
    csv.setManagedObjectContext(book.managedObjectContext());
    csv.setDelimiterStr(panel.isCSV() ? QStringLiteral(",") : QStringLiteral("\t"));
    csv.setEnableItemNames(panel.isSkipFirstRec());
    csv.setProgressHandler(m_progress);
    m_isCSV = panel.isCSV();
    const KTCSVImportResult result = csv.importFromCSVFile(path, panel.usedEncoding(), panel.assignDic());
    // Stopped at the progress panel: nothing opens, as when the panel is cancelled.
    if (result.cancelled)
        return false;
    if (!result.error.isEmpty()) {
        KTCMImportErrorReport::showIfNeeded(dialogParent(m_window), result);
        return false;
    }
    KTCMImportErrorReport::showIfNeeded(dialogParent(m_window), result);
    return true;
}

std::unique_ptr<KTImportReader> KTCMCSVDocumentReader::mainReader(KTCMAddressBook &, const QString &path)
{
    KTCMReadCSVPanel panel(dialogParent(m_window));
    panel.setReadCSVFilePath(path);
    panel.setIsCSV(m_isCSV);
    panel.exec();
    if (panel.state() != KTCMReadCSVPanel::Run)
        return nullptr;
    m_isCSV = panel.isCSV();
    return KTCSV::fileReader(path, panel.usedEncoding(), m_isCSV ? u',' : u'\t', panel.isSkipFirstRec(),
                             panel.assignDic());
}

void KTCMCSVDocumentReader::reportRead(QWidget *window, const KTCSVImportResult &result)
{
    KTCMImportErrorReport::showIfNeeded(dialogParent(window), result);
}

std::unique_ptr<KTImportReader> KTCMVCardDocumentReader::mainReader(KTCMAddressBook &, const QString &path)
{
    // UTF-16 big-endian chosen by the user still lets a byte-order mark decide.
    return KTVCardImport::fileReader(path, encoding() == vp::Encoding::UTF16BigEndian ? vp::Encoding::Unicode
                                                                                      : encoding());
}

std::unique_ptr<KTImportReader> KTCMContactXMLDocumentReader::mainReader(KTCMAddressBook &book, const QString &path)
{
    // The root first: the greeting history is read into its categories.
    book.makeRootIfMissing();
    return KTContactXML::fileReader(path);
}

QString KTCMContactXMLDocumentReader::failureMessage(const QString &path, const QString &reason) const
{
    const QString shown = shownReason(path, reason);
    return readError(path, vp::localizedString(QStringLiteral("File Counld't Open: File format was invalid.")) +
                               QLatin1Char('\n') +
                               vp::localizedString(
                                   QStringLiteral("May be corrupted or choped, invaild file invaild formatted.")) +
                               (shown.isEmpty() ? QString() : QLatin1Char('\n') + shown))
        .localizedDescription();
}

bool KTCMVCardDocumentReader::readMain(KTCMAddressBook &book, const QString &path, vp::Error *error)
{
    // UTF-16 big-endian chosen by the user still lets a byte-order mark decide.
    const vp::Encoding asked = encoding() == vp::Encoding::UTF16BigEndian ? vp::Encoding::Unicode : encoding();
    vp::Encoding used = asked;
    KTVCardImport::Options options;
    options.progress = m_progress;
    const KTCSVImportResult result =
        KTVCardImport::importFile(book.managedObjectContext(), path, asked, options, &used, &m_vcardVersion);
    // Stopped at the progress panel: nothing opens, and no error is shown.
    if (result.cancelled)
        return false;
    if (!result.error.isEmpty()) {
        if (error)
            *error = readError(path, result.error);
        return false;
    }
    setEncoding(used);
    return true;
}

bool KTCMContactXMLDocumentReader::readMain(KTCMAddressBook &book, const QString &path, vp::Error *error)
{
    // The root first: the greeting history is read into its categories.
    book.makeRootIfMissing();
    KTContactXML xml;
    xml.setManagedObjectContext(book.managedObjectContext());
    const KTCSVImportResult result = xml.importFromContactXMLFile(path, m_progress);
    // Stopped at the progress panel: nothing opens, and no error is shown.
    if (result.cancelled)
        return false;
    if (!result.error.isEmpty()) {
        if (error)
            *error = readError(path, QString(), failureMessage(path, result.error));
        return false;
    }
    return true;
}

bool KTCMVarnoOldDocumentReader::isOldBinaryFile(const QString &path)
{
    return KTFileConverter::isOldBinaryFile(path);
}

bool KTCMVarnoOldDocumentReader::preRead(KTCMAddressBook &book, const QString &path, vp::Error *error)
{
    if (!KTCMImportDocumentReader::preRead(book, path, error))
        return false;
    // The root record with this year and the default system and smart groups.
    book.setupAfterLoad();
    return true;
}

bool KTCMVarnoOldDocumentReader::readMain(KTCMAddressBook &book, const QString &path, vp::Error *error)
{
    vp::ManagedObjectContext *context = book.managedObjectContext();
    KTFileConverter converter;
    converter.SetManagedObjectContext(context);
    converter.setIsAppend(false);
    converter.setProgressHandler(m_progress);
    const bool read = converter.VarnoToContactInf(path);
    if (read)
        KTCMContactListMigrationManager::migrateHistoryV20toV21(*context);
    context->processPendingChanges();
    // Stopped at the progress panel: nothing opens, and no error is shown.
    if (!read && converter.cancelled())
        return false;
    if (!read) {
        if (error)
            *error = readError(path, converter.errorMessage());
        return false;
    }
    return true;
}

bool KTCMVarnoOldDocumentReader::postRead(KTCMAddressBook &book, const QString &path, vp::Error *error)
{
    if (!KTCMImportDocumentReader::postRead(book, path, error))
        return false;
    for (GroupInfItem *tag : KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, book.managedObjectContext()))
        tag->setSortDescriptors(GroupInfItem::defaultSortDescriptors());
    return true;
}
