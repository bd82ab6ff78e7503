// The canvas as its items see it: the one object that answers what the
// design items ask of their view (zoom, redraws, editing and pen-tool state,
// the tracking of their own drags, the ruler echo and the snapping targets).
// Each canvas owns one and hands it to its items; it passes each question on
// to the canvas part that knows the answer. The canvas posts its named
// notifications with its item host as the sender, so that whoever holds the
// items' view can observe them.
#pragma once
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"

class KTDEDesignView;

class KTDEDesignViewItemHost final : public KTDEDesignViewInterface {
public:
    explicit KTDEDesignViewItemHost(KTDEDesignView &view) : m_view(view) {}
    KTDEDesignView &canvas() const { return m_view; }

    // The echo of the moving item on the rulers (sheet points), null when none.
    QRectF rulerEchoRect() const { return m_rulerEcho; }

    double adjustedScaleFactor() const override;
    bool isEditMode() const override;
    bool hasRuler() const override;
    bool isRotating() const override;
    bool isExportingToJPEG() const override;
    bool isPenToolMode() const override;
    QRectF widgetRectForSheetRect(const QRectF &r) const override;
    KTDEDocument *drawDocument() const override;
    std::unique_ptr<KTDETextAreaEditorDisplay> newTextEditorDisplay(KTDETextAreaInPlaceEditor *editor) override;

    void invalidateGraphic(KTDEObject *item) override;
    void setNeedsDisplayInRect(const QRectF &r) override;
    void setNeedsDisplay() override;

    KTDEObject *editingGraphic() const override;
    void setEditingGraphic(KTDEObject *item, void *editorView) override;
    void endEditing() override;
    void selectGraphic(KTDEObject *item) override;
    void deselectGraphic(KTDEObject *item) override;
    QRectF newBoundsForGraphic(KTDEObject *item) override;
    void showSenderPopoverIfNeededWithEvent(const KTDEEvent *event, KTDEObject *item) override;
    void startPenToolWithItem(KTDEObject *item) override;
    void endPenTool() override;

    void selectAndTrackMouseWithEvent(const KTDEEvent &e) override;
    void rotateByEvent(const KTDEEvent &e) override;
    void trackKnobOfGraphicWithEvent(qint64 knob, KTDEObject *item, const KTDEEvent &e) override;
    bool isHitRotateHandleWithPoint(KTDEObject *item, QPointF p) override;
    bool trackItemDrag(KTDEObject *item, std::function<bool(const KTDEEvent &)> step) override;
    // Scrolls towards a drag that left the visible area.
    void autoscroll(const KTDEEvent &e) override;

    void beginEchoingMoveToRulers(const QRectF &r) override;
    void continueEchoingMoveToRulers(const QRectF &r) override;
    void stopEchoingMoveToRulers() override;

    QList<KTDEObject *> graphics() const override;
    QList<KTDEObject *> selectedGraphics() const override;
    bool canSelectGraphic(KTDEObject *item) const override;
    QList<float> rulerHorizMarkers() const override;
    QList<float> rulerVertMarkers() const override;
    // The "UseHapticFeedBack" setting of "KTEtcSettings" (on unless set).
    bool isHapticFeedbackButton() const override;
    // Keeps the snap lines that still lie on the selection's edges.
    void snapLineConfirm() override;

private:
    KTDEDesignView &m_view;
    QRectF m_rulerEcho;
};
