// The transparent overlay the stamps are rolled on. Dragging lays the chosen
// stamp's pictures along the path, one each time the pointer has moved more
// than 1.2 times the stamp size from the last one; on release the stroke is
// rendered into one picture for the delegate. A double click closes the
// tool. Points are canvas points: the owner gives the canvas-to-view
// transform, so stamps keep their size and place at any zoom.
#pragma once

#include "KTKorokoroStamp/KTKorokoroStampImageObject.h"

#include <QImage>
#include <QList>
#include <QTransform>
#include <QWidget>

#include <functional>

namespace vp {
class RandomSource;
}

class KTKorokoroStampLayoutViewDelegate {
public:
    virtual ~KTKorokoroStampLayoutViewDelegate() = default;
    // The stroke's picture and the top-left corner of its box.
    virtual void createdStamp(const QImage &image, QPointF point) = 0;
    virtual void doubleClickStampLayoutView() = 0;
    // Escape.
    virtual void cancelOperation() = 0;
};

class KTKorokoroStampLayoutView : public QWidget {
    Q_OBJECT
public:
    explicit KTKorokoroStampLayoutView(QWidget *parent = nullptr);

    void setDelegate(KTKorokoroStampLayoutViewDelegate *delegate) { m_delegate = delegate; }

    QString stampName() const { return m_stampName; }
    // The chosen stamp: its picture is the cursor, its kind's pictures are rolled.
    void setStampName(const QString &name, const QList<QImage> &stampImages);
    const QList<QImage> &stampImages() const { return m_stampImages; }
    double stampSize() const { return m_stampSize; }
    void setStampSize(double points);
    bool isRandomStampSize() const { return m_isRandomStampSize; }
    void setIsRandomStampSize(bool random) { m_isRandomStampSize = random; }
    const QList<KTKorokoroStampImageObject> &needDrawingStampObjects() const { return m_needDrawingStampObjects; }

    // The random numbers used (the shared source unless a test sets one).
    void setRandomSource(vp::RandomSource *source) { m_random = source; }
    // Pictures are this many times larger than the stroke's box (the
    // facade's stampImageMagnification unless set).
    void setStampImageMagnification(double m) { m_magnification = m; }

    // Canvas coordinates to this view's (the identity until the owner sets it).
    void setCanvasTransform(std::function<QTransform()> transform) { m_canvasTransform = std::move(transform); }
    QTransform canvasTransform() const { return m_canvasTransform ? m_canvasTransform() : QTransform(); }

    // The stroke, in canvas points: press (with its click count), drags, release.
    void stampMouseDown(int clickCount);
    void stampMouseDragged(QPointF point);
    void stampMouseUp();

    // The box around the stamps (empty for none).
    static QRectF stampTotalRect(const QList<KTKorokoroStampImageObject> &stamps);
    // The stamps drawn magnification times their size into a picture of the box.
    static QImage createStamp(const QList<KTKorokoroStampImageObject> &stamps, const QRectF &box, double magnification);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointF canvasPoint(QPointF viewPoint) const { return canvasTransform().inverted().map(viewPoint); }
    void updateStampCursor();

    KTKorokoroStampLayoutViewDelegate *m_delegate = nullptr;
    QString m_stampName;
    QList<QImage> m_stampImages;
    double m_stampSize = 0;
    bool m_isRandomStampSize = false;
    QList<KTKorokoroStampImageObject> m_needDrawingStampObjects;
    bool m_isRightAffterMouseDown = false;
    bool m_isTracking = false;
    vp::RandomSource *m_random = nullptr;
    double m_magnification = 0;
    std::function<QTransform()> m_canvasTransform;
};
