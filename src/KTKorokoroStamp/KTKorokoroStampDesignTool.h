// The roller stamp as the design window's stamp tool: the overlay lies over
// the canvas's scroll view and maps canvas points through the canvas's own
// transform, so stamps land where they were rolled at any zoom or scroll.
// Header-only, so the stamp library needs nothing of the design window; the
// program includes it where it installs its tools.
#pragma once

#include "KTKorokoroStamp/KTKorokoroStampFuncController.h"
#include "KTKorokoroStamp/KTKorokoroStampSettingView.h"

#include "Classes/DesignEditor/Window/KTDETemporaryModeTools.h"

class KTKorokoroStampDesignTool : public KTDEStampTool, private KTKorokoroStampFuncControllerDelegate {
public:
    explicit KTKorokoroStampDesignTool(KTDEStampToolDelegate *delegate, QWidget *window = nullptr)
        : m_delegate(delegate), m_controller(window)
    {
        m_controller.setDelegate(this);
        KTKorokoroStampLayoutView *overlay = m_controller.layoutViewController().view();
        overlay->setCanvasTransform([overlay] { return KTDEOverlayCanvasTransform(overlay); });
    }

    static void install()
    {
        KTDEStampTool::setFactory([](KTDEStampToolDelegate *delegate) -> std::unique_ptr<KTDEStampTool> {
            return std::make_unique<KTKorokoroStampDesignTool>(delegate);
        });
    }

    KTKorokoroStampFuncController &controller() { return m_controller; }

    QWidget *overlayView() override { return m_controller.layoutViewController().view(); }
    QWidget *settingView() override { return m_controller.settingViewController().view(); }
    double stampImageMagnification() const override { return KTKorokoroStampFuncController::stampImageMagnification(); }

private:
    void createdStamp(const QImage &image, QPointF point) override { m_delegate->createdStamp(image, point); }
    void cancelStamp() override { m_delegate->cancelStamp(); }
    void closeStamp() override { m_delegate->closeStamp(); }

    KTDEStampToolDelegate *m_delegate;
    KTKorokoroStampFuncController m_controller;
};
