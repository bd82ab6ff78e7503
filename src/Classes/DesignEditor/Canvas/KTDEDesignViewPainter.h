// The drawing of the canvas: the dimmed paste-board pass and the sheet pass
// of the items, the guides, the printable-area frame, the rubber band, the
// selected items' handles and the snap lines, into any painter whose
// transform maps sheet points (the widget's paint event and its images).
#pragma once
#include <QRectF>

class KTDEDesignView;
class KTDEObject;
class QPainter;

class KTDEDesignViewPainter {
public:
    explicit KTDEDesignViewPainter(KTDEDesignView &view) : m_view(view) {}

    // Draws the part of the canvas inside dirty (sheet points).
    void drawRect(QPainter &p, const QRectF &dirty) const;
    // Whether the item shows the addressee's data (hidden in secret exports).
    static bool isContactItem(const KTDEObject *item);

private:
    void drawItems(QPainter &p, const QRectF &dirty) const;
    void drawSelectedHandles(QPainter &p, const QRectF &dirty) const;
    void drawSnapLines(QPainter &p) const;
    void drawPrintableArea(QPainter &p) const;
    bool isNeedDrawSelectedHandle(const QRectF &dirty, KTDEObject *item) const;
    bool skipDrawingItemInSecret(KTDEObject *item) const;

    KTDEDesignView &m_view;
};
