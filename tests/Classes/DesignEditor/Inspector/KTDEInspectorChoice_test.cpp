// Which inspector serves a selection, the folding of refresh requests, and
// the numbers typed into inspector fields.
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDEAbstractInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewControllerFactory.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// One row of the selection table: the class names to create, in selection order, and the inspector
// class name expected for them. A null inspector string stands for a selection that no inspector
// serves.
struct ChoiceCase {
    QStringList classes;
    QString inspector;
};

// Creates one item through the registry and answers null when the registry gives none. The part
// after '#' is applied through an unchecked cast, so it may follow only the mask group's class
// name: "KTDEMaskGroup#2" splits into the class and "2", and setMode(2) runs.
std::shared_ptr<KTDEObject> make(const QString &name)
{
    // "KTDEMaskGroup#2" is a mask group in mode 2.
    const QStringList parts = name.split(QLatin1Char('#'));
    // split() gives at least one part even when there is no '#', so first() is valid for plain
    // names too.
    auto item = KTDEItemRegistry::createWithClassName(parts.first());
    if (item && parts.size() > 1)
        static_cast<KTDEMaskGroup *>(item.get())->setMode(parts.at(1).toInt());
    return item;
}

// Asks the factory which inspector class it picks for fresh items of the given classes. A class
// that can't be created fails an expectation and answers "unknown class", which no row of the
// table expects, so that row fails as well.
QString chosen(const QStringList &classes)
{
    // Shares ownership of the items while the factory looks at them; the list handed over holds
    // bare pointers into this vector's objects.
    std::vector<std::shared_ptr<KTDEObject>> kept;
    QList<KTDEObject *> items;
    for (const QString &c : classes) {
        kept.push_back(make(c));
        EXPECT_TRUE(kept.back()) << c.toStdString();
        if (!kept.back())
            return QStringLiteral("unknown class");
        items.append(kept.back().get());
    }
    return KTDESettingViewControllerFactory::inspectorClassForItems(items);
}

} // namespace

TEST(InspectorChoice, BySelectionKinds)
{
    printtest::application();
    // The rows go from one kind to mixtures. An image with a mask group gets a pane for both, but
    // adding a rectangle to the same two falls back to the lock inspector. A lone mask group is
    // chosen by its mode: 1 gives the shape, 2 the image and 3 the mask inspector.
    const QList<ChoiceCase> cases = {
        {{}, QString()},
        {{"KTDEComment"}, QString()},
        {{"KTDETextArea", "KTDETextArea"}, "KTDETextInspectorController"},
        {{"KTDETextArea", "KTDEDate"}, "KTDETextAdjustment1InspectorController"},
        {{"KTDEAutoAddress", "KTDEAutoAddress"}, "KTDEPlacementInspectorController"},
        {{"KTDEQRCode", "KTDEQRCode"}, "KTDEPlacementInspectorController"},
        {{"KTDERectangle", "KTDECircle"}, "KTDEShapeInspectorController"},
        {{"KTDERectangle", "KTDEGroup"}, "KTDELockInspectorController"},
        {{"KTDEImage", "KTDEMaskGroup"}, "KTDEHandleImageAndMaskInspectorController"},
        {{"KTDERectangle", "KTDEMaskGroup"}, "KTDEHandleShapeAndMaskInspectorController"},
        {{"KTDEImage", "KTDEMaskGroup", "KTDERectangle"}, "KTDELockInspectorController"},
        {{"KTDEQRCode", "KTDEImage"}, "KTDEPlacementInspectorController"},
        {{"KTDEMaskGroup#1"}, "KTDEShapeInspectorController"},
        {{"KTDEMaskGroup#2"}, "KTDEImageInspectorController"},
        {{"KTDEMaskGroup#3"}, "KTDEMaskInspectorController"},
        {{"KTDEGroup", "KTDEGroup"}, "KTDEGroupInspectorController"},
        {{"KTDEAutoPostalCode", "KTDEAutoSenderPostalCode"}, "KTDEPostCodeInspectorController"},
        {{"KTDEAutoAddress", "KTDESender"}, "KTDEAddressInspectorController"},
        {{"KTDEAutoAddress", "KTDEAutoName", "KTDEDate"}, "KTDETextAdjustment3InspectorController"},
        {{"KTDEQRCode"}, "KTDEQRCodeInspectorController"},
    };
    // The joined class list in the message tells which row failed, and the loop goes on to the
    // remaining rows.
    for (const ChoiceCase &c : cases)
        EXPECT_EQ(chosen(c.classes), c.inspector) << c.classes.join(QLatin1Char(',')).toStdString();
}

namespace {
// A minimal inspector that serves rectangles only and counts its refreshes, so the tests can watch
// the base class alone.
class CountingInspector : public KTDEAbstractInspectorController {
public:
    CountingInspector() : KTDEAbstractInspectorController(nullptr) {}
    // Doesn't call the base, so the counter is the sole effect of a refresh.
    void updateView() override { ++refreshes; }
    int refreshes = 0;

protected:
    bool isValidObject(KTDEObject *item) const override { return item->className() == QLatin1String("KTDERectangle"); }
};
} // namespace

TEST(InspectorBase, TenRefreshRequestsInOneTurnGiveOneRefresh)
{
    printtest::application();
    CountingInspector inspector;
    for (int i = 0; i < 10; ++i)
        inspector.promiseAfterUpdateView();
    // Nothing has run yet: a promised refresh waits for the event loop, while the ten requests
    // collapse into one.
    EXPECT_EQ(inspector.refreshes, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(inspector.refreshes, 1);
    // A request made after the refresh was delivered must queue a new one, so the pending mark has
    // to be cleared by then.
    inspector.promiseAfterUpdateView();
    QCoreApplication::processEvents();
    EXPECT_EQ(inspector.refreshes, 2);
}

TEST(InspectorBase, ObservesOnlyItsCurrentItemsAndIgnoresListsItDoesNotServe)
{
    printtest::application();
    auto a = KTDEItemRegistry::createWithClassName(QStringLiteral("KTDERectangle"));
    auto b = KTDEItemRegistry::createWithClassName(QStringLiteral("KTDERectangle"));
    auto text = KTDEItemRegistry::createWithClassName(QStringLiteral("KTDETextArea"));
    CountingInspector inspector;
    EXPECT_FALSE(inspector.haveItems());
    inspector.setItems(QList<KTDEObject *>{a.get()});
    EXPECT_EQ(inspector.refreshes, 1);
    // Unlike a promised refresh, this one arrives without the event loop running: the count goes
    // from 1 to 2 within the call.
    a->link().didChange();
    EXPECT_EQ(inspector.refreshes, 2);
    inspector.setItems(QList<KTDEObject *>{b.get()});
    a->link().didChange(); // no longer held
    // The third refresh came from setItems() with b; the change to a added none.
    EXPECT_EQ(inspector.refreshes, 3);
    inspector.setItems(QList<KTDEObject *>{text.get()}); // refused: b stays
    ASSERT_EQ(inspector.items().size(), 1);
    EXPECT_EQ(inspector.items().first(), b.get());
    b.reset(); // an item the design lost drops out instead of dangling
    EXPECT_TRUE(inspector.items().isEmpty());
    // No list at all differs from an empty one: nullopt makes haveItems() false.
    inspector.setItems(std::nullopt);
    EXPECT_FALSE(inspector.haveItems());
    EXPECT_TRUE(inspector.canSetItems({}));
}

// Parsing takes the allowed range as an argument, and both bad text and a number outside the range
// give nullopt rather than a clamped value.
TEST(InspectorNumber, TypedValues)
{
    const KTDEInspectorNumber::Range size{0, 2000};
    struct Case {
        QString text;
        std::optional<double> value;
    };
    const QList<Case> cases = {
        {QStringLiteral("60"), 60.0},
        {QStringLiteral(" 12.5 "), 12.5},
        {QStringLiteral("６０．５"), 60.5}, // full-width digits from the input method
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral("12mm"), std::nullopt},
        {QStringLiteral("-5"), std::nullopt},
        {QStringLiteral("－５"), std::nullopt},
        {QStringLiteral("1e9"), std::nullopt},
        {QStringLiteral("nan"), std::nullopt},
        {QStringLiteral("inf"), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KTDEInspectorNumber::parse(c.text, size), c.value) << c.text.toStdString();
    // The same full-width text was refused above only because of the range 0 to 2000; with
    // negatives allowed it reads as -5.
    EXPECT_EQ(KTDEInspectorNumber::parse(QStringLiteral("－５"), {-100, 100}), -5.0);
    EXPECT_EQ(KTDEInspectorNumber::format(50.0), QStringLiteral("50"));
    // At most two decimals are kept and trailing zeros dropped, as with 50.0 above. A value that
    // rounds to zero, such as -0.001, must also lose its minus sign.
    EXPECT_EQ(KTDEInspectorNumber::format(12.345), QStringLiteral("12.35"));
    EXPECT_EQ(KTDEInspectorNumber::format(-0.001), QStringLiteral("0"));
}
