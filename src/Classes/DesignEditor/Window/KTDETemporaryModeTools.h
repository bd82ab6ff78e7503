// The tools the design window's temporary modes lay over the canvas: the
// freehand pen, the roller stamp and the photo collage editor. They come
// with later parts of the program, which install a factory; without one the
// modes do not start. The window places the tool's views, takes back the
// pictures they make and ends the modes.
#pragma once
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <functional>
#include <memory>

class QWidget;
namespace vp {
class UndoManager;
}

// Canvas coordinates to those of an overlay laid in the canvas's scroll
// view (the identity while it lies elsewhere), so a tool's strokes stay
// where they were drawn at any zoom or scroll.
QTransform KTDEOverlayCanvasTransform(const QWidget *overlay);

class KTDEHandPenToolDelegate {
public:
    virtual ~KTDEHandPenToolDelegate() = default;
    // The pen's picture (or none) at a canvas point.
    virtual void didEndHandwritingPen(const QImage &image, QPointF point) = 0;
    virtual void didCancelHandwritingPen() = 0;
};

class KTDEHandPenTool {
public:
    virtual ~KTDEHandPenTool() = default;
    virtual QWidget *overlayView() = 0;   // laid over the canvas
    virtual QWidget *inspectorView() = 0; // shown in the settings area
    // What was drawn so far, and where; a null image when nothing was.
    virtual QImage createLayoutViewImage() = 0;
    virtual QRectF layoutViewImageRect() const = 0;
    virtual bool isDrawingPen() const = 0;
    virtual vp::UndoManager *handwritingPenUndoManager() = 0;
    // Pictures are this many times larger than the items they become.
    virtual double penImageMagnification() const { return 1; }
    using Factory = std::function<std::unique_ptr<KTDEHandPenTool>(KTDEHandPenToolDelegate *delegate)>;
    static void setFactory(Factory factory);
    static const Factory &factory();
};

class KTDEStampToolDelegate {
public:
    virtual ~KTDEStampToolDelegate() = default;
    virtual void createdStamp(const QImage &image, QPointF point) = 0;
    virtual void cancelStamp() = 0;
    virtual void closeStamp() = 0;
};

class KTDEStampTool {
public:
    virtual ~KTDEStampTool() = default;
    virtual QWidget *overlayView() = 0;
    virtual QWidget *settingView() = 0;
    virtual double stampImageMagnification() const { return 1; }
    using Factory = std::function<std::unique_ptr<KTDEStampTool>(KTDEStampToolDelegate *delegate)>;
    static void setFactory(Factory factory);
    static const Factory &factory();
};

// The collage editor runs modally and answers its picture (or none).
class KTDECollageEditor {
public:
    using Runner = std::function<QImage(QWidget *window)>;
    static void setRunner(Runner runner);
    static const Runner &runner();
};
