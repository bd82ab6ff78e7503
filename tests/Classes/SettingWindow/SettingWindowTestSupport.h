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
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace settingtest {

// Replaces the version check with nothing, so that tests do not depend on its outcome.
class Delegate : public KTAppDelegate {
protected:
    void checkNewVersionRelease() override {}
};

// Sends one commit event and no key presses. The event is delivered before the function returns,
// so the text can be read at once.
inline void typeInto(QWidget *editor, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(editor, &commit);
}

inline QString cellText(const QTableView *table, int row, int column = 0)
{
    return table->model()->index(row, column).data().toString();
}

// visualRect and the click both use viewport coordinates. The row has to be in view, or its centre
// lies outside the viewport.
inline void clickCell(QTableView *table, int row, int column = 0)
{
    const QRect r = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, r.center());
}

// A closed editor can remain a child until its deferred deletion, hence the test for visibility.
// Returns null if no cell is being edited.
inline QLineEdit *openEditor(QTableView *table)
{
    for (QLineEdit *e : table->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Selects the row with a single click first, then opens the editor with a double click. The editor
// belongs to the table and must not be kept after editing ends.
inline QLineEdit *startEditing(QTableView *table, int row, int column = 0)
{
    const QRect r = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, r.center());
    return openEditor(table);
}

// Edits a cell as the user does: double click, type, Return.
inline void editCell(QTableView *table, int row, const QString &text, int column = 0)
{
    QLineEdit *editor = startEditing(table, row, column);
    ASSERT_TRUE(editor);
    editor->selectAll();
    // An empty commit would leave the selected text in place, so Delete is pressed instead.
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        typeInto(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegate queues the commit after Return, so the model has the new text only once
    // events have run.
    QCoreApplication::processEvents();
}

// Gives each test its own settings directory and delegate, and closes a window the test left open.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory has to be set before the store is reset, so that the new store reads from
        // it.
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
        // The action stands in for the menu item and lives just for this call. EXPECT is used
        // because ASSERT cannot leave a function that returns a value.
        QAction action;
        EXPECT_TRUE(delegate.commandTarget().performCommand(QString::fromLatin1(command), &action));
        KTCMSettingWindowController *settings = delegate.settingWindows().settingWindowController();
        EXPECT_TRUE(settings->window()->isVisible());
        return settings;
    }
    void closeWindow(KTCMSettingWindowController *settings)
    {
        settings->window()->close();
        // Lets work queued by the close finish before the test reads the store.
        QCoreApplication::processEvents();
    }

    // Declared before the delegate, so it is destroyed after it and the directory outlives the
    // delegate.
    QTemporaryDir dir;
    Delegate delegate;
};

} // namespace settingtest
