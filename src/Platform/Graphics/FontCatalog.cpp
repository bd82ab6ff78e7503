// Process-wide font registration and whole-face questions, over fontconfig
// and FreeType.
#include "Platform/Graphics/FontCatalog.h"

#include "FontEngine.h"
#include "SfntNameTable.h"
#include "Platform/Graphics/FontNameLanguageCache.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_IDS_H

#include <atomic>
#include <memory>

namespace vp {
namespace {

// Backs the static FontCatalog calls with process-wide singletons made on first use. Registering a
// file or reloading the configuration drops the cached faces and then steps a generation counter.
// Coverage questions and the name-language cache compare that counter with the one they last
// worked under, and redo their work when it moved. Each singleton has its own mutex, while
// fontconfig calls go under detail::fontconfigMutex(). Where two are needed, the coverage mutex is
// taken before the fontconfig one, and code added here must keep that order.
struct Registry {
    QMutex mutex;
    QStringList files;
    // Starts at 1 so that the 0 held by a fresh Coverage or an unchecked cache entry matches no
    // real generation.
    std::atomic<quint64> generation{1};
};

Registry &registry()
{
    // Allocated and not deleted, so the registry stays usable while static objects are being
    // destroyed at exit.
    static Registry *r = new Registry;
    return *r;
}

std::atomic<quint64> nameTableReadCount{0};

// Every face's characters, gathered once per state of the installed set
// and of fontconfig's current configuration, which is held (referenced) so
// that the charsets it owns stay valid while they are kept.
struct Coverage {
    // Guards every field below, and is held for the whole of a coverage question.
    QMutex mutex;
    quint64 generation = 0;
    FcConfig *config = nullptr;
    // Keyed by encoded file path and face index. The charsets belong to config and carry no
    // reference of their own, so the map must be emptied whenever config is released.
    QHash<QPair<QByteArray, int>, const FcCharSet *> charsets;
};

Coverage &coverage()
{
    static Coverage *c = new Coverage;
    return *c;
}

// The process's name-language cache, made again when the cache folder moved
// (tests point it elsewhere).
struct LanguageCache {
    QMutex mutex;
    std::unique_ptr<FontNameLanguageCache> cache;
};

LanguageCache &languageCache()
{
    static LanguageCache *c = new LanguageCache;
    return *c;
}

// Adds the file to whichever configuration is current, so the addition is lost when another one
// takes its place.
bool addToFontconfig(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    QMutexLocker lock(&detail::fontconfigMutex());
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(file.constData()));
}

// Windows language identifiers of the name table, as language tags.
QString windowsLanguage(FT_UShort id)
{
    switch (id) {
    case 0x0411: return QStringLiteral("ja");
    case 0x0412: return QStringLiteral("ko");
    case 0x0804: case 0x1004: return QStringLiteral("zh-Hans");
    case 0x0404: case 0x0C04: case 0x1404: return QStringLiteral("zh-Hant");
    default: break;
    }
    // The low ten bits hold the primary language and the rest the region, so all regions of
    // English match: 0x0809 & 0x3FF = 0x009 gives "en". Other identifiers keep their hex digits,
    // as 0x040C gives "x-040c".
    if ((id & 0x3FF) == 0x09)
        return QStringLiteral("en");
    return QStringLiteral("x-%1").arg(id, 4, 16, QLatin1Char('0'));
}

// Macintosh language codes of the name table.
QString macLanguage(FT_UShort id)
{
    switch (id) {
    case TT_MAC_LANGID_ENGLISH: return QStringLiteral("en");
    case TT_MAC_LANGID_JAPANESE: return QStringLiteral("ja");
    case TT_MAC_LANGID_KOREAN: return QStringLiteral("ko");
    case TT_MAC_LANGID_CHINESE_SIMPLIFIED: return QStringLiteral("zh-Hans");
    case TT_MAC_LANGID_CHINESE_TRADITIONAL: return QStringLiteral("zh-Hant");
    default: return QStringLiteral("x-mac-%1").arg(id);
    }
}

} // namespace

bool FontCatalog::registerFontFile(const QString &path, Error *error)
{
    // Parsing the file first keeps an unreadable one out of fontconfig and out of the list that
    // reloads replay.
    if (detail::facesOfFile(path).isEmpty())
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileReadCorruptFileError,
                                     QStringLiteral("The font file %1 could not be read.").arg(path)));
    if (!addToFontconfig(path))
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileReadUnknownError,
                                     QStringLiteral("The font file %1 could not be registered.").arg(path)));
    // Qt's own look-ups and drawing learn of the file too.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QFontDatabase::addApplicationFont(path);
    Registry &r = registry();
    {
        QMutexLocker lock(&r.mutex);
        r.files.append(path);
    }
    // Dropped before the counter steps, so code that sees the new generation does not find faces
    // cached ahead of this drop.
    detail::dropCachedFaces();
    ++r.generation;
    return true;
}

QStringList FontCatalog::registeredFontFiles()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.files;
}

quint64 FontCatalog::generation()
{
    return registry().generation.load();
}

bool FontCatalog::reloadIfChanged()
{
    {
        // The lock ends with this block because the mutex is taken again further down.
        QMutexLocker lock(&detail::fontconfigMutex());
        if (FcConfigUptoDate(nullptr))
            return false;
    }
    const QString configuration = detail::configurationPath();
    if (!configuration.isEmpty()) {
        initializeFontsWithConfiguration(configuration);
    } else {
        QMutexLocker lock(&detail::fontconfigMutex());
        FcInitReinitialize();
    }
    // A new configuration starts without the files registered for the process.
    for (const QString &file : registeredFontFiles())
        addToFontconfig(file);
    detail::dropCachedFaces();
    ++registry().generation;
    return true;
}

QList<FontFace> FontCatalog::facesInFile(const QString &path)
{
    return detail::facesOfFile(path);
}

bool FontCatalog::faceCoversText(const FontFace &face, const QString &text)
{
    if (!face.isValid())
        return false;
    // Answers from a map of charsets that is rebuilt when stale, then tests each character. Empty
    // text is covered by any face found in the map.
    Coverage &c = coverage();
    QMutexLocker lock(&c.mutex);
    const quint64 current = generation();
    QMutexLocker fcLock(&detail::fontconfigMutex());
    // Both tests are needed: registering a file changes the same configuration in place, which
    // only the counter shows, while a configuration swapped without a counter step shows only in
    // the pointer. Holding a reference also keeps the old address from being reused by a new
    // configuration.
    if (!c.config || c.generation != current || c.config != FcConfigGetCurrent()) {
        // The configuration's own font sets, read in place: listing them
        // would copy and hash every charset once per question.
        if (c.config)
            FcConfigDestroy(c.config);
        c.charsets.clear();
        // Null stands for the current configuration, and the reference taken here is the one
        // released at the next rebuild.
        c.config = FcConfigReference(nullptr);
        c.generation = current;
        for (const FcSetName which : {FcSetSystem, FcSetApplication}) {
            // The set can be null, for instance when no application font was added, and the loop
            // condition then skips it.
            const FcFontSet *set = c.config ? FcConfigGetFonts(c.config, which) : nullptr;
            for (int i = 0; set && i < set->nfont; ++i) {
                FcChar8 *file = nullptr;
                int index = 0;
                FcCharSet *charset = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch
                    || FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch)
                    continue;
                if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) != FcResultMatch)
                    index = 0;
                const QPair<QByteArray, int> key(QByteArray(reinterpret_cast<const char *>(file)), index);
                if (!c.charsets.contains(key)) // the first listed face wins, as a listing finds it
                    c.charsets.insert(key, charset);
            }
        }
    }
    // The lookups below need just the coverage mutex and the held configuration, so other
    // fontconfig users can go on.
    fcLock.unlock();
    const FcCharSet *charset = c.charsets.value({QFile::encodeName(face.filePath), face.faceIndex}, nullptr);
    if (!charset)
        return false;
    // UCS-4 joins surrogate pairs, so a kanji beyond U+FFFF is tested as one character and not as
    // two halves.
    for (const char32_t ch : text.toUcs4())
        if (!FcCharSetHasChar(charset, ch))
            return false;
    return true;
}

QStringList FontCatalog::familyNameLanguages(const FontFace &face)
{
    return familyNameLanguagesOfFaces({face}).value(0);
}

QList<QStringList> FontCatalog::familyNameLanguagesOfFaces(const QList<FontFace> &faces)
{
    LanguageCache &c = languageCache();
    const QString path = FontNameLanguageCache::defaultFilePath();
    // Held while the cache runs, including its calls back into readFamilyNameLanguages. That
    // reader must therefore not ask familyNameLanguages, which would lock this non-recursive mutex
    // again.
    QMutexLocker lock(&c.mutex);
    if (!c.cache || c.cache->filePath() != path)
        c.cache = std::make_unique<FontNameLanguageCache>(path, &FontCatalog::readFamilyNameLanguages);
    return c.cache->languagesOfFaces(faces, generation());
}

quint64 FontCatalog::nameTableReads()
{
    return nameTableReadCount.load();
}

QStringList FontCatalog::readFamilyNameLanguages(const FontFace &face)
{
    QStringList out;
    if (!face.isValid())
        return out;
    // Counted before the attempt, so a read that fails is included.
    ++nameTableReadCount;
    std::optional<QList<detail::SfntNameRecord>> records = detail::readSfntNameRecords(face.filePath, face.faceIndex);
    // FreeType is asked only when the direct reader gives no result at all; an empty list of
    // records counts as an answer.
    if (!records)
        records = detail::freeTypeNameRecords(face.filePath, face.faceIndex);
    for (const detail::SfntNameRecord &name : records.value_or(QList<detail::SfntNameRecord>())) {
        if (name.nameId != TT_NAME_ID_FONT_FAMILY && name.nameId != TT_NAME_ID_TYPOGRAPHIC_FAMILY)
            continue;
        QString language;
        if (name.platformId == TT_PLATFORM_MICROSOFT)
            language = windowsLanguage(name.languageId);
        else if (name.platformId == TT_PLATFORM_MACINTOSH)
            language = macLanguage(name.languageId);
        // Records of other platforms leave the language empty and are skipped. Languages stay in
        // order of first appearance, so a family named in "en" under two platforms is listed once.
        if (!language.isEmpty() && !out.contains(language))
            out.append(language);
    }
    return out;
}

} // namespace vp
