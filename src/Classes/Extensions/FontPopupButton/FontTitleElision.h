// Shortening a font title to a width so that it still reads apart from the
// other titles of its menu: families such as "Noto Sans CJK JP", "Noto Serif
// CJK JP" and "Noto Sans Mono CJK JP" differ in the middle, others ("... JP",
// "... KR") at the end, so neither a plain middle nor a plain end cut serves.
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace FontTitleElision {

// The title when it fits the width; otherwise the longest start and end of it
// joined by "…" that fit and that no other title also starts and ends with,
// preferring more of the start; the middle cut when every cut is shared.
QString distinguishableTitle(const QString &title, const QStringList &others, const QFontMetrics &metrics, int width);

} // namespace FontTitleElision
