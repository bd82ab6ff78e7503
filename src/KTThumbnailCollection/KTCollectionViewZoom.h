// Zooming a thumbnail grid: the size slider and a pinch on the grid change
// the cell size while the item in the middle of the visible cells stays in
// view. The middle item is picked when a zoom starts and forgotten when it
// ends (slider released, pinch ended, or a single step by key), so the next
// zoom picks a new one. A pinch moves the slider by its magnification
// change times kPinchFactor; the slider keeps the value in its range.
#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class QSlider;

class KTCollectionViewZoom : public QObject {
    Q_OBJECT
public:
    static constexpr double kPinchFactor = 100.0;
    enum class Phase { Began, Changed, Ended, Other };
    // applySize sets the cells to the side given and lays the grid out again.
    KTCollectionViewZoom(QAbstractItemView *view, QSlider *slider, std::function<void(int side)> applySize);

    // The visible items, in row order.
    QList<QModelIndex> dispItemIndexPaths() const;
    // Remembers the middle visible item unless one is remembered already.
    void setUpResizeCenterIndexPath();
    // Remembers the middle item if needed and scrolls it to the vertical centre.
    void scrollResizeCenterItem();
    void resizeCenterItemIndexPathForNil();
    QModelIndex resizeCenterItemIndexPath() const { return m_center; }
    // One step of a pinch with the gesture's magnification so far.
    void magnificationAction(Phase phase, double magnification);
    double magnificationValue() const { return m_magnificationValue; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sliderChanged(int value);

    QPointer<QAbstractItemView> m_view;
    QPointer<QSlider> m_slider;
    std::function<void(int)> m_applySize;
    QPersistentModelIndex m_center;
    int m_appliedValue = -1;
    bool m_pinching = false;
    double m_magnificationValue = 0;
    // The gesture's magnification summed from its steps.
    double m_gestureMagnification = 0;
};
