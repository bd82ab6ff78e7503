// The collage's photo list: the photos the strip shows, in order, kept
// across launches as bookmarks. Every change is undoable and brings the
// strip, the automatic-placement button and the use-all-photos control up
// to date.
#pragma once

#include "KTCollage/ImageView/KTCollageImageViewData.h"

#include <QByteArray>
#include <QList>
#include <QString>

class KTCollageWindowController;

class KTCollagePhotoList {
public:
    explicit KTCollagePhotoList(KTCollageWindowController &controller) : m_controller(controller) {}

    const KTCollageImageViewDataList &displayImagesForImageView() const { return m_displayImagesForImageView; }

    // The stored list replaces the shown one (photos that cannot be found or
    // read are left out); the shown one is stored back at the window's close.
    void readImageViewBookmarkPlist();
    void writeImageViewBookmarkDataToPlistFile();

    void addImageDataForDisplayImages(const KTCollageImageViewDataList &images);
    void removeImageDataForDisplayImages(const KTCollageImageViewDataList &images);
    void insertImageDataForDisplayImagesAtIndex(const KTCollageImageViewDataRef &image, qsizetype index);
    void removeImageDataAtIndexForDisplayImages(qsizetype index);
    // The photos whose files are not in the list yet.
    KTCollageImageViewDataList imageViewDataNotAddedForCollageImageView(const KTCollageImageViewDataList &images) const;
    bool hasSameFilePath(const QString &path) const;

private:
    void didChangeDisplayImages();

    KTCollageWindowController &m_controller;
    KTCollageImageViewDataList m_displayImagesForImageView;
    KTCollageImageViewDataList m_imagesDataFromBookmarkPlist;
    QList<QByteArray> m_bookmarksFromPlist; // paired with m_imagesDataFromBookmarkPlist
};
