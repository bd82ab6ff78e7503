// How the postal look-up service lets the user choose: the window layer puts
// its candidate panels behind this interface, so the service itself needs no
// widgets. Without a chooser, look-ups that would ask take the first
// candidate, as silent ones do, and a missing dictionary is not told.
#pragma once

#include <QString>

class LUDic;

class PostalCandidateChooser {
public:
    virtual ~PostalCandidateChooser() = default;

    // The code look-up of digits (as the service cut them) with its
    // candidates shown for the user to choose; 0 and the chosen candidate in
    // the out-strings that are given, -1 when nothing was chosen.
    virtual int chooseZipCandidate(LUDic &service, const QString &digits, QString *zip, QString *addr,
                                   QString *office) = 0;
    // The address (and office name) look-up, searched and shown for the user
    // to choose; the status as the service's reverse look-up returns it, the
    // chosen code in zip.
    virtual int chooseReverseCandidate(LUDic &service, const QString &addr, const QString &office,
                                       QString *zip) = 0;
    // Tells the user that a postal dictionary is missing.
    virtual void reportMissingDictionary() = 0;
};
