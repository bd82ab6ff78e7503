// The scripting object on the session bus: finds the named document, asks its
// kind's adapter for the collections, and turns bus values into plain property
// lists and back.
#include "Platform/UI/ScriptingService.h"

#include "Platform/UI/Document.h"
#include "Platform/UI/DocumentController.h"
#include "Platform/UI/SingleInstance.h"
#include "Platform/UI/WindowController.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDateTime>
#include <QFileInfo>
#include <QMainWindow>
#include <QMap>

namespace vp {

namespace {

using Maps = QList<QVariantMap>;
using Counts = QMap<QString, int>;

QList<ScriptingService::Adapter> &adapters()
{
    static QList<ScriptingService::Adapter> list;
    return list;
}

QDBusConnection connectionNamed(const QString &name)
{
    return name.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(name);
}

QVariant fromBus(const QVariant &value);

QVariantMap mapFromBus(const QVariantMap &map)
{
    QVariantMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), fromBus(it.value()));
    return out;
}

// Values inside variants come as QDBusArgument when they are containers:
// read them into plain maps, lists and byte arrays.
QVariant fromBus(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return fromBus(value.value<QDBusVariant>().variant());
    if (value.typeId() == QMetaType::QVariantMap)
        return mapFromBus(value.toMap());
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant &v : value.toList())
            out << fromBus(v);
        return out;
    }
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return value;
    const QDBusArgument arg = value.value<QDBusArgument>();
    switch (arg.currentType()) {
    case QDBusArgument::MapType: {
        QVariantMap out;
        arg.beginMap();
        while (!arg.atEnd()) {
            arg.beginMapEntry();
            const QVariant k = fromBus(arg.asVariant());
            const QVariant v = fromBus(arg.asVariant());
            arg.endMapEntry();
            out.insert(k.toString(), v);
        }
        arg.endMap();
        return out;
    }
    case QDBusArgument::ArrayType: {
        if (arg.currentSignature() == QLatin1String("ay")) {
            QByteArray bytes;
            arg >> bytes;
            return bytes;
        }
        QVariantList out;
        arg.beginArray();
        while (!arg.atEnd())
            out << fromBus(arg.asVariant());
        arg.endArray();
        return out;
    }
    case QDBusArgument::StructureType: {
        QVariantList out;
        arg.beginStructure();
        while (!arg.atEnd())
            out << fromBus(arg.asVariant());
        arg.endStructure();
        return out;
    }
    default:
        return fromBus(arg.asVariant());
    }
}

// Property-list values as the bus can carry them: dates as ISO 8601 text,
// other values without a bus type as their text; invalid values are dropped.
QVariant toBus(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        QVariantMap out;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (it.value().isValid())
                out.insert(it.key(), toBus(it.value()));
        return out;
    }
    case QMetaType::QVariantList: {
        QVariantList out;
        for (const QVariant &v : value.toList())
            if (v.isValid())
                out << toBus(v);
        return out;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QStringList:
        return value;
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs);
    default:
        return value.toString();
    }
}

QString windowTitleOf(const Document *document)
{
    for (WindowController *c : document->windowControllers())
        if (QMainWindow *w = c->window()) {
            QString title = w->windowTitle();
            title.remove(QStringLiteral("[*]"));
            return title;
        }
    return {};
}

} // namespace

// The bus object; its slots are the interface's methods.
class ScriptingBusObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "jp.co.tessaro.VarnoPellik.Scripting")
public:
    using QObject::QObject;

public slots:
    QMap<QString, int> Collections(const QString &document)
    {
        QMap<QString, int> out;
        if (auto c = collections(document))
            for (const QString &key : c->collectionKeys())
                out.insert(key, int(c->items(key).size()));
        return out;
    }

    QList<QVariantMap> Items(const QString &document, const QString &key)
    {
        QList<QVariantMap> out;
        if (auto c = collections(document, key))
            for (const QVariantMap &item : c->items(key))
                out << toBus(item).toMap();
        return out;
    }

    void SetItems(const QString &document, const QString &key, const QList<QVariantMap> &items)
    {
        if (auto c = collections(document, key)) {
            Maps plain;
            for (const QVariantMap &m : items)
                plain << mapFromBus(m);
            reply(c->setItems(key, plain));
        }
    }

    void Add(const QString &document, const QString &key, const QVariantMap &item)
    {
        if (auto c = collections(document, key))
            reply(c->add(key, mapFromBus(item)));
    }

    void Insert(const QString &document, const QString &key, int index, const QVariantMap &item)
    {
        if (auto c = collections(document, key))
            reply(c->insert(key, index, mapFromBus(item)));
    }

    void Remove(const QString &document, const QString &key, int index)
    {
        if (auto c = collections(document, key))
            reply(c->remove(key, index));
    }

    void Replace(const QString &document, const QString &key, int index, const QVariantMap &item)
    {
        if (auto c = collections(document, key))
            reply(c->replace(key, index, mapFromBus(item)));
    }

    QList<qlonglong> Range(const QString &document, const QString &key, const QString &startKey, int startIndex,
                           const QString &endKey, int endIndex)
    {
        auto c = collections(document, key);
        if (!c)
            return {};
        using Specifier = ScriptableCollections::Specifier;
        const auto end = [](const QString &k, int i) {
            return k.isEmpty() ? std::nullopt : std::optional<Specifier>(Specifier{k, i});
        };
        const std::optional<Specifier> start = end(startKey, startIndex), last = end(endKey, endIndex);
        ScriptableCollections::Indexes indexes = c->rangeIndexes(key, start, last);
        // A range without ends is the whole collection.
        if (!indexes && !start && !last) {
            indexes = QList<qsizetype>();
            for (qsizetype i = 0; i < c->items(key).size(); ++i)
                indexes->append(i);
        }
        return answer(key, indexes);
    }

    QList<qlonglong> Relative(const QString &document, const QString &key, const QString &baseKey, int baseIndex,
                              bool after)
    {
        auto c = collections(document, key);
        if (!c)
            return {};
        return answer(key, c->relativeIndexes(key, ScriptableCollections::Specifier{baseKey, baseIndex}, after));
    }

private:
    QList<qlonglong> answer(const QString &key, const ScriptableCollections::Indexes &indexes)
    {
        if (!indexes) {
            fail(ScriptingService::RangeError, QStringLiteral("The specifier names no item of '%1'.").arg(key));
            return {};
        }
        return QList<qlonglong>(indexes->cbegin(), indexes->cend());
    }

    void fail(const char *name, const QString &message)
    {
        sendErrorReply(QString::fromLatin1(ScriptingService::Interface) + QStringLiteral(".Error.") +
                           QString::fromLatin1(name),
                       message);
    }

    // The document's collections; without one (or without the key, when one
    // is given) the error is sent and the answer is null.
    std::unique_ptr<ScriptableCollections> collections(const QString &name, const QString &key = {})
    {
        QString message;
        Document *document = ScriptingService::documentNamed(name, &message);
        if (!document) {
            fail(ScriptingService::NoSuchDocument, message);
            return nullptr;
        }
        std::unique_ptr<ScriptableCollections> c;
        for (const ScriptingService::Adapter &adapter : adapters())
            if ((c = adapter(document)))
                break;
        if (!c) {
            fail(ScriptingService::NoSuchDocument, QStringLiteral("The document '%1' has no scriptable items.").arg(name));
            return nullptr;
        }
        if (!key.isNull() && !c->collectionKeys().contains(key)) {
            fail(ScriptingService::UnknownCollection, QStringLiteral("The document has no collection '%1'.").arg(key));
            return nullptr;
        }
        return c;
    }

    void reply(const ScriptableCollections::Result &result)
    {
        if (!result)
            return;
        switch (result->failure) {
        case ScriptableCollections::Failure::NotSupported:
            return fail(ScriptingService::NotSupported, result->message);
        case ScriptableCollections::Failure::Range:
            return fail(ScriptingService::RangeError, result->message);
        case ScriptableCollections::Failure::InvalidItem:
            return fail(ScriptingService::InvalidItem, result->message);
        }
    }
};

void ScriptingService::registerAdapter(Adapter adapter) { adapters() << std::move(adapter); }

void ScriptingService::clearAdapters() { adapters().clear(); }

ScriptingService::ScriptingService(const QString &serviceName, const QString &connectionName, QObject *parent)
    : QObject(parent), m_service(serviceName), m_connection(connectionName)
{
    qDBusRegisterMetaType<Maps>();
    qDBusRegisterMetaType<Counts>();
    qDBusRegisterMetaType<QList<qlonglong>>();
}

ScriptingService::~ScriptingService()
{
    if (m_object)
        connectionNamed(m_connection).unregisterObject(objectPathForService(m_service));
}

ScriptingService *ScriptingService::install(const QString &serviceName, QObject *parent)
{
    auto *service = new ScriptingService(serviceName, {}, parent);
    service->registerObject();
    return service;
}

QString ScriptingService::objectPathForService(const QString &serviceName)
{
    return SingleInstance::objectPathForService(serviceName) + QStringLiteral("/Scripting");
}

bool ScriptingService::registerObject()
{
    if (m_object)
        return true;
    QDBusConnection bus = connectionNamed(m_connection);
    if (!bus.isConnected())
        return false;
    auto *object = new ScriptingBusObject(this);
    if (!bus.registerObject(objectPathForService(m_service), object, QDBusConnection::ExportAllSlots)) {
        delete object;
        return false;
    }
    m_object = object;
    return true;
}

Document *ScriptingService::documentNamed(const QString &name, QString *message)
{
    const QList<Document *> documents = DocumentController::shared().documents();
    if (!name.isEmpty()) {
        const QString path = QFileInfo(name).absoluteFilePath();
        for (Document *d : documents)
            if (!d->filePath().isEmpty() && QFileInfo(d->filePath()).absoluteFilePath() == path)
                return d;
    }
    QList<Document *> titled;
    for (Document *d : documents)
        if (!d->isPlaceholder() && !name.isEmpty() && windowTitleOf(d) == name)
            titled << d;
    if (titled.size() == 1)
        return titled.first();
    if (message)
        *message = titled.isEmpty()
                       ? QStringLiteral("No open document has the path or window title '%1'.").arg(name)
                       : QStringLiteral("Several open documents are titled '%1': name one by its file path.").arg(name);
    return nullptr;
}

} // namespace vp

#include "ScriptingService.moc"
