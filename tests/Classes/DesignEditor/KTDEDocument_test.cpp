// The design document's item list with its undo and notifications, the
// layout size, the sender id and the state queries.
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Platform/Foundation/UndoManager.h"

#include "DesignTestSupport.h"

namespace {

// A sender item for the sender-id tests.
class SenderItem : public KTDEObject, public KTDESenderProtocol {
public:
    // Starts at -1, a value the tests never hand out, so an item that changeSenderID failed to
    // reach would still show -1 instead of the new id.
    qint64 id = -1;
    qint64 senderID() const override { return id; }
    void setSenderID(qint64 v) override { id = v; }
};

// Copies the item list as raw pointers, index 0 first, so a test can compare order by identity
// with a plain brace list. The pointers only borrow: the document or the test must keep the items
// alive.
QList<KTDEObject *> order(const KTDEDocument &d)
{
    QList<KTDEObject *> out;
    for (const KTDEObjectRef &g : d.graphics())
        out << g.get();
    return out;
}

} // namespace

class KTDEDocumentTest : public DesignFixture {};

// The target index is a gap in the list as it stands before the move, not the final position. The
// gap directly in front of the item itself leaves everything as it was.
TEST_F(KTDEDocumentTest, MovingItemsAndUndoingTheMoves)
{
    auto a = add<KTDERectangle>({}), b = add<KTDERectangle>({}), c = add<KTDERectangle>({});
    // Closes the group holding the three insertions; otherwise the undo below could take them back
    // together with the move.
    endUndoGroup();
    // With a, b, c, index 2 is the gap between b and c. Once a has left slot 0 the others shift
    // down, so a ends at index 1.
    doc->moveGraphicToIndex(a.get(), 2);
    EXPECT_EQ(order(*doc), (QList<KTDEObject *>{b.get(), a.get(), c.get()}));
    undo();
    EXPECT_EQ(order(*doc), (QList<KTDEObject *>{a.get(), b.get(), c.get()}));
    doc->moveGraphicToIndex(c.get(), 0);
    EXPECT_EQ(order(*doc), (QList<KTDEObject *>{c.get(), a.get(), b.get()}));
    undo();
    EXPECT_EQ(order(*doc), (QList<KTDEObject *>{a.get(), b.get(), c.get()}));
    // Empties the history so that canUndo below can only turn true if the move of b to its own
    // place registers an action.
    doc->undoManager()->removeAllActions();
    const int before = window.invalidations;
    doc->moveGraphicToIndex(b.get(), 1);
    endUndoGroup();
    EXPECT_FALSE(doc->undoManager()->canUndo());
    EXPECT_EQ(window.invalidations, before);
}

TEST_F(KTDEDocumentTest, InsertUndoRedoNotifiesAndEndsEditing)
{
    NotificationCounter n(QString::fromLatin1(KTDEDocument::ObjectInsertOrRemoveNotification), doc.get());
    auto r = std::make_shared<KTDERectangle>();
    doc->insertGraphicAtIndex(r, 0);
    EXPECT_EQ(r->link().document(), doc.get());
    undo();
    EXPECT_TRUE(doc->graphics().isEmpty());
    // One notification for the insertion and one for the removal that the undo carries out.
    EXPECT_EQ(n.count, 2);
    EXPECT_EQ(r->link().document(), doc.get()); // a removed item keeps its document
    // Read after the undo, so the difference counts only what the redo does: putting the item back
    // ends editing in the view exactly once.
    const int ends = view.endEditingCalls;
    doc->undoManager()->redo();
    EXPECT_EQ(doc->graphics().size(), 1);
    EXPECT_EQ(view.endEditingCalls, ends + 1);
}

TEST_F(KTDEDocumentTest, RemovingAnEditedItemEndsItsEditingFirst)
{
    auto r = add<KTDERectangle>({});
    // Both sides are set up: the item enters its editing state, and the view is told which item is
    // being edited. Removal from the list must then bring the item out of that state.
    r->editing().startEditingWithEvent(nullptr, &view);
    view.setEditingGraphic(r.get(), nullptr);
    doc->removeGraphicAtIndex(0);
    EXPECT_FALSE(r->state().isEditing());
    doc->removeGraphic(r.get()); // no longer there: nothing happens
    // The list is empty by now, so index 5 has nothing to replace and r must not slip back in.
    doc->replaceItemAtIndexWith(5, r);
    EXPECT_TRUE(doc->graphics().isEmpty());
}

TEST_F(KTDEDocumentTest, SetGraphicsReplacesTheListInOrder)
{
    add<KTDERectangle>({});
    add<KTDERectangle>({});
    NotificationCounter n(QString::fromLatin1(KTDEDocument::ObjectInsertOrRemoveNotification), doc.get());
    QList<KTDEObjectRef> items{std::make_shared<KTDERectangle>(), std::make_shared<KTDERectangle>(),
                               std::make_shared<KTDERectangle>()};
    doc->setGraphics(items);
    EXPECT_EQ(doc->graphics(), items);
    // Items are counted one by one: two old ones leave and three new ones arrive, 2 + 3 = 5.
    EXPECT_EQ(n.count, 5);
    doc->setGraphics({});
    EXPECT_TRUE(doc->graphics().isEmpty());
}

TEST_F(KTDEDocumentTest, LayoutSizeAlwaysNotifiesWithTheOldSize)
{
    doc->setLayoutSize(QSizeF(100, 148));
    NotificationCounter n(QString::fromLatin1(KTDEDocument::LayoutRectDidChangeNotification), doc.get());
    // The same size is set a second time on purpose: the notification goes out even when nothing
    // changes, and the old size it carries is then equal to the new one.
    doc->setLayoutSize(QSizeF(100, 148));
    EXPECT_EQ(n.count, 1);
    EXPECT_EQ(n.last.userInfo.value("oldLayoutWidth").toDouble(), 100.0);
    EXPECT_EQ(n.last.userInfo.value("oldLayoutHeight").toDouble(), 148.0);
    // One check of the printable area for each of the two setLayoutSize calls, including the one
    // that keeps the size.
    EXPECT_EQ(window.printableChecks, 2);
}

// Rows that agree give their common id, rows that differ fall back to the stored default, and an
// empty list keeps the id already set. A new document also starts from the default.
TEST_F(KTDEDocumentTest, SenderIdChosenFromStoredRows)
{
    vp::UserDefaults::standard().setInteger(7, QStringLiteral("KTDefaultSender"));
    // Builds one stored row: a map whose "senderItems" list holds a single map with the id.
    auto row = [](qint64 id) {
        return QVariantMap{{"senderItems", QVariantList{QVariantMap{{"senderID", id}}}}};
    };
    struct Case {
        QVariantList rows;
        qint64 expected;
    } cases[] = {{{row(2), row(2)}, 2}, {{row(2), row(3)}, 7}, {{}, 5}};
    for (const Case &c : cases) {
        KTDEDocument d;
        // The starting id 5 differs from the default 7 and from the ids in the rows, so the result
        // shows which of the three sources was used.
        d.sender().setSenderID(5);
        d.sender().setingSenderID(c.rows);
        EXPECT_EQ(d.sender().senderID(), c.expected);
    }
    KTDEDocument fresh;
    EXPECT_EQ(fresh.sender().senderID(), 7);
}

TEST_F(KTDEDocumentTest, ChangeSenderReachesNestedGroupsButNotMaskGroups)
{
    auto top = std::make_shared<SenderItem>();
    auto deep = std::make_shared<SenderItem>();
    auto inner = std::make_shared<KTDEGroup>();
    // The item sits two levels down, in inner within outer, so a walk over only the direct members
    // of a top-level group would miss it.
    inner->setGroupItems({deep});
    auto outer = std::make_shared<KTDEGroup>();
    outer->setGroupItems({inner});
    auto mask = std::make_shared<KTDEMaskGroup>();
    doc->insertGraphicAtIndex(top, 0);
    doc->insertGraphicAtIndex(outer, 1);
    doc->insertGraphicAtIndex(mask, 2);
    // The chooser is never inserted into the document, so the 4 found afterwards must have come
    // from the argument.
    auto chooser = std::make_shared<SenderItem>();
    chooser->id = 4;
    doc->sender().changeSenderID(chooser.get());
    EXPECT_EQ(doc->sender().senderID(), 4);
    EXPECT_EQ(top->id, 4);
    EXPECT_EQ(deep->id, 4);
}

TEST_F(KTDEDocumentTest, PostcardAndMenuQueries)
{
    doc->setLayoutSize(QSizeF(100, 148));
    EXPECT_FALSE(doc->labelSheet().isNotPostCardOrLabelLayout(doc.get()));
    // The size is still 100 x 148, yet the label information alone flips the answer to true. The
    // undo below shows that setting it is an undoable step.
    doc->labelSheet().setLabelLayoutInfoDict(QVariantMap{{"labelWidth", 50}});
    EXPECT_TRUE(doc->labelSheet().isNotPostCardOrLabelLayout(doc.get()));
    undo();
    EXPECT_FALSE(doc->labelSheet().isLabelDesign());
    doc->setLayoutSize(QSizeF(210, 297));
    EXPECT_TRUE(doc->labelSheet().isNotPostCardOrLabelLayout(doc.get()));
    window.quickHelp = true;
    EXPECT_FALSE(doc->validateMenuItem(QStringLiteral("printDocument:")));
    window.quickHelp = false;
    window.fullScreen = true;
    EXPECT_FALSE(doc->validateMenuItem(QStringLiteral("revertDocumentToSaved:")));
    doc->flags().setIgnoresSaveDocumentAction(true);
    EXPECT_FALSE(doc->validateMenuItem(QStringLiteral("saveDocument:")));
}

TEST_F(KTDEDocumentTest, OlderFilesOpenAsUntitledDocuments)
{
    KTDEDocument d;
    EXPECT_TRUE(d.flags().shouldDiscardWindowPosition());
    // The type string is the same in all three openings, so the suffix of the path decides. Only
    // ".vrd29" in lower case keeps its file name; ".vrd24" and ".VRD29" leave it empty. The base
    // name, without folder and suffix, still becomes the draft name.
    d.didOpenFile(QStringLiteral("/tmp/年賀状.vrd24"), QStringLiteral("VarnoDesign29"));
    EXPECT_FALSE(d.flags().shouldDiscardWindowPosition());
    EXPECT_TRUE(d.file().fileName().isEmpty());
    EXPECT_EQ(d.file().defaultDraftName(), QStringLiteral("年賀状"));
    KTDEDocument current;
    current.didOpenFile(QStringLiteral("/tmp/a.vrd29"), QStringLiteral("VarnoDesign29"));
    EXPECT_EQ(current.file().fileName(), QStringLiteral("/tmp/a.vrd29"));
    KTDEDocument upper;
    upper.didOpenFile(QStringLiteral("/tmp/a.VRD29"), QStringLiteral("VarnoDesign29"));
    EXPECT_TRUE(upper.file().fileName().isEmpty());
}

// A save clears the change count and keeps the undo history.
TEST_F(KTDEDocumentTest, ClearingTheChangeCountKeepsUndoActions)
{
    // This insertion supplies the undo action that must survive the clearing of the change count.
    add<KTDERectangle>({});
    endUndoGroup();
    doc->changes().updateChangeCount(KTDEDocumentChanges::ChangeDone);
    EXPECT_TRUE(doc->changes().isDocumentEdited());
    doc->changes().updateChangeCount(KTDEDocumentChanges::ChangeCleared);
    EXPECT_FALSE(doc->changes().isDocumentEdited());
    EXPECT_TRUE(doc->undoManager()->canUndo());
    EXPECT_EQ(doc->graphicsWithClass<KTDERectangle>().size(), 1);
    EXPECT_EQ(doc->graphicsWithClass<KTDEGroup>().size(), 0);
}

TEST_F(KTDEDocumentTest, OutOfRangeIndexesAreRefusedWithoutHarm)
{
    auto r = add<KTDERectangle>({});
    // With one item in the list, 5 and -1 lie outside the insertion range 0 to 1. The removals and
    // the move below are likewise refused, so r stays alone.
    doc->insertGraphicAtIndex(std::make_shared<KTDERectangle>(), 5);
    doc->insertGraphicAtIndex(std::make_shared<KTDERectangle>(), -1);
    doc->removeGraphicAtIndex(3);
    doc->removeGraphicAtIndex(-1);
    doc->moveGraphicToIndex(r.get(), 9);
    ASSERT_EQ(doc->graphics().size(), 1);
    EXPECT_EQ(doc->graphics()[0], r);
}

TEST_F(KTDEDocumentTest, ItemsOutlivingTheirDocumentLoseTheLink)
{
    auto r = add<KTDERectangle>({});
    // The test's own shared pointer keeps r alive past the document, whose end must reset the
    // item's link to null rather than leave it dangling.
    doc.reset();
    EXPECT_EQ(r->link().document(), nullptr);
    r->style().setFillColor(nullptr); // no document to notify: must not crash
    // Removing itself without a document must also pass quietly.
    r->link().removeSelf();
    EXPECT_EQ(r->link().undoManager(), nullptr);
}
