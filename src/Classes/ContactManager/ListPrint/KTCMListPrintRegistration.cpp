// The print preview as the address-book window's list printing.
#include "KTCMListPrintRegistration.h"

#include "KTCMDispItemSettingPanelController.h"
#include "KTCMPrintPreviewViewController.h"

#include "Classes/ContactManager/MainWindow/KTCMContactListPrinting.h"

void registerContactListPrinting()
{
    // Registered for later calls; without a book, nothing opens.
    KTCMContactListPrinting::setOpener([](KTCMAddressBook *book, QWidget *window) {
        if (book)
            KTCMPrintPreviewViewController::openForBook(book, window);
    });
    KTCMContactListPrinting::setDisplayItemsEditor([](KTCMAddressBook *book, QWidget *window, int viewType) {
        // A missing book gives the same answer as a cancelled sheet.
        if (!book)
            return false;
        // The sheet lives on the stack, as exec returns only once it is closed.
        KTCMDispItemSettingPanelController sheet(book, viewType, window);
        return sheet.exec() == QDialog::Accepted;
    });
}
