// The binary store: the whole graph in one file of our own format, written
// atomically (a temporary file renamed over the old one) on every save.
//
//   "VPBSTORE"                  8 bytes
//   u32 format                  the layout number (1)
//   u32 header length, header   a dictionary in the binary value form (ValueCodec.h):
//                               "uuid", "model", "modelVersion", "nextKey",
//                               "metadata" (the user metadata)
//   u32 graph length, graph:
//     u32 entity count, per entity:
//       text name, u32 attribute count, attribute names (text),
//       u32 to-one count, names, u32 to-many count, names,
//       u32 object count, per object:
//         i64 key, one value per attribute, one i64 key per to-one (0: none),
//         per to-many: u32 count and the members' keys (in order)
//   u64 FNV-1a hash of every byte before it
//
// The metadata comes first so it can be read without the graph. Names are
// stored with the records, so a file of an older model reads its attributes
// by name; unknown names are skipped.
#include "StoreBackends.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/PrivateFiles.h"

#include "ContextAccess.h"
#include "Platform/Store/StoreErrors.h"
#include "ValueCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstring>

namespace vp {

namespace {

// Both assemble and splitFile use this hash, so a change here makes every existing file fail its
// check. Unsigned arithmetic wraps modulo 2^64, which the algorithm relies on; an empty range
// returns the starting constant.
quint64 fnv1a(const char *p, qsizetype n)
{
    quint64 h = 14695981039346656037ull;
    for (qsizetype i = 0; i < n; ++i) {
        // char may be signed: without the cast a byte such as 0xff would be sign-extended and flip
        // the upper 56 bits of h as well.
        h ^= quint8(p[i]);
        h *= 1099511628211ull;
    }
    return h;
}

// These defaults hold only until parseHeader has run: it assigns every field, so a nextKey missing
// from the file arrives as 0, not 1.
struct Header {
    QString uuid;
    QString model;
    int modelVersion = 0;
    qint64 nextKey = 1;
    QVariantMap metadata;
};

// Reads magic, format and header from the start of data (which may be only
// the first part of the file). *headerEnd is where the graph length starts.
bool parseHeader(const QByteArray &data, const QString &path, Header *out, qsizetype *headerEnd, Error *error)
{
    // 16 bytes are the magic, the format and the header length. The size is tested first so that
    // memcmp stays inside data; an empty or very short file therefore gets the same error as a
    // foreign one.
    if (data.size() < 16 || std::memcmp(data.constData(), kBinaryStoreMagic, 8) != 0)
        return setError(error, notAStoreError(path));
    codec::Reader r(data.constData() + 8, data.size() - 8);
    quint32 format = 0, headerLength = 0;
    if (!r.readU32(&format) || !r.readU32(&headerLength))
        return setError(error, notAStoreError(path, QStringLiteral("the file is truncated")));
    // Layout numbers start at 1, so a zero means the file is no store. Anything from 1 to
    // kStoreFormatVersion is accepted, and a higher number gets an error of its own.
    if (format == 0)
        return setError(error, notAStoreError(path));
    if (format > quint32(kStoreFormatVersion))
        return setError(error, newerFormatError(path));
    // Callers that read only the start of the file must pass at least 16 + headerLength bytes.
    // With a header of 200 bytes, data must hold 216, and *headerEnd becomes 216.
    if (qsizetype(headerLength) > r.remaining())
        return setError(error, notAStoreError(path, QStringLiteral("the file is truncated")));
    const QByteArray headerBytes(data.constData() + 16, qsizetype(headerLength));
    bool ok = false;
    const QVariant header = codec::decode(headerBytes, &ok);
    // A value of another type could decode without trouble, and toMap would then give an empty map
    // that looks like a header with every field missing.
    if (!ok || header.metaType().id() != QMetaType::QVariantMap)
        return setError(error, notAStoreError(path, QStringLiteral("the header is damaged")));
    const QVariantMap h = header.toMap();
    // A missing key is no error: it yields an empty string, 0 or an empty map. Callers must cope,
    // as load does when it makes a new uuid for an empty one.
    out->uuid = h.value(QStringLiteral("uuid")).toString();
    out->model = h.value(QStringLiteral("model")).toString();
    out->modelVersion = h.value(QStringLiteral("modelVersion")).toInt();
    out->nextKey = h.value(QStringLiteral("nextKey")).toLongLong();
    out->metadata = h.value(QStringLiteral("metadata")).toMap();
    *headerEnd = 16 + qsizetype(headerLength);
    return true;
}

// The counterpart of parseHeader. The key strings must match those looked up there, since a
// differing one would silently read back as a default.
QByteArray headerBytes(const Header &h)
{
    QVariantMap m;
    m.insert(QStringLiteral("uuid"), h.uuid);
    m.insert(QStringLiteral("model"), h.model);
    m.insert(QStringLiteral("modelVersion"), qint64(h.modelVersion));
    m.insert(QStringLiteral("nextKey"), h.nextKey);
    m.insert(QStringLiteral("metadata"), h.metadata);
    return codec::encode(m);
}

// Only a failed open carries an openError to translate; any other failure is reported as an
// unknown read error. *out is assigned on success only.
bool readWholeFile(const QString &path, QByteArray *out, Error *error)
{
    FileIO::ReadResult r = FileIO::readWhole(path);
    if (!r.ok())
        return setError(error, storeFileError(r.status == FileIO::ReadStatus::CannotOpen ? fileErrorCode(r.openError)
                                                                                        : FileReadUnknownError,
                                              QStringLiteral("ファイル“%1”を読み込めません: %2")
                                                  .arg(QFileInfo(path).fileName(), FileIO::readProblem(r)),
                                              path));
    *out = std::move(r.bytes);
    return true;
}

// The one way to disk for both save and writeMetadata. Messages name the path the caller gave,
// while the resolved target is what is written and made private.
bool writeFile(const QString &path, const QByteArray &content, Error *error)
{
    // A new file beside the old one, synced and renamed over it: a save cut
    // off at any moment leaves the old file or the new one.
    QString problem;
    // A link the user put at the file's name leads the save to its file,
    // where the kernel's rule for links would follow it.
    const QString target = FileIO::outputTarget(path, &problem);
    if (target.isEmpty())
        return setError(error, storeFileError(FileWriteNoPermissionError, problem, path));
    if (!FileIO::writeAtomically(target, content, &problem)) {
        // An atomic write has to create a file in the folder, so the folder's permission, not that
        // of the old file, decides which error code fits.
        const QFileInfo folder(QFileInfo(target).absolutePath());
        return setError(error, storeFileError(folder.isWritable() ? FileWriteUnknownError : FileWriteNoPermissionError,
                                              QStringLiteral("ファイル“%1”を保存できません: %2")
                                                  .arg(QFileInfo(path).fileName(), problem),
                                              path));
    }
    // A design may hold addressees and pictures: readable by the user alone.
    makePrivateFile(target);
    return true;
}

// Lays out the complete file in memory. With a 200-byte header and a 1000-byte graph the result is
// 16 + 200 + 4 + 1000 + 8 = 1228 bytes, the sum splitFile checks.
QByteArray assemble(const Header &h, const QByteArray &graph)
{
    codec::Writer w;
    // out refers to the writer's own buffer, so the raw appends and the writeU32 calls land in one
    // sequence. A copy here would separate them.
    QByteArray &out = w.data();
    out.append(kBinaryStoreMagic, 8);
    w.writeU32(quint32(kStoreFormatVersion));
    const QByteArray hb = headerBytes(h);
    w.writeU32(quint32(hb.size()));
    out.append(hb);
    w.writeU32(quint32(graph.size()));
    out.append(graph);
    // Taken after everything else is in place and before its own bytes are appended, because the
    // hash covers all that precedes it and not itself.
    const quint64 hash = fnv1a(out.constData(), out.size());
    // Low byte first, whatever the byte order of the machine: 0x0102030405060708 is stored as 08
    // 07 06 05 04 03 02 01. splitFile rebuilds it in the same order.
    for (int i = 0; i < 8; ++i)
        out.append(char((hash >> (8 * i)) & 0xff));
    return out;
}

// Checks the hash and gives the graph bytes.
bool splitFile(const QByteArray &data, const QString &path, Header *h, QByteArray *graph, Error *error)
{
    qsizetype at = 0;
    if (!parseHeader(data, path, h, &at, error))
        return false;
    // Room for the graph length (4) and the hash (8). This keeps the four-byte reader below inside
    // data, which is why the result of its readU32 is not tested.
    if (data.size() < at + 4 + 8)
        return setError(error, notAStoreError(path, QStringLiteral("the file is truncated")));
    codec::Reader r(data.constData() + at, 4);
    quint32 graphLength = 0;
    r.readU32(&graphLength);
    // The size must match exactly, so surplus bytes are refused as well as missing ones. The
    // length is widened before the addition so that the sum is not taken in 32 bits.
    if (data.size() != at + 4 + qsizetype(graphLength) + 8)
        return setError(error, notAStoreError(path, QStringLiteral("the file is truncated")));
    const qsizetype end = at + 4 + qsizetype(graphLength);
    quint64 stored = 0;
    for (int i = 0; i < 8; ++i)
        stored |= quint64(quint8(data[end + i])) << (8 * i);
    // The graph is handed out only after the hash agrees. *h is already filled by then, so callers
    // must not use it when this returns false.
    if (stored != fnv1a(data.constData(), end))
        return setError(error, notAStoreError(path, QStringLiteral("the file is damaged")));
    *graph = QByteArray(data.constData() + at + 4, qsizetype(graphLength));
    return true;
}

} // namespace

// Reads the first 16 bytes and the header, however large the graph is. The hash spans the whole
// file and is therefore not checked here.
Result<QVariantMap> BinaryStore::readMetadata(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return storeFileError(fileErrorCode(f.error()),
                              QStringLiteral("The file “%1” cannot be read.").arg(QFileInfo(path).fileName()), path);
    QByteArray start = f.read(16);
    // The header length sits at offset 12, after magic and format. A shorter file skips this step
    // and parseHeader reports it.
    if (start.size() == 16) {
        codec::Reader r(start.constData() + 12, 4);
        quint32 headerLength = 0;
        r.readU32(&headerLength);
        // The magic has not been checked yet, so the length may be any number. One that exceeds
        // the file is not read, and parseHeader then finds too few bytes and returns the error.
        if (qint64(headerLength) <= f.size() - 16)
            start += f.read(qint64(headerLength));
    }
    Header h;
    qsizetype end = 0;
    Error error;
    if (!parseHeader(start, path, &h, &end, &error))
        return error;
    return withStoreKeys(h.metadata, QStringLiteral("Binary"), h.uuid, h.model, h.modelVersion);
}

// The whole file is rewritten, since a header of another length moves the graph and the hash
// covers both. The graph bytes are carried over undecoded, so no model is needed.
bool BinaryStore::writeMetadata(const QString &path, const QVariantMap &metadata, Error *error)
{
    QByteArray data;
    if (!readWholeFile(path, &data, error))
        return false;
    Header h;
    QByteArray graph;
    if (!splitFile(data, path, &h, &graph, error))
        return false;
    // Only the metadata is replaced; uuid, model, model version and nextKey stay as read from the
    // file.
    h.metadata = withoutStoreKeys(metadata);
    return writeFile(path, assemble(h, graph), error);
}

// Works in two passes. The first creates the objects with their attributes and notes relationships
// as keys; the second connects them, because a key may point to an object that comes later in the
// file.
bool BinaryStore::load(ManagedObjectContext &context, Error *error)
{
    const ObjectModel &model = context.model();
    QByteArray data;
    if (!readWholeFile(m_path, &data, error))
        return false;
    Header h;
    QByteArray graph;
    if (!splitFile(data, m_path, &h, &graph, error))
        return false;
    // The model name must match exactly. An older model version is accepted and matched by name
    // below; a newer one is refused unless the options say otherwise.
    if (h.model != model.name())
        return setError(error, wrongModelError(m_path, h.model, model.name()));
    if (h.modelVersion > model.version() && !m_options.ignoreModelVersion)
        return setError(error, newerModelError(m_path, h.modelVersion, model.version()));

    auto damaged = [&]() { return setError(error, notAStoreError(m_path, QStringLiteral("the object records are damaged"))); };
    codec::Reader r(graph);
    struct PendingOne {
        ManagedObject *object;
        int relation;
        qint64 key;
    };
    struct PendingMany {
        ManagedObject *object;
        int relation;
        std::vector<qint64> keys;
    };
    std::vector<PendingOne> ones;
    std::vector<PendingMany> manys;
    QHash<qint64, ManagedObject *> byKey;
    std::vector<QVariant> row;
    qint64 maxKey = 0;

    auto readNames = [&](QStringList *names) {
        quint32 n = 0;
        // Every name takes up at least one byte, so a count above the bytes left must be damage.
        // Testing it first bounds the loop; the entity and object counts below are tested the same
        // way.
        if (!r.readU32(&n) || qsizetype(n) > r.remaining())
            return false;
        for (quint32 i = 0; i < n; ++i) {
            QString s;
            if (!r.readText(&s))
                return false;
            *names << s;
        }
        return true;
    };
    quint32 entityCount = 0;
    if (!r.readU32(&entityCount) || qsizetype(entityCount) > r.remaining())
        return damaged();
    for (quint32 ei = 0; ei < entityCount; ++ei) {
        QString name;
        QStringList attrNames, oneNames, manyNames;
        if (!r.readText(&name) || !readNames(&attrNames) || !readNames(&oneNames) || !readNames(&manyNames))
            return damaged();
        // Null for an entity the model no longer has. Its records are still read in full, as that
        // is the only way to reach the next entity.
        const EntityDescription *e = model.entity(name);
        quint32 objectCount = 0;
        if (!r.readU32(&objectCount) || qsizetype(objectCount) > r.remaining())
            return damaged();
        // Map each column of the file to its index in the model, with -1 for read and drop. If the
        // file lists a, b, c and the model has c at 0 and a at 1, attrIndex is 1, -1, 0.
        std::vector<int> attrIndex, oneIndex, manyIndex;
        for (const QString &n : attrNames)
            attrIndex.push_back(e ? e->attributeIndex(n) : -1);
        for (const QString &n : oneNames) {
            const int i = e ? e->relationshipIndex(n) : -1;
            // A relationship that has changed between to-one and to-many since the file was
            // written is dropped too.
            oneIndex.push_back(i >= 0 && !e->relationships()[size_t(i)].toMany ? i : -1);
        }
        for (const QString &n : manyNames) {
            const int i = e ? e->relationshipIndex(n) : -1;
            manyIndex.push_back(i >= 0 && e->relationships()[size_t(i)].toMany ? i : -1);
        }
        for (quint32 oi = 0; oi < objectCount; ++oi) {
            qint64 key = 0;
            // Keys must be positive because 0 stands for no target, and one already held by a
            // loaded object is refused, since byKey could not tell the two apart.
            if (!r.readI64(&key) || key <= 0 || key > kMaxObjectKey || byKey.contains(key))
                return damaged();
            const bool made = e && !e->isAbstract();
            // The values first, so that the object is made with them at once.
            if (made)
                row.assign(e->attributes().size(), QVariant());
            // Each value is read even if no object is made, to keep the reader in step. Attributes
            // the file lacks keep the null set in row.
            for (size_t i = 0; i < attrIndex.size(); ++i) {
                QVariant v;
                if (!r.read(&v))
                    return damaged();
                if (made && attrIndex[i] >= 0) {
                    const AttributeDescription &a = e->attributes()[size_t(attrIndex[i])];
                    bool ok = true;
                    // A value that cannot be converted to the attribute's present type becomes
                    // null instead of failing the load.
                    QVariant c = a.coerce(v, &ok);
                    row[size_t(attrIndex[i])] = ok ? std::move(c) : QVariant();
                }
            }
            ManagedObject *o = made ? ContextAccess::makeLoadedObject(context, e, key, row.data()) : nullptr;
            if (o)
                byKey.insert(key, o);
            // Skipped records count as well, so their keys are not given to new objects later.
            maxKey = std::max(maxKey, key);
            for (size_t i = 0; i < oneIndex.size(); ++i) {
                qint64 target = 0;
                if (!r.readI64(&target))
                    return damaged();
                if (o && oneIndex[i] >= 0 && target > 0)
                    ones.push_back({o, oneIndex[i], target});
            }
            for (size_t i = 0; i < manyIndex.size(); ++i) {
                quint32 n = 0;
                // Each member key takes 8 bytes, so 5 members need 40 bytes left. The test comes
                // before reserve, which would otherwise allocate for whatever count a damaged file
                // claims.
                if (!r.readU32(&n) || qsizetype(n) * 8 > r.remaining())
                    return damaged();
                PendingMany pm{o, manyIndex[i], {}};
                pm.keys.reserve(n);
                for (quint32 k = 0; k < n; ++k) {
                    qint64 member = 0;
                    if (!r.readI64(&member))
                        return damaged();
                    pm.keys.push_back(member);
                }
                if (o && manyIndex[i] >= 0)
                    manys.push_back(std::move(pm));
            }
        }
    }
    // Bytes left over mean that the counts and the records disagree.
    if (!r.atEnd())
        return damaged();
    // A key without a loaded object, or with one of the wrong entity for this relationship, leaves
    // the relationship empty and is no error.
    for (const PendingOne &p : ones) {
        ManagedObject *t = byKey.value(p.key);
        if (t && t->entity()->isKindOfEntity(p.object->entity()->relationships()[size_t(p.relation)].destination))
            ContextAccess::relations(p.object)[size_t(p.relation)].one = t;
    }
    for (const PendingMany &p : manys) {
        const auto *dest = p.object->entity()->relationships()[size_t(p.relation)].destination;
        auto &many = ContextAccess::relations(p.object)[size_t(p.relation)].many;
        // Members are appended in file order, which keeps the stored order; a repeated key is
        // added once.
        for (qint64 k : p.keys) {
            ManagedObject *t = byKey.value(k);
            if (t && t->entity()->isKindOfEntity(dest) && !many.contains(t))
                many.append(t);
        }
    }
    m_identifier = h.uuid.isEmpty() ? RandomSource::shared().uuidString() : h.uuid;
    m_metadata = h.metadata;
    if (h.nextKey > kMaxObjectKey)
        return damaged();
    // The next key must lie above every key in the file, even if the header says less: with 5 in
    // the header and 9 as the highest key, it becomes 10.
    m_nextKey = std::max(h.nextKey, maxKey + 1);
    m_created = true;
    return true;
}

// Checks the file about to be replaced, then builds all records in memory. The disk is touched
// only by the last call, so an earlier failure leaves the old file as it was.
bool BinaryStore::save(ManagedObjectContext &context, const StoreSaveRequest &request, Error *error)
{
    if (fileExists()) {
        // Never replace a file that is not a store of this model.
        QByteArray head;
        QFile f(m_path);
        if (f.open(QIODevice::ReadOnly)) {
            head = f.read(16);
            // With fewer than 16 bytes the reader gets length 0, so readU32 fails and nothing more
            // is read. A file that cannot be opened leaves head empty, and parseHeader then stops
            // the save.
            codec::Reader hr(head.constData() + (head.size() >= 16 ? 12 : 0), head.size() >= 16 ? 4 : 0);
            quint32 headerLength = 0;
            if (hr.readU32(&headerLength) && qint64(headerLength) <= f.size() - 16)
                head += f.read(qint64(headerLength));
        }
        Header existing;
        qsizetype end = 0;
        if (!parseHeader(head, m_path, &existing, &end, error))
            return false;
        if (existing.model != context.model().name())
            return setError(error, wrongModelError(m_path, existing.model, context.model().name()));
    }
    // Group the objects by entity, in the model's order.
    const ObjectModel &model = context.model();
    // Indexed by the entity's index(), which must be its position in model.entities(), because the
    // loop below looks the entity up by that position.
    std::vector<std::vector<ManagedObject *>> byEntity(model.entities().size());
    for (ManagedObject *o : request.all)
        byEntity[size_t(o->entity()->index())].push_back(o);
    codec::Writer w;
    // Must count exactly the entities the loop below does not skip, or load would run out of step
    // with the records.
    w.writeU32(quint32(std::count_if(byEntity.begin(), byEntity.end(), [](const auto &v) { return !v.empty(); })));
    for (size_t ei = 0; ei < byEntity.size(); ++ei) {
        if (byEntity[ei].empty())
            continue;
        const EntityDescription *e = model.entities()[ei].get();
        // These lists fix the column order for both the names and each object's values. Transient
        // attributes are in neither.
        std::vector<int> attrs, ones, manys;
        for (size_t i = 0; i < e->attributes().size(); ++i)
            if (!e->attributes()[i].transient)
                attrs.push_back(int(i));
        for (size_t i = 0; i < e->relationships().size(); ++i)
            (e->relationships()[i].toMany ? manys : ones).push_back(int(i));
        w.writeText(e->name());
        w.writeU32(quint32(attrs.size()));
        for (int i : attrs)
            w.writeText(e->attributes()[size_t(i)].name);
        w.writeU32(quint32(ones.size()));
        for (int i : ones)
            w.writeText(e->relationships()[size_t(i)].name);
        w.writeU32(quint32(manys.size()));
        for (int i : manys)
            w.writeText(e->relationships()[size_t(i)].name);
        w.writeU32(quint32(byEntity[ei].size()));
        for (ManagedObject *o : byEntity[ei]) {
            w.writeI64(ContextAccess::key(o));
            // A value the codec cannot write ends the save with an error that names the entity and
            // the attribute.
            for (int i : attrs)
                if (!w.write(o->attributeValueAt(i)))
                    return setError(error, storeFileError(StoreError::PersistentStoreSave,
                                                          QStringLiteral("The value of %1.%2 cannot be stored.")
                                                              .arg(e->name(), e->attributes()[size_t(i)].name),
                                                          m_path));
            const auto &rels = ContextAccess::relations(o);
            for (int i : ones) {
                ManagedObject *t = rels[size_t(i)].one;
                // A target marked deleted is written as 0, so the file holds no key for an object
                // that is going away.
                w.writeI64(t && !t->isDeleted() ? ContextAccess::key(t) : 0);
            }
            for (int i : manys) {
                // The count precedes the keys and must leave out deleted members, so the keys are
                // gathered first: three members with one deleted give the count 2 and two keys.
                std::vector<qint64> keys;
                for (ManagedObject *m : rels[size_t(i)].many)
                    if (!m->isDeleted())
                        keys.push_back(ContextAccess::key(m));
                w.writeU32(quint32(keys.size()));
                for (qint64 k : keys)
                    w.writeI64(k);
            }
        }
    }
    Header h;
    h.uuid = m_identifier;
    h.model = model.name();
    h.modelVersion = model.version();
    // Stored because the records alone cannot show the keys of deleted objects; load would
    // otherwise hand out the highest of them again.
    h.nextKey = m_nextKey;
    h.metadata = request.metadata;
    return writeFile(m_path, assemble(h, w.data()), error);
}

} // namespace vp
