// Text on the clipboard while a text item is edited in place: the selected
// text goes out as plain text and as rich text (HTML, the desktop's rich
// clipboard format) with its fonts, colours and underline; rich text coming
// in keeps those and drops paragraph styles and kerning.
#pragma once
#include "Platform/Graphics/AttributedString.h"

#include <optional>

class QMimeData;

namespace KTDETextClipboard {

// New clipboard data of the text (the caller hands it to the clipboard).
QMimeData *mimeDataForText(const vp::AttributedString &text);
// The rich text of the data, without paragraph styles and kerning; none when
// the data holds no rich text.
std::optional<vp::AttributedString> richText(const QMimeData *data);
// The plain text of the data; none when it holds none.
std::optional<QString> plainText(const QMimeData *data);

} // namespace KTDETextClipboard
