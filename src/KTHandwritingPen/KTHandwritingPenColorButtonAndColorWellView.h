// The pen panel's colour control: a wide button filled with the current
// colour that opens the palette popover, joined on its right to a narrow
// colour well that opens the colour dialog for any other colour (every
// change there is chosen at once). The pair reads as one rounded control.
#pragma once

#include "KTHandwritingPen/KTHandwritingPenHaveDownImageView.h"

#include <QColor>
#include <QPointer>

class QColorDialog;
#include "KTHandwritingPen/KTHandwritingPenColorPopoverView.h"
class KTHandwritingPenPenState;

class KTHandwritingPenColorButtonView : public KTHandwritingPenHaveDownImageView {
    Q_OBJECT
public:
    KTHandwritingPenColorButtonView(const KTHandwritingPenPenState *state, QWidget *parent);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const KTHandwritingPenPenState *m_state;
};

class KTHandwritingPenColorWell : public QWidget {
    Q_OBJECT
public:
    explicit KTHandwritingPenColorWell(QWidget *parent);
    ~KTHandwritingPenColorWell() override;
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    // Connected to the colour dialog.
    bool isActive() const;
    QColorDialog *colorPanel() const;
    void activate();
    void deactivate();

Q_SIGNALS:
    void updateColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_color = Qt::black;
    QPointer<QColorDialog> m_colorPanel;
};

class KTHandwritingPenColorButtonAndColorWellView : public QWidget {
    Q_OBJECT
public:
    explicit KTHandwritingPenColorButtonAndColorWellView(const KTHandwritingPenPenState *state, QWidget *parent = nullptr);
    ~KTHandwritingPenColorButtonAndColorWellView() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // Takes the current colour from the pen state and redraws.
    void updateView();

    KTHandwritingPenColorButtonView *colorButtonView() const { return m_colorButtonView; }
    KTHandwritingPenColorWell *colorWell() const { return m_colorWell; }
    KTHandwritingPenColorPopoverView *colorButtonViewPopover() const { return m_popover; }

Q_SIGNALS:
    void selectColor(const QColor &color);

private:
    const KTHandwritingPenPenState *m_state;
    QColor m_color = Qt::black;
    KTHandwritingPenColorButtonView *m_colorButtonView;
    KTHandwritingPenColorWell *m_colorWell;
    QPointer<KTHandwritingPenColorPopoverView> m_popover;
};
