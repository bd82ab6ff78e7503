// Makes the address-book window print its contact list through the print
// preview and choose its list's columns in the display-item sheet. The
// program calls this once at start-up.
#pragma once

void registerContactListPrinting();
