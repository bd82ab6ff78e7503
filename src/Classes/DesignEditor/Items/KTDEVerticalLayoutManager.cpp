// Vertical text layout of the text-bearing items.
#include "Classes/DesignEditor/Items/KTDEVerticalLayoutManager.h"

KTDEVerticalLayoutManager::KTDEVerticalLayoutManager()
{
    setOrientation(vp::TextOrientation::Vertical);
    setContainerSize(QSizeF(LargeContainerExtent, LargeContainerExtent));
}
