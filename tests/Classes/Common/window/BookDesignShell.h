// The window tests' fixture of the program's shell with address books and
// designs side by side: the font names the program expects mapped, the shell
// launched once per test program, the design windows following their books,
// every confirmation of the book window answered yes; each test ends with
// every document closed unsaved.
#pragma once

#include "ShellTestSupport.h"

#include "Classes/Common/KTCMBookDesignBridge.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#include "Platform/Graphics/Font.h"

#include <gtest/gtest.h>

namespace shell_test {

class BookDesignShellTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        vp::initializeFonts();
        controller = launch(VP_RESOURCES).controller;
        KTCMBookDesignBridge::install(*controller);
        KTCMMainWindow::setConfirmation([](const QString &) { return true; });
    }
    static void TearDownTestSuite() { KTCMMainWindow::setConfirmation({}); }
    void TearDown() override { closeAllDocuments(controller); }

    static inline KTDocumentController *controller = nullptr;
};

} // namespace shell_test
