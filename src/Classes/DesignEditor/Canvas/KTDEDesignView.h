// The editing surface of one design: a widget that shows the design's sheet
// and items at the zoom of its scroll view, in flipped sheet points (y grows
// downwards; the sheet runs from (0, 0) to the layout size). It turns mouse
// and key input into item operations and draws the handles, rubber band,
// snap lines, guides and the printable-area frame over the items. It owns
// the parts that do the rest: the selection model
// (KTDEDesignItemController), the command table (KTDEDesignViewCommands),
// the clipboard and drops (KTDEDesignViewClipboard) and the mask commands
// (KTDEDesignViewMasks), the text formatting (KTDEDesignViewTextFormat) and
// the mouse with its drags (KTDEDesignViewMouse) and the drawing passes
// (KTDEDesignViewPainter), the roller stamps (KTDEDesignViewStamps);
// new items come from the design's KTDEItemFactory, snapping is the snap
// engine's (KTDESnapEngine).
#pragma once
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Utils/KTDESelection.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/AttributedString.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class KTDEDocument;
class KTDEDesignItemController;
class KTDEScrollView;
class KTDERulerMarkers;
class KTDEHUDPanelPresenter;
class KTDEDesignViewTracker;
class QMenu;
class QMimeData;
class KTDEImage;
class KTDEDesignViewClipboard;
class KTDEDesignViewCommands;
class KTDEDesignViewMasks;
class KTDEDesignViewMouse;
class KTDEDesignViewPainter;
class KTDEDesignViewStamps;
class KTDEDesignViewTextFormat;
class KTDETextAreaInPlaceEditor;

class KTDEDesignView : public QWidget, public KTDEDesignViewInterface {
    Q_OBJECT
public:
    static constexpr const char *SelectionDidChangeNotification = "KTDEDesignViewSelectionDidChange";
    static constexpr const char *GraphicsDidMoveNotification = "KTDEDesignViewGraphicsDidMove";
    static constexpr const char *GraphicsDidResizeNotification = "KTDEDesignViewGraphicsDidResize";
    static constexpr const char *PenToolModeDidStartNotification = "KTDEDesignViewPenToolModeDidStartNotification";
    static constexpr const char *PenToolModeDidEndNotification = "KTDEDesignViewPenToolModeDidEndNotification";
    // A move starts once the mouse left the press point by this much on an axis.
    static constexpr double MoveThreshold = 2.0;

    explicit KTDEDesignView(QWidget *parent = nullptr);
    ~KTDEDesignView() override;

    // ---- Links.
    void setDrawDocument(KTDEDocument *document);
    KTDEDocument *drawDocument() const override { return m_document; }
    KTDEScrollView *scrollView() const { return m_scrollView; }
    void setScrollView(KTDEScrollView *scroll) { m_scrollView = scroll; }
    KTDEDesignItemController *designItemController() const { return m_controller.get(); }
    KTDESelection &rubberBand() { return m_selection; }
    KTDERulerMarkers *rulerMarkers() const { return m_rulerMarkers.get(); }
    // The HUD panels of the selected item and of the pen tool.
    KTDEHUDPanelPresenter *hudPanelPresenter() const { return m_hudPresenter.get(); }
    // The command table (the canvas's target in the responder chain; it
    // validates and performs commands by action name, e.g. "copy:"), the
    // clipboard and drops, and the mask commands.
    KTDEDesignViewCommands &commands() const { return *m_commands; }
    KTDEDesignViewClipboard &clipboard() const { return *m_clipboard; }
    KTDEDesignViewMasks &masks() const { return *m_masks; }
    KTDEDesignViewMouse &mouse() const { return *m_mouse; }
    KTDEDesignViewTextFormat &textFormat() const { return *m_textFormat; }
    // The roller stamps made since stamping began.
    KTDEDesignViewStamps &stamps() const { return *m_stamps; }

    // ---- Plain state.
    bool hasLayout() const { return m_hasLayout; }
    void setHasLayout(bool on);
    double gridSpacing() const { return m_gridSpacing; }
    void setGridSpacing(double mm);
    bool isShowPrintableArea() const { return m_isShowPrintableArea; }
    void setIsShowPrintableArea(bool on);
    // The printable rectangle of the paper in sheet points (the frame drawn
    // when the printable area is shown); empty for none.
    void setPrintableAreaRect(const QRectF &r) { m_printableRect = r; }
    QRectF printableAreaRect() const { return m_printableRect; }
    bool isEditMode() const override;
    void setIsEditMode(bool on);
    bool knobsHidden() const { return m_knobsHidden; }
    void setKnobsHidden(bool on);
    bool isRotating() const override { return m_isRotating; }
    bool isPenToolMode() const override { return m_isPenToolMode; }
    bool isContextMenu() const { return m_isContextMenu; }
    void menuDidClose() { m_isContextMenu = false; }
    // The item context menu (made once, validated each time it opens) and
    // its showing at a global position for an item or none.
    QMenu *itemMenu();
    void showContextMenu(KTDEObject *item, QPoint globalPos);
    void setDoScroll(bool on) { m_doScroll = on; }
    KTDEObject *creatingGraphic() const { return m_creatingGraphic.get(); }
    KTDEObject *dropTargetGraphic() const;
    // While this answers true (the window's handwriting-pen mode) every command is disabled.
    void setHandPenModeProvider(std::function<bool()> provider) { m_handPenMode = std::move(provider); }
    bool isHandPenMode() const { return m_handPenMode && m_handPenMode(); }

    // ---- Export modes.
    void beginExportToJPEG() { m_exportingToJPEG = true; }
    void endExportToJPEG() { m_exportingToJPEG = false; }
    bool isExportingToJPEG() const override { return m_exportingToJPEG; }
    // Secret mode: the items that show addressee data are not drawn.
    void beginExportToQuickLookInSecret();
    void endExportToQuickLookInSecret();
    bool isExportingToQuickLookInSecret() const { return m_secret; }

    // ---- Geometry (sheet points).
    QRectF layoutRect() const;
    double adjustedScaleFactor() const override;
    QPointF centerForSelectedGraphics() const;
    // The canvas's bounds: the part of the sheet plane the scroll view shows.
    QRectF canvasBounds() const { return m_bounds; }
    // Sheet point <-> widget pixel.
    QPointF mapToCanvas(QPointF widgetPoint) const;
    QPointF mapFromCanvas(QPointF canvasPoint) const;
    QTransform canvasTransform() const;
    void resizeDesignView();
    void resizeDesignViewWithScrollRect(const QRectF &r);
    void shouldResizeWithOldLayoutSize(QSizeF oldLayoutMM);
    QRectF prv_minRect() const;

    // ---- Invalidation.
    void invalidateGraphic(KTDEObject *item) override;
    void invalidateGraphics(const QList<KTDEObject *> &items);
    void setNeedsDisplayInRect(const QRectF &r) override;
    void setNeedsDisplay() override { update(); }

    // ---- Hit testing.
    KTDEObject *graphicUnderPoint(QPointF p);
    KTDEObject *dropTargetGraphicUnderPoint(QPointF p) const;
    QList<KTDEObject *> graphicsIntersectingRect(const QRectF &r) const;
    bool hitTestForSelectedObjects(QPointF p) const;
    bool isHitRotateHandleWithPoint(KTDEObject *item, QPointF p) override;
    static bool isRotateHandleUnderPoint(QPointF p, const QRectF &itemBounds, const KTDEGeometry &geo, double scale);

    // ---- Selection (forwarded to the item controller).
    QList<KTDEObject *> graphics() const override;
    QList<KTDEObject *> selectedGraphics() const override;
    void selectGraphic(KTDEObject *item) override;
    void deselectGraphic(KTDEObject *item) override;
    void clearSelection();
    bool canSelectGraphic(KTDEObject *item) const override;
    void postSelectionDidChange();

    // ---- Editing.
    KTDEObject *editingGraphic() const override { return m_editingGraphic; }
    void setEditingGraphic(KTDEObject *item, void *editorView) override;
    // The in-place text editor while a text is edited, else none.
    KTDETextAreaInPlaceEditor *textEditor() const;
    // The in-place text editor's widget while a text is edited, else none.
    QWidget *editorView() const;
    QRectF widgetRectForSheetRect(const QRectF &r) const override { return canvasTransform().mapRect(r); }
    std::unique_ptr<KTDETextAreaEditorDisplay> newTextEditorDisplay(KTDETextAreaInPlaceEditor *editor) override;
    // The zoom or scrolling changed: child editors follow.
    void transformDidChange();
    void startEditingGraphicWithEvent(KTDEObject *item, const KTDEEvent *event);
    // The sender chooser: shown on a double-click on a sender item by the
    // presenter the window layer installs (the chooser is one of its views).
    void showSenderPopoverIfNeededWithEvent(const KTDEEvent *event, KTDEObject *item) override;
    using SenderPopoverPresenter = std::function<void(KTDEDesignView *, KTDEObject *)>;
    static void setSenderPopoverPresenter(SenderPopoverPresenter presenter);
    void endEditing() override;

    // ---- Creation (sizes and origins in millimetres unless said).
    KTDEObjectRef createGraphicOfClass(const QString &className, const KTDEEvent *event, bool selectAndInsert = true);
    void addGraphicOfClass(const QString &className);
    QRectF newBoundsForGraphic(KTDEObject *item) override;
    // A picture with exactly these bounds (sheet points; the hand-pen drawing).
    KTDEObjectRef setNewImageItemNotResizeFromImage(const QImage &image, QPointF origin, QSizeF size);

    // Font-panel changes of the selected texts (the text format part's).
    static constexpr const char *FontAttributesWillChangeNotification =
        "KTDEDesignViewFontAttributesWillChangeNotification";
    void changeFont(const std::function<vp::Font(const vp::Font &)> &convert);
    void changeAttributes(const std::function<vp::TextAttributes(const vp::TextAttributes &)> &convert);
    void changeDocumentBackgroundColor(const KTDEColorRef &color);
    // Moves the movable selection by an offset in points ("Nudge").
    void nudgeSelectionBy(QPointF offset);

    // ---- Pen tool.
    void startPenTool();
    void startPenToolWithItem(KTDEObject *item) override;
    void endPenTool() override;

    // ---- Item-driven tracking (the items call these from their editing).
    void selectAndTrackMouseWithEvent(const KTDEEvent &e) override;
    void rotateByEvent(const KTDEEvent &e) override;
    void trackKnobOfGraphicWithEvent(qint64 knob, KTDEObject *item, const KTDEEvent &e) override;
    bool trackItemDrag(KTDEObject *item, std::function<bool(const KTDEEvent &)> step) override;
    // Scrolls towards a drag that left the visible area.
    void autoscroll(const KTDEEvent &e) override;
    void setRotating(bool on) { m_isRotating = on; }
    bool hitRotateHandle() const { return m_hitRotateHandle; }
    void setHitRotateHandle(bool on) { m_hitRotateHandle = on; }
    QPointF rotationCenterOfGraphic(KTDEObject *item) const;

    // ---- Rulers and snapping.
    bool hasRuler() const override;
    // The echo of the moving item on the rulers (sheet points), null when none.
    QRectF rulerEchoRect() const { return m_rulerEcho; }
    void beginEchoingMoveToRulers(const QRectF &r) override;
    void continueEchoingMoveToRulers(const QRectF &r) override;
    void stopEchoingMoveToRulers() override;
    QList<float> rulerHorizMarkers() const override;
    QList<float> rulerVertMarkers() const override;
    bool isHapticFeedbackButton() const override;
    // Keeps the snap lines that still lie on the selection's edges.
    void snapLineConfirm() override;

    // ---- Drawing (the painter's passes).
    // The whole canvas as an image at the current zoom (tests, previews).
    QImage renderToImage();


signals:
    void selectionDidChange();
    void graphicsDidMove();
    void graphicsDidResize();
    void penToolModeDidStart();
    void penToolModeDidEnd();
    // A double-click on an item that shows addressee data: the window brings
    // the bound address book to the front.
    void contactWindowFrontRequested();
    // Any new item ends the roller-stamp mode of the window.
    void stampModeEndRequested();
    // The item context menu is wanted at a global position (item may be none).
    void contextMenuRequested(KTDEObject *item, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;
    void resizeEvent(QResizeEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dragLeaveEvent(QDragLeaveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    friend class KTDEDesignViewMouse;
    friend class KTDEDesignViewTracker;
    friend class KTDEScrollView;
    void setCanvasBounds(const QRectF &bounds) { m_bounds = bounds; }
    void scheduleUnhideKnobs();
    // Forgets selected, edited and drop-target items that left the list.
    void pruneSelection();

    KTDEDocument *m_document = nullptr;
    KTDEScrollView *m_scrollView = nullptr; // owns the canvas
    std::unique_ptr<KTDEDesignItemController> m_controller;
    std::unique_ptr<KTDERulerMarkers> m_rulerMarkers;
    KTDESelection m_selection;
    KTDEObjectRef m_creatingGraphic;
    KTDEObject *m_editingGraphic = nullptr;
    double m_gridSpacing = 8;
    QTimer m_unhideKnobsTimer;
    bool m_knobsHidden = false;
    bool m_hasLayout = false;
    bool m_exportingToJPEG = false;
    bool m_secret = false;
    bool m_isShowPrintableArea = false;
    QRectF m_printableRect;
    bool m_isRotating = false;
    bool m_isPenToolMode = false;
    bool m_hitRotateHandle = false;
    bool m_isContextMenu = false;
    bool m_doScroll = true;
    std::function<bool()> m_handPenMode;
    QRectF m_bounds;
    QRectF m_rulerEcho;
    QMenu *m_itemMenu = nullptr;
    std::unique_ptr<KTDEHUDPanelPresenter> m_hudPresenter;
    std::unique_ptr<KTDEDesignViewCommands> m_commands;
    std::unique_ptr<KTDEDesignViewClipboard> m_clipboard;
    std::unique_ptr<KTDEDesignViewMasks> m_masks;
    std::unique_ptr<KTDEDesignViewMouse> m_mouse;
    std::unique_ptr<KTDEDesignViewTextFormat> m_textFormat;
    std::unique_ptr<KTDEDesignViewPainter> m_painter;
    std::unique_ptr<KTDEDesignViewStamps> m_stamps;
    vp::ObserverToken m_listObserver;
    QList<vp::ObserverToken> m_undoObservers;
    bool m_observing = false;
};
