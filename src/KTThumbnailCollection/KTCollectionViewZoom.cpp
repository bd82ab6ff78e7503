/*
 * Turns slider moves and pinch gestures into one path of cell size changes. A pinch does not size
 * the cells itself: it sets the slider, whose valueChanged signal leads to sliderChanged, which
 * calls m_applySize. The order there matters: the middle item is picked from the old layout, the
 * size is applied, and then that item is scrolled back to the centre. m_center lasts for the whole
 * zoom, so that many small steps hold on to the same item instead of drifting to a neighbour.
 */
#include "KTCollectionViewZoom.h"

#include <QAbstractItemView>
#include <QNativeGestureEvent>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <cmath>

KTCollectionViewZoom::KTCollectionViewZoom(QAbstractItemView *view, QSlider *slider,
                                           std::function<void(int side)> applySize)
    : QObject(view)
    , m_view(view)
    , m_slider(slider)
    , m_applySize(std::move(applySize))
{
    // The events come to the viewport, not to the view itself, so the filter has to sit there.
    view->viewport()->installEventFilter(this);
    if (slider) {
        // Starting from the slider's present value means that sliderChanged ignores a report of
        // that same value and does not lay the grid out for nothing.
        m_appliedValue = slider->value();
        connect(slider, &QSlider::valueChanged, this, &KTCollectionViewZoom::sliderChanged);
        connect(slider, &QSlider::sliderReleased, this, &KTCollectionViewZoom::resizeCenterItemIndexPathForNil);
    }
}

QList<QModelIndex> KTCollectionViewZoom::dispItemIndexPaths() const
{
    QList<QModelIndex> shown;
    if (!m_view || !m_view->model())
        return shown;
    const QRect visible = m_view->viewport()->rect();
    const int rows = m_view->model()->rowCount(m_view->rootIndex());
    // The first visible row, then every row while the cells stay visible.
    const QModelIndex top = m_view->indexAt(visible.topLeft() + QPoint(m_view->viewport()->width() / 2, 1));
    int first = 0;
    // The probe point is in the middle of the top edge, so cells to its left on the same line have
    // lower rows and would be missed without stepping back. A hit on row 205 starts the scan at
    // row 141. If the point falls between cells, the scan starts at row 0.
    if (top.isValid())
        first = std::max(0, top.row() - 64);
    bool seen = false;
    for (int r = first; r < rows; ++r) {
        const QModelIndex i = m_view->model()->index(r, 0, m_view->rootIndex());
        if (m_view->visualRect(i).intersects(visible)) {
            shown.append(i);
            seen = true;
        } else if (seen && m_view->visualRect(i).top() > visible.bottom()) {
            // Cells above the visible area are passed over before the first hit. After it, a cell
            // that begins below the area ends the scan, which spares the rest of a long list.
            break;
        }
    }
    return shown;
}

void KTCollectionViewZoom::setUpResizeCenterIndexPath()
{
    // During a drag or a pinch this keeps the first choice; a fresh pick needs
    // resizeCenterItemIndexPathForNil first, or the item's removal from the model.
    if (m_center.isValid())
        return;
    const QList<QModelIndex> shown = dispItemIndexPaths();
    if (!shown.isEmpty())
        m_center = shown.at(shown.size() / 2);
}

void KTCollectionViewZoom::scrollResizeCenterItem()
{
    setUpResizeCenterIndexPath();
    // An index that no longer exists is simply not scrolled to.
    if (m_view && m_center.isValid())
        m_view->scrollTo(m_center, QAbstractItemView::PositionAtCenter);
}

void KTCollectionViewZoom::resizeCenterItemIndexPathForNil()
{
    m_center = QPersistentModelIndex();
}

void KTCollectionViewZoom::sliderChanged(int value)
{
    if (value == m_appliedValue)
        return;
    m_appliedValue = value;
    // The middle cell is the one in view before the cells change size.
    setUpResizeCenterIndexPath();
    if (m_applySize)
        m_applySize(value);
    scrollResizeCenterItem();
    // A step by key or by code is a zoom of its own.
    if (!m_pinching && m_slider && !m_slider->isSliderDown())
        resizeCenterItemIndexPathForNil();
}

void KTCollectionViewZoom::magnificationAction(Phase phase, double magnification)
{
    // Set before the slider moves, since sliderChanged runs inside setValue and would otherwise
    // forget the middle item after each step.
    if (phase == Phase::Began)
        m_pinching = true;
    if (m_slider) {
        // Kept in the slider's range before it becomes a whole number.
        const double wanted = std::trunc(m_slider->value() + (magnification - m_magnificationValue) * kPinchFactor);
        // Only the change since the last step counts: at slider value 120, going from
        // magnification 0.25 to 0.5 adds 25 and gives 145. A result that is not finite leaves the
        // slider where it is.
        m_slider->setValue(int(std::clamp(std::isfinite(wanted) ? wanted : double(m_slider->value()),
                                          double(m_slider->minimum()), double(m_slider->maximum()))));
    }
    switch (phase) {
    case Phase::Began:
        m_magnificationValue = 0;
        scrollResizeCenterItem();
        break;
    case Phase::Changed:
        m_magnificationValue = magnification;
        scrollResizeCenterItem();
        break;
    case Phase::Ended:
        m_magnificationValue = 0;
        m_pinching = false;
        // Comes after the slider has taken the last step above, so that step still uses the
        // pinch's own middle item.
        resizeCenterItemIndexPathForNil();
        break;
    case Phase::Other:
        scrollResizeCenterItem();
        break;
    }
}

bool KTCollectionViewZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        const auto *gesture = static_cast<QNativeGestureEvent *>(event);
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            m_gestureMagnification = 0;
            magnificationAction(Phase::Began, 0);
            return true;
        case Qt::ZoomNativeGesture:
            // Each step carries the change since the one before.
            m_gestureMagnification += gesture->value();
            // magnificationAction expects the total so far and works out the difference itself, so
            // the sum is passed and not the single step.
            magnificationAction(Phase::Changed, m_gestureMagnification);
            return true;
        case Qt::EndNativeGesture:
            magnificationAction(Phase::Ended, m_gestureMagnification);
            m_gestureMagnification = 0;
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
