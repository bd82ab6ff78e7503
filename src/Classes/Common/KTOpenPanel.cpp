/*
 * Runs a file panel around one shared accessory view that the document controller holds. Preparing
 * attaches the accessory, narrows its types to the wizard or open mode and restores the last
 * folder; the clean-up stores the folder and detaches the accessory again. The two calls must come
 * in pairs, because the accessory keeps its disabled items and its parent from one panel to the
 * next until the clean-up resets them.
 */
#include "Classes/Common/KTOpenPanel.h"

#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/Common/KTFileTypeUtil.h"
#include "Classes/Common/KTOpenPanelAccessoryView.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/FileDialogSetUp.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

void KTOpenPanel::prepareOpenPanel(QFileDialog &panel)
{
    // The accessory needs the panel's own widgets, not the desktop's dialog.
    vp::prepareFileDialog(panel);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    KTDocumentController *dc = KTDocumentController::sharedController();
    KTOpenPanelAccessoryView *accessory = dc ? dc->openPanelOptionView() : nullptr;
    const int mode = dc ? dc->methodOpenDialog() : 0;
    if (accessory) {
        if (accessory->isVisibleInPanel()) {
            if (auto *grid = qobject_cast<QGridLayout *>(panel.layout()))
                grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
            accessory->show();
            accessory->setOpenPanel(&panel);
            // Stays -1 for a mode without a branch below, such as 3: the accessory then keeps the
            // type it had. The wizard is asked first, so its choice wins over the mode.
            int tag = -1;
            KTAppDelegate *delegate = dc->appDelegate();
            if (delegate && delegate->isInQuickStart()) {
                accessory->disableDocTypeInQuickStart();
                tag = 0;
            } else if (mode == 0) {
                tag = 10;
            } else if (mode == 1) {
                accessory->disableDocTypeInStartPanelAddress();
                tag = 0;
            } else if (mode == 2) {
                accessory->disableDocTypeInStartPanelDesign();
                tag = 1;
            }
            if (tag >= 0)
                accessory->selectDocTypeWithTag(tag);
            // Selecting a tag has done this already; the call matters when tag is still -1.
            accessory->updateEncodeList();
        } else {
            // A hidden accessory is never attached, so the filter is set once here: mode 3 takes
            // the newest design format only, other modes all enabled types together.
            KTFileTypeUtil::setAllowedFileTypes(panel, mode == 3 ? KTOpenPanelAccessoryView::docTypeFromTag(12)
                                                                 : accessory->docTypesFromEnabledListItems());
        }
    }
    const QString folder = vp::UserDefaults::standard().stringForKey(QStringLiteral("OPENPANEL_CURDIR"));
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        panel.setDirectory(folder);
}

void KTOpenPanel::disorganizeOpenPanel(QFileDialog &panel)
{
    // Stored after a cancelled run too, since runModalOpenPanel comes here either way.
    vp::UserDefaults::standard().setString(panel.directory().absolutePath(), QStringLiteral("OPENPANEL_CURDIR"));
    KTDocumentController *dc = KTDocumentController::sharedController();
    if (KTOpenPanelAccessoryView *accessory = dc ? dc->openPanelOptionView() : nullptr) {
        accessory->setIsVisible(true);
        accessory->enableAllDocTypes();
        // Detached only after the types are enabled again; with no panel, the accessory's filter
        // update does nothing.
        accessory->setOpenPanel(nullptr);
        // The accessory outlives the panel.
        if (accessory->parentWidget() == &panel || panel.isAncestorOf(accessory)) {
            // Qt deletes a widget's children with it, and the layout made the accessory a child of
            // the panel. Without the new null parent the controller would be left with a dangling
            // pointer.
            accessory->hide();
            accessory->setParent(nullptr);
        }
    }
}

QString KTOpenPanel::runModalOpenPanel(QWidget *parent)
{
    KTDocumentController *dc = KTDocumentController::sharedController();
    KTAppDelegate *delegate = dc ? dc->appDelegate() : nullptr;
    // Leaves before a panel exists, so neither the stored folder nor the accessory changes.
    if (delegate && (delegate->isLockOpenDoc() || delegate->isStopShowOpenPanel()))
        return {};
    QFileDialog panel(parent, QStringLiteral("開く"));
    prepareOpenPanel(panel);
    const bool accepted = panel.exec() == QDialog::Accepted;
    const QString chosen = accepted && !panel.selectedFiles().isEmpty() ? panel.selectedFiles().first() : QString();
    disorganizeOpenPanel(panel);
    return chosen;
}
