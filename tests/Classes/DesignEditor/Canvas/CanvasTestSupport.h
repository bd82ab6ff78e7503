// A design document shown in a real canvas inside its scroll view, with
// private settings, for the canvas tests. Helpers turn sheet points into
// widget pixels for QTest mouse events.
#pragma once
#include "Classes/DesignEditor/Canvas/KTDEDesignItemArrangement.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewDisplay.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewHitTesting.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemMenu.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMasks.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMouse.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Reuses an existing application object, since Qt allows one instance per process and SetUp calls
// this before each test.
inline void ensureWidgetApp()
{
    if (QCoreApplication::instance())
        return;
    // QApplication keeps a reference to argc and to the argv array for as long as it lives, so all
    // of these are static rather than locals of this call.
    static int argc = 1;
    static char arg0[] = "canvas-test";
    static char *argv[] = {arg0, nullptr};
    // Never destroyed: tearing Qt down in the exit handlers crashes.
    new QApplication(argc, argv);
}

// The window side: the document reaches the canvas through it.
class CanvasWindow : public KTDEDocumentWindowController {
public:
    KTDEDesignView *canvas = nullptr;
    // Null until SetUp assigns the canvas. The document is given the canvas's item host, not the
    // widget itself.
    KTDEDesignViewInterface *designView() const override { return canvas ? &canvas->itemHost() : nullptr; }
    void invalidateGraphic(KTDEObject *g) override
    {
        if (canvas)
            canvas->invalidateGraphic(g);
    }
};

// googletest builds a fresh fixture for each test, so no document, settings directory or selection
// carries over. The canvas comes from the scroll view, and both pointers to it are meant for use
// between SetUp and TearDown.
class CanvasFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureWidgetApp();
        ASSERT_TRUE(dir.isValid());
        // Set before both resets, so that what is looked up after them can start from the
        // temporary directory.
        qputenv("VARNO_CONFIG_HOME", dir.path().toUtf8());
        vp::UserDefaults::resetStandardUserDefaults();
        vp::Bundle::resetMainBundle();
        doc = std::make_unique<KTDEDocument>();
        // In millimetres: an upright postcard, on which the expected positions of the creation
        // tests depend.
        doc->setLayoutSize(QSizeF(100, 148));
        scroll = std::make_unique<KTDEScrollView>();
        scroll->resize(700, 900);
        canvas = scroll->designView();
        // The window gets its canvas before the document gets the window, so designView() has an
        // answer from the first time the document asks.
        window.canvas = canvas;
        doc->addWindowController(&window);
        canvas->setDrawDocument(doc.get());
        canvas->display().setHasLayout(true);
        scroll->setScaleFactor(1);
        scroll->show();
        // Delivers the pending show and layout events before a test maps points to pixels.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The canvas holds a raw pointer to the document, so the view goes first and cannot
        // outlive what it draws.
        scroll.reset();
        doc.reset();
    }

    KTDEDesignItemController *controller() { return canvas->designItemController(); }
    KTDEDesignItemArrangement &arrangement() { return controller()->arrangement(); }
    vp::UndoManager *undoManager() { return doc->undoManager(); }
    // Closes the open undo group, as the end of an event would. A test body runs without returning
    // to the event loop, so without this call successive steps would share a group and be undone
    // together.
    void endUndoGroup() { undoManager()->processEndOfEvent(); }
    void undo()
    {
        endUndoGroup();
        undoManager()->undo();
    }
    void redo()
    {
        endUndoGroup();
        undoManager()->redo();
    }

    // A negative index appends, which puts the item behind the others because the document lists
    // its items front to back. The returned pointer shares ownership, so a test can still compare
    // an item after the document drops it.
    template <typename T>
    std::shared_ptr<T> add(QRectF bounds, qsizetype index = -1)
    {
        auto item = std::make_shared<T>();
        item->setBounds(bounds);
        doc->insertGraphicAtIndex(item, index < 0 ? doc->graphics().size() : index);
        return item;
    }

    QPoint px(QPointF canvasPoint) const { return canvas->mapFromCanvas(canvasPoint).toPoint(); }
    // Mouse events at exact sheet points (QTest rounds to whole pixels).
    void send(QEvent::Type type, QPointF p, Qt::MouseButtons buttons, Qt::KeyboardModifiers m)
    {
        const QPointF local = canvas->mapFromCanvas(p);
        // Qt expects a move to name no button as its cause and to list the held ones in `buttons`.
        // A release names the left button as its cause but no longer lists it as held.
        QMouseEvent e(type, local, canvas->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, m);
        // Delivery is synchronous: the handlers have run when this returns, so results can be
        // checked at once and the event can live on the stack.
        QCoreApplication::sendEvent(canvas, &e);
    }
    void press(QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, p, Qt::LeftButton, m);
    }
    void doubleClick(QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, m);
    }
    // The left button counts as held, so the canvas sees a drag rather than a hover.
    void moveTo(QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        send(QEvent::MouseMove, p, Qt::LeftButton, m);
    }
    void release(QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        send(QEvent::MouseButtonRelease, p, Qt::NoButton, m);
    }
    void click(QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        press(p, m);
        release(p, m);
    }
    // A single jump to the end point, with no moves in between.
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        press(from, m);
        moveTo(to, m);
        release(to, m);
    }
    QImage render() { return canvas->renderToImage(); }
    // Takes widget pixels as image pixels, so the point must lie inside the image.
    QRgb pixelAt(const QImage &img, QPointF canvasPoint) const { return img.pixel(px(canvasPoint)); }

    // Declared first and therefore destroyed last, after the members that may still use the
    // directory.
    QTemporaryDir dir;
    CanvasWindow window;
    std::unique_ptr<KTDEDocument> doc;
    std::unique_ptr<KTDEScrollView> scroll;
    KTDEDesignView *canvas = nullptr;
};

inline double mm(double points) { return KTDEUtil::convertMm(points); }
inline double pt(double millimetres) { return KTDEUtil::convertPoint(millimetres); }
