// The pen's settings panel, shown in the design window's settings area
// while the pen draws: the width button with its five widths, the colour
// button with its palette, and Reset, Cancel and End.
#pragma once

#include <QColor>
#include <QWidget>

class QPushButton;
class QToolButton;

class KTHandwritingPenInspectorView : public QWidget {
    Q_OBJECT
public:
    explicit KTHandwritingPenInspectorView(QWidget *parent = nullptr);

    // The widths offered, in points.
    static const QList<double> &penWidthInfos();
    // The colours of the palette.
    static const QList<QColor> &paletteColors();

    // Shows the pen's current width and colour.
    void showPen(double width, const QColor &color);

    QToolButton *widthButton() const { return m_widthButton; }
    QToolButton *colorButton() const { return m_colorButton; }
    QPushButton *resetButton() const { return m_resetButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *endButton() const { return m_endButton; }

Q_SIGNALS:
    void penWidthChosen(double width);
    void penColorChosen(const QColor &color);
    void resetClicked();
    void cancelClicked();
    void endClicked();

private:
    void buildWidthMenu();
    void buildColorMenu();

    QToolButton *m_widthButton = nullptr;
    QToolButton *m_colorButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_endButton = nullptr;
    double m_width = 1;
    QColor m_color = Qt::black;
};
