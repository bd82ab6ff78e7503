#include "KTKorokoroStamp/KTKorokoroStampFuncController.h"

#include "KTCommon/KTSystemUtil.h"

KTKorokoroStampFuncController::KTKorokoroStampFuncController(QWidget *window) : m_settingViewController(window)
{
    m_layoutViewController.setDelegate(this);
    m_settingViewController.setDelegate(this);
    // Building the panel reports its first stamp, size and random state,
    // so the overlay is ready before the first stroke.
    m_settingViewController.view();
}

KTKorokoroStampFuncController::~KTKorokoroStampFuncController() = default;

double KTKorokoroStampFuncController::stampImageMagnification() { return KTSystemUtil::isRetinaDisplay() ? 2 : 4; }

void KTKorokoroStampFuncController::createdStamp(const QImage &image, QPointF point)
{
    if (m_delegate)
        m_delegate->createdStamp(image, point);
}

// Cancel and Close make the host drop this tool with the view whose event is
// being handled: they run once that event is over.
void KTKorokoroStampFuncController::cancelStamp()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_delegate)
                m_delegate->cancelStamp();
        },
        Qt::QueuedConnection);
}

void KTKorokoroStampFuncController::closeStamp()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_delegate)
                m_delegate->closeStamp();
        },
        Qt::QueuedConnection);
}

void KTKorokoroStampFuncController::didSelectItemChange(const QString &stampName)
{
    m_layoutViewController.changeSelectedStamp(stampName);
}

void KTKorokoroStampFuncController::didChangeStampSizeSliderValue(double value)
{
    m_layoutViewController.changeStampSize(value);
}

void KTKorokoroStampFuncController::didChangeStampSizeRandom(bool random)
{
    m_layoutViewController.changeStampSizeRandom(random);
}
