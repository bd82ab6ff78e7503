// A picture carried by pasted or dropped data, taken on the window's thread
// without decoding it: the encoded bytes of the first picture type the data
// offers (as another program wrote them), or a picture this program put there
// itself. decode() turns it into a picture as an item keeps it and is meant
// for a worker thread: bytes go through the pixel budget and the memory limit
// of the image reader, so an outsized picture is refused, never allocated.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QImage>

#include <optional>

class QMimeData;

class KTDEDroppedPicture {
public:
    // Whether the data offers a picture at all (encoded or in memory).
    static bool isOffered(const QMimeData *data);
    // The picture the data offers; empty when it offers none.
    static KTDEDroppedPicture fromMimeData(const QMimeData *data);

    bool isEmpty() const { return m_encoded.isEmpty() && m_image.isNull(); }
    // The picture scaled to the largest side an item keeps; nothing and
    // the reason (in Japanese) when it is damaged or too large.
    std::optional<QImage> decode(vp::Error *error) const;

private:
    QByteArray m_encoded;
    QImage m_image;
};
