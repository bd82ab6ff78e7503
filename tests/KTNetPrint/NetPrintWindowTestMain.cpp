// The order window's tests: private preferences, secrets in memory, the
// program's fonts, an offscreen widget application.
#include "Platform/Foundation/SecretStore.h"
#include "Platform/Graphics/Font.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir config;
    qputenv("VARNO_CONFIG_HOME", config.path().toUtf8());
    vp::SecretStore::setBackend(vp::SecretStore::Backend::Memory);
    // The tests run as root: the page engine is told to run without its
    // sandbox, or the order window is refused.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    vp::initializeFonts();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
