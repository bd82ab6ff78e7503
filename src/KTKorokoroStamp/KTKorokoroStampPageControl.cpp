/*
 * Draws one clickable dot of the page row and keeps its colour in step with the page controller. A
 * click just asks the controller to move; the dot recolours later, when the page-change
 * notification reaches setIsSelected(). Positions come from outside, worked out with
 * calcFirstPageControlX().
 */
#include "KTKorokoroStamp/KTKorokoroStampPageControl.h"

#include "KTKorokoroStamp/KTKorokoroStampNotifications.h"
#include "KTKorokoroStampBundle.h"

#include "Platform/UI/PageController.h"

#include <QMouseEvent>
#include <QPainter>

KTKorokoroStampPageControl::KTKorokoroStampPageControl(vp::PageController *pageController, int page, QPoint point,
                                                       QWidget *parent)
    : QWidget(parent), m_pageController(pageController), m_page(page), m_point(point), m_isSelected(page == 1)
{
    setObjectName(QStringLiteral("KTKorokoroStampPageControl%1").arg(page));
    setGeometry(point.x(), point.y(), kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    // Observing with the page controller as the object keeps dots of other panels out of it. Index
    // and page number compare directly because entry 0 of the controller's list is a copy of the
    // last page, which puts page 1 at index 1.
    m_pageObserver = vp::NotificationCenter::defaultCenter().observe(
        kKTKorokoroStampDidChangePage, pageController, [this](const vp::Notification &) {
            if (m_pageController)
                setIsSelected(m_pageController->selectedIndex() == m_page);
        });
}

float KTKorokoroStampPageControl::calcFirstPageControlX(double width, int pages)
{
    // Three dots in a width of 200 take 3 × 7 + 2 × 5 = 31, so the first starts at 100 − 15.5 =
    // 84.5.
    return float(width / 2 - (kSide * pages + kSpacing * (pages - 1)) / 2.0);
}

void KTKorokoroStampPageControl::setIsSelected(bool selected)
{
    m_isSelected = selected;
    update();
}

void KTKorokoroStampPageControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_isSelected ? KTKorokoroStampBundle::color(QStringLiteral("KTKorokoroStampPageControlSelectedColor"),
                                                           QColor(0xE8, 0x62, 0x8A))
                            : KTKorokoroStampBundle::color(QStringLiteral("KTKorokoroStampPageControlNotSelectedColor"),
                                                           QColor(0xC8, 0xC8, 0xC8)));
    p.drawEllipse(QRectF(rect()));
}

void KTKorokoroStampPageControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_isSelected && m_pageController)
        m_pageController->navigateToIndex(m_page);
    QWidget::mousePressEvent(event);
}
