// The SQLite store.
//
// File layout (format 1):
//
//   _vpstore(key TEXT PRIMARY KEY, value)
//       "format"        integer, the layout number (1)
//       "uuid"          text, the store identifier
//       "model"         text, the model name
//       "modelVersion"  integer, the model version the file was last saved with
//       "nextKey"       integer, the next object key to hand out
//   _vpmetadata(key TEXT PRIMARY KEY, value BLOB)
//       the user metadata ("Version", "SavedVarnoVersion", ...), each value in
//       the binary value form of ValueCodec.h
//   "<Entity>" for every entity that can have objects of its own (not abstract):
//       "_pk" INTEGER PRIMARY KEY   the object's key, unique in the whole store
//       one column per stored attribute, named like it:
//           string TEXT; integers and bool INTEGER; double, float, decimal REAL;
//           date REAL (seconds since 2001-01-01 00:00:00 UTC); binary BLOB;
//           transformable BLOB (binary value form); nil is NULL
//       one INTEGER column per to-one relationship: the key of the target
//   "_vpjoin_<Entity>_<relationship>"(owner INTEGER, member INTEGER, position INTEGER)
//       for every to-many relationship that is ordered, or whose inverse is
//       not a to-one (many-to-many, no inverse); <Entity> is the entity that
//       declares the relationship. Other to-many relationships are not stored:
//       they are rebuilt from the to-one column of their inverse.
//
// Opening reads the whole graph through a read-only connection, so a file
// that turns out to be damaged is never changed. The one exception is a save
// that was cut off (the program killed, the machine stopped): its rollback
// journal is still beside the file, and the open first lets a writing
// connection roll it back, so the file holds exactly the last saved content.
// A save opens the file for writing with a rollback journal on disk (DELETE
// by default) and full syncs, and writes only the changed rows in one
// transaction, with every value bound as a parameter; the file is always one
// file between saves. Missing tables and columns (a file of an older model)
// are added on save.
#include "StoreBackends.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/PrivateFiles.h"
#include "Platform/Foundation/PropertyList.h"

#include "Platform/Store/BlockArena.h"
#include "ContextAccess.h"
#include "DeferredEntities.h"
#include "ReadCancel.h"
#include "ReadGatePass.h"
#include "RowSteps.h"
#include "Platform/Store/StoreErrors.h"
#include "Platform/Store/StoreSideFiles.h"
#include "SQLiteSchema.h"
#include "ValueCodec.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace vp {

namespace {

const QDateTime &referenceDate()
{
    static const QDateTime ref(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return ref;
}

QString quoted(const QString &identifier)
{
    QString out = identifier;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString joinTable(const RelationshipDescription &r)
{
    return QStringLiteral("_vpjoin_%1_%2").arg(r.entity->name(), r.name);
}

bool storedInJoinTable(const RelationshipDescription &r)
{
    return r.toMany && (r.ordered || !r.inverse || r.inverse->toMany);
}

const char *columnType(AttributeType t)
{
    switch (t) {
    case AttributeType::String:
        return "TEXT";
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
    case AttributeType::UInteger32:
    case AttributeType::Boolean:
        return "INTEGER";
    case AttributeType::Double:
    case AttributeType::Float:
    case AttributeType::Decimal:
    case AttributeType::Date:
        return "REAL";
    case AttributeType::Binary:
    case AttributeType::Transformable:
        return "BLOB";
    }
    return "BLOB";
}

// One connection, closed on every path.
class Db {
public:
    Db() = default;
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;
    ~Db() { close(); }
    int open(const QString &path, bool write, const QString &vfs = QString())
    {
        close();
        // What SQLite would open beside the store is looked at first: a FIFO
        // there would hold the open, a link lead it elsewhere.
        m_refusal = storeSideFileProblem(path);
        if (m_refusal)
            return SQLITE_CANTOPEN;
        const int flags = write ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) : SQLITE_OPEN_READONLY;
        const QByteArray vfsName = vfs.toUtf8();
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags | SQLITE_OPEN_NOMUTEX,
                                       vfs.isEmpty() ? nullptr : vfsName.constData());
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(m_db, 1);
            // Functions named in the file's schema may not have side effects.
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        }
        return rc;
    }
    // Opens for reading. A journal left by a save that was cut off is rolled
    // back first through a writing connection (a read-only one cannot); a
    // file that needs no recovery is not opened for writing at all.
    int openForReading(const QString &path, const QString &vfs = QString())
    {
        int rc = open(path, false, vfs);
        if (rc != SQLITE_OK)
            return rc;
        rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc != SQLITE_READONLY_ROLLBACK && rc != SQLITE_READONLY_RECOVERY)
            return SQLITE_OK; // other errors show on the first real read
        rc = open(path, true, vfs);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        return open(path, false, vfs);
    }
    void close()
    {
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    sqlite3 *get() const { return m_db; }
    QString message() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString(); }
    // The error of a failed open or read: the side file that refused the
    // open, or SQLite's own.
    Error error(const QString &path, int rc, bool writing) const;

private:
    sqlite3 *m_db = nullptr;
    std::optional<Error> m_refusal;
};

class Stmt {
public:
    Stmt() = default;
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    ~Stmt()
    {
        if (m_s)
            sqlite3_finalize(m_s);
    }
    int prepare(sqlite3 *db, const QString &sql)
    {
        const QByteArray u = sql.toUtf8();
        return sqlite3_prepare_v2(db, u.constData(), int(u.size()), &m_s, nullptr);
    }
    sqlite3_stmt *get() const { return m_s; }

private:
    sqlite3_stmt *m_s = nullptr;
};

Error sqliteError(const QString &path, int rc, const QString &detail, bool writing)
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT)
        return notAStoreError(path, detail);
    if (primary == SQLITE_NOMEM)
        return outOfMemoryError(path);
    const QString name = QFileInfo(path).fileName();
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return storeFileError(StoreError::PersistentStoreTimeout,
                              QStringLiteral("ファイル“%1”は、ほかのプログラムが使用中です。").arg(name), path);
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH)
        return storeFileError(writing ? FileWriteNoPermissionError : FileReadNoPermissionError,
                              QStringLiteral("You don't have permission to %1 the file “%2”.")
                                  .arg(writing ? QStringLiteral("save") : QStringLiteral("open"), name),
                              path);
    if (primary == SQLITE_FULL)
        return storeFileError(FileWriteOutOfSpaceError,
                              QStringLiteral("ファイル“%1”を保存できません。ディスクに空きがありません。").arg(name), path);
    if (primary == SQLITE_CANTOPEN)
        return storeFileError(writing ? FileWriteUnknownError : FileReadUnknownError,
                              QStringLiteral("The file “%1” could not be opened.").arg(name), path);
    Error e = storeFileError(writing ? StoreError::PersistentStoreSave : StoreError::PersistentStoreOpen,
                             QStringLiteral("The file “%1” could not be %2 (%3).")
                                 .arg(name, writing ? QStringLiteral("saved") : QStringLiteral("read"), detail),
                             path);
    return e;
}

Error Db::error(const QString &path, int rc, bool writing) const
{
    return m_refusal ? *m_refusal : sqliteError(path, rc, message(), writing);
}

bool exec(sqlite3 *db, const QString &sql, const QString &path, Error *error, bool writing = true)
{
    char *msg = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        const QString detail = msg ? QString::fromUtf8(msg) : QString();
        sqlite3_free(msg);
        return setError(error, sqliteError(path, rc, detail, writing));
    }
    return true;
}

// With keep, the bytes bound are kept there (and not copied by SQLite): the
// caller keeps keep untouched until the statement ran.
bool bindValue(sqlite3_stmt *s, int index, const AttributeDescription &a, const QVariant &v, QString *problem,
               std::vector<QByteArray> *keep = nullptr)
{
    auto bindBytes = [&](QByteArray bytes, bool text) {
        const char *data = bytes.constData();
        const int n = int(bytes.size());
        auto lifetime = SQLITE_TRANSIENT;
        if (keep) {
            keep->push_back(std::move(bytes));
            data = keep->back().constData();
            lifetime = SQLITE_STATIC;
        }
        return (text ? sqlite3_bind_text(s, index, data, n, lifetime) : sqlite3_bind_blob(s, index, data, n, lifetime))
            == SQLITE_OK;
    };
    if (!v.isValid())
        return sqlite3_bind_null(s, index) == SQLITE_OK;
    switch (a.type) {
    case AttributeType::String: {
        return bindBytes(v.toString().toUtf8(), true);
    }
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
    case AttributeType::UInteger32:
        return sqlite3_bind_int64(s, index, v.toLongLong()) == SQLITE_OK;
    case AttributeType::Boolean:
        return sqlite3_bind_int64(s, index, v.toBool() ? 1 : 0) == SQLITE_OK;
    case AttributeType::Double:
    case AttributeType::Float:
    case AttributeType::Decimal:
        return sqlite3_bind_double(s, index, v.toDouble()) == SQLITE_OK;
    case AttributeType::Date:
        return sqlite3_bind_double(s, index, double(referenceDate().msecsTo(v.toDateTime())) / 1000.0) == SQLITE_OK;
    case AttributeType::Binary: {
        QByteArray b = v.toByteArray();
        if (b.isEmpty())
            return sqlite3_bind_zeroblob(s, index, 0) == SQLITE_OK;
        return bindBytes(std::move(b), false);
    }
    case AttributeType::Transformable: {
        bool ok = false;
        const QByteArray b = codec::encode(v, &ok);
        if (!ok) {
            *problem = QStringLiteral("the value of %1 is not a property-list value").arg(a.name);
            return false;
        }
        return bindBytes(b, false);
    }
    }
    return false;
}

// Decodes n bytes of well-formed UTF-8 into out (room for n units) and
// returns the number of UTF-16 units, or -1 when they are not well-formed
// (broken or overlong sequences, surrogates, noncharacters, a byte order
// mark first): those go through QString::fromUtf8, which knows what to
// replace.
qsizetype decodeWellFormedUtf8(const uchar *p, qsizetype n, char16_t *out)
{
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return -1;
    char16_t *const start = out;
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII (numbers, mail addresses, postal codes) eight at a time.
        if (n - i >= 8) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                for (int k = 0; k < 8; ++k)
                    out[k] = p[i + k];
                out += 8;
                i += 8;
                continue;
            }
        }
        const uchar b = p[i];
        if (b < 0x80) {
            *out++ = b;
            ++i;
            continue;
        }
        auto trail = [&](qsizetype k) { return i + k < n && (p[i + k] & 0xC0) == 0x80; };
        if (b >= 0xC2 && b <= 0xDF) {
            if (!trail(1))
                return -1;
            *out++ = char16_t((uint(b & 0x1F) << 6) | uint(p[i + 1] & 0x3F));
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            if (!trail(1) || !trail(2))
                return -1;
            const uint c = (uint(b & 0x0F) << 12) | (uint(p[i + 1] & 0x3F) << 6) | uint(p[i + 2] & 0x3F);
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) || c >= 0xFFFE)
                return -1;
            *out++ = char16_t(c);
            i += 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            if (!trail(1) || !trail(2) || !trail(3))
                return -1;
            const uint c = (uint(b & 0x07) << 18) | (uint(p[i + 1] & 0x3F) << 12) | (uint(p[i + 2] & 0x3F) << 6)
                | uint(p[i + 3] & 0x3F);
            if (c < 0x10000 || c > 0x10FFFF || (c & 0xFFFE) == 0xFFFE)
                return -1;
            *out++ = QChar::highSurrogate(c);
            *out++ = QChar::lowSurrogate(c);
            i += 4;
        } else {
            return -1;
        }
    }
    return out - start;
}

// A stored text, in a string exactly as long as it is: it stays as long as
// the book is open. Well-formed UTF-8 is decoded in one pass into a buffer
// and copied once into its string; anything else is decoded by Qt and
// trimmed afterwards.
QString storedText(const char *bytes, int n)
{
    QVarLengthArray<char16_t, 512> units(n > 0 ? n : 0);
    const qsizetype length = n > 0 ? decodeWellFormedUtf8(reinterpret_cast<const uchar *>(bytes), n, units.data()) : -1;
    if (length >= 0)
        return QString(reinterpret_cast<const QChar *>(units.constData()), length);
    QString text = QString::fromUtf8(bytes, n);
    if (text.capacity() > text.size())
        text.squeeze();
    return text;
}

// A stored date that is not finite or out of range sets *damaged.
QVariant columnValue(sqlite3_stmt *s, int col, int t, const AttributeDescription &a, bool *damaged)
{
    if (t == SQLITE_NULL)
        return QVariant();
    switch (a.type) {
    case AttributeType::String:
        if (t == SQLITE_TEXT || t == SQLITE_BLOB) {
            const char *bytes = reinterpret_cast<const char *>(sqlite3_column_text(s, col));
            return storedText(bytes, sqlite3_column_bytes(s, col));
        }
        return a.coerce(QVariant(qint64(sqlite3_column_int64(s, col))));
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
    case AttributeType::UInteger32: {
        if (t == SQLITE_FLOAT)
            return a.coerce(QVariant(sqlite3_column_double(s, col)));
        // As coerce does for an integer: cut to the attribute's width.
        const qint64 v = sqlite3_column_int64(s, col);
        switch (a.type) {
        case AttributeType::Integer16:
            return QVariant(qint64(qint16(v)));
        case AttributeType::Integer32:
            return QVariant(qint64(qint32(v)));
        case AttributeType::UInteger32:
            return QVariant(qint64(quint32(v)));
        default:
            return QVariant(v);
        }
    }
    case AttributeType::Boolean:
        return QVariant(sqlite3_column_int64(s, col) != 0);
    case AttributeType::Double:
    case AttributeType::Float:
    case AttributeType::Decimal:
        return a.coerce(QVariant(sqlite3_column_double(s, col)));
    case AttributeType::Date: {
        const std::optional<QDateTime> date = PropertyList::dateFromReferenceTime(sqlite3_column_double(s, col));
        if (!date) {
            *damaged = true;
            return QVariant();
        }
        return QVariant(*date);
    }
    case AttributeType::Binary: {
        const int n = sqlite3_column_bytes(s, col);
        const void *p = sqlite3_column_blob(s, col);
        return QVariant(n > 0 ? QByteArray(static_cast<const char *>(p), n) : QByteArray(""));
    }
    case AttributeType::Transformable: {
        const int n = sqlite3_column_bytes(s, col);
        const void *p = sqlite3_column_blob(s, col);
        bool ok = false;
        QVariant v = codec::decode(QByteArray(static_cast<const char *>(p), n), &ok);
        return ok ? v : QVariant();
    }
    }
    return QVariant();
}

struct StoreInfo {
    int format = 0;
    QString uuid;
    QString model;
    int modelVersion = 0;
    qint64 nextKey = 1;
};

bool tableExists(sqlite3 *db, const QString &name, int *rcOut)
{
    Stmt s;
    int rc = s.prepare(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1"));
    if (rc != SQLITE_OK) {
        *rcOut = rc;
        return false;
    }
    const QByteArray u = name.toUtf8();
    sqlite3_bind_text(s.get(), 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(s.get());
    *rcOut = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? SQLITE_OK : rc;
    return rc == SQLITE_ROW;
}

QSet<QString> tableColumns(sqlite3 *db, const QString &table)
{
    QSet<QString> out;
    Stmt s;
    if (s.prepare(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))) != SQLITE_OK)
        return out;
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        out.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 1))));
    return out;
}

// The file's schema holds only what the store itself makes: tables of the
// form it writes (SQLiteSchema.h), the indexes SQLite makes for their keys
// and the owner index of each join table, word for word as the store writes
// it. A trigger, a view, a virtual table, an index of its own or a table
// with constraints, defaults or generated columns would run the file's SQL
// on the program's reads and writes (a trigger or a REPLACE clause could
// delete rows on every save), so such a file is refused.
bool checkSchema(sqlite3 *db, const QString &path, Error *error)
{
    Stmt s;
    int rc = s.prepare(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
    if (rc != SQLITE_OK)
        return setError(error, sqliteError(path, rc, QString::fromUtf8(sqlite3_errmsg(db)), false));
    auto text = [&s](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), column)));
    };
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const QString type = text(0), name = text(1), table = text(2), sql = text(3);
        bool own = false;
        if (type == QLatin1String("table"))
            own = sqliteschema::isOwnTableDefinition(name, sql);
        else if (type == QLatin1String("index"))
            own = (sqlite3_column_type(s.get(), 3) == SQLITE_NULL && name.startsWith(QLatin1String("sqlite_autoindex_")))
                  || (table.startsWith(QLatin1String("_vpjoin_")) && name == table + QStringLiteral("_owner")
                      && sql == QStringLiteral("CREATE INDEX %1 ON %2(owner)").arg(quoted(name), quoted(table)));
        if (!own)
            return setError(error, notAStoreError(path, QStringLiteral("the database holds a %1 the store does not make")
                                                            .arg(type.isEmpty() ? QStringLiteral("schema entry") : type)));
    }
    if (rc != SQLITE_DONE)
        return setError(error, sqliteError(path, rc, QString::fromUtf8(sqlite3_errmsg(db)), false));
    return true;
}

// Reads _vpstore and checks the schema; a file without _vpstore is not one
// of our stores.
bool readStoreInfo(sqlite3 *db, const QString &path, StoreInfo *info, Error *error)
{
    int rc = SQLITE_OK;
    const bool present = tableExists(db, QStringLiteral("_vpstore"), &rc);
    if (rc != SQLITE_OK)
        return setError(error, sqliteError(path, rc, QString::fromUtf8(sqlite3_errmsg(db)), false));
    if (!present)
        return setError(error, notAStoreError(path, QStringLiteral("the database has no store tables")));
    Stmt s;
    rc = s.prepare(db, QStringLiteral("SELECT key, value FROM _vpstore"));
    if (rc != SQLITE_OK)
        return setError(error, sqliteError(path, rc, QString::fromUtf8(sqlite3_errmsg(db)), false));
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const QString key = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0)));
        if (key == QLatin1String("format"))
            info->format = sqlite3_column_int(s.get(), 1);
        else if (key == QLatin1String("uuid"))
            info->uuid = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 1)));
        else if (key == QLatin1String("model"))
            info->model = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 1)));
        else if (key == QLatin1String("modelVersion"))
            info->modelVersion = sqlite3_column_int(s.get(), 1);
        else if (key == QLatin1String("nextKey"))
            info->nextKey = sqlite3_column_int64(s.get(), 1);
    }
    if (rc != SQLITE_DONE)
        return setError(error, sqliteError(path, rc, QString::fromUtf8(sqlite3_errmsg(db)), false));
    if (info->format < 1)
        return setError(error, notAStoreError(path, QStringLiteral("the store has no layout number")));
    if (info->format > kStoreFormatVersion)
        return setError(error, newerFormatError(path));
    if (info->nextKey > kMaxObjectKey)
        return setError(error, notAStoreError(path, QStringLiteral("the next object key is out of range")));
    return checkSchema(db, path, error);
}

bool readUserMetadata(sqlite3 *db, const QString &path, QVariantMap *out, Error *error)
{
    int rc = SQLITE_OK;
    if (!tableExists(db, QStringLiteral("_vpmetadata"), &rc))
        return rc == SQLITE_OK ? true : setError(error, sqliteError(path, rc, QString(), false));
    Stmt s;
    rc = s.prepare(db, QStringLiteral("SELECT key, value FROM _vpmetadata"));
    if (rc != SQLITE_OK)
        return setError(error, sqliteError(path, rc, QString::fromUtf8(sqlite3_errmsg(db)), false));
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const QString key = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0)));
        const int n = sqlite3_column_bytes(s.get(), 1);
        const void *p = sqlite3_column_blob(s.get(), 1);
        bool ok = false;
        const QVariant v = codec::decode(QByteArray(static_cast<const char *>(p), n), &ok);
        if (!ok)
            return setError(error, notAStoreError(path, QStringLiteral("the metadata value of %1 is damaged").arg(key)));
        out->insert(key, v);
    }
    if (rc != SQLITE_DONE)
        return setError(error, sqliteError(path, rc, QString::fromUtf8(sqlite3_errmsg(db)), false));
    return true;
}

bool writeUserMetadata(sqlite3 *db, const QString &path, const QVariantMap &metadata, Error *error)
{
    if (!exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS _vpmetadata(key TEXT PRIMARY KEY, value BLOB)"), path, error)
        || !exec(db, QStringLiteral("DELETE FROM _vpmetadata"), path, error))
        return false;
    Stmt s;
    int rc = s.prepare(db, QStringLiteral("INSERT INTO _vpmetadata(key, value) VALUES (?1, ?2)"));
    if (rc != SQLITE_OK)
        return setError(error, sqliteError(path, rc, QString::fromUtf8(sqlite3_errmsg(db)), true));
    for (auto it = metadata.begin(); it != metadata.end(); ++it) {
        bool ok = false;
        const QByteArray value = codec::encode(it.value(), &ok);
        if (!ok)
            return setError(error, storeFileError(StoreError::PersistentStoreSave,
                                                  QStringLiteral("The metadata value of “%1” cannot be stored.").arg(it.key()),
                                                  path));
        const QByteArray key = it.key().toUtf8();
        sqlite3_reset(s.get());
        sqlite3_bind_text(s.get(), 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(s.get(), 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(s.get());
        if (rc != SQLITE_DONE)
            return setError(error, sqliteError(path, rc, QString::fromUtf8(sqlite3_errmsg(db)), true));
    }
    return true;
}

bool setInfo(sqlite3 *db, const QString &path, const char *key, const QVariant &value, Error *error)
{
    Stmt s;
    int rc = s.prepare(db, QStringLiteral("INSERT OR REPLACE INTO _vpstore(key, value) VALUES (?1, ?2)"));
    if (rc != SQLITE_OK)
        return setError(error, sqliteError(path, rc, QString::fromUtf8(sqlite3_errmsg(db)), true));
    sqlite3_bind_text(s.get(), 1, key, -1, SQLITE_STATIC);
    if (value.metaType().id() == QMetaType::QString) {
        const QByteArray u = value.toString().toUtf8();
        sqlite3_bind_text(s.get(), 2, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_int64(s.get(), 2, value.toLongLong());
    }
    rc = sqlite3_step(s.get());
    if (rc != SQLITE_DONE)
        return setError(error, sqliteError(path, rc, QString::fromUtf8(sqlite3_errmsg(db)), true));
    return true;
}

bool allowedJournalMode(const QString &mode)
{
    // Only modes with the journal on disk beside the file: a save cut off is
    // rolled back from it (MEMORY and OFF leave a half-written file, WAL
    // leaves the document as three files).
    static const QStringList modes{QStringLiteral("DELETE"), QStringLiteral("TRUNCATE"), QStringLiteral("PERSIST")};
    return modes.contains(mode.toUpper());
}

// A rollback journal on disk, synced before and after the file is written.
bool durableJournal(sqlite3 *h, const QString &path, const QString &mode, Error *error)
{
    return exec(h, QStringLiteral("PRAGMA journal_mode=%1").arg(mode), path, error)
        && exec(h, QStringLiteral("PRAGMA synchronous=FULL"), path, error);
}

// The stored attributes of an entity (transient ones are not).
std::vector<int> storedAttributes(const EntityDescription *e)
{
    std::vector<int> out;
    for (size_t i = 0; i < e->attributes().size(); ++i)
        if (!e->attributes()[i].transient)
            out.push_back(int(i));
    return out;
}

std::vector<int> toOneRelationships(const EntityDescription *e)
{
    std::vector<int> out;
    for (size_t i = 0; i < e->relationships().size(); ++i)
        if (!e->relationships()[i].toMany)
            out.push_back(int(i));
    return out;
}

} // namespace

// ---------------------------------------------------------------- metadata

Result<QVariantMap> SQLiteStore::readMetadata(const QString &path)
{
    Db db;
    int rc = db.openForReading(path);
    if (rc != SQLITE_OK)
        return db.error(path, rc, false);
    StoreInfo info;
    Error error;
    if (!readStoreInfo(db.get(), path, &info, &error))
        return error;
    QVariantMap user;
    if (!readUserMetadata(db.get(), path, &user, &error))
        return error;
    return withStoreKeys(user, QStringLiteral("SQLite"), info.uuid, info.model, info.modelVersion);
}

bool SQLiteStore::writeMetadata(const QString &path, const QVariantMap &metadata, Error *error)
{
    {
        // Check it is one of ours before opening it for writing.
        Db probe;
        int rc = probe.openForReading(path);
        if (rc != SQLITE_OK)
            return setError(error, probe.error(path, rc, false));
        StoreInfo info;
        if (!readStoreInfo(probe.get(), path, &info, error))
            return false;
    }
    Db db;
    int rc = db.open(path, true);
    if (rc != SQLITE_OK)
        return setError(error, db.error(path, rc, true));
    sqlite3_busy_timeout(db.get(), 1000);
    if (!durableJournal(db.get(), path, QStringLiteral("DELETE"), error))
        return false;
    const QVariantMap user = withoutStoreKeys(metadata);
    if (!exec(db.get(), QStringLiteral("BEGIN IMMEDIATE"), path, error))
        return false;
    if (!writeUserMetadata(db.get(), path, user, error)) {
        exec(db.get(), QStringLiteral("ROLLBACK"), path, nullptr);
        return false;
    }
    return exec(db.get(), QStringLiteral("COMMIT"), path, error);
}

// ---------------------------------------------------------------- load

namespace {

// Equal short texts and byte blocks of one column share one copy: labels,
// towns, honorifics, postal codes and archived item orders repeat a lot
// across a book. A column whose values seldom repeat (names, identifiers,
// memos) stops being looked at after its first few hundred values, so that
// it costs the read nothing.
class ColumnSharing {
public:
    void share(QVariant &value)
    {
        if (m_off)
            return;
        if (value.metaType().id() == QMetaType::QString)
            share(m_texts, value, 32);
        else if (value.metaType().id() == QMetaType::QByteArray)
            share(m_blocks, value, 512);
    }

private:
    template <typename T>
    void share(QSet<T> &seen, QVariant &value, qsizetype longest)
    {
        const T &v = *static_cast<const T *>(value.constData());
        if (v.size() > longest)
            return;
        ++m_looked;
        const auto it = seen.constFind(v);
        if (it != seen.constEnd()) {
            ++m_repeats;
            value = QVariant(*it);
        } else {
            seen.insert(v);
        }
        if (m_looked == 256 && m_repeats < m_looked / 4) {
            m_off = true;
            m_texts.clear();
            m_blocks.clear();
        }
    }

    QSet<QString> m_texts;
    QSet<QByteArray> m_blocks;
    int m_looked = 0;
    int m_repeats = 0;
    bool m_off = false;
};

// A relationship's index in an entity, looked up by its name once for each
// entity and relationship a read meets: every link of one relationship
// leads into objects of one entity or a few.
class RelationIndexes {
public:
    int of(const EntityDescription *entity, const RelationshipDescription *relation)
    {
        for (const Entry &seen : m_seen)
            if (seen.entity == entity && seen.relation == relation)
                return seen.index;
        const int index = entity->relationshipIndex(relation->name);
        m_seen.push_back({entity, relation, index});
        return index;
    }

private:
    struct Entry {
        const EntityDescription *entity;
        const RelationshipDescription *relation;
        int index;
    };
    std::vector<Entry> m_seen;
};

// Whether the entity is among the flagged ones.
bool isDeferred(const EntityDescription *e, const std::vector<char> &flags)
{
    return e->index() >= 0 && flags[size_t(e->index())];
}

// What one read takes of the file: the entities it reads whole (now), those
// it leaves there (later); the others were read before and give only their
// to-one links into the ones read now.
struct PassPlan {
    bool first = false;
    std::vector<char> now;
    std::vector<char> later;
    // A later pass: the file's change counter the rows read before came
    // with (none: not known).
    std::optional<quint32> changeCounter;
};

// The open: everything but the deferred entities.
PassPlan openingPass(const ObjectModel &model, const QStringList &deferred)
{
    PassPlan plan;
    plan.first = true;
    plan.later = deferredEntityFlags(model, deferred);
    plan.now.resize(plan.later.size());
    for (size_t e = 0; e < plan.now.size(); ++e)
        plan.now[e] = !plan.later[e];
    return plan;
}

// A later read of the deferred entities named in only (all when empty).
PassPlan laterPass(const ObjectModel &model, const QStringList &deferred, const QStringList &only)
{
    PassPlan plan;
    plan.now = deferredEntityFlags(model, deferred);
    plan.later.assign(plan.now.size(), 0);
    if (!only.isEmpty()) {
        const std::vector<char> chosen = deferredEntityFlags(model, only);
        for (size_t e = 0; e < plan.now.size(); ++e)
            if (plan.now[e] && !chosen[e]) {
                plan.now[e] = 0;
                plan.later[e] = 1;
            }
    }
    return plan;
}

// The deferred entities a pass leaves in the file, by name.
QStringList stillDeferred(const ObjectModel &model, const PassPlan &plan)
{
    QStringList names;
    for (const auto &e : model.entities())
        if (isDeferred(e.get(), plan.later))
            names << e->name();
    return names;
}

// What a read hands on, in the order of the file: the rows of new objects
// (one value per attribute of the entity), the rows of objects read before
// (a later pass's links from them), the to-one links of the row last given,
// and the members of join tables. The reading itself needs no context, so a
// later pass can run on another thread into a RowRecording.
class RowSink {
public:
    virtual ~RowSink() = default;
    // False when the key is taken already: the file is damaged.
    virtual bool object(const EntityDescription *entity, qint64 key, const QVariant *values) = 0;
    // False when there is no such object (its row was refused or deleted
    // since): the row's links are then not given.
    virtual bool existing(const EntityDescription *entity, qint64 key) = 0;
    virtual void link(int relationship, qint64 target) = 0;
    virtual void member(const RelationshipDescription *relationship, qint64 owner, qint64 member) = 0;
};

// Makes the objects in the context as their rows come, and links them when
// every row is in, so that a failed read leaves the objects already there as
// they were.
class ContextSink final : public RowSink {
public:
    ContextSink(ManagedObjectContext &context, const PassPlan &plan) : m_context(context), m_plan(plan) {}

    bool object(const EntityDescription *entity, qint64 key, const QVariant *values) override
    {
        if (ContextAccess::storedObject(m_context, key))
            return false;
        m_current = ContextAccess::makeLoadedObject(m_context, entity, key, values);
        return true;
    }
    // An object a worker made for this read (see DetachedRows).
    bool adopt(std::unique_ptr<ManagedObject> object)
    {
        if (ContextAccess::storedObject(m_context, ContextAccess::key(object.get())))
            return false;
        ContextAccess::adoptLoadedObject(m_context, std::move(object));
        return true;
    }
    // The links that follow are the given object's (one adopted before),
    // which awakes once they are in.
    void resume(ManagedObject *object)
    {
        awakeResumed();
        m_current = m_resumed = object;
    }
    // The adopted object whose links were given last awakes.
    void awakeResumed()
    {
        if (m_resumed)
            ContextAccess::awakeAdopted(m_context, std::exchange(m_resumed, nullptr));
    }
    bool existing(const EntityDescription *entity, qint64 key) override
    {
        awakeResumed();
        m_current = ContextAccess::storedObject(m_context, key);
        return m_current && m_current->entity() == entity;
    }
    void link(int relationship, qint64 target) override { m_links.push_back({m_current, relationship, target}); }
    void member(const RelationshipDescription *r, qint64 ownerKey, qint64 memberKey) override
    {
        ManagedObject *owner = ContextAccess::storedObject(m_context, ownerKey);
        ManagedObject *member = ContextAccess::storedObject(m_context, memberKey);
        // A join table is read by the pass that reads both of its sides.
        if (!owner || !member || !owner->entity()->isKindOfEntity(r->entity)
            || !member->entity()->isKindOfEntity(r->destination)) {
            ++m_dangling;
            return;
        }
        m_members.push_back({owner, m_indexes.of(owner->entity(), r), member});
    }

    // The keys of this read that named no object of their relationship's kind.
    qsizetype danglingKeys() const { return m_dangling; }

    // Room for the members a read has counted already.
    void expectMembers(size_t members) { m_members.reserve(members); }

    // To-one links, the to-many relationships that are their inverses, and
    // the members of join tables.
    void linkAll()
    {
        for (const PendingLink &l : m_links)
            linkNow(l.object, l.relation, l.target);
        linkMembers();
    }
    // One link of the current object made at once, for a read whose objects
    // are all in the context already; the members wait for linkMembers.
    void linkNow(int relationship, qint64 target) { linkNow(m_current, relationship, target); }
    void linkMembers()
    {
        for (const PendingMember &m : m_members) {
            auto &many = ContextAccess::relations(m.owner)[size_t(m.relation)].many;
            if (!many.contains(m.member))
                many.append(m.member);
        }
    }

private:
    void linkNow(ManagedObject *object, int relation, qint64 targetKey)
    {
        ManagedObject *target = ContextAccess::storedObject(m_context, targetKey);
        const RelationshipDescription &r = object->entity()->relationships()[size_t(relation)];
        if (!target || (target->entity() != r.destination && !target->entity()->isKindOfEntity(r.destination))) {
            // A dangling key reads as no object. It is counted by the last
            // pass that gives it: one that leaves entities it may lead to in
            // the file gives it again when they are read.
            if (!reachesDeferred(r, m_plan.later))
                ++m_dangling;
            return;
        }
        // Links between objects read before were made then.
        if (!m_plan.first && !isDeferred(object->entity(), m_plan.now) && !isDeferred(target->entity(), m_plan.now))
            return;
        ContextAccess::relations(object)[size_t(relation)].one = target;
        if (r.inverse && r.inverse->toMany && !storedInJoinTable(*r.inverse)) {
            const int inv = m_indexes.of(target->entity(), r.inverse);
            if (inv >= 0)
                ContextAccess::relations(target)[size_t(inv)].many.append(object);
        }
    }

    struct PendingLink {
        ManagedObject *object;
        int relation;
        qint64 target;
    };
    struct PendingMember {
        ManagedObject *owner;
        int relation;
        ManagedObject *member;
    };
    ManagedObjectContext &m_context;
    const PassPlan &m_plan;
    ManagedObject *m_current = nullptr;
    ManagedObject *m_resumed = nullptr;
    std::vector<PendingLink> m_links;
    std::vector<PendingMember> m_members;
    RelationIndexes m_indexes;
    qsizetype m_dangling = 0;
};

// The rows a later pass read apart from the context: the worker that reads
// them makes their objects too (placed as a load places them, in chunks of
// their own), in no context yet, and keeps the order of the rows as steps,
// so that the context's thread only takes the objects in and links them.
// Beside the objects only the compact steps are held: a first walk takes
// the objects in, a second makes the links in the order of the rows (with
// every object in already, none waits in a list), giving the steps back as
// it passes them. The objects never taken in go with the rows.
struct DetachedRows final : RowSink {
    using Kind = RowSteps::Kind;
    // Replayed once, by applyTo.
    mutable RowSteps steps;
    size_t members = 0;
    qint64 maxKey = 0;
    PassPlan plan;

    DetachedRows() = default;
    DetachedRows(const DetachedRows &) = delete;
    DetachedRows &operator=(const DetachedRows &) = delete;
    ~DetachedRows() override
    {
        size_t handedOver = m_handedOver;
        for (RowSteps::Step step; steps.take(&step);) {
            if (step.kind != Kind::Object)
                continue;
            if (handedOver > 0)
                --handedOver; // the context's
            else
                delete madeObject(step);
        }
    }

    bool object(const EntityDescription *entity, qint64 key, const QVariant *row) override
    {
        const size_t e = size_t(entity->index());
        if (e >= m_factories.size())
            m_factories.resize(e + 1);
        if (!m_factories[e])
            m_factories[e] = managedObjectClass(entity->model()->name(), entity->name());
        const BlockArena::Scope placed(&m_arena);
        steps.append({Kind::Object, ContextAccess::makeDetachedObject(*m_factories[e], entity, key, row)});
        return true;
    }
    bool existing(const EntityDescription *entity, qint64 key) override
    {
        steps.append({Kind::Existing, entity, key});
        return true;
    }
    void link(int relationship, qint64 target) override { steps.append({Kind::Link, nullptr, relationship, target}); }
    void member(const RelationshipDescription *r, qint64 owner, qint64 member) override
    {
        steps.append({Kind::Member, r, owner, member});
        ++members;
    }

    // Takes every object into the context, then hands sink the rows' links
    // and members in the order they were read, at most budget steps a call,
    // going on where the last call stopped: Refused when sink refuses an
    // object's key.
    enum class Progress { More, Done, Refused };
    Progress applyTo(ContextSink &sink, size_t budget) const
    {
        if (!m_objectsIn) {
            for (; budget > 0; --budget) {
                if (!steps.read(&m_adopting)) {
                    sink.expectMembers(members);
                    m_objectsIn = true;
                    break;
                }
                if (m_adopting.step.kind != Kind::Object)
                    continue;
                ++m_handedOver;
                if (!sink.adopt(std::unique_ptr<ManagedObject>(madeObject(m_adopting.step))))
                    return Progress::Refused;
            }
            if (!m_objectsIn)
                return Progress::More;
        }
        RowSteps::Step step;
        for (; budget > 0; --budget) {
            if (!steps.take(&step)) {
                sink.awakeResumed();
                sink.linkMembers();
                return Progress::Done;
            }
            switch (step.kind) {
            case Kind::Object:
                sink.resume(madeObject(step));
                m_linksGo = true;
                --m_handedOver;
                break;
            case Kind::Existing:
                m_linksGo = sink.existing(static_cast<const EntityDescription *>(step.what), step.a);
                break;
            case Kind::Link:
                if (m_linksGo)
                    sink.linkNow(int(step.a), step.b);
                break;
            case Kind::Member:
                sink.member(static_cast<const RelationshipDescription *>(step.what), step.a, step.b);
                break;
            }
        }
        return Progress::More;
    }

    // The sink of the context the rows go to, kept from one call to the next.
    ContextSink &sinkFor(ManagedObjectContext &context) const
    {
        if (!m_sink)
            m_sink = std::make_unique<ContextSink>(context, plan);
        return *m_sink;
    }

private:
    static ManagedObject *madeObject(const RowSteps::Step &step)
    {
        return static_cast<ManagedObject *>(const_cast<void *>(step.what));
    }

    std::vector<std::optional<ManagedObjectFactory>> m_factories;
    BlockArena m_arena;
    // The objects of the steps not taken yet that the context has already
    // (the first ones): the rest are the rows' own.
    mutable size_t m_handedOver = 0;
    // Where the first walk (taking the objects in) is, whether it is done,
    // and whether the second walk's links go to the object they follow.
    mutable RowSteps::Reader m_adopting;
    mutable bool m_objectsIn = false;
    mutable bool m_linksGo = true;
    mutable std::unique_ptr<ContextSink> m_sink;
};

// What a read found besides its rows.
struct ReadOutcome {
    QString uuid;
    QVariantMap user;
    qint64 nextKey = 1;
    qint64 maxKey = 0;
    std::optional<quint32> changeCounter;
};

// The change counter of the file's header, which every write transaction
// of a rollback-journal file moves on, read through the connection's own
// file (any VFS): inside a read transaction it names the version read.
std::optional<quint32> fileChangeCounter(sqlite3 *h)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return std::nullopt;
    unsigned char bytes[4] = {};
    if (file->pMethods->xRead(file, bytes, 4, 24) != SQLITE_OK)
        return std::nullopt;
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | quint32(bytes[3]);
}

// The busy handler of a read that can be stopped: it waits for a locked file
// in short steps up to the store's busy timeout, and gives up at once when
// the read is stopped.
int busyUnlessCancelled(void *timeoutMs, int waits)
{
    constexpr int stepMs = 10;
    if (ReadCancel::requested() || qint64(waits) * stepMs >= *static_cast<const int *>(timeoutMs))
        return 0;
    sqlite3_sleep(stepMs);
    return 1;
}

// The open reads every entity but the deferred ones; a later pass reads
// those its plan names, and for the entities read before the to-one columns
// that lead into them, so that every link is made once and in the order a
// whole read makes it.
bool readRows(const ObjectModel &model, const QString &path, const StoreOptions &options, const QString &identifier,
              const PassPlan &plan, RowSink &sink, const std::function<void(qint64)> &sized, ReadOutcome *outcome,
              Error *error)
{
    Db db;
    int rc = db.openForReading(path, options.sqliteVfs);
    if (rc != SQLITE_OK)
        return setError(error, db.error(path, rc, false));
    sqlite3 *h = db.get();
    // Each table is read once, in key order: a small page cache serves that.
    exec(h, QStringLiteral("PRAGMA cache_size=-256"), path, nullptr, false);
    int busyTimeoutMs = std::max(0, options.sqliteBusyTimeoutMs);
    if (ReadCancel::watched())
        sqlite3_busy_handler(h, busyUnlessCancelled, &busyTimeoutMs);
    else
        sqlite3_busy_timeout(h, busyTimeoutMs);
    // Looked at as the read starts and every so many rows after.
    quint32 rowsRead = 0;
    auto cancelled = [&]() {
        if ((rowsRead++ & 1023) != 0 || !ReadCancel::watched())
            return false;
        StoreReadGate::pass();
        if (!ReadCancel::requested())
            return false;
        setError(error, storeFileError(StoreError::PersistentStoreOperation,
                                       QStringLiteral("The read of “%1” was stopped.").arg(path), path));
        return true;
    };
    StoreInfo info;
    if (!readStoreInfo(h, path, &info, error))
        return false;
    if (info.model != model.name())
        return setError(error, wrongModelError(path, info.model, model.name()));
    if (info.modelVersion > model.version() && !options.ignoreModelVersion)
        return setError(error, newerModelError(path, info.modelVersion, model.version()));
    if (!plan.first && !info.uuid.isEmpty() && info.uuid != identifier)
        return setError(error, notAStoreError(path, QStringLiteral("the file was replaced since it was opened")));
    if (plan.first && !readUserMetadata(h, path, &outcome->user, error))
        return false;
    if (!exec(h, QStringLiteral("BEGIN"), path, error, false))
        return false;
    if (cancelled())
        return false;
    // The version this read sees, fixed by its first look into the file: a
    // later pass over another version than the open's would mix the two.
    if (!exec(h, QStringLiteral("SELECT count(*) FROM sqlite_master"), path, error, false))
        return false;
    outcome->changeCounter = fileChangeCounter(h);
    if (!plan.first && plan.changeCounter && outcome->changeCounter && *plan.changeCounter != *outcome->changeCounter)
        return setError(error, notAStoreError(path, QStringLiteral("the file was changed by another program since it was opened")));
    outcome->uuid = info.uuid;
    outcome->nextKey = info.nextKey;
    if (sized)
        sized(info.nextKey);
    qint64 maxKey = 0;
    std::vector<QVariant> row;

    for (const auto &entityPtr : model.entities()) {
        const EntityDescription *e = entityPtr.get();
        if (e->isAbstract())
            continue;
        // In a later pass, an entity read before gives only the to-one links
        // into the entities read now, for objects it already has.
        const bool linksOnly = !isDeferred(e, plan.now);
        if (isDeferred(e, plan.later))
            continue;
        std::vector<int> ones;
        for (int i : toOneRelationships(e))
            if (!linksOnly || reachesDeferred(e->relationships()[size_t(i)], plan.now))
                ones.push_back(i);
        if (linksOnly && ones.empty())
            continue;
        if (!tableExists(h, e->name(), &rc)) {
            if (rc != SQLITE_OK)
                return setError(error, db.error(path, rc, false));
            continue;
        }
        const QSet<QString> present = tableColumns(h, e->name());
        std::vector<int> attrs;
        if (!linksOnly)
            for (int i : storedAttributes(e))
                if (present.contains(e->attributes()[size_t(i)].name))
                    attrs.push_back(i);
        ones.erase(std::remove_if(ones.begin(), ones.end(),
                                  [&](int i) { return !present.contains(e->relationships()[size_t(i)].name); }),
                   ones.end());
        if (linksOnly && ones.empty())
            continue;
        QStringList cols{QStringLiteral("_pk")};
        for (int i : attrs)
            cols << quoted(e->attributes()[size_t(i)].name);
        for (int i : ones)
            cols << quoted(e->relationships()[size_t(i)].name);
        std::vector<ColumnSharing> sharing(attrs.size());
        // Attributes without a column stay empty in every row.
        row.assign(e->attributes().size(), QVariant());
        Stmt s;
        rc = s.prepare(h, QStringLiteral("SELECT %1 FROM %2 ORDER BY _pk").arg(cols.join(QLatin1Char(',')), quoted(e->name())));
        if (rc != SQLITE_OK)
            return setError(error, db.error(path, rc, false));
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            if (cancelled())
                return false;
            const qint64 key = sqlite3_column_int64(s.get(), 0);
            int col = 1;
            if (linksOnly) {
                if (!sink.existing(e, key))
                    continue; // a row the open refused, or an object deleted and saved since
            } else {
                if (key <= 0 || key > kMaxObjectKey)
                    return setError(error, notAStoreError(path, QStringLiteral("an object key is repeated or invalid")));
                maxKey = std::max(maxKey, key);
                bool damaged = false;
                for (size_t k = 0; k < attrs.size(); ++k, ++col) {
                    QVariant &v = row[size_t(attrs[k])];
                    // Most attributes are empty: an empty value stays as it is.
                    const int type = sqlite3_column_type(s.get(), col);
                    if (type == SQLITE_NULL) {
                        if (v.isValid())
                            v = QVariant();
                        continue;
                    }
                    v = columnValue(s.get(), col, type, e->attributes()[size_t(attrs[k])], &damaged);
                    sharing[k].share(v);
                }
                if (damaged)
                    return setError(error, notAStoreError(path, QStringLiteral("a date of %1 is out of range").arg(e->name())));
                if (!sink.object(e, key, row.data()))
                    return setError(error, notAStoreError(path, QStringLiteral("an object key is repeated or invalid")));
            }
            for (int i : ones) {
                if (sqlite3_column_type(s.get(), col) != SQLITE_NULL)
                    sink.link(i, sqlite3_column_int64(s.get(), col));
                ++col;
            }
        }
        if (rc != SQLITE_DONE)
            return setError(error, db.error(path, rc, false));
    }

    // A join table is read, whole, by the pass that reads its last side.
    auto joinPass = [&](const RelationshipDescription &r) {
        auto touches = [&r](const std::vector<char> &flags) {
            return reachesDeferred(r, flags) || (r.inverse && reachesDeferred(*r.inverse, flags));
        };
        return touches(plan.now) && !touches(plan.later);
    };
    QSet<QString> seenTables;
    for (const auto &entityPtr : model.entities()) {
        for (const RelationshipDescription &r : entityPtr->relationships()) {
            if (!storedInJoinTable(r) || r.entity != entityPtr.get() || seenTables.contains(joinTable(r)) || !joinPass(r))
                continue;
            seenTables.insert(joinTable(r));
            if (!tableExists(h, joinTable(r), &rc)) {
                if (rc != SQLITE_OK)
                    return setError(error, db.error(path, rc, false));
                continue;
            }
            Stmt s;
            rc = s.prepare(h, QStringLiteral("SELECT owner, member FROM %1 ORDER BY owner, position").arg(quoted(joinTable(r))));
            if (rc != SQLITE_OK)
                return setError(error, db.error(path, rc, false));
            while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
                if (cancelled())
                    return false;
                sink.member(&r, sqlite3_column_int64(s.get(), 0), sqlite3_column_int64(s.get(), 1));
            }
            if (rc != SQLITE_DONE)
                return setError(error, db.error(path, rc, false));
        }
    }
    exec(h, QStringLiteral("COMMIT"), path, nullptr, false);
    outcome->maxKey = maxKey;
    return true;
}

} // namespace

bool SQLiteStore::load(ManagedObjectContext &context, Error *error)
{
    return read(context, false, error);
}

bool SQLiteStore::loadDeferred(ManagedObjectContext &context, Error *error)
{
    return read(context, true, error);
}

bool SQLiteStore::read(ManagedObjectContext &context, bool deferredPass, Error *error)
{
    PassPlan plan = deferredPass ? laterPass(context.model(), m_options.deferredEntities, {})
                                 : openingPass(context.model(), m_options.deferredEntities);
    plan.changeCounter = m_changeCounter;
    ContextSink sink(context, plan);
    ReadOutcome outcome;
    auto sized = [&context, deferredPass](qint64 nextKey) {
        // Objects by key: the context's own table of stored objects, sized
        // for the store's keys up front.
        if (!deferredPass)
            ContextAccess::expectKeysBelow(context, nextKey);
    };
    if (!readRows(context.model(), m_path, m_options, m_identifier, plan, sink, sized, &outcome, error))
        return false;
    sink.linkAll();
    m_danglingKeys += sink.danglingKeys();
    finishRead(deferredPass, outcome.maxKey, outcome.nextKey, outcome.uuid, outcome.user);
    if (!deferredPass)
        m_changeCounter = outcome.changeCounter;
    if (deferredPass)
        m_options.deferredEntities.clear();
    return true;
}

void SQLiteStore::finishRead(bool deferredPass, qint64 maxKey, qint64 nextKey, const QString &uuid,
                             const QVariantMap &user)
{
    if (deferredPass) {
        m_nextKey = std::max(m_nextKey, maxKey + 1);
        return;
    }
    m_identifier = uuid.isEmpty() ? RandomSource::shared().uuidString() : uuid;
    m_metadata = user;
    m_nextKey = std::max(nextKey, maxKey + 1);
    m_created = true;
}

PersistentStore::DeferredRowsReader SQLiteStore::deferredRowsReader(std::shared_ptr<const ObjectModel> model,
                                                                   const QStringList &only) const
{
    // Everything the reading needs, copied: it may run while this store
    // changes on its own thread.
    return [shared = std::move(model), path = m_path, options = m_options, identifier = m_identifier,
            counter = m_changeCounter, only]() -> DeferredRows {
        auto detached = std::make_shared<DetachedRows>();
        detached->plan = laterPass(*shared, options.deferredEntities, only);
        detached->plan.changeCounter = counter;
        ReadOutcome outcome;
        Error error;
        if (!readRows(*shared, path, options, identifier, detached->plan, *detached, {}, &outcome, &error))
            return DeferredRows{nullptr, error, {}};
        detached->maxKey = outcome.maxKey;
        return DeferredRows{detached, Error(), stillDeferred(*shared, detached->plan)};
    };
}

PersistentStore::TakeIn SQLiteStore::applyDeferredRows(ManagedObjectContext &context, const DeferredRows &rows,
                                                       size_t steps, Error *error)
{
    if (!rows.rows) {
        setError(error, rows.error);
        return TakeIn::Failed;
    }
    const auto *detached = static_cast<const DetachedRows *>(rows.rows.get());
    switch (detached->applyTo(detached->sinkFor(context), steps)) {
    case DetachedRows::Progress::More:
        return TakeIn::More;
    case DetachedRows::Progress::Refused:
        setError(error, notAStoreError(m_path, QStringLiteral("an object key is repeated or invalid")));
        return TakeIn::Failed;
    case DetachedRows::Progress::Done:
        break;
    }
    finishRead(true, detached->maxKey);
    m_danglingKeys += detached->sinkFor(context).danglingKeys();
    m_options.deferredEntities = rows.stillDeferred;
    return TakeIn::Done;
}

// ---------------------------------------------------------------- save

namespace {

struct Writer {
    sqlite3 *db;
    QString path;
    Error *error;
    QHash<QString, sqlite3_stmt *> cache;

    ~Writer()
    {
        for (sqlite3_stmt *s : cache)
            sqlite3_finalize(s);
    }

    sqlite3_stmt *statement(const QString &sql)
    {
        if (sqlite3_stmt *s = cache.value(sql)) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            return s;
        }
        sqlite3_stmt *s = nullptr;
        const QByteArray u = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &s, nullptr);
        if (rc != SQLITE_OK) {
            setError(error, sqliteError(path, rc, QString::fromUtf8(sqlite3_errmsg(db)), true));
            return nullptr;
        }
        cache.insert(sql, s);
        return s;
    }

    bool step(sqlite3_stmt *s)
    {
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE)
            return setError(error, sqliteError(path, rc, QString::fromUtf8(sqlite3_errmsg(db)), true));
        return true;
    }

    bool fail(const QString &problem)
    {
        return setError(error, storeFileError(StoreError::PersistentStoreSave,
                                              QStringLiteral("The file “%1” could not be saved: %2.")
                                                  .arg(QFileInfo(path).fileName(), problem),
                                              path));
    }

    bool ensureSchema(const ObjectModel &model)
    {
        if (!exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS _vpstore(key TEXT PRIMARY KEY, value)"), path, error)
            || !exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS _vpmetadata(key TEXT PRIMARY KEY, value BLOB)"), path,
                     error))
            return false;
        for (const auto &entityPtr : model.entities()) {
            const EntityDescription *e = entityPtr.get();
            if (!e->isAbstract()) {
                QStringList cols{QStringLiteral("_pk INTEGER PRIMARY KEY")};
                for (int i : storedAttributes(e))
                    cols << quoted(e->attributes()[size_t(i)].name) + QLatin1Char(' ')
                            + QLatin1String(columnType(e->attributes()[size_t(i)].type));
                for (int i : toOneRelationships(e))
                    cols << quoted(e->relationships()[size_t(i)].name) + QStringLiteral(" INTEGER");
                if (!exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1(%2)").arg(quoted(e->name()), cols.join(QLatin1Char(','))),
                          path, error))
                    return false;
                const QSet<QString> present = tableColumns(db, e->name());
                for (int i : storedAttributes(e)) {
                    const auto &a = e->attributes()[size_t(i)];
                    if (!present.contains(a.name)
                        && !exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                         .arg(quoted(e->name()), quoted(a.name), QLatin1String(columnType(a.type))),
                                 path, error))
                        return false;
                }
                for (int i : toOneRelationships(e)) {
                    const auto &r = e->relationships()[size_t(i)];
                    if (!present.contains(r.name)
                        && !exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER").arg(quoted(e->name()), quoted(r.name)),
                                 path, error))
                        return false;
                }
            }
            for (const RelationshipDescription &r : e->relationships()) {
                if (!storedInJoinTable(r) || r.entity != e)
                    continue;
                if (!exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1(owner INTEGER NOT NULL, member INTEGER NOT NULL, position INTEGER NOT NULL)")
                                  .arg(quoted(joinTable(r))),
                          path, error)
                    || !exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(owner)")
                                     .arg(quoted(joinTable(r) + QStringLiteral("_owner")), quoted(joinTable(r))),
                             path, error))
                    return false;
            }
        }
        return true;
    }

    // The insert statements and column lists of each entity, made once per
    // save. New rows of an entity go in batches, many rows to a statement:
    // a large save (millions of memberships) spends most of its time on each
    // statement's start and end and on seeking the table's end afresh.
    struct InsertPlan {
        std::vector<int> attrs, ones;
        int rowsPerBatch = 1;
        sqlite3_stmt *one = nullptr, *batch = nullptr; // owned by the cache
        std::vector<ManagedObject *> pending;
    };
    QHash<const EntityDescription *, InsertPlan> plans;
    // Parameters of one statement, well below SQLite's own limit.
    static constexpr int MaxParameters = 8000;
    static constexpr int MaxBatchRows = 64;

    InsertPlan &plan(const EntityDescription *e)
    {
        auto it = plans.find(e);
        if (it != plans.end())
            return *it;
        InsertPlan p;
        p.attrs = storedAttributes(e);
        p.ones = toOneRelationships(e);
        const int columns = int(1 + p.attrs.size() + p.ones.size());
        p.rowsPerBatch = std::clamp(MaxParameters / columns, 1, MaxBatchRows);
        p.pending.reserve(size_t(p.rowsPerBatch));
        return *plans.insert(e, std::move(p));
    }

    // "INSERT INTO entity(columns) VALUES (?1,…),(…)" for the given rows.
    QString insertSQL(const EntityDescription *e, const InsertPlan &p, int rows) const
    {
        QStringList cols{QStringLiteral("_pk")};
        for (int i : p.attrs)
            cols << quoted(e->attributes()[size_t(i)].name);
        for (int i : p.ones)
            cols << quoted(e->relationships()[size_t(i)].name);
        QStringList tuples;
        int n = 0;
        for (int r = 0; r < rows; ++r) {
            QStringList params;
            for (qsizetype c = 0; c < cols.size(); ++c)
                params << QStringLiteral("?%1").arg(++n);
            tuples << QLatin1Char('(') + params.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        return QStringLiteral("INSERT INTO %1(%2) VALUES %3")
            .arg(quoted(e->name()), cols.join(QLatin1Char(',')), tuples.join(QLatin1Char(',')));
    }

    // Binds the object's key to parameter `first`, then the given attributes
    // and to-one targets (a deleted or missing target as NULL) after it, in
    // order. The texts bound stay in `keep` until the statement has run.
    bool bindRow(sqlite3_stmt *s, ManagedObject *o, const std::vector<int> &attrs, const std::vector<int> &ones,
                 int first = 1)
    {
        const EntityDescription *e = o->entity();
        sqlite3_bind_int64(s, first, ContextAccess::key(o));
        int p = first;
        QString problem;
        for (int i : attrs)
            if (!bindValue(s, ++p, e->attributes()[size_t(i)], o->attributeValueAt(i), &problem, &keep))
                return fail(problem.isEmpty() ? QStringLiteral("a value cannot be stored") : problem);
        if (ones.empty())
            return true;
        const auto &rels = ContextAccess::relations(o);
        for (int i : ones) {
            ManagedObject *t = rels[size_t(i)].one;
            ++p;
            if (t && !t->isDeleted())
                sqlite3_bind_int64(s, p, ContextAccess::key(t));
            else
                sqlite3_bind_null(s, p);
        }
        return true;
    }

    // Writes the pending rows of the entity: full batches in one statement,
    // fewer row by row.
    bool flush(const EntityDescription *e, InsertPlan &pl)
    {
        if (pl.pending.empty())
            return true;
        const bool full = int(pl.pending.size()) == pl.rowsPerBatch && pl.rowsPerBatch > 1;
        sqlite3_stmt *&made = full ? pl.batch : pl.one;
        if (!made && !(made = statement(insertSQL(e, pl, full ? pl.rowsPerBatch : 1))))
            return false;
        const int columns = int(1 + pl.attrs.size() + pl.ones.size());
        bool ok = true;
        if (full) {
            sqlite3_reset(made);
            for (size_t r = 0; ok && r < pl.pending.size(); ++r)
                ok = bindRow(made, pl.pending[r], pl.attrs, pl.ones, int(r) * columns + 1);
            ok = ok && step(made);
        } else {
            for (ManagedObject *o : pl.pending) {
                sqlite3_reset(made);
                ok = bindRow(made, o, pl.attrs, pl.ones) && step(made);
                keep.clear();
                if (!ok)
                    break;
            }
        }
        keep.clear();
        pl.pending.clear();
        return ok;
    }

    // Writes the rows still pending, of every entity.
    bool flushAll()
    {
        for (auto it = plans.begin(); it != plans.end(); ++it)
            if (!flush(it.key(), it.value()))
                return false;
        return true;
    }

    // The object's row joins its entity's batch; its members in join tables
    // are written at once, in the order the objects come.
    bool insertObject(ManagedObject *o)
    {
        const EntityDescription *e = o->entity();
        InsertPlan &pl = plan(e);
        pl.pending.push_back(o);
        if (int(pl.pending.size()) >= pl.rowsPerBatch && !flush(e, pl))
            return false;
        const auto &rels = ContextAccess::relations(o);
        for (size_t i = 0; i < e->relationships().size(); ++i)
            if (storedInJoinTable(e->relationships()[i]) && !rels[i].many.isEmpty()
                && !writeMembers(o, e->relationships()[i], rels[i].many, false))
                return false;
        return true;
    }

    // The member statements of each join table, made once per save.
    QHash<const RelationshipDescription *, sqlite3_stmt *> memberInserts{}, memberClears{};
    // The texts and blobs bound to the row being written.
    std::vector<QByteArray> keep{};

    sqlite3_stmt *memberStatement(QHash<const RelationshipDescription *, sqlite3_stmt *> &made,
                                  const RelationshipDescription &r, const char *pattern)
    {
        auto it = made.find(&r);
        if (it != made.end()) {
            sqlite3_reset(*it);
            sqlite3_clear_bindings(*it);
            return *it;
        }
        sqlite3_stmt *s = statement(QString::fromLatin1(pattern).arg(quoted(joinTable(r))));
        if (s)
            made.insert(&r, s);
        return s;
    }

    // Removes the rows of o from the join table of r.
    bool clearMembers(ManagedObject *o, const RelationshipDescription &r)
    {
        sqlite3_stmt *d = memberStatement(memberClears, r, "DELETE FROM %1 WHERE owner=?1");
        if (!d)
            return false;
        sqlite3_bind_int64(d, 1, ContextAccess::key(o));
        return step(d);
    }

    bool writeMembers(ManagedObject *o, const RelationshipDescription &r, const QList<ManagedObject *> &members, bool clear)
    {
        if (clear && !clearMembers(o, r))
            return false;
        sqlite3_stmt *s = memberStatement(memberInserts, r, "INSERT INTO %1(owner, member, position) VALUES (?1, ?2, ?3)");
        if (!s)
            return false;
        int position = 0;
        for (ManagedObject *m : members) {
            if (m->isDeleted())
                continue;
            sqlite3_reset(s);
            sqlite3_bind_int64(s, 1, ContextAccess::key(o));
            sqlite3_bind_int64(s, 2, ContextAccess::key(m));
            sqlite3_bind_int64(s, 3, position++);
            if (!step(s))
                return false;
        }
        return true;
    }

    bool updateObject(ManagedObject *o)
    {
        const EntityDescription *e = o->entity();
        const bool known = ContextAccess::hasCommittedValues(o);
        const auto *oldRels = ContextAccess::committedRelations(o);
        // Relationships unchanged since the read have nothing to write: the
        // deferred rows they may lead to are not read for them.
        const auto &rels = known && !ContextAccess::relationsChanged(o) ? ContextAccess::slotsAsRead(o)
                                                                        : ContextAccess::relations(o);
        std::vector<int> attrs, ones;
        for (int i : storedAttributes(e)) {
            const QVariant now = o->attributeValueAt(i);
            const QVariant was = known ? ContextAccess::committedAttribute(o, i) : QVariant();
            if (!known || now.metaType() != was.metaType() || !valuesEqual(now, was))
                attrs.push_back(i);
        }
        for (int i : toOneRelationships(e))
            if (!oldRels || (*oldRels)[size_t(i)].one != rels[size_t(i)].one)
                ones.push_back(i);
        // A to-one whose target was deleted in this save is cleared as well.
        for (int i : toOneRelationships(e))
            if (rels[size_t(i)].one && rels[size_t(i)].one->isDeleted()
                && std::find(ones.begin(), ones.end(), i) == ones.end())
                ones.push_back(i);
        if (!attrs.empty() || !ones.empty()) {
            QStringList sets;
            int n = 1;
            for (int i : attrs)
                sets << quoted(e->attributes()[size_t(i)].name) + QStringLiteral("=?%1").arg(++n);
            for (int i : ones)
                sets << quoted(e->relationships()[size_t(i)].name) + QStringLiteral("=?%1").arg(++n);
            sqlite3_stmt *s = statement(QStringLiteral("UPDATE %1 SET %2 WHERE _pk=?1").arg(quoted(e->name()), sets.join(QLatin1Char(','))));
            if (!s)
                return false;
            const bool ok = bindRow(s, o, attrs, ones) && step(s);
            keep.clear();
            if (!ok)
                return false;
        }
        for (size_t i = 0; i < e->relationships().size(); ++i) {
            const auto &r = e->relationships()[i];
            if (!storedInJoinTable(r))
                continue;
            bool differs = !oldRels || (*oldRels)[i].many != rels[i].many;
            for (ManagedObject *m : rels[i].many)
                differs = differs || m->isDeleted();
            if (differs && !writeMembers(o, r, rels[i].many, true))
                return false;
        }
        return true;
    }

    bool deleteObject(ManagedObject *o)
    {
        const EntityDescription *e = o->entity();
        sqlite3_stmt *s = statement(QStringLiteral("DELETE FROM %1 WHERE _pk=?1").arg(quoted(e->name())));
        if (!s)
            return false;
        sqlite3_bind_int64(s, 1, ContextAccess::key(o));
        if (!step(s))
            return false;
        for (const auto &r : e->relationships())
            if (storedInJoinTable(r) && !clearMembers(o, r))
                return false;
        return true;
    }
};

} // namespace

bool SQLiteStore::save(ManagedObjectContext &context, const StoreSaveRequest &request, Error *error)
{
    const bool existed = fileExists();
    if (existed) {
        // Never write into a file that is not one of our stores.
        Db probe;
        int rc = probe.openForReading(m_path, m_options.sqliteVfs);
        if (rc != SQLITE_OK)
            return setError(error, probe.error(m_path, rc, false));
        StoreInfo info;
        if (!readStoreInfo(probe.get(), m_path, &info, error))
            return false;
        if (info.model != context.model().name())
            return setError(error, wrongModelError(m_path, info.model, context.model().name()));
    }
    const QString journalMode = m_options.sqliteJournalMode.isEmpty() ? QStringLiteral("DELETE")
                                                                       : m_options.sqliteJournalMode.toUpper();
    if (!allowedJournalMode(journalMode))
        return setError(error, storeFileError(StoreError::PersistentStoreSave,
                                              QStringLiteral("“%1” is not an SQLite journal mode that keeps the file "
                                                             "whole when a save is cut off.")
                                                  .arg(m_options.sqliteJournalMode),
                                              m_path));
    // A book holds people's addresses: a new file is made 0600 before SQLite
    // writes into it (its journal takes the file's mode).
    if (!existed)
        createPrivateFile(m_path);
    Db db;
    int rc = db.open(m_path, true, m_options.sqliteVfs);
    if (rc != SQLITE_OK)
        return setError(error, db.error(m_path, rc, true));
    sqlite3 *h = db.get();
    sqlite3_busy_timeout(h, std::max(0, m_options.sqliteBusyTimeoutMs));
    if (!durableJournal(h, m_path, journalMode, error))
        return false;
    if (!exec(h, QStringLiteral("BEGIN IMMEDIATE"), m_path, error))
        return false;
    Writer w{h, m_path, error, {}, {}};
    auto fail = [&]() {
        exec(h, QStringLiteral("ROLLBACK"), m_path, nullptr);
        return false;
    };
    if (!m_schemaChecked || !existed) {
        if (!w.ensureSchema(context.model()))
            return fail();
    }
    if (!setInfo(h, m_path, "format", kStoreFormatVersion, error) || !setInfo(h, m_path, "uuid", m_identifier, error)
        || !setInfo(h, m_path, "model", context.model().name(), error)
        || !setInfo(h, m_path, "modelVersion", context.model().version(), error)
        || !setInfo(h, m_path, "nextKey", m_nextKey, error))
        return fail();
    if (!existed && m_created) {
        // The file was removed or moved away after it was read: write the
        // whole graph again rather than only the changes.
        for (ManagedObject *o : request.all)
            if (!w.insertObject(o))
                return fail();
        if (!w.flushAll())
            return fail();
    } else {
        for (ManagedObject *o : request.deleted)
            if (!w.deleteObject(o))
                return fail();
        for (ManagedObject *o : request.inserted)
            if (!w.insertObject(o))
                return fail();
        if (!w.flushAll())
            return fail();
        for (ManagedObject *o : request.updated)
            if (!w.updateObject(o))
                return fail();
    }
    if (request.metadataChanged && !writeUserMetadata(h, m_path, request.metadata, error))
        return fail();
    if (!exec(h, QStringLiteral("COMMIT"), m_path, error))
        return fail();
    // The version this save made is the one later reads of deferred rows see.
    m_changeCounter = fileChangeCounter(h);
    makePrivateFile(m_path); // a file of an earlier run may still be readable by others
    m_schemaChecked = true;
    return true;
}

} // namespace vp
