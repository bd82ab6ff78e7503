// The find-and-replace sheet of an address-book window. It shows one of its
// views at a time (conditions, confirmation, completion), reads the searched
// fields on the main thread, searches that copy on a background thread and
// replaces on the main thread, all replacements of one opening of the sheet
// step by step, or one replace-all, being one undo step named "KTCM Replace".
#pragma once

#include "KTCMBeforeReplaceViewController.h"
#include "KTCMReplaceStepViews.h"
#include "KTCMReplaceWindowDelegate.h"

#include "Classes/SearchCore/KTCMReplaceFuncController.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QPointer>

#include <memory>

class ContactXMLItem;
class KTCMAddressBook;
class QVBoxLayout;

class KTCMReplaceWindowController : public QDialog, public KTCMReplaceWindowDelegate {
    Q_OBJECT
public:
    // book: its selection and undo manager are used. allSorted: the contacts
    // of the list as it shows them; groupContacts: those of the selected
    // group (the same as allSorted for all contacts). windowController: the
    // object of "KTCMHistoryDataDidChanged".
    KTCMReplaceWindowController(KTCMAddressBook *book, const QList<ContactXMLItem *> &allSorted,
                                const QList<ContactXMLItem *> &groupContacts, const void *windowController,
                                QWidget *parent);
    ~KTCMReplaceWindowController() override;

    KTCMAddressBook *contactXMLItemController() const { return m_book; }
    const QList<ContactXMLItem *> &allContactXMLItems() const { return m_all; }
    const QList<ContactXMLItem *> &groupContactXMItems() const { return m_group; }
    const QList<ContactXMLItem *> &targetContactXMLItems() const { return m_targets; }

    // KTCMReplaceWindowDelegate
    bool isEnableSelectedGroupRadioButton() const override;
    bool isEnableSelectedAddressRadioButton() const override;
    void changeTarget(int target) override;
    void doReplace(const QVariantList &targets) override;
    void doCancel() override;
    void runReplace() override;
    void doNotReplace() override;
    void doClickCompleteReplaceViewOKButton() override;
    void doClickCompleteReplaceViewBackButton() override;
    const KTCMReplaceFuncController *replaceEngine() const override { return m_engine.get(); }
    QString replacementText() const override { return m_replacement; }

    void switchBeforeReplaceView();
    void switchConfirmReplaceView();
    void switchCompleteReplaceView(bool hit);
    void updateConfirmReplaceViewControls();
    void affterSearch();

    bool isSearching() const { return m_watcher.isRunning(); }
    // Waits for a running search and lets its end be handled (for callers that must not return to the event loop).
    void waitForSearch();
    int replacedCount() const { return m_replacedCount; }
    bool didReplaced() const { return m_didReplaced; }

    KTCMBeforeReplaceViewController *beforeReplaceView() const { return m_before; }
    KTCMConfirmReplaceViewController *confirmReplaceView() const { return m_confirm; }
    KTCMCompleteReplaceViewController *completeReplaceView() const { return m_complete; }

protected:
    void reject() override;

private:
    struct Found {
        QList<KTCMSerachResultForReplace> results;
        bool folded = false;
    };
    void showView(QWidget *view);
    void beginReplaceUndoGroup();
    void processPendingChanges();

    KTCMAddressBook *m_book;
    QList<ContactXMLItem *> m_all, m_group, m_targets;
    const void *m_windowController;
    std::unique_ptr<KTCMReplaceFuncController> m_engine;
    QPointer<KTCMBeforeReplaceViewController> m_before;
    QPointer<KTCMConfirmReplaceViewController> m_confirm;
    QPointer<KTCMCompleteReplaceViewController> m_complete;
    QPointer<QWidget> m_shown;
    QVBoxLayout *m_layout = nullptr;
    QFutureWatcher<Found> m_watcher;
    QString m_replacement;
    bool m_confirmEach = true;
    bool m_didReplaced = false;
    bool m_closing = false;
    int m_replacedCount = 0;
};
