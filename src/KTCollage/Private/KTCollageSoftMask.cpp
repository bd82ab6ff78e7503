// Blurred outline masks with a small cache keyed by outline, transform and
// radius.
#include "KTCollageSoftMask.h"

#include <QHash>
#include <QDataStream>
#include <QIODevice>
#include <QPainter>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <list>

namespace {

struct Entry {
    QByteArray key;
    KTCollageSoftMask value;
};

std::list<Entry> &entries()
{
    static std::list<Entry> list;
    return list;
}

QByteArray keyOf(const QPainterPath &path, const QTransform &t, double radius, bool outside)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << path << t << radius << outside;
    return key;
}


} // namespace

namespace KTCollageSoftMaskCache {

namespace {

KTCollageSoftMask makeMask(const QPainterPath &path, const QTransform &toDevice, double radius);

KTCollageSoftMask cached(const QPainterPath &path, const QTransform &toDevice, double radius, bool outside)
{
    const QByteArray key = keyOf(path, toDevice, radius, outside);
    auto &list = entries();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->key == key) {
            list.splice(list.begin(), list, it);
            return list.front().value;
        }
    }
    KTCollageSoftMask result = makeMask(path, toDevice, radius);
    if (outside && !result.mask.isNull()) {
        QPainter p(&result.mask);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(double(result.mask.width()) / result.bounds.width(), double(result.mask.height()) / result.bounds.height());
        p.translate(-result.bounds.topLeft());
        p.fillPath(toDevice.map(path), Qt::black);
    }
    list.push_front({key, result});
    if (list.size() > 160)
        list.pop_back();
    return result;
}

KTCollageSoftMask makeMask(const QPainterPath &path, const QTransform &toDevice, double radius)
{
    // The masks are small: handing each to a pool of threads costs more
    // than it gains.
    static const bool singleThreaded = [] {
        cv::setNumThreads(1);
        return true;
    }();
    (void)singleThreaded;
    const QPainterPath device = toDevice.map(path);
    const int margin = static_cast<int>(std::ceil(radius * 3)) + 2;
    const QRect bounds = device.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    KTCollageSoftMask result;
    result.bounds = bounds;
    if (bounds.width() <= 0 || bounds.height() <= 0 || bounds.width() > 20000 || bounds.height() > 20000)
        return result;
    // A wide blur runs on a reduced mask (its standard deviation about 2
    // pixels there) and is scaled back: the cost no longer grows with the
    // radius, and a soft edge shows no difference.
    const double sigma = radius / 2.0;
    const double reduce = sigma > 2.0 ? sigma / 2.0 : 1.0;
    const QSize small(std::max(1, static_cast<int>(std::ceil(bounds.width() / reduce))),
                      std::max(1, static_cast<int>(std::ceil(bounds.height() / reduce))));
    QImage reduced(small, QImage::Format_Alpha8);
    reduced.fill(0);
    {
        QPainter p(&reduced);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(1.0 / reduce, 1.0 / reduce);
        p.translate(-bounds.topLeft());
        p.fillPath(device, Qt::black);
    }
    cv::Mat smallMat(reduced.height(), reduced.width(), CV_8UC1, reduced.bits(), static_cast<size_t>(reduced.bytesPerLine()));
    if (radius > 0.5)
        cv::GaussianBlur(smallMat, smallMat, cv::Size(0, 0), sigma / reduce);
    // Kept reduced (it is drawn scaled to its bounds) and as black with
    // alpha, the format the painter blends without converting it first.
    QImage mask(reduced.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < mask.height(); ++y) {
        const uchar *in = reduced.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(mask.scanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            out[x] = qRgba(0, 0, 0, in[x]);
    }
    result.mask = mask;
    return result;
}

} // namespace

KTCollageSoftMask softMask(const QPainterPath &path, const QTransform &toDevice, double radius)
{
    return cached(path, toDevice, radius, false);
}

KTCollageSoftMask outsideSoftMask(const QPainterPath &path, const QTransform &toDevice, double radius)
{
    return cached(path, toDevice, radius, true);
}

void clear()
{
    entries().clear();
}

} // namespace KTCollageSoftMaskCache
