/*
 * Gathers the helpers shared by catalogue reading and the template selector. For a catalogue,
 * catalogueRow works out the folders and server once, and each CSV row then copies that result and
 * adds its own eight fields. Other helpers choose between the cached, local and application file,
 * find the server base, and complete a search text from names and keywords. The row limit is the
 * only state changed here; it is atomic, so threads may read it while another sets it.
 */
#include "KTThumbnailCollectionCommonUtil.h"

#include "KTCommon/KTCommonConfig.h"
#include "KTLog/KTLog.h"
#include "KTTemplateDataFavoriteHandler.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <atomic>

namespace {

// The text after the first "_", or the whole field without one.
QString afterUnderscore(const QString &field)
{
    // Only the first underscore counts: "01_a_b" gives "a_b", and "01_" gives an empty text.
    const int i = field.indexOf(QLatin1Char('_'));
    return i < 0 ? field : field.mid(i + 1);
}

QString image(const QString &name)
{
    return vp::Bundle::mainBundle().pathForResource(name, QStringLiteral("png"), QStringLiteral("img"));
}

// The platform's "SELF LIKE[c] S": * and ? are wildcards, the rest literal.
// Made once per pattern: a search compares it with thousands of names.
class LikeIgnoringCase {
public:
    explicit LikeIgnoringCase(const QString &pattern) : m_pattern(pattern)
    {
        // Without a wildcard m_re keeps its empty pattern, which matches() takes as the sign to
        // make a plain comparison.
        if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?')))
            return;
        QString rx;
        for (const QChar c : pattern) {
            if (c == QLatin1Char('*'))
                rx += QStringLiteral(".*");
            else if (c == QLatin1Char('?'))
                rx += QLatin1Char('.');
            else
                rx += QRegularExpression::escape(QString(c));
        }
        // Anchoring makes the pattern cover the whole value: "ab*" matches "ABC" but not "xabc".
        // It also wraps the text, so this pattern is never empty and cannot be mistaken for the
        // plain case.
        m_re = QRegularExpression(QRegularExpression::anchoredPattern(rx), QRegularExpression::CaseInsensitiveOption);
    }
    bool matches(const QString &value) const
    {
        if (m_re.pattern().isEmpty())
            return value.compare(m_pattern, Qt::CaseInsensitive) == 0;
        return m_re.match(value).hasMatch();
    }

private:
    QString m_pattern;
    QRegularExpression m_re;
};

} // namespace

KTTemplateData::Row KTThumbnailCollectionCommonUtil::catalogueRow(const QString &destinationPath, const QString &appPath)
{
    KTTemplateData::Row r;
    r.directoryPath = destinationPath;
    r.serverPath = contentsServerBase();
    r.applicationPath = appPath;
    r.supportDirectory = KTTemplateData::applicationSupportDirectory();
    r.temporaryDirectory = KTTemplateData::temporaryDirectory();
    // Both calls read the directory and the two root folders from r, so those must be filled in
    // before.
    r.cacheCommonPath = KTTemplateData::cacheCommonPath(r);
    r.localCommonPath = KTTemplateData::localCommonPath(r);
    return r;
}

std::shared_ptr<KTTemplateData> KTThumbnailCollectionCommonUtil::createTemplateDataFromCsvData(
    const QStringList &row, const QString &destinationPath, const QString &appPath, bool isFavorite)
{
    // Works the folders out anew on each call; to read many rows, make one catalogueRow and use
    // the other overload.
    KTTemplateData::Row catalogue = catalogueRow(destinationPath, appPath);
    catalogue.isFavorite = isFavorite;
    return createTemplateDataFromCsvData(row, catalogue);
}

std::shared_ptr<KTTemplateData> KTThumbnailCollectionCommonUtil::createTemplateDataFromCsvData(
    const QStringList &row, const KTTemplateData::Row &catalogue)
{
    // Fields after the eighth are ignored. A short row gives null without a log entry, while a row
    // refused further down is logged with its reason.
    if (row.size() < 8)
        return nullptr;
    // Works on a copy, so the caller's catalogue can serve the next row unchanged. Copying is
    // cheap because QString shares its text.
    KTTemplateData::Row r = catalogue;
    r.uniqueId = row.at(0);
    r.version = row.at(1);
    r.displayName = row.at(2);
    r.category = afterUnderscore(row.at(3));
    r.subCategory = afterUnderscore(row.at(4));
    r.thumbnailPath = row.at(5);
    r.contensPath = row.at(6);
    r.keyword = row.at(7);
    QString why;
    auto item = KTTemplateData::initWithTemplateData(r, &why);
    if (!item)
        KTAppLogError(QStringLiteral("Catalogue row skipped: %1").arg(why));
    return item;
}

QString KTThumbnailCollectionCommonUtil::commonDestinationPath(const QString &name)
{
    const QString common = KTCommonConfig::sharedKTCommonConfig()->commonDirectoryPath();
    return common.isEmpty() ? QString() : QStringLiteral("%1/%2").arg(common, name);
}

namespace {
std::atomic<qsizetype> g_catalogueRowLimit{KTThumbnailCollectionCommonUtil::DefaultCatalogueRowLimit};
} // namespace

qsizetype KTThumbnailCollectionCommonUtil::catalogueRowLimit()
{
    return g_catalogueRowLimit.load();
}

void KTThumbnailCollectionCommonUtil::setCatalogueRowLimit(qsizetype rows)
{
    // Zero or a negative number brings the default limit back.
    g_catalogueRowLimit.store(rows > 0 ? rows : DefaultCatalogueRowLimit);
}

bool KTThumbnailCollectionCommonUtil::exceedsCatalogueRowLimit(const QByteArray &bytes)
{
    // Lines, a last one without its line feed included; empty lines count
    // too, which only errs on the side of a shorter catalogue.
    const qsizetype lines = bytes.count('\n') + (!bytes.isEmpty() && !bytes.endsWith('\n') ? 1 : 0);
    // "a\nb" and "a\nb\n" both count as two lines. A catalogue of exactly the limit is accepted.
    if (lines <= catalogueRowLimit())
        return false;
    KTAppLogError(QStringLiteral("Catalogue refused: %1 lines, at most %2").arg(lines).arg(catalogueRowLimit()));
    return true;
}

QString KTThumbnailCollectionCommonUtil::commonAppPath()
{
    const QString version = KTCommonConfig::sharedKTCommonConfig()->version();
    // Without a version the look-up below would ask for the SharedSupport folder itself.
    if (version.isEmpty())
        return {};
    const QString found = vp::Paths::findResource(QStringLiteral("SharedSupport/") + version);
    return found.isEmpty() ? QString() : found;
}

QString KTThumbnailCollectionCommonUtil::contentsServerBase()
{
    // The user's setting, even an empty one (offline), wins over the
    // installation's value in the information property list.
    const QString key = QStringLiteral("KTContentServerURL");
    const vp::UserDefaults &defaults = vp::UserDefaults::standard();
    // Testing for null, and not for an empty text, is what tells a setting never made from one
    // deliberately left empty.
    if (!defaults.objectForKey(key).isNull())
        return defaults.stringForKey(key).trimmed();
    return vp::Bundle::mainBundle().objectForInfoDictionaryKey(key).toString().trimmed();
}

// The cache is preferred to the local file, and that to the application's. With isCopy the
// application's file is never returned itself: it is copied to the local path and that path is
// returned, so the caller gets a file in the user's folder or an empty text.
QString KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(const QString &cache, const QString &local,
                                                                    const QString &appPath, bool isCopy)
{
    if (!cache.isEmpty() && QFileInfo::exists(cache))
        return cache;
    if (!local.isEmpty() && QFileInfo::exists(local))
        return local;
    if (isCopy) {
        if (local.isEmpty() || appPath.isEmpty() || !QFileInfo::exists(appPath))
            return {};
        QDir().mkpath(QFileInfo(local).path());
        // A failed copy still counts when the local file is there by now, for instance because
        // another caller has just made it.
        if (!vp::FileIO::copyFile(appPath, local) && !QFileInfo::exists(local))
            return {};
        return QFileInfo::exists(local) ? local : QString();
    }
    if (!appPath.isEmpty() && QFileInfo::exists(appPath))
        return appPath;
    return {};
}

QString KTThumbnailCollectionCommonUtil::thumbnailLodingImagePath() { return image(QStringLiteral("thumbnail_loading")); }
QString KTThumbnailCollectionCommonUtil::thumbnailOfflineImagePath() { return image(QStringLiteral("thumbnail_offline")); }
QString KTThumbnailCollectionCommonUtil::thumbnailDonwloadFaileImagePath() { return image(QStringLiteral("thumbnail_failed")); }
QString KTThumbnailCollectionCommonUtil::thumbnailNoDataImagePath() { return image(QStringLiteral("thumbnail_nodata")); }
QString KTThumbnailCollectionCommonUtil::favoriteImagePath() { return image(QStringLiteral("Favo")); }
QString KTThumbnailCollectionCommonUtil::notFavoritePath() { return image(QStringLiteral("notFavo")); }
QString KTThumbnailCollectionCommonUtil::favoriteHighlightImagePath() { return image(QStringLiteral("Favo_highlight")); }
QString KTThumbnailCollectionCommonUtil::notFavoriteHighlightPath() { return image(QStringLiteral("notFavo_highlight")); }

// Offers the texts that begin with what was typed, leaving out those it already matches in full,
// as nothing remains to complete: "ca" with Card, CA and cat gives Card and cat. Display names
// come before keywords, each in list order. Repeats are dropped by exact spelling, so Cat and cat
// both stay. An empty text offers everything but empty entries.
QStringList KTThumbnailCollectionCommonUtil::createCompleteListWithSearchString(const QString &text,
                                                                               const QStringList &displayList,
                                                                               const QStringList &keywordList)
{
    QStringList result;
    QSet<QString> seen;
    const LikeIgnoringCase like(text);
    for (const QStringList *list : {&displayList, &keywordList})
        for (const QString &s : *list)
            if (s.startsWith(text, Qt::CaseInsensitive) && !like.matches(s) && !seen.contains(s)) {
                seen.insert(s);
                result.append(s);
            }
    return result;
}
