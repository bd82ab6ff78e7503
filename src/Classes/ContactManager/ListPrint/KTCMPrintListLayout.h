// How the rows of a printed contact list are laid out: lines per contact,
// the column header (-1 none, 0 on the first page, 1 on every page), the
// row background (its type and colour), the column fitting and the section
// style. A plain value part of the print options.
#pragma once

#include "Platform/Graphics/Color.h"

#include <QtGlobal>

struct KTCMPrintListLayout {
    quint64 numOfPrintLines = 1;
    qint64 columnHeaderType = 0;
    qint64 rowBackgroundType = 0;
    vp::Color rowBackgroundColor = vp::Color::fromRGB(230.0 / 255, 230.0 / 255, 230.0 / 255);
    qint64 printColumnType = 0;
    qint64 printStyleType = 0;
};
