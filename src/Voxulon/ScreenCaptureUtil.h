// Pictures for the feedback form: the program's other windows, or the whole
// screen, taken while the feedback window itself is not on screen.
#pragma once

#include <QImage>

class QWidget;

class ScreenCaptureUtil {
public:
    // The program's visible windows except `excluded`, drawn at their places
    // in the smallest rectangle that holds them; null when there is none.
    static QImage captureAppWindow(const QWidget *excluded);
    // The whole desktop; null where the display gives no picture of it.
    // Call it before `excluded` is shown, so that it is not in the picture.
    static QImage captureEntireScreen(const QWidget *excluded);
    // Another visible window of the program than `excluded` exists.
    static bool isDisplayAppWindow(const QWidget *excluded);
};
