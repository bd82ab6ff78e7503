// The rows of the postal-code data the shipped dictionaries are built from
// (the build's copy of the package under tools/postal), read on their own,
// not through the dictionary builder. Empty when the data is not built.
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QRegularExpression>
#include <QString>

namespace test_support {

struct PostalSourceRow {
    QString code; // seven digits
    QString prefecture, city, town, street;
    QString office; // an office's name; empty for an address row
};

inline QString postalSourceFolder() { return QStringLiteral(VP_BINARY_DIR "/tools/postal/npm/package/json"); }

// Every row, in the order of the files and of their rows.
inline const QList<PostalSourceRow> &postalSourceRows()
{
    static const QList<PostalSourceRow> rows = [] {
        QList<PostalSourceRow> out;
        QDir dir(postalSourceFolder());
        static const QRegularExpression code(QStringLiteral("^_([0-9]{7})$"));
        for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = f.readAll();
            const qsizetype a = text.indexOf('['), b = text.lastIndexOf(']');
            if (a < 0 || b < a)
                continue;
            for (const QJsonValue &v : QJsonDocument::fromJson(text.mid(a, b - a + 1)).array()) {
                const QJsonArray r = v.toArray();
                const auto m = code.match(r.at(0).toString());
                if (r.size() >= 6 && m.hasMatch())
                    out.append({m.captured(1), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                                r.at(4).toString(), r.at(5).toString()});
            }
        }
        return out;
    }();
    return rows;
}

} // namespace test_support
