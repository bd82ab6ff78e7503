// Writer of the platform's older non-keyed archive form (the "typed stream"
// that LegacyUnarchiver reads). Some stored values must keep that form for
// other readers: the Quick Look images of a design's store metadata are such
// archives of image data. Property-list values only.
#pragma once
#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QVariant>

namespace vp {

class LegacyArchiver {
public:
    // Archives root (string, number, boolean, data, date, list or string-keyed
    // dictionary of those, nesting up to 64 levels) as a little-endian stream.
    // Other values give an error (CocoaErrorDomain, PropertyListWriteInvalid).
    static Result<QByteArray> archivedData(const QVariant &root);
};

} // namespace vp
