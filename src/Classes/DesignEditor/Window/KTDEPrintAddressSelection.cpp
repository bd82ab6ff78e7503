// The address dialog of the design window's print.
#include "Classes/DesignEditor/Window/KTDEPrintAddressSelection.h"

#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEUserDefaultsUtil.h"
#include "Classes/DesignEditor/Window/KTPrintSelectDialogData.h"
#include "Classes/Util/KTPanel.h"
#include "KTPrintSelectDialog/KTPSDViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/KeyboardReturn.h"

#include <QCheckBox>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {
QString text(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }
} // namespace

// The delegate calls next and cancel arrive while the sheet's loop runs. They end it with done(),
// and the code given there, 1 or 0, is what exec() returns here.
int KTDEPrintAddressSelection::run()
{
    // The sheet owns the dialog; both live only while the dialog is up.
    auto *sheet = new QDialog(m_window.window());
    sheet->setObjectName(QStringLiteral("printSelectWindow"));
    sheet->setWindowModality(Qt::WindowModal);
    auto *dialog = new KTPSDViewController(sheet);
    auto *layout = new QVBoxLayout(sheet);
    layout->addWidget(dialog);
    // Both pointers must be set before the dialog runs, because the next and cancel handlers find
    // the sheet and the dialog through them and do nothing when they are null.
    m_printSelectWindow = sheet;
    m_printSelectViewController = dialog;
    dialog->setDelegate(this);
    KTDEContactListAccessor &book = m_window.binding().contactListAccessor();
    dialog->setupDataSource(
        std::make_unique<KTPrintSelectDialogData>(book.hasContactList() ? std::optional(book) : std::nullopt));
    // Once the sheet is gone the window it was shown over answers keys again.
    vp::returnKeyboardWhenHidden(sheet);
    const int code = m_selectDialogRunner ? m_selectDialogRunner(*dialog) : sheet->exec();
    closePrintSelectViewAtWindowSheet();
    return code;
}

void KTDEPrintAddressSelection::closePrintSelectViewAtWindowSheet()
{
    // Deletion waits for the event loop, and the dialog goes with the sheet that is its parent.
    // The pointers are cleared at once, so a second call finds nothing to close.
    if (m_printSelectWindow)
        m_printSelectWindow->deleteLater();
    m_printSelectWindow = nullptr;
    m_printSelectViewController = nullptr;
}

void KTDEPrintAddressSelection::nextFromPrintSelectDialog()
{
    // The choice is copied out before done() ends the loop, since run() drops the dialog right
    // afterwards. Cancel leaves the caller's list as it was.
    if (m_printSelectViewController)
        m_chosen = m_printSelectViewController->printAddressItemList();
    if (m_printSelectWindow)
        m_printSelectWindow->done(1);
}

void KTDEPrintAddressSelection::cancelFromPrintSelectDialog()
{
    if (m_printSelectWindow)
        m_printSelectWindow->done(0);
}

void KTDEPrintAddressSelection::showWaringDuplexPrintingAlertIfNeed()
{
    if (!KTDEUserDefaultsUtil::loadShowWarningDuplexPrintingWindow())
        return;
    QMessageBox box(QMessageBox::Warning, text("VarnoPellik"), text("Warning Duplex Printing Dialog Message Text"),
                    QMessageBox::Ok, m_window.window());
    box.setInformativeText(text("Warning Duplex Printing Dialog Information Text"));
    auto *suppress = new QCheckBox(text("Warning Duplex Printing Dialog Suppression Checkbox Title"), &box);
    box.setCheckBox(suppress);
    KTPanel::runModal(box);
    // The setting is written just when the box is ticked, so closing the message without a tick
    // shows it again next time.
    if (suppress->isChecked())
        KTDEUserDefaultsUtil::saveShowWarningDuplexPrintingWindow(false);
}
