// Registers the address-book document kind "KTCMMainWindow" with the
// document controller; the program calls it once at start-up. While
// refusesKeyWindows holds (the first-run wizard runs), no address-book
// window becomes the active window.
#pragma once

#include <functional>

void registerKTCMDocumentClass(std::function<bool()> refusesKeyWindows = {});
