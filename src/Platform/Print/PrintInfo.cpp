// Print info: its page layout (to and from QPrinter: PrintInfoPrinter.cpp).
#include "Platform/Print/PrintInfo.h"

#include <QPageSize>

namespace vp {

QPageLayout PrintInfo::pageLayout() const
{
    // QPageSize wants the portrait form of the paper.
    QSizeF portrait = paperSize;
    if (orientation == QPageLayout::Landscape && portrait.width() > portrait.height())
        portrait.transpose();
    const QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, orientation, margins, QPageLayout::Point);
}

} // namespace vp
