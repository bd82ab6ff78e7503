// The archive keys of a sync result's values: the text after-values (each
// with a before-value of the same key), the own-slot dictionaries and the
// Contacts multi-values, pair lists and overflow sets. They are a stored
// format (see KTSyncResultArchive.h).
#pragma once

#include <QStringList>

class KTSyncResultKeys {
public:
    // The 31 text after-values by archive key ("firstName", "homePostCode"...);
    // each has a before-value of the same key.
    static const QStringList &textKeys();
    // The 16 own-slot dictionaries ("jointNameItem", "homePhoneItems"...).
    static const QStringList &dictionaryKeys();
    // The six Contacts multi-values, pair lists and overflow sets, in the
    // order joint names, phone, e-mail, URL, messaging, social.
    static const QStringList &multiValueKeys();
    static const QStringList &pairKeys();
    static const QStringList &overflowKeys();
};
