// The name-language cache file: one JSON document of entries, loaded once,
// checked entry by entry against the font files and written atomically.
#include "Platform/Graphics/FontNameLanguageCache.h"

#include "Platform/Foundation/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace vp {
namespace {

// Answers name-language questions from a hash of entries that is filled from the JSON file at the
// first question. An entry already checked in the current generation is used at once; otherwise
// the font file's size and time are compared, and a mismatch or a missing entry goes to the
// reader. Changes set a dirty flag, and a call that ends with it set prunes stale entries and
// writes the whole file. Loading is all or nothing: one bad entry discards the rest. Callers must
// serialise access, since nothing here locks.
const QString formatName = QStringLiteral("VarnoPellik font name languages");
// Raise this when the entry layout or the meaning of the tags changes; a file with another number
// is discarded and rebuilt from the fonts.
constexpr int formatVersion = 1;
constexpr qint64 maximumFileSize = 16 * 1024 * 1024;
constexpr int maximumLanguagesPerFace = 64;

// What the reader gives: "ja", "zh-Hans", "x-0c0a", "x-mac-11".
bool isLanguageTag(const QString &tag)
{
    // One to four parts of up to eight characters, the first of letters alone. "x-mac-11" passes
    // with three parts. A new tag form from the reader must fit this, or the next load rejects the
    // whole file.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]{1,8}(-[A-Za-z0-9]{1,8}){0,3}$"));
    return pattern.match(tag).hasMatch();
}

QString cacheHome()
{
    // This folder is used as it stands, while the XDG one gets a subfolder: "/tmp/a" gives
    // "/tmp/a" here but "/tmp/a/VarnoPellik" through XDG_CACHE_HOME. A relative XDG path is
    // ignored in favour of ~/.cache.
    const QString own = qEnvironmentVariable("VARNO_CACHE_HOME");
    if (!own.isEmpty())
        return QDir::cleanPath(own);
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return QDir::cleanPath(base) + QStringLiteral("/VarnoPellik");
}

} // namespace

FontNameLanguageCache::FontNameLanguageCache(QString filePath, Reader reader)
    : m_filePath(std::move(filePath)), m_reader(std::move(reader))
{
}

QString FontNameLanguageCache::defaultFilePath()
{
    return cacheHome() + QStringLiteral("/font-name-languages.json");
}

bool FontNameLanguageCache::stampOf(const QString &path, FileStamp *stamp)
{
    struct stat st {};
    // stat follows links, so a linked font is stamped by its target.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp->size = qint64(st.st_size);
    // Seconds and nanoseconds become one number: 5 s and 7 ns give 5000000007. Two writes within
    // the same second can thus still differ.
    stamp->modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    return true;
}

QList<QStringList> FontNameLanguageCache::languagesOfFaces(const QList<FontFace> &faces, quint64 generation)
{
    if (!m_loaded)
        load();
    QList<QStringList> out;
    out.reserve(faces.size());
    for (const FontFace &face : faces) {
        if (!face.isValid()) {
            out.append(QStringList());
            continue;
        }
        const Key key(face.filePath, face.faceIndex);
        auto it = m_entries.find(key);
        // The cheap path: no file is touched again until the generation moves.
        if (it != m_entries.end() && it->checkedGeneration == generation) {
            out.append(it->languages);
            continue;
        }
        // The stamp is taken before the reader runs. If the file changes in between, the entry
        // holds the older stamp and the next comparison finds the mismatch.
        FileStamp stamp;
        if (!stampOf(face.filePath, &stamp)) {
            // Gone or no plain file: nothing to keep an answer for.
            if (it != m_entries.end()) {
                m_entries.erase(it);
                m_dirty = true;
            }
            out.append(m_reader(face));
            continue;
        }
        if (it != m_entries.end() && it->stamp == stamp) {
            it->checkedGeneration = generation;
            out.append(it->languages);
            continue;
        }
        Entry entry;
        entry.stamp = stamp;
        entry.languages = m_reader(face);
        entry.checkedGeneration = generation;
        out.append(entry.languages);
        // Replaces a stale entry under the same key. The languages were copied to the result
        // first, as the entry is moved from here.
        m_entries.insert(key, std::move(entry));
        m_dirty = true;
    }
    // Also true after an unusable cache file was loaded, even if no face needed reading.
    if (m_dirty)
        save(generation);
    return out;
}

void FontNameLanguageCache::load()
{
    // Set before anything can fail, so a bad file is examined once and not at each question.
    m_loaded = true;
    m_entries.clear();
    const QFileInfo entry(m_filePath);
    // A missing file leaves the dirty flag unset, as there is nothing to replace. exists() is
    // false for a dangling link, hence the separate link test.
    if (!entry.exists() && !entry.isSymLink())
        return;
    // Anything unexpected makes the whole file untrusted; it is written anew.
    m_dirty = true;
    // A link or a FIFO at the name is neither followed nor waited on: it goes
    // aside as a damaged file, so that the next write makes a file of its own.
    const FileIO::ReadResult read = FileIO::readWhole(m_filePath, maximumFileSize, FileIO::Links::NotFollowed);
    if (read.status == FileIO::ReadStatus::NotAFile)
        FileIO::moveAsideDamaged(m_filePath);
    if (!read.ok())
        return;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(read.bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != formatName
        || root.value(QStringLiteral("version")).toInteger(-1) != formatVersion
        || !root.value(QStringLiteral("fonts")).isArray())
        return;
    QHash<Key, Entry> entries;
    for (const QJsonValue &value : root.value(QStringLiteral("fonts")).toArray()) {
        const QJsonObject o = value.toObject();
        const QString file = o.value(QStringLiteral("file")).toString();
        const qint64 index = o.value(QStringLiteral("index")).toInteger(-1);
        const qint64 size = o.value(QStringLiteral("size")).toInteger(-1);
        bool modifiedOk = false;
        // Kept as text because a JSON number read as a double is exact only up to 2^53, about
        // 9.0e15, and present-day nanosecond times are near 1.7e18.
        const qint64 modified = o.value(QStringLiteral("modified")).toString().toLongLong(&modifiedOk);
        const QJsonValue languages = o.value(QStringLiteral("languages"));
        // Missing or non-integer numbers arrive as -1 and fail the range tests here. A value that
        // is no object reads as an empty one, so the lines above can run before this check.
        if (!value.isObject() || file.isEmpty() || !QDir::isAbsolutePath(file) || index < 0 || index > 0xFFFF
            || size < 0 || !modifiedOk || !languages.isArray() || languages.toArray().size() > maximumLanguagesPerFace)
            return;
        // checkedGeneration stays 0, so the first use in this run compares the entry with its font
        // file.
        Entry entry;
        entry.stamp = FileStamp{size, modified};
        for (const QJsonValue &language : languages.toArray()) {
            if (!language.isString() || !isLanguageTag(language.toString()))
                return;
            entry.languages.append(language.toString());
        }
        const Key key(file, int(index));
        if (entries.contains(key))
            return;
        entries.insert(key, std::move(entry));
    }
    // Reached only when every entry passed; until here the members hold an empty, dirty cache,
    // which is what each early return leaves behind.
    m_entries = std::move(entries);
    m_dirty = false;
}

void FontNameLanguageCache::save(quint64 generation)
{
    // Cleared before the write is tried, so a failed write is not repeated until something changes
    // again.
    m_dirty = false;
    // Entries of files removed or changed since they were read go with this write.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        FileStamp stamp;
        // Entries checked in this generation are kept without another stat. The others, such as
        // fonts not asked about in this call, must still match their file to stay.
        if (it->checkedGeneration != generation && (!stampOf(it.key().first, &stamp) || !(stamp == it->stamp)))
            it = m_entries.erase(it);
        else
            ++it;
    }
    QList<Key> keys = m_entries.keys();
    // Hash order varies between runs; sorting by path and then index gives the same entries the
    // same file.
    std::sort(keys.begin(), keys.end());
    QJsonArray fonts;
    for (const Key &key : std::as_const(keys)) {
        const Entry &entry = m_entries.value(key);
        fonts.append(QJsonObject{{QStringLiteral("file"), key.first},
                                 {QStringLiteral("index"), key.second},
                                 {QStringLiteral("size"), entry.stamp.size},
                                 {QStringLiteral("modified"), QString::number(entry.stamp.modifiedNs)},
                                 {QStringLiteral("languages"), QJsonArray::fromStringList(entry.languages)}});
    }
    const QJsonObject root{{QStringLiteral("format"), formatName},
                           {QStringLiteral("version"), formatVersion},
                           {QStringLiteral("fonts"), fonts}};
    // A cache that cannot be written only costs the next start its reads.
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return;
    FileIO::writeAtomically(m_filePath, QJsonDocument(root).toJson(QJsonDocument::Compact));
}

} // namespace vp
