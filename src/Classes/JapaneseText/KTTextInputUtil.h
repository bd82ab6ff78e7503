// Whether the active text input holds uncommitted (marked) input-method text.
// The input-method events that reach the application's objects are watched,
// so the pre-edit text of any widget is known.
#pragma once

class QObject;

class KTTextInputUtil {
public:
    // YES when an object has the focus and holds pre-edit text; NO without
    // a focused object.
    static bool hasMarkedText();
    // Starts watching input-method events (done when the application starts
    // and by the widgets that need it; safe to call again).
    static void installMarkedTextTracker();
    // Whether that object holds pre-edit text.
    static bool hasMarkedTextIn(const QObject *object);
};
