// The archived bytes of the pictures still alive in this process. Writing an
// unchanged picture again reuses the bytes it was first written to, and
// reading bytes written here gives back the picture they came from, so a
// print copy (written and read back) neither encodes nor decodes a PNG.
#pragma once

#include <QByteArray>
#include <QImage>

#include <functional>
#include <memory>

namespace KTDEArchivedPictures {

using Picture = std::shared_ptr<const QImage>;

// The bytes picture is archived as: those it was written to before while it
// is alive, or else encode's answer (nothing when encode fails, not kept).
QByteArray archivedData(const Picture &picture, const std::function<QByteArray(const QImage &)> &encode);

// The live picture these bytes were written from, or nothing.
Picture pictureForData(const QByteArray &data);

// Lets go of the bytes of pictures no longer alive (an item holding one
// calls it as it goes), so that they are not kept until the next write.
void dropUnused();

} // namespace KTDEArchivedPictures
