// Helpers over the program's top-level windows (they need the widget layer,
// so they live in the widget part of the helpers).
#pragma once

#include <QString>

struct QMetaObject;

class QWidget;

class KTWindowControllerUtil {
public:
    KTWindowControllerUtil() = delete;
    // The usage-report value of the front window: an address-book window
    // (a KTCMListWindow), a design window (a KTDEDesignWindow), or other.
    static QString activeFrontWindow();
    // The window is of that kind: its class or, for the windows the window
    // controllers build from plain window classes, its object name
    // ("KTCMListWindow", "KTDEDesignWindow").
    static bool isWindowOfKind(const QWidget *window, const char *kind);
    // Closes every top-level window of exactly that class that has no window
    // controller (the property "ktWindowController" unset).
    static void closeFaultWindowByVirsionBrowser(const QMetaObject *windowClass);
};
