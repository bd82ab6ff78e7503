// Questions about the desktop: dark appearance and high-density screens.
#pragma once

class KTSystemUtil {
public:
    // The global setting "AppleInterfaceStyle" holds a text equal to "dark"
    // in any case.
    static bool isSystemDarkMode();
    // The application's current appearance is dark: its palette draws light
    // text on a dark window background. Asked anew at every call.
    static bool isCurrentEffectiveAppearanceDark();
    // The primary screen's backing scale is above 1; computed once.
    static bool isRetinaDisplay();
};
