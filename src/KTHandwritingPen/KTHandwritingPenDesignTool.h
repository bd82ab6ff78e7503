// The pen as the design window's hand-pen tool: the overlay lies over the
// canvas's scroll view and maps canvas points through the canvas's own
// transform, so strokes stay where they were drawn at any zoom or scroll.
// Header-only, so the pen library needs nothing of the design window; the
// program includes it where it installs its tools.
#pragma once

#include "KTHandwritingPen/KTHandwritingPenInspectorView.h"
#include "KTHandwritingPen/KTHandwritingPenLayoutView.h"
#include "KTHandwritingPen/KTHandwritingPenLayoutViewController.h"

#include "Classes/DesignEditor/Window/KTDETemporaryModeTools.h"

class KTHandwritingPenDesignTool : public KTDEHandPenTool, private KTHandwritingPenLayoutViewControllerDelegate {
public:
    explicit KTHandwritingPenDesignTool(KTDEHandPenToolDelegate *delegate) : m_delegate(delegate), m_controller(this)
    {
        KTHandwritingPenLayoutView *overlay = m_controller.view();
        overlay->setCanvasTransform([overlay] { return KTDEOverlayCanvasTransform(overlay); });
    }

    static void install()
    {
        KTDEHandPenTool::setFactory([](KTDEHandPenToolDelegate *delegate) -> std::unique_ptr<KTDEHandPenTool> {
            return std::make_unique<KTHandwritingPenDesignTool>(delegate);
        });
    }

    KTHandwritingPenLayoutViewController &controller() { return m_controller; }

    QWidget *overlayView() override { return m_controller.view(); }
    QWidget *inspectorView() override { return m_controller.handwritingInspectorView(); }
    QImage createLayoutViewImage() override { return m_controller.createLayoutViewImage(); }
    QRectF layoutViewImageRect() const override { return m_controller.layoutViewImageRect(); }
    bool isDrawingPen() const override { return m_controller.isDrawingPen(); }
    vp::UndoManager *handwritingPenUndoManager() override { return m_controller.handwritingPenUndoManager(); }
    double penImageMagnification() const override { return KTHandwritingPenUtil::penImageMagnification(); }

private:
    void didEndHandwritingPen(const QImage &image, QPointF point) override
    {
        m_delegate->didEndHandwritingPen(image, point);
    }
    void didCancelHandwritingPen() override { m_delegate->didCancelHandwritingPen(); }

    KTDEHandPenToolDelegate *m_delegate;
    KTHandwritingPenLayoutViewController m_controller;
};
