// The arrows beside the name pane's number fields, clicked in a shown
// design window: the upper arrow raises the value, the lower lowers it.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDENameInspectorController.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>

namespace {

// Fixture that needs a shown window, since the tests send mouse clicks to points inside laid-out
// widgets. Items are added and selected through the base class, and the settings column then holds
// the pane under test.
class InspectorSteppers : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        // Goes first because the next line already uses the window that the base class provides.
        InspectorWindowTest::SetUp();
        window->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
    }
    QScrollArea *column() const { return window->settingScrollView(); }
};

} // namespace

// Steps a shared setting and then a geometry value with the same kind of click, and checks that
// the items themselves change and not just the fields. The click points are a quarter and three
// quarters of the way down the stepper.
TEST_F(InspectorSteppers, TheNamePanesArrowsStepTheLengthAndThePlacement)
{
    auto name = add<KTDEAutoName>(QRectF(120, 40, 60, 260));
    auto sender = add<KTDESender>(QRectF(20, 40, 60, 260));
    // The cast gives null if another kind of pane was chosen for the two items, which ends the
    // test at the assertion.
    auto *pane = qobject_cast<KTDENameInspectorController *>(select({name.get(), sender.get()}));
    ASSERT_TRUE(pane);
    auto *omit = pane->findChild<QAbstractButton *>(QStringLiteral("companyNameConvertNotOmitRadioButton"));
    ASSERT_TRUE(omit);
    QTest::mouseClick(omit, Qt::LeftButton);
    name->setSetting(KTDEAutoName::OrganizationNameThreshold, 10);
    sender->setSetting(QStringLiteral("organizationNameThreshold"), 10);
    // Makes the pane take up the value 10 just written to both items; stepping starts from what
    // the pane holds.
    pane->updateView();
    QSpinBox *stepper = pane->companyNameThresholdStepper();
    // The stepper must be scrolled in and laid out before its width and height are used to aim the
    // clicks.
    column()->ensureWidgetVisible(stepper);
    QCoreApplication::processEvents();
    // The upper half is the up arrow, the lower the down arrow.
    QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(stepper->width() / 2, stepper->height() / 4));
    EXPECT_EQ(name->setting(KTDEAutoName::OrganizationNameThreshold), 11);
    EXPECT_EQ(sender->setting(QStringLiteral("organizationNameThreshold")).toLongLong(), 11);
    EXPECT_EQ(pane->companyNameThresholdTextField()->text(), QStringLiteral("11"));
    QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(stepper->width() / 2, stepper->height() * 3 / 4));
    QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(stepper->width() / 2, stepper->height() * 3 / 4));
    // The value went 10, 11, 10, 9: one click up and two down.
    EXPECT_EQ(name->setting(KTDEAutoName::OrganizationNameThreshold), 9);

    auto *width = pane->findChild<QAbstractSpinBox *>(QStringLiteral("itemWidthStepper"));
    auto *field = pane->findChild<QLineEdit *>(QStringLiteral("itemWidthField"));
    ASSERT_TRUE(width && field);
    column()->ensureWidgetVisible(width);
    QCoreApplication::processEvents();
    // Read just before the click, since the check is only that the width grew, by whatever one
    // step amounts to.
    const double before = name->bounds().width();
    QTest::mouseClick(width, Qt::LeftButton, {}, QPoint(width->width() / 2, width->height() / 4));
    EXPECT_GT(name->bounds().width(), before);
    EXPECT_NE(field->text(), QString());
}
