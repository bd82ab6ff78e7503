// The name-reading search over the rupelo library: the parameter block, the
// relative opening from the bundle folder, and the Shift_JIS conversion at
// the library's boundary.
#include "Classes/JapaneseText/NameReadingSearch.h"

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/TextEncoding.h"

#include <rupelo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <cstdlib>
#include <cstring>

namespace {

// Keeps the library's state in one allocated block that is read and written by byte offset. open()
// makes the path relative to the bundle where it can, openFromCString() clears and fills the block
// and has the library open it, searchName() writes its query into the same block and copies the
// results out, and close() ends the session. m_isOpenDic guards the searches, so an open must
// succeed before searchName() gives results.
quint16 get16(const unsigned char *b, size_t off) { return quint16(b[off] | (b[off + 1] << 8)); }
void put16(unsigned char *b, size_t off, quint16 v)
{
    b[off] = static_cast<unsigned char>(v & 0xFF);
    b[off + 1] = static_cast<unsigned char>(v >> 8);
}
const void *getPtr(const unsigned char *b, size_t off)
{
    const void *p;
    // Copied bytewise, since the offset need not be aligned for a pointer.
    std::memcpy(&p, b + off, sizeof p);
    return p;
}

// The folder of the application bundle: the folder that holds the first
// resource folder.
QString bundleFolder()
{
    const QStringList folders = vp::Paths::resourceDirectories();
    if (folders.isEmpty())
        return {};
    // absolutePath() gives the folder above: "/x/App/Resources" becomes "/x/App".
    return QDir::cleanPath(QFileInfo(folders.first()).absolutePath());
}

// Changes the current directory to the bundle folder for a path inside the
// bundle and gives the path relative to it; puts the directory back when it
// goes away.
class RelativePathScope {
public:
    RelativePathScope() : m_oldPath(QDir::currentPath()) {}
    // Runs on every way out of the scope, so a change of directory that failed half-way is undone
    // too.
    ~RelativePathScope() { QDir::setCurrent(m_oldPath); }

    QString convertAndChangeCurrentDirectory(const QString &path)
    {
        const QString bundle = bundleFolder();
        if (bundle.isEmpty() || path.isEmpty())
            return {};
        const QString standardized = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        // The closing slash keeps siblings out: with the bundle "/x/App", the path "/x/App2/a.dic"
        // does not begin with "/x/App/". The size test below refuses the bundle folder itself.
        const QString prefix = bundle.endsWith(u'/') ? bundle : bundle + u'/';
        if (!standardized.startsWith(prefix) || standardized.size() == prefix.size())
            return {};
        const QString relative = standardized.mid(prefix.size());
        if (!QDir::setCurrent(bundle) || QDir::currentPath().compare(bundle, Qt::CaseInsensitive) != 0) {
            qCritical("ERROR: failed changeCurrentDirectoryPath!");
            return {};
        }
        return relative;
    }

private:
    QString m_oldPath;
};

} // namespace

void RupeloItem::setParamYomi(const char *name, const char *yomi)
{
    m_name = name ? vp::TextEncoding::decode(QByteArray(name), vp::Encoding::ShiftJIS) : QString();
    m_yomi = yomi ? vp::TextEncoding::decode(QByteArray(yomi), vp::Encoding::ShiftJIS) : QString();
}

QVariant RupeloItem::valueForKey(const QString &key) const
{
    if (key == u"name")
        return m_name;
    if (key == u"yomi")
        return m_yomi;
    return {};
}

// malloc may give null; openFromCString() then answers NoParameterBlock and searchName() gives
// nothing.
NameSearch::NameSearch()
    : m_Rupelo(static_cast<unsigned char *>(std::malloc(RUPELO_BLOCK_SIZE)))
{
}

NameSearch::~NameSearch()
{
    // The library still needs the block to close the dictionary, so this comes before the free.
    if (m_isOpenDic)
        close();
    std::free(m_Rupelo);
}

int NameSearch::open(const QString &path)
{
    // Has to live until openFromCString() has returned, because the relative path is resolved
    // against the bundle folder.
    RelativePathScope scope;
    const QString relative = scope.convertAndChangeCurrentDirectory(path);
    // A null result means the path is outside the bundle or the directory could not be changed;
    // the path is then used as given.
    const QByteArray bytes = QFile::encodeName(relative.isNull() ? path : relative);
    return openFromCString(bytes.constData());
}

int NameSearch::openFromCString(const char *path)
{
    if (!m_Rupelo)
        return NoParameterBlock;
    std::memset(m_Rupelo, 0, RUPELO_BLOCK_SIZE);
    put16(m_Rupelo, RUPELO_OFF_VERSION, 21);
    const size_t length = path ? std::strlen(path) : 0;
    // A length below the limit leaves room for the NUL that the copy of length + 1 bytes takes
    // along.
    if (length < RUPELO_PATH_MAX) {
        m_Rupelo[RUPELO_OFF_PATH_LEN] = static_cast<unsigned char>(length);
        if (length)
            std::memcpy(m_Rupelo + RUPELO_OFF_PATH, path, length + 1);
    } else {
        // The path field holds 128 bytes; a longer path goes by pointer.
        m_Rupelo[RUPELO_OFF_PATH_LEN] = 255;
        // Copies the bytes of the pointer, not the text it points to.
        std::memcpy(m_Rupelo + RUPELO_OFF_PATH, &path, sizeof path);
    }
    Rupelo_Open(m_Rupelo);
    // A zero status is not enough: the search state must exist as well.
    if (get16(m_Rupelo, RUPELO_OFF_OPEN_STATUS) != 0 || !getPtr(m_Rupelo, RUPELO_OFF_SEARCH_STATE)) {
        qWarning("%s Failed to load Namedic", "-[NameSearch openFromCString:]");
        Rupelo_Close(m_Rupelo);
        return OpenFailed;
    }
    m_isOpenDic = true;
    return OpenOK;
}

std::optional<QList<RupeloItem>> NameSearch::searchName(const QString &reading)
{
    if (!m_isOpenDic || !m_Rupelo)
        return std::nullopt;
    put16(m_Rupelo, RUPELO_OFF_MODE, 2);
    put16(m_Rupelo, RUPELO_OFF_MAX_ELEMS, 0);
    m_Rupelo[RUPELO_OFF_MATCH_KIND] = 2;
    m_Rupelo[RUPELO_OFF_CATEGORY] = 3;
    m_Rupelo[RUPELO_OFF_AT_MAX] = 1;

    vp::Error error;
    const QByteArray query = vp::TextEncoding::encode(reading, vp::Encoding::ShiftJIS, &error);
    // The size limit leaves at least one zero byte behind the query in the cleared field, and a
    // NUL inside the query would end it early.
    if (!error.isNull() || query.size() >= RUPELO_QUERY_MAX || query.contains('\0'))
        return std::nullopt;
    std::memset(m_Rupelo + RUPELO_OFF_QUERY, 0, RUPELO_QUERY_MAX);
    std::memcpy(m_Rupelo + RUPELO_OFF_QUERY, query.constData(), size_t(query.size()));
    m_Rupelo[RUPELO_OFF_QUERY_LEN] = static_cast<unsigned char>(query.size());
    Rupelo_Search(m_Rupelo);
    if (get16(m_Rupelo, RUPELO_OFF_RESULT) != 0)
        return std::nullopt;

    const auto *list = static_cast<const unsigned char *const *>(getPtr(m_Rupelo, RUPELO_OFF_LIST));
    const quint16 count = get16(m_Rupelo, RUPELO_OFF_COUNT);
    if (!list)
        return std::nullopt;
    QList<RupeloItem> items;
    items.reserve(count);
    for (quint16 i = 0; i < count; i++) {
        const unsigned char *element = list[i];
        RupeloItem item;
        // setParamYomi() decodes into texts that the item owns, so the results do not depend on
        // the block after this.
        item.setParamYomi(static_cast<const char *>(getPtr(element, RUPELO_ELEM_NAME)),
                          static_cast<const char *>(getPtr(element, RUPELO_ELEM_YOMI)));
        items.append(item);
    }
    return items;
}

void NameSearch::close()
{
    if (m_Rupelo)
        Rupelo_Close(m_Rupelo);
    // With the flag down, searchName() refuses and the destructor does not close a second time.
    m_isOpenDic = false;
}
