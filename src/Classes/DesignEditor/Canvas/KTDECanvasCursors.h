// The canvas's own cursors: eight rotation cursors (one per compass sector,
// running clockwise from north-west, hot spot (7, 7)) and four resize
// cursors (north-south, east-west, north-east/south-west, north-west/
// south-east, hot spot in the middle). Pictures named "cur_Rotate01" ...
// "cur_Rotate08" and "cur_Resize01" ... "cur_Resize04" in the resources
// are used when present; otherwise the cursors are drawn here. The same
// holds for the pen tool's cursors below.
#pragma once
#include <QCursor>
#include <optional>

class KTDECanvasCursors {
public:
    // Octants as KTDEGeometry::octadrantAtPointCenter answers them (1 north,
    // 2 north-east, 3 east, 6 south-east, 7 south, 8 south-west, 5 west,
    // 4 north-west; 0 counts as north). None for any other value.
    static std::optional<QCursor> rotationCursorForOctadrant(int octant);
    static std::optional<QCursor> resizeCursorForOctadrant(int octant);
    // The rotation picture number (1-8) and resize cursor index (0-3) of an
    // octant, or -1.
    static int rotationCursorNumber(int octant);
    static int resizeCursorIndex(int octant);
    static QCursor rotationCursor(int number);
    static QCursor resizeCursor(int index);
    // The pen tool's cursor of a type: 0 the arrow, 1 add the next point,
    // 2 close the path, 3 insert a point on the curve, 4 move a control
    // point, 5 move a point ("cur_BezierAnc", "cur_BezierAncClose",
    // "cur_BezierAncAdd", "cur_BezierControlPoint", "cur_BezierAncMove").
    static QCursor penCursor(int type);
};
