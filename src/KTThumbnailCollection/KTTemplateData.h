// One catalogue item (a design template or a clip-art image) made from one
// row of a catalogue file, with the places where its thumbnail and contents
// live: on the server, in the thumbnail cache (temporary folder), in the
// user's data folder and in the application's own copy.
//
// Local paths are built from the row's identifier, version and file names;
// each must be one safe path component, and every path is checked to stay
// inside its folder, so a row cannot make the program write elsewhere.
#pragma once

#include "KTBackgroundDownloader/KTThumbnailDownloader.h"

#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <mutex>

inline constexpr const char *KTTemplateDataPhotoTemplateKey = "KTTemplateDataPhotoTemplateKey";

class KTTemplateData : public KTThumbnailRequest {
public:
    struct Row {
        QString uniqueId, version, displayName, category, subCategory;
        QString thumbnailPath, contensPath; // server-relative
        QString directoryPath, serverPath, keyword, applicationPath;
        bool isFavorite = false;
        // The Application Support and temporary folders (looked up when empty;
        // a catalogue looks them up once for all its rows).
        QString supportDirectory, temporaryDirectory;
        // The folders the cache and local paths live in, when made already
        // (cacheCommonPath(), localCommonPath()); a catalogue's rows share them.
        QString cacheCommonPath, localCommonPath;
    };
    // Nothing when a path of the row is not safe (why says which).
    static std::shared_ptr<KTTemplateData> initWithTemplateData(const Row &row, QString *why = nullptr);

    QString uniqueId() const { return m_uniqueId; }
    QString version() const { return m_version; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &name) { m_displayName = name; }
    QString category() const { return m_category; }
    QString subCategory() const { return m_subCategory; }
    QStringList keywords() const { return m_keywords; }
    QString thumbnailPath() const override { return m_thumbnailPath; }
    QUrl thumbnailUrl() const override { return QUrl(m_thumbnailUrl); }
    QString contensPath() const { return m_contensPath; }
    QUrl contentsUrl() const { return QUrl(m_contentsUrl); }
    QString applicationThumbnailPath() const { return m_applicationThumbnailPath; }
    QString applicationContentsPath() const { return m_applicationContentsPath; }
    QString localCommonPath() const { return m_localCommonPath; }
    QString cacheCommonPath() const { return m_cacheCommonPath; }
    QVariantMap &attributes() { return m_attributes; }
    const QVariantMap &attributes() const { return m_attributes; }

    bool isFavorite() const { return m_isFavorite.load(); }
    // Stores the mark and brings the favourites file in line with it.
    void setIsFavorite(bool favorite);

    // The local copy of the thumbnail, beside the local contents.
    QString localThumbnailPath() const;
    // Copies the cached thumbnail beside the contents (a failure is logged).
    void copyThumbnailToLocal() const;
    QString oldThumbnailVersionLocalPath() const;
    QString oldThumbnailVersionCachePath() const;
    QString oldContentsVersionPath() const;

    // How many versions below the item's own the old-version look-ups try.
    static constexpr int kOldVersionsLookedAt = 100;
    // The relative path of the path rule: 6/5/4/123/2/a.png for 123456, 2, a.png.
    static QString createCommonLocalAndThumbnailPath(const QString &uniqueId, QStringView fileName,
                                                     const QString &version);
    // "<temporary folder>/<directory>/data" and "<support folder>/<directory>/data".
    static QString cacheCommonPath(const Row &row);
    static QString localCommonPath(const Row &row);
    static QStringList createKeywordArray(const QString &field);
    // The text as one shared string for texts that repeat from row to row
    // (keywords, categories, versions), so that they are kept once.
    static QString sharedText(QStringView text);
    static QUrl createServerUrl(const QString &base, const QString &path);
    // The same as text (an item keeps its URLs as text: a catalogue has
    // tens of thousands of them and most are never asked for).
    static QString createServerUrlString(const QString &base, const QString &path);
    // The folders the local and cache paths live in (for the prefix check).
    static QString applicationSupportDirectory();
    static QString temporaryDirectory();

private:
    KTTemplateData() = default;
    QString oldVersionPath(const QString &base, const QString &fileName) const;

    QString m_uniqueId, m_version, m_displayName, m_category, m_subCategory;
    QString m_thumbnailPath, m_contensPath, m_applicationThumbnailPath, m_applicationContentsPath;
    QString m_localCommonPath, m_cacheCommonPath;
    QString m_thumbnailUrl, m_contentsUrl;
    QStringList m_keywords;
    QVariantMap m_attributes;
    std::atomic<bool> m_isFavorite{false};
};

using KTTemplateDataList = QVector<std::shared_ptr<KTTemplateData>>;
