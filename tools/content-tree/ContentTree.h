// The parts of the content tree that make_content_tree writes below the
// release folder; each returns false after recording its failure (see
// ContentTreeFiles.h).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace content_tree {

// The rows of the shipped catalogue in shipped/template.csv, added to csv,
// with every file they name copied below contents.
bool copyShippedCatalogue(const QString &shipped, const QString &contents, QByteArray *csv);
// The greeting fronts (designs and thumbnails below contents/greeting) and
// their rows, added to csv.
bool writeGreetings(const QString &resources, const QString &contents, QByteArray *csv);
// The clip art below contents/clipart and its catalogue contents/image.csv.
bool writeClipArt(const QString &resources, const QString &contents);

// The nodes of the contents tree of a folder: folders with "children", files
// with "sha256", by name; the catalogues (*.csv) stay out.
QVariantList treeNodes(const QString &folder);
// A release record: the date and the notification's text.
QVariantMap releaseRecord(const QDateTime &date, const char *text);
// The dictionary archives below release/dic and release/_server_dic.plist.
bool writeDictionaries(const QStringList &searchPath, const QString &release, const QDateTime &date);
// The release date of the shipped local release list.
QDateTime shippedReleaseDate(const QString &resources);

} // namespace content_tree
