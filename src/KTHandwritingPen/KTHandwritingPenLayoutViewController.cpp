/*
 * Turns the overlay's mouse events into strokes in the model and renders the model as the final
 * picture. A stroke runs from mouseDown through the drags to mouseUp; m_isDrawingPen spans it, and
 * m_firstDragEvent carries one held point from one event to the next. Choices in the panel go into
 * the model and come back through penChanged, so the panel shows what the model holds.
 */
#include "KTHandwritingPen/KTHandwritingPenLayoutViewController.h"

#include "KTHandwritingPen/KTHandwritingPenInspectorView.h"
#include "KTHandwritingPen/KTHandwritingPenLayoutView.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

double KTHandwritingPenUtil::penImageMagnification()
{
    int m = int(KTHandwritingPenLayoutViewController::KTHandwritinPenPenImageMagnification);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // A ratio of 1.25 halves the factor just as 2 does. The primary screen decides, whichever
    // screen the window is on.
    if (screen && screen->devicePixelRatio() > 1.0)
        m /= 2;
    return m;
}

// Both views are made without a parent, so they belong to this object until a host's widget adopts
// them.
KTHandwritingPenLayoutViewController::KTHandwritingPenLayoutViewController(
    KTHandwritingPenLayoutViewControllerDelegate *delegate)
    : m_delegate(delegate), m_view(new KTHandwritingPenLayoutView(m_model)),
      m_inspector(new KTHandwritingPenInspectorView)
{
    connect(m_view, &KTHandwritingPenLayoutView::mouseDown, this, &KTHandwritingPenLayoutViewController::mouseDown);
    connect(m_view, &KTHandwritingPenLayoutView::mouseDragged, this, &KTHandwritingPenLayoutViewController::mouseDragged);
    connect(m_view, &KTHandwritingPenLayoutView::mouseUp, this, &KTHandwritingPenLayoutViewController::mouseUp);
    connect(m_inspector, &KTHandwritingPenInspectorView::penWidthChosen, this, [this](double w) {
        m_model.setCurrentPenWidth(w);
        penChanged();
    });
    connect(m_inspector, &KTHandwritingPenInspectorView::penColorChosen, this, [this](const QColor &c) {
        m_model.setCurrentPenColor(c);
        penChanged();
    });
    connect(m_inspector, &KTHandwritingPenInspectorView::resetClicked, this,
            &KTHandwritingPenLayoutViewController::didClickResetButton);
    // Cancel and End make the host drop this tool, its panel and the button
    // that was clicked: they run once the click is over.
    connect(m_inspector, &KTHandwritingPenInspectorView::cancelClicked, this,
            &KTHandwritingPenLayoutViewController::didClickCancelButton, Qt::QueuedConnection);
    connect(m_inspector, &KTHandwritingPenInspectorView::endClicked, this,
            &KTHandwritingPenLayoutViewController::didClickEndButton, Qt::QueuedConnection);
    // Undo and redo of strokes redraw the overlay.
    for (const char *name : {vp::UndoManagerDidUndoChangeNotification, vp::UndoManagerDidRedoChangeNotification})
        m_undoObservers.push_back(m_model.undoManager().notificationCenter().observe(
            QString::fromLatin1(name), &m_model.undoManager(), [this](const vp::Notification &) { redraw(); }));
    penChanged();
}

KTHandwritingPenLayoutViewController::~KTHandwritingPenLayoutViewController()
{
    // The observers go first, as their callback uses this object. The overlay refers to m_model,
    // so it is deleted here, while the members still exist. A view already destroyed with its host
    // has left its pointer null, and deleting null does nothing.
    m_undoObservers.clear();
    delete m_view.data();
    delete m_inspector.data();
}

void KTHandwritingPenLayoutViewController::redraw()
{
    if (m_view)
        m_view->update();
}

void KTHandwritingPenLayoutViewController::penChanged()
{
    if (m_inspector)
        m_inspector->showPen(m_model.currentPenWidth(), m_model.currentPenColor());
}

void KTHandwritingPenLayoutViewController::mouseDown(QPointF)
{
    m_isFirstDragged = true;
    m_isDrawingPen = true;
    // The stroke enters the list empty, and the press itself adds no sample: the first one comes
    // from a drag or from the release.
    m_model.addNewInfoArray();
    m_firstDragEvent.reset();
    redraw();
}

// With drags A, B and C, A is only held, B records A and then B, and C records C. The held point
// goes in before the new one, which keeps the samples in order.
void KTHandwritingPenLayoutViewController::mouseDragged(QPointF point)
{
    if (!m_isDrawingPen)
        return;
    if (m_firstDragEvent) {
        m_model.addHandwritingInfo(*m_firstDragEvent);
        m_firstDragEvent.reset();
    }
    // The first drag is held back until the next event.
    if (m_isFirstDragged && m_model.bezierPathInfos().last()->isEmpty()) {
        m_isFirstDragged = false;
        m_firstDragEvent = point;
        return;
    }
    m_model.addHandwritingInfo(point);
    // A new sample changes the stroke's tail only: the curve since the last
    // junction, a few samples back.
    if (m_view)
        m_view->updateCanvasRect(m_model.recentSamplesRect(6));
}

void KTHandwritingPenLayoutViewController::mouseUp(QPointF point)
{
    if (!m_isDrawingPen)
        return;
    // A single drag is still held at this point and becomes the first of two samples. A click
    // without a drag records just the release point.
    if (m_firstDragEvent) {
        m_model.addHandwritingInfo(*m_firstDragEvent);
        m_firstDragEvent.reset();
    }
    m_model.addHandwritingInfo(point);
    redraw();
    // Registered once the stroke is complete, so one undo takes back the whole stroke and not a
    // single sample.
    m_model.registUndoAddLastBezierPathInfo();
    m_isDrawingPen = false;
}

QImage KTHandwritingPenLayoutViewController::createLayoutViewImage() const
{
    if (!m_view)
        return {};
    const QRectF bounds = m_view->canvasTransform().inverted().mapRect(QRectF(m_view->rect()));
    // One sample within the visible part of the canvas is enough. The picture then holds all
    // strokes, including those scrolled out of view.
    if (!m_model.haveBezierPathInfoInBounds(bounds))
        return {};
    const QRectF rect = layoutViewImageRect();
    const double m = KTHandwritingPenUtil::penImageMagnification();
    // Rounding up keeps a partly covered last pixel: 30.2 becomes 31. The small subtraction stops
    // floating-point noise, such as 30.0000000000004, from adding an empty column or row.
    const QSize size(int(std::ceil(rect.width() * m - 1e-9)), int(std::ceil(rect.height() * m - 1e-9)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(m, m);
    // Canvas points are shifted first and enlarged second: with the corner at (10, 20) and m = 6,
    // the point (12, 20) lands on pixel (12, 0).
    painter.translate(-rect.topLeft());
    KTHandwritingPenLayoutViewModel::drawStrokes(painter, m_model.bezierPathInfos());
    return image;
}

void KTHandwritingPenLayoutViewController::didClickResetButton()
{
    // The model registers the removal for undo, so a reset can be taken back.
    m_model.removeBezierPathInfos();
    redraw();
}

void KTHandwritingPenLayoutViewController::didClickCancelButton()
{
    if (m_delegate)
        m_delegate->didCancelHandwritingPen();
}

void KTHandwritingPenLayoutViewController::didClickEndButton()
{
    // Picture and rectangle are taken before the delegate is called, because the host may drop
    // this object in response. Nothing of it is used after that call.
    const QImage image = createLayoutViewImage();
    const QRectF rect = layoutViewImageRect();
    if (m_delegate)
        m_delegate->didEndHandwritingPen(image, rect.topLeft());
}
