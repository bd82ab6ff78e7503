// One photo window of the collage: a closed polygon in rate points (percent
// of the white paper area, x from the left, y from the top), its style
// (space, rounding, blur, shadow, turn), stacking order, selection and
// drop-target state, and the photo it holds. It builds its inset outline
// and its rounded, turned outline in view coordinates whenever a geometric
// input changes, registers the inverse of each change on the collage undo
// manager and announces changes by notifications with itself as sender.
#pragma once

#include "KTCollage/Common/Frame/KTCollageCollageFrameImage.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <memory>

using KTCollageRatePoints = QList<QPointF>;

inline const QString KTCollageDidChangeCollageFramePropertyNotificationName =
    QStringLiteral("KTCollageDidChangeCollageFramePropertyNotificationName");
inline const QString KTCollageDidChangeCollageFrameImageNotificationName =
    QStringLiteral("KTCollageDidChangeCollageFrameImageNotificationName");
inline const QString KTCollageDidChangeSelectCollageFrameNotificationName =
    QStringLiteral("KTCollageDidChangeSelectCollageFrameNotificationName");

// The limits are the single-precision values widened to double.
inline constexpr double KTCollageCollageFrameMinSpaceValue = static_cast<double>(-0.05f);
inline constexpr double KTCollageCollageFrameMaxSpaceValue = static_cast<double>(0.05f);
inline constexpr double KTCollageCollageFrameMinRoundValue = 0;
inline constexpr double KTCollageCollageFrameMaxRoundValue = 0.5;
inline constexpr double KTCollageCollageFrameMinBlurValue = 0;
inline constexpr double KTCollageCollageFrameMaxBlurValue = static_cast<double>(0.2f);
inline constexpr double KTCollageCollageFrameMinShadowValue = 0;
inline constexpr double KTCollageCollageFrameMaxShadowValue = 200;
inline constexpr double KTCollageCollageFrameMinAngleValue = -90;
inline constexpr double KTCollageCollageFrameMaxAngleValue = 90;
inline constexpr double KTCollageCollageFrameDefaultAngleValue = 0;

class KTCollageCollageFrameShadow;

class KTCollageCollageFrameShadowDelegate {
public:
    virtual ~KTCollageCollageFrameShadowDelegate() = default;
    virtual void didChangePropertyCollageFrameShadow(const KTCollageCollageFrameShadow *shadow) = 0;
};

class KTCollageCollageFrameShadow {
public:
    KTCollageCollageFrameShadow() = default;
    ~KTCollageCollageFrameShadow();
    KTCollageCollageFrameShadow(const KTCollageCollageFrameShadow &) = delete;
    KTCollageCollageFrameShadow &operator=(const KTCollageCollageFrameShadow &) = delete;

    double shadowValue() const { return m_shadowValue; }
    void setShadowValue(double value);
    void setShadowValueNoUndo(double value);
    // Times the shorter side of the white paper area.
    double shadowRadiusRatio() const { return m_shadowValue / 6000; }
    double shadowOpacity() const { return m_shadowValue * 0.5; }

    void setDelegate(KTCollageCollageFrameShadowDelegate *d) { m_delegate = d; }

private:
    double m_shadowValue = 0;
    KTCollageCollageFrameShadowDelegate *m_delegate = nullptr;
};

class KTCollageCollageFrameOutline;
class KTCollageCollageFramePhotoRelay;
class KTCollageCollageFrameShadowRelay;

class KTCollageCollageFrame {
public:
    KTCollageCollageFrame();
    ~KTCollageCollageFrame();
    KTCollageCollageFrame(const KTCollageCollageFrame &) = delete;
    KTCollageCollageFrame &operator=(const KTCollageCollageFrame &) = delete;

    bool isSelect() const { return m_isSelect; }
    void setIsSelect(bool on);
    bool isHighlight() const { return m_isHighlight; }
    void setIsHighlight(bool on);
    static void cancelHilightAllCollageFrames(const QList<std::shared_ptr<KTCollageCollageFrame>> &frames);

    KTCollageCollageFrameImage &collageFrameImage() { return *m_collageFrameImage; }
    const KTCollageCollageFrameImage &collageFrameImage() const { return *m_collageFrameImage; }
    KTCollageCollageFrameShadow &collageFrameShadow() { return *m_collageFrameShadow; }
    const KTCollageCollageFrameShadow &collageFrameShadow() const { return *m_collageFrameShadow; }

    quint64 zIndex() const { return m_zIndex; }
    void setZIndex(quint64 z);
    double angle() const { return m_angle; }
    void setAngle(double angle);
    double space() const { return m_space; }
    void setSpace(double space);
    void setSpaceNoUndo(double space);
    double round() const { return m_round; }
    void setRound(double round);
    void setRoundNoUndo(double round);
    double blur() const { return m_blur; }
    void setBlur(double blur);
    void setBlurNoUndo(double blur);

    const KTCollageRatePoints &ratePoints() const { return m_ratePoints; }
    void setRatePoints(const KTCollageRatePoints &points);
    void setRatePointsNoNotification(const KTCollageRatePoints &points);
    void setRatePointsNoUndo(const KTCollageRatePoints &points);
    void setRatePointsNoUndoAndNotification(const KTCollageRatePoints &points);

    // The inset, rounded and turned outline; its paths are empty until the
    // frame has rate points and a non-empty white paper area.
    const KTCollageCollageFrameOutline &outline() const { return *m_outline; }
    const QPainterPath &drawPath() const;
    const QPainterPath &beforeRoundPath() const;
    QPointF centerOfGravity() const;

    QRectF drawViewBounds() const { return m_drawViewBounds; }
    void setDrawViewBounds(const QRectF &bounds);
    void setDrawViewBoundsNoNotification(const QRectF &bounds);
    void setDrawViewBoundsNoUndoAndNotification(const QRectF &bounds);
    void setDrawViewBoundsDidChangeViewFrame(const QRectF &bounds);
    void setDrawViewBoundsDidChangeAspectRatio(const QRectF &bounds);

    // The two frames trade photo objects (undoable).
    void exchangeCollageImage(KTCollageCollageFrame &other);
    // Gives this frame another photo object (owned from now on).
    void setCollageFrameImage(std::unique_ptr<KTCollageCollageFrameImage> image);
    // Copies another photo's content and settings into this frame's photo.
    void setupCollageImageWithCollageImage(const KTCollageCollageFrameImage &image);

    double imageAngle() const;

private:
    void storeRatePoints(const KTCollageRatePoints &points, bool notify);

    // Made first and gone last: the photo and shadow speak to them.
    std::unique_ptr<KTCollageCollageFramePhotoRelay> m_photoRelay;
    std::unique_ptr<KTCollageCollageFrameShadowRelay> m_shadowRelay;
    std::unique_ptr<KTCollageCollageFrameOutline> m_outline;
    bool m_isSelect = false;
    bool m_isHighlight = false;
    std::unique_ptr<KTCollageCollageFrameImage> m_collageFrameImage;
    std::unique_ptr<KTCollageCollageFrameShadow> m_collageFrameShadow;
    quint64 m_zIndex = 0;
    double m_angle = 0;
    double m_space = 0;
    double m_round = 0;
    double m_blur = 0;
    KTCollageRatePoints m_ratePoints;
    QRectF m_drawViewBounds;
};

using KTCollageCollageFrameList = QList<std::shared_ptr<KTCollageCollageFrame>>;

// Hit tests over a frame list (ordered by descending stacking order, so the
// topmost frame under the point wins).
namespace KTCollageEditAreaCollageFrameManager {
std::shared_ptr<KTCollageCollageFrame> collageFrameAtPointCollageFrames(QPointF point,
                                                                       const KTCollageCollageFrameList &frames);
void selectCollageFrameAtPointCollageFrames(QPointF point, const KTCollageCollageFrameList &frames);
void makeHighlightCollageFrameAtPointCollageFrames(QPointF point, const KTCollageCollageFrameList &frames);
} // namespace KTCollageEditAreaCollageFrameManager
