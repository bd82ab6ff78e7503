// Shared set-up of the graphics tests: the program's font mapping is loaded
// before the GUI application (offscreen) exists, as the program does.
#pragma once

#include "Platform/Graphics/Font.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace vp::test {

inline QGuiApplication *guiApplication()
{
    static int argc = 1;
    static char name[] = "graphics_test";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        initializeFonts();
        return new QGuiApplication(argc, argv);
    }();
    return app;
}

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { guiApplication(); }
};

inline const bool guiEnvironmentRegistered = [] {
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);
    return true;
}();

} // namespace vp::test
