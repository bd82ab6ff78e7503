// The installed factories of the temporary-mode tools.
#include "Classes/DesignEditor/Window/KTDETemporaryModeTools.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"

namespace {
// These three functions hold their static inside, so it is built on first use. A tool can thus
// install its factory from a static initialiser in another file, whatever the order of
// initialisation.
KTDEHandPenTool::Factory &penFactory()
{
    static KTDEHandPenTool::Factory f;
    return f;
}
KTDEStampTool::Factory &stampFactory()
{
    static KTDEStampTool::Factory f;
    return f;
}
KTDECollageEditor::Runner &collageRunner()
{
    static KTDECollageEditor::Runner r;
    return r;
}
}

void KTDEHandPenTool::setFactory(Factory factory) { penFactory() = std::move(factory); }
const KTDEHandPenTool::Factory &KTDEHandPenTool::factory() { return penFactory(); }
void KTDEStampTool::setFactory(Factory factory) { stampFactory() = std::move(factory); }
const KTDEStampTool::Factory &KTDEStampTool::factory() { return stampFactory(); }
void KTDECollageEditor::setRunner(Runner runner) { collageRunner() = std::move(runner); }
const KTDECollageEditor::Runner &KTDECollageEditor::runner() { return collageRunner(); }

QTransform KTDEOverlayCanvasTransform(const QWidget *overlay)
{
    QWidget *viewport = overlay ? overlay->parentWidget() : nullptr;
    auto *scroll = viewport ? qobject_cast<KTDEScrollView *>(viewport->parentWidget()) : nullptr;
    KTDEDesignView *canvas = scroll ? scroll->designView() : nullptr;
    // Reached when the overlay is null or its parent chain is not viewport, then scroll view.
    if (!canvas)
        return QTransform();
    // Both origins are compared on the screen: canvas at (120, 80) and overlay at (100, 100) give
    // (20, -20). QTransform applies the left factor first, so zoom comes before this shift.
    const QPoint offset = canvas->mapToGlobal(QPoint(0, 0)) - overlay->mapToGlobal(QPoint(0, 0));
    return canvas->canvasTransform() * QTransform::fromTranslate(offset.x(), offset.y());
}
