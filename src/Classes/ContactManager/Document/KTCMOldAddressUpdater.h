// The old-address update: every address (home, office, other) of every
// contact is looked up in the old-address dictionary; where it knows the
// current form, the chooser picks a candidate and the address is rewritten.
// Only the part of line 1 the dictionary covers is replaced, so lines 2 and
// 3 (house numbers, buildings) stay; an address whose old part reaches past
// line 1 is skipped. A business postal code (kind 2) gives a contact that
// has an organization name the office's name. The whole run is one undo group.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QList>
#include <QString>

class ContactXMLItem;
class KTCMAddressBook;

struct KTCMUpdateAddressItem {
    QString zip;
    QString address;
    QString office; // empty when none is shown
    int index = -1; // position among the converter's candidates
};

class KTCMOldAddressChooser {
public:
    virtual ~KTCMOldAddressChooser() = default;
    enum { DoNotUpdate = -1, Cancel = -2 };
    // The candidate row to write (an index into items), DoNotUpdate or Cancel.
    virtual int chooseCandidate(ContactXMLItem *contact, int location, const QString &searched,
                                const QList<KTCMUpdateAddressItem> &items) = 0;
    // Called before each contact; false cancels the run.
    virtual bool progress(int index, int count) { (void)index; (void)count; return true; }
};

class KTCMOldAddressUpdater {
public:
    struct Result {
        int written = 0;
        bool cancelled = false;
    };
    // Offices that are not shown as office names.
    static QStringList notDspStrings();
    // Refuses (error, nothing changed) a dictionary that cannot be opened or
    // whose path does not fit the converter's block.
    static bool run(KTCMAddressBook *book, const QString &dictionaryPath, bool addPrefecture,
                    KTCMOldAddressChooser *chooser, Result *result, vp::Error *error);
};
