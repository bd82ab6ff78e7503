// Opening a book file in its window, for the window tests.
#pragma once

#include "KTCMMainWindow.h"

#include <gtest/gtest.h>

inline KTCMMainWindow *openWindow(const QString &path)
{
    auto *doc = new KTCMMainWindow;
    vp::Error e;
    if (!doc->readFromFile(path, QStringLiteral("VarnoPellik 住所録"), &e)) {
        ADD_FAILURE() << e.localizedDescription().toStdString();
        delete doc;
        return nullptr;
    }
    doc->setFilePath(path);
    doc->makeWindowControllers();
    doc->showWindows();
    return doc;
}
