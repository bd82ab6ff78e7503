// Every automatic item kind given damaged property lists (out-of-range
// enums, zero or negative sizes, wrong value types, unknown field ids) and
// hostile contacts: each loads and draws without crashing or hanging. And
// the engine's check of the "Osaka" font.
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoCustomerBarcode.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Layout/KTDEAutoSender.h"
#include "Classes/DesignEditor/Layout/KTDELayoutMetrics.h"
#include "Classes/DesignEditor/Layout/KTDEQRCode.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Classes/DesignEditor/Layout/KTDESubitem.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "LayoutItemsTestSupport.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <random>

namespace {

// These names are looked up in KTDEItemRegistry, so each must match a registered class name
// exactly; an unknown one stops the test at the ASSERT below.
const char *const kKinds[] = {"KTDEAutoAddress", "KTDEAutoName",       "KTDEAutoPostalCode", "KTDEAutoSenderPostalCode",
                              "KTDEAutoCustomerBarcode", "KTDEQRCode", "KTDESubitem",       "KTDEAutoSender", "KTDESender"};

class Hostile : public layoutitems::Fixture {};

TEST_F(Hostile, DamagedPropertyListsLoadAndDraw)
{
    // The contact combines an overlong first line, a directional control character, a bare control
    // character and half of a surrogate pair, so the text handling is strained along with the
    // property list.
    ContactXMLItem *c = contact(QStringLiteral("自宅"), QStringLiteral("〒１２３－４５６７８９０"),
                                QString(300, QChar(u'東')) + QStringLiteral("\u202B1-2-3"), QStringLiteral("\u0007"),
                                QString(QChar(0xD800)));
    c->setValueForKey(QString(100, QChar(u'山')), QStringLiteral("lastName"));
    // The seed is fixed and the standard defines the output of mt19937, so a failing round comes
    // up again on the next run.
    std::mt19937 rng(11);
    // The values cover a missing value, negatives, a number beyond 32 bits (2^40), doubles near
    // the limit and containers where scalars belong. The byte array is given its length because it
    // starts with a zero byte, at which a plain C string would end.
    const QVariant junk[] = {QVariant(), QVariant(-5), QVariant(qint64(1) << 40), QVariant(0), QVariant(1e308),
                             QVariant(-1e308), QVariant(QStringLiteral("YES")), QVariant(QByteArray("\x00\x01garbage", 9)),
                             QVariant(QVariantList{1, 2}), QVariant(QVariantMap{{QStringLiteral("x"), 1}})};
    for (const char *kind : kKinds) {
        auto item = KTDEItemRegistry::createWithClassName(QString::fromLatin1(kind));
        ASSERT_TRUE(item) << kind;
        item->setBounds(QRectF(10, 10, 200, 120));
        // An intact list serves as the base of each round, so damage does not pile up from one
        // round to the next.
        const QVariantMap good = item->propertyListRepresentation();
        for (int round = 0; round < 40; ++round) {
            QVariantMap p = good;
            // About a third of the values are replaced. "Class" is spared, so the list keeps
            // naming the kind that loads it.
            for (auto it = p.begin(); it != p.end(); ++it)
                if (it.key() != QLatin1String("Class") && rng() % 3 == 0)
                    it.value() = junk[rng() % std::size(junk)];
            // These keys are inserted even where the kind does not store them itself, in about a
            // quarter of the cases each.
            for (const char *k : {"subitemType", "Version", "ErrorCorrectionRate", "AutoPostalCodePrintType",
                                  "CustomerBarcodeBarWidth", "fontSize", "SizeOfCell"})
                if (rng() % 4 == 0)
                    p.insert(QString::fromLatin1(k), junk[rng() % std::size(junk)]);
            auto loaded = KTDEItemRegistry::createWithClassName(QString::fromLatin1(kind));
            loaded->loadPropertyListRepresentation(p);
            loaded->state().setContactXMLItem(c);
            QImage img(240, 160, QImage::Format_ARGB32);
            QPainter painter(&img);
            // The picture is not examined. The macro reports fatal assertions raised inside the
            // call; a crash or a hang would end the run by itself.
            EXPECT_NO_FATAL_FAILURE(loaded->drawInView(painter, nullptr, false)) << kind;
        }
    }
}

TEST_F(Hostile, EveryFieldIdentifierComposes)
{
    ContactXMLItem *c = contact(QStringLiteral("その他"), QStringLiteral("1"), QStringLiteral("a"));
    KTDESubitem item;
    item.setBounds(QRectF(0, 0, 100, 20));
    item.state().setContactXMLItem(c);
    QImage img(110, 30, QImage::Format_ARGB32);
    QPainter p(&img);
    // These identifiers lie outside the range walked below, including a negative one and the value
    // just before 1000.
    for (qint64 id : {qint64(-1), qint64(0), qint64(999)})
        item.setItemType(id), item.drawItem(p, nullptr, false);
    // One item goes through all identifiers, so each layout also starts from what the previous
    // identifier left behind.
    for (qint64 id = 1000; id <= 7015; ++id) {
        item.setItemType(id);
        item.drawItem(p, nullptr, false);
    }
    SUCCEED();
}

// Metrics for which no "Osaka" exists.
class NoOsaka : public KTDEFixedLayoutMetrics {
public:
    bool hasFont(const QString &name) const override { return name != QStringLiteral("Osaka"); }
};

TEST_F(Hostile, MissingOsakaIsReportedAndNothingIsDrawn)
{
    ContactXMLItem *c = contact(QStringLiteral("自宅"), QStringLiteral("100-0001"), QStringLiteral("千代田区"));
    KTDEAutoAddress item;
    item.setBounds(QRectF(0, 0, 100, 300));
    item.state().setContactXMLItem(c);
    // The metrics belong to the current thread's context, which the item's layout reads. They are
    // taken out again before the checks, so later tests on this thread are not left without the
    // font.
    KTDELayoutContext::forCurrentThread().setMetrics(std::make_shared<NoOsaka>());
    int posted = 0;
    QVariantMap info;
    // The callback writes to posted and info. Both are declared before the observer and so are
    // destroyed after it.
    vp::ScopedObserver observer(QStringLiteral("KTFatalErrorNotification"), nullptr, [&](const vp::Notification &n) {
        ++posted;
        info = n.userInfo;
    });
    QImage img(110, 310, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter's scope ends before the pixels are read, so that painting on the image is
        // finished by then.
        QPainter p(&img);
        item.drawItem(p, nullptr, false);
    }
    KTDELayoutContext::forCurrentThread().setMetrics(nullptr);
    // One notification is expected for the whole drawing, not one for each character.
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(info.contains(QStringLiteral("Message1")));
    EXPECT_FALSE(item.autoLayouter().layoutArray().empty()); // the layout stays
    bool blank = true;
    // The inner break leaves only the row, so the outer condition also tests blank to end the
    // search.
    for (int y = 0; y < img.height() && blank; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                blank = false;
                break;
            }
    EXPECT_TRUE(blank);
}

} // namespace
