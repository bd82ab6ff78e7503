// The page-content operators that draw recorded fills (Platform/Graphics/
// PageMarks.h) on a PDF page whose device coordinates map to the page's by
// deviceToPage. The numbers are written as Qt's PDF engine writes its own:
// nine significant digits, cut rather than rounded; a fill then lands on
// exactly the pixels it would have covered drawn by the engine.
#pragma once

#include "Platform/Graphics/PageMarks.h"

#include <QByteArray>

namespace vp {

QByteArray pdfPageFills(const QList<PageFill> &fills, const QTransform &deviceToPage);

} // namespace vp
