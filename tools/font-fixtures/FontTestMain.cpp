// The font tests run in a widget application on the machine's fonts with the
// program's font configuration, with the settings and data folders (the
// contents folder and its ".Fonts" among them) in a private temporary folder.
#include "FontFixtures.h"
#include "Platform/Graphics/Font.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    fontfixtures::usePrivateHome(home.path());
    vp::initializeFonts();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
