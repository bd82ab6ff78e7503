// The anchors selected in a free bezier path while its points are edited,
// by point index (multiples of 3). Changes register undo on the path's
// document, so undoing an edit selects again what was selected.
#pragma once
#include <QList>
#include <QSet>

class KTDEBezierPath;

class KTDEBezierPathSelection {
public:
    explicit KTDEBezierPathSelection(KTDEBezierPath &path) : m_path(path) {}
    KTDEBezierPathSelection(const KTDEBezierPathSelection &) = delete;
    KTDEBezierPathSelection &operator=(const KTDEBezierPathSelection &) = delete;

    // Selects the one anchor.
    void setSelectedPointIndex(qsizetype i);
    bool contains(qsizetype i) const { return m_selected.contains(i); }
    bool isEmpty() const { return m_selected.isEmpty(); }
    qsizetype size() const { return m_selected.size(); }
    void remove(qsizetype i);
    void append(qsizetype i);
    void clear();
    // In ascending order.
    QList<qsizetype> indexes() const;
    // Only the last anchor (the first of a closed path), without undo.
    void selectLastAnchorPoint();
    // The stored set, changed without undo (loading, copies, the pen tool).
    QSet<qsizetype> &stored() { return m_selected; }
    const QSet<qsizetype> &stored() const { return m_selected; }

private:
    KTDEBezierPath &m_path;
    QSet<qsizetype> m_selected;
};
