// The print preview as the address-book window's list printing.
#include "KTCMListPrintRegistration.h"

#include "KTCMPrintPreviewViewController.h"

#include "Classes/ContactManager/MainWindow/KTCMContactListPrinting.h"

void registerContactListPrinting()
{
    KTCMContactListPrinting::setOpener([](KTCMAddressBook *book, QWidget *window) {
        if (book)
            KTCMPrintPreviewViewController::openForBook(book, window);
    });
}
