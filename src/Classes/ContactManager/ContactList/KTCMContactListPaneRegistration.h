// Makes the address-book window take its list pane from the contact list.
// The program calls this once at start-up, before the first window opens.
#pragma once

void registerContactListPane();
