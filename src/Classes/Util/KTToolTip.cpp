// The floating tool tip of the design canvas.
#include "Classes/Util/KTToolTip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {
// Keeps one floating label window for the whole program, owned by a function-local static pointer.
// setString creates the tip when there is none and passes the text on to setStringForEvent, which
// measures, places and shows it. release destroys it, so shared() gives null until the next
// setString builds a new one.
std::unique_ptr<KTToolTip> &sharedTip()
{
    static std::unique_ptr<KTToolTip> tip;
    return tip;
}
} // namespace

void KTToolTipTextField::paintEvent(QPaintEvent *event)
{
    // The label paints first so that the frame lies on top of it.
    QLabel::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor::fromRgbF(0.925, 0.925, 0.925, 1.0));
    // A one-wide outline extends one pixel past the rectangle's size, so a 100 by 20 label needs
    // 99 by 19 to keep its right and bottom edges inside.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

KTToolTip::KTToolTip()
{
    m_window = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Showing the tip must not take activation from the window in which the user is dragging.
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    m_window->setWindowOpacity(0.8);
    QPalette pal = m_window->palette();
    pal.setColor(QPalette::Window, QColor::fromRgbF(1.0, 0.96, 0.76, 1.0));
    m_window->setPalette(pal);
    m_window->setAutoFillBackground(true);
    m_window->setGeometry(100, 100, 100, 20);

    m_textField = new KTToolTipTextField(m_window);
    m_textField->setAlignment(Qt::AlignCenter);
    // The same font is kept for measuring in setStringForEvent; a different one there would give
    // the window the wrong size.
    m_font = QToolTip::font();
    m_textField->setFont(m_font);
    QPalette tp = m_textField->palette();
    tp.setColor(QPalette::WindowText, Qt::black);
    m_textField->setPalette(tp);
    auto *layout = new QVBoxLayout(m_window);
    // Without margins the label fills the window, so later only the window's geometry has to be
    // set.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textField);
    m_textField->setText(QStringLiteral(" "));
    m_window->show();
}

KTToolTip::~KTToolTip()
{
    // The window has no parent to delete it, and its label goes with it. The QPointer is null if
    // the window is already gone, which makes the delete harmless.
    delete m_window.data();
}

KTToolTip *KTToolTip::shared()
{
    return sharedTip().get();
}

void KTToolTip::setString(const QString &text, const std::optional<QPointF> &globalMousePosition)
{
    if (!sharedTip())
        sharedTip() = std::make_unique<KTToolTip>();
    sharedTip()->setStringForEvent(text, globalMousePosition);
}

void KTToolTip::release()
{
    if (sharedTip()) {
        if (sharedTip()->m_window)
            sharedTip()->m_window->hide();
        sharedTip().reset();
    }
}

void KTToolTip::setStringForEvent(const QString &text, const std::optional<QPointF> &globalMousePosition)
{
    if (!m_window)
        return;
    const QSizeF size = QFontMetricsF(m_font).size(0, text);
    // Right and up from the mouse; screen coordinates run downwards here.
    const QPointF anchor = globalMousePosition ? *globalMousePosition + QPointF(10, -28) : QPointF(10, 28);
    m_textField->setText(text);
    // The anchor is the top left corner: a mouse at (400, 300) puts it at (410, 272). Text
    // measuring 52.3 by 14.2 gives a window of 73 by 16, rounded up and then padded.
    m_window->setGeometry(QRect(anchor.toPoint(), QSize(int(std::ceil(size.width())) + 20, int(std::ceil(size.height())) + 1)));
    if (!m_window->isVisible())
        m_window->show();
}
