// The pen's settings panel, shown in the design window's settings area
// while the pen draws: the width button with its popover of five widths,
// the colour control with its palette popover and colour well, and Reset,
// Cancel and End.
#pragma once

#include "KTHandwritingPen/KTHandwritingPenPenState.h"

#include <QColor>
#include <QWidget>

class QPushButton;
class KTHandwritingPenColorButtonAndColorWellView;
class KTHandwritingPenWidthButtonView;

class KTHandwritingPenInspectorView : public QWidget, private KTHandwritingPenPenState {
    Q_OBJECT
public:
    explicit KTHandwritingPenInspectorView(QWidget *parent = nullptr);

    // Shows the pen's current width and colour (redraws both controls).
    void showPen(double width, const QColor &color);
    double shownPenWidth() const { return m_width; }
    QColor shownPenColor() const { return m_color; }

    KTHandwritingPenWidthButtonView *widthButton() const { return m_widthButton; }
    KTHandwritingPenColorButtonAndColorWellView *colorButton() const { return m_colorButton; }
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
    QColor currentPenColor() const override { return m_color; }
    double currentPenWidth() const override { return m_width; }

    KTHandwritingPenWidthButtonView *m_widthButton = nullptr;
    KTHandwritingPenColorButtonAndColorWellView *m_colorButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_endButton = nullptr;
    double m_width = 1;
    QColor m_color = Qt::black;
};
