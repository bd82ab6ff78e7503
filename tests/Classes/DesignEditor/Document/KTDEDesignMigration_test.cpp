// Design files of older schemas, built from our own descriptions of those
// schemas, migrate to schema 17 with the commands' values.
#include "DesignStoreTestSupport.h"

#include "Classes/DesignEditor/Document/KTDEDesignMigrationManager.h"
#include "Classes/DesignEditor/Document/KTDEDesignModel.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

namespace {

using vp::ManagedObject;

// Holds an old-schema design while a test fills it in. The context owns the rows, so root and the
// pointers returned by add are borrowed and must not be used once the context is gone.
struct OldFile {
    std::shared_ptr<vp::ManagedObjectContext> context;
    ManagedObject *root = nullptr;
    // Each item takes two rows: a DesignObjectItem carrying the sequence and the link to root, and
    // the entity's own row pointing at it. Without a group the groupItem link stays unset, which
    // marks a top-level item. The returned row lets the caller set further values.
    ManagedObject *add(const QString &entity, double sequence, ManagedObject *group = nullptr)
    {
        ManagedObject *index = context->insertNewObject(QStringLiteral("DesignObjectItem"));
        index->setValueForKey(sequence, QStringLiteral("sequence"));
        index->setToOne(QStringLiteral("designXML"), root);
        ManagedObject *row = context->insertNewObject(entity);
        row->setToOne(QStringLiteral("designObjectItem"), index);
        if (group)
            row->setToOne(QStringLiteral("groupItem"), group);
        return row;
    }
};

// Builds the context on the model of the requested schema, so entity and attribute names must be
// those of that version. Nothing reaches disk until write is called.
OldFile oldFile(int version)
{
    OldFile f;
    f.context = std::make_shared<vp::ManagedObjectContext>(KTDEDesignModel::modelForVersion(version));
    f.root = f.context->insertNewObject(QStringLiteral("DesignXML"));
    f.root->setValueForKey(100.0, QStringLiteral("layoutSizeW"));
    f.root->setValueForKey(148.0, QStringLiteral("layoutSizeH"));
    return f;
}

// Passing nullopt leaves the "Version" metadata out of the file altogether. The metadata is set
// before the save so that it is stored along with the rows.
bool write(OldFile &f, const QString &path, std::optional<int> version)
{
    if (version)
        f.context->setMetadataValue(QStringLiteral("Version"), qint64(*version));
    // The save runs only if the store could be added. The error details are dropped, and callers
    // see just the bool.
    vp::Error e;
    return f.context->addStore(vp::StoreType::Binary, path, {}, &e) && f.context->save(&e);
}

// The manager lives only for this call, while the migrated context is handed on through the shared
// pointer. A null result means failure, so tests assert on it before using it.
std::shared_ptr<vp::ManagedObjectContext> migrate(const QString &path, int *status)
{
    KTDEDesignMigrationManager manager(path);
    return manager.migrate(status);
}

QByteArray png()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    // The format is named explicitly because a buffer has no file extension to derive it from.
    image.save(&b, "PNG");
    return out;
}

} // namespace

// Covers the step from numeric size codes to size values. The same code can give different values
// by entity: code 1 becomes 90 for the receiver's postal code but 100 for the sender's.
TEST_F(DesignStoreTest, SizeCodesBecomeSizeValuesAndSenderPostalCodesMoveBelow)
{
    OldFile f = oldFile(11);
    ManagedObject *group = f.add(QStringLiteral("GroupItem"), 0);
    // Two name items with the same sequence: one at the top level, one in the group.
    ManagedObject *topName = f.add(QStringLiteral("ReceiverNameItem"), 1);
    topName->setValueForKey(qint64(0), QStringLiteral("fontSize"));
    ManagedObject *groupName = f.add(QStringLiteral("ReceiverNameItem"), 1, group);
    groupName->setValueForKey(qint64(2), QStringLiteral("fontSize"));
    f.add(QStringLiteral("ReceiverPostCodeItem"), 2)->setValueForKey(qint64(1), QStringLiteral("fontSize"));
    f.add(QStringLiteral("SenderPostCodeItem"), 3)->setValueForKey(qint64(1), QStringLiteral("fontSize"));
    ManagedObject *sender = f.add(QStringLiteral("SenderItem"), 4);
    sender->setValueForKey(qint64(0), QStringLiteral("fontSisePostCode"));
    sender->setValueForKey(qint64(1), QStringLiteral("fontSizeAddress"));
    sender->setValueForKey(qint64(2), QStringLiteral("fontSizeContact"));
    // Code 5 lies outside the 0 to 2 used for the other fields; the test expects 100 for it, the
    // same as code 1.
    sender->setValueForKey(qint64(5), QStringLiteral("fontSizeName"));
    sender->setValueForKey(true, QStringLiteral("isPostCodePlacedAboveAddress"));
    const QString file = path(QStringLiteral("old.vrd23"));
    ASSERT_TRUE(write(f, file, 11));

    int status = 0;
    auto ctx = migrate(file, &status);
    ASSERT_TRUE(ctx);
    EXPECT_EQ(status, KTMigrationManager::SchemaOlder);
    EXPECT_EQ(ctx->model().version(), 17);
    // Grouped names are entered as negative sizes, so one list checks both size and group
    // membership. Code 0 at the top level gives 120, code 2 in the group gives -80, and sorting
    // makes the fetch order irrelevant.
    QList<double> names;
    for (ManagedObject *n : ctx->fetch(QStringLiteral("ReceiverNameItem")))
        names << (n->toOne(QStringLiteral("groupItem")) ? -1 : 1) * n->valueForKey(QStringLiteral("detailFontSize")).toDouble();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (QList<double>{-80, 120}));
    EXPECT_EQ(ctx->fetch(QStringLiteral("ReceiverPostCodeItem")).first()->valueForKey(QStringLiteral("detailFontSize")).toDouble(), 90);
    EXPECT_EQ(ctx->fetch(QStringLiteral("SenderPostCodeItem")).first()->valueForKey(QStringLiteral("detailFontSize")).toDouble(), 100);
    ManagedObject *s = ctx->fetch(QStringLiteral("SenderItem")).first();
    EXPECT_EQ(s->valueForKey(QStringLiteral("detailFontSizePostCode")).toDouble(), 120);
    EXPECT_EQ(s->valueForKey(QStringLiteral("detailFontSizeAddress")).toDouble(), 100);
    EXPECT_EQ(s->valueForKey(QStringLiteral("detailFontSizeContact")).toDouble(), 80);
    EXPECT_EQ(s->valueForKey(QStringLiteral("detailFontSizeName")).toDouble(), 100);
    // The flag was written as true, so false here shows that the migration changed it and did not
    // merely keep a default.
    EXPECT_FALSE(s->valueForKey(QStringLiteral("isPostCodePlacedAboveAddress")).toBool());
}

TEST_F(DesignStoreTest, OldPicturesBecomeTIFFFlipFlagsLeaveTheEffectStackAndWindowsReset)
{
    OldFile f = oldFile(2);
    // The old schema's picture data is a keyed archive wrapped around the image bytes, not the
    // bare PNG.
    auto archived = vp::KeyedArchiver::archivedData(png());
    ASSERT_TRUE(archived.ok());
    ManagedObject *picture = f.add(QStringLiteral("PictureItem"), 0);
    picture->setValueForKey(archived.value(), QStringLiteral("pictureData"));
    ManagedObject *stack = f.context->insertNewObject(QStringLiteral("EffectStack"));
    ManagedObject *name = f.context->insertNewObject(QStringLiteral("EffectName"));
    // The flip flags sit in a nested "layout" dictionary, serialized as a property list on the
    // EffectName row. They relate to the picture only through the EffectStack row, which links to
    // both.
    const QVariantMap layout{{QStringLiteral("layout"), QVariantMap{{QStringLiteral("flippedHorizontally"), true},
                                                                   {QStringLiteral("flippedVertically"), false}}}};
    name->setValueForKey(vp::PropertyList::write(layout).value(), QStringLiteral("propertyList"));
    stack->setToOne(QStringLiteral("effectName"), name);
    stack->setToOne(QStringLiteral("pictureItem"), picture);
    f.add(QStringLiteral("PictureItem"), 1); // no effect stack, no picture
    ManagedObject *window = f.context->insertNewObject(QStringLiteral("DesignWindowStatus"));
    window->setValueForKey(10.0, QStringLiteral("posX"));
    window->setValueForKey(1200.0, QStringLiteral("width"));
    const QString file = path(QStringLiteral("old.vrd16"));
    ASSERT_TRUE(write(f, file, std::nullopt)); // no "Version": schema 2

    int status = 0;
    auto ctx = migrate(file, &status);
    ASSERT_TRUE(ctx);
    ManagedObject *w = ctx->fetch(QStringLiteral("DesignWindowStatus")).first();
    EXPECT_FALSE(w->valueForKey(QStringLiteral("posX")).isValid());
    EXPECT_EQ(w->valueForKey(QStringLiteral("width")).toDouble(), 900);
    EXPECT_EQ(w->valueForKey(QStringLiteral("height")).toDouble(), 582);
    // The counts prove that both pictures were visited; with an empty fetch the checks inside the
    // loop would never run.
    int flipped = 0, plain = 0;
    for (ManagedObject *p : ctx->fetch(QStringLiteral("PictureItem"))) {
        const QByteArray data = p->valueForKey(QStringLiteral("pictureData")).toByteArray();
        // Missing picture data identifies the second item, so the loop does not depend on fetch
        // order.
        if (data.isEmpty()) {
            ++plain;
            EXPECT_FALSE(p->valueForKey(QStringLiteral("isFlippedHorizontally")).toBool());
            continue;
        }
        ++flipped;
        // TIFF starts with "II*" in little-endian files and "MM" in big-endian ones. In the latter
        // a zero byte follows, which a C string literal cannot match past.
        EXPECT_TRUE(data.startsWith("II*") || data.startsWith("MM")) << "TIFF";
        EXPECT_TRUE(p->valueForKey(QStringLiteral("isFlippedHorizontally")).toBool());
        EXPECT_FALSE(p->valueForKey(QStringLiteral("isFlippedVertically")).toBool());
    }
    EXPECT_EQ(flipped, 1);
    EXPECT_EQ(plain, 1);

    // The design opens migrated, as a changed document at the default window size.
    vp::Error error;
    // Opening goes by the file path, not through ctx, so the document runs its own migration.
    auto doc = open(file, &error);
    ASSERT_TRUE(doc) << qPrintable(error.localizedDescription());
    EXPECT_TRUE(doc->flags().isMigrationDone());
    EXPECT_TRUE(doc->changes().isDocumentEdited());
    // Both PictureItem rows count, including the one without picture data; the effect and window
    // rows do not.
    EXPECT_EQ(doc->graphics().size(), 2);
}

TEST_F(DesignStoreTest, MigrationTableAndVersions)
{
    // The two paths differ only in the case of the extension, and that alone decides
    // isMinorMigration. No file is created for either.
    KTDEDesignMigrationManager lower(path(QStringLiteral("a.vrd29"))), upper(path(QStringLiteral("a.VRD29")));
    EXPECT_TRUE(lower.isMinorMigration());
    EXPECT_FALSE(upper.isMinorMigration());
    for (int v : {4, 9, 12, 13, 14, 15, 16, 17})
        EXPECT_TRUE(lower.selectorForMigrationCommand(QStringLiteral("KTCoreDesign_AfterMigrationCommand_%1").arg(v)));
    // Not every schema version has a command: 5 lies between 4 and 9, which do.
    EXPECT_FALSE(lower.selectorForMigrationCommand(QStringLiteral("KTCoreDesign_AfterMigrationCommand_5")));
    EXPECT_EQ(KTDEDesignModel::varnoVersionForSchemaVersion(6), QStringLiteral("1801"));
    EXPECT_EQ(KTDEDesignModel::varnoVersionForSchemaVersion(2), QStringLiteral("1500"));
    EXPECT_EQ(KTDEDesignModel::varnoVersionForSchemaVersion(17), QStringLiteral("2900"));
    // 1 and 18 lie just outside the 2 to 17 range tested above and give an empty string.
    EXPECT_TRUE(KTDEDesignModel::varnoVersionForSchemaVersion(1).isEmpty());
    EXPECT_TRUE(KTDEDesignModel::varnoVersionForSchemaVersion(18).isEmpty());
}

TEST_F(DesignStoreTest, ATemplateOpensAsANewDesignNotTiedToItsFile)
{
    auto original = fixture();
    const QString file = path(QStringLiteral("template.vrd29"));
    ASSERT_TRUE(save(*original, file));
    // The bytes are captured before the template is opened, for comparison at the end. The
    // lambda's QFile closes on return, so no handle stays open during the read.
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    KTDEDocument doc;
    // The template manager has to be installed before readFromURL, which uses it up: afterwards
    // the store holds no manager.
    doc.store().setMigrationManager(std::make_unique<KTDETemplateDesignMigrationManager>(file));
    vp::Error error;
    ASSERT_TRUE(doc.store().readFromURL(file, QStringLiteral("KTDEDocument"), &error)) << qPrintable(error.localizedDescription());
    EXPECT_TRUE(doc.flags().isNewDesign());
    EXPECT_FALSE(doc.store().migrationManager());
    ASSERT_TRUE(doc.store().managedObjectContext());
    // The context exists but has no store attached, and this is what separates the new design from
    // the template file.
    EXPECT_FALSE(doc.store().managedObjectContext()->store());
    expectSameItems(*original, doc);
    // Saving the new design elsewhere leaves the template as it was.
    ASSERT_TRUE(save(doc, path(QStringLiteral("mine.vrd29"))));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}
