// Which files count as photos (by their extension, exactly as the collage
// accepts them) and which photos a drop or a choice holds (optionally one
// folder level deep). Apart from the collage's own library, so that the
// card's photo album takes the same files without the collage's image
// libraries.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

namespace KTCollageDraggingOperation {
const QSet<QString> &acceptImageExtentions();
bool isAcceptedURL(const QUrl &url);
QList<QUrl> fileURLsAccepedFileURLType(const QList<QUrl> &urls);
bool hasImageFileInURLsShouldSearchDirectory(const QList<QUrl> &urls, bool searchDirectory);
QList<QUrl> onlyImageURLsShouldSearchDirectory(const QList<QUrl> &urls, bool searchDirectory);
} // namespace KTCollageDraggingOperation
