// What a collage frame's photo and shadow ask of it and tell it: the photo's
// outline and centre, and their changes, which the frame announces by
// notification with itself as sender. Both are owned by the frame.
#pragma once

#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"
#include "KTCollage/Common/Frame/KTCollageCollageFrameImage.h"

// The photo's side: it answers the photo's questions and announces its changes.
class KTCollageCollageFramePhotoRelay : public KTCollageCollageFrameImageDataSource,
                                        public KTCollageCollageFrameImageDelegate {
public:
    explicit KTCollageCollageFramePhotoRelay(KTCollageCollageFrame &frame) : m_frame(frame) {}

    // The photo asks and tells this frame from now on.
    void attach(KTCollageCollageFrameImage &image);
    void postProperty() const;
    void postImage() const;

    QPainterPath collageFrameBeforeRoundPath(const KTCollageCollageFrameImage *image) const override;
    QPointF collageFrameGravityOfCenter(const KTCollageCollageFrameImage *image) const override;
    void didChangeCollageFrameImage(const KTCollageCollageFrameImage *image) override;
    void didChangePropertyCollageFrameImage(const KTCollageCollageFrameImage *image) override;

private:
    KTCollageCollageFrame &m_frame;
};

// The shadow's side: a change of the frame's own shadow is a property change.
class KTCollageCollageFrameShadowRelay : public KTCollageCollageFrameShadowDelegate {
public:
    explicit KTCollageCollageFrameShadowRelay(const KTCollageCollageFramePhotoRelay &photo,
                                              const KTCollageCollageFrame &frame)
        : m_photo(photo), m_frame(frame)
    {
    }
    void didChangePropertyCollageFrameShadow(const KTCollageCollageFrameShadow *shadow) override;

private:
    const KTCollageCollageFramePhotoRelay &m_photo;
    const KTCollageCollageFrame &m_frame;
};
