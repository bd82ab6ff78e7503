// The picture item.
#include "Classes/DesignEditor/Items/KTDEImage.h"

#include "Classes/DesignEditor/Items/KTDEArchivedPictures.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"
#include "Classes/DesignEditor/Items/KTDEPainterStateKeeper.h"

#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/Image.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <cmath>

// Holds a picture, fits the item's bounds to it, draws it, tests hits against its pixels and saves
// it as PNG data inside an archive. The picture is a shared reference to a constant image: copies
// and undo steps hold the same one, and setImage swaps the reference instead of editing pixels.
// m_settings supplies the version that is drawn, and what it has rendered is cleared when the
// picture or the size changes. Because setImage also refits the bounds, code that restores both
// sets the picture first.
KTDE_REGISTER_ITEM(KTDEImage)

namespace {

// The archived picture: the bitmap as lossless PNG data.
struct ArchivedImage {
    QByteArray png;
};

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// be done at global scope.
Q_DECLARE_METATYPE(ArchivedImage)

namespace {

const QString kImageData = QStringLiteral("KTImagePNGRepresentation");

void registerImageCoder()
{
    // The static initialiser runs once per process. Saving and loading both call this function
    // first, since the archiver has to know the class before it meets one.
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

KTDEImage::KTDEImage()
{
    state().setLockable(true);
    setFixedRatio(true);
    style().setStrokeDrawable(false);
}

KTDEImage::~KTDEImage()
{
    if (!m_image)
        return;
    // Released before dropUnused, so that this item's own reference no longer keeps the picture in
    // use.
    m_image.reset();
    KTDEArchivedPictures::dropUnused();
}

std::shared_ptr<KTDEObject> KTDEImage::copy() const
{
    auto c = KTDEObject::copy();
    auto &i = static_cast<KTDEImage &>(*c);
    i.setImage(m_image);
    i.setFlippedHorizontally(flippedHorizontally());
    i.setFlippedVertically(flippedVertically());
    i.settings().copyFrom(m_settings);
    // Comes last because setImage refits the bounds to the picture's proportions.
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
    // The lower limit of 1 keeps very thin pictures from vanishing: with a limit of 1000, say,
    // 5000 by 3 scales by 0.2 to 1000 by 0.6, which would be cut to 0.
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
    // A read that succeeds but yields a null picture also gives nullopt, with error left
    // untouched, as there is no error to pass on.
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
    // Compares references, not pixels: an equal picture in another object still counts as a change
    // and registers undo.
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
    // Without a picture the current size stands in, so the scale below is 1 and the bounds keep
    // their size.
    m_originalSize = (I && !I->isNull()) ? QSizeF(I->size()) : B.size();
    m_settings.clearRendered();
    double scale = 0;
    const double ow = m_originalSize.width(), oh = m_originalSize.height();
    // Fits the picture inside the old bounds, keeping its proportions and the top left: 400 by 200
    // in bounds of 100 by 100 takes min(0.25, 0.5) and becomes 100 by 50. If one side is zero the
    // other decides alone; if both are, the scale stays 0 and so does the size.
    if (B.width() != 0 && B.height() != 0 && ow > 0 && oh > 0)
        scale = std::min(B.width() / ow, B.height() / oh);
    else if (B.width() != 0 && ow > 0)
        scale = B.width() / ow;
    else if (B.height() != 0 && oh > 0)
        scale = B.height() / oh;
    setBounds(QRectF(B.topLeft(), m_originalSize * scale));
    link().didChange();
}

void KTDEImage::setFlippedHorizontally(bool on)
{
    if (on == flippedHorizontally())
        return;
    // The early return above guarantees that the previous value is !on.
    KTDEItemUndo::registerUndo<KTDEImage>(this, [old = !on](KTDEImage &o) { o.setFlippedHorizontally(old); });
    geometry().setFlippedHorizontally(on);
    link().didChange();
}

void KTDEImage::setFlippedVertically(bool on)
{
    if (on == flippedVertically())
        return;
    KTDEItemUndo::registerUndo<KTDEImage>(this, [old = !on](KTDEImage &o) { o.setFlippedVertically(old); });
    geometry().setFlippedVertically(on);
    link().didChange();
}

void KTDEImage::setBounds(const QRectF &r)
{
    if (r.size() != bounds().size())
        m_settings.clearRendered();
    // drawItem and hitTest take the picture's size from here, so it has to follow every change of
    // the bounds.
    m_backupBounds = r;
    KTDEObject::setBounds(r);
}

void KTDEImage::setBoundsRotation(double v)
{
    const double old = angle();
    // Taken before the turn, so the repaint at the end covers the old place as well as the new
    // one.
    const QRectF oldDrawing = drawingBounds();
    if (v == old)
        return;
    setAngle(v);
    // While the bounds are being manipulated, the angles passed through give no change notice and
    // no undo step.
    if (!state().isManipulatingBounds()) {
        link().didChange();
        KTDEResizeViewWithScroll(*this);
        KTDEItemUndo::registerUndo<KTDEImage>(this, [old](KTDEImage &o) { o.setBoundsRotation(old); });
    }
    if (KTDEDesignViewInterface *view = link().designView())
        view->setNeedsDisplayInRect(oldDrawing.united(drawingBounds()));
}

QTransform KTDEImage::prv_imageTransform() const
{
    // The platform form (y scale -1 rights the picture in a downward y axis)
    // followed by the picture's own row order, which Qt draws top-down.
    const QPointF c = bounds().center();
    // Each QTransform call acts on points before the calls made earlier, so the last scale applies
    // first and the move to the centre last. Without flips the two y scales cancel, leaving just
    // the move.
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
    const QImage &shown = m_settings.rendered(m_image);
    const double w = m_backupBounds.width(), h = m_backupBounds.height();
    KTDEPainterStateKeeper keep(p);
    // Added to the painter's own transform, with the picture centred on the origin. The item's
    // angle is not part of it; hitTest likewise undoes the angle separately.
    p.setTransform(prv_imageTransform(), true);
    p.setOpacity(p.opacity() * (m_alpha * m_settings.drawnOpacity()));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(-w / 2, -h / 2, w, h), shown, QRectF(QPointF(0, 0), QSizeF(shown.size())));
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
    // A failed read returns before setImage, so the present picture stays.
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
    // Goes back from the sheet to a pixel: first the item's angle is undone, then the picture's
    // placement, giving coordinates from the centre. With w 100 and a picture 400 pixels wide, -25
    // becomes (-25 + 50) / 100 * 400 = pixel 100. Rounding down with floor keeps -0.3 outside,
    // where a plain int cast would make it 0.
    const QPointF q = geometry().reversePoint(point);
    const QPointF l = prv_imageTransform().inverted().map(q);
    const double w = m_backupBounds.width(), h = m_backupBounds.height();
    if (w <= 0 || h <= 0)
        return false;
    const int px = int(std::floor((l.x() + w / 2) / w * m_image->width()));
    const int py = int(std::floor((l.y() + h / 2) / h * m_image->height()));
    if (px < 0 || py < 0 || px >= m_image->width() || py >= m_image->height())
        return false;
    // Asks the stored picture, not the rendered one, so display settings do not alter what can be
    // hit; fully transparent pixels let the point through.
    return qAlpha(m_image->pixel(px, py)) > 0;
}

QVariantMap KTDEImage::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    if (m_image && !m_image->isNull()) {
        registerImageCoder();
        const QByteArray data = KTDEArchivedPictures::archivedData(m_image, [](const QImage &image) {
            QByteArray png;
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            if (!image.save(&buf, "PNG")) {
                qCritical("Error Occurs During Archiving code=%ld description=%s ", 0L, "picture could not be encoded");
                return QByteArray();
            }
            return KTDEObjectPlist::archive(QVariant::fromValue(ArchivedImage{png}));
        });
        // Data is empty when encoding failed; the key is then left out and the other properties
        // are still saved.
        if (!data.isEmpty())
            d.insert(QStringLiteral("Image"), data);
    }
    d.insert(QStringLiteral("FlippedHorizontally"), flippedHorizontally() ? "YES" : "NO");
    d.insert(QStringLiteral("FlippedVertically"), flippedVertically() ? "YES" : "NO");
    m_settings.writeTo(d);
    return d;
}

void KTDEImage::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEObject::loadPropertyListRepresentation(p);
    if (p.contains(QStringLiteral("Image"))) {
        const double a = angle();
        // The picture is fitted while the item is unturned; the angle goes back afterwards, even
        // if no picture could be decoded.
        KTDEItemUndo::setBoundsRotationNoUndo(*this, 0);
        registerImageCoder();
        const QByteArray data = p.value(QStringLiteral("Image")).toByteArray();
        // Bytes written from a picture still alive here (a print copy) are that picture.
        if (KTDEImageRef same = KTDEArchivedPictures::pictureForData(data)) {
            setImage(same);
        } else {
            const QVariant v = KTDEObjectPlist::unarchive(data);
            // Data that does not unarchive to a picture leaves the present one in place.
            if (v.canConvert<ArchivedImage>()) {
                if (auto img = imageFromData(v.value<ArchivedImage>().png))
                    setImage(*img);
            }
        }
        if (a != 0)
            KTDEItemUndo::setBoundsRotationNoUndo(*this, a);
    }
    if (p.contains(QStringLiteral("FlippedHorizontally")))
        setFlippedHorizontally(KTDEObjectPlist::yes(p.value(QStringLiteral("FlippedHorizontally"))));
    if (p.contains(QStringLiteral("FlippedVertically")))
        setFlippedVertically(KTDEObjectPlist::yes(p.value(QStringLiteral("FlippedVertically"))));
    m_settings.readFrom(p);
}
