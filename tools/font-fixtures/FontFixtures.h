// Renamed copies of the system's free fonts for the font tests and
// benchmarks, made by make_renamed_font.py (python3-fonttools).
#pragma once

#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QProcess>
#include <QVariantMap>
#include <QString>
#include <QStringList>

namespace fontfixtures {

inline const QString ipaGothic = QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf");
inline const QString dejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// The sample text the Japanese test uses, so that a subset still passes it.
inline QString japaneseSample()
{
    return QStringLiteral("あのイーハトーヴォのすきとおった風、夏でも底に冷たさをもつ青いそら、"
                          "うつくしい森で飾られたモーリオ市、郊外のぎらぎらひかる草の波。");
}

// Writes `output`: `source` renamed to the family (English) and PostScript
// name, with localized family names given as "lang:name" ("ja:…",
// "zh-Hans:…"), keeping the sample text's characters. False when the tool
// failed (its error output in *why).
inline bool makeRenamedFont(const QString &source, const QString &output, const QString &family,
                            const QString &postScriptName, const QStringList &localized = {},
                            QString *why = nullptr)
{
    QStringList args{QStringLiteral(VP_SOURCE_DIR "/tools/font-fixtures/make_renamed_font.py"), source, output, family,
                     postScriptName};
    args << localized << QStringLiteral("--keep") << japaneseSample();
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), args);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && why)
        *why = QString::fromUtf8(p.readAllStandardError());
    return ok;
}

// Points the program's settings, data and cache folders into a private folder.
inline void usePrivateHome(const QString &home)
{
    qputenv("VARNO_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());
    qputenv("VARNO_DATA_HOME", (home + QStringLiteral("/data")).toLocal8Bit());
    qputenv("VARNO_STATE_HOME", (home + QStringLiteral("/state")).toLocal8Bit());
    qputenv("VARNO_CACHE_HOME", (home + QStringLiteral("/cache")).toLocal8Bit());
}

// The dictionary of a property-list file; empty when it cannot be read.
inline QVariantMap readDictionary(const QString &path)
{
    const vp::Result<QVariant> read = vp::PropertyList::readFile(path);
    return read.ok() ? read->toMap() : QVariantMap();
}

} // namespace fontfixtures
