// The postal look-up service's candidate chooser of the window layer: the
// code panel, the reverse panel and the alert for a missing dictionary, run
// modally. The card and the contact list install it before they look up; the
// library installs it as well when it is loaded, so every look-up that asks
// the user finds it.
#pragma once

#include "Classes/JapaneseText/PostalCandidateChooser.h"

class PostalCandidatePanels : public PostalCandidateChooser {
public:
    // The one instance, for the whole run.
    static PostalCandidatePanels &shared();
    // Makes the shared instance the service's chooser.
    static void install();

    int chooseZipCandidate(LUDic &service, const QString &digits, QString *zip, QString *addr,
                           QString *office) override;
    int chooseReverseCandidate(LUDic &service, const QString &addr, const QString &office, QString *zip) override;
    void reportMissingDictionary() override;
};
