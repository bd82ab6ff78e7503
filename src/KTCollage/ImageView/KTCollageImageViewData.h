// One photo of the collage's photo strip: its file and the reduced picture.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

class KTCollageImageViewData {
public:
    // Loads the picture at once (null when the file gives none).
    explicit KTCollageImageViewData(const QString &filePath);
    KTCollageImageViewData(const QString &filePath, const QImage &image) : m_filePath(filePath), m_image(image) {}

    const QString &filePath() const { return m_filePath; }
    const QImage &image() const { return m_image; }

    static QList<std::shared_ptr<KTCollageImageViewData>> createImagesDataFromURLs(const QList<QUrl> &urls);

private:
    QString m_filePath;
    QImage m_image;
};

using KTCollageImageViewDataRef = std::shared_ptr<KTCollageImageViewData>;
using KTCollageImageViewDataList = QList<KTCollageImageViewDataRef>;
