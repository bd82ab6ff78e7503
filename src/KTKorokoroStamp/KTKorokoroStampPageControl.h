// One page dot, 7 × 7 points, filled in the selected colour for the page
// shown and in the other colour for the rest. Clicking a dot that is not
// selected shows its page.
#pragma once

#include "Platform/Foundation/NotificationCenter.h"

#include <QPointer>
#include <QWidget>

namespace vp {
class PageController;
}

class KTKorokoroStampPageControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 7;
    static constexpr int kSpacing = 5;

    KTKorokoroStampPageControl(vp::PageController *pageController, int page, QPoint point, QWidget *parent);

    // The left edge of the first of `pages` dots centred in a panel `width` wide.
    static float calcFirstPageControlX(double width, int pages);

    int page() const { return m_page; }
    QPoint point() const { return m_point; }
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<vp::PageController> m_pageController;
    int m_page;
    QPoint m_point;
    bool m_isSelected;
    vp::ScopedObserver m_pageObserver;
};
