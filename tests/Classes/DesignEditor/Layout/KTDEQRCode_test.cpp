// The QR code item: payload texts of both formats and the bookmark, Shift_JIS
// bytes, the module size and version rules, the stored form, a rendered page
// whose symbol decodes to the exact payload, and the quarter-turn steps.
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoCustomerBarcode.h"
#include "Classes/DesignEditor/Layout/KTDEQRCode.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "LayoutItemsTestSupport.h"
#include "Platform/Foundation/TextEncoding.h"
#include "Platform/Foundation/UndoManager.h"

#include <QFile>
#include <QPdfWriter>
#include <QStandardPaths>

#include <functional>

namespace {

class QRCode : public layoutitems::Fixture {
protected:
    std::shared_ptr<KTDEQRCode> card()
    {
        auto q = std::make_shared<KTDEQRCode>();
        q->setField(KTDEQRPayload::SenderName, QStringLiteral("山田太郎"));
        q->setField(KTDEQRPayload::SenderNamePronunciation, QStringLiteral("やまだたろう"));
        q->setField(KTDEQRPayload::Phone1, QStringLiteral("03-1234-5678"));
        q->setField(KTDEQRPayload::Phone3, QStringLiteral("090-1111-2222"));
        q->setField(KTDEQRPayload::EMail1, QStringLiteral("taro@example.jp"));
        q->setField(KTDEQRPayload::AddressMemo, QStringLiteral("東京都千代田区1;2"));
        return q;
    }
};

TEST_F(QRCode, PayloadTexts)
{
    auto q = card();
    EXPECT_EQ(q->encodedDataString(),
              QStringLiteral("MECARD:N:山田太郎;SOUND:やまだたろう;TEL:03-1234-5678;EMAIL:taro@example.jp;"
                             "NOTE:東京都千代田区1\\;2;;"));
    q->setViewIndex(1);
    EXPECT_EQ(q->carrier(), 1);
    EXPECT_EQ(q->encodedDataString(),
              QStringLiteral("MEMORY:東京都千代田区1;2\r\nNAME1:山田太郎\r\nNAME2:やまだたろう\r\n"
                             "TEL1:03-1234-5678\r\nTEL2:090-1111-2222\r\nMAIL1:taro@example.jp\r\n"));
    q->setViewIndex(2);
    q->setField(KTDEQRPayload::BookMarksubject, QStringLiteral("店"));
    q->setField(KTDEQRPayload::Url, QStringLiteral("https://example.jp/a,b"));
    EXPECT_EQ(q->encodedDataString(), QStringLiteral("MEBKM:TITLE:店;URL:https\\://example.jp/a\\,b;;"));
    q->setCarrier(1); // a bookmark in memory format has no payload
    EXPECT_TRUE(q->data().isEmpty());
}

TEST_F(QRCode, FieldsCannotAddLinesOrBreakShiftJIS)
{
    auto q = card();
    q->setViewIndex(1);
    q->setField(KTDEQRPayload::SenderName, QStringLiteral("山田\r\nTEL1:0000"));
    const QString memory = q->encodedDataString();
    EXPECT_TRUE(memory.contains(QStringLiteral("NAME1:山田TEL1:0000\r\n")));
    EXPECT_EQ(memory.count(QStringLiteral("TEL1:")), 2); // the forged one stays inside NAME1
    q->setViewIndex(0);
    q->setField(KTDEQRPayload::SenderName, QStringLiteral("山田\t\u0007太郎"));
    EXPECT_TRUE(q->encodedDataString().startsWith(QStringLiteral("MECARD:N:山田 太郎;")));
    q->setField(KTDEQRPayload::SenderName, QStringLiteral("😀"));
    EXPECT_TRUE(q->data().isEmpty());
    // A cut never splits a surrogate pair: 29 units and a pair at the limit of 30.
    q->setField(KTDEQRPayload::SenderName, QString(29, QChar(u'あ')) + QStringLiteral("𠮷"));
    EXPECT_TRUE(q->encodedDataString().startsWith(QStringLiteral("MECARD:N:") + QString(29, QChar(u'あ')) + QLatin1Char(';')));
}

TEST_F(QRCode, RenderedSymbolDecodesToTheShiftJisPayload)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    for (qint64 view : {0, 1}) {
        auto q = card();
        q->setViewIndex(view);
        q->setErrorCorrectionRateIndex(view == 0 ? 2 : 0); // both within version 10
        q->setBounds(QRectF(20, 20, 170, 170));
        QImage page(240, 240, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter p(&page);
            q->drawItem(p, nullptr, false);
        }
        ASSERT_FALSE(q->image().isNull());
        EXPECT_LE(q->version(), 10);
        EXPECT_LE(q->sizeOfCell(), 1.0);
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("page.png"));
        page.scaled(960, 960).save(path);
        QProcess z;
        z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), path});
        z.waitForFinished(30000);
        QByteArray read = z.readAllStandardOutput();
        EXPECT_EQ(read, vp::TextEncoding::encode(q->encodedDataString(), vp::Encoding::ShiftJIS)) << "view " << view;
    }
}

TEST_F(QRCode, SizesVersionsAndLevels)
{
    auto q = card();
    q->setBounds(QRectF(0, 0, 50, 50));
    q->setVersion(15);
    q->setSizeOfCell(0.2);
    q->setIsAutoSized(false); // a fixed size: at least 0.35 mm, at most version 10
    EXPECT_DOUBLE_EQ(q->sizeOfCell(), 0.35);
    EXPECT_EQ(q->version(), 10);
    const double side = KTDEUtil::convertPoint(double(q->moduleNumber()) * 0.35);
    EXPECT_GE(q->bounds().width(), side - 1e-9); // raised to the symbol, never shrunk
    EXPECT_NEAR(q->minSize().width(), side, 1e-9);

    q->setErrorCorrectionRate(9); // from a file: bounded to H
    EXPECT_EQ(q->errorCorrectionRateIndex(), 2);
    q->setErrorCorrectionRate(-4);
    EXPECT_EQ(q->errorCorrectionRateIndex(), 0);
    q->setVersion(1000);
    EXPECT_EQ(q->version(), 40);
    q->setSizeOfCell(-1);
    EXPECT_DOUBLE_EQ(q->sizeOfCell(), 0.35);
    EXPECT_GT(q->preferedQRCodeVersion(), 0);

    // Too much data for the fixed version: no image, the version stays.
    q->setVersion(1);
    q->setField(KTDEQRPayload::AddressMemo, QString(60, QChar(u'東')));
    QImage img(200, 200, QImage::Format_RGB32);
    QPainter p(&img);
    q->drawItem(p, nullptr, false);
    EXPECT_TRUE(q->image().isNull());
    EXPECT_EQ(q->version(), 1);
}

// The bytes kept from the last draw follow every change of what they are
// made of: each step's bytes are those of the text it now makes.
TEST_F(QRCode, BytesFollowEveryChangeOfTheirFieldsAndFormat)
{
    auto q = card();
    const std::function<void()> steps[] = {
        [&] {},
        [&] { q->setField(KTDEQRPayload::Phone1, QStringLiteral("06-0000-1111")); },
        [&] { q->setField(KTDEQRPayload::EMail1, QString()); },
        [&] { q->setViewIndex(1); },
        [&] { q->setCarrier(2); },
        [&] { q->setField(KTDEQRPayload::SenderName, QStringLiteral("山田花子")); },
        [&] { q->setCodeType(1); },
        [&] { q->setField(KTDEQRPayload::Url, QStringLiteral("https://example.jp/")); },
        [&] { q->setCodeType(0); },
    };
    int step = 0;
    for (const auto &change : steps) {
        change();
        const QString text = q->encodedDataString();
        const QByteArray expected =
            text.isEmpty() ? QByteArray() : vp::TextEncoding::encode(text, vp::Encoding::ShiftJIS, nullptr);
        EXPECT_EQ(q->data(), expected) << "step " << step;
        EXPECT_EQ(q->data(), expected) << "step " << step << ", asked again";
        ++step;
    }
}

TEST_F(QRCode, SymbolIsEncodedOncePerContentAndEmbeddedOnceLossless)
{
    auto q = card();
    q->setBounds(QRectF(20, 20, 120, 120));
    QImage scratch(200, 200, QImage::Format_RGB32);
    auto draw = [&] {
        QPainter p(&scratch);
        q->drawItem(p, nullptr, false);
    };
    draw();
    const qint64 first = q->image().cacheKey();
    ASSERT_FALSE(q->image().isNull());
    draw();
    EXPECT_EQ(q->image().cacheKey(), first); // the same symbol, not encoded again
    q->setErrorCorrectionRateIndex(2);
    draw();
    EXPECT_NE(q->image().cacheKey(), first); // a new level: a new symbol
    const qint64 second = q->image().cacheKey();
    q->setField(KTDEQRPayload::Phone2, QStringLiteral("03-9999-0000"));
    draw();
    EXPECT_NE(q->image().cacheKey(), second); // new content: a new symbol

    // Twenty pages of the same card in a PDF: the symbol is one lossless
    // image shared by every page.
    q = card();
    q->setBounds(QRectF(20, 20, 120, 120));
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("cards.pdf"));
    {
        QPdfWriter w(path);
        w.setPageSize(QPageSize(QSizeF(100, 148), QPageSize::Millimeter));
        w.setResolution(72);
        QPainter p(&w);
        for (int i = 0; i < 20; ++i) {
            if (i)
                w.newPage();
            q->drawItem(p, nullptr, false);
        }
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_FALSE(pdf.contains("/DCTDecode"));
    EXPECT_EQ(pdf.count("/Width"), 1); // one image for all pages
    EXPECT_LT(pdf.size(), 20 * 1500) << pdf.size();
}

TEST_F(QRCode, StoredForm)
{
    auto q = card();
    q->setViewIndex(1);
    q->setErrorCorrectionRateIndex(1);
    q->setIsAutoSized(false);
    q->setSizeOfCell(0.5);
    q->setVersion(6);
    const QVariantMap plist = q->propertyListRepresentation();
    EXPECT_EQ(plist.value(QStringLiteral("ErrorCorrectionRate")).toLongLong(), 2);
    EXPECT_EQ(plist.value(QStringLiteral("IsAutoSized")).toString(), QStringLiteral("NO"));
    auto loaded = KTDEObjectPlist::itemFromPropertyList(plist);
    auto *l = dynamic_cast<KTDEQRCode *>(loaded.get());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->encodedDataString(), q->encodedDataString());
    EXPECT_EQ(l->viewIndex(), 1);
    EXPECT_EQ(l->errorCorrectionRateIndex(), 1);
    EXPECT_EQ(l->version(), 6);
    EXPECT_DOUBLE_EQ(l->sizeOfCell(), 0.5);
    EXPECT_FALSE(l->isAutoSized());

    // A version above 10 loads as 10 with auto size off.
    QVariantMap big = plist;
    big.insert(QStringLiteral("Version"), 30);
    big.insert(QStringLiteral("SizeOfCell"), QStringLiteral("nonsense"));
    KTDEQRCode b;
    b.loadPropertyListRepresentation(big);
    EXPECT_EQ(b.version(), 10);
    EXPECT_GE(b.sizeOfCell(), 0.35);
}

// The codes turn in quarter turns from the first turn on, new or copied, so
// a turn undone and done again lands where it first did, round after round.
TEST_F(QRCode, CodesTurnInQuarterTurnsAndARedoLandsWhereTheTurnDid)
{
    const std::function<std::shared_ptr<KTDEObject>()> kinds[] = {
        [] { return std::make_shared<KTDEQRCode>(); },
        [] { return std::make_shared<KTDEAutoCustomerBarcode>(); },
        [] { return KTDEQRCode().copy(); },
    };
    for (const auto &make : kinds) {
        KTDEDocument doc;
        doc.undoManager()->setGroupsByEvent(true);
        const std::shared_ptr<KTDEObject> item = make();
        SCOPED_TRACE(item->className().toStdString());
        item->setBounds(QRectF(10, 10, 60, 60));
        doc.insertGraphicAtIndex(item, 0);
        doc.undoManager()->processEndOfEvent();
        item->setBoundsRotation(60);
        doc.undoManager()->processEndOfEvent();
        EXPECT_DOUBLE_EQ(item->angle(), 90);
        for (int round = 0; round < 2; ++round) {
            doc.undoManager()->undo();
            EXPECT_DOUBLE_EQ(item->angle(), 0);
            doc.undoManager()->redo();
            EXPECT_DOUBLE_EQ(item->angle(), 90);
        }
        item->setBoundsRotation(200);
        EXPECT_DOUBLE_EQ(item->angle(), 180);
    }
}

} // namespace
