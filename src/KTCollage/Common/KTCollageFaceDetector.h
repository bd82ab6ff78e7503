// Finds faces in a picture. The program uses OpenCV's frontal-face cascade;
// tests install a detector of their own.
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>

#include <memory>

class KTCollageFaceDetector {
public:
    virtual ~KTCollageFaceDetector() = default;
    // Face rectangles in the picture's pixels, origin top left.
    virtual QList<QRectF> detectFaces(const QImage &image) = 0;

    // The detector placement uses (the cascade classifier unless replaced).
    static KTCollageFaceDetector &current();
    // Replaces it; nullptr puts the cascade classifier back.
    static void setCurrent(std::shared_ptr<KTCollageFaceDetector> detector);
    // Where the cascade is read from.
    static QString cascadePath();
};
