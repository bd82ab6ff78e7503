// The anchors of a free bezier path: each anchor's type (corner, smooth, no
// control point), and an anchor with its entering and leaving control points
// read and written by anchor index k (point index 3k). Changes register undo
// on the path's document.
#pragma once
#include <QList>
#include <QPointF>

class KTDEBezierPath;

// An anchor with its entering and leaving control points.
struct KTDEBezierAnchorRecord {
    QPointF anchor, entering, leaving;
};

class KTDEBezierPathAnchors {
public:
    explicit KTDEBezierPathAnchors(KTDEBezierPath &path) : m_path(path) {}
    KTDEBezierPathAnchors(const KTDEBezierPathAnchors &) = delete;
    KTDEBezierPathAnchors &operator=(const KTDEBezierPathAnchors &) = delete;

    // ---- Types, one per anchor.
    const QList<qint64> &types() const { return m_types; }
    // The stored list, changed without undo (the pen tool while it draws,
    // loading, copies).
    QList<qint64> &storedTypes() { return m_types; }
    const QList<qint64> &storedTypes() const { return m_types; }
    qint64 typeAt(qsizetype k) const { return k >= 0 && k < m_types.size() ? m_types[k] : 0; }
    void setTypeAt(qint64 type, qsizetype k);
    // Appends at the end the pen extends from (the start when it extends
    // the path's beginning).
    void appendType(qint64 type);
    void insertTypeAt(qint64 type, qsizetype k);
    void removeTypeAt(qsizetype k);
    // Smooth <-> no control point (a corner turns smooth).
    void toggleTypeAt(qsizetype k);
    // Sets the type and moves the control points to fit it.
    void changeTypeAt(qint64 type, qsizetype k);

    // ---- Anchors with their control points.
    KTDEBezierAnchorRecord anchorAt(qsizetype k) const;
    KTDEBezierAnchorRecord prevAnchorAt(qsizetype k) const;
    KTDEBezierAnchorRecord nextAnchorAt(qsizetype k) const;
    void replaceAnchorAt(const KTDEBezierAnchorRecord &r, qsizetype k);
    void insertAnchorAtWithType(const KTDEBezierAnchorRecord &r, qsizetype k, qint64 type);

private:
    void changeToSmoothPointAt(qsizetype k);
    void changeToNoControlPointAt(qsizetype k);

    KTDEBezierPath &m_path;
    QList<qint64> m_types;
};
