// The editing surface of one design: a widget that shows the design's sheet
// and items at the zoom of its scroll view, in flipped sheet points (y grows
// downwards; the sheet runs from (0, 0) to the layout size). It keeps the
// geometry, paints through its painter and routes its events to the parts
// it owns, which do the rest: the items' view of the canvas
// (KTDEDesignViewItemHost), the selection (KTDEDesignItemController, with
// its arrangement commands), the edited item and its in-place editor
// (KTDEDesignViewEditing), the item tools and the pen tool
// (KTDEDesignViewTools), the display settings (KTDEDesignViewDisplay), hit
// testing (KTDEDesignViewHitTesting), the item menu (KTDEDesignViewItemMenu),
// the command table (KTDEDesignViewCommands), the clipboard and drops
// (KTDEDesignViewClipboard), the mask commands (KTDEDesignViewMasks), the
// text formatting (KTDEDesignViewTextFormat), the mouse with its drags
// (KTDEDesignViewMouse), the drawing passes (KTDEDesignViewPainter) and the
// roller stamps (KTDEDesignViewStamps). New items come from the design's
// KTDEItemFactory, snapping is the snap engine's (KTDESnapEngine).
#pragma once
#include "Platform/Graphics/AttributedString.h"

#include <QWidget>
#include <functional>
#include <memory>

class KTDEDocument;
class KTDEObject;
class KTDEScrollView;
class KTDERulerMarkers;
class KTDEHUDPanelPresenter;
class KTDEDesignItemController;
class KTDEDesignViewItemHost;
class KTDEDesignViewEditing;
class KTDEDesignViewTools;
class KTDEDesignViewDisplay;
class KTDEDesignViewHitTesting;
class KTDEDesignViewItemMenu;
class KTDEDesignViewClipboard;
class KTDEDesignViewCommands;
class KTDEDesignViewMasks;
class KTDEDesignViewMouse;
class KTDEDesignViewStamps;
class KTDEDesignViewTextFormat;

class KTDEDesignView : public QWidget {
    Q_OBJECT
public:
    explicit KTDEDesignView(QWidget *parent = nullptr);
    ~KTDEDesignView() override;

    // ---- Links.
    void setDrawDocument(KTDEDocument *document);
    KTDEDocument *drawDocument() const { return m_document; }
    KTDEScrollView *scrollView() const { return m_scrollView; }
    void setScrollView(KTDEScrollView *scroll) { m_scrollView = scroll; }

    // ---- The parts.
    // What the items see of the canvas (hand it to an item as its view).
    KTDEDesignViewItemHost &itemHost() const;
    KTDEDesignItemController *designItemController() const;
    KTDEDesignViewEditing &editing() const;
    KTDEDesignViewTools &tools() const;
    KTDEDesignViewDisplay &display() const;
    KTDEDesignViewHitTesting &hitTesting() const;
    KTDEDesignViewItemMenu &itemMenu() const;
    KTDERulerMarkers *rulerMarkers() const;
    // The HUD panels of the selected item and of the pen tool.
    KTDEHUDPanelPresenter *hudPanelPresenter() const;
    // The command table (the canvas's target in the responder chain; it
    // validates and performs commands by action name, e.g. "copy:").
    KTDEDesignViewCommands &commands() const;
    KTDEDesignViewClipboard &clipboard() const;
    KTDEDesignViewMasks &masks() const;
    KTDEDesignViewMouse &mouse() const;
    KTDEDesignViewTextFormat &textFormat() const;
    // The roller stamps made since stamping began.
    KTDEDesignViewStamps &stamps() const;

    // ---- Geometry (sheet points).
    QRectF layoutRect() const;
    double adjustedScaleFactor() const;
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
    // The zoom or scrolling changed: rulers and child editors follow.
    void transformDidChange();
    void setDoScroll(bool on) { m_doScroll = on; }

    // ---- Invalidation.
    void invalidateGraphic(KTDEObject *item);
    void invalidateGraphics(const QList<KTDEObject *> &items);
    void setNeedsDisplayInRect(const QRectF &r);

    // The whole canvas as an image at the current zoom (tests, previews).
    QImage renderToImage();

signals:
    void selectionDidChange();
    void graphicsDidMove();
    void graphicsDidResize();
    void penToolModeDidStart();
    void penToolModeDidEnd();
    // Masks were taken off the selected items, which are now their pictures.
    void masksDidRemove();
    // A double-click on an item that shows addressee data: the window brings
    // the bound address book to the front.
    void contactWindowFrontRequested();
    // Any new item ends the roller-stamp mode of the window.
    void stampModeEndRequested();
    // The item context menu is wanted at a global position (item may be none).
    void contextMenuRequested(KTDEObject *item, QPoint globalPos);

protected:
    // Mouse and drag-and-drop events go to the mouse and clipboard parts.
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;
    void resizeEvent(QResizeEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    friend class KTDEScrollView;
    void setCanvasBounds(const QRectF &bounds) { m_bounds = bounds; }

    struct Parts;
    std::unique_ptr<Parts> d;
    KTDEDocument *m_document = nullptr;
    KTDEScrollView *m_scrollView = nullptr; // owns the canvas
    QRectF m_bounds;
    bool m_doScroll = true;
};
