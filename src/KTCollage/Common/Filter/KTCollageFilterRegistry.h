// The picture filters a collage filter table may name, each with the class
// it declares for every input (number, vector, colour, picture) and the
// function that runs it on a QImage. Colour, blur, sepia and mono steps run
// through the program's picture filter runner; the blend modes and the tone
// curve are the collage's own.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace KTCollageFilterRegistry {

enum class InputClass { Number, Vector, Color, Image };

struct FilterKind {
    QHash<QString, InputClass> inputs;
    // Runs on the input picture with the converted parameters; the picture
    // inputs other than the input picture are QImage values.
    std::function<QImage(const QImage &input, const QVariantMap &params)> apply;
};

// The kind of that name, or nullptr.
const FilterKind *kind(const QString &name);

} // namespace KTCollageFilterRegistry
