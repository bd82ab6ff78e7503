// The picture item.
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"

#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/Image.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <cmath>

KTDE_REGISTER_ITEM(KTDEImage)

namespace {

KTDEImage::Processor &processor()
{
    static KTDEImage::Processor p;
    return p;
}

// The archived picture: the bitmap as lossless PNG data.
struct ArchivedImage {
    QByteArray png;
};

} // namespace

Q_DECLARE_METATYPE(ArchivedImage)

namespace {

const QString kImageData = QStringLiteral("KTImagePNGRepresentation");

void registerImageCoder()
{
    static const bool done = [] {
        vp::ArchiveClass c;
        c.className = QStringLiteral("NSImage");
        c.classes = {QStringLiteral("NSImage"), QStringLiteral("NSObject")};
        c.metaTypeId = qRegisterMetaType<ArchivedImage>();
        c.encode = [](const QVariant &v, vp::KeyedArchiver &a) {
            a.encodeBytes(v.value<ArchivedImage>().png, kImageData);
            return true;
        };
        c.decode = [](vp::KeyedUnarchiver &u) { return QVariant::fromValue(ArchivedImage{u.decodeBytes(kImageData)}); };
        vp::KeyedArchiver::registerClass(c);
        return true;
    }();
    (void)done;
}

} // namespace

void KTDEImage::setProcessor(Processor p) { processor() = std::move(p); }

KTDEImage::KTDEImage() { setFixedRatio(true); }

std::shared_ptr<KTDEObject> KTDEImage::copy() const
{
    auto c = KTDEObject::copy();
    auto &i = static_cast<KTDEImage &>(*c);
    i.setImage(m_image);
    i.setFlippedHorizontally(flippedHorizontally());
    i.setFlippedVertically(flippedVertically());
    i.setFilterID(m_filterID);
    i.setFilterRate(m_filterRate);
    i.setContrast(m_contrast);
    i.setBrightness(m_brightness);
    i.setSaturation(m_saturation);
    i.setImageAlpha(m_imageAlpha);
    i.setAutoAdjust(m_autoAdjust);
    i.setBounds(bounds());
    return c;
}

QImage KTDEImage::limitedImage(const QImage &image)
{
    const int w = image.width(), h = image.height();
    const int longer = std::max(w, h);
    if (longer <= kMaxImageSide)
        return image;
    const float f = std::min(float(kMaxImageSide) / float(w), float(kMaxImageSide) / float(h));
    const QSize s(std::max(1, int(float(w) * f)), std::max(1, int(float(h) * f)));
    return image.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

vp::ImageReadOptions KTDEImage::readOptions()
{
    // Decoded once at the largest size a picture is kept at, never whole.
    vp::ImageReadOptions o;
    o.maxDecodedBytes = kMaxDecodedBytes;
    o.maxPixelSize = QSize(kMaxImageSide, kMaxImageSide);
    return o;
}

std::optional<QImage> KTDEImage::imageFromData(const QByteArray &data, vp::Error *error)
{
    auto r = vp::ImageIO::readData(data, readOptions());
    if (!r.ok() || r.value().isNull()) {
        if (!r.ok()) {
            vp::setError(error, r.error());
            qWarning("%s", qUtf8Printable(r.error().localizedDescription()));
        }
        return std::nullopt;
    }
    return r.value();
}

void KTDEImage::setImage(const KTDEImageRef &image)
{
    if (image == m_image)
        return;
    KTDEImageRef I = image;
    if (I && !I->isNull()) {
        const QImage limited = limitedImage(*I);
        if (limited.size() != I->size())
            I = std::make_shared<const QImage>(limited);
    }
    const QRectF B = bounds();
    const KTDEImageRef old = m_image;
    KTDEItemUndo::registerUndo<KTDEImage>(this, [old](KTDEImage &o) { o.setImage(old); });
    m_image = I;
    m_originalSize = (I && !I->isNull()) ? QSizeF(I->size()) : B.size();
    KTDE_clearCachedImage();
    double scale = 0;
    const double ow = m_originalSize.width(), oh = m_originalSize.height();
    if (B.width() != 0 && B.height() != 0 && ow > 0 && oh > 0)
        scale = std::min(B.width() / ow, B.height() / oh);
    else if (B.width() != 0 && ow > 0)
        scale = B.width() / ow;
    else if (B.height() != 0 && oh > 0)
        scale = B.height() / oh;
    setBounds(QRectF(B.topLeft(), m_originalSize * scale));
    didChange();
}

void KTDEImage::setFlippedHorizontally(bool on)
{
    if (on == flippedHorizontally())
        return;
    KTDEItemUndo::registerUndo<KTDEImage>(this, [old = !on](KTDEImage &o) { o.setFlippedHorizontally(old); });
    geometry().setFlippedHorizontally(on);
    didChange();
}

void KTDEImage::setFlippedVertically(bool on)
{
    if (on == flippedVertically())
        return;
    KTDEItemUndo::registerUndo<KTDEImage>(this, [old = !on](KTDEImage &o) { o.setFlippedVertically(old); });
    geometry().setFlippedVertically(on);
    didChange();
}

void KTDEImage::setSetting(qint64 &field, qint64 v, void (KTDEImage::*setter)(qint64), const char *actionKey)
{
    if (v == field)
        return;
    const qint64 old = field;
    KTDEItemUndo::registerUndo<KTDEImage>(this, [old, setter](KTDEImage &o) { (o.*setter)(old); });
    KTDEItemUndo::setUndoActionName(*this, QString::fromLatin1(actionKey));
    field = v;
    didChange();
}

void KTDEImage::setImageAlpha(qint64 v) { setSetting(m_imageAlpha, v, &KTDEImage::setImageAlpha, "ChangeImageAlpha"); }
void KTDEImage::setBrightness(qint64 v)
{
    setSetting(m_brightness, v, &KTDEImage::setBrightness, "ChangeImageBrightness");
}
void KTDEImage::setSaturation(qint64 v)
{
    setSetting(m_saturation, v, &KTDEImage::setSaturation, "ChangeImageSaturation");
}
void KTDEImage::setContrast(qint64 v) { setSetting(m_contrast, v, &KTDEImage::setContrast, "ChangeImageContrast"); }
void KTDEImage::setFilterRate(qint64 v)
{
    setSetting(m_filterRate, v, &KTDEImage::setFilterRate, "ChangeImageFilterRate");
}

bool KTDEImage::checkChangeFilterID(const QString &id) const
{
    if (id.isNull() != m_filterID.isNull())
        return true;
    return !id.isNull() && id != m_filterID;
}

void KTDEImage::setFilterID(const QString &id)
{
    if (!checkChangeFilterID(id))
        return;
    const QString old = m_filterID;
    KTDEItemUndo::registerUndo<KTDEImage>(this, [old](KTDEImage &o) { o.setFilterID(old); });
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("ChangeImageFilter"));
    m_filterID = id;
    didChange();
}

void KTDEImage::setAutoAdjust(bool on)
{
    if (on) {
        setBrightness(0);
        setContrast(0);
        setSaturation(0);
        setImageAlpha(100);
    }
    if (on == m_autoAdjust)
        return;
    const bool old = m_autoAdjust;
    KTDEItemUndo::registerUndo<KTDEImage>(this, [old](KTDEImage &o) { o.setAutoAdjust(old); });
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("ChangeImageFilter"));
    m_autoAdjust = on;
    didChange();
}

void KTDEImage::changeAutoAdjustFilterID(bool on, const QString &id)
{
    const bool changeSwitch = on != m_autoAdjust;
    const bool changeFilter = checkChangeFilterID(id);
    if (!changeSwitch && !changeFilter)
        return;
    vp::UndoManager *um = undoManager();
    if (um)
        um->beginUndoGrouping();
    const bool oldOn = m_autoAdjust;
    const QString oldID = m_filterID;
    KTDEItemUndo::registerUndo<KTDEImage>(this, [oldOn, oldID](KTDEImage &o) { o.changeAutoAdjustFilterID(oldOn, oldID); });
    m_autoAdjust = on;
    m_filterID = id;
    if (um) {
        um->endUndoGrouping();
        KTDEItemUndo::setUndoActionName(*this, QStringLiteral("ChangeImageFilter"));
    }
    didChange();
}

void KTDEImage::revertToOriginal()
{
    vp::UndoManager *um = undoManager();
    if (um)
        um->beginUndoGrouping();
    setBrightness(0);
    setContrast(0);
    setSaturation(0);
    setImageAlpha(100);
    setFilterRate(100);
    setAutoAdjust(false);
    setFilterID(QString());
    if (um) {
        um->endUndoGrouping();
        KTDEItemUndo::setUndoActionName(*this, QStringLiteral("RevertImageToOriginal"));
    }
}

void KTDEImage::setBounds(const QRectF &r)
{
    if (r.size() != bounds().size())
        KTDE_clearCachedImage();
    m_backupBounds = r;
    KTDEObject::setBounds(r);
}

void KTDEImage::setBoundsRotation(double v)
{
    const double old = angle();
    const QRectF oldDrawing = drawingBounds();
    if (v == old)
        return;
    setAngle(v);
    if (!state().isManipulatingBounds()) {
        didChange();
        KTDEResizeViewWithScroll(*this);
        KTDEItemUndo::registerUndo<KTDEImage>(this, [old](KTDEImage &o) { o.setBoundsRotation(old); });
    }
    if (KTDEDesignViewInterface *view = designView())
        view->setNeedsDisplayInRect(oldDrawing.united(drawingBounds()));
}

KTDEImage::Adjustments KTDEImage::adjustments() const
{
    Adjustments a;
    a.saturation = double(m_saturation + 100) / 100.0;
    a.contrast = double(m_contrast + 127) / 127.0;
    a.brightness = double(m_brightness) / 255.0;
    a.filterID = m_filterID;
    a.filterRate = double(m_filterRate) / 100.0;
    a.autoAdjust = m_autoAdjust;
    a.alpha = double(m_imageAlpha) / 100.0;
    return a;
}

QTransform KTDEImage::prv_imageTransform() const
{
    // The platform form (y scale -1 rights the picture in a downward y axis)
    // followed by the picture's own row order, which Qt draws top-down.
    const QPointF c = bounds().center();
    QTransform t;
    t.translate(c.x(), c.y());
    double sx = 1;
    if (flippedHorizontally()) {
        t.rotate(180);
        sx = -1;
    }
    const double sy = flippedVertically() ? 1 : -1;
    t.scale(sx, sy);
    t.scale(1, -1);
    return t;
}

void KTDEImage::drawItem(QPainter &p, KTDEDesignViewInterface *view, bool)
{
    if (!view && !m_isMovable && !state().exportingToThumnailAndPreviewForNetPrint())
        return;
    if (!m_image || m_image->isNull())
        return;
    const Adjustments a = adjustments();
    if (!m_cache || m_cacheSource != m_image || !(m_cacheSettings.saturation == a.saturation &&
                                                  m_cacheSettings.brightness == a.brightness &&
                                                  m_cacheSettings.contrast == a.contrast &&
                                                  m_cacheSettings.filterRate == a.filterRate &&
                                                  m_cacheSettings.alpha == a.alpha &&
                                                  m_cacheSettings.autoAdjust == a.autoAdjust &&
                                                  m_cacheSettings.filterID == a.filterID)) {
        if (a.isNeutral() || !processor())
            m_cache = *m_image;
        else
            m_cache = processor()(*m_image, a);
        m_cacheSettings = a;
        m_cacheSource = m_image;
    }
    const double w = m_backupBounds.width(), h = m_backupBounds.height();
    p.save();
    p.setTransform(prv_imageTransform(), true);
    double opacity = m_alpha;
    if (!processor())
        opacity *= a.alpha; // without a processor the opacity is applied here
    p.setOpacity(p.opacity() * opacity);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(-w / 2, -h / 2, w, h), *m_cache, QRectF(QPointF(0, 0), QSizeF(m_cache->size())));
    p.restore();
}

void KTDEImage::makeNaturalSize()
{
    QSizeF s = (m_image && !m_image->isNull()) ? QSizeF(m_image->size()) : QSizeF(10, 10);
    if (angle() == 90 || angle() == 270)
        s.transpose();
    m_backupBounds.setSize(s);
    setBounds(QRectF(bounds().topLeft(), s));
    setFlippedHorizontally(false);
    setFlippedVertically(false);
}

bool KTDEImage::setImageFile(const QString &path)
{
    QString p = path;
    if (p.startsWith(QLatin1Char('~')))
        p = QDir::homePath() + p.mid(1);
    p = QDir::cleanPath(p);
    auto r = vp::ImageIO::read(p, readOptions());
    if (!r.ok() || r.value().isNull())
        return false;
    setImage(r.value());
    return true;
}

bool KTDEImage::hitTest(QPointF point, bool selected) const
{
    if (selected && handles().knobUnderPoint(point) != 0)
        return true;
    if (!KTDEObject::hitTest(point, false))
        return false;
    if (!m_image || m_image->isNull())
        return false;
    const QPointF q = geometry().reversePoint(point);
    const QPointF l = prv_imageTransform().inverted().map(q);
    const double w = m_backupBounds.width(), h = m_backupBounds.height();
    if (w <= 0 || h <= 0)
        return false;
    const int px = int(std::floor((l.x() + w / 2) / w * m_image->width()));
    const int py = int(std::floor((l.y() + h / 2) / h * m_image->height()));
    if (px < 0 || py < 0 || px >= m_image->width() || py >= m_image->height())
        return false;
    return qAlpha(m_image->pixel(px, py)) > 0;
}

QVariantMap KTDEImage::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    if (m_image && !m_image->isNull()) {
        registerImageCoder();
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        if (m_image->save(&buf, "PNG")) {
            const QByteArray data = KTDEObjectPlist::archive(QVariant::fromValue(ArchivedImage{png}));
            if (!data.isEmpty())
                d.insert(QStringLiteral("Image"), data);
        } else {
            qCritical("Error Occurs During Archiving code=%ld description=%s ", 0L, "picture could not be encoded");
        }
    }
    d.insert(QStringLiteral("FlippedHorizontally"), flippedHorizontally() ? "YES" : "NO");
    d.insert(QStringLiteral("FlippedVertically"), flippedVertically() ? "YES" : "NO");
    d.insert(QStringLiteral("Contrast"), m_contrast);
    d.insert(QStringLiteral("ImageAlpha"), m_imageAlpha);
    d.insert(QStringLiteral("Saturation"), m_saturation);
    d.insert(QStringLiteral("Brightness"), m_brightness);
    if (!m_filterID.isNull())
        d.insert(QStringLiteral("FilterID"), m_filterID);
    d.insert(QStringLiteral("FilterRate"), m_filterRate);
    d.insert(QStringLiteral("AutoAdjust"), m_autoAdjust);
    return d;
}

void KTDEImage::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEObject::loadPropertyListRepresentation(p);
    if (p.contains(QStringLiteral("Image"))) {
        const double a = angle();
        KTDEItemUndo::setBoundsRotationNoUndo(*this, 0);
        registerImageCoder();
        const QVariant v = KTDEObjectPlist::unarchive(p.value(QStringLiteral("Image")).toByteArray());
        if (v.canConvert<ArchivedImage>()) {
            if (auto img = imageFromData(v.value<ArchivedImage>().png))
                setImage(*img);
        }
        if (a != 0)
            KTDEItemUndo::setBoundsRotationNoUndo(*this, a);
    }
    if (p.contains(QStringLiteral("FlippedHorizontally")))
        setFlippedHorizontally(KTDEObjectPlist::yes(p.value(QStringLiteral("FlippedHorizontally"))));
    if (p.contains(QStringLiteral("FlippedVertically")))
        setFlippedVertically(KTDEObjectPlist::yes(p.value(QStringLiteral("FlippedVertically"))));
    auto num = [&](const char *key, qint64 &field) {
        if (p.contains(QString::fromLatin1(key)))
            field = p.value(QString::fromLatin1(key)).toLongLong();
    };
    num("Contrast", m_contrast);
    num("ImageAlpha", m_imageAlpha);
    num("Saturation", m_saturation);
    num("Brightness", m_brightness);
    if (p.contains(QStringLiteral("FilterID")))
        m_filterID = p.value(QStringLiteral("FilterID")).toString();
    num("FilterRate", m_filterRate);
    if (p.contains(QStringLiteral("AutoAdjust")))
        m_autoAdjust = p.value(QStringLiteral("AutoAdjust")).toBool();
    KTDE_clearCachedImage();
}
