// The collage's frames and the photos in them: which frames are visible
// and selected, their stacking order, photos placed into frames by hand,
// by shuffling and automatically, and frames made or swapped when a layout
// needs more. It keeps the complete and shuffle buttons enabled while a
// visible frame holds a photo.
#pragma once

#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"
#include "KTCollage/ImageView/KTCollageImageViewData.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QList>
#include <QString>

#include <memory>

class KTCollageWindowController;

class KTCollageFramePlacement {
public:
    explicit KTCollageFramePlacement(KTCollageWindowController &controller);

    const KTCollageCollageFrameList &collageFrames() const { return m_collageFrames; }
    quint64 collageFrameVisibleCount() const { return m_collageFrameVisibleCount; }
    // Sets the count with an undo step back to the present one.
    void storeVisibleCount(quint64 count);
    // The two half-paper frames a new window starts with.
    void setupFirstCollageFrames();
    void clear() { m_collageFrames.clear(); }

    // Questions about the visible frames.
    KTCollageCollageFrameList visibleCollageFrames() const;
    KTCollageCollageFrameList selectedVisibleCollageFrames() const;
    bool isRotateVisibleFrame() const;
    bool isImagePlacedVisibleCollageFrame() const;
    bool hasImagePathInCollageFrames(const QString &path) const;

    // Selection and stacking.
    void selectCollageFrameAfterDeselectAllForUndo(const std::shared_ptr<KTCollageCollageFrame> &frame);
    void deselectAllCollageFrame();
    void bringToCollageFrameToIndex(const std::shared_ptr<KTCollageCollageFrame> &frame, quint64 index);
    void setupZIndexAtRandomForCollageFrames();

    // Photos into and out of frames.
    void addImageToDefaultImageVisibleFrameWithImageViewData(const KTCollageImageViewDataList &images);
    void removeFrameImageWithImagePath(const QString &path);
    bool removeSelectedCollageFrameImage();
    void shuffleCollageFrameImage();
    void placeImageAutomaticallyForAllVisibleFrame();
    void placeImageAutomaticallyIfAllUsePhoto();
    static void resetCollageImageSetting(KTCollageCollageFrame &frame);
    static QList<qsizetype> createIndexArrayWithArrayCount(qsizetype n);
    void clearNotVisibleFrameImage();

    // Frames a layout needs.
    void addCollageFramesByFrameCount(quint64 count);
    std::shared_ptr<KTCollageCollageFrame> createCollageFrames();
    void exchangeHiddenFramesIfDefaultImageFrames();

private:
    void didChangeFrameImage();

    KTCollageWindowController &m_controller;
    KTCollageCollageFrameList m_collageFrames;
    quint64 m_collageFrameVisibleCount = 0;
    vp::ScopedObserver m_frameImageObserver;
};
