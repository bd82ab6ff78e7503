// The photo slot of a collage frame: the picture, where it sits in photo
// space, its zoom, turn and collage filter, and an automatically corrected
// copy. Every setter registers its inverse on the collage undo manager and
// tells the owning frame; changes of the outline re-place the picture.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class KTCollageCollageFrameImage;
class KTCollageCollageFrameImageFilter;

// A frame whose photo path is this (empty) text shows the placeholder.
inline const QString KTCollageEditViewDefaultFrameImagePath = QStringLiteral("");

class KTCollageCollageFrameImageDataSource {
public:
    virtual ~KTCollageCollageFrameImageDataSource() = default;
    virtual QPainterPath collageFrameBeforeRoundPath(const KTCollageCollageFrameImage *image) const = 0;
    virtual QPointF collageFrameGravityOfCenter(const KTCollageCollageFrameImage *image) const = 0;
};

class KTCollageCollageFrameImageDelegate {
public:
    virtual ~KTCollageCollageFrameImageDelegate() = default;
    virtual void didChangeCollageFrameImage(const KTCollageCollageFrameImage *image) = 0;
    virtual void didChangePropertyCollageFrameImage(const KTCollageCollageFrameImage *image) = 0;
};

class KTCollageCollageFrameImageFilterDelegate {
public:
    virtual ~KTCollageCollageFrameImageFilterDelegate() = default;
    virtual void didChangePropertyCollageFrameImageFilter(const KTCollageCollageFrameImageFilter *filter) = 0;
};

class KTCollageCollageFrameImageFilter {
public:
    KTCollageCollageFrameImageFilter() = default;
    ~KTCollageCollageFrameImageFilter();
    KTCollageCollageFrameImageFilter(const KTCollageCollageFrameImageFilter &) = delete;
    KTCollageCollageFrameImageFilter &operator=(const KTCollageCollageFrameImageFilter &) = delete;

    int filter() const { return m_filter; }
    void setFilter(int filter);
    double applicationRatio() const { return m_applicationRatio; }
    void setApplicationRatio(double ratio);
    void setApplicationRatioNoUndo(double ratio);
    // A new filter of the same kind and ratio, without delegate.
    std::unique_ptr<KTCollageCollageFrameImageFilter> copy() const;

    KTCollageCollageFrameImageFilterDelegate *delegate() const { return m_delegate; }
    void setDelegate(KTCollageCollageFrameImageFilterDelegate *delegate) { m_delegate = delegate; }

private:
    int m_filter = 0;
    double m_applicationRatio = 1.0;
    KTCollageCollageFrameImageFilterDelegate *m_delegate = nullptr;
};

class KTCollageCollageFrameImage : private KTCollageCollageFrameImageFilterDelegate {
public:
    KTCollageCollageFrameImage();
    ~KTCollageCollageFrameImage() override;
    KTCollageCollageFrameImage(const KTCollageCollageFrameImage &) = delete;
    KTCollageCollageFrameImage &operator=(const KTCollageCollageFrameImage &) = delete;

    const QImage &frameImage() const { return m_frameImage; }
    const QString &imagePath() const { return m_imagePath; }
    const QImage &autoAdjustmentFrameImage() const { return m_autoAdjustmentFrameImage; }
    QRectF imageRect() const { return m_imageRect; }
    double angle() const { return m_angle; }
    double size() const { return m_size; }
    KTCollageCollageFrameImageFilter &imageFilter() { return *m_imageFilter; }
    const KTCollageCollageFrameImageFilter &imageFilter() const { return *m_imageFilter; }
    bool isDefaultImage() const { return m_imagePath == KTCollageEditViewDefaultFrameImagePath; }

    void setAngle(double angle);
    void setAngleNoUndo(double angle);
    void setSize(double size);
    void setSizeNoUndo(double size);
    void setImageRect(const QRectF &rect);
    void setImageRectNoUndo(const QRectF &rect);
    void setFrameImageImagePath(const QImage &image, const QString &path);
    void setFrameImageImagePathAutoAdjustmentFrameImage(const QImage &image, const QString &path,
                                                        const QImage &autoAdjusted);
    bool removeFrameImage();
    void resetDefaultValueOtherFrameImageProperty();
    void setupAutoAdjustmentFrameImage();

    void adjustImageRect();
    void adjustImageRectNotChangeCenterOfGravity();
    void adjustImageRectNotChangeOrigin();
    void adjustImageRectNotChangeNewCenterOfGravityWithOldBoundsOldGravityOfCenter(const QRectF &oldBounds,
                                                                                  QPointF oldCentre);
    void adjustImageRectForChangeAngleOldAngle(double newAngle, double oldAngle);

    // A value holder with the same picture, zoom, turn and filter (no owner,
    // no placement).
    std::unique_ptr<KTCollageCollageFrameImage> copy() const;

    KTCollageCollageFrameImageDelegate *delegate() const { return m_delegate; }
    void setDelegate(KTCollageCollageFrameImageDelegate *d) { m_delegate = d; }
    KTCollageCollageFrameImageDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(KTCollageCollageFrameImageDataSource *d) { m_dataSource = d; }

    // The photo-space bounds: the outline turned about the centre by minus
    // the given photo angle.
    QRectF photoSpaceBounds(double photoAngle) const;

private:
    // Places the placeholder by its rule, a photo by photoRule (centre,
    // photo-space bounds → rectangle).
    using PlacementRule = std::function<QRectF(QPointF centre, const QRectF &bounds)>;
    void place(const PlacementRule &photoRule);
    void didChangePropertyCollageFrameImageFilter(const KTCollageCollageFrameImageFilter *filter) override;
    void storeFrameImage(const QImage &image, const QString &path, const QImage *autoAdjusted);
    void tellPropertyChanged();

    QImage m_frameImage;
    QString m_imagePath = KTCollageEditViewDefaultFrameImagePath;
    QImage m_autoAdjustmentFrameImage;
    QRectF m_imageRect;
    double m_angle = 0;
    double m_size = 100;
    std::unique_ptr<KTCollageCollageFrameImageFilter> m_imageFilter;
    KTCollageCollageFrameImageDelegate *m_delegate = nullptr;
    KTCollageCollageFrameImageDataSource *m_dataSource = nullptr;
};
