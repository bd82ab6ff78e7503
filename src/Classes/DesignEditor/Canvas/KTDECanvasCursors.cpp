// Rotation and resize cursors of the canvas.
#include "Classes/DesignEditor/Canvas/KTDECanvasCursors.h"

#include "Platform/Foundation/Bundle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <cmath>

namespace {

// Looks for png before tiff, each first without a directory and then under "images". A file that
// is found but cannot be decoded is passed over and the search goes on with the next extension. A
// null pixmap tells the cursor methods to draw the picture themselves.
QPixmap resourcePixmap(const QString &name)
{
    const vp::Bundle &b = vp::Bundle::mainBundle();
    for (const char *ext : {"png", "tiff"}) {
        QString path = b.pathForResource(name, QString::fromLatin1(ext));
        if (path.isNull())
            path = b.pathForResource(name, QString::fromLatin1(ext), QStringLiteral("images"));
        if (!path.isNull()) {
            QPixmap p(path);
            if (!p.isNull())
                return p;
        }
    }
    return QPixmap();
}

// A white-edged black arrow head at the end of a path, pointing along it.
void arrowHead(QPainter &p, QPointF tip, double angleRad)
{
    QPainterPath head;
    head.moveTo(tip);
    // The two back corners lie 5 units behind the tip, 0.5 radians (about 29 degrees) to either
    // side of the axis. For tip (2, -5) and angle 0 they come to about (-2.4, -2.6) and (-2.4,
    // -7.4).
    head.lineTo(tip - QPointF(std::cos(angleRad - 0.5), std::sin(angleRad - 0.5)) * 5);
    head.lineTo(tip - QPointF(std::cos(angleRad + 0.5), std::sin(angleRad + 0.5)) * 5);
    head.closeSubpath();
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPath(head);
}

QPixmap drawRotation(int number)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The origin goes to (7, 7), the hot spot rotationCursor() sets, and this must come before the
    // rotation so that all eight pictures turn about that point.
    p.translate(7, 7);
    // Picture 1 faces north-west; each next one is turned 45 degrees clockwise.
    p.rotate(45.0 * (number - 1));
    QPainterPath arc;
    // Qt counts arc angles anticlockwise from three o'clock. On this circle about (2, 2) the arc
    // starts at the left, (-5, 2), and the sweep of -90 runs clockwise to the top, (2, -5); the
    // arrow heads below sit on these two ends.
    arc.arcMoveTo(QRectF(-5, -5, 14, 14), 180);
    arc.arcTo(QRectF(-5, -5, 14, 14), 180, -90);
    // White goes first and wider, so that the black stroke leaves an edge of 0.75 on each side; in
    // the other order the white would cover the black.
    p.setPen(QPen(Qt::white, 3));
    p.drawPath(arc);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawPath(arc);
    // With y running down, an angle of M_PI / 2 points down the picture.
    arrowHead(p, QPointF(-5, 2), M_PI / 2);
    arrowHead(p, QPointF(2, -5), 0);
    return pm;
}

QPixmap drawResize(int index)
{
    // Positive angles turn clockwise on screen, so -45 raises the right end of the line to the
    // north-east. The index is not checked here; resizeCursor() clamps it to 0-3 first.
    static const double angles[4] = {90, 0, -45, 45}; // N-S, E-W, NE-SW, NW-SE
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(8, 8);
    p.rotate(angles[index]);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(-5, 0), QPointF(5, 0));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(-5, 0), QPointF(5, 0));
    // The tips lie 2 units beyond the line's ends, so the heads, over 4 units deep, cover the ends
    // of the stroke.
    arrowHead(p, QPointF(7, 0), 0);
    arrowHead(p, QPointF(-7, 0), M_PI);
    return pm;
}

// A pen nib with its point at (5, 1) and a mark telling what a click does:
// none (add a point), a circle (close), a plus (insert), or for the point
// moves (hot spot (2, 1)) an arrow tip with a hollow or filled square.
QPixmap drawPen(int type)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    if (type == 4 || type == 5) {
        QPainterPath arrow;
        arrow.moveTo(2, 1);
        arrow.lineTo(2, 14);
        arrow.lineTo(5.5, 10.5);
        arrow.lineTo(9.5, 10.5);
        arrow.closeSubpath();
        p.drawPath(arrow);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(type == 5 ? QBrush(Qt::black) : QBrush(Qt::white));
        p.drawRect(QRectF(11.5, 12.5, 5, 5));
        return pm;
    }
    QPainterPath nib;
    nib.moveTo(5, 1);
    nib.lineTo(10, 11);
    nib.lineTo(8, 15);
    nib.lineTo(2, 15);
    nib.lineTo(0, 11);
    nib.closeSubpath();
    p.drawPath(nib);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::NoBrush);
    // Type 1 gets no mark. Circle and plus are both centred on (15, 15), clear of the nib, which
    // reaches only to x = 10.
    if (type == 2)
        p.drawEllipse(QRectF(12.5, 12.5, 5, 5));
    else if (type == 3) {
        p.drawLine(QPointF(15, 11.5), QPointF(15, 18.5));
        p.drawLine(QPointF(11.5, 15), QPointF(18.5, 15));
    }
    return pm;
}

} // namespace

// Each cursor is made at its first use and kept for the rest of the run. Pixmaps need a running
// QGuiApplication, so call this and the two methods like it on the GUI thread.
QCursor KTDECanvasCursors::penCursor(int type)
{
    static const char *const names[6] = {nullptr, "cur_BezierAnc", "cur_BezierAncClose", "cur_BezierAncAdd",
                                         "cur_BezierControlPoint", "cur_BezierAncMove"};
    static std::array<std::optional<QCursor>, 6> cache;
    if (type < 1 || type > 5)
        return QCursor(Qt::ArrowCursor);
    std::optional<QCursor> &c = cache[size_t(type)];
    if (!c) {
        QPixmap pm = resourcePixmap(QString::fromLatin1(names[type]));
        if (pm.isNull())
            pm = drawPen(type);
        const bool movesPoint = type == 4 || type == 5;
        // A resource picture gets the same hot spot as a drawn one, so its tip has to lie at (5,
        // 1), or at (2, 1) for types 4 and 5.
        c = QCursor(pm, movesPoint ? 2 : 5, 1);
    }
    return *c;
}

int KTDECanvasCursors::rotationCursorNumber(int octant)
{
    // Indexed by octant, whose numbers do not run round the compass: 4 (north-west) gives picture
    // 1, 1 (north) gives 2, and 5 (west) gives 8.
    static const int table[9] = {2, 2, 3, 4, 1, 8, 5, 6, 7};
    return octant >= 0 && octant <= 8 ? table[octant] : -1;
}

int KTDECanvasCursors::resizeCursorIndex(int octant)
{
    // Opposite octants share a cursor: 2 (north-east) and 8 (south-west) both give 2.
    static const int table[9] = {0, 0, 2, 1, 3, 1, 3, 0, 2};
    return octant >= 0 && octant <= 8 ? table[octant] : -1;
}

QCursor KTDECanvasCursors::rotationCursor(int number)
{
    static std::array<std::optional<QCursor>, 8> cache;
    // Clamping keeps the cache index in range; 0 is served as 1 and 9 as 8.
    number = std::clamp(number, 1, 8);
    std::optional<QCursor> &c = cache[size_t(number - 1)];
    if (!c) {
        // Padded to two digits: 3 asks for "cur_Rotate03".
        QPixmap pm = resourcePixmap(QStringLiteral("cur_Rotate%1").arg(number, 2, 10, QLatin1Char('0')));
        if (pm.isNull())
            pm = drawRotation(number);
        c = QCursor(pm, 7, 7);
    }
    return *c;
}

QCursor KTDECanvasCursors::resizeCursor(int index)
{
    static std::array<std::optional<QCursor>, 4> cache;
    index = std::clamp(index, 0, 3);
    std::optional<QCursor> &c = cache[size_t(index)];
    if (!c) {
        QPixmap pm = resourcePixmap(QStringLiteral("cur_Resize%1").arg(index + 1, 2, 10, QLatin1Char('0')));
        if (pm.isNull())
            pm = drawResize(index);
        // Taken from the picture's real size, so a resource need not be 16 by 16.
        c = QCursor(pm, pm.width() / 2, pm.height() / 2);
    }
    return *c;
}

std::optional<QCursor> KTDECanvasCursors::rotationCursorForOctadrant(int octant)
{
    const int n = rotationCursorNumber(octant);
    // Must be tested before the call, since rotationCursor() would clamp -1 to picture 1.
    if (n < 0)
        return std::nullopt;
    return rotationCursor(n);
}

std::optional<QCursor> KTDECanvasCursors::resizeCursorForOctadrant(int octant)
{
    const int i = resizeCursorIndex(octant);
    if (i < 0)
        return std::nullopt;
    return resizeCursor(i);
}
