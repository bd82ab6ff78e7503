// The open panels other windows ask the document controller for: the start
// panel's address-book and design lists, a panel of chosen types with a
// completion (the settings window's current-format design), the design
// window's bottom bar and the settings window's default address book.
#include "Classes/Common/KTDocumentController.h"

#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTFileTypeUtil.h"
#include "Classes/Common/KTOpenPanel.h"
#include "Classes/Common/KTOpenPanelAccessoryView.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

// A null delegate suppresses nothing, while either of the two flags alone is enough to hold the
// panels back.
bool panelsSuppressed(const KTAppDelegate *delegate)
{
    return delegate && (delegate->isLockOpenDoc() || delegate->isStopShowOpenPanel());
}

} // namespace

void KTDocumentController::openAddressDocument(QObject *sender)
{
    KTAppLogInfo(QStringLiteral("Start openAddressDocument"));
    // The sender is recorded before the suppression check in the shared step, so it stays set even
    // when no panel appears or the user cancels.
    setOpenDocumentSender(sender);
    setMethodOpenDialog(1);
    openDocumentFromStartPanelExistingFile();
}

void KTDocumentController::openDesignDocument(QObject *sender)
{
    KTAppLogInfo(QStringLiteral("Start openDesignDocument"));
    setOpenDocumentSender(sender);
    setMethodOpenDialog(2);
    openDocumentFromStartPanelExistingFile();
}

// Shared tail of the address and design commands, which differ only in the method number they set
// first. Being suppressed or getting no path ends it before the start panel flag is touched.
void KTDocumentController::openDocumentFromStartPanelExistingFile()
{
    if (panelsSuppressed(m_delegate))
        return;
    const QString path = KTOpenPanel::runModalOpenPanel(QApplication::activeWindow());
    if (path.isEmpty())
        return;
    // The start panel closes once its file has opened.
    setIsOpenStartPanel(true);
    // The completion may run after this method has returned, so it holds the delegate weakly. A
    // failed opening is only logged and leaves the start panel open for another choice.
    QPointer<KTAppDelegate> delegate = m_delegate;
    openDocument(path, true, [delegate](vp::Document *, bool, const vp::Error &error) {
        if (!error.isNull())
            KTAppLogError(QStringLiteral("Error File Open: %1").arg(error.localizedDescription()));
        else if (delegate)
            delegate->closeStartPanel();
    });
}

// The accessory is set up at once, but the panel itself runs from a later turn of the event loop,
// so this returns before the user has chosen anything.
void KTDocumentController::openDocumentForTypeListTags(const QSet<int> &tags, int selectedTag, bool usesAccessory,
                                                       URLsHandler handler)
{
    KTOpenPanelAccessoryView *accessory = openPanelOptionView();
    accessory->setIsVisible(usesAccessory);
    accessory->selectDocTypeWithTag(selectedTag);
    accessory->enableDocTypesWithTags(tags);
    // The panel starts outside the event that asked for it, and so does the handler.
    QTimer::singleShot(0, this, [this, handler = std::move(handler)] {
        // The handler hears back in each case: one path when a file was chosen, an empty list when
        // panels are suppressed or the user cancels. Suppression is tested here, when the panel is
        // due, not when it was requested.
        QStringList paths;
        if (!panelsSuppressed(m_delegate)) {
            const QString path = KTOpenPanel::runModalOpenPanel(QApplication::activeWindow());
            if (!path.isEmpty())
                paths << path;
        }
        // Both timers use the controller as context, so a controller destroyed in between drops
        // the pending step instead of running it on a dead object.
        QTimer::singleShot(0, this, [handler, paths] {
            if (handler)
                handler(paths);
        });
    });
}

void KTDocumentController::openLatestDesignDocumentWithCompletionHandler(URLsHandler handler)
{
    setMethodOpenDialog(3);
    openDocumentForTypeListTags({12}, 1, false, std::move(handler));
}

// Runs the panel within the calling event. The handler is handed on to openDocument only, so a
// suppressed or cancelled panel never calls it.
void KTDocumentController::runModalOpenPanelForBottomBarWithCompletionHandler(const OpenHandler &handler)
{
    setMethodOpenDialog(1);
    if (panelsSuppressed(m_delegate))
        return;
    const QString path = KTOpenPanel::runModalOpenPanel(QApplication::activeWindow());
    if (!path.isEmpty())
        openDocument(path, true, handler);
}

QString KTDocumentController::showOpenDialogForDefaultContactFileOnPreferences(int *modalAnswer)
{
    KTOpenPanelAccessoryView *accessory = openPanelOptionView();
    setMethodOpenDialog(1);
    accessory->setIsVisible(true);
    QFileDialog panel(QApplication::activeWindow(), QStringLiteral("開く"));
    // Paired with disorganizeOpenPanel below; an early return added between the two would skip
    // that and leave the type choice disabled.
    KTOpenPanel::prepareOpenPanel(panel);
    accessory->selectDocTypeWithTag(0);
    accessory->disableDocTypeInSettingPanel();
    const int answer = panel.exec() == QDialog::Accepted ? 1 : 0;
    // The answer is 1 for accepted and 0 otherwise; callers that need only the path may pass null.
    if (modalAnswer)
        *modalAnswer = answer;
    const QString chosen = answer && !panel.selectedFiles().isEmpty() ? panel.selectedFiles().constFirst() : QString();
    accessory->enableDocTypeInSettingPanel();
    KTOpenPanel::disorganizeOpenPanel(panel);
    return chosen;
}

QString KTDocumentController::openDesignFromNetPrintDesignSelectView()
{
    QFileDialog panel(QApplication::activeWindow(), QStringLiteral("開く"));
    panel.setFileMode(QFileDialog::ExistingFile);
    KTFileTypeUtil::setAllowedFileTypes(panel, KTOpenPanelAccessoryView::docTypeFromTag(12));
    const QString folder = vp::UserDefaults::standard().stringForKey(QStringLiteral("OPENPANEL_CURDIR"));
    // A remembered folder that has since been removed is ignored, and the dialog keeps its own
    // starting folder.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        panel.setDirectory(folder);
    const bool accepted = panel.exec() == QDialog::Accepted && !panel.selectedFiles().isEmpty();
    openPanelOptionView()->enableDocTypeInSettingPanel();
    // The folder is remembered after a cancel too, so the next panel starts where the user last
    // browsed.
    vp::UserDefaults::standard().setString(panel.directory().absolutePath(), QStringLiteral("OPENPANEL_CURDIR"));
    return accepted ? panel.selectedFiles().constFirst() : QString();
}
