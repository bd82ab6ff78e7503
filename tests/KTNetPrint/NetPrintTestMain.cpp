// The print order's tests run with private preferences and secrets in memory.
#include "Platform/Foundation/SecretStore.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir config;
    qputenv("VARNO_CONFIG_HOME", config.path().toUtf8());
    vp::SecretStore::setBackend(vp::SecretStore::Backend::Memory);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
