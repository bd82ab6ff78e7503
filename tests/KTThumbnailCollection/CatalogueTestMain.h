// The main of the catalogue tests that need no windows: settings, data and
// the temporary folder (the thumbnail cache) in a private folder.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    qputenv("VARNO_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("VARNO_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("TMPDIR", (home.path() + QStringLiteral("/tmp")).toLocal8Bit());
    QDir().mkpath(home.path() + QStringLiteral("/tmp"));
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
