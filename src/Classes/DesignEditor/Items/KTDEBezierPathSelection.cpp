// The selected anchors of a bezier path, with undo.
#include "Classes/DesignEditor/Items/KTDEBezierPathSelection.h"

#include "Classes/DesignEditor/Items/KTDEBezierPath.h"

#include <algorithm>

// Each undoable change first registers its reverse on the path: remove and append are each other's
// undo, so an undone step registers its own reverse in turn, while clear keeps a copy of the whole
// set to put back.
void KTDEBezierPathSelection::setSelectedPointIndex(qsizetype i)
{
    // Two undo steps, undone backwards: i leaves the set, then the old set returns. A negative i
    // leaves the selection empty.
    m_selected.clear();
    append(i);
}

void KTDEBezierPathSelection::remove(qsizetype i)
{
    if (!m_selected.contains(i))
        return;
    KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [i](KTDEBezierPath &o) { o.selection().append(i); });
    m_selected.remove(i);
}

void KTDEBezierPathSelection::append(qsizetype i)
{
    if (i < 0 || m_selected.contains(i))
        return;
    KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [i](KTDEBezierPath &o) { o.selection().remove(i); });
    m_selected.insert(i);
}

void KTDEBezierPathSelection::clear()
{
    const QSet<qsizetype> old = m_selected;
    KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [old](KTDEBezierPath &o) {
        o.selection().stored() = old;
        if (KTDEDesignViewInterface *v = o.link().designView())
            v->setNeedsDisplay();
    });
    m_selected.clear();
}

void KTDEBezierPathSelection::selectLastAnchorPoint()
{
    if (m_path.numberOfAnchorPoint() < 1)
        return;
    // The closing anchor copies the first, so index 0 stands for both.
    m_selected = QSet<qsizetype>{m_path.points().isPathClosed() ? 0 : m_path.points().indexOfLastAnchorPoint()};
}

QList<qsizetype> KTDEBezierPathSelection::indexes() const
{
    QList<qsizetype> l(m_selected.begin(), m_selected.end());
    // QSet has no order of its own.
    std::sort(l.begin(), l.end());
    return l;
}
