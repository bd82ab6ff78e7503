// The end of the application: shared controllers kept until exit are deleted
// while the widget layer is still up, so the windows they delete with them
// do not touch freed memory. This program makes and ends its own application.
#include "Platform/UI/Application.h"

#include <QComboBox>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Panel : QObject {
    QPointer<QWidget> window;
    bool *sawApplication = nullptr;
    ~Panel() override
    {
        if (sawApplication)
            *sawApplication = vp::Application::instance() && QApplication::topLevelWidgets().contains(window.data());
        delete window.data();
    }
};

} // namespace

TEST(ApplicationExit, KeptControllersGoBeforeTheWidgetLayer)
{
    int argc = 1;
    char name[] = "ApplicationExit";
    char *argv[] = {name, nullptr};
    auto *app = new vp::Application(argc, argv);

    bool sawApplication = false;
    auto *panel = new Panel;
    panel->sawApplication = &sawApplication;
    panel->window = new QWidget;
    auto *layout = new QVBoxLayout(panel->window);
    auto *combo = new QComboBox;
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->addItems({QStringLiteral("明朝"), QStringLiteral("ゴシック")});
    layout->addWidget(combo);
    panel->window->show();
    vp::Application::keepUntilExit(panel);
    EXPECT_EQ(panel->parent(), app);

    // One deleted before the end is not deleted again.
    auto *early = new Panel;
    vp::Application::keepUntilExit(early);
    delete early;

    delete app;
    EXPECT_TRUE(sawApplication);
}
