// Makes the address-book window print its contact list through the print
// preview. The program calls this once at start-up.
#pragma once

void registerContactListPrinting();
