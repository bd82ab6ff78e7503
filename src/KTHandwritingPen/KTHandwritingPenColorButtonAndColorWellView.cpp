/*
 * Joins a colour button and a colour well into one control and reports the chosen colour through a
 * single signal. A click on the button opens the palette popover, a click on the well opens a
 * colour dialog, and both routes end in selectColor. The control does not write to the pen state;
 * updateView reads the colour back from it, so whoever changes the state must call that
 * afterwards.
 */
#include "KTHandwritingPen/KTHandwritingPenColorButtonAndColorWellView.h"

#include "KTHandwritingPen/KTHandwritingPenColor.h"
#include "KTHandwritingPen/KTHandwritingPenColorPopoverView.h"
#include "KTHandwritingPen/KTHandwritingPenPenState.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kWellWidth = 20;
}

KTHandwritingPenColorButtonView::KTHandwritingPenColorButtonView(const KTHandwritingPenPenState *state, QWidget *parent)
    : KTHandwritingPenHaveDownImageView(parent), m_state(state)
{
    setObjectName(QStringLiteral("colorButtonView"));
    setToolTip(QStringLiteral("ペンのカラーを選択するには、ここをクリックします。"));
}

void KTHandwritingPenColorButtonView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_state ? m_state->currentPenColor() : QColor(Qt::black));
    drawBorder(p, true, false);
}

void KTHandwritingPenColorButtonView::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the button emits nothing, so a press can be abandoned by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

KTHandwritingPenColorWell::KTHandwritingPenColorWell(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("colorWell"));
    setToolTip(QStringLiteral("カラーパレットを表示します。"));
}

// The panel's parent is the window, not the well, so the well deletes it itself. If the window
// destroyed it first, the QPointer is null and the delete does nothing.
KTHandwritingPenColorWell::~KTHandwritingPenColorWell() { delete m_colorPanel.data(); }

bool KTHandwritingPenColorWell::isActive() const { return m_colorPanel && m_colorPanel->isVisible(); }

QColorDialog *KTHandwritingPenColorWell::colorPanel() const { return m_colorPanel; }

void KTHandwritingPenColorWell::activate()
{
    // The dialog is created on first use, then only hidden and shown again, so its connections are
    // made once.
    if (!m_colorPanel) {
        m_colorPanel = new QColorDialog(m_color, window());
        m_colorPanel->setOption(QColorDialog::NoButtons);
        m_colorPanel->setWindowTitle(QStringLiteral("カラー"));
        // Not modal, so the window stays usable while colours are tried.
        m_colorPanel->setModal(false);
        connect(m_colorPanel, &QColorDialog::currentColorChanged, this, [this](const QColor &c) {
            m_color = c;
            Q_EMIT updateColor(c);
        });
        // The well's fill depends on isActive(), so closing the dialog needs a repaint.
        connect(m_colorPanel, &QColorDialog::finished, this, [this] { update(); });
    }
    // setColor only stores the colour in the well, so the panel is brought up to date at each
    // activation.
    m_colorPanel->setCurrentColor(m_color);
    m_colorPanel->show();
    m_colorPanel->raise();
    update();
}

void KTHandwritingPenColorWell::deactivate()
{
    if (m_colorPanel)
        m_colorPanel->hide();
    update();
}

void KTHandwritingPenColorWell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is inset by half the border width because a stroke is centred on its path;
    // otherwise its outer half would fall outside the widget.
    const double w = KTHandwritingPenButtonViewBorderWidth;
    // Only the two right corners are round: the pair reads as one control.
    const QPainterPath path =
        KTHandwritingPenHaveDownImageView::controlOutline(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), false, true);
    p.setPen(QPen(KTHandwritingPenColor::downImageViewBorderColor(), qMax(w, 1.0)));
    p.setBrush(isActive() ? KTHandwritingPenColor::colorWellActiveColor() : KTHandwritingPenColor::colorWellDeactiveColor());
    p.drawPath(path);
    // A small colour wheel: the colour dialog's sign.
    const double side = qMin(width(), height()) - 4;
    // In a well of 20 by 24 the side is 16, the square starts at 2, 4, and the inset below leaves
    // a circle 12 wide.
    const QRectF wheel(QPointF((width() - side) / 2, (height() - side) / 2), QSizeF(side, side));
    QConicalGradient g(wheel.center(), 0);
    // Seven stops cover six hues: i % 6 brings the last stop back to hue 0, so the wheel closes
    // without a seam.
    for (int i = 0; i <= 6; ++i)
        g.setColorAt(i / 6.0, QColor::fromHsvF(float(i % 6) / 6, 0.8f, 1));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(wheel.adjusted(2, 2, -2, -2));
}

void KTHandwritingPenColorWell::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
}

KTHandwritingPenColorButtonAndColorWellView::KTHandwritingPenColorButtonAndColorWellView(
    const KTHandwritingPenPenState *state, QWidget *parent)
    : QWidget(parent), m_state(state), m_colorButtonView(new KTHandwritingPenColorButtonView(state, this)),
      m_colorWell(new KTHandwritingPenColorWell(this)), m_popover(new KTHandwritingPenColorPopoverView(state, this))
{
    setObjectName(QStringLiteral("handwritingPenColorButtonAndColorWellView"));
    setFixedSize(90, 24);
    // The button overlaps the well by the border width.
    m_colorButtonView->setGeometry(0, 0, width() - kWellWidth + 1, height());
    // With a width of 90 the button covers x 0 to 70 and the well starts at 70. They share one
    // column, where raise() lets the well's edge win.
    m_colorWell->setGeometry(width() - kWellWidth, 0, kWellWidth, height());
    m_colorWell->raise();
    setColor(Qt::black);
    connect(m_colorButtonView, &KTHandwritingPenColorButtonView::clicked, this, [this] {
        // The popover's corner is given in screen coordinates, at the lower left of the control.
        m_popover->move(mapToGlobal(QPoint(0, height())));
        m_popover->show();
    });
    // The popover is hidden before the signal goes out, so receivers run with it already closed.
    connect(m_popover, &KTHandwritingPenColorPopoverView::penColorChosen, this, [this](const QColor &c) {
        m_popover->hide();
        Q_EMIT selectColor(c);
    });
    connect(m_colorWell, &KTHandwritingPenColorWell::updateColor, this,
            &KTHandwritingPenColorButtonAndColorWellView::selectColor);
}

KTHandwritingPenColorButtonAndColorWellView::~KTHandwritingPenColorButtonAndColorWellView() = default;

void KTHandwritingPenColorButtonAndColorWellView::setColor(const QColor &color)
{
    // The well keeps its own copy, with which its dialog opens, so both must be set together.
    m_color = color;
    m_colorWell->setColor(color);
}

void KTHandwritingPenColorButtonAndColorWellView::updateView()
{
    // Without a pen state the last colour stays, but the widgets are still repainted.
    if (m_state)
        setColor(m_state->currentPenColor());
    for (QWidget *w : findChildren<QWidget *>())
        w->update();
    // The popover is held by a QPointer, which is null once it has been destroyed.
    if (m_popover)
        for (QWidget *w : m_popover->findChildren<QWidget *>())
            w->update();
}
