// A fresh collage editor over a private data folder, photo files made by
// the test, and helpers that drive the editor's window as a user does.
#pragma once

#include "KTCollage/Common/KTCollageFaceDetector.h"
#include "KTCollage/Common/KTCollageUndoManager.h"
#include "KTCollage/Window/WindowController/KTCollageWindowController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace collagetest {

inline QApplication &application()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so all three
    // are static. An application that exists already is reused, since a process may hold only one.
    static int argc = 1;
    static char name[] = "collage-test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = QApplication::instance() ? static_cast<QApplication *>(QApplication::instance())
                                                        : new QApplication(argc, argv);
    return *app;
}

// No faces: photos are centred by their own centre.
class NoFaces : public KTCollageFaceDetector {
public:
    QList<QRectF> detectFaces(const QImage &) override { return {}; }
};

// Gives each test its own data folder and controller, but the runner, the face detector and the
// undo history are shared by the process, so TearDown() has to put them back.
class CollageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        // Set before the controller is created, so that it starts without the photo list of an
        // earlier run.
        qputenv("VARNO_DATA_HOME", data.path().toLocal8Bit());
        KTCollageFaceDetector::setCurrent(std::make_shared<NoFaces>());
        KTCollageWindowController::setOpenPanelRunner(
            [this](QWidget *, const KTCollageWindowController::OpenPanelRequest &request, QUrl *) {
                lastRequest = request;
                // A choice serves one panel only; the exchange empties nextChoice. A test can
                // therefore tell from a still filled nextChoice that no panel ran.
                return std::exchange(nextChoice, {});
            });
        controller = KTCollageWindowController::sharedInstance();
        dialog = controller->window();
        dialog->resize(1200, 760);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    void TearDown() override
    {
        if (dialog && dialog->isVisible())
            dialog->reject();
        // The dialog is closed before this, while its controller still exists. The runner set in
        // SetUp() captures this fixture, so it must be replaced before the fixture goes.
        KTCollageWindowController::releaseSharedInstance();
        KTCollageWindowController::setOpenPanelRunner({});
        KTCollageFaceDetector::setCurrent(nullptr);
        KTCollageUndoManager::shared().removeAllActions();
    }
    // A photo file of one colour.
    QString photo(const QString &name, QColor colour, QSize size = QSize(400, 300))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QDir(photos.path()).filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    static QList<QUrl> urls(const QStringList &paths)
    {
        QList<QUrl> list;
        for (const QString &p : paths)
            list.append(QUrl::fromLocalFile(p));
        return list;
    }
    // Runs events until the photos chosen or dropped have been decoded on
    // their worker thread and taken by the window.
    void settle()
    {
        // The cap keeps a load that does not finish from hanging the test: 20000 turns of at most
        // 5 ms are 100 seconds at the longest. After that the test's own checks fail.
        for (int turns = 0; turns < 20000 && (controller->imageViewController()->pendingLoads() > 0
                                             || controller->editViewController()->pendingLoads() > 0);
             ++turns)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The photos chosen with the strip's add button.
    void addWithButton(const QStringList &paths)
    {
        // Must be filled before the click, because the panel runner takes it while the click is
        // being handled.
        nextChoice = urls(paths);
        QTest::mouseClick(controller->imageViewController()->addImageButton(), Qt::LeftButton);
        settle();
    }
    void doubleClick(QPoint at)
    {
        QTest::mouseDClick(editView(), Qt::LeftButton, {}, at);
        settle();
    }
    KTCollageCollageEditView *editView() const { return controller->editViewController()->collageEditView(); }
    // A point inside a visible frame (its outline's centre).
    QPoint pointIn(int frame) const
    {
        // The index counts all frames, not just the visible ones. The point holds for the present
        // layout only, so ask again after a change of ratio or template.
        return controller->collageFrames().at(frame)->drawPath().boundingRect().center().toPoint();
    }
    void drop(QMimeData *mime, QPoint at)
    {
        // Enter comes before drop, as in a real drag. The events only point to the mime data,
        // which stays with the caller and must outlive this call.
        QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editView(), &enter);
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editView(), &dropEvent);
        settle();
    }
    KTCollageUndoManager &undo() { return KTCollageUndoManager::shared(); }

    QTemporaryDir data;
    QTemporaryDir photos;
    KTCollageWindowController *controller = nullptr;
    QDialog *dialog = nullptr;
    QList<QUrl> nextChoice;
    KTCollageWindowController::OpenPanelRequest lastRequest;
};

} // namespace collagetest
