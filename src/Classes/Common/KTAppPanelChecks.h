// The application's checks around panels and errors: the error to show for
// one about to be presented, the save panel's folder check, and which save
// kinds are autosaves.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

class KTAppPanelChecks {
public:
    // An unreadable file format (the general domain's 259) gets the program's
    // own words, a design open cancelled at the missing-font question
    // (KTErrorDomain 128) names the file; everything else passes unchanged.
    static vp::Error willPresentError(const vp::Error &error);

    // The check of every save panel: the chosen file's folder is writable and
    // not locked; the first failing test fills the error.
    static bool panelValidateURL(const QString &path, vp::Error *error);

    // The platform's save kinds 3, 4 and 5 are autosaves (elsewhere, in place, as).
    static bool isKindOfAutoSaveOperation(int saveOperation) { return saveOperation >= 3 && saveOperation <= 5; }
};
