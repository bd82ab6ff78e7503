// One ruler of the canvas's scroll view (millimetres from the sheet's
// top-left corner): it shows the guide markers and the echo of the item
// being moved, and lets the user drag a new guide out of it, drag a guide's
// marker along it, and drag a marker off it to remove the guide.
#pragma once
#include <QWidget>

class KTDEDesignView;

class KTDERulerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int Thickness = 20;
    // horizontal: the ruler above the canvas (its guides are vertical lines).
    KTDERulerView(KTDEDesignView *canvas, bool horizontal, QWidget *parent = nullptr);
    bool isHorizontal() const { return m_horizontal; }
    // The sheet coordinate under a point of the ruler or, when it lies
    // outside, of the canvas along the ruler's axis.
    double sheetCoordinateAt(QPoint rulerPoint) const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    enum class Drag { None, Pending, NewGuide, MoveGuide };
    qsizetype markerAt(QPoint p) const;
    void addOrMove(double location);

    KTDEDesignView *m_canvas;
    bool m_horizontal;
    Drag m_drag = Drag::None;
    qsizetype m_index = -1;
    double m_dragLocation = 0;
};
