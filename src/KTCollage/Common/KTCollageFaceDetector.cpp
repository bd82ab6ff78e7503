// The cascade-classifier face detector, and the detector in use. Results are
// cached per picture (by its cache key), since one photo is placed again on
// every change of its frame.
#include "KTCollage/Common/KTCollageFaceDetector.h"

#include "KTLog/KTLog.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

namespace {

// Shrinks a picture, turns it grey and runs an OpenCV cascade over it, then maps the hits back to
// the picture's own pixels. Callers go through current(), which on first use builds a caching
// wrapper around the cascade detector and keeps it in one function-local static. The classifier is
// loaded by the first picture large enough to be searched, not at construction. A detector given
// to setCurrent() is used as it is, without the cache in front.
class CascadeFaceDetector : public KTCollageFaceDetector {
public:
    QList<QRectF> detectFaces(const QImage &image) override
    {
        // The smallest search window below is 24 by 24, so a smaller picture cannot hold a hit.
        if (image.isNull() || image.width() < 24 || image.height() < 24)
            return {};
        if (!ensureLoaded())
            return {};
        // Detect on a copy no larger than 800 px: faces of a card photo are
        // large, and the cascade's time grows with the pixel count.
        const double scale = std::min(1.0, 800.0 / std::max(image.width(), image.height()));
        // A 1600 x 1200 picture has scale 0.5 and is searched at 800 x 600; smaller pictures are
        // never enlarged.
        QImage grey = (scale < 1 ? image.scaled(image.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                 : image)
                          .convertToFormat(QImage::Format_Grayscale8);
        // The matrix borrows grey's pixels without copying, so grey must outlive it. The line
        // stride is passed because QImage pads its scan lines.
        cv::Mat mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar *>(grey.constBits()),
                    static_cast<size_t>(grey.bytesPerLine()));
        cv::Mat equalised;
        cv::equalizeHist(mat, equalised);
        std::vector<cv::Rect> faces;
        try {
            m_classifier.detectMultiScale(equalised, faces, 1.1, 5, 0, cv::Size(24, 24));
        } catch (const cv::Exception &e) {
            KTLogError(QStringLiteral("face detection failed: %1").arg(QString::fromUtf8(e.what())));
            return {};
        }
        QList<QRectF> result;
        // Dividing by scale undoes the reduction: x = 100 found at scale 0.5 becomes 200.
        for (const cv::Rect &f : faces)
            result.append(QRectF(f.x / scale, f.y / scale, f.width / scale, f.height / scale));
        return result;
    }

private:
    bool ensureLoaded()
    {
        // Loading is tried once only. After a failure the classifier stays empty, so later calls
        // return false without logging again.
        if (m_tried)
            return !m_classifier.empty();
        m_tried = true;
        const QString path = KTCollageFaceDetector::cascadePath();
        if (!QFile::exists(path) || !m_classifier.load(path.toStdString())) {
            KTLogError(QStringLiteral("cannot load the face cascade %1").arg(path));
            return false;
        }
        return true;
    }
    bool m_tried = false;
    cv::CascadeClassifier m_classifier;
};

// Caches the answers of a detector per picture.
class CachingDetector : public KTCollageFaceDetector {
public:
    explicit CachingDetector(std::shared_ptr<KTCollageFaceDetector> inner) : m_inner(std::move(inner)) {}
    QList<QRectF> detectFaces(const QImage &image) override
    {
        // Copies of a QImage share this key until one is modified, so an edited picture is
        // searched afresh. Empty answers are cached too.
        const qint64 key = image.cacheKey();
        if (auto it = m_cache.constFind(key); it != m_cache.constEnd())
            return *it;
        QList<QRectF> faces = m_inner->detectFaces(image);
        // The cache is emptied whole rather than by age, and so never holds more than 257 entries.
        if (m_cache.size() > 256)
            m_cache.clear();
        m_cache.insert(key, faces);
        return faces;
    }

private:
    std::shared_ptr<KTCollageFaceDetector> m_inner;
    QHash<qint64, QList<QRectF>> m_cache;
};

std::shared_ptr<KTCollageFaceDetector> &currentDetector()
{
    static std::shared_ptr<KTCollageFaceDetector> detector;
    return detector;
}

} // namespace

KTCollageFaceDetector &KTCollageFaceDetector::current()
{
    auto &detector = currentDetector();
    // Checked on every call, so a reset to nullptr takes effect here, with a new cache and a
    // classifier not yet loaded.
    if (!detector)
        detector = std::make_shared<CachingDetector>(std::make_shared<CascadeFaceDetector>());
    return *detector;
}

void KTCollageFaceDetector::setCurrent(std::shared_ptr<KTCollageFaceDetector> detector)
{
    currentDetector() = std::move(detector);
}

QString KTCollageFaceDetector::cascadePath()
{
    const QByteArray env = qgetenv("VARNO_FACE_CASCADE");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral("/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml");
}
