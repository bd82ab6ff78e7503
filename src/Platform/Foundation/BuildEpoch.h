// What the build's own tools do to write the same file on every build of a
// commit: with SOURCE_DATE_EPOCH set (the package build sets it), the clock
// stands at that time and the shared random source (which also gives new
// stores their identifiers) starts from a hash of a name the tool picks, its
// own name and the output's file name. Without the variable nothing changes,
// so a file a user makes keeps its real time and a random identifier.
#pragma once

#include <QString>

namespace vp {

// Applies SOURCE_DATE_EPOCH (seconds since 1970) as above; false, changing
// nothing, when it is unset or not a number.
bool useSourceDateEpoch(const QString &name);

} // namespace vp
