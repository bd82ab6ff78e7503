// What the settings window's tests share: a fresh defaults store per test,
// the application delegate that opens the window from its menu command,
// and typing as a Japanese user does (committed by the input method).
#pragma once

#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTAppSettingWindows.h"
#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"
#include "Classes/SettingWindow/KTCMSettingWindowController.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QAction>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace settingtest {

class Delegate : public KTAppDelegate {
protected:
    void checkNewVersionRelease() override {}
};

inline void typeInto(QWidget *editor, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(editor, &commit);
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VARNO_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        vp::UserDefaults::resetStandardUserDefaults();
        KTFontInstallManager::releaseSharedInstance();
    }
    void TearDown() override
    {
        if (KTCMSettingWindowController *s = delegate.settingWindows().settingWindowController(); s && s->isWindowLoaded())
            s->window()->close();
        QCoreApplication::processEvents();
        KTFontInstallManager::releaseSharedInstance();
    }
    // The window from the application's command.
    KTCMSettingWindowController *open(const char *command = "showSettingWindow:")
    {
        QAction action;
        EXPECT_TRUE(delegate.commandTarget().performCommand(QString::fromLatin1(command), &action));
        KTCMSettingWindowController *settings = delegate.settingWindows().settingWindowController();
        EXPECT_TRUE(settings->window()->isVisible());
        return settings;
    }
    void closeWindow(KTCMSettingWindowController *settings)
    {
        settings->window()->close();
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    Delegate delegate;
};

} // namespace settingtest
