// The name inspector over recipient names and sender blocks in a real
// design window: the company tab (no action name of its own, the
// department arrangement stored differently by the two kinds, the length
// threshold), the joint-name tab and its mixed check box.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDENameInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDENameOptions.h"
#include "Classes/DesignEditor/Inspector/KTDEOptionControls.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Platform/Foundation/UndoManager.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using namespace KTDENameOptions;

namespace {

// Fixture that selects one recipient name and one sender block together, so that the tests drive
// the name inspector over a mixed selection. An edit travels from a button, field or box through
// the inspector to both items, and the tests read it back from the items, from the controls and
// from the undo manager. The name keeps its settings under enum values and the sender under string
// keys, which is why each check is written twice.
class NameInspector : public InspectorWindowTest {
protected:
    // The base set-up comes first because the items are added to its design. The cast leaves
    // inspector null when the selection brings up another pane, hence the assertion at the start
    // of the tests that use it. The undo history is emptied last, so that adding the items is not
    // a step the tests could undo.
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        name = add<KTDEAutoName>(QRectF(60, 40, 60, 200));
        sender = add<KTDESender>(QRectF(10, 40, 40, 200));
        inspector = qobject_cast<KTDENameInspectorController *>(select({name.get(), sender.get()}));
        design->undoManager()->removeAllActions();
    }
    // Looks the button up by its object name below the inspector. A failed assertion here returns
    // from this helper alone; the calling test runs on and fails at its next expectations too.
    void click(const char *buttonName)
    {
        auto *b = inspector->findChild<QAbstractButton *>(QString::fromLatin1(buttonName));
        ASSERT_TRUE(b) << buttonName;
        (b)->click();
    }
    // Gives the value in the inspector's own numbering, which need not be the number an item
    // stores.
    qint64 shown(Option o) const { return inspector->optionControls()->group(o)->shownValue(); }

    std::shared_ptr<KTDEAutoName> name;
    std::shared_ptr<KTDESender> sender;
    KTDENameInspectorController *inspector = nullptr;
};

} // namespace

TEST_F(NameInspector, EveryOptionReachesBothKinds)
{
    ASSERT_TRUE(inspector);
    // The value column is what the control shows, the two stored columns what the items hold. They
    // differ in the department arrangement row: 1 is shown, 3 is stored in the name and 1 in the
    // sender. An empty undoKey stands for a step without a name.
    struct Case {
        const char *button;
        Option option;
        qint64 value;
        KTDEAutoName::Setting nameSetting;
        qint64 nameStored;
        const char *senderKey;
        qint64 senderStored;
        const char *undoKey;
    };
    const Case cases[] = {
        {"companyNameSizeSameNameSizeRadioButton", CompanyNameSizeType, 0, KTDEAutoName::IsOrganizationSizeSmall, 0,
         "isOrganizationSizeSmall", 0, ""},
        {"companyNameConvertNotOmitRadioButton", CompanyNameConvertType, 1, KTDEAutoName::IsOrganizationNameConvert, 1,
         "isOrganizationNameConvert", 1, ""},
        {"departmentNameSizeSmallerCompanyNameRadioButton", DepartmentSizeType, 1, KTDEAutoName::IsDepartmentSizeSmall,
         1, "isDepartmentSizeSmall", 1, ""},
        // Not placed: 3 in a recipient name, 1 in a sender block.
        {"departmentNameArrangementNotArrangementRadioButton", DepartmentArrangementType, 1,
         KTDEAutoName::DepertmentArrangement, 3, "depertmentArrangement", 1, ""},
        {"positionNameArrangementNotArrangementRadioButton", PositionNameArrangementType, 3,
         KTDEAutoName::PositionNameArrangement, 3, "positionNameArrangement", 3, ""},
        {"nameAndJointNameArrangementWithinTwoLinesRadioButton", NameAndJointNameArrangementType, 2,
         KTDEAutoName::NameArangement, 2, "nameArangement", 2, ""},
        {"jointNameSingleSizeSmallerPreviousLineRadioButton", JointNameSingleSizeType, 1,
         KTDEAutoName::JointNameSingleSize, 1, "jointNameSingleSize", 1, "Set Property"},
        {"jointNameJoinsizeSmallerPreviousLineRadioButton", JointNameJoinSizeType, 1, KTDEAutoName::JointNamejoinSize,
         1, "jointNamejoinSize", 1, "Set Property"},
        {"jointNameAlignmentCenterRadioButton", JointNameAlignmentType, 1, KTDEAutoName::NameAlignment, 1,
         "nameAlignment", 1, "Set Property"},
        {"nameAndJointNameAlignmentOnlyLastNameTopOrLeftRadioButton", NameAndJointNameAlignmentOnlyLastNameType, 0,
         KTDEAutoName::NameAlignmentOnlyLastName, 0, "nameAlignmentOnlyLastName", 0, "Set Property"},
    };
    vp::UndoManager *um = design->undoManager();
    for (const Case &c : cases) {
        // Emptied per row, so that the action name and the undo below belong to this row's click.
        um->removeAllActions();
        // Read before the click, so the undo is compared with the real starting state and not with
        // assumed defaults.
        const qint64 nameBefore = name->setting(c.nameSetting);
        const QVariant senderBefore = sender->setting(QString::fromLatin1(c.senderKey));
        click(c.button);
        EXPECT_EQ(name->setting(c.nameSetting), c.nameStored) << c.button;
        EXPECT_EQ(sender->setting(QString::fromLatin1(c.senderKey)).toLongLong(), c.senderStored) << c.button;
        EXPECT_EQ(shown(c.option), c.value) << c.button;
        const QString expectedName = *c.undoKey ? undoName(c.undoKey) : QString();
        EXPECT_EQ(um->undoActionName(), expectedName) << c.button;
        // One undo has to bring both items back, so the two writes must share a step wherever the
        // click changed both.
        um->undo();
        EXPECT_EQ(name->setting(c.nameSetting), nameBefore) << c.button;
        EXPECT_EQ(sender->setting(QString::fromLatin1(c.senderKey)).toLongLong(), senderBefore.toLongLong()) << c.button;
        // Redo leaves this row's choice in place; the next row starts from it and not from the
        // defaults.
        um->redo();
    }
}

TEST_F(NameInspector, DepartmentArrangementReadsPlacedOrNot)
{
    ASSERT_TRUE(inspector);
    name->setSetting(KTDEAutoName::DepertmentArrangement, 3);
    sender->setSetting(QStringLiteral("depertmentArrangement"), 1);
    EXPECT_EQ(shown(DepartmentArrangementType), 1);
    // The name's 2 counts as placed as well: together with the sender's 0 it shows 0, not a mixed
    // state.
    name->setSetting(KTDEAutoName::DepertmentArrangement, 2);
    sender->setSetting(QStringLiteral("depertmentArrangement"), 0);
    EXPECT_EQ(shown(DepartmentArrangementType), 0);
    // The group already shows 0, yet the click still has to write: the name goes from 2 to 0.
    click("departmentNameArrangementArrangementRadioButton");
    EXPECT_EQ(name->setting(KTDEAutoName::DepertmentArrangement), 0); // "placed" is stored as 0
}

TEST_F(NameInspector, ThresholdFieldTakesClampsAndRestores)
{
    ASSERT_TRUE(inspector);
    // The threshold can be edited under this choice; the last lines of the test show the other one
    // disabling it.
    click("companyNameConvertNotOmitRadioButton");
    // 10 against 12 is a mixed value: the field goes blank and the stepper takes its constant for
    // that case, but both can still be used to set a common value.
    name->setSetting(KTDEAutoName::OrganizationNameThreshold, 10);
    sender->setSetting(QStringLiteral("organizationNameThreshold"), 12);
    QLineEdit *field = inspector->companyNameThresholdTextField();
    QSpinBox *stepper = inspector->companyNameThresholdStepper();
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(stepper->value(), KTDENameInspectorController::kMixedThresholdStepperValue);
    EXPECT_TRUE(field->isEnabled());
    commit(field, QStringLiteral("30"));
    EXPECT_EQ(name->setting(KTDEAutoName::OrganizationNameThreshold), 30);
    EXPECT_EQ(sender->setting(QStringLiteral("organizationNameThreshold")).toLongLong(), 30);
    // 150 is cut to 99 before it is stored, and the field is rewritten to match.
    commit(field, QStringLiteral("150"));
    EXPECT_EQ(name->setting(KTDEAutoName::OrganizationNameThreshold), 99);
    EXPECT_EQ(field->text(), QStringLiteral("99"));
    EXPECT_EQ(stepper->value(), 99);
    design->undoManager()->removeAllActions();
    // An empty entry is refused, not read as 0: the old 99 comes back and no undo step is
    // recorded.
    commit(field, QString());
    EXPECT_EQ(field->text(), QStringLiteral("99"));
    EXPECT_FALSE(design->undoManager()->canUndo());
    // Company types in full: the length does not matter.
    click("companyNameConvertNotChangeRadioButton");
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(stepper->isEnabled());
}

TEST_F(NameInspector, MixedJoinBoxTurnsBothOnInOneNamedStep)
{
    ASSERT_TRUE(inspector);
    // The name alone is switched on, so the box is mixed as long as a new sender block starts with
    // the setting off.
    name->setSetting(KTDEAutoName::IsJointNameJoinSingleLine, 1);
    QCheckBox *box = inspector->optionControls()->checkBox(JoinNameAndJointNameType);
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    design->undoManager()->removeAllActions();
    (box)->click();
    // From the mixed state a click means on for both: the name keeps its 1 and the sender gains
    // it. The next click starts from a full check and clears both.
    EXPECT_EQ(name->setting(KTDEAutoName::IsJointNameJoinSingleLine), 1);
    EXPECT_TRUE(sender->setting(QStringLiteral("isJointNameJoinSingleLine")).toBool());
    EXPECT_EQ(design->undoManager()->undoActionName(), undoName("Set Property"));
    (box)->click();
    EXPECT_EQ(name->setting(KTDEAutoName::IsJointNameJoinSingleLine), 0);
    EXPECT_FALSE(sender->setting(QStringLiteral("isJointNameJoinSingleLine")).toBool());
}

TEST_F(NameInspector, OnlyNamesWithSendersReachIt)
{
    // Two names without a sender must lead to some other pane; adding the sender to the same two
    // brings this inspector back.
    auto second = add<KTDEAutoName>(QRectF(130, 40, 40, 200));
    EXPECT_FALSE(qobject_cast<KTDENameInspectorController *>(select({name.get(), second.get()})));
    EXPECT_TRUE(qobject_cast<KTDENameInspectorController *>(select({name.get(), second.get(), sender.get()})));
}
