// Switches the keyboard input to a roman (ASCII-capable) input source while a
// field that takes only roman text is edited, and back to the source that was
// active before. One remembered source per process; main thread only.
#pragma once

#include "Classes/JapaneseText/KTInputSource.h"

#include <QString>

#include <memory>

class KTKeyScriptChanger {
public:
    // Remembers the current keyboard input source (dropping one remembered
    // before) and marks a source as remembered, even when there is none.
    static void storeCurrentKeyScript();
    // Switches to the current ASCII-capable source; with nothing remembered,
    // remembers the Japanese input mode first so that a later restore goes
    // back to Japanese input.
    static void changeKeyScriptToRoman();
    // Selects the remembered source (when there is one), drops it and clears
    // the mark.
    static void restoreKeyScript();

    // The Japanese input mode of the current input method, or none.
    static KTInputSourceRef createJapaneseInputSource();
    static KTInputSourceRef createCurrentInputSource();
    // The bundle identifier of the current source; a null text when absent.
    static QString currentInputSourceBundleID();
    static bool isCurrentInputSourceGoogleIME();

    // The framework behind the switching (the system's unless set).
    static std::shared_ptr<KTInputSourceService> inputSourceService();
    static void setInputSourceService(std::shared_ptr<KTInputSourceService> service);

    // Whether a source is remembered, and which (for the tests of callers).
    static bool hasRememberedKeyScript();
    static KTInputSourceRef rememberedKeyScript();
    // Drops the remembered source without selecting it.
    static void resetRememberedKeyScript();

    // The identifiers of the implementation: the input mode of Japanese kana
    // input and the bundle identifier of the Google Japanese input method.
    static QString japaneseInputModeIdentifier();
    static void setJapaneseInputModeIdentifier(const QString &identifier);
    static QString googleIMEBundleIdentifier();
    static void setGoogleIMEBundleIdentifier(const QString &identifier);
};
