// The desktop layer's tests run inside vp::Application, with the settings
// and data folders in a private temporary folder.
#include "Platform/UI/Application.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    qputenv("VARNO_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("VARNO_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("VARNO_STATE_HOME", (home.path() + QStringLiteral("/state")).toLocal8Bit());
    qputenv("VARNO_DOCUMENTS", (home.path() + QStringLiteral("/documents")).toLocal8Bit());
    vp::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
