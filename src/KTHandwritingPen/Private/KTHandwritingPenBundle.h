// The pen framework's resource folder "KTHandwritingPen": its named colours
// and pictures (the pen cursor, the drop-down arrow).
#pragma once

#include "Platform/Foundation/Bundle.h"

#include <QImage>
#include <QString>

namespace KTHandwritingPenBundle {
vp::Bundle &bundle();
// The picture of that name (SVG or PNG) at its own size; null when missing.
QImage imageNamed(const QString &name);
} // namespace KTHandwritingPenBundle
