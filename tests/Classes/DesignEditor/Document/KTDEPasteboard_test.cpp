// The item pasteboard format: round trips in both archive forms, the
// picture, the unions and damaged payloads.
#include "DesignStoreTestSupport.h"

#include "Classes/DesignEditor/Document/KTDEPasteboard.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Platform/Foundation/LegacyArchiver.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>

namespace {
// Gives plain pointers in the same order, without ownership. They stay valid only while something
// else, here the document, holds the items.
QList<KTDEObject *> raw(const QList<KTDEObjectRef> &items)
{
    QList<KTDEObject *> out;
    for (const auto &i : items)
        out << i.get();
    return out;
}
} // namespace

TEST_F(DesignStoreTest, ClipboardRoundTripGivesEqualItemsInOrder)
{
    auto doc = fixture();
    QList<KTDEObject *> items = raw(doc->graphics());
    const QVariantMap wrapper = KTDEPasteboard::drawDocumentDictionaryForGraphics(*doc, items);
    EXPECT_EQ(wrapper.value(QStringLiteral("DrawDocumentVersion")).toString(), QStringLiteral("17"));
    EXPECT_EQ(wrapper.value(QStringLiteral("GraphicsList")).toList().size(), items.size());
    EXPECT_TRUE(wrapper.contains(QStringLiteral("PrintInfo")));

    // The caller owns the returned mime data, hence the unique_ptr.
    std::unique_ptr<QMimeData> mime(KTDEPasteboard::mimeDataForGraphics(*doc, items));
    ASSERT_TRUE(mime->hasFormat(QString::fromLatin1(KTDEPasteboard::kTypeName)));
    ASSERT_TRUE(mime->hasFormat(QStringLiteral("image/tiff")));
    const QList<KTDEObjectRef> pasted =
        KTDEPasteboard::graphicsFromData(mime->data(QString::fromLatin1(KTDEPasteboard::kTypeName)));
    KTDEDocument target;
    for (const KTDEObjectRef &g : pasted) {
        // Pasted items belong to no document until they are inserted.
        EXPECT_EQ(g->link().document(), nullptr);
        // Inserting at the current size appends, so the target keeps the pasted order that the
        // comparison relies on.
        target.insertGraphicAtIndex(g, target.graphics().size());
    }
    expectSameItems(*doc, target);

    // The same dictionary in the older non-keyed archive form reads back alike.
    QVariantMap plain = wrapper;
    // Without PrintInfo the dictionary still gives back all its items.
    plain.remove(QStringLiteral("PrintInfo"));
    auto legacy = vp::LegacyArchiver::archivedData(plain);
    ASSERT_TRUE(legacy.ok()) << qPrintable(legacy.error().localizedDescription());
    // The same call reads both archive forms; the caller does not say which one it passes.
    const QList<KTDEObjectRef> fromLegacy = KTDEPasteboard::graphicsFromData(legacy.value());
    KTDEDocument second;
    for (const KTDEObjectRef &g : fromLegacy)
        second.insertGraphicAtIndex(g, second.graphics().size());
    expectSameItems(*doc, second);
}

TEST_F(DesignStoreTest, ClipboardPictureAndUnions)
{
    KTDEDocument doc;
    auto rect = std::make_shared<KTDERectangle>();
    rect->setBounds(QRectF(100, 50, 40, 20));
    const QRectF drawn = rect->drawingBounds();
    const QByteArray tiff = KTDEPasteboard::TIFFRepresentationForGraphics(doc, {rect.get()});
    QBuffer buffer;
    buffer.setData(tiff);
    QImageReader reader(&buffer, "tiff");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    // The picture is as large as the drawing bounds, rounded up so that a fraction of a pixel at
    // the edge is not cut off.
    EXPECT_EQ(image.width(), int(std::ceil(drawn.width())));
    EXPECT_EQ(image.height(), int(std::ceil(drawn.height())));
    EXPECT_EQ(KTDEPasteboard::boundsForGraphics({}), QRectF());
    // The union is made of the plain bounds, while the picture's size above comes from
    // drawingBounds.
    EXPECT_EQ(KTDEPasteboard::boundsForGraphics({rect.get()}), QRectF(100, 50, 40, 20));
    EXPECT_TRUE(KTDEPasteboard::TIFFRepresentationForGraphics(doc, {}).isEmpty());
}

TEST_F(DesignStoreTest, DamagedClipboardDataGivesNoItems)
{
    auto doc = fixture();
    const QByteArray good = KTDEPasteboard::drawDocumentDataForGraphics(*doc, raw(doc->graphics()));
    // Without this check the halved and altered copies below could be empty too, and the test
    // would prove nothing.
    ASSERT_FALSE(good.isEmpty());
    QList<QByteArray> cases{QByteArray(), QByteArray("bplist00garbage"), good.left(good.size() / 2),
                            QByteArray(4096, '\xff')};
    QByteArray flipped = good;
    // Changes every 97th byte from 40 on (40, 137, 234 and so on) and leaves the first 40 alone,
    // so the damage sits inside the payload and not at its start. XOR with a value other than zero
    // changes each byte it touches.
    for (qsizetype i = 40; i < flipped.size(); i += 97)
        flipped[i] = char(flipped[i] ^ 0x5a);
    cases << flipped;
    for (const QByteArray &data : cases)
        for (const KTDEObjectRef &g : KTDEPasteboard::graphicsFromData(data))
            EXPECT_TRUE(g); // whatever survives is a whole item
    // The loop above accepts an empty list as well as surviving items; for empty data the list
    // must be empty.
    EXPECT_TRUE(KTDEPasteboard::graphicsFromData(QByteArray()).isEmpty());
    EXPECT_FALSE(KTDEPasteboard::drawDocumentDictionaryFromData(QByteArray("not an archive")));
}

// A 2.5 KB payload whose groups share their members: 11,111 items when built
// as a tree, past the payload's item limit, so nothing is pasted.
TEST_F(DesignStoreTest, ClipboardGroupsSharingMembersGiveNoItems)
{
    QFile f(QStringLiteral(VP_DESIGN_DOCUMENT_TEST_DATA "/dag-10-4.bin"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    // The archive itself can be read, so the empty result below comes from building the items and
    // not from unreadable data.
    ASSERT_TRUE(KTDEPasteboard::drawDocumentDictionaryFromData(data));
    EXPECT_TRUE(KTDEPasteboard::graphicsFromData(data).isEmpty());
}
