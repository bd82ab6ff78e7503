// SVG pictures reduced to what the file itself holds, before Qt's SVG reader
// sees them: that reader loads the files and URLs an <image> names, so a
// picture could otherwise draw a local file the design never carried.
#pragma once

#include <QByteArray>
#include <optional>

namespace vp::svg {

// True when the bytes are gzip-compressed (an .svgz picture).
bool isCompressed(const QByteArray &data);

// The SVG text again with every reference outside the file dropped: image
// elements (and use, feImage, tref, script) whose href is neither a data:
// URI nor a reference inside the document, processing instructions (style
// sheets) and the document type declaration with its entities; entities the
// document declares inside itself are expanded by the reader within its
// limit, undeclared or external ones are left out. Compressed input is
// inflated first, up to maxBytes. nullopt when the data is not well-formed
// XML or inflates past maxBytes.
std::optional<QByteArray> sanitized(const QByteArray &data, qint64 maxBytes);

} // namespace vp::svg
