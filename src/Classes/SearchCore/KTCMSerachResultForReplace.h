// One field in which find-and-replace found the text: which object and
// property hold it (by object identifier, so a result never points at an
// object that went), the contact it belongs to, the stored text as it was
// when the contacts were read, where the text occurs in it, and the names
// the confirmation shows. A list of these with no occurrences is the copy of
// the searched fields that the search reads away from the main thread.
#pragma once

#include "Platform/Store/ManagedObject.h"

#include <QList>
#include <QString>

struct KTCMReplaceRange {
    qsizetype location = 0;
    qsizetype length = 0;
    bool operator==(const KTCMReplaceRange &o) const { return location == o.location && length == o.length; }
};

struct KTCMSerachResultForReplace {
    vp::ObjectID targetEntity;
    QString targetPropertyName;
    vp::ObjectID contactXMLItem;
    QString propertyNameInContact; // the property itself, or the relationship of a related object
    QList<KTCMReplaceRange> replaceStrRanges; // in the stored text, in order, not overlapping
    QString currentStr;                       // the stored text when the contacts were read

    bool isHistoryEntry = false;
    QString targetName;     // the contact's name
    QString targetItemName; // the field's name

    // The stored text with every occurrence replaced.
    QString replacedString(const QString &replacement) const;
};
