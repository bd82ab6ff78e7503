// Blurred outline masks with a small cache keyed by outline, transform and
// radius.
#include "KTCollageSoftMask.h"

#include <QHash>
#include <QDataStream>
#include <QIODevice>
#include <QPainter>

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

QByteArray keyOf(const QPainterPath &path, const QTransform &t, double radius)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << path << t << radius;
    return key;
}

} // namespace

namespace KTCollageSoftMaskCache {

KTCollageSoftMask softMask(const QPainterPath &path, const QTransform &toDevice, double radius)
{
    const QByteArray key = keyOf(path, toDevice, radius);
    auto &list = entries();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->key == key) {
            list.splice(list.begin(), list, it);
            return list.front().value;
        }
    }
    const QPainterPath device = toDevice.map(path);
    const int margin = static_cast<int>(std::ceil(radius * 3)) + 2;
    const QRect bounds = device.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    KTCollageSoftMask result;
    result.bounds = bounds;
    if (bounds.width() <= 0 || bounds.height() <= 0 || bounds.width() > 20000 || bounds.height() > 20000)
        return result;
    QImage mask(bounds.size(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-bounds.topLeft());
        p.fillPath(device, Qt::black);
    }
    if (radius > 0.5) {
        cv::Mat mat(mask.height(), mask.width(), CV_8UC1, mask.bits(), static_cast<size_t>(mask.bytesPerLine()));
        // The radius is read as twice the standard deviation, as a layer
        // shadow's radius spreads.
        cv::GaussianBlur(mat, mat, cv::Size(0, 0), radius / 2.0);
    }
    result.mask = mask;
    list.push_front({key, result});
    if (list.size() > 160)
        list.pop_back();
    return result;
}

void clear()
{
    entries().clear();
}

} // namespace KTCollageSoftMaskCache
