// Helpers over the program's top-level windows (they need the widget layer,
// so they live in the widget part of the helpers).
#pragma once

#include <QString>

struct QMetaObject;

class KTWindowControllerUtil {
public:
    KTWindowControllerUtil() = delete;
    // The usage-report value of the front window: an address-book window
    // (a KTCMListWindow), a design window (a KTDEDesignWindow), or other.
    static QString activeFrontWindow();
    // Closes every top-level window of exactly that class that has no window
    // controller (the property "ktWindowController" unset).
    static void closeFaultWindowByVirsionBrowser(const QMetaObject *windowClass);
};
