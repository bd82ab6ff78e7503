// Putting a drawn print file in place: its bytes are copied into a file
// being saved a block at a time, so that a long run's PDF is never held
// whole in memory.
#pragma once

#include <QString>

class QSaveFile;

namespace vp {

// Copies the file at from into out (open for writing); the reason when it
// cannot, else an empty string. out is neither committed nor cancelled.
QString copyPrintedFile(const QString &from, QSaveFile &out);

} // namespace vp
