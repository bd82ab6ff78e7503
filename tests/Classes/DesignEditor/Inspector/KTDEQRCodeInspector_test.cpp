// The QR code inspector in the settings area of a real design window: the
// payload fields with their limits, the kinds sharing their values, the
// output settings, and each edit undone by its name.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDEQRCodeInspectorController.h"
#include "Classes/DesignEditor/Layout/KTDEQRCode.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

namespace {

// Fixture with one QR code selected in its inspector. Text typed in a payload field reaches the
// item's payload while typing, the kind and output controls change the item as well, and changes
// or undos of the item come back to the controls. The tests check both directions together with
// the name of the latest undo step.
class QRInspector : public InspectorWindowTest {
protected:
    // The history is emptied after the item is added and selected, so the newest step in a test
    // comes from the test's own edits. The inspector is null if another pane appears, which the
    // tests assert first.
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        code = add<KTDEQRCode>(QRectF(20, 200, 60, 60));
        inspector = qobject_cast<KTDEQRCodeInspectorController *>(select({code.get()}));
        design->undoManager()->removeAllActions();
    }
    // Finds a payload field by object name. An unknown name gives null, which typeInto would
    // dereference, so the names in the tests must match the pane's.
    QLineEdit *field(const char *name) const { return inspector->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // Selecting the old text first makes the typing replace it. The characters arrive as separate
    // key events, and no Return follows.
    static void typeInto(QLineEdit *f, const QString &ascii)
    {
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, ascii);
    }

    std::shared_ptr<KTDEQRCode> code;
    KTDEQRCodeInspectorController *inspector = nullptr;
};

} // namespace

TEST_F(QRInspector, TypedPayloadReachesTheItemAndUndoesByName)
{
    ASSERT_TRUE(inspector);
    typeInto(field("docomoNameField"), QStringLiteral("Yamada"));
    EXPECT_EQ(code->payload().field(KTDEQRPayload::SenderName), QStringLiteral("Yamada"));
    vp::UndoManager *um = design->undoManager();
    EXPECT_EQ(um->undoActionName(), undoName("Set Name"));
    // Every change is a step of its own, as it reaches the item at once.
    typeInto(field("docomoTel1Field"), QStringLiteral("0"));
    EXPECT_EQ(code->payload().field(KTDEQRPayload::Phone1), QStringLiteral("0"));
    EXPECT_EQ(um->undoActionName(), undoName("Set Tel1"));
    // One character was typed in the phone field, so one undo empties it and the name typed
    // earlier stays.
    um->undo();
    EXPECT_TRUE(code->payload().field(KTDEQRPayload::Phone1).isEmpty());
    EXPECT_TRUE(field("docomoTel1Field")->text().isEmpty()); // the pane follows the undo
    EXPECT_EQ(code->payload().field(KTDEQRPayload::SenderName), QStringLiteral("Yamada"));
}

TEST_F(QRInspector, FieldsStopAtTheirLimits)
{
    ASSERT_TRUE(inspector);
    // The kind is the index in the type pop-up and the limit a number of characters.
    struct Case {
        int kind;
        const char *field;
        int limit;
        KTDEQRPayload::Field value;
    };
    const Case cases[] = {
        {0, "docomoNameKanaField", 30, KTDEQRPayload::SenderNamePronunciation},
        {0, "docomoTel2Field", 20, KTDEQRPayload::Phone2},
        {1, "tel3Field", 20, KTDEQRPayload::Phone3},
        {1, "mail3Field", 60, KTDEQRPayload::EMail3},
        {2, "bookmarkUrlField", 60, KTDEQRPayload::Url},
    };
    for (const Case &c : cases) {
        inspector->qrTypeSelect()->setCurrentIndex(c.kind);
        // QComboBox does not emit activated when the index is set from code, so the signal a
        // user's choice would send is sent by hand.
        emit inspector->qrTypeSelect()->activated(c.kind);
        // Types one character too many: for a limit of 30, 31 sevens go in and 30 must remain, in
        // the item as in the field.
        typeInto(field(c.field), QString(c.limit + 1, QLatin1Char('7')));
        EXPECT_EQ(code->payload().field(c.value), QString(c.limit, QLatin1Char('7'))) << c.field;
        EXPECT_EQ(field(c.field)->text().size(), c.limit) << c.field;
    }
}

TEST_F(QRInspector, TheTwoCardKindsShareTheirValues)
{
    ASSERT_TRUE(inspector);
    typeInto(field("docomoNameField"), QStringLiteral("Sato"));
    inspector->qrTypeSelect()->setCurrentIndex(1);
    emit inspector->qrTypeSelect()->activated(1);
    EXPECT_EQ(code->viewIndex(), 1);
    EXPECT_EQ(code->carrier(), 1);
    EXPECT_EQ(inspector->selectedQRTypeTabView()->currentWidget(), inspector->otherMatrix());
    // Both pages edit the same sender name, so what was typed on the first page is already in the
    // second page's field.
    EXPECT_EQ(field("nameField")->text(), QStringLiteral("Sato"));
    EXPECT_EQ(design->undoManager()->undoActionName(), undoName("Set QR Code Type"));
    // The change of kind is a step of its own, and its undo moves the pop-up back as well as the
    // item.
    design->undoManager()->undo();
    EXPECT_EQ(code->viewIndex(), 0);
    EXPECT_EQ(inspector->qrTypeSelect()->currentIndex(), 0);
}

TEST_F(QRInspector, ManualSizeEnablesVersionAndCellAndResetRestoresDefaults)
{
    ASSERT_TRUE(inspector);
    code->setField(KTDEQRPayload::SenderName, QStringLiteral("Sato"));
    // The rest of the test depends on a new code starting in automatic size, where the version
    // cannot be edited.
    ASSERT_TRUE(code->isAutoSized());
    EXPECT_FALSE(inspector->versionField()->isEnabled());
    inspector->manualSizeButton()->click();
    EXPECT_FALSE(code->isAutoSized());
    EXPECT_TRUE(inspector->versionField()->isEnabled());
    EXPECT_TRUE(inspector->sizeOfCellStepper()->isEnabled());
    EXPECT_EQ(design->undoManager()->undoActionName(), undoName("Set Auto Size"));

    // Full-width digits through the input method are taken; the rest is
    // refused and the old value shown again.
    commit(inspector->versionField(), QStringLiteral("５"));
    EXPECT_EQ(code->version(), 5);
    EXPECT_EQ(design->undoManager()->undoActionName(), undoName("Set Version"));
    // QR versions run from 1 to 40, so 0 and 41 lie just outside on either side. The fraction, the
    // letters and the empty text are refused too, not rounded or read as 0.
    for (const QString &bad : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("41"), QStringLiteral("2.5"),
                               QStringLiteral("")}) {
        commit(inspector->versionField(), bad);
        EXPECT_EQ(code->version(), 5) << bad.toStdString();
        EXPECT_EQ(inspector->versionField()->text(), QStringLiteral("5")) << bad.toStdString();
    }
    // The full-width point is understood along with the digits, and the stepper follows the field.
    commit(inspector->sizeOfCellField(), QStringLiteral("０．５"));
    EXPECT_DOUBLE_EQ(code->sizeOfCell(), 0.5);
    EXPECT_DOUBLE_EQ(inspector->sizeOfCellStepper()->value(), 0.5);
    commit(inspector->sizeOfCellField(), QStringLiteral("-1"));
    EXPECT_DOUBLE_EQ(code->sizeOfCell(), 0.5);
    inspector->errCorrectionRate()->setCurrentIndex(2);
    emit inspector->errCorrectionRate()->activated(2);
    EXPECT_EQ(code->errorCorrectionRateIndex(), 2);
    EXPECT_FALSE(code->isAutoSized()); // the level leaves the size mode alone

    // The reset brings back the cell size of 0.35 and the first correction level, but leaves the
    // code in manual size.
    inspector->resetSettingButton()->click();
    EXPECT_FALSE(code->isAutoSized());
    EXPECT_DOUBLE_EQ(code->sizeOfCell(), 0.35);
    EXPECT_EQ(code->errorCorrectionRateIndex(), 0);
    EXPECT_EQ(inspector->sizeOfCellField()->text(), QStringLiteral("0.35"));
    EXPECT_EQ(inspector->errCorrectionRate()->currentIndex(), 0);
    EXPECT_EQ(design->undoManager()->undoActionName(), undoName("Set Default"));

    inspector->autoSizeButton()->click();
    EXPECT_TRUE(code->isAutoSized());
    EXPECT_FALSE(inspector->versionStepper()->isEnabled());
}

TEST_F(QRInspector, NoRefreshWhileTheCodeIsRotated)
{
    ASSERT_TRUE(inspector);
    // While the item is marked as rotating, a change to it must not reach the fields.
    code->state().setRotating(true);
    code->setField(KTDEQRPayload::SenderName, QStringLiteral("Suzuki"));
    EXPECT_TRUE(field("docomoNameField")->text().isEmpty());
    code->state().setRotating(false);
    // The next change after the rotation refreshes the whole pane: setting the phone also brings
    // up the name that was held back.
    code->setField(KTDEQRPayload::Phone1, QStringLiteral("0"));
    EXPECT_EQ(field("docomoNameField")->text(), QStringLiteral("Suzuki"));
}
