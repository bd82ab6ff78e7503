// The file work of make_content_tree: writing files and property lists,
// digests, pictures of the project's SVG art, catalogue fields, and the
// first error met, which the tool reports.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariantMap>

namespace content_tree {

// Records the first failure; always false, for "return fail(...)".
bool fail(const QString &message);
QString firstError();

bool writeBytes(const QString &path, const QByteArray &bytes);
QByteArray readBytes(const QString &path, bool *ok);
bool writePlist(const QString &path, const QVariantMap &map);
// Lower-case hex; empty for a file that cannot be read.
QString sha256Of(const QString &path);
// A picture of an SVG file, drawn into a square of side pixels on white.
QImage renderSvg(const QString &svgPath, int side);
bool savePng(const QImage &image, const QString &path);
// The roller stamp's picture of a motif in one of its three colourings.
QString stampSvg(const QString &resources, const char *file, int colouring);
// A catalogue field: the rows are split at commas and have no quoting.
QByteArray field(const QString &text);

} // namespace content_tree
