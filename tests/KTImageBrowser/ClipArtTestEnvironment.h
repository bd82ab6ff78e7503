// The private folders of a clip-art test: settings, data and the thumbnail
// cache (the temporary folder) in a temporary folder of their own, and an
// application copy ("SharedSupport/<version>") the test can fill, searched
// before the program's resources.
#pragma once

#include "KTCommon/KTCommonConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace clipart_test {

inline constexpr const char *kVersion = "VARNOCLIP";

struct Environment {
    // Call before the application object exists.
    Environment()
    {
        qputenv("VARNO_CONFIG_HOME", path("config").toLocal8Bit());
        qputenv("VARNO_DATA_HOME", path("data").toLocal8Bit());
        qputenv("VARNO_STATE_HOME", path("state").toLocal8Bit());
        qputenv("VARNO_DOCUMENTS", path("documents").toLocal8Bit());
        QDir().mkpath(path("tmp"));
        qputenv("TMPDIR", path("tmp").toLocal8Bit());
        QDir().mkpath(path("resources/SharedSupport/") + QLatin1String(kVersion));
        qputenv("VARNO_RESOURCES", path("resources").toLocal8Bit() + ':' + qgetenv("VARNO_RESOURCES"));
    }
    QString path(const char *name) const { return home.path() + QLatin1Char('/') + QLatin1String(name); }
    // The folder of the application's own copy of catalogues and pictures.
    QString appCopy() const { return path("resources/SharedSupport/") + QLatin1String(kVersion); }
    static void configure()
    {
        KTCommonConfig *config = KTCommonConfig::sharedKTCommonConfig();
        config->setCommonDirectoryPath(QStringLiteral("TESSARO/VARNO29"));
        config->setVersion(QString::fromLatin1(kVersion));
    }
    static bool write(const QString &file, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    QTemporaryDir home;
};

} // namespace clipart_test
