// The canvas rulers and their guide markers.
#include "Classes/DesignEditor/Canvas/KTDERulerView.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDERulerMarkers.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

// Draws a millimetre scale beside the canvas and turns mouse drags into changes of the canvas's
// guide list. Painting and mouse handling both work in sheet coordinates, taken from the canvas's
// transform, so they follow its zoom and scrolling. A press only notes the guide under the mouse,
// the first move decides between a new guide and an existing one, and the release writes the
// result to the shared KTDERulerMarkers. Until then the list is unchanged and the ruler shows the
// dragged marker from its own state.
KTDERulerView::KTDERulerView(KTDEDesignView *canvas, bool horizontal, QWidget *parent)
    : QWidget(parent), m_canvas(canvas), m_horizontal(horizontal)
{
    setMouseTracking(false);
}

double KTDERulerView::sheetCoordinateAt(QPoint rulerPoint) const
{
    // The ruler and the canvas are separate widgets, so the point goes through global coordinates;
    // this also holds for points outside the ruler during a drag.
    const QPointF inCanvas = m_canvas->mapFromGlobal(mapToGlobal(rulerPoint));
    const QPointF sheet = m_canvas->mapToCanvas(inCanvas);
    return m_horizontal ? sheet.x() : sheet.y();
}

qsizetype KTDERulerView::markerAt(QPoint p) const
{
    // Dividing by the scale makes the reach 4 pixels on screen at each zoom: 2 sheet points at
    // scale 2.
    const double s = m_canvas->adjustedScaleFactor();
    return m_horizontal ? m_canvas->rulerMarkers()->horizMarkerNear(sheetCoordinateAt(p), 4 / s)
                        : m_canvas->rulerMarkers()->vertMarkerNear(sheetCoordinateAt(p), 4 / s);
}

void KTDERulerView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf2, 0xf2, 0xf2));
    p.setPen(QColor(0x80, 0x80, 0x80));
    const double s = m_canvas->adjustedScaleFactor();
    const QTransform t = m_canvas->canvasTransform();
    // Position of the canvas's corner in the ruler's own coordinates, found through the shared
    // parent. mapTo needs that parent to be an ancestor of the canvas.
    const QPoint canvasOrigin = m_canvas->mapTo(parentWidget(), QPoint(0, 0)) - pos();
    // The value is passed as both x and y because only the one along the ruler's axis is read
    // back.
    auto toRuler = [&](double sheet) {
        const QPointF w = t.map(QPointF(sheet, sheet));
        return m_horizontal ? w.x() + canvasOrigin.x() : w.y() + canvasOrigin.y();
    };
    const int length = m_horizontal ? width() : height();
    const double first = sheetCoordinateAt(QPoint(0, 0));
    const double last = sheetCoordinateAt(m_horizontal ? QPoint(length, 0) : QPoint(0, length));
    // Small scales get fewer ticks. Each step divides 10, so no centimetre mark is skipped.
    const double mmStep = s >= 1 ? 1 : (s >= 0.5 ? 2 : 5);
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    // Starting on a full centimetre at or before the visible edge keeps the ticks in phase while
    // scrolling: 37 mm starts at 30, -3 mm at -10.
    for (double mm = std::floor(KTDEUtil::convertMm(std::min(first, last)) / 10) * 10;
         mm <= KTDEUtil::convertMm(std::max(first, last)); mm += mmStep) {
        const double at = toRuler(KTDEUtil::convertPoint(mm));
        // The small offset keeps a value just under a multiple of 10 from leaving a remainder near
        // 10 and losing its label.
        const bool cm = std::fmod(std::fabs(mm) + 1e-9, 10) < 1e-6;
        // Ticks are 20, 10 or 5 pixels long. With a step of 2 the run 30, 32, 34, 36, 38, 40 never
        // meets a bare 5, so no middle ticks appear.
        const int tick = cm ? Thickness : (std::fmod(std::fabs(mm) + 1e-9, 5) < 1e-6 ? Thickness / 2 : Thickness / 4);
        if (m_horizontal) {
            p.drawLine(QPointF(at, Thickness), QPointF(at, Thickness - tick));
            if (cm)
                p.drawText(QPointF(at + 2, 9), QString::number(int(std::lround(mm / 10))));
        } else {
            p.drawLine(QPointF(Thickness, at), QPointF(Thickness - tick, at));
            if (cm)
                p.drawText(QPointF(1, at + 10), QString::number(int(std::lround(mm / 10))));
        }
    }
    // The echo of the item being moved: its two edges and its middle.
    const QRectF echo = m_canvas->itemHost().rulerEchoRect();
    if (!echo.isNull()) {
        p.setPen(QColor(0, 0, 0, 160));
        const double lines[3] = {m_horizontal ? echo.left() : echo.top(),
                                 m_horizontal ? echo.center().x() : echo.center().y(),
                                 m_horizontal ? echo.right() : echo.bottom()};
        for (double v : lines) {
            const double at = toRuler(v);
            if (m_horizontal)
                p.drawLine(QPointF(at, 0), QPointF(at, Thickness));
            else
                p.drawLine(QPointF(0, at), QPointF(Thickness, at));
        }
    }
    // Markers.
    const QList<float> &markers =
        m_horizontal ? m_canvas->rulerMarkers()->horizMarkers() : m_canvas->rulerMarkers()->vertMarkers();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::magenta);
    auto marker = [&](double at) {
        QPainterPath tri;
        if (m_horizontal) {
            tri.moveTo(at - 5, Thickness - 8);
            tri.lineTo(at + 5, Thickness - 8);
            tri.lineTo(at, Thickness);
        } else {
            tri.moveTo(Thickness - 8, at - 5);
            tri.lineTo(Thickness - 8, at + 5);
            tri.lineTo(Thickness, at);
        }
        p.drawPath(tri);
    };
    // The guide being moved still has its old position in the list, so it is left out here and
    // drawn at the drag location below.
    for (qsizetype i = 0; i < markers.size(); ++i)
        if (!(m_drag == Drag::MoveGuide && i == m_index))
            marker(toRuler(markers[i]));
    if (m_drag == Drag::NewGuide || m_drag == Drag::MoveGuide)
        marker(toRuler(m_dragLocation));
}

void KTDERulerView::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The index found here, or -1, stays in use for the whole drag, even when the mouse passes
    // over other guides.
    m_index = markerAt(e->position().toPoint());
    m_drag = Drag::Pending;
}

void KTDERulerView::mouseMoveEvent(QMouseEvent *e)
{
    if (m_drag == Drag::None || !(e->buttons() & Qt::LeftButton))
        return;
    KTDERulerMarkers *markers = m_canvas->rulerMarkers();
    // Runs once per drag, on the first move. Telling the markers which guide moves hides its line
    // on the canvas.
    if (m_drag == Drag::Pending) {
        m_drag = m_index >= 0 ? Drag::MoveGuide : Drag::NewGuide;
        if (m_drag == Drag::MoveGuide) {
            if (m_horizontal)
                markers->setMovingHorizMarker(m_index);
            else
                markers->setMovingVertMarker(m_index);
        }
    }
    m_dragLocation = sheetCoordinateAt(e->position().toPoint());
    update();
    m_canvas->update();
}

void KTDERulerView::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The state is copied and cleared first, so each way out below leaves no drag behind, and the
    // guide's line is drawn again at the next canvas repaint.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    KTDERulerMarkers *markers = m_canvas->rulerMarkers();
    markers->clearMovingMarkerInfo();
    // A plain click adds nothing.
    if (drag == Drag::Pending || drag == Drag::None) {
        update();
        return;
    }
    const QPoint p = e->position().toPoint();
    // Released on the outer side of the ruler, away from the canvas: off it.
    const bool off = m_horizontal ? p.y() < 0 : p.x() < 0;
    const double location = sheetCoordinateAt(p);
    // A moved guide dropped off the ruler is deleted, while a new one dropped there is never
    // added. A release over the canvas counts as a normal drop, since only the outer side is off.
    if (drag == Drag::MoveGuide) {
        if (off) {
            if (m_horizontal)
                markers->removeHorizMarker(m_index);
            else
                markers->removeVertMarker(m_index);
        } else if (m_horizontal) {
            markers->moveHorizMarker(m_index, location);
        } else {
            markers->moveVertMarker(m_index, location);
        }
    } else if (!off) {
        if (m_horizontal)
            markers->addHorizMarker(location);
        else
            markers->addVertMarker(location);
    }
    m_index = -1;
    update();
    m_canvas->update();
}
