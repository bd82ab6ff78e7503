// The address and postal-code inspectors in the settings area of a real
// design window: recipient addresses with sender blocks, one recipient
// address, postal codes of both kinds and the customer barcode. Each option
// is clicked and read back from the items, mixed selections show no button
// on, and every click is one undo step.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDEAddressInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEAddressOptions.h"
#include "Classes/DesignEditor/Inspector/KTDEAutoAddressInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEAutoCustomerBarcodeInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEAutoItemPane.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"
#include "Classes/DesignEditor/Inspector/KTDEAutoPostalCodeInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEOptionControls.h"
#include "Classes/DesignEditor/Inspector/KTDEPostCodeInspectorController.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoCustomerBarcode.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Platform/Foundation/UndoManager.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QTest>

using namespace KTDEAddressOptions;

namespace {

// The tests put items on the design, set them up through their own setters, and pass them to
// select(), which returns the pane the settings area then shows. A qobject_cast to the expected
// inspector class doubles as the check that this mix of items leads to that pane, since another
// pane gives null. Buttons are then found by object name and clicked, and the result is read from
// the items as well as from the pane. Most tests clear the undo stack just before the click, so
// the action name, the undo and an empty stack afterwards speak for that one click.
class AddressInspectors : public InspectorWindowTest {
protected:
    template <typename T>
    T *button(QWidget *pane, const char *name)
    {
        // Null when the pane has no child with both this type and this object name, so a caller
        // has to check before it clicks.
        return pane->findChild<T *>(QString::fromLatin1(name));
    }
    // The value each option holds in the item, read by its own accessors.
    static qint64 addressValue(const KTDEAutoAddress &a, Option o)
    {
        // The two yes/no options come back as 0 or 1, which lets every option be compared as a
        // number.
        switch (o) {
        case ConvertNumberTypeAddress1: return a.address1ConvertType();
        case ConvertNumberTypeAddress2: return a.address2ConvertType();
        case ConvertNumberTypeAddress3: return a.address3ConvertType();
        case ConvertHyphenType: return a.hyphenConvertType();
        case Address23SizeType: return a.address23Size();
        case PlexNumberHyphen: return a.isPlexNumberHyphen();
        case PrefectureDisplay: return a.isPrefectureDisplay();
        // The rows of kOptionButtons hold values from 0 to 3, so an option without a case here
        // cannot match one by accident.
        default: return -99;
        }
    }
    static qint64 senderValue(const KTDESender &s, Option o)
    {
        // Indexed by the Option value itself, so the keys must stay in the order of the
        // enumerators, and an option passed in must be one of these seven. ConvertHyphenType, for
        // example, has to be 3 to read "addressConvertHyphen".
        static const char *keys[] = {"address1ConvertType", "address2ConvertType", "address3ConvertType",
                                     "addressConvertHyphen", "isAddress23SizeSmall", "isPlexNumberHyphen",
                                     "isPrefectureDisplay"};
        const QVariant v = s.setting(QString::fromLatin1(keys[o]));
        // The options from PlexNumberHyphen on are booleans and are read as 0 or 1.
        // "isAddress23SizeSmall" comes before them and is read as a number in spite of its name,
        // because it also takes the value 2.
        return o >= PlexNumberHyphen ? qint64(v.toBool()) : v.toLongLong();
    }
};

// Each radio button of the seven options, the value it stands for.
struct OptionButton {
    Option option;
    const char *name;
    // What both the address and the sender must hold after the click.
    qint64 value;
};
const OptionButton kOptionButtons[] = {
    {ConvertNumberTypeAddress1, "convertKanjiType2Address1RadioButton", 2},
    {ConvertNumberTypeAddress1, "notConvertAddress1RadioButton", 0},
    {ConvertNumberTypeAddress2, "convertKumiAddress2RadioButton", 3},
    {ConvertNumberTypeAddress3, "convertKanjiType1Address3RadioButton", 1},
    {ConvertHyphenType, "convertHyphenWavyLineRadioButton", 3},
    {ConvertHyphenType, "convertHyphenHiraganaRadioButton", 1},
    {Address23SizeType, "address23SizeAutoRadioButton", 2},
    {Address23SizeType, "address23SizeSmallerAddress1RadioButton", 1},
};

} // namespace

// Runs each row through click, undo and redo with one recipient address and one sender block
// selected, the pair that brings up the shared inspector.
TEST_F(AddressInspectors, EveryOptionSetsBothKindsAsOneNamedStep)
{
    auto address = add<KTDEAutoAddress>(QRectF(20, 20, 80, 120));
    auto sender = add<KTDESender>(QRectF(120, 20, 60, 120));
    auto *inspector = qobject_cast<KTDEAddressInspectorController *>(select({address.get(), sender.get()}));
    ASSERT_TRUE(inspector);
    vp::UndoManager *um = design->undoManager();
    for (const OptionButton &c : kOptionButtons) {
        // Drops what adding the items or the previous row recorded, so that the name and the undo
        // below belong to this click.
        um->removeAllActions();
        // Read from the address alone but compared with both items after the undo, so the two must
        // enter each row with equal values. They do as long as both kinds start with the same
        // defaults, because every click writes the same value to both.
        const qint64 before = addressValue(*address, c.option);
        auto *b = button<QAbstractButton>(inspector, c.name);
        ASSERT_TRUE(b) << c.name;
        (b)->click();
        EXPECT_EQ(addressValue(*address, c.option), c.value) << c.name;
        EXPECT_EQ(senderValue(*sender, c.option), c.value) << c.name;
        EXPECT_TRUE(b->isChecked()) << c.name;
        EXPECT_EQ(um->undoActionName(), undoName("Set Property")) << c.name;
        // One undo has to bring back both items. The redo at the end of the row then puts the new
        // value in again, which is the starting point for the next row of the same option.
        um->undo();
        EXPECT_EQ(addressValue(*address, c.option), before) << c.name;
        EXPECT_EQ(senderValue(*sender, c.option), before) << c.name;
        um->redo();
    }
}

TEST_F(AddressInspectors, MixedValuesShowNoButtonAndAMixedBoxThatTurnsOn)
{
    auto address = add<KTDEAutoAddress>(QRectF(20, 20, 80, 120));
    auto sender = add<KTDESender>(QRectF(120, 20, 60, 120));
    address->setAddress1ConvertType(2);
    sender->setSetting(QStringLiteral("address1ConvertType"), 2);
    address->setAddress2ConvertType(1);
    sender->setSetting(QStringLiteral("address2ConvertType"), 3);
    address->setPrefectureDisplay(true);
    // An item holding a notation no button stands for.
    address->setAddress3ConvertType(7);
    auto *inspector = qobject_cast<KTDEAddressInspectorController *>(select({address.get(), sender.get()}));
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->optionControls()->group(ConvertNumberTypeAddress1)->shownValue(), 2);
    // shownValue() answers -1 when no button of the group is on. It cannot be mistaken for a
    // stored notation, as 0 already stands for "not converted".
    EXPECT_EQ(inspector->optionControls()->group(ConvertNumberTypeAddress2)->shownValue(), -1);
    EXPECT_EQ(inspector->optionControls()->group(ConvertNumberTypeAddress3)->shownValue(), -1);
    QCheckBox *prefecture = inspector->optionControls()->checkBox(PrefectureDisplay);
    // The address has the option on and the sender does not, hence the partial state.
    EXPECT_EQ(prefecture->checkState(), Qt::PartiallyChecked);
    (prefecture)->click();
    // A click on the partial box turns the option on for both items; it does not flip each one,
    // which would have switched the address off. The next click starts from a full check and turns
    // both off.
    EXPECT_TRUE(address->isPrefectureDisplay());
    EXPECT_TRUE(sender->setting(QStringLiteral("isPrefectureDisplay")).toBool());
    EXPECT_EQ(prefecture->checkState(), Qt::Checked);
    (prefecture)->click();
    EXPECT_FALSE(address->isPrefectureDisplay());
    EXPECT_FALSE(sender->setting(QStringLiteral("isPrefectureDisplay")).toBool());
}

// Checks that a write to many items refreshes the pane at the last one, when all the values are in
// place, and not in between.
TEST_F(AddressInspectors, FiveItemsRefreshOnceAfterTheLastAndUndoTogether)
{
    // Shared references held for the whole test, because the selection, the observers and the
    // checks below work with the raw pointers in items.
    QList<std::shared_ptr<KTDEObject>> kept;
    QList<KTDEObject *> items;
    for (int i = 0; i < 5; ++i) {
        std::shared_ptr<KTDEObject> item;
        // Gives addresses at 0, 2 and 4 and senders at 1 and 3, in columns starting at 20, 50, 80,
        // 110 and 140. Both kinds are needed, as recipient addresses alone do not bring up this
        // inspector.
        if (i % 2)
            item = add<KTDESender>(QRectF(20 + 30 * i, 20, 25, 120));
        else
            item = add<KTDEAutoAddress>(QRectF(20 + 30 * i, 20, 25, 120));
        kept.append(item);
        items.append(item.get());
    }
    auto *inspector = qobject_cast<KTDEAddressInspectorController *>(select(items));
    ASSERT_TRUE(inspector);
    design->undoManager()->removeAllActions();
    // The inspector refreshes on an item's change only while it is not
    // writing: record that state at each item's change.
    QList<bool> suppressed;
    // Declared after the list its callbacks append to, so the observers are destroyed first and
    // cannot write to a list that is gone.
    std::vector<vp::ScopedObserver> observers;
    for (KTDEObject *item : items)
        observers.emplace_back(QStringLiteral("KTDEObjectDidChange"), item, [&](const vp::Notification &) {
            suppressed.append(inspector->isUpdatingItemsAttributes());
        });
    (inspector->findChild<QAbstractButton *>(QStringLiteral("convertHyphenKatakanaRadioButton")))->click();
    // Five entries mean one change notice for each item. The flag is still up for the first four
    // and already down for the fifth, so the inspector reacts to that last one alone.
    EXPECT_EQ(suppressed, (QList<bool>{true, true, true, true, false}));
    for (KTDEObject *item : items)
        EXPECT_EQ(valueFromItem(ConvertHyphenType, item), 2);
    vp::UndoManager *um = design->undoManager();
    EXPECT_EQ(um->undoActionName(), undoName("Set Property"));
    um->undo();
    // One undo takes all five back to 0, and the empty stack after it shows that the click did not
    // record a step for each item.
    for (KTDEObject *item : items)
        EXPECT_EQ(valueFromItem(ConvertHyphenType, item), 0);
    EXPECT_FALSE(um->canUndo());
}

// While an item is being rotated the pane keeps what it showed before, even though the items
// change underneath it.
TEST_F(AddressInspectors, RotationHoldsTheControls)
{
    auto address = add<KTDEAutoAddress>(QRectF(20, 20, 80, 120));
    auto sender = add<KTDESender>(QRectF(120, 20, 60, 120));
    auto *inspector = qobject_cast<KTDEAddressInspectorController *>(select({address.get(), sender.get()}));
    ASSERT_TRUE(inspector);
    // Set on the address alone, yet the sender's change below is held back too: one rotating item
    // in the selection is enough.
    address->state().setRotating(true);
    address->setHyphenConvertType(3);
    sender->setSetting(QStringLiteral("addressConvertHyphen"), 3);
    EXPECT_EQ(inspector->optionControls()->group(ConvertHyphenType)->shownValue(), 0);
    // Both items hold 3 by now. The explicit updateView() makes the pane read them again, and it
    // goes from 0 to 3.
    address->state().setRotating(false);
    inspector->updateView();
    EXPECT_EQ(inspector->optionControls()->group(ConvertHyphenType)->shownValue(), 3);
}

TEST_F(AddressInspectors, OneRecipientAddressPaneShowsAndEditsItsItem)
{
    auto address = add<KTDEAutoAddress>(QRectF(20, 20, 80, 120));
    // The values are set before the selection, so the checks that follow show that the pane reads
    // its item when it comes up.
    address->setVertical(true);
    address->setAddress1ConvertType(3);
    address->setHyphenConvertType(1);
    address->setAddress23Size(2);
    address->setAddress2ConvertType(2);
    auto *pane = qobject_cast<KTDEAutoAddressInspectorController *>(select({address.get()}));
    ASSERT_TRUE(pane);
    // The direction group uses 1 for vertical and 0 for horizontal.
    EXPECT_EQ(pane->vertical()->shownValue(), 1);
    EXPECT_EQ(pane->optionControls()->group(ConvertNumberTypeAddress1)->shownValue(), 3);
    EXPECT_EQ(pane->optionControls()->group(ConvertHyphenType)->shownValue(), 1);
    EXPECT_EQ(pane->optionControls()->group(Address23SizeType)->shownValue(), 2);
    EXPECT_EQ(pane->optionControls()->checkBox(PrefectureDisplay)->checkState(), Qt::Unchecked);
    vp::UndoManager *um = design->undoManager();
    um->removeAllActions();
    (pane->findChild<QAbstractButton *>(QStringLiteral("notConvertAddress2RadioButton")))->click();
    EXPECT_EQ(address->address2ConvertType(), 0);
    EXPECT_EQ(um->undoActionName(), undoName("Set Property"));
    um->undo();
    EXPECT_EQ(address->address2ConvertType(), 2);
    // The undo changes the item, not the pane, so this shows that the pane follows its item back
    // to 2.
    EXPECT_EQ(pane->optionControls()->group(ConvertNumberTypeAddress2)->shownValue(), 2);
    (pane->findChild<QAbstractButton *>(QStringLiteral("horizontalButton")))->click();
    EXPECT_FALSE(address->isVertical());
    // Two recipient addresses get the placement pane alone.
    auto second = add<KTDEAutoAddress>(QRectF(120, 20, 60, 120));
    EXPECT_FALSE(qobject_cast<KTDEAutoAddressInspectorController *>(select({address.get(), second.get()})));
    EXPECT_FALSE(qobject_cast<KTDEAddressInspectorController *>(select({address.get(), second.get()})));
}

TEST_F(AddressInspectors, PostalCodesOfBothKindsTakeOnePrintTypeInOneUnnamedStep)
{
    auto recipient = add<KTDEAutoPostalCode>(QRectF(20, 20, 100, 20));
    auto senderCode = add<KTDEAutoSenderPostalCode>(QRectF(20, 300, 60, 12));
    // Different print types, 0 and 1, so that no button is on at first and the undo has two
    // separate values to restore.
    recipient->setPostCodePrintType(0);
    senderCode->setPostCodePrintType(1);
    auto *inspector = qobject_cast<KTDEPostCodeInspectorController *>(select({recipient.get(), senderCode.get()}));
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->printTypeButtons()->shownValue(), -1);
    vp::UndoManager *um = design->undoManager();
    um->removeAllActions();
    (inspector->findChild<QAbstractButton *>(QStringLiteral("printHyphenRadioButton")))->click();
    EXPECT_EQ(recipient->postCodePrintType(), 2);
    EXPECT_EQ(senderCode->postCodePrintType(), 2);
    EXPECT_EQ(inspector->printTypeButtons()->shownValue(), 2);
    // This pane leaves its undo step without a name, unlike the address panes, which call theirs
    // "Set Property".
    EXPECT_TRUE(um->undoActionName().isEmpty());
    um->undo();
    // Each code gets its own former value back, 0 and 1, from a single undo.
    EXPECT_EQ(recipient->postCodePrintType(), 0);
    EXPECT_EQ(senderCode->postCodePrintType(), 1);
    EXPECT_FALSE(um->canUndo());
    // Three recipient codes alone are not this inspector's.
    auto second = add<KTDEAutoPostalCode>(QRectF(20, 60, 100, 20));
    // Both selected codes are of the recipient kind. Without a sender code among them the settings
    // area shows another pane and the cast gives null.
    EXPECT_FALSE(qobject_cast<KTDEPostCodeInspectorController *>(select({recipient.get(), second.get()})));
}

TEST_F(AddressInspectors, OnePostalCodeAndOneBarcode)
{
    auto code = add<KTDEAutoPostalCode>(QRectF(20, 20, 100, 20));
    auto *pane = qobject_cast<KTDEAutoPostalCodeInspectorController *>(select({code.get()}));
    ASSERT_TRUE(pane);
    vp::UndoManager *um = design->undoManager();
    um->removeAllActions();
    (pane->findChild<QAbstractButton *>(QStringLiteral("displayModeRedFrame")))->click();
    EXPECT_EQ(code->postCodePrintType(), 1);
    // The pane for a single postal code does name its step, while the one for both kinds does not.
    EXPECT_EQ(um->undoActionName(), undoName("Set Property"));
    um->undo();
    EXPECT_EQ(code->postCodePrintType(), 0);
    EXPECT_EQ(pane->displayMode()->shownValue(), 0);

    auto barcode = add<KTDEAutoCustomerBarcode>(QRectF(20, 60, 100, 10));
    auto *barcodePane = qobject_cast<KTDEAutoCustomerBarcodeInspectorController *>(select({barcode.get()}));
    ASSERT_TRUE(barcodePane);
    // The width is kept as the item data of each row, so it is read with currentData() and looked
    // up with findData(), not by row number.
    EXPECT_EQ(barcodePane->thick()->currentData().toLongLong(), 4);
    um->removeAllActions();
    (barcodePane->findChild<QAbstractButton *>(QStringLiteral("verticalBarsButton")))->click();
    EXPECT_TRUE(barcode->isVertical());
    EXPECT_TRUE(um->undoActionName().isEmpty());
    barcodePane->thick()->setCurrentIndex(barcodePane->thick()->findData(7));
    // QComboBox sends activated() for a choice made by the user, not for setCurrentIndex(), so the
    // test sends it to stand in for the user.
    emit barcodePane->thick()->activated(barcodePane->thick()->currentIndex());
    EXPECT_EQ(barcode->barCodeWidth(), 7);
}

TEST_F(AddressInspectors, SizeSliderOfOneItemIsItsOwnPercentage)
{
    auto address = add<KTDEAutoAddress>(QRectF(20, 20, 80, 120));
    auto code = add<KTDEAutoPostalCode>(QRectF(120, 20, 60, 12));
    struct Case {
        KTDEAutoLayoutItem *item;
        int smallest, largest;
    };
    // The lower end is 80 for both kinds, but an address may grow to 120 and a postal code to 110.
    const Case cases[] = {{address.get(), 80, 120}, {code.get(), 80, 110}};
    vp::UndoManager *um = design->undoManager();
    for (const Case &c : cases) {
        // 95 lies inside both ranges and off their ends, so the slider can show it unchanged and
        // still has room for a step to the right.
        c.item->setDetailFontSize(95);
        auto *pane = qobject_cast<KTDEAutoItemPane *>(select({c.item}));
        ASSERT_TRUE(pane) << c.item->className().toStdString();
        QSlider *slider = pane->fontSettings()->fontSizeSlider();
        ASSERT_TRUE(slider);
        EXPECT_EQ(slider->minimum(), c.smallest);
        EXPECT_EQ(slider->maximum(), c.largest);
        EXPECT_EQ(slider->value(), 95);
        // Ends the undo manager's current event before clearing, so that the setup above is not
        // counted with the key press. The same call after the key closes that step before it is
        // examined.
        um->processEndOfEvent();
        um->removeAllActions();
        // A key moves the knob one step; the item and its layout take it.
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Right);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.item->detailFontSize(), 96);
        // The layouter keeps a slider value of its own, which has to move together with the item's
        // font size.
        EXPECT_EQ(c.item->autoLayouter().sliderValue(), 96);
        um->processEndOfEvent();
        ASSERT_TRUE(um->canUndo());
        EXPECT_TRUE(um->undoActionName().isEmpty()) << um->undoActionName().toStdString();
        um->undo();
        EXPECT_EQ(c.item->detailFontSize(), 95);
        // Lets pending events run before the slider is read, so a refresh that waits for the event
        // loop has taken place.
        QCoreApplication::processEvents();
        EXPECT_EQ(slider->value(), 95);
        // The knob stays inside the range: so does what is written.
        slider->setValue(c.largest);
        // QSlider sends sliderReleased() when the user lets go of the knob, not for setValue(), so
        // it is sent by hand here.
        emit slider->sliderReleased();
        EXPECT_EQ(c.item->detailFontSize(), c.largest);
    }
}
