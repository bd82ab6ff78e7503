// Scripting collections: filtered views, position mapping into the item
// list, the refused whole-collection setter, and range and relative specifiers.
#include "DesignStoreTestSupport.h"

#include "Classes/DesignEditor/Document/KTDEDesignScripting.h"
#include "Classes/DesignEditor/Items/KTDECircle.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"

// One document lives through the whole test, so each step starts from the list that the step
// before it left. A step added in the middle shifts the positions expected below it.
TEST_F(DesignStoreTest, ScriptingCollectionsMapIntoTheItemList)
{
    KTDEDocument doc;
    auto r1 = std::make_shared<KTDERectangle>(), r2 = std::make_shared<KTDERectangle>();
    auto c1 = std::make_shared<KTDECircle>();
    auto t1 = std::make_shared<KTDETextArea>();
    // The size is read again on each pass, so the items are appended and the list is r1, c1, r2,
    // t1. Rectangle positions 0 and 1 are therefore item positions 0 and 2.
    for (const KTDEObjectRef &g : QList<KTDEObjectRef>{r1, c1, r2, t1})
        doc.insertGraphicAtIndex(g, doc.graphics().size());
    KTDEDesignScripting s(doc);
    EXPECT_EQ(s.collection(QStringLiteral("rectangles")), (QList<KTDEObjectRef>{r1, r2}));
    EXPECT_EQ(s.collection(QStringLiteral("circles")), (QList<KTDEObjectRef>{c1}));

    // Insert in front of the second rectangle: in front of it in the item list too.
    auto r3 = std::make_shared<KTDERectangle>();
    ASSERT_TRUE(s.insertIn(QStringLiteral("rectangles"), r3, 1, nullptr));
    EXPECT_EQ(doc.indexOfGraphic(r3.get()), 2);
    auto r4 = std::make_shared<KTDERectangle>();
    // Position 3 equals the number of rectangles (r1, r3, r2), which is still accepted and puts r4
    // at the end of the item list, behind t1.
    ASSERT_TRUE(s.insertIn(QStringLiteral("rectangles"), r4, 3, nullptr));
    EXPECT_EQ(doc.indexOfGraphic(r4.get()), doc.graphics().size() - 1);
    ASSERT_TRUE(s.removeFrom(QStringLiteral("rectangles"), 0, nullptr));
    EXPECT_EQ(doc.indexOfGraphic(r1.get()), -1);
    auto c2 = std::make_shared<KTDECircle>();
    ASSERT_TRUE(s.replaceIn(QStringLiteral("circles"), c2, 0, nullptr));
    EXPECT_EQ(doc.indexOfGraphic(c2.get()), 0);
    QString message;
    EXPECT_FALSE(s.setCollection(QStringLiteral("images"), {}, &message));
    EXPECT_EQ(message, QStringLiteral("Setting 'images' key is not supported."));
    // No line was put into the design, so there is nothing at position 0 to remove.
    EXPECT_FALSE(s.removeFrom(QStringLiteral("lines"), 0, &message));
    EXPECT_TRUE(doc.undoManager()->canUndo());

    // List now: c2, r3, r2, t1, r4.
    using End = KTDEDesignScripting::End;
    // c2 is item 0 and t1 is item 3. The rectangles between them are r3 and r2, at rectangle
    // positions 0 and 1, while r4 lies behind t1 and is left out.
    EXPECT_EQ(*s.rangeIndices(QStringLiteral("rectangles"), End{QStringLiteral("graphics"), c2.get()},
                              End{QStringLiteral("graphics"), t1.get()}),
              (QList<qsizetype>{0, 1}));
    // An absent start means the range begins at the first item, and the end item itself is
    // included.
    EXPECT_EQ(*s.rangeIndices(QStringLiteral("graphics"), std::nullopt, End{QStringLiteral("graphics"), r3.get()}),
              (QList<qsizetype>{0, 1}));
    EXPECT_FALSE(s.rangeIndices(QStringLiteral("stars"), std::nullopt, std::nullopt));
    // With true the items behind the given one are wanted: only r4 follows t1, and it is the third
    // rectangle.
    EXPECT_EQ(*s.relativeIndices(QStringLiteral("rectangles"), End{QStringLiteral("textAreas"), t1.get()}, true),
              (QList<qsizetype>{2}));
    // Nothing lies in front of c2. The answer is an empty list that still counts as a value,
    // unlike the unknown key above, which gives no value.
    EXPECT_EQ(*s.relativeIndices(QStringLiteral("graphics"), End{QStringLiteral("graphics"), c2.get()}, false),
              QList<qsizetype>());
    EXPECT_EQ(*s.relativeIndices(QStringLiteral("circles"), End{QStringLiteral("graphics"), t1.get()}, false),
              (QList<qsizetype>{0}));
}
