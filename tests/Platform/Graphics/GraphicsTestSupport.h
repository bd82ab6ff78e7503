// Shared set-up of the graphics tests: the program's font mapping is loaded
// before the GUI application (offscreen) exists, as the program does.
#pragma once

#include "Platform/Graphics/Font.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <functional>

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

// Draws with the callback onto a one-page PDF of 400 x 400 points at path,
// one unit a point.
inline void drawOnePagePdf(const QString &path, const std::function<void(QPainter &)> &draw)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(400, 400), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    draw(painter);
}

} // namespace vp::test
