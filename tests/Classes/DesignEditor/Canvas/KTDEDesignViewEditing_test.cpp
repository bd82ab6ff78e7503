// Keyboard, clipboard, pen tool, in-place typing and what the canvas draws.
#include "CanvasTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignViewTextFormat.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Platform/Graphics/Font.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>

namespace {

// An item that shows addressee data, for the secret mode.
class FakeContactItem : public KTDERectangle {
public:
    // The class name is the only difference from a plain rectangle. The secret mode hides this
    // item and not its base class, so the name is what it goes by.
    QString className() const override { return QStringLiteral("KTDESubitem"); }
};

// Works on items whose look is known in advance, so a test can tell from a single rendered pixel
// whether an item was drawn there.
class EditingTest : public CanvasFixture {
protected:
    // Pure red without an outline, so points inside the bounds read as red right up to the edge.
    // The default index of -1 appends the item behind those already there.
    std::shared_ptr<KTDERectangle> red(QRectF r, qsizetype index = -1)
    {
        auto item = add<KTDERectangle>(r, index);
        item->style().setDrawsFill(true);
        item->style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(1, 0, 0)));
        item->style().setDrawsStroke(false);
        return item;
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(canvas, Qt::Key(k), m); }
};

// The limits leave some room for rounding and blending at edges, but a half-covered or dimmed red
// still fails.
bool isRed(QRgb c) { return qRed(c) > 240 && qGreen(c) < 20 && qBlue(c) < 20; }
bool isWhite(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }

TEST_F(EditingTest, ArrowKeysNudgeByOneOrFiveMillimetres)
{
    auto a = red(QRectF(50, 50, 20, 20));
    controller()->selectGraphic(a.get());
    // Ends the step that creating and selecting the item opened, so that the nudge is named and
    // undone by itself.
    endUndoGroup();
    key(Qt::Key_Up);
    // y grows downwards, so the Up key subtracts. pt() turns millimetres into canvas units, which
    // makes this a move of one millimetre.
    EXPECT_NEAR(a->bounds().y(), 50 - pt(1), 1e-9);
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Nudge"));
    // The handles disappear while the keys move an item.
    EXPECT_TRUE(canvas->display().knobsHidden());
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_NEAR(a->bounds().x(), 50 - pt(5), 1e-9);
    undo();
    EXPECT_NEAR(a->bounds().x(), 50, 1e-9);
}

TEST_F(EditingTest, ArrowKeysLeaveLockedItemsAlone)
{
    auto pic = add<KTDEImage>(QRectF(50, 50, 20, 20));
    pic->setLocked(true);
    controller()->selectGraphic(pic.get());
    key(Qt::Key_Right);
    // Compared exactly and without a tolerance, because a locked item must not be moved at all,
    // even though it is the selected one.
    EXPECT_EQ(pic->bounds().x(), 50);
}

TEST_F(EditingTest, CopyPasteCascadesKeepsOrderAndUndoes)
{
    auto front = red(QRectF(40, 40, 30, 30));
    auto back = red(QRectF(60, 60, 30, 30));
    // Selected back to front on purpose. The copies must follow the order in the document and not
    // the order of selection, which is why the copy of the front item is expected at index 0.
    controller()->selectGraphics({back.get(), front.get()});
    canvas->clipboard().copy();
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(KTDEDesignViewClipboard::DesignPasteboardType));
    endUndoGroup();
    canvas->clipboard().paste();
    ASSERT_EQ(doc->graphics().size(), 4);
    KTDEObject *c0 = doc->graphics()[0].get();
    KTDEObject *c1 = doc->graphics()[1].get();
    // Each paste of the same copied data shifts the items a further 3 mm from the originals: first
    // 40 + pt(3), then 40 + pt(6). Without the growing offset the second paste would cover the
    // first.
    EXPECT_NEAR(c0->bounds().x(), 40 + pt(3), 1e-6);
    EXPECT_NEAR(c1->bounds().x(), 60 + pt(3), 1e-6);
    // The parentheses around the list keep the macro from taking the comma inside the braces as a
    // separator between its arguments.
    EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{c0, c1}));
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Paste"));
    endUndoGroup();
    canvas->clipboard().paste();
    EXPECT_NEAR(doc->graphics()[0]->bounds().x(), 40 + pt(6), 1e-6);
    // Every paste is an undo step of its own, so two undos take the document from six items
    // through four back to two.
    undo();
    undo();
    EXPECT_EQ(doc->graphics().size(), 2);
    // Undo gives back the selection the paste replaced.
    EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{back.get(), front.get()}));
}

TEST_F(EditingTest, DamagedPasteboardDataPastesNothing)
{
    auto *md = new QMimeData;
    // The format name is right and only the bytes are not an archive, so the data gets as far as
    // being decoded. The clipboard takes ownership of the MIME object.
    md->setData(KTDEDesignViewClipboard::DesignPasteboardType, QByteArray("not an archive"));
    QGuiApplication::clipboard()->setMimeData(md);
    canvas->clipboard().paste();
    EXPECT_TRUE(doc->graphics().isEmpty());
}

TEST_F(EditingTest, CutCopiesAndRemoves)
{
    auto a = red(QRectF(40, 40, 30, 30));
    controller()->selectGraphic(a.get());
    endUndoGroup();
    canvas->clipboard().cut();
    EXPECT_TRUE(doc->graphics().isEmpty());
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Cut"));
    // Pasting after the cut shows that the item reached the clipboard before it left the document.
    canvas->clipboard().paste();
    EXPECT_EQ(doc->graphics().size(), 1);
}

TEST_F(EditingTest, CommandsFollowTheirEnablingRules)
{
    auto a = red(QRectF(10, 10, 20, 20));
    auto b = red(QRectF(50, 10, 20, 20));
    EXPECT_FALSE(canvas->commands().validateAction("copy:"));
    controller()->selectGraphic(a.get());
    EXPECT_TRUE(canvas->commands().validateAction("copy:"));
    EXPECT_FALSE(canvas->commands().validateAction("alignItemTo:"));
    EXPECT_FALSE(canvas->commands().validateAction("createGroupItem:"));
    // selectGraphic() adds to the selection, so a and b are now both selected. Aligning and
    // grouping need that, while copying is content with one item.
    controller()->selectGraphic(b.get());
    EXPECT_TRUE(canvas->commands().validateAction("alignItemTo:"));
    EXPECT_TRUE(canvas->commands().validateAction("createGroupItem:"));
    bool handPen = true;
    canvas->commands().setHandPenModeProvider([&] { return handPen; });
    EXPECT_FALSE(canvas->commands().validateAction("copy:"));
    handPen = false;
    // The new group is left selected, which is why removeGroupItem: can follow without another
    // selection. Ungrouping in turn selects the two members.
    canvas->commands().performAction("createGroupItem:");
    ASSERT_EQ(doc->graphics().size(), 1);
    EXPECT_EQ(doc->graphics().first()->className(), "KTDEGroup");
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("CreateGroup"));
    canvas->commands().performAction("removeGroupItem:");
    EXPECT_EQ(doc->graphics().size(), 2);
    EXPECT_EQ(controller()->selectedGraphics().size(), 2);
}

TEST_F(EditingTest, DraggingAnAnchorPointOfAnEditedPath)
{
    vp::BezierPath outline;
    outline.moveTo(QPointF(20, 20));
    outline.lineTo(QPointF(120, 20));
    outline.lineTo(QPointF(120, 120));
    std::shared_ptr<KTDEBezierPath> path = KTDEBezierPath::initWithPath(outline);
    ASSERT_TRUE(path);
    doc->insertGraphicAtIndex(path, 0);
    // No mouse event is passed, so editing starts without a click and the path is ready for the
    // press below.
    canvas->editing().startEditingGraphicWithEvent(path.get(), nullptr);
    ASSERT_EQ(canvas->editing().editingGraphic(), path.get());
    const QRectF before = path->bounds();
    // The path pulls its drag events itself: they wait in the queue.
    auto post = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        const QPointF local = canvas->mapFromCanvas(at);
        // A move reports NoButton as its cause and shows the held button only in the button state,
        // as Qt does for real moves. The event is allocated with new because postEvent() takes
        // ownership of it.
        QCoreApplication::postEvent(canvas, new QMouseEvent(type, local, canvas->mapToGlobal(local),
                                                            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                                            buttons, Qt::NoModifier));
    };
    // Move and release have to be queued before the press is sent. The path handles the press by
    // pulling further events until the button is released, so it would find nothing to pull if
    // they came later.
    post(QEvent::MouseMove, QPointF(120, 160), Qt::LeftButton);
    post(QEvent::MouseButtonRelease, QPointF(120, 160), Qt::NoButton);
    press(QPointF(120, 120));
    QCoreApplication::processEvents();
    EXPECT_FALSE(canvas->mouse().isTracking());
    // The anchor at (120, 120) was the lowest point of the path. Dragging it to y = 160 takes the
    // bottom of the bounds along, within one unit.
    EXPECT_NEAR(path->bounds().bottom(), 160, 1.0) << "bounds before " << before.bottom();
}

TEST_F(EditingTest, FontPanelChangesReachTheSelectedTexts)
{
    auto t = add<KTDETextArea>(QRectF(20, 20, 120, 40));
    vp::TextAttributes a;
    a.font = vp::Font::systemFont(10);
    vp::AttributedString text(QStringLiteral("年賀"), a);
    vp::TextAttributes bigger = a;
    bigger.font = vp::Font::systemFont(14);
    // The range is a position and a length, so only the second character gets 14 points and the
    // first keeps 10.
    text.setAttributes(bigger, {1, 1});
    t->setContents(text);
    controller()->selectGraphic(t.get());
    endUndoGroup();
    canvas->textFormat().changeFont([](const vp::Font &f) { return vp::Font::systemFont(f.pointSize() * 2); });
    // The function is not applied to each character: the first font gives 10 * 2 = 20 points and
    // the whole text receives that font. Doubling each font by itself would have made the second
    // character 28 points.
    EXPECT_EQ(t->contents()->attributedString().attributesAt(0).font->pointSize(), 20);
    EXPECT_EQ(t->contents()->attributedString().attributesAt(1).font->pointSize(), 20);
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Set Font"));
    undo();
    EXPECT_EQ(t->contents()->attributedString().attributesAt(1).font->pointSize(), 14);
    canvas->textFormat().changeAttributes([](vp::TextAttributes x) {
        x.foregroundColor = vp::Color::fromRGB(0, 0, 1);
        return x;
    });
    const vp::TextAttributes after = t->contents()->attributedString().attributesAt(1);
    EXPECT_EQ(after.font->pointSize(), 14); // each character keeps its own font
    // A new text colour is carried over to the outline colour too, although the function sets only
    // foregroundColor.
    EXPECT_TRUE(after.strokeColor && *after.strokeColor == vp::Color::fromRGB(0, 0, 1));
}

TEST_F(EditingTest, MenuTwinsReportThenRunThePlainCommand)
{
    QStringList reports;
    // Notes each report as id/action, so that one list shows both what was reported and in which
    // order. It refers to a local list and is therefore cleared at the end of the test.
    KTDEUsageReport::setSender([&](const QString &id, const QString &action, const QString &, const QString &) {
        reports << id + "/" + action;
    });
    auto a = red(QRectF(10, 10, 20, 20));
    auto b = red(QRectF(50, 40, 20, 20));
    controller()->selectGraphic(b.get());
    canvas->commands().performAction("bringToFrontMenu:");
    EXPECT_EQ(doc->graphics().first().get(), b.get());
    controller()->selectGraphic(a.get());
    canvas->commands().performAction("alignItemToMenu:", 7);
    // b was selected first and a was added to it, so both take part. The left edge of b moves from
    // 50 to that of a at 10.
    EXPECT_EQ(b->bounds().x(), 10);
    canvas->commands().performAction("moveItemToMenu:", 9);
    EXPECT_NEAR(a->bounds().center().x(), canvas->layoutRect().center().x(), 1e-9);
    EXPECT_EQ(reports, (QStringList{"M5-0002/0001", "M5-0005/0001", "M5-0014/0001"}));
    KTDEUsageReport::setSender(nullptr);
}

TEST_F(EditingTest, EditPathSwapsTheShapeAndUndoSwapsItBack)
{
    auto r = red(QRectF(20, 20, 60, 40));
    controller()->selectGraphic(r.get());
    endUndoGroup();
    canvas->commands().performAction("editPath:");
    ASSERT_EQ(doc->graphics().size(), 1);
    EXPECT_EQ(doc->graphics().first()->className(), "KTDEBezierPath");
    EXPECT_EQ(canvas->editing().editingGraphic(), doc->graphics().first().get());
    EXPECT_TRUE(canvas->tools().isPenToolMode());
    // Editing and the pen tool are both ended first, so the undo applies to the swap and not to a
    // path still being worked on.
    canvas->editing().endEditing();
    canvas->tools().endPenTool();
    undo();
    // Undo brings back the same rectangle object, not a rebuilt one, so pointers to it stay valid.
    // The loop below makes sure that the selection does not still name the path that was taken
    // out.
    EXPECT_EQ(doc->graphics().first().get(), r.get());
    for (KTDEObject *g : controller()->selectedGraphics())
        EXPECT_GE(doc->indexOfGraphic(g), 0);
}

TEST_F(EditingTest, SharedActionsReachTheCanvasByName)
{
    auto a = red(QRectF(10, 10, 20, 20));
    // NotHandled means the canvas does not know the command, Disabled that it knows it but cannot
    // run it now. For delete: an empty selection makes that difference.
    EXPECT_EQ(canvas->commands().validateCommand("print:", nullptr), vp::CommandResponse::NotHandled);
    EXPECT_EQ(canvas->commands().validateCommand("delete:", nullptr), vp::CommandResponse::Disabled);
    controller()->selectGraphic(a.get());
    EXPECT_EQ(canvas->commands().validateCommand("delete:", nullptr), vp::CommandResponse::Enabled);
    EXPECT_TRUE(canvas->commands().performCommand("delete:", nullptr));
    EXPECT_TRUE(doc->graphics().isEmpty());
}

TEST_F(EditingTest, PenClicksPlaceAnchorsAndEscapeDropsASinglePoint)
{
    canvas->tools().addGraphicOfClass("KTDEBezierPath");
    EXPECT_TRUE(canvas->tools().isPenToolMode());
    // The first click creates the path and puts it into the document at once with a single anchor.
    // Later clicks extend that same object, so the item count stays at one.
    click(QPointF(20, 20));
    ASSERT_EQ(doc->graphics().size(), 1);
    auto *path = dynamic_cast<KTDEBezierPath *>(doc->graphics().first().get());
    ASSERT_TRUE(path);
    EXPECT_EQ(path->numberOfAnchorPoint(), 1);
    click(QPointF(80, 20));
    click(QPointF(80, 80));
    EXPECT_EQ(path->numberOfAnchorPoint(), 3);
    doubleClick(QPointF(80, 80));
    // The double click leaves the button down, so the release is sent separately. By then the pen
    // tool is finished and the path is kept.
    release(QPointF(80, 80));
    EXPECT_FALSE(canvas->tools().isPenToolMode());
    EXPECT_EQ(doc->graphics().size(), 1);

    canvas->tools().addGraphicOfClass("KTDEBezierPath");
    endUndoGroup();
    // Read after the open step is closed, so it describes the undo state without the second path.
    // Escape removes a path that has only one point, and the state must then be as it was.
    const bool couldUndo = undoManager()->canUndo();
    click(QPointF(150, 150));
    ASSERT_EQ(doc->graphics().size(), 2);
    key(Qt::Key_Escape);
    EXPECT_EQ(doc->graphics().size(), 1);
    EXPECT_FALSE(canvas->tools().isPenToolMode());
    endUndoGroup();
    EXPECT_EQ(undoManager()->canUndo(), couldUndo);
}

TEST_F(EditingTest, ItemsOutsideTheSheetAreDimmed)
{
    const QRectF sheet = canvas->layoutRect();
    // The item straddles the right edge, 20 units on either side, so samples 10 units inside and
    // 10 units outside hit the same red square. Any difference between them comes from the mask.
    red(QRectF(sheet.right() - 20, 100, 40, 40));
    const QImage img = render();
    EXPECT_TRUE(isRed(pixelAt(img, QPointF(sheet.right() - 10, 120))));
    const QRgb outside = pixelAt(img, QPointF(sheet.right() + 10, 120));
    EXPECT_FALSE(isRed(outside));
    EXPECT_GT(qRed(outside), qGreen(outside)); // still reddish under the mask
    EXPECT_TRUE(isWhite(pixelAt(img, QPointF(30, 300))));
}

TEST_F(EditingTest, SecretModeHidesAddresseeItems)
{
    auto contact = std::make_shared<FakeContactItem>();
    contact->setBounds(QRectF(20, 20, 40, 40));
    contact->style().setDrawsFill(true);
    contact->style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(1, 0, 0)));
    doc->insertGraphicAtIndex(contact, 0);
    red(QRectF(100, 20, 40, 40));
    EXPECT_TRUE(isRed(pixelAt(render(), QPointF(40, 40))));
    canvas->display().beginExportToQuickLookInSecret();
    // The mode lasts from begin to end, so the picture has to be rendered between the two calls.
    const QImage secret = render();
    canvas->display().endExportToQuickLookInSecret();
    EXPECT_TRUE(isWhite(pixelAt(secret, QPointF(40, 40))));
    EXPECT_TRUE(isRed(pixelAt(secret, QPointF(120, 40))));
}

TEST_F(EditingTest, SecretGroupsDrawWithoutTheirAddresseeItems)
{
    auto contact = std::make_shared<FakeContactItem>();
    contact->setBounds(QRectF(20, 20, 40, 40));
    contact->style().setDrawsFill(true);
    contact->style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(1, 0, 0)));
    auto other = std::make_shared<KTDERectangle>();
    other->setBounds(QRectF(100, 20, 40, 40));
    other->style().setDrawsFill(true);
    other->style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(1, 0, 0)));
    auto group = std::make_shared<KTDEGroup>();
    // The addressee item is a member here and not a top-level item, so hiding has to work inside
    // the group while the other member is still drawn.
    group->setGroupItems({contact, other});
    doc->insertGraphicAtIndex(group, 0);
    canvas->display().beginExportToQuickLookInSecret();
    const QImage secret = render();
    canvas->display().endExportToQuickLookInSecret();
    EXPECT_TRUE(isWhite(pixelAt(secret, QPointF(40, 40))));
    EXPECT_TRUE(isRed(pixelAt(secret, QPointF(120, 40))));
    // Drawing in secret leaves the group itself unchanged: once the mode has ended, the hidden
    // member appears again.
    EXPECT_TRUE(isRed(pixelAt(render(), QPointF(40, 40))));
}

TEST_F(EditingTest, ItemsAreDrawnWhereTheZoomPutsThem)
{
    red(QRectF(100, 100, 10, 10));
    for (double f : {0.5, 2.0, 4.0}) {
        scroll->setScaleFactor(f);
        // A high zoom can push the square out of view, so it is scrolled in before a pixel of it
        // is read.
        scroll->scrollRectToVisible(QRectF(95, 95, 20, 20));
        const QImage img = render();
        EXPECT_TRUE(isRed(pixelAt(img, QPointF(105, 105)))) << f;
        // Dividing by the zoom keeps the sample 4 screen pixels above the top edge: 8 units at
        // 0.5, but only 1 unit at 4.0. A square drawn slightly out of place therefore shows at
        // every zoom.
        EXPECT_FALSE(isRed(pixelAt(img, QPointF(105, 100 - 4 / f)))) << f;
    }
}

TEST_F(EditingTest, PrintableAreaFrameIsDashedGreen)
{
    canvas->display().setPrintableAreaRect(QRectF(10, 10, 200, 300));
    auto greenOnLeftEdge = [&] {
        const QImage img = render();
        int green = 0, gaps = 0;
        // Walks down the left edge in half units from 20 to 300, which gives 560 samples and stays
        // clear of the frame's corners at 10 and 310.
        for (double y = 20; y < 300; y += 0.5) {
            const QRgb c = pixelAt(img, QPointF(10, y));
            if (qGreen(c) > 100 && qRed(c) < 60 && qBlue(c) < 60)
                ++green;
            else
                ++gaps;
        }
        return std::make_pair(green, gaps);
    };
    // Setting the rectangle alone draws nothing. The frame appears only after the switch below is
    // turned on.
    EXPECT_EQ(greenOnLeftEdge().first, 0);
    canvas->display().setIsShowPrintableArea(true);
    const auto [green, gaps] = greenOnLeftEdge();
    EXPECT_GT(green, 100);
    EXPECT_GT(gaps, 50); // dashed
}

TEST_F(EditingTest, SnapLinesAndHandlesAreDrawn)
{
    auto a = red(QRectF(20, 20, 40, 40));
    controller()->selectGraphic(a.get());
    const QImage img = render();
    // The lower-right knob sits on the corner.
    const QRgb knob = pixelAt(img, QPointF(60, 60));
    EXPECT_FALSE(isRed(knob));
    // The export leaves the handles out, so a point just inside the corner shows the item's own
    // red again.
    canvas->display().beginExportToJPEG();
    EXPECT_TRUE(isRed(pixelAt(render(), QPointF(59, 59))));
    canvas->display().endExportToJPEG();
}

TEST_F(EditingTest, TypingInPlaceGoesThroughTheInputMethodBothWays)
{
    for (bool vertical : {false, true}) {
        // Adding a text area opens it for typing at once, which is why the new item can be read
        // from editingGraphic(). The second round repeats everything with vertical text.
        canvas->tools().addGraphicOfClass("KTDETextArea");
        auto *text = dynamic_cast<KTDETextArea *>(canvas->editing().editingGraphic());
        ASSERT_TRUE(text);
        text->setVertical(vertical);
        // A QPointer turns null when the widget is deleted, so the check after endEditing() can
        // cope with an editor that is gone as well as with one that is only hidden.
        QPointer<QWidget> editor = canvas->editing().editorView();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->parentWidget(), canvas);
        EXPECT_TRUE(editor->isVisible());
        QInputMethodEvent preedit(QStringLiteral("にほん"), {});
        QCoreApplication::sendEvent(editor, &preedit);
        // Text still being composed belongs to the input method and is not yet part of the
        // contents. Only the commit below stores it.
        EXPECT_EQ(text->contents()->length(), 0);
        EXPECT_TRUE(editor->inputMethodQuery(Qt::ImEnabled).toBool());
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("日本"));
        QCoreApplication::sendEvent(editor, &commit);
        EXPECT_EQ(text->contents()->string(), QStringLiteral("日本"));
        // Keys reach the editor through its widget.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(editor, &key);
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &back);
        QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(editor, &ret);
        // The typed x was taken out again by Backspace, and the carriage return sent by the Return
        // key is stored as a newline. The input method must be shown the same text, because it
        // uses it as context.
        EXPECT_EQ(text->contents()->string(), QStringLiteral("日本\n"));
        EXPECT_EQ(editor->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("日本\n"));
        // The editor sits over its item at the current zoom.
        const QRect where = canvas->canvasTransform().mapRect(text->bounds()).toAlignedRect();
        EXPECT_LE((editor->geometry().center() - where.center()).manhattanLength(), 40);
        canvas->editing().endEditing();
        // Its widget goes with the editing.
        EXPECT_TRUE(!editor || !editor->isVisible());
        // A text area that holds text stays in the document when editing ends, so the second round
        // finds the one from the first and makes two.
        EXPECT_EQ(doc->graphics().size(), vertical ? 2 : 1);
    }
}

} // namespace
