// The languages a face's family names are given in, kept across runs in a
// file of the program's cache folder so that a start reads no font file whose
// answer it already has. An entry belongs to one face of one font file as it
// was when read (path, face index, size and modification time); a file that
// changed, or a face never seen, is read again through the reader given, and
// an entry is checked against its file once per state of the installed font
// set (the catalogue's generation). A cache file that cannot be read, is not
// ours or holds anything but well-formed entries is ignored whole and
// written again. Not thread-safe: FontCatalog serialises its use.
#pragma once

#include "Platform/Graphics/Font.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vp {

class FontNameLanguageCache {
public:
    using Reader = std::function<QStringList(const FontFace &)>;

    FontNameLanguageCache(QString filePath, Reader reader);

    // The languages of each face, in the order given: from the cache where
    // its entry still matches the face's file, else from the reader. The
    // cache file is written (once per call) when something was read, an
    // entry went stale or the file on disk was unusable.
    QList<QStringList> languagesOfFaces(const QList<FontFace> &faces, quint64 generation);

    QString filePath() const { return m_filePath; }

    // <cache folder>/font-name-languages.json, where the cache folder is
    // VARNO_CACHE_HOME, else $XDG_CACHE_HOME/VarnoPellik (~/.cache/VarnoPellik).
    static QString defaultFilePath();

private:
    struct FileStamp {
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const FileStamp &) const = default;
    };
    struct Entry {
        FileStamp stamp;
        QStringList languages;
        quint64 checkedGeneration = 0; // 0: not compared with its file in this run
    };
    using Key = QPair<QString, int>; // file path, face index

    static bool stampOf(const QString &path, FileStamp *stamp);
    void load();
    void save(quint64 generation);

    QString m_filePath;
    Reader m_reader;
    bool m_loaded = false;
    bool m_dirty = false;
    QHash<Key, Entry> m_entries;
};

} // namespace vp
