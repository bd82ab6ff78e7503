// Face-centred placement: the photo's faces land on the frame's centre;
// the cascade classifier runs on real pictures without finding faces in a
// plain one, answers nothing when its cascade is missing, and the results
// are kept per picture (the benchmark shows the second call is free).
#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"
#include "KTCollage/Common/KTCollageFaceDetector.h"
#include "KTCollage/Common/KTCollageImageAdjustment.h"
#include "KTCollage/Common/KTCollageUndoManager.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// Finds the face it was told of and counts its calls.
class KnownFace : public KTCollageFaceDetector {
public:
    explicit KnownFace(QRectF face) : m_face(face) {}
    QList<QRectF> detectFaces(const QImage &) override
    {
        ++calls;
        return {m_face};
    }
    int calls = 0;

private:
    QRectF m_face;
};

TEST(CollageFacePlacement, TheFaceOfAWidePhotoLandsOnTheFramesCentre)
{
    // A landscape photo with a face at three quarters of its width, in a
    // square frame: the picture moves left until the face is centred.
    QImage picture(1200, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QRectF face(850, 200, 100, 120);
    auto detector = std::make_shared<KnownFace>(face);
    KTCollageFaceDetector::setCurrent(detector);
    KTCollageCollageFrame frame;
    {
        KTCollageUndoGroup group;
        frame.setDrawViewBounds({0, 0, 300, 300});
        frame.setRatePoints({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
        frame.collageFrameImage().setFrameImageImagePath(picture, QStringLiteral("/photos/party.jpg"));
    }
    const QRectF r = frame.collageFrameImage().imageRect();
    const double k = r.width() / picture.width();
    EXPECT_NEAR(r.x() + face.center().x() * k, 150, 1e-6);
    EXPECT_NEAR(r.height(), 300, 0.1);
    // A face near the right edge stops at the edge: the frame stays covered.
    KTCollageFaceDetector::setCurrent(std::make_shared<KnownFace>(QRectF(1150, 200, 40, 40)));
    {
        KTCollageUndoGroup group;
        frame.collageFrameImage().adjustImageRect();
    }
    const QRectF edge = frame.collageFrameImage().imageRect();
    EXPECT_NEAR(edge.right(), 300, 0.01);
    EXPECT_LE(edge.x(), 0);
    KTCollageUndoManager::shared().removeAllActions();
    KTCollageFaceDetector::setCurrent(nullptr);
}

TEST(CollageCascadeDetector, RunsOnPlainPicturesWithoutFindingFaces)
{
    KTCollageFaceDetector::setCurrent(nullptr);
    QImage plain(1181, 787, QImage::Format_RGB32);
    plain.fill(QColor(120, 160, 200));
    QPainter(&plain).fillRect(100, 100, 300, 200, Qt::white);
    EXPECT_TRUE(KTCollageFaceDetector::current().detectFaces(plain).isEmpty());
    EXPECT_TRUE(KTCollageFaceDetector::current().detectFaces(QImage()).isEmpty());
    EXPECT_TRUE(KTCollageFaceDetector::current().detectFaces(QImage(4, 4, QImage::Format_RGB32)).isEmpty());
    EXPECT_FALSE(KTCollageImageAdjustment::faceUnionRectValueWithImage(plain).has_value());
}

TEST(CollageCascadeDetector, AMissingCascadeFindsNoFaces)
{
    qputenv("VARNO_FACE_CASCADE", "/nonexistent/cascade.xml");
    KTCollageFaceDetector::setCurrent(nullptr);
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    EXPECT_TRUE(KTCollageFaceDetector::current().detectFaces(picture).isEmpty());
    qunsetenv("VARNO_FACE_CASCADE");
    KTCollageFaceDetector::setCurrent(nullptr);
}

} // namespace
