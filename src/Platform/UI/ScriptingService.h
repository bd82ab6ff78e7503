// Scripting of the running program over the session bus. A script names an
// open document by its file path or its window title and works on the
// document's keyed item collections: it lists them with their counts, reads a
// collection's items, and adds, inserts, removes and replaces items by
// collection and index. Items cross the bus as property lists (a{sv}); a
// failure comes back as a D-Bus error carrying the document's own message.
//
// Served on the connection of the single-instance name, at the application's
// object path + "/Scripting", interface "jp.co.tessaro.VarnoPellik.Scripting":
//   Collections(s document) -> a{si}          key -> item count
//   Items(s document, s key) -> aa{sv}         the items' property lists
//   SetItems(s document, s key, aa{sv} items)
//   Add(s document, s key, a{sv} item)
//   Insert(s document, s key, i index, a{sv} item)
//   Remove(s document, s key, i index)
//   Replace(s document, s key, i index, a{sv} item)
//   Range(s document, s key, s startKey, i startIndex, s endKey, i endIndex) -> ax
//       indexes into key of the items from the start item to the end item,
//       each end named by a collection and an index in it ("" for none)
//   Relative(s document, s key, s baseKey, i baseIndex, b after) -> ax
//       the index into key of the item just before or after the base item
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace vp {

class Document;

// What a document kind offers scripts; made per call by the kind's adapter.
class ScriptableCollections {
public:
    enum class Failure {
        NotSupported, // the operation is refused for this key
        Range,        // the index or the item it names is not in the collection
        InvalidItem,  // the item's property list makes no item
    };
    struct Error {
        Failure failure;
        QString message;
    };
    using Result = std::optional<Error>; // none on success

    virtual ~ScriptableCollections() = default;
    virtual QStringList collectionKeys() const = 0;
    virtual QList<QVariantMap> items(const QString &key) const = 0;
    virtual Result setItems(const QString &key, const QList<QVariantMap> &items) = 0;
    virtual Result add(const QString &key, const QVariantMap &item) = 0;
    virtual Result insert(const QString &key, qsizetype index, const QVariantMap &item) = 0;
    virtual Result remove(const QString &key, qsizetype index) = 0;
    virtual Result replace(const QString &key, qsizetype index, const QVariantMap &item) = 0;

    // An item named by a collection and its index there.
    struct Specifier {
        QString key;
        qsizetype index = 0;
    };
    // Indexes into the collection key, an empty list, or none when the
    // document leaves the evaluation to the caller.
    using Indexes = std::optional<QList<qsizetype>>;
    virtual Indexes rangeIndexes(const QString &key, const std::optional<Specifier> &start,
                                 const std::optional<Specifier> &end) const = 0;
    virtual Indexes relativeIndexes(const QString &key, const Specifier &base, bool after) const = 0;
};

class ScriptingService : public QObject {
    Q_OBJECT
public:
    static constexpr const char *Interface = "jp.co.tessaro.VarnoPellik.Scripting";
    // Error names: the interface name + ".Error." + one of these.
    static constexpr const char *NoSuchDocument = "NoSuchDocument";
    static constexpr const char *UnknownCollection = "UnknownCollection";
    static constexpr const char *NotSupported = "NotSupported";
    static constexpr const char *RangeError = "RangeError";
    static constexpr const char *InvalidItem = "InvalidItem";

    // The collections of a document, or null when its kind offers none.
    using Adapter = std::function<std::unique_ptr<ScriptableCollections>(Document *)>;
    // Each document kind registers once; the first adapter that answers wins.
    static void registerAdapter(Adapter adapter);
    static void clearAdapters(); // tests

    // connectionName as for SingleInstance (empty: the session bus).
    explicit ScriptingService(const QString &serviceName, const QString &connectionName = {},
                              QObject *parent = nullptr);
    ~ScriptingService() override;
    // Makes a service on the session bus, owned by parent, and serves it.
    static ScriptingService *install(const QString &serviceName, QObject *parent);

    static QString objectPathForService(const QString &serviceName);
    bool registerObject();

    // The open document with this file path, else the one whose window has
    // this title; null with *message when none or several fit.
    static Document *documentNamed(const QString &name, QString *message);

private:
    QString m_service;
    QString m_connection;
    QObject *m_object = nullptr;
};

} // namespace vp
