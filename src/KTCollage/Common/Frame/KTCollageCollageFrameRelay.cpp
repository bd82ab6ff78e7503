// The collage frame's listeners for its photo and shadow.
#include "KTCollage/Common/Frame/KTCollageCollageFrameRelay.h"

#include "Platform/Foundation/NotificationCenter.h"

// Links a photo and a shadow to their frame: questions are answered from the frame's current
// outline, and changes go out as notifications with the frame as sender. attach hands the photo
// plain pointers to the relay in both roles, so the relay must live as long as the photo uses
// them. Shadow changes pass through the photo relay and so post the same property notification.
void KTCollageCollageFramePhotoRelay::attach(KTCollageCollageFrameImage &image)
{
    image.setDelegate(this);
    image.setDataSource(this);
}

void KTCollageCollageFramePhotoRelay::postProperty() const
{
    vp::NotificationCenter::defaultCenter().postNotification(KTCollageDidChangeCollageFramePropertyNotificationName,
                                                             &m_frame);
}

void KTCollageCollageFramePhotoRelay::postImage() const
{
    vp::NotificationCenter::defaultCenter().postNotification(KTCollageDidChangeCollageFrameImageNotificationName,
                                                             &m_frame);
}

QPainterPath KTCollageCollageFramePhotoRelay::collageFrameBeforeRoundPath(const KTCollageCollageFrameImage *) const
{
    return m_frame.beforeRoundPath();
}

QPointF KTCollageCollageFramePhotoRelay::collageFrameGravityOfCenter(const KTCollageCollageFrameImage *) const
{
    return m_frame.centerOfGravity();
}

void KTCollageCollageFramePhotoRelay::didChangeCollageFrameImage(const KTCollageCollageFrameImage *image)
{
    // Compared by address, so a photo that is not the frame's current one announces nothing.
    if (image != &m_frame.collageFrameImage())
        return;
    postImage();
    // A new picture also counts as a property change, so observers of that notification alone
    // still hear of it.
    postProperty();
}

void KTCollageCollageFramePhotoRelay::didChangePropertyCollageFrameImage(const KTCollageCollageFrameImage *image)
{
    if (image == &m_frame.collageFrameImage())
        postProperty();
}

void KTCollageCollageFrameShadowRelay::didChangePropertyCollageFrameShadow(const KTCollageCollageFrameShadow *shadow)
{
    if (shadow == &m_frame.collageFrameShadow())
        m_photo.postProperty();
}
