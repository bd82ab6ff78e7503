// The end of the application: shared controllers kept until exit are deleted
// while the widget layer is still up, so the windows they delete with them
// do not touch freed memory. This program makes and ends its own application.
#include "Platform/UI/Application.h"

#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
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

// The files named on the command line are taken against the folder the
// program started in, also once the launch has made another folder the
// working one.
TEST(ApplicationExit, RelativeLaunchFilesAreTakenAgainstTheStartFolder)
{
    QTemporaryDir start, later;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(start.path()));
    int argc = 4;
    char name[] = "ApplicationExit", relative[] = "books/住所録.vrb29", option[] = "-reverse", absolute[] = "/tmp/b.vrd29";
    char *argv[] = {name, relative, option, absolute, nullptr};
    auto *app = new vp::Application(argc, argv);
    ASSERT_TRUE(QDir::setCurrent(later.path()));
    EXPECT_EQ(app->launchFiles(), (QStringList{QDir(start.path()).filePath(QStringLiteral("books/住所録.vrb29")),
                                               QStringLiteral("/tmp/b.vrd29")}));
    delete app;
    QDir::setCurrent(before);
}
