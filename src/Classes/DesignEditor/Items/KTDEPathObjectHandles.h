// The handles of the vector shapes: those of every item, with the shape's
// own outline as the highlight of mask editing.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObjectHandles.h"

class KTDEPathObjectHandles : public KTDEObjectHandles {
public:
    using KTDEObjectHandles::KTDEObjectHandles;
    void drawHilightMaskInView(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
};
