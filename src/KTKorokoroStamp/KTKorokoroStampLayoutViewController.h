// The overlay's controller: passes the panel's choices (stamp, size in
// tenths of a millimetre, random size) to the overlay, and the overlay's
// strokes, Escape and double click on to its delegate.
#pragma once

#include "KTKorokoroStamp/KTKorokoroStampLayoutView.h"

#include <QPointer>

class KTKorokoroStampLayoutViewControllerDelegate {
public:
    virtual ~KTKorokoroStampLayoutViewControllerDelegate() = default;
    virtual void createdStamp(const QImage &image, QPointF point) = 0;
    virtual void cancelStamp() = 0;
    virtual void closeStamp() = 0;
};

class KTKorokoroStampLayoutViewController : private KTKorokoroStampLayoutViewDelegate {
public:
    KTKorokoroStampLayoutViewController();
    ~KTKorokoroStampLayoutViewController() override;
    KTKorokoroStampLayoutViewController(const KTKorokoroStampLayoutViewController &) = delete;
    KTKorokoroStampLayoutViewController &operator=(const KTKorokoroStampLayoutViewController &) = delete;

    void setDelegate(KTKorokoroStampLayoutViewControllerDelegate *delegate) { m_delegate = delegate; }
    KTKorokoroStampLayoutView *view() const { return m_view; }

    void changeSelectedStamp(const QString &stampName);
    // value / 10 × 72 / 25.4 points.
    void changeStampSize(double sliderValue);
    void changeStampSizeRandom(bool random);
    static double stampSizeForSliderValue(double sliderValue);

private:
    void createdStamp(const QImage &image, QPointF point) override;
    void doubleClickStampLayoutView() override;
    void cancelOperation() override;

    KTKorokoroStampLayoutViewControllerDelegate *m_delegate = nullptr;
    // The host's widgets may come to own the view and go first.
    QPointer<KTKorokoroStampLayoutView> m_view;
};
