// Knob positions and the knob arithmetic of resizing (opposite and mirrored
// knobs).
#include "Classes/DesignEditor/Items/KTDEKnobs.h"

QPointF KTDEKnobs::pointOnKnobCenter(qint64 knob, const QRectF &b)
{
    const double x = b.x(), y = b.y(), w = b.width(), h = b.height();
    switch (knob) {
    case 1: return QPointF(x, y);
    case 2: return QPointF(x + w / 2, y);
    case 3: return QPointF(x + w, y);
    case 4: return QPointF(x, y + h / 2);
    case 5: return QPointF(x + w, y + h / 2);
    case 6: return QPointF(x, y + h);
    case 7: return QPointF(x + w / 2, y + h);
    case 8: return QPointF(x + w, y + h);
    default: return QPointF();
    }
}

// Opposite numbers add up to 9, so knob 3 (upper right) gives 6 (lower left).
qint64 KTDEKnobs::counterKnob(qint64 k) { return (k >= 1 && k <= 8) ? 9 - k : 0; }

qint64 KTDEKnobs::flipKnobHorizontal(qint64 k, bool horizontal)
{
    // Indexed by knob number, with slot 0 as filler. Left-right, 1 becomes 3 while 2 stays, being
    // in the middle column; top-bottom, 1 becomes 6 while 4 stays.
    static const qint64 h[9] = {0, 3, 2, 1, 5, 4, 8, 7, 6};
    static const qint64 v[9] = {0, 6, 7, 8, 4, 5, 1, 2, 3};
    if (k < 1 || k > 8)
        return 0;
    return horizontal ? h[k] : v[k];
}
