// Registers the address-book document kind "KTCMMainWindow" with the
// document controller; the program calls it once at start-up.
#pragma once

void registerKTCMDocumentClass();
