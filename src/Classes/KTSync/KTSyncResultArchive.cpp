// The keyed archive of sync results (see KTSyncResultArchive.h): the coders of
// "KTSyncResult" and "KTSyncItemPair", registered with the archiver once.
#include "KTSyncResultArchive.h"
#include "KTSyncResultKeys.h"

#include "Accessors/SyncResult.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"

#include <mutex>

namespace {

using vp::KeyedArchiver;
using vp::KeyedUnarchiver;
using vp::contacts::MultiValue;

// These names are written into the archive and are also used for the coder registration and the
// list of allowed classes. Changing one makes results already stored in books unreadable.
constexpr const char *ResultClass = "KTSyncResult";
constexpr const char *PairClass = "KTSyncItemPair";

// Each entry becomes a two-element list, value first and label second, the order
// multiValueFromList reads back. An unset multi-value becomes an empty list, so after a round trip
// it is set but empty.
QVariant multiValueToList(const std::optional<MultiValue> &mv)
{
    QVariantList out;
    if (mv)
        for (const auto &e : mv->entries())
            out.append(QVariant(QVariantList{e.value, e.label}));
    return out;
}

// Lenient by design of its checks: a value that is not a list gives an empty multi-value, and a
// malformed entry is skipped while its neighbours are kept.
MultiValue multiValueFromList(const QVariant &v)
{
    MultiValue mv;
    if (v.typeId() != QMetaType::QVariantList)
        return mv;
    for (const QVariant &entry : v.toList()) {
        const QVariantList pair = entry.toList();
        // The type is tested as well as the size because toList also converts other kinds, such as
        // a string list, which would otherwise pass as a pair.
        if (entry.typeId() != QMetaType::QVariantList || pair.size() < 2)
            continue;
        mv.add(pair.at(0), pair.at(1).toString());
    }
    return mv;
}

// Writes the after-values and slot collections only. The contact, the person, the before-values
// and the change rows are not stored, so a loaded result reports no update until its rows are
// built again.
bool encodeResult(const QVariant &value, KeyedArchiver &a)
{
    const KTSyncResultPtr r = value.value<KTSyncResultPtr>();
    if (!r)
        return false;
    // A null text leaves its key out, and decodeResult reads the absent key back as null; an empty
    // text is written and stays distinct.
    auto text = [&](const QString &key, const QString &v) {
        if (!v.isNull())
            a.encodeObject(v, key);
    };
    auto date = [&](const QString &key, const QDateTime &v) {
        if (v.isValid())
            a.encodeObject(v, key);
    };
    // The contact pointer is not archived, so the id it would supply has to be resolved now.
    text(QStringLiteral("abUniqueId"), r->archivedAbUniqueId());
    date(QStringLiteral("lastUpdate"), r->lastUpdate());
    for (const QString &k : KTSyncResultKeys::textKeys())
        text(k, r->value(k));
    date(QStringLiteral("dateOfBirth"), r->dateOfBirth());
    if (!r->image().isNull())
        a.encodeObject(r->image(), QStringLiteral("image"));
    for (const QString &k : KTSyncResultKeys::dictionaryKeys())
        a.encodeObject(r->dictionary(k), k);
    for (const QString &k : KTSyncResultKeys::multiValueKeys())
        a.encodeObject(multiValueToList(r->multiValue(k)), k);
    // Only lists that were given are written, which keeps "unset" distinguishable after loading.
    for (const QString &k : KTSyncResultKeys::pairKeys()) {
        if (auto pairs = r->pairs(k)) {
            QVariantList list;
            // Each pair is wrapped under its own meta type, the one registerCoders ties to
            // encodePair.
            for (const KTSyncItemPair &p : *pairs)
                list.append(QVariant::fromValue(p));
            a.encodeObject(list, k);
        }
    }
    for (const QString &k : KTSyncResultKeys::overflowKeys())
        a.encodeObject(QVariant::fromValue(r->overflow(k)), k);
    return true;
}

// Mirrors encodeResult key by key; a key added to one must be added to the other. A value of an
// unexpected kind counts as missing rather than as an error.
QVariant decodeResult(KeyedUnarchiver &u)
{
    auto r = std::make_shared<KTSyncResult>();
    auto text = [&](const QString &key) {
        const QVariant v = u.decodeObject(key);
        return v.typeId() == QMetaType::QString ? v.toString() : QString();
    };
    auto date = [&](const QString &key) {
        const QVariant v = u.decodeObject(key);
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
    };
    r->setAbUniqueId(text(QStringLiteral("abUniqueId")));
    r->setLastUpdate(date(QStringLiteral("lastUpdate")));
    // For a missing text this passes null, which setValue turns into an unset key.
    for (const QString &k : KTSyncResultKeys::textKeys())
        r->setValue(k, text(k));
    r->setDateOfBirth(date(QStringLiteral("dateOfBirth")));
    if (const QVariant image = u.decodeObject(QStringLiteral("image")); image.typeId() == QMetaType::QByteArray)
        r->setImage(image.toByteArray());
    // When the stored value is absent or of another kind, the empty map from the constructor
    // stays; the overflow sets below work the same way.
    for (const QString &k : KTSyncResultKeys::dictionaryKeys())
        if (const QVariant d = u.decodeObject(k); d.typeId() == QMetaType::QVariantMap)
            r->setDictionary(k, d.toMap());
    // Set without a condition, so every multi-value key of a decoded result holds a value, if only
    // an empty one.
    for (const QString &k : KTSyncResultKeys::multiValueKeys())
        r->setMultiValue(k, multiValueFromList(u.decodeObject(k)));
    for (const QString &k : KTSyncResultKeys::pairKeys()) {
        const QVariant list = u.decodeObject(k);
        if (list.typeId() != QMetaType::QVariantList)
            continue;
        QList<KTSyncItemPair> pairs;
        // The exact meta type is required because canConvert alone would also accept types that
        // merely have a conversion. Other items are dropped and the remaining pairs keep their
        // order.
        for (const QVariant &p : list.toList())
            if (p.canConvert<KTSyncItemPair>() && p.metaType() == QMetaType::fromType<KTSyncItemPair>())
                pairs.append(p.value<KTSyncItemPair>());
        r->setPairs(k, pairs);
    }
    for (const QString &k : KTSyncResultKeys::overflowKeys())
        if (const QVariant s = u.decodeObject(k); s.metaType() == QMetaType::fromType<QSet<QString>>())
            r->setOverflow(k, s.value<QSet<QString>>());
    // Asked once, after all the reads, so that a failure in any of them discards the whole
    // half-filled result. The invalid variant returned is what signals it.
    if (u.failed())
        return {};
    return QVariant::fromValue(r);
}

bool encodePair(const QVariant &value, KeyedArchiver &a)
{
    const KTSyncItemPair p = value.value<KTSyncItemPair>();
    // The short keys "vrn" and "ab" are part of the stored format, and decodePair reads the same
    // two.
    a.encodeInt64(p.varnoID(), QStringLiteral("vrn"));
    a.encodeObject(p.addressbookID(), QStringLiteral("ab"));
    return true;
}

QVariant decodePair(KeyedUnarchiver &u)
{
    const qint64 id = u.decodeInt64(QStringLiteral("vrn"));
    const QString ab = u.decodeString(QStringLiteral("ab"));
    if (u.failed())
        return {};
    return QVariant::fromValue(KTSyncItemPair(id, ab));
}

void registerCoders()
{
    // Both archiving and reading call this, possibly from several threads; the flag lets the
    // registration run once and makes other callers wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] {
        // The type id is that of the shared pointer, not of KTSyncResult itself. Values must
        // therefore be wrapped as KTSyncResultPtr, as archivedData and decodeResult do.
        KeyedArchiver::registerClass({QString::fromLatin1(ResultClass), {},
                                      QMetaType::fromType<KTSyncResultPtr>().id(), encodeResult, decodeResult});
        KeyedArchiver::registerClass({QString::fromLatin1(PairClass), {}, QMetaType::fromType<KTSyncItemPair>().id(),
                                      encodePair, decodePair});
    });
}

} // namespace

namespace KTSyncResultArchive {

vp::Result<QByteArray> archivedData(const QList<KTSyncResultPtr> &results)
{
    registerCoders();
    QVariantList root;
    root.reserve(results.size());
    for (const KTSyncResultPtr &r : results)
        root.append(QVariant::fromValue(r));
    return KeyedArchiver::archivedData(root);
}

vp::Result<QList<KTSyncResultPtr>> resultsFromData(const QByteArray &data)
{
    registerCoders();
    KeyedUnarchiver::Options options;
    // The plain property-list kinds come first, then the set class and the two record classes are
    // added. A new stored class needs an entry here as well as a coder.
    options.allowedClasses = KeyedUnarchiver::propertyListClasses();
    options.allowedClasses << QStringLiteral("NSSet") << QString::fromLatin1(ResultClass)
                           << QString::fromLatin1(PairClass);
    // A book of many thousand contacts holds far more objects than the default limit.
    options.maxObjects = 50'000'000;
    vp::Result<QVariant> root = KeyedUnarchiver::unarchivedObject(data, options);
    if (!root)
        return root.error();
    // An archive can decode without error and still have another root, for example a single
    // dictionary, so the kind is checked before the items are read.
    if (root->typeId() != QMetaType::QVariantList)
        return vp::Error(vp::CocoaErrorDomain, vp::CoderReadCorruptError,
                         QStringLiteral("同期結果の記録が読み込めません（一覧ではありません）。"));
    QList<KTSyncResultPtr> out;
    for (const QVariant &v : root->toList()) {
        // The type test comes first, then the null test. One unsuitable item rejects the whole
        // list, so a caller does not get a partial run that looks complete.
        if (v.metaType() != QMetaType::fromType<KTSyncResultPtr>() || !v.value<KTSyncResultPtr>())
            return vp::Error(vp::CocoaErrorDomain, vp::CoderReadCorruptError,
                             QStringLiteral("同期結果の記録に結果でない項目があります。"));
        out.append(v.value<KTSyncResultPtr>());
    }
    return out;
}

bool storeResults(SyncResult *record, const QList<KTSyncResultPtr> &results, vp::Error *error)
{
    if (!record)
        return vp::setError(error, vp::Error(vp::KTErrorDomain, 0, QStringLiteral("同期結果の記録がありません。")));
    // The archive is built completely before the record is touched, so a failed encoding cannot
    // leave it half replaced.
    vp::Result<QByteArray> data = archivedData(results);
    if (!data)
        return vp::setError(error, data.error()); // the previous results stay
    record->setSyncResult(data.value());
    return true;
}

vp::Result<QList<KTSyncResultPtr>> loadResults(const SyncResult *record)
{
    // A missing record counts as "no results yet" too. Empty data must stop here, since it is the
    // normal state before a first run and not a damaged archive.
    if (!record || record->syncResult().isEmpty())
        return QList<KTSyncResultPtr>();
    return resultsFromData(record->syncResult());
}

} // namespace KTSyncResultArchive
