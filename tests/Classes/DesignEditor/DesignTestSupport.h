// Test doubles of the canvas and the design window, and a private settings
// folder, shared by the design item tests.
#pragma once
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

// A canvas that records what the items ask of it.
class FakeView : public KTDEDesignViewInterface {
public:
    // The fields below are the canvas's whole state: a test sets them directly, and the overridden
    // getters hand them back unchanged.
    double scale = 1;
    bool editMode = false, rulers = false, rotating = false, jpeg = false, penMode = false, haptic = false;
    // Not owned. While it is null, graphics() gives an empty list, so a view can be used without a
    // document.
    KTDEDocument *doc = nullptr;
    KTDEObject *editing = nullptr;
    QList<KTDEObject *> selected;
    QList<float> hMarkers, vMarkers;
    std::deque<KTDEEvent> queue;
    QRectF newBounds;
    int endEditingCalls = 0, snapConfirms = 0, feedbacks = 0, penStarts = 0, penEnds = 0;
    // Filled by selectGraphic() and kept apart from selected, so a selection asked for by the code
    // under test never changes what selectedGraphics() answers. An item selected twice appears
    // twice.
    QList<KTDEObject *> selectedByUndo;

    double adjustedScaleFactor() const override { return scale; }
    bool isEditMode() const override { return editMode; }
    bool hasRuler() const override { return rulers; }
    bool isRotating() const override { return rotating; }
    bool isExportingToJPEG() const override { return jpeg; }
    bool isPenToolMode() const override { return penMode; }
    KTDEDocument *drawDocument() const override { return doc; }
    KTDEObject *editingGraphic() const override { return editing; }
    void setEditingGraphic(KTDEObject *g, void *) override { editing = g; }
    // Counts each call, even when no item is being edited, so a test can tell that the end was
    // asked for as well as that it happened.
    void endEditing() override
    {
        ++endEditingCalls;
        if (editing) {
            // The field is cleared before the item is told. If the item calls endEditing() again
            // from its own handler, that call finds null and only raises the counter instead of
            // recursing.
            KTDEObject *g = editing;
            editing = nullptr;
            g->editing().endEditingInView(this);
        }
    }
    void selectGraphic(KTDEObject *g) override { selectedByUndo << g; }
    // Gives the same rectangle for whichever item asks. Until a test sets newBounds it is a null
    // rectangle.
    QRectF newBoundsForGraphic(KTDEObject *) override { return newBounds; }
    void startPenToolWithItem(KTDEObject *) override
    {
        penMode = true;
        ++penStarts;
    }
    void endPenTool() override
    {
        penMode = false;
        ++penEnds;
    }
    // The queued events stand for the drag that follows the press: they are
    // handed over in order, ending with a release when none is queued.
    bool trackItemDrag(KTDEObject *, std::function<bool(const KTDEEvent &)> step) override
    {
        // Without queued events no drag takes place: step is never called and the caller gets
        // false.
        if (queue.empty())
            return false;
        KTDEEvent last = queue.front();
        while (!queue.empty()) {
            last = queue.front();
            queue.pop_front();
            // When step returns false the drag is over. Events behind that one stay in the queue
            // and would open the next drag, so a test that reuses the view should account for
            // them.
            if (!step(last))
                return true;
        }
        // Reached when step accepted every queued event. The last one is sent again as a release,
        // so the position stays where the drag ended. With two drag events queued and both
        // accepted, step runs three times, the third time with the second event turned into
        // LeftMouseUp.
        last.type = KTDEEvent::LeftMouseUp;
        last.clickCount = 1;
        step(last);
        return true;
    }
    QList<KTDEObject *> graphics() const override
    {
        // The pointers are borrowed and in the document's own order. They hold only as long as the
        // document or another reference keeps the items alive.
        QList<KTDEObject *> out;
        if (doc)
            for (const KTDEObjectRef &g : doc->graphics())
                out << g.get();
        return out;
    }
    QList<KTDEObject *> selectedGraphics() const override { return selected; }
    QList<float> rulerHorizMarkers() const override { return hMarkers; }
    QList<float> rulerVertMarkers() const override { return vMarkers; }
    bool isHapticFeedbackButton() const override { return haptic; }
    void performFeedback(const QList<KTDEHapticToken> &tokens, int) override
    {
        // A call with an empty token list is not counted, so feedbacks tells how often there was
        // really something to perform.
        if (!tokens.isEmpty())
            ++feedbacks;
    }
    void snapLineConfirm() override { ++snapConfirms; }
};

// Stands in for the window that a document reports to. Requests are only counted, and questions
// are answered from the public fields, which a test may change at any time.
class FakeWindow : public KTDEDocumentWindowController {
public:
    // Borrowed, and null until the fixture connects it, so designView() returns null for a window
    // used by itself.
    FakeView *view = nullptr;
    bool quickHelp = false, fullScreen = false, printable = true;
    int invalidations = 0, resizes = 0, printableChecks = 0;
    void invalidateGraphic(KTDEObject *) override { ++invalidations; }
    void resizeLayoutViewWithScrollObject(KTDEObject *) override { ++resizes; }
    void checkPrintableArea() override { ++printableChecks; }
    KTDEDesignViewInterface *designView() const override { return view; }
    bool isInQuickHelp() const override { return quickHelp; }
    bool isWindowFullScreen() const override { return fullScreen; }
    bool validatePrintDocument() const override { return printable; }
};

// A document shown in a fake window with a fake canvas, and private settings.
class DesignFixture : public ::testing::Test {
protected:
    // Builds the settings first and the document second, so the document is created under the
    // test's own folder. A failed assertion here makes GoogleTest skip the test body, while
    // TearDown() still runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Set before the two resets, so that settings and bundle data read again after them are
        // looked up with the new folder in place.
        qputenv("VARNO_CONFIG_HOME", dir.path().toUtf8());
        vp::UserDefaults::resetStandardUserDefaults();
        vp::Bundle::resetMainBundle();
        doc = std::make_unique<KTDEDocument>();
        window.view = &view;
        view.doc = doc.get();
        // The document gets a plain pointer to a member of the fixture, so it must not outlive the
        // window.
        doc->addWindowController(&window);
    }
    // Destroys the document while the view and window it is connected to still exist. After this
    // view.doc no longer points to a live object.
    void TearDown() override { doc.reset(); }

    template <typename T>
    std::shared_ptr<T> add(QRectF bounds)
    {
        // The bounds are set before the item joins the document, and the index equals the current
        // count, so each new item goes to the end of the list. The returned pointer shares
        // ownership and stays usable after the item is removed or its insertion undone.
        auto item = std::make_shared<T>();
        item->setBounds(bounds);
        doc->insertGraphicAtIndex(item, doc->graphics().size());
        return item;
    }
    // Closes the group of changes registered so far. Call it between two edits that should be
    // undone separately.
    void endUndoGroup() { doc->undoManager()->processEndOfEvent(); }
    void undo()
    {
        // The open group is closed first, so everything changed since the last endUndoGroup() is
        // taken back as one step.
        endUndoGroup();
        doc->undoManager()->undo();
    }

    QTemporaryDir dir;
    FakeView view;
    FakeWindow window;
    std::unique_ptr<KTDEDocument> doc;
};

// Counts notifications of one name.
struct NotificationCounter {
    // The observer captures this, so a counter must stay where it was constructed and must not be
    // copied or moved. The destructor removes the observer before the fields it writes to go away.
    explicit NotificationCounter(const QString &name, const void *sender = nullptr)
        : token(vp::NotificationCenter::defaultCenter().addObserver(name, sender,
                                                                    [this](const vp::Notification &n) {
                                                                        ++count;
                                                                        last = n;
                                                                    }))
    {
    }
    ~NotificationCounter() { vp::NotificationCenter::defaultCenter().removeObserver(token); }
    int count = 0;
    vp::Notification last;
    // Declared after count and last, because members are initialised in this order and the
    // callback writes to both.
    vp::ObserverToken token;
};

// Renders an item (no canvas: the off-screen path) into a white image.
inline QImage renderItem(KTDEObject &item, QSize size = QSize(200, 200))
{
    QImage img(size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so without the fill the untouched area could not be
    // checked with isWhite().
    img.fill(Qt::white);
    QPainter p(&img);
    item.drawInView(p, nullptr, false);
    // Ends painting before the image is handed out, so no active painter refers to it any more.
    p.end();
    return img;
}

// Lets faint traces of smoothing pass as white: 246 in all three channels is white, while 245 in
// one of them is not. Alpha is ignored.
inline bool isWhite(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }

// The rectangle is evaluated once into r_, so an expression with side effects is fine there, but
// tol is expanded four times. The loop makes the macro a single statement that fits an if without
// braces.
#define EXPECT_RECT_NEAR(r, X, Y, W, H, tol)                                                                       \
    do {                                                                                                           \
        const QRectF r_ = (r);                                                                                     \
        EXPECT_NEAR(r_.x(), (X), (tol));                                                                           \
        EXPECT_NEAR(r_.y(), (Y), (tol));                                                                           \
        EXPECT_NEAR(r_.width(), (W), (tol));                                                                       \
        EXPECT_NEAR(r_.height(), (H), (tol));                                                                      \
    } while (0)

// A GUI application for tests that paint to PDF or need fonts.
inline void ensureGuiApp()
{
    // Qt allows one application object per process, so an existing one is kept.
    if (QCoreApplication::instance())
        return;
    // QGuiApplication keeps references to argc and argv, so they must live as long as the
    // application does. Being static, all of them last until the process ends.
    static int argc = 1;
    static char arg0[] = "design-test";
    static char *argv[] = {arg0, nullptr};
    static QGuiApplication app(argc, argv);
}
