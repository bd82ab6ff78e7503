// A design window's temporary modes: the hand pen and the rolling stamp lay
// their overlays over the canvas, and what they make becomes new picture
// items; the collage editor adds its picture the same way. Their tools are
// made by the factories the tools install (KTDETemporaryModeTools.h).
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeTools.h"

#include <QList>
#include <memory>

class KTDEDesignWindowController;

class KTDETemporaryModeController : public KTDEHandPenToolDelegate, public KTDEStampToolDelegate {
public:
    explicit KTDETemporaryModeController(KTDEDesignWindowController &window);
    ~KTDETemporaryModeController() override;

    bool isHandPenMode() const { return m_handPen != nullptr; }
    bool startHandPenMode();
    void endHandPenMode();
    // Ends the mode keeping what was drawn as a new picture item.
    void forceEndHandPenMode();
    void didEndHandwritingPen(const QImage &image, QPointF point) override;
    void didCancelHandwritingPen() override;
    // The pen's own undo manager while it draws; none otherwise.
    vp::UndoManager *handwritingPenUndoManager() const;
    bool isStampMode() const { return m_stamp != nullptr; }
    bool startKorokoroStampMode();
    void endStampMode();
    void createdStamp(const QImage &image, QPointF point) override;
    void cancelStamp() override;
    void closeStamp() override;
    bool showCollageWindow();

private:
    KTDEObjectRef addPictureItem(const QImage &image, QPointF origin, double magnification, bool select = true);
    void showOverlay(QWidget *overlay);
    void modeDidChange(bool printControls);

    KTDEDesignWindowController &m_window;
    std::unique_ptr<KTDEHandPenTool> m_handPen;
    std::unique_ptr<KTDEStampTool> m_stamp;
    QList<std::weak_ptr<KTDEObject>> m_stampItems;
};
