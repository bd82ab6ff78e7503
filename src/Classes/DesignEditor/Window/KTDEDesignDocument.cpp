// The design document kind of the desktop layer.
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "Classes/DesignEditor/Window/KTDEDesignScriptingAdapter.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Classes/DesignEditor/Window/KTDESaveAccessoryOwner.h"
#include "Classes/Util/KTPanel.h"
#include "Classes/Util/KTWindowControllerUtil.h"
#include "Classes/Migration/KTMigrationUtilities.h"
#include "KTLog/KTLog.h"
#include "Platform/Document/VersionChooser.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Store/StoreErrors.h"
#include "Platform/UI/DocumentController.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrinterInfo>

#include <new>

namespace {
QWidget *windowOf(vp::Document *document)
{
    for (vp::WindowController *c : document->windowControllers())
        if (c->window())
            return c->window();
    return nullptr;
}
}

KTDEDesignDocument::KTDEDesignDocument(QObject *parent) : vp::Document(parent), m_design(std::make_unique<KTDEDocument>())
{
    setUndoManager(m_design->undoManager());
    commands().add(
        QStringLiteral("revertDocumentToSaved:"), [this](QAction *) { revertFromMenu(); },
        [this](QAction *entry) {
            const bool on = !filePath().isEmpty() && isDocumentEdited() &&
                            m_design->validateMenuItem(QStringLiteral("revertDocumentToSaved:"));
            // A disabled entry says why when the pointer rests on it.
            if (entry)
                entry->setToolTip(on ? entry->text() : QStringLiteral("保存した後の変更がないため、戻せません。"));
            return on;
        });
    commands().add(
        QStringLiteral("browseDocumentVersions:"), [this](QAction *) { browseVersionsFromMenu(); },
        [this](QAction *entry) {
            const bool saved = !filePath().isEmpty();
            const bool on = saved && m_design->validateMenuItem(QStringLiteral("browseDocumentVersions:"));
            if (entry)
                entry->setToolTip(on      ? entry->text()
                                  : saved ? QStringLiteral("フルスクリーン表示の間は使えません。")
                                          : QStringLiteral("まだ保存していないデザインです。"));
            return on;
        });
}

vp::CommandResponse KTDEDesignDocument::validateCommand(const QString &command, QAction *action)
{
    // While a save for another part of the program runs, Save waits for it.
    if (command == QLatin1String("saveDocument:") && m_design->flags().ignoresSaveDocumentAction())
        return vp::CommandResponse::Disabled;
    return vp::Document::validateCommand(command, action);
}

bool KTDEDesignDocument::performCommand(const QString &command, QAction *action)
{
    if (command == QLatin1String("saveDocument:") && m_design->flags().ignoresSaveDocumentAction())
        return true; // nothing: the running save writes the design
    return vp::Document::performCommand(command, action);
}

bool KTDEDesignDocument::save(vp::Error *error)
{
    KTDEDocumentFlags &flags = m_design->flags();
    const bool outer = !flags.ignoresSaveDocumentAction();
    flags.setIgnoresSaveDocumentAction(true);
    const bool ok = vp::Document::save(error);
    if (outer)
        flags.setIgnoresSaveDocumentAction(false);
    return ok;
}

void KTDEDesignDocument::revertFromMenu()
{
    QWidget *parent = windowOf(this);
    QString question = vp::localizedString(QStringLiteral("Revert Question"));
    question.replace(QStringLiteral("%@"), displayName());
    QMessageBox ask(QMessageBox::Question, displayName(), question, QMessageBox::Ok | QMessageBox::Cancel, parent);
    ask.setObjectName(QStringLiteral("RevertQuestion"));
    ask.setDefaultButton(QMessageBox::Cancel);
    if (ask.exec() != QMessageBox::Ok)
        return;
    vp::Error error;
    if (revertToSaved(&error) || error.isNull())
        return;
    QMessageBox failed(QMessageBox::Warning, displayName(), vp::presentableDescription(error), QMessageBox::Ok, parent);
    failed.setObjectName(QStringLiteral("RevertFailure"));
    failed.exec();
}

void KTDEDesignDocument::browseVersionsFromMenu()
{
    m_design->closing().revertVersionOperationAPI(KTWindowControllerUtil::activeFrontWindow());
    QWidget *parent = windowOf(this);
    const QList<vp::DocumentVersion> versions = documentVersions();
    if (versions.isEmpty()) {
        QMessageBox none(QMessageBox::Information, displayName(), vp::localizedString(QStringLiteral("No Versions Message")),
                         QMessageBox::Ok, parent);
        none.setObjectName(QStringLiteral("NoVersions"));
        none.exec();
        return;
    }
    QList<vp::VersionChoice> choices;
    for (const vp::DocumentVersion &v : versions)
        choices.append({vp::DocumentVersions::title(v.saved), v.path});
    const QString chosen = vp::VersionChooser::choose(parent, displayName(), choices);
    if (chosen.isEmpty())
        return;
    vp::Error error;
    if (restoreDocumentVersion(chosen, &error) || error.isNull() ||
        error.userInfo().value(QString::fromLatin1(vp::UserToldErrorKey)).toBool())
        return;
    QMessageBox failed(QMessageBox::Warning, displayName(), vp::presentableDescription(error), QMessageBox::Ok, parent);
    failed.setObjectName(QStringLiteral("RestoreFailure"));
    failed.exec();
}

QList<vp::DocumentVersion> KTDEDesignDocument::documentVersions() const
{
    if (filePath().isEmpty())
        return {};
    return vp::DocumentVersions(filePath()).versions();
}

void KTDEDesignDocument::prv_keepUnsavedChanges()
{
    vp::PrivateTemporaryDirectory scratch(QStringLiteral("design-version"));
    if (!scratch.isValid())
        return;
    const QString copy = scratch.filePath(QFileInfo(filePath()).fileName());
    vp::Error why;
    if (!m_design->store().writeSafelyToURL(copy, fileType(), KTDESaveOperation::SaveTo, &why)) {
        KTAppLogError(QStringLiteral("The unsaved design was not kept as a version: %1").arg(why.localizedDescription()));
        return;
    }
    QString problem;
    if (vp::DocumentVersions(filePath()).keep(copy, vp::Clock::now(), &problem).isEmpty() && !problem.isEmpty())
        KTAppLogError(QStringLiteral("The unsaved design was not kept as a version: %1").arg(problem));
}

bool KTDEDesignDocument::restoreDocumentVersion(const QString &versionPath, vp::Error *error)
{
    if (filePath().isEmpty())
        return false;
    const vp::DocumentVersions versions(filePath());
    if (!versions.offers(versionPath))
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError,
                                             QStringLiteral("この版は壊れているため、戻せません。")));
    // Nothing is lost: the file as it is, and what was changed since, stay
    // within reach as versions of their own.
    QString problem;
    if (versions.keepCurrentFile(&problem).isEmpty() && !problem.isEmpty())
        KTAppLogError(QStringLiteral("The design file was not kept as a version: %1").arg(problem));
    if (isDocumentEdited())
        prv_keepUnsavedChanges();
    if (!m_design->closing().revertToContentsOfURL(versionPath, fileType(), error))
        return false;
    if (undoManager())
        undoManager()->removeAllActions();
    // The version is now the design; its file follows with the next save.
    updateChangeCount(ChangeDone);
    return true;
}

// The windows (children of this object) go after the design; they hold it
// weakly and let go of it quietly. The undo manager is the design's: the
// document lets go of it before the design (and with it the manager) goes.
KTDEDesignDocument::~KTDEDesignDocument()
{
    setUndoManager(nullptr);
}

bool KTDEDesignDocument::readFromFile(const QString &path, const QString &type, vp::Error *error)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0) {
        // A label layout that cannot be taken says so in its own alert; the
        // reason stays in the log.
        vp::Error why;
        if (!m_design->store().readFromURL(path, type, &why)) {
            KTAppLogError(QStringLiteral("Label layout %1 not opened: %2").arg(path, why.localizedDescription()));
            KTRunCriticalAlertPanel(vp::localizedString(QStringLiteral("File Counld't Open: File format was invalid.")),
                                    vp::localizedString(QStringLiteral("May be corrupted or choped, invaild file invaild formatted.")),
                                    vp::localizedString(QStringLiteral("OK")));
            return false;
        }
        // A new label starts with the addressee's postal code, address and
        // name in place, as a label template asked to place them does.
        m_design->labelSheet().initAsEmptyLabelDesign();
    } else if (vp::Error why; !readDesignFile(path, type, &why)) {
        prv_tellWhyNotOpened(path, why);
        // The alert has been shown: whoever asked for the open shows none.
        QVariantMap told = why.userInfo();
        told.insert(QString::fromLatin1(vp::UserToldErrorKey), true);
        vp::setError(error, vp::Error(why.domain(), why.code(), why.localizedDescription(), told));
        return false;
    }
    // A file of an older release (or a label layout, or a template) opens as
    // a new untitled design named after it; saving asks for a new file.
    m_design->didOpenFile(path, currentTypeName());
    if (m_design->file().fileName().isEmpty() || m_design->flags().isNewDesign()) {
        setFilePath(QString());
        setFileType(currentTypeName());
    }
    return true;
}

bool KTDEDesignDocument::readDesignFile(const QString &path, const QString &type, vp::Error *error)
{
    // A design larger than the memory there is stops the read where an
    // allocation fails: said as such, and this document is left as it was.
    try {
        return m_design->store().readFromURL(path, type, error);
    } catch (const std::bad_alloc &) {
        return vp::setError(error, vp::outOfMemoryError(path));
    }
}

void KTDEDesignDocument::prv_tellWhyNotOpened(const QString &path, const vp::Error &why)
{
    KTAppLogError(QStringLiteral("Design %1 not opened: %2").arg(path, why.localizedDescription()));
    if (why.userInfo().value(QString::fromLatin1(KTDEDocumentStore::UserToldKey)).toBool())
        return;
    // A file that cannot be read at all, or one whose contents are damaged.
    const QString cocoa = QString::fromLatin1(vp::CocoaErrorDomain);
    // A file of a newer release, or one there is not memory enough for, is
    // not damaged: its own message says why.
    if (why.is(cocoa, vp::StoreError::PersistentStoreIncompatibleVersionHash) || why.is(cocoa, vp::FileReadTooLargeError)) {
        KTRunCriticalAlertPanel(vp::localizedString(QStringLiteral("can't read file")), why.localizedDescription(),
                                vp::localizedString(QStringLiteral("OK")));
        return;
    }
    const bool unreadable = why.is(cocoa, vp::FileReadNoPermissionError) || why.is(cocoa, vp::FileNoSuchFileError);
    const QString title = unreadable
                              ? vp::localizedString(QStringLiteral("can't read file"))
                              : vp::localizedString(QStringLiteral("File Counld't Open: File format was invalid."));
    const QString message =
        unreadable ? QFileInfo(path).fileName()
                   : QFileInfo(path).fileName() + QLatin1Char('\n') +
                         vp::localizedString(QStringLiteral("May be corrupted or choped, invaild file invaild formatted."));
    KTRunCriticalAlertPanel(title, message, vp::localizedString(QStringLiteral("OK")));
}

void KTDEDesignDocument::prepareAsTemplate(bool deployAddressItemOnLabel)
{
    vp::UndoManager *undo = m_design->undoManager();
    undo->disableUndoRegistration();
    if (deployAddressItemOnLabel)
        m_design->labelSheet().initAsEmptyLabelDesign();
    m_design->initAsTemplate();
    undo->enableUndoRegistration();
}

QString KTDEDesignDocument::currentTypeName()
{
    const QString name = KTDEDocumentFile::currentVersionDocumentTypeName();
    return name.isEmpty() ? QStringLiteral("KTDEDocument") : name;
}

void KTDEDesignDocument::close()
{
    if (isClosed())
        return;
    // A close that did not come through the window's question (a quit that
    // reviewed the changes, a script) reports as one whose edited state
    // stayed as it was.
    if (!m_closeQuestionAnswered && m_design->closing().shouldCloseWindowController(isDocumentEdited()))
        m_design->closing().documentShouldClose(true, isDocumentEdited());
    m_design->closing().willClose();
    vp::Document::close();
}

bool KTDEDesignDocument::shouldCloseFromWindow()
{
    if (isClosed())
        return true;
    // A second close while the question shows is refused.
    if (!m_design->closing().shouldCloseWindowController(isDocumentEdited()))
        return false;
    const bool close = vp::DocumentController::shared().reviewChangesBeforeClosing(this);
    m_design->closing().documentShouldClose(close, isDocumentEdited());
    m_closeQuestionAnswered = close;
    return close;
}

bool KTDEDesignDocument::prepareSavePanel(QFileDialog &panel)
{
    return KTDESaveAccessoryOwner::prepareSavePanel(panel, *m_design);
}

bool KTDEDesignDocument::revertToSaved(vp::Error *error)
{
    m_design->closing().revertVersionOperationAPI(KTWindowControllerUtil::activeFrontWindow());
    if (filePath().isEmpty())
        return vp::Document::revertToSaved(error);
    if (!m_design->closing().revertToContentsOfURL(filePath(), fileType(), error))
        return false;
    if (undoManager())
        undoManager()->removeAllActions();
    updateChangeCount(ChangeCleared);
    return true;
}

KTDESaveOperation KTDEDesignDocument::designSaveOperation(SaveOperation operation, bool toOwnFile)
{
    switch (operation) {
    case SaveAsOperation:
        return KTDESaveOperation::SaveAs;
    case SaveToOperation:
        return KTDESaveOperation::SaveTo;
    case AutosaveOperation:
        return toOwnFile ? KTDESaveOperation::AutosaveInPlace : KTDESaveOperation::Autosave;
    case SaveOperationSave:
    default:
        return KTDESaveOperation::Save;
    }
}

void KTDEDesignDocument::updateChangeCount(ChangeType change)
{
    vp::Document::updateChangeCount(change);
    if (change == ChangeDone || change == ChangeUndone || change == ChangeCleared)
        m_design->changes().updateChangeCount(int(change));
}

QString KTDEDesignDocument::displayName() const
{
    if (filePath().isEmpty() && !m_design->file().migratedDisplayName().isEmpty())
        return m_design->file().migratedDisplayName();
    return vp::Document::displayName();
}

bool KTDEDesignDocument::writeToFile(const QString &path, const QString &type, SaveOperation operation,
                                     vp::Error *error)
{
    const bool own = !filePath().isEmpty() && QFileInfo(filePath()) == QFileInfo(path);
    // The design file this save replaces stays as a version (not the
    // autosave copy beside it).
    QString kept;
    if ((operation != AutosaveOperation || own) && QFileInfo(path).isFile()) {
        QString problem;
        kept = vp::DocumentVersions(path).keepCurrentFile(&problem);
        if (kept.isEmpty() && !problem.isEmpty())
            KTAppLogError(QStringLiteral("The replaced design was not kept as a version: %1").arg(problem));
    }
    const bool ok = m_design->store().writeSafelyToURL(path, type, designSaveOperation(operation, own), error);
    // A failed save left the file as it was: the copy would only repeat it.
    if (!ok && !kept.isEmpty())
        vp::DocumentVersions(path).remove(kept);
    return ok;
}

void KTDEDesignDocument::makeWindowControllers()
{
    auto *controller = new KTDEDesignWindowController(m_design.get());
    addWindowController(controller);
}

void registerKTDEDocumentClass()
{
    // The version check of an open tells of a file of a newer release.
    KTMigrationUtilities::setAlertPresenter([](const QString &message, const QString &informative,
                                               const QStringList &buttons) {
        const long answer = KTRunCriticalAlertPanel(message, informative, buttons.value(0), buttons.value(2),
                                                    buttons.value(1));
        return answer >= KTPanelFirstButtonReturn ? int(answer - KTPanelFirstButtonReturn) : 0;
    });
    // A design's printer is selected only when the system (CUPS) has a queue of that name.
    KTDEDocumentPrintSettings::setPrinterLookup(
        [](const QString &name) { return QPrinterInfo::availablePrinterNames().contains(name); });
    // A design with a font that is not installed asks before its items take the system font.
    KTDEDocumentStore::setMissingFontConfirmation([] {
        return KTRunCriticalAlertPanel(vp::localizedString(QStringLiteral("not found item's font")), QString(),
                                       QStringLiteral("OK"), QString(),
                                       vp::localizedString(QStringLiteral("SelectCancel"))) == KTPanelFirstButtonReturn;
    });
    // Pictures a design holds that cannot be decoded are named after the open.
    KTDEDocumentStore::setUnreadablePicturesNotice([](int count) {
        KTRunCriticalAlertPanel(vp::localizedString(QStringLiteral("KTDEUnreadablePicturesInDesign")),
                                vp::localizedString(QStringLiteral("KTDEUnreadablePicturesInDesignInfo"))
                                    .replace(QStringLiteral("%@"), QString::number(count)),
                                QStringLiteral("OK"), QString(), QString());
    });
    vp::DocumentController::registerDocumentClass(QStringLiteral("KTDEDocument"),
                                                  [] { return new KTDEDesignDocument; });
    // Scripts on the session bus reach the items of open designs.
    KTDEDesignScriptingAdapter::registerAdapter();
}
