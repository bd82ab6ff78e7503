/*
 * Owns the overlay view and stands between it and the delegate. Settings go down to the view, with
 * the stamp name turned into pictures and the slider value into points; finished strokes, double
 * clicks and Escape come back up. Without a delegate those reports are dropped.
 */
#include "KTKorokoroStamp/KTKorokoroStampLayoutViewController.h"

#include "KTKorokoroStamp/KTKorokoroStampResourceController.h"

KTKorokoroStampLayoutViewController::KTKorokoroStampLayoutViewController() : m_view(new KTKorokoroStampLayoutView)
{
    m_view->setDelegate(this);
}

// The view is made without a parent, so it is deleted here; a null pointer does no harm.
KTKorokoroStampLayoutViewController::~KTKorokoroStampLayoutViewController() { delete m_view.data(); }

void KTKorokoroStampLayoutViewController::changeSelectedStamp(const QString &stampName)
{
    if (m_view)
        m_view->setStampName(stampName, KTKorokoroStampResourceController::sharedInstance()->sameKindStamps(stampName));
}

double KTKorokoroStampLayoutViewController::stampSizeForSliderValue(double sliderValue)
{
    // Tenths of a millimetre to points, at 25.4 mm and 72 points to the inch: 254 gives 72.
    return sliderValue / 10 * 72 / 25.4;
}

void KTKorokoroStampLayoutViewController::changeStampSize(double sliderValue)
{
    if (m_view)
        m_view->setStampSize(stampSizeForSliderValue(sliderValue));
}

void KTKorokoroStampLayoutViewController::changeStampSizeRandom(bool random)
{
    if (m_view)
        m_view->setIsRandomStampSize(random);
}

void KTKorokoroStampLayoutViewController::createdStamp(const QImage &image, QPointF point)
{
    if (m_delegate)
        m_delegate->createdStamp(image, point);
}

void KTKorokoroStampLayoutViewController::doubleClickStampLayoutView()
{
    // A double click keeps the work and closes, unlike Escape, which cancels.
    if (m_delegate)
        m_delegate->closeStamp();
}

void KTKorokoroStampLayoutViewController::cancelOperation()
{
    if (m_delegate)
        m_delegate->cancelStamp();
}
