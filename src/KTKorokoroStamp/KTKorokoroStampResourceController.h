// The stamp list and pictures, read once per process from the framework's
// resource folder "KTKorokoroStamp": "StampInfo.plist" names the stamps of
// each page in grid order and the grid's rows and columns; a stamp's
// pictures are the files "<kind>_1", "<kind>_2", ... (SVG or PNG), its kind
// being the part of its name before the first "_".
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class KTKorokoroStampResourceController {
public:
    // The shared instance over the program's resources, made on first use.
    static KTKorokoroStampResourceController *sharedInstance();

    // An instance over one folder (the shared one uses the framework's);
    // setupResource() reads it.
    explicit KTKorokoroStampResourceController(const QString &resourceFolder);

    // Reads the stamp list. A missing or unreadable file leaves no pages;
    // entries that are not texts, and names without a picture, are left out
    // with a log line.
    void setupResource();

    int stampPage() const { return m_stampPage; }
    int stampRowsPerOnePage() const { return m_rows; }
    int stampColumnsPerOnePage() const { return m_columns; }
    int stampCountPerOnePage() const { return m_rows * m_columns; }

    // The names of a page counted from 1; none outside 1 ... stampPage().
    QStringList stampPreviewNamesInPage(int page) const;
    // The name at a grid index of a page; empty outside the page's names.
    QString stampNameAtIndexPath(int index, int page) const;
    // The pictures of the stamp's kind, numbers 1, 2, ... up to the first
    // missing one. The same picture object is answered every time, so
    // pictures compare by identity (QImage::cacheKey).
    QList<QImage> sameKindStamps(const QString &stampName) const;
    // The picture of that name; a null image when there is none.
    QImage stampImageNamed(const QString &name) const;

    static QString kindOfStampName(const QString &stampName);

private:
    QString m_folder;
    QList<QStringList> m_pages;
    int m_stampPage = 0;
    int m_rows = 0;
    int m_columns = 0;
    mutable QHash<QString, QImage> m_images;
};
