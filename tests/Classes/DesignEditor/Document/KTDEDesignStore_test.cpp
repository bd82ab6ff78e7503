// Saving and reopening designs: every item kind comes back equal, the
// stored rows have the documented shape, metadata and previews are
// readable without opening the store, and bad files fail cleanly.
#include "DesignStoreTestSupport.h"

#include "Classes/DesignEditor/Document/KTDEDesignMetadata.h"
#include "Classes/DesignEditor/Document/KTDEDesignModel.h"
#include "Classes/DesignEditor/Document/KTDEDesignStoreReader.h"
#include "Classes/DesignEditor/Document/KTDEPasteboard.h"
#include "Classes/DesignEditor/Document/KTDEQuickLook.h"
#include "Classes/DesignEditor/Document/KTDEStoreArchive.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Layout/KTDESubitem.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/Store.h"

#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

// Takes in the whole file so that a test can compare its state before and after a save byte for
// byte, rather than trusting a size or a time stamp.
QByteArray fileBytes(const QString &p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// An item of a kind the store has no row for. Inserting one into a good design is how the tests
// below make a save fail after the document itself was built normally.
class UnknownItem : public KTDEObject {
public:
    // The failed save has to name this class in its error text, so the string is matched again in
    // the test that checks the message.
    QString className() const override { return QStringLiteral("KTDEUnknownThing"); }
};

} // namespace

// The parameter is a pair of design kind and a flag that is handed to the fixture as its vertical
// argument, so one test body covers the kinds in both settings.
class KTDEDesignStoreRoundTrip : public DesignStoreTest,
                                 public ::testing::WithParamInterface<std::tuple<DesignFixtures::Kind, bool>> {};

TEST_P(KTDEDesignStoreRoundTrip, EveryItemComesBackEqualKeyByKey)
{
    const auto [kind, vertical] = GetParam();
    auto doc = fixture(kind, vertical, 7);
    const QString file = path(QStringLiteral("design.vrd29"));
    vp::Error error;
    ASSERT_TRUE(save(*doc, file, KTDESaveOperation::SaveAs, &error)) << qPrintable(error.localizedDescription());
    auto reopened = open(file, &error);
    ASSERT_TRUE(reopened) << qPrintable(error.localizedDescription());
    expectSameItems(*doc, *reopened);
    EXPECT_NEAR(doc->layoutSize().width(), reopened->layoutSize().width(), 1e-9);
    EXPECT_NEAR(doc->layoutSize().height(), reopened->layoutSize().height(), 1e-9);
    EXPECT_EQ(doc->labelSheet().isLabelDesign(), reopened->labelSheet().isLabelDesign());
    // The label dictionaries are dereferenced, so they are compared only for a label design. The
    // check above has already compared the flag on both sides.
    if (doc->labelSheet().isLabelDesign())
        expectSameValue(*doc->labelSheet().labelLayoutInfoDict(), *reopened->labelSheet().labelLayoutInfoDict(), QStringLiteral("label"));
    EXPECT_EQ(reopened->printSettings().printInfo(), doc->printSettings().printInfo());
    // Reading fills the document through its own setters and lists, yet a design that was just
    // opened must neither look edited nor offer an undo step that would take its contents apart.
    EXPECT_FALSE(reopened->changes().isDocumentEdited());
    EXPECT_FALSE(reopened->undoManager()->canUndo());

    // Saving the reopened design again gives the same items once more.
    const QString again = path(QStringLiteral("again.vrd29"));
    ASSERT_TRUE(save(*reopened, again));
    auto third = open(again);
    ASSERT_TRUE(third);
    // The third document is compared with the first one, not with the second, so a small loss in
    // either of the two rounds shows up here.
    expectSameItems(*doc, *third);
}

// Three kinds times two flag values give six runs of the round trip.
INSTANTIATE_TEST_SUITE_P(Kinds, KTDEDesignStoreRoundTrip,
                         ::testing::Combine(::testing::Values(DesignFixtures::Kind::Postcard,
                                                              DesignFixtures::Kind::Envelope,
                                                              DesignFixtures::Kind::Labels),
                                            ::testing::Bool()));

TEST_F(DesignStoreTest, StoredRowsFollowZOrderGroupsAndMasks)
{
    auto doc = fixture();
    const QString file = path(QStringLiteral("rows.vrd29"));
    ASSERT_TRUE(save(*doc, file));
    vp::ManagedObjectContext *ctx = doc->store().managedObjectContext();
    ASSERT_TRUE(ctx);
    // There is one root row for the whole design, and the index rows hang from it. A second one
    // would leave it open which layout size and which items count.
    ASSERT_EQ(ctx->fetch(QStringLiteral("DesignXML")).size(), 1);
    EXPECT_EQ(ctx->fetch(QStringLiteral("DesignWindowStatus")).size(), 1);
    // Every index row has exactly one kind row; top-level rows count 0, 1, 2 ...
    QList<double> topLevel;
    // The fetch promises no order, so the sequence numbers are collected first and sorted before
    // they are compared with the positions.
    for (vp::ManagedObject *index : ctx->fetch(QStringLiteral("DesignObjectItem"))) {
        const auto kinds = KTDEDesignStoreReader::kindRowsOfIndexRow(index);
        ASSERT_EQ(kinds.size(), 1);
        // A kind row that points to a group or a mask is a member of it. Its sequence does not
        // count among the top-level items, so it has to be skipped here or the count below would
        // be too high.
        if (!kinds.first()->toOne(QStringLiteral("groupItem")) && !kinds.first()->toOne(QStringLiteral("maskItem")))
            topLevel << index->valueForKey(QStringLiteral("sequence")).toDouble();
    }
    std::sort(topLevel.begin(), topLevel.end());
    ASSERT_EQ(topLevel.size(), doc->graphics().size());
    // The sequences are stored as doubles, but small whole numbers are exact in a double, so plain
    // equality holds. Four top-level items must give 0, 1, 2 and 3, with neither a gap nor a
    // duplicate.
    for (qsizetype i = 0; i < topLevel.size(); ++i)
        EXPECT_EQ(topLevel[i], double(i));
    // A mask group: three index rows with one sequence.
    for (vp::ManagedObject *mask : ctx->fetch(QStringLiteral("MaskItem"))) {
        // The index row of the mask itself sets the number that the index rows of its picture and
        // its shape must repeat.
        const double s = mask->toOne(QStringLiteral("designObjectItem"))->valueForKey(QStringLiteral("sequence")).toDouble();
        EXPECT_EQ(mask->toOne(QStringLiteral("pictureItem"))->toOne(QStringLiteral("designObjectItem"))->valueForKey(QStringLiteral("sequence")).toDouble(), s);
        EXPECT_EQ(mask->toOne(QStringLiteral("shapeItem"))->toOne(QStringLiteral("designObjectItem"))->valueForKey(QStringLiteral("sequence")).toDouble(), s);
    }
    // Saving twice leaves no row of the first save behind.
    const int rows = int(ctx->registeredObjects().size());
    ASSERT_TRUE(save(*doc, file, KTDESaveOperation::Save));
    // The context is asked for again after the save instead of using ctx, so the test does not
    // depend on the document keeping the same context object across saves. Equal counts mean that
    // the rows were replaced or reused, not added a second time.
    EXPECT_EQ(int(doc->store().managedObjectContext()->registeredObjects().size()), rows);
    // A text area's archive is stored as hexadecimal text.
    const auto strings = doc->store().managedObjectContext()->fetch(QStringLiteral("StringItem"));
    // Taking the first element of an empty list is not allowed, so the test has to stop here if
    // the fixture stored no text.
    ASSERT_FALSE(strings.isEmpty());
    EXPECT_TRUE(strings.first()->valueForKey(QStringLiteral("stringData")).toString().startsWith(QLatin1Char('<')));
}

// Bytes are written as upper-case digits between angle brackets, with a space after every full
// group of four bytes. Three bytes fill no group and get no space, while four bytes get one even
// though nothing follows it.
TEST_F(DesignStoreTest, HexTextFormOfArchives)
{
    EXPECT_EQ(KTDEStoreArchive::hexText(QByteArray::fromHex("0a1b2c")), QStringLiteral("<0A1B2C>"));
    EXPECT_EQ(KTDEStoreArchive::hexText(QByteArray::fromHex("01020304")), QStringLiteral("<01020304 >"));
    const QByteArray eight = QByteArray::fromHex("0001020304050607");
    EXPECT_EQ(KTDEStoreArchive::hexText(eight), QStringLiteral("<00010203 04050607 >"));
    // The reader has to accept the spaces that the writer puts in, including the one in front of
    // the closing bracket.
    EXPECT_EQ(KTDEStoreArchive::dataFromHexText(KTDEStoreArchive::hexText(eight)), eight);
    // The refused forms include a missing opening or closing bracket, an odd number of digits (0A1
    // is one and a half bytes) and a letter outside A to F. Such text gives no value at all, not
    // the part that could be read.
    for (const char *bad : {"", "<", "0A>", "<0A1>", "<0G>", "<0A 1B"})
        EXPECT_FALSE(KTDEStoreArchive::dataFromHexText(QString::fromLatin1(bad))) << bad;
}

TEST_F(DesignStoreTest, MetadataAndPreviewsReadWithoutTheStore)
{
    auto doc = fixture(DesignFixtures::Kind::Postcard);
    const QString file = path(QStringLiteral("meta.vrd29"));
    ASSERT_TRUE(save(*doc, file));
    auto md = KTDEDesignMetadata::metadataForDesignAtPath(file);
    ASSERT_TRUE(md.ok());
    // The same number is set by hand in the tests that build their own stores.
    // NewerOrMissingVersions raises it by one to get a file that is refused.
    EXPECT_EQ(md.value().value(QStringLiteral("Version")).toLongLong(), 17);
    EXPECT_FALSE(md.value().value(QStringLiteral("SavedVarnoVersion")).toString().isEmpty());
    auto thumb = KTDEDesignMetadata::quickLookImageAtPath(file, KTDEDesignMetadata::Thumbnail);
    auto preview = KTDEDesignMetadata::quickLookImageAtPath(file, KTDEDesignMetadata::Preview);
    ASSERT_TRUE(thumb && preview);
    // 100 x 148 mm at 144 and 300 dpi, less the border cut on every side.
    EXPECT_EQ(thumb->width(), 567 - 2);
    EXPECT_EQ(thumb->height(), 839 - 2);
    // At 300 dpi the same page is 1181 x 1748 pixels, and the border is three pixels on each side,
    // hence less 6.
    EXPECT_EQ(preview->width(), 1181 - 6);
    EXPECT_EQ(preview->height(), 1748 - 6);
    // Pixels are drawn: not all white.
    const QImage small = thumb->scaled(16, 16);
    // The image is shrunk to 16 x 16, so 256 pixels are enough to look at. One that is not white
    // proves that items were drawn, without tying the test to exact shapes or fonts.
    bool coloured = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            coloured |= small.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(coloured);
}

TEST_F(DesignStoreTest, SaveAsLeavesTheOriginalFileAsItWas)
{
    auto doc = fixture();
    const QString first = path(QStringLiteral("first.vrd29"));
    ASSERT_TRUE(save(*doc, first));
    const QByteArray before = fileBytes(first);
    // The document has to differ from the first file before it is saved again. Otherwise an
    // accidental write to that file might leave the same contents and go unnoticed.
    auto rect = std::make_shared<KTDERectangle>();
    rect->setBounds(QRectF(1, 2, 30, 40));
    doc->insertGraphicAtIndex(rect, 0);
    doc->changes().updateChangeCount(KTDEDocumentChanges::ChangeDone);
    const QString second = path(QStringLiteral("second.vrd29"));
    ASSERT_TRUE(save(*doc, second, KTDESaveOperation::SaveAs));
    // The comparison covers all bytes, so even a rewritten metadata value in the first file would
    // fail it.
    EXPECT_EQ(fileBytes(first), before);
    auto reopened = open(second);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->graphics().size(), doc->graphics().size());
    // A copy (save to) writes the new file and keeps the document's own.
    const QString copy = path(QStringLiteral("copy.vrd29"));
    ASSERT_TRUE(save(*doc, copy, KTDESaveOperation::SaveTo));
    // After SaveAs the document belongs to the second file, and SaveTo must not move it on to the
    // copy: a later plain save still has to go to the second file.
    EXPECT_EQ(doc->store().managedObjectContext()->store()->path(), second);
    EXPECT_TRUE(open(copy));
}

// The order matters: a good save first, so that there is a file to lose, and then a save that
// cannot succeed. The old file must survive in full, which rules out writing over it before all
// items have been turned into rows.
TEST_F(DesignStoreTest, AnItemTheStoreCannotKeepFailsTheSaveAndTouchesNothing)
{
    auto doc = fixture();
    const QString file = path(QStringLiteral("keep.vrd29"));
    ASSERT_TRUE(save(*doc, file));
    const QByteArray before = fileBytes(file);
    doc->insertGraphicAtIndex(std::make_shared<UnknownItem>(), 0);
    vp::Error error;
    EXPECT_FALSE(save(*doc, file, KTDESaveOperation::Save, &error));
    EXPECT_FALSE(error.isNull());
    // The message names the class that could not be stored, so the failure can be traced to an
    // item.
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("KTDEUnknownThing")));
    EXPECT_EQ(fileBytes(file), before);
}

TEST_F(DesignStoreTest, FreeSpaceEstimate)
{
    // Nothing exists at this path and there is no original, so the estimate is the fixed base
    // amount alone.
    EXPECT_EQ(KTDEDocumentStore::detectedFileSize(path(QStringLiteral("new.vrd29")), QString()), 1572864u);
    const QString existing = path(QStringLiteral("existing.bin"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100000, 'x'));
    // Closing writes out what the file object still buffers. Measured earlier, the file could
    // appear shorter than 100000 bytes.
    f.close();
    // The size of the existing file is added to the base: 1572864 + 100000 = 1672864.
    EXPECT_EQ(KTDEDocumentStore::detectedFileSize(existing, existing), 1672864u);
}

TEST_F(DesignStoreTest, DamagedFilesGiveClearErrors)
{
    auto doc = fixture();
    const QString good = path(QStringLiteral("good.vrd29"));
    ASSERT_TRUE(save(*doc, good));
    const QByteArray bytes = fileBytes(good);
    // The cases fail at different depths. Some are not a store at all, two are cut off, and the
    // last keeps its length and its beginning but has wrong bytes inside.
    const QList<std::pair<const char *, QByteArray>> cases{
        {"empty", QByteArray()},
        {"text", QByteArray("this is not a design")},
        {"half", bytes.left(bytes.size() / 2)},
        {"header only", bytes.left(64)},
        {"flipped", [&] {
             // Works on a copy, because the other cases are cut from the same good bytes.
             QByteArray b = bytes;
             // Inverts up to 256 bytes from one third into the file: with 9000 bytes that is 3000
             // to 3255. An inverted byte can never equal the old one, so each byte in the range
             // really changes. The second condition keeps the loop inside a very short file.
             for (qsizetype i = b.size() / 3; i < b.size() / 3 + 256 && i < b.size(); ++i)
                 b[i] = char(~b[i]);
             return b;
         }()},
    };
    for (const auto &[name, data] : cases) {
        const QString p = path(QStringLiteral("bad-%1.vrd29").arg(QString::fromLatin1(name)));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.close();
        vp::Error error;
        // The document is made here and read into directly, because after the refusal the test
        // still needs it to see that no half-read items were left in it. A new one for each case
        // keeps the results apart.
        auto target = std::make_unique<KTDEDocument>();
        EXPECT_FALSE(target->store().readFromURL(p, QStringLiteral("KTDEDocument"), &error)) << name;
        EXPECT_FALSE(error.isNull()) << name;
        EXPECT_TRUE(target->graphics().isEmpty()) << name;
    }
    vp::Error missing;
    // A file that is not there must report an error as well, not come back as an empty design.
    EXPECT_FALSE(open(path(QStringLiteral("missing.vrd29")), &missing));
    EXPECT_FALSE(missing.isNull());
}

// Stores written by hand with the faults a damaged or hostile file can hold.
TEST_F(DesignStoreTest, DamagedGraphsAreRefused)
{
    // The rows are built against the program's own current model, so the entity and key names are
    // valid and the fault lies purely in how the rows are connected.
    auto model = KTDEDesignModel::latestModel();
    ASSERT_TRUE(model.ok());
    using Maker = std::function<void(vp::ManagedObjectContext &, vp::ManagedObject *root)>;
    // Adds an index row under the root with the given sequence. The caller then links a kind row
    // to it, and the first case below leaves exactly that out.
    auto index = [](vp::ManagedObjectContext &c, vp::ManagedObject *root, double seq) {
        vp::ManagedObject *i = c.insertNewObject(QStringLiteral("DesignObjectItem"));
        i->setValueForKey(seq, QStringLiteral("sequence"));
        i->setToOne(QStringLiteral("designXML"), root);
        return i;
    };
    const QList<std::pair<const char *, Maker>> cases{
        {"no kind row", [&](vp::ManagedObjectContext &c, vp::ManagedObject *root) { index(c, root, 0); }},
        {"two kind rows", [&](vp::ManagedObjectContext &c, vp::ManagedObject *root) {
             // Two kind rows share one index row, so it is undecidable whether the item is a group
             // or a text.
             vp::ManagedObject *i = index(c, root, 0);
             c.insertNewObject(QStringLiteral("GroupItem"))->setToOne(QStringLiteral("designObjectItem"), i);
             c.insertNewObject(QStringLiteral("StringItem"))->setToOne(QStringLiteral("designObjectItem"), i);
         }},
        {"mask without shape", [&](vp::ManagedObjectContext &c, vp::ManagedObject *root) {
             // The mask and its picture are linked and share sequence 0, as in a sound mask group,
             // but there is no third row for the shape that should cut the picture.
             vp::ManagedObject *m = c.insertNewObject(QStringLiteral("MaskItem"));
             m->setToOne(QStringLiteral("designObjectItem"), index(c, root, 0));
             vp::ManagedObject *p = c.insertNewObject(QStringLiteral("PictureItem"));
             p->setToOne(QStringLiteral("designObjectItem"), index(c, root, 0));
             p->setToOne(QStringLiteral("maskItem"), m);
         }},
        {"group in itself", [&](vp::ManagedObjectContext &c, vp::ManagedObject *root) {
             // The top group is an ordinary top-level item, so the reader gets into the loop from
             // a sound starting point. Following the members without remembering which groups are
             // already open would not end.
             vp::ManagedObject *top = c.insertNewObject(QStringLiteral("GroupItem"));
             top->setToOne(QStringLiteral("designObjectItem"), index(c, root, 0));
             vp::ManagedObject *a = c.insertNewObject(QStringLiteral("GroupItem"));
             a->setToOne(QStringLiteral("designObjectItem"), index(c, root, 0));
             vp::ManagedObject *b = c.insertNewObject(QStringLiteral("GroupItem"));
             b->setToOne(QStringLiteral("designObjectItem"), index(c, root, 1));
             a->setToOne(QStringLiteral("groupItem"), top);
             b->setToOne(QStringLiteral("groupItem"), a);
             // b also holds a: a loop a -> b -> a below the top group.
             b->addToMany(QStringLiteral("groupItems"), a);
         }},
    };
    for (const auto &[name, make] : cases) {
        auto ctx = std::make_shared<vp::ManagedObjectContext>(model.value());
        vp::ManagedObject *root = ctx->insertNewObject(QStringLiteral("DesignXML"));
        // Root row and layout size are given sound values, so that the refusal can be put down to
        // the fault that the case adds.
        root->setValueForKey(100.0, QStringLiteral("layoutSizeW"));
        root->setValueForKey(148.0, QStringLiteral("layoutSizeH"));
        make(*ctx, root);
        // The case name becomes part of the file name with its spaces turned into hyphens: "no
        // kind row" is written to graph-no-kind-row.vrd29.
        const QString p = path(QStringLiteral("graph-%1.vrd29").arg(QString::fromLatin1(name)).replace(QLatin1Char(' '), QLatin1Char('-')));
        // Without the expected version the file could be refused for that reason, and the fault
        // under test would not be reached.
        ctx->setMetadataValue(QStringLiteral("Version"), qint64(17));
        vp::Error e;
        // The context needs a store before it can be saved. Both steps must succeed, since these
        // files are intact as stores and faulty only in their contents.
        ASSERT_TRUE(ctx->addStore(vp::StoreType::Binary, p, {}, &e)) << name;
        ASSERT_TRUE(ctx->save(&e)) << name << qPrintable(e.localizedDescription());
        vp::Error error;
        auto target = std::make_unique<KTDEDocument>();
        EXPECT_FALSE(target->store().readFromURL(p, QStringLiteral("KTDEDocument"), &error)) << name;
        // The exact code is checked, not just the failure, so that a file that could not be found
        // or opened does not pass for one that was recognised as damaged.
        EXPECT_EQ(error.code(), vp::FileReadCorruptFileError) << name << qPrintable(error.localizedDescription());
        EXPECT_TRUE(target->graphics().isEmpty()) << name;
    }
}

// Groups of this 6.6 KB file list the same children many times over: built
// as a tree it has millions of items. Each stored item is built once, so the
// file is refused as damaged instead.
TEST_F(DesignStoreTest, ItemsSharedByGroupsAreRefused)
{
    vp::Error error;
    auto target = std::make_unique<KTDEDocument>();
    EXPECT_FALSE(target->store().readFromURL(QStringLiteral(VP_DESIGN_DOCUMENT_TEST_DATA "/daggroups-12.vrd29"),
                                     QStringLiteral("KTDEDocument"), &error));
    EXPECT_EQ(error.code(), vp::FileReadCorruptFileError) << qPrintable(error.localizedDescription());
    // The corrupt-file code is shared with other kinds of damage, so the wording shows that the
    // sharing of items was the reason.
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("several groups")))
        << qPrintable(error.localizedDescription());
    EXPECT_TRUE(target->graphics().isEmpty());
}

// A design holds at most as many items as a paste may bring (group members
// counted): one item more is refused on reading with a message saying so,
// before anything is laid out, and the paste never makes such a design.
TEST_F(DesignStoreTest, DesignsWithMoreItemsThanAPasteMayBringAreRefused)
{
    // Makes n small rectangles in rows of 100. The row is a whole-number division done before the
    // conversion to double, so item 250 lands at x 50, y 2.
    auto rectangles = [](qsizetype n) {
        QList<KTDEObjectRef> out;
        for (qsizetype i = 0; i < n; ++i) {
            auto rect = std::make_shared<KTDERectangle>();
            rect->setBounds(QRectF(double(i % 100), double(i / 100), 1, 1));
            out << rect;
        }
        return out;
    };
    // Runs once exactly at the limit and once with one item more, so an error of one in either
    // direction is caught.
    for (const qsizetype extra : {0, 1}) {
        SCOPED_TRACE(extra);
        KTDEDocument doc;
        auto group = std::make_shared<KTDEGroup>();
        // The group itself and the loose rectangle below count as items too. Members, group and
        // rectangle add up to (kMaxItems - 2 + extra) + 1 + 1 = kMaxItems + extra.
        group->setGroupItems(rectangles(KTDEPasteboard::kMaxItems - 2 + extra));
        doc.insertGraphicAtIndex(group, 0);
        doc.insertGraphicAtIndex(std::make_shared<KTDERectangle>(), 0);
        EXPECT_EQ(KTDEPasteboard::storedItemCount(doc.graphics()), KTDEPasteboard::kMaxItems + extra);
        const QString file = path(QStringLiteral("many.vrd29"));
        // Saving succeeds in both runs, even past the limit. It is the reading side that refuses.
        ASSERT_TRUE(save(doc, file));
        vp::Error error;
        auto reopened = open(file, &error);
        EXPECT_EQ(bool(reopened), extra == 0);
        if (extra) {
            EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("アイテムが多すぎる")))
                << qPrintable(error.localizedDescription());
        }
    }
}

// In contrast to the damaged graphs above, the rows here are connected properly and just the
// contents of two shapes are unusable. That costs the items concerned, not the whole design.
TEST_F(DesignStoreTest, AShapeThatCannotBeReadIsLeftOutAndTheRestOpens)
{
    auto model = KTDEDesignModel::latestModel();
    ASSERT_TRUE(model.ok());
    auto ctx = std::make_shared<vp::ManagedObjectContext>(model.value());
    vp::ManagedObject *root = ctx->insertNewObject(QStringLiteral("DesignXML"));
    root->setValueForKey(100.0, QStringLiteral("layoutSizeW"));
    root->setValueForKey(148.0, QStringLiteral("layoutSizeH"));
    auto index = [&](double seq) {
        vp::ManagedObject *i = ctx->insertNewObject(QStringLiteral("DesignObjectItem"));
        i->setValueForKey(seq, QStringLiteral("sequence"));
        i->setToOne(QStringLiteral("designXML"), root);
        return i;
    };
    // A shape without its description, a mask over such a shape, and a text.
    ctx->insertNewObject(QStringLiteral("ShapeItem"))->setToOne(QStringLiteral("designObjectItem"), index(0));
    // The mask itself is sound and has both of its parts. It is lost because its shape cannot be
    // read, and its picture goes with it instead of turning up as an item of its own.
    vp::ManagedObject *mask = ctx->insertNewObject(QStringLiteral("MaskItem"));
    mask->setToOne(QStringLiteral("designObjectItem"), index(1));
    vp::ManagedObject *picture = ctx->insertNewObject(QStringLiteral("PictureItem"));
    picture->setToOne(QStringLiteral("designObjectItem"), index(2));
    picture->setToOne(QStringLiteral("maskItem"), mask);
    vp::ManagedObject *shape = ctx->insertNewObject(QStringLiteral("ShapeItem"));
    shape->setToOne(QStringLiteral("designObjectItem"), index(3));
    // These bytes are present but cannot be decoded, which is a different path from the shape
    // above, whose data was not set at all.
    shape->setValueForKey(QByteArray("not an archive"), QStringLiteral("shapeData"));
    shape->setToOne(QStringLiteral("maskItem"), mask);
    // Here the mask is linked to its parts as well as the parts to the mask, so that the mask
    // cannot be refused for a missing part.
    mask->setToOne(QStringLiteral("pictureItem"), picture);
    mask->setToOne(QStringLiteral("shapeItem"), shape);
    ctx->insertNewObject(QStringLiteral("StringItem"))->setToOne(QStringLiteral("designObjectItem"), index(4));
    const QString p = path(QStringLiteral("unreadable-shape.vrd29"));
    ctx->setMetadataValue(QStringLiteral("Version"), qint64(17));
    vp::Error e;
    ASSERT_TRUE(ctx->addStore(vp::StoreType::Binary, p, {}, &e));
    ASSERT_TRUE(ctx->save(&e)) << qPrintable(e.localizedDescription());
    auto target = std::make_unique<KTDEDocument>();
    vp::Error error;
    ASSERT_TRUE(target->store().readFromURL(p, QStringLiteral("KTDEDocument"), &error)) << qPrintable(error.localizedDescription());
    // Of the three top-level items (shape, mask, text) the text alone remains. It has no stored
    // contents, which is no reason to drop it.
    ASSERT_EQ(target->graphics().size(), 1);
    EXPECT_EQ(target->graphics().first()->className(), QStringLiteral("KTDETextArea"));
    EXPECT_EQ(target->layoutSize(), QSizeF(100, 148));
}

// The stored data is tiny but describes 3.6 billion pixels, about 14 GB at four bytes each, so the
// size has to be judged from the header before anything is decoded.
TEST_F(DesignStoreTest, APictureTooLargeToDecodeOpensWithoutItAndIsReported)
{
    auto model = KTDEDesignModel::latestModel();
    ASSERT_TRUE(model.ok());
    auto ctx = std::make_shared<vp::ManagedObjectContext>(model.value());
    vp::ManagedObject *root = ctx->insertNewObject(QStringLiteral("DesignXML"));
    root->setValueForKey(100.0, QStringLiteral("layoutSizeW"));
    root->setValueForKey(148.0, QStringLiteral("layoutSizeH"));
    vp::ManagedObject *i = ctx->insertNewObject(QStringLiteral("DesignObjectItem"));
    i->setValueForKey(0.0, QStringLiteral("sequence"));
    i->setToOne(QStringLiteral("designXML"), root);
    vp::ManagedObject *picture = ctx->insertNewObject(QStringLiteral("PictureItem"));
    picture->setToOne(QStringLiteral("designObjectItem"), i);
    // A PNG header that claims 60000 x 60000 pixels.
    picture->setValueForKey(QByteArray::fromHex("89504E470D0A1A0A0000000D494844520000EA600000EA60080600000080D275420000000C49444154789C6360A00C000000400001B7"
        "347CEF0000000049454E44AE426082"), QStringLiteral("pictureData"));
    const QString p = path(QStringLiteral("huge-picture.vrd29"));
    ctx->setMetadataValue(QStringLiteral("Version"), qint64(17));
    vp::Error e;
    ASSERT_TRUE(ctx->addStore(vp::StoreType::Binary, p, {}, &e));
    ASSERT_TRUE(ctx->save(&e)) << qPrintable(e.localizedDescription());
    int told = 0;
    // The notice belongs to the class, not to one document, and it refers to the local variable
    // told. That is why it is taken off again right after the read.
    KTDEDocumentStore::setUnreadablePicturesNotice([&](int count) { told = count; });
    auto target = std::make_unique<KTDEDocument>();
    vp::Error error;
    ASSERT_TRUE(target->store().readFromURL(p, QStringLiteral("KTDEDocument"), &error)) << qPrintable(error.localizedDescription());
    KTDEDocumentStore::setUnreadablePicturesNotice({});
    // The count handed over is the number of pictures that could not be read, which is one here.
    EXPECT_EQ(told, 1);
    ASSERT_EQ(target->graphics().size(), 1);
    // The item keeps its place as an image without its picture. Unlike an unreadable shape, it is
    // not dropped.
    EXPECT_EQ(target->graphics().first()->className(), QStringLiteral("KTDEImage"));
}

TEST_F(DesignStoreTest, AMissingFontAsksOnceAndReplacesOrRefusesTheOpen)
{
    auto doc = std::make_unique<KTDEDocument>();
    doc->setLayoutSize(QSizeF(100, 148));
    // Two texts with the same missing font are needed to tell a question asked once per design
    // from one asked per item.
    for (int i = 0; i < 2; ++i) {
        auto text = std::make_shared<KTDETextArea>();
        vp::TextAttributes attributes;
        attributes.font = vp::Font::named(QStringLiteral("NoSuchFontOnThisComputer-W3"), 12);
        text->setContents(vp::AttributedString(QStringLiteral("文字"), attributes));
        text->setBounds(QRectF(10, 10 + 40 * i, 100, 30));
        doc->insertGraphicAtIndex(text, 0);
    }
    const QString p = path(QStringLiteral("missing-font.vrd29"));
    vp::Error error;
    ASSERT_TRUE(doc->store().writeSafelyToURL(p, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error))
        << qPrintable(error.localizedDescription());

    int asked = 0;
    bool answer = false;
    // The function sees answer by reference, so the test can switch from refusing to agreeing
    // without setting it a second time.
    KTDEDocumentStore::setMissingFontConfirmation([&] {
        ++asked;
        return answer;
    });
    auto refused = std::make_unique<KTDEDocument>();
    EXPECT_FALSE(refused->store().readFromURL(p, QStringLiteral("KTDEDocument"), &error));
    EXPECT_EQ(asked, 1);
    // A refusal has its own error, with the address of the file attached, so a caller can tell it
    // from a damaged file. No items may be left in the document.
    EXPECT_TRUE(error.is(QString::fromLatin1(vp::KTErrorDomain), 128));
    EXPECT_EQ(error.userInfo().value(QStringLiteral("url")).toUrl(), QUrl::fromLocalFile(p));
    EXPECT_TRUE(refused->graphics().isEmpty());

    answer = true;
    auto replaced = std::make_unique<KTDEDocument>();
    ASSERT_TRUE(replaced->store().readFromURL(p, QStringLiteral("KTDEDocument"), &error));
    // One question from the refused open plus one from this open makes two. Asking for each text
    // would have counted higher.
    EXPECT_EQ(asked, 2); // once for the design, not per item
    ASSERT_EQ(replaced->graphics().size(), 2);
    for (const KTDEObjectRef &g : replaced->graphics())
        EXPECT_TRUE(g->passesFontCheck(KTDEFontCheck::Installed));
    // The fonts in memory no longer match the file, so the document counts as edited even though
    // the user has changed nothing yet.
    EXPECT_TRUE(replaced->changes().isDocumentEdited());
    // The function refers to the local variables of this test, so it must not stay set when they
    // are gone.
    KTDEDocumentStore::setMissingFontConfirmation({});
}

TEST_F(DesignStoreTest, NewerOrMissingVersions)
{
    auto doc = fixture();
    const QString file = path(QStringLiteral("v.vrd29"));
    ASSERT_TRUE(save(*doc, file));
    // The metadata is changed on its own and the rows are left as they were saved. The version is
    // therefore the sole reason for the refusal.
    QVariantMap md = vp::PersistentStore::metadataForStoreAtPath(file).value();
    md.insert(QStringLiteral("Version"), qint64(18));
    ASSERT_TRUE(vp::PersistentStore::setMetadataForStoreAtPath(file, md));
    vp::Error error;
    EXPECT_FALSE(open(file, &error));
    EXPECT_FALSE(error.isNull());
}


// The design holds nothing but the addressee's address and postal code. With both left out of the
// preview, a blank page is the correct picture, although the address has text.
TEST_F(DesignStoreTest, PreviewsLeaveOutTheAddresseeAndStoredAutoItemsKeepTheirOptions)
{
    KTDEDocument doc;
    doc.setLayoutSize(QSizeF(100, 148));
    auto address = std::make_shared<KTDEAutoAddress>();
    address->setBounds(QRectF(20, 20, 200, 300));
    address->setContents(QStringLiteral("東京都千代田区千代田一丁目"));
    doc.insertGraphicAtIndex(address, 0);
    auto postal = std::make_shared<KTDEAutoPostalCode>();
    postal->setBounds(QRectF(100, 20, KTDEUtil::convertPoint(48.6), 30));
    doc.insertGraphicAtIndex(postal, 0);
    // The image is drawn straight from the document in memory, so no file is needed for this half
    // of the test.
    const QImage image = KTDEQuickLook::renderImage(doc, KTDEQuickLook::kThumbnailDPI);
    ASSERT_FALSE(image.isNull());
    // Looks at every third pixel in both directions, which is dense enough to meet text of this
    // size and saves eight ninths of the work.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;

    const QString file = path(QStringLiteral("auto.vrd29"));
    ASSERT_TRUE(save(doc, file));
    vp::ManagedObject *row = doc.store().managedObjectContext()->fetch(QStringLiteral("ReceiverPostCodeItem")).first();
    // No spacing was set on the item. The stored 1 and 2.8 follow from its width of
    // convertPoint(48.6), and PostalCodeSpacingReadsBackAsThePartsKeepIt uses twice that width.
    EXPECT_NEAR(row->valueForKey(QStringLiteral("distance1")).toDouble(), 1, 1e-9);
    EXPECT_NEAR(row->valueForKey(QStringLiteral("distance3")).toDouble(), 2.8, 1e-9);
    // An option that was not set is stored as no value, not as false, so the two stay
    // distinguishable.
    EXPECT_FALSE(row->valueForKey(QStringLiteral("dimensionIsVertical")).isValid());
}

// The two kinds of postal code differ here: the sender's spacing is set value by value, whereas
// nothing in the test sets the recipient's, which follows from the width of its frame.
TEST_F(DesignStoreTest, PostalCodeSpacingReadsBackAsThePartsKeepIt)
{
    KTDEDocument doc;
    doc.setLayoutSize(QSizeF(100, 148));
    auto sender = std::make_shared<KTDEAutoSenderPostalCode>();
    sender->setBounds(QRectF(10, 300, 80, 20));
    EXPECT_EQ(sender->distance3(), 8);
    sender->setDistance1(1.5);
    sender->setDistance2(0.25);
    // The default of 8 has to survive this call. If the value got in, it would spread through any
    // position computed from the spacing.
    sender->setDistance3(std::nan(""));
    EXPECT_EQ(sender->distance3(), 8) << "a value that is not a number is ignored";
    doc.insertGraphicAtIndex(sender, 0);
    auto recipient = std::make_shared<KTDEAutoPostalCode>();
    recipient->setBounds(QRectF(100, 20, KTDEUtil::convertPoint(97.2), 30));
    doc.insertGraphicAtIndex(recipient, 0);
    const QString file = path(QStringLiteral("spacing.vrd29"));
    ASSERT_TRUE(save(doc, file));
    // A stored recipient row with other values: its width decides again.
    doc.store().managedObjectContext()->fetch(QStringLiteral("ReceiverPostCodeItem")).first()->setValueForKey(
        7.0, QStringLiteral("distance1"));
    auto reopened = open(file);
    ASSERT_TRUE(reopened);
    auto s = reopened->graphicsWithClass<KTDEAutoSenderPostalCode>();
    auto r = reopened->graphicsWithClass<KTDEAutoPostalCode>();
    // One of each kind also shows that the sender's item is not counted among the recipient's, or
    // the other way round.
    ASSERT_EQ(s.size(), 1);
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(s.first()->distance1(), 1.5);
    EXPECT_DOUBLE_EQ(s.first()->distance2(), 0.25);
    EXPECT_DOUBLE_EQ(s.first()->distance3(), 8);
    // The width 97.2 is twice 48.6, and so are the distances: 2 x 1 = 2 and 2 x 2.8 = 5.6.
    EXPECT_NEAR(r.first()->distance1(), 2, 1e-6);
    EXPECT_NEAR(r.first()->distance3(), 5.6, 1e-6);
}

TEST_F(DesignStoreTest, UserDefaultsChangeOnlyAfterASuccessfulUserSave)
{
    auto doc = fixture();
    doc->flags().setIsUsuallyUsedDesignFile(true);
    const QString file = path(QStringLiteral("usual.vrd29"));
    // An automatic save succeeds but is not a decision of the user, so the path of the usual
    // design is not recorded yet, although the flag is set.
    ASSERT_TRUE(save(*doc, file, KTDESaveOperation::AutosaveInPlace));
    EXPECT_FALSE(vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTEtcSettings")).contains(
        QStringLiteral("usuallyUsedDesignFileAtPath")));
    // Makes the next save fail. It is asked for by the user, yet the print settings must not be
    // remembered for a design that did not reach the disk.
    doc->insertGraphicAtIndex(std::make_shared<UnknownItem>(), 0);
    EXPECT_FALSE(save(*doc, file, KTDESaveOperation::Save));
    EXPECT_FALSE(vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTDEDesignPrintInfo")).contains(
        QStringLiteral("PaperName")));
    // The unknown item went in at position 0, so this takes out exactly that one and makes the
    // design storable again.
    doc->removeGraphicAtIndex(0);
    ASSERT_TRUE(save(*doc, file, KTDESaveOperation::Save));
    // The path is recorded in absolute form, so it does not depend on the current directory of a
    // later run.
    EXPECT_EQ(vp::UserDefaults::standard()
                  .dictionaryForKey(QStringLiteral("KTEtcSettings"))
                  .value(QStringLiteral("usuallyUsedDesignFileAtPath"))
                  .toString(),
              QFileInfo(file).absoluteFilePath());
    EXPECT_TRUE(vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTDEDesignPrintInfo")).contains(
        QStringLiteral("PaperName")));
    // Only designs with a top-level addressee item can be the usual design.
    EXPECT_TRUE(doc->store().isExistEnableAccessoryViewItem());
    // An empty document has no addressee item and so cannot qualify.
    KTDEDocument plain;
    EXPECT_FALSE(plain.store().isExistEnableAccessoryViewItem());
}

TEST_F(DesignStoreTest, PrintSettingsFollowTheLayoutAndAreRememberedPerKind)
{
    KTDEDocument card;
    card.setLayoutSize(QSizeF(148, 100));
    KTDEPrintInfo info;
    info.paperName = QStringLiteral("はがき");
    // The orientation deliberately contradicts the layout, which is wider than it is high (148 x
    // 100).
    info.orientation = KTDEPrintInfo::Portrait;
    card.printSettings().setPrintInfo(info);
    EXPECT_TRUE(card.undoManager()->canUndo() || !card.undoManager()->isUndoRegistrationEnabled());
    const QString file = path(QStringLiteral("wide.vrd29"));
    ASSERT_TRUE(save(card, file));
    auto reopened = open(file);
    ASSERT_TRUE(reopened);
    // The layout wins over the stored orientation on opening, while the paper name is kept as it
    // was set.
    EXPECT_EQ(reopened->printSettings().printInfo().orientation, KTDEPrintInfo::Landscape);
    EXPECT_EQ(reopened->printSettings().printInfo().paperName, QStringLiteral("はがき"));

    // A label design remembers its paper apart from card designs.
    auto labels = fixture(DesignFixtures::Kind::Labels);
    KTDEPrintInfo a4;
    a4.paperName = QStringLiteral("A4");
    labels->printSettings().setPrintInfo(a4);
    ASSERT_TRUE(save(*labels, path(QStringLiteral("labels.vrd29"))));
    // The labels were saved after the card. If both kinds shared one entry, the card's paper would
    // now read A4.
    auto &defaults = vp::UserDefaults::standard();
    EXPECT_EQ(defaults.dictionaryForKey(QStringLiteral("KTDEDesignPrintInfo")).value(QStringLiteral("PaperName")).toString(),
              QStringLiteral("はがき"));
    EXPECT_EQ(defaults.dictionaryForKey(QStringLiteral("KTDELabelDesignPrintInfo")).value(QStringLiteral("PaperName")).toString(),
              QStringLiteral("A4"));
    KTDEDocument fresh;
    fresh.setLayoutSize(QSizeF(100, 148));
    // The remembered paper was saved with a wide card, but this layout is upright: the name is
    // taken over and the orientation comes from the layout again, hence Portrait.
    fresh.printSettings().setUserDefaultsPrintInfo();
    EXPECT_EQ(fresh.printSettings().printInfo().paperName, QStringLiteral("はがき"));
    EXPECT_EQ(fresh.printSettings().printInfo().orientation, KTDEPrintInfo::Portrait);
}

TEST_F(DesignStoreTest, WindowStatusLoadsFromTheStoredRow)
{
    KTDEWindowLayoutStatus status;
    KTDEDocument unsaved;
    EXPECT_FALSE(unsaved.store().loadDesignWindowStatus(&status)) << "no stored rows yet";

    auto doc = fixture();
    const QString file = path(QStringLiteral("window.vrd29"));
    ASSERT_TRUE(save(*doc, file));
    // The row exists by now, so this failure comes from the null argument and not from a missing
    // status.
    EXPECT_FALSE(doc->store().loadDesignWindowStatus(nullptr));
    ASSERT_TRUE(doc->store().loadDesignWindowStatus(&status));
    // The defaults of a design whose window never wrote its status.
    EXPECT_EQ(status.width, 900);
    EXPECT_EQ(status.height, 582);
    EXPECT_EQ(status.zoom, 0);

    // The row is changed in memory without saving. The next load sees the new values because it
    // reads the rows of the document's own context.
    vp::ManagedObject *row = doc->store().managedObjectContext()->fetch(QStringLiteral("DesignWindowStatus")).first();
    row->setValueForKey(640.0, QStringLiteral("width"));
    row->setValueForKey(480.0, QStringLiteral("height"));
    row->setValueForKey(qint64(3), QStringLiteral("viewMagnify"));
    // An invalid QVariant clears the value, so the row has no vertical coordinate, which is not
    // the same as a coordinate of 0.
    row->setValueForKey(QVariant(), QStringLiteral("posY"));
    ASSERT_TRUE(doc->store().loadDesignWindowStatus(&status));
    EXPECT_EQ(status.width, 640);
    EXPECT_EQ(status.zoom, 3);
    EXPECT_FALSE(status.hasPosition) << "a position needs both coordinates";
    row->setValueForKey(12.0, QStringLiteral("posX"));
    row->setValueForKey(34.0, QStringLiteral("posY"));
    ASSERT_TRUE(doc->store().loadDesignWindowStatus(&status));
    EXPECT_TRUE(status.hasPosition);
    EXPECT_EQ(status.y, 34);
    // A design migrated on opening shows its window at the default size.
    doc->flags().setIsMigrationDone(true);
    ASSERT_TRUE(doc->store().loadDesignWindowStatus(&status));
    // The row still holds 640 x 480 from the steps above, so these numbers show that the migration
    // flag takes precedence over the stored size.
    EXPECT_EQ(status.width, 900);
    EXPECT_EQ(status.height, 582);
}

TEST_F(DesignStoreTest, SingleFieldsKeepTheirTextAttributes)
{
    KTDEDocument doc;
    doc.setLayoutSize(QSizeF(100, 148));
    auto field = std::make_shared<KTDESubitem>();
    field->setBounds(QRectF(20, 20, 200, 30));
    field->setItemType(1000);
    // The test needs this font to be installed. It stops here if it is missing, since a replaced
    // font would make the comparison of names meaningless.
    const std::optional<vp::Font> gothic = vp::Font::withName(QStringLiteral("IPAGothic"), 12);
    ASSERT_TRUE(gothic);
    field->setFontName(gothic->postScriptName());
    field->setFontColor(vp::Color::fromQColor(Qt::red));
    field->setTextKern(1.5);
    field->setLineSpacing(4);
    field->setTextAlignment(2);
    doc.insertGraphicAtIndex(field, 0);
    // A field as earlier versions stored it: its attributes have a font and
    // a colour only.
    auto plain = std::make_shared<KTDESubitem>();
    plain->setBounds(QRectF(20, 60, 200, 30));
    doc.insertGraphicAtIndex(plain, 0);
    const QString file = path(QStringLiteral("fields.vrd29"));
    vp::Error error;
    ASSERT_TRUE(save(doc, file, KTDESaveOperation::SaveAs, &error)) << qPrintable(error.localizedDescription());
    auto reopened = open(file, &error);
    ASSERT_TRUE(reopened) << qPrintable(error.localizedDescription());
    QList<KTDESubitem *> fields;
    // The plain pointers are owned by the reopened document and stay valid as long as it keeps its
    // items.
    for (const KTDEObjectRef &o : reopened->graphics())
        if (auto *s = dynamic_cast<KTDESubitem *>(o.get()))
            fields.append(s);
    ASSERT_EQ(fields.size(), 2);
    // The two fields are told apart by their position on the page, 20 against 60, and not by their
    // order in the list, so the test does not depend on stacking order.
    KTDESubitem *back = fields.at(0)->bounds().top() < fields.at(1)->bounds().top() ? fields.at(0) : fields.at(1);
    KTDESubitem *other = back == fields.at(0) ? fields.at(1) : fields.at(0);
    EXPECT_EQ(back->fontName(), gothic->postScriptName());
    EXPECT_EQ(back->fontColor().toQColor(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(back->textKern(), 1.5);
    EXPECT_DOUBLE_EQ(back->lineSpacing(), 4);
    EXPECT_EQ(back->textAlignment(), 2);
    EXPECT_EQ(other->fontName(), plain->fontName());
    // Attributes that were not set must come back as their defaults and must not pick up the
    // values of the other field.
    EXPECT_DOUBLE_EQ(other->textKern(), 0);
    EXPECT_EQ(other->textAlignment(), 0);
    // The attributes are restored while reading, and that must not leave steps the user could
    // undo.
    EXPECT_FALSE(reopened->undoManager()->canUndo());
}
