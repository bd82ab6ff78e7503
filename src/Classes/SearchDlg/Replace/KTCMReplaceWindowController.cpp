// The find-and-replace sheet: its states and the undo step of its replacements.
#include "KTCMReplaceWindowController.h"

#include "KTCMBeforeReplaceViewController.h"
#include "KTCMReplaceOptionsMenu.h"
#include "KTCMReplaceStepViews.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/SearchCore/KTCMReplaceUtil.h"

#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

KTCMReplaceWindowController::KTCMReplaceWindowController(KTCMAddressBook *book, const QList<ContactXMLItem *> &allSorted,
                                                         const QList<ContactXMLItem *> &groupContacts,
                                                         const void *windowController, QWidget *parent)
    : QDialog(parent), m_book(book), m_all(allSorted), m_group(groupContacts), m_targets(allSorted),
      m_windowController(windowController)
{
    setObjectName(QStringLiteral("KTCMReplaceWindowController"));
    setWindowTitle(QStringLiteral("検索と置換"));
    setWindowModality(Qt::WindowModal);
    m_layout = new QVBoxLayout(this);
    connect(&m_watcher, &QFutureWatcher<Found>::finished, this, &KTCMReplaceWindowController::affterSearch);
    switchBeforeReplaceView();
    resize(520, 300);
}

KTCMReplaceWindowController::~KTCMReplaceWindowController()
{
    // A search still running reads only its own copy; its answer is dropped.
    m_watcher.disconnect(this);
    // A sheet destroyed without doCancel() may still hold the group opened by
    // beginReplaceUndoGroup(); left open, it would go on collecting later edits. The book is a
    // plain pointer used here, so it must outlive the sheet.
    if (m_didReplaced && m_book && m_book->undoManager()) {
        m_book->undoManager()->endUndoGrouping();
        m_didReplaced = false;
    }
}

// Puts one view in place of the last. The old view goes through deleteLater() because the call can
// start in one of its own buttons, which must survive until its handler has returned. The view
// members are QPointers and turn null once that deletion happens.
void KTCMReplaceWindowController::showView(QWidget *view)
{
    if (m_shown) {
        m_layout->removeWidget(m_shown);
        m_shown->hide();
        m_shown->deleteLater();
    }
    m_shown = view;
    m_layout->addWidget(view);
    view->show();
}

void KTCMReplaceWindowController::switchBeforeReplaceView()
{
    m_before = new KTCMBeforeReplaceViewController(this, this);
    showView(m_before);
    m_before->viewWillAppear();
    m_before->beforeReplaceSearchField()->setFocus();
}

void KTCMReplaceWindowController::switchConfirmReplaceView()
{
    m_confirm = new KTCMConfirmReplaceViewController(this, this);
    showView(m_confirm);
    updateConfirmReplaceViewControls();
    // With the focus on Cancel, pressing Space at once changes no contact.
    m_confirm->cancelButton()->setFocus();
}

// hit tells whether the search found anything, not whether anything was replaced: skipping every
// result still ends here with hit true and a count of 0.
void KTCMReplaceWindowController::switchCompleteReplaceView(bool hit)
{
    const KTCMReplaceReport report = m_engine ? m_engine->report() : KTCMReplaceReport{};
    m_complete = new KTCMCompleteReplaceViewController(this, hit, m_replacedCount, report.cutFields,
                                                       report.changedSinceSearch, this);
    showView(m_complete);
    m_complete->okButton()->setFocus();
}

void KTCMReplaceWindowController::updateConfirmReplaceViewControls()
{
    if (m_confirm)
        m_confirm->updateControls();
}

bool KTCMReplaceWindowController::isEnableSelectedGroupRadioButton() const
{
    return !m_group.isEmpty();
}

bool KTCMReplaceWindowController::isEnableSelectedAddressRadioButton() const
{
    return m_book && !m_book->selectedContacts().isEmpty();
}

// The choice is resolved to a list at once: target 2 copies the selection of this moment, and a
// later change of selection does not reach the search. Target 2 without a book falls through to
// all contacts.
void KTCMReplaceWindowController::changeTarget(int target)
{
    if (target == 2 && m_book)
        m_targets = m_book->selectedContacts();
    else if (target == 1)
        m_targets = m_group;
    else
        m_targets = m_all;
}

void KTCMReplaceWindowController::doReplace(const QVariantList &targets)
{
    if (!m_before || isSearching())
        return;
    m_engine = std::make_unique<KTCMReplaceFuncController>(m_targets, targets, m_before->options().isDistinguishedCharType(),
                                                           m_before->options().isDistinguishedFirmName(), m_windowController);
    m_replacedCount = 0;
    // Both answers are copied because, with step-by-step confirmation, showView() discards the
    // conditions view before the first replacement.
    m_replacement = m_before->afterReplaceText();
    m_confirmEach = m_before->isConfirmEachReplacement();
    m_before->startProgressIndicator();
    // The fields are read here, on the main thread that owns the contacts;
    // the background search sees only that copy.
    const QList<KTCMSerachResultForReplace> fields = m_engine->searchedFields();
    KTCMReplaceUtil::firmNamesArray(); // the company-type table is read here, not on the search's thread
    const QString findText = m_before->beforeReplaceText();
    const bool charType = m_engine->isDistinguishedCharType(), firmName = m_engine->isDistinguishedFirmName();
    auto promise = std::make_shared<QPromise<Found>>();
    m_watcher.setFuture(promise->future());
    // Started here and not in the worker, so isSearching() is true as soon as this method returns,
    // and a second call is refused even while the job still waits for a pool thread.
    promise->start();
    // The job captures values and the shared promise but not this, so the sheet may be destroyed
    // while it runs. The result has to be added before finish(), since affterSearch() ignores a
    // future without one.
    vp::startOnPool(vp::workerPool(), [promise, fields, findText, charType, firmName] {
        Found found;
        found.results = KTCMReplaceFuncController::findOccurrences(fields, findText, charType, firmName, &found.folded);
        promise->addResult(found);
        promise->finish();
    });
}

// Blocking on the future does not run affterSearch(): the watcher emits finished() from an event
// posted to this thread, so that event is delivered by hand afterwards.
void KTCMReplaceWindowController::waitForSearch()
{
    if (!m_watcher.isRunning() && !m_watcher.isFinished())
        return;
    m_watcher.waitForFinished();
    QCoreApplication::sendPostedEvents(&m_watcher);
    QCoreApplication::processEvents();
}

void KTCMReplaceWindowController::affterSearch()
{
    if (!m_engine || m_watcher.future().resultCount() < 1)
        return;
    const Found found = m_watcher.future().result();
    m_engine->setFoundResults(found.results, found.folded);
    if (m_before)
        m_before->stopProgressIndicator();
    if (found.results.isEmpty()) {
        switchCompleteReplaceView(false);
        return;
    }
    if (m_confirmEach) {
        switchConfirmReplaceView();
        return;
    }
    vp::UndoManager *undo = m_book ? m_book->undoManager() : nullptr;
    if (undo) {
        undo->beginUndoGrouping();
        undo->setActionName(vp::localizedString(QStringLiteral("KTCM Replace"), QStringLiteral("UndoStrings")));
    }
    m_engine->replaceAll(m_replacement);
    m_replacedCount = m_engine->report().replacedCount;
    // Called before endUndoGrouping(), so that anything it registers with the undo manager falls
    // into this group.
    processPendingChanges();
    switchCompleteReplaceView(true);
    if (undo)
        undo->endUndoGrouping();
}

// m_didReplaced stands for "the group is open". It is set before the engine reports an outcome, so
// it is true even when that replacement changes nothing. With three replacements the first call
// opens the group and the other two return at the guard.
void KTCMReplaceWindowController::beginReplaceUndoGroup()
{
    if (m_didReplaced || !m_book || !m_book->undoManager())
        return;
    m_book->undoManager()->beginUndoGrouping();
    m_book->undoManager()->setActionName(vp::localizedString(QStringLiteral("KTCM Replace"), QStringLiteral("UndoStrings")));
    m_didReplaced = true;
}

void KTCMReplaceWindowController::processPendingChanges()
{
    if (m_book && m_book->managedObjectContext())
        m_book->managedObjectContext()->processPendingChanges();
}

void KTCMReplaceWindowController::runReplace()
{
    if (!m_engine)
        return;
    beginReplaceUndoGroup();
    const auto outcome = m_engine->replace(m_replacement);
    if (outcome == KTCMReplaceFuncController::Outcome::Replaced ||
        outcome == KTCMReplaceFuncController::Outcome::ReplacedAndCut)
        ++m_replacedCount;
    processPendingChanges();
    doNotReplace();
}

// Moves on to the next result; runReplace() ends here too, after its replacement. With 3 results,
// leaving index 1 shows index 2 in the existing confirmation view, and leaving index 2 gives 3,
// which is past the end and brings up the completion.
void KTCMReplaceWindowController::doNotReplace()
{
    if (!m_engine)
        return;
    m_engine->setReplaceIndex(m_engine->replaceIndex() + 1);
    if (m_engine->replaceIndex() < m_engine->foundResults().size()) {
        if (m_confirm)
            updateConfirmReplaceViewControls();
        else
            switchConfirmReplaceView();
    } else {
        switchCompleteReplaceView(true);
    }
}

// Every way of closing the sheet by its own buttons or by reject() comes through here, and
// m_closing lets the first one through only. The flag is not reset, so one controller serves one
// opening.
void KTCMReplaceWindowController::doCancel()
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_didReplaced && m_book && m_book->undoManager()) {
        m_book->undoManager()->endUndoGrouping();
        m_didReplaced = false;
    }
    done(0);
}

// QDialog calls this for Escape and for the window's close button, so those also close the undo
// group.
void KTCMReplaceWindowController::reject()
{
    doCancel();
}

void KTCMReplaceWindowController::doClickCompleteReplaceViewOKButton()
{
    doCancel();
}

// An undo group left open by step-by-step replacements stays open, so a further round joins the
// same undo step.
void KTCMReplaceWindowController::doClickCompleteReplaceViewBackButton()
{
    switchBeforeReplaceView();
}
