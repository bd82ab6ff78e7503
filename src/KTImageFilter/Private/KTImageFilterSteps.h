// The step kinds a filter definition may name, carried out on QImage: each
// kind declares the class of its parameters (how JSON values are converted)
// and turns its input picture and parameter values into an output picture.
// Pictures go in and come out as QImage::Format_ARGB32_Premultiplied.
#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace KTImageFilterSteps {

// The declared classes of parameters.
enum class ParamClass { Number, Vector, Color, Image };

struct Kind {
    QHash<QString, ParamClass> params;
    std::function<QImage(const QImage &input, const QVariantMap &params)> apply;
};

// The kind of that name, or nullptr when there is none.
const Kind *kind(const QString &name);

// The automatic photo enhancement: each colour channel stretched to the
// full range between its darkest and brightest 0.5 %.
QImage autoEnhance(const QImage &image);

// Colour controls (saturation around the luma, brightness added, contrast
// around the middle grey), as the "CIColorControls" step does.
QImage colorControls(const QImage &image, double saturation, double brightness, double contrast);
// Every pixel's alpha multiplied by alpha.
QImage fade(const QImage &image, double alpha);
// front laid over back with source-over compositing, at back's size.
QImage sourceOver(const QImage &back, const QImage &front);

} // namespace KTImageFilterSteps
