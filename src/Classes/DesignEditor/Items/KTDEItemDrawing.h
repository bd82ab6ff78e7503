// Drawing helpers every item kind shares: the canvas scale an item draws
// at, the canvas modes that change what is drawn, the highlight colours of
// mask editing, and the cursor of the creation tools.
#pragma once
#include "Platform/Graphics/Color.h"

class QCursor;
class KTDEDesignViewInterface;

namespace KTDEItemDrawing {
// The canvas's zoom (1 off-screen, or when the canvas has none).
double drawingScaleWithView(const KTDEDesignViewInterface *view);
bool isEditMode(const KTDEDesignViewInterface *view);
bool hasRuler(const KTDEDesignViewInterface *view);
vp::Color hilightMaskColor();
vp::Color hilightLineColor();
inline double hilightLineWidth() { return 2.0; }
// The cursor of the creation tools: the "Cross" picture of the resources
// with its hot spot in the middle, or the platform's cross-hair.
QCursor creationCursor();
}
