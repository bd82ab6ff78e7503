// The picture on a design: the image (at most 1748 pixels on its longer
// side), mirror flags, its tone and filter settings (settings(), rendered on
// demand by the installed image processor; the stored image never changes),
// and the movable and background flags.
#pragma once
#include "Classes/DesignEditor/Items/KTDEImageSettings.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include "Platform/Graphics/Image.h"

#include <QImage>

using KTDEImageRef = std::shared_ptr<const QImage>;

class KTDEImage : public KTDEObject {
public:
    // Longest side kept of a picture, in pixels.
    static constexpr int kMaxImageSide = 1748;
    // Largest picture decoded from outside data (bytes of 32-bit pixels).
    static constexpr qint64 kMaxDecodedBytes = qint64(96) * 1024 * 1024;

    KTDEImage();
    ~KTDEImage() override;
    QString className() const override { return QStringLiteral("KTDEImage"); }
    std::shared_ptr<KTDEObject> copy() const override;

    bool isFixedRatio() const override { return true; }
    void setImage(const KTDEImageRef &image);
    void setImage(const QImage &image) { setImage(std::make_shared<const QImage>(image)); }
    KTDEImageRef image() const { return m_image; }
    void setBackground(bool on) { m_isBackground = on; }
    bool isBackground() const { return m_isBackground; }
    void setMovable(bool on) { m_isMovable = on; }
    bool isMovable() const { return m_isMovable; }
    void setFlippedHorizontally(bool on);
    bool flippedHorizontally() const { return geometry().flippedHorizontally(); }
    void setFlippedVertically(bool on);
    bool flippedVertically() const { return geometry().flippedVertically(); }

    KTDEImageSettings &settings() { return m_settings; }
    const KTDEImageSettings &settings() const { return m_settings; }

    void setBounds(const QRectF &r) override;
    void setBoundsRotation(double degrees) override;
    void drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    bool drawsTheSameForEveryAddressee() const override { return true; }
    QTransform prv_imageTransform() const;
    void makeNaturalSize() override;
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    // Loads a picture file (a leading "~" means the home folder); an
    // unreadable file changes nothing and answers false.
    bool setImageFile(const QString &path);
    QString imageFile() const { return QStringLiteral(""); }
    QRectF backupBounds() const { return m_backupBounds; }
    void setAlpha(double a) { m_alpha = a; }
    double alpha() const { return m_alpha; }
    bool hitTest(QPointF point, bool selected) const override;
    KTDEItemCapabilities capabilities() const override
    {
        KTDEItemCapabilities c = KTDEObject::capabilities();
        c.maskable = state().isLocked() ? false : m_isMovable;
        return c;
    }

    // The picture scaled down to kMaxImageSide when it is larger.
    static QImage limitedImage(const QImage &image);
    // Image data from outside, decoded at most kMaxImageSide on its longer
    // side within the memory limit; nothing (and the reason in error) when
    // it cannot be.
    static std::optional<QImage> imageFromData(const QByteArray &data, vp::Error *error = nullptr);

private:
    static vp::ImageReadOptions readOptions();

    KTDEImageRef m_image;
    bool m_isBackground = false;
    bool m_isMovable = true;
    QRectF m_backupBounds;
    QSizeF m_originalSize;
    double m_alpha = 1.0;
    KTDEImageSettings m_settings{*this};
};
