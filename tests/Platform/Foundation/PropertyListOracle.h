// Test helpers shared by the property-list and keyed-archive tests: a typed
// JSON form of values (the form data/plist_tool.py prints) and a way to ask
// that independent reader what a file holds.
#pragma once

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/PropertyList.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

#include <optional>

namespace oracle {

// Recurses through lists and maps. A scalar becomes an object with one key naming its type, so
// values JSON would blur stay apart: true is {"b":true}, the integer 1 is {"i":"1"} and the real
// 1.0 is {"r":1}.
inline QJsonValue tagged(const QVariant &v)
{
    if (!v.isValid())
        return QJsonValue::Null;
    // Tested apart from an invalid variant, which becomes a bare JSON null, so a stored null and
    // no value at all do not compare equal.
    if (vp::KeyedArchiver::isNullValue(v))
        return QJsonObject{{"null", true}};
    // Compared by metatype ahead of the switch, because a custom type gets its id at run time and
    // cannot be a case label.
    if (v.metaType() == QMetaType::fromType<vp::PlistUID>())
        return QJsonObject{{"u", double(v.value<vp::PlistUID>().value)}};
    switch (v.metaType().id()) {
    case QMetaType::QString: return QJsonObject{{"s", v.toString()}};
    case QMetaType::Bool: return QJsonObject{{"b", v.toBool()}};
    case QMetaType::LongLong:
    // Kept as decimal text, since a double is exact only up to 2^53. Signed and unsigned 12 both
    // give "12", so signedness is not part of the tag.
    case QMetaType::Int: return QJsonObject{{"i", QString::number(v.toLongLong())}};
    case QMetaType::ULongLong: return QJsonObject{{"i", QString::number(v.toULongLong())}};
    case QMetaType::Double: return QJsonObject{{"r", v.toDouble()}};
    case QMetaType::QDateTime: return QJsonObject{{"d", double(v.toDateTime().toMSecsSinceEpoch()) / 1000.0}};
    case QMetaType::QByteArray: return QJsonObject{{"x", QString::fromLatin1(v.toByteArray().toHex())}};
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray a;
        for (const QVariant &e : v.toList())
            a.append(tagged(e));
        return a;
    }
    // The extra "k" level keeps a map that has a key "s" from looking like a tagged string.
    case QMetaType::QVariantMap: {
        QJsonObject o;
        const QVariantMap m = v.toMap();
        for (auto it = m.begin(); it != m.end(); ++it)
            o.insert(it.key(), tagged(it.value()));
        return QJsonObject{{"k", o}};
    }
    default:
        return QJsonObject{{"unexpected", QString::fromLatin1(v.typeName())}};
    }
}

inline QString toolPath() { return QStringLiteral(VP_SOURCE_DIR "/tests/Platform/Foundation/data/plist_tool.py"); }
inline QString dataPath(const char *name) { return QStringLiteral(VP_SOURCE_DIR "/tests/Platform/Foundation/data/") + QLatin1String(name); }

inline bool pythonAvailable() { return !QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty(); }

// What the independent reader makes of a file ("dump" or "unarchive"), or
// nothing when it failed.
inline std::optional<QJsonValue> python(const QString &command, const QString &file, QString *errors = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {toolPath(), command, file});
    // Also taken when python3 could not be started or is still running after 60 seconds.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        if (errors)
            *errors = QString::fromUtf8(p.readAllStandardError());
        return std::nullopt;
    }
    const QByteArray out = p.readAllStandardOutput();
    // QJsonDocument takes only an array or object at the top, so the brackets let a bare null
    // through. Empty output becomes [] and fails the size check.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + out + "]");
    if (!doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

inline std::string show(const QJsonValue &v)
{
    return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace oracle
