// The settings column of a shown design window, at its default and its
// minimum size: every pane fits the column without a sideways scroll bar,
// and every stepper beside a number field is a plain pair of arrows (no
// number of its own) that steps the value when its arrows are clicked.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDENameInspectorController.h"
#include "Classes/DesignEditor/Items/KTDEDate.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDEQRCode.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Fixture for checks on real geometry. It shows the window first, because widget visibility,
// laid-out widths and click positions mean little in a window that was never shown. The helpers
// look at whichever pane the column holds at the moment, so a test selects items before calling
// them.
class InspectorFit : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the window it provides is used on the next
        // line.
        InspectorWindowTest::SetUp();
        window->window()->show();
        // A fatal failure here keeps the test body from running against a window that never
        // appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
    }
    QScrollArea *column() const { return window->settingScrollView(); }

    // Every page of the pane's tabs is shown in turn while the check runs.
    template <typename Check>
    void onEveryPage(QWidget *pane, Check check)
    {
        // The search is recursive, so tab widgets nested inside other pages are found too.
        const QList<QTabWidget *> tabs = pane->findChildren<QTabWidget *>();
        // A pane without tabs is a single page and gets exactly one check.
        if (tabs.isEmpty()) {
            check();
            return;
        }
        // The tab widgets are walked one after another, not in combination: with 3 and 2 pages the
        // check runs 5 times, not 6. Each is left on its last page.
        for (QTabWidget *t : tabs)
            for (int i = 0; i < t->count(); ++i) {
                t->setCurrentIndex(i);
                // Lets the newly shown page be laid out before it is measured.
                QCoreApplication::processEvents();
                check();
            }
    }

    // Checks the current pane page by page. The assertion on a null pane leaves only this helper,
    // not the calling test.
    void expectFits(const char *what)
    {
        QCoreApplication::processEvents();
        QWidget *pane = column()->widget();
        ASSERT_TRUE(pane) << what;
        onEveryPage(pane, [&] {
            QCoreApplication::processEvents();
            EXPECT_FALSE(column()->horizontalScrollBar()->isVisible())
                << what << " at " << window->window()->width() << ": pane " << pane->minimumSizeHint().width()
                << " in " << column()->viewport()->width();
            // Compared separately from the scroll bar, because a bar can be hidden by its policy
            // while the pane is still wider than the viewport.
            EXPECT_LE(pane->width(), column()->viewport()->width()) << what;
        });
    }

    // Picks the steppers by object name: a name ending in "stepper" in any letter case, such as
    // "itemWidthStepper", or in "Stepper_" with exactly that case. Other spin boxes may show their
    // number and are passed over.
    void expectArrowSteppers(const char *what)
    {
        QWidget *pane = column()->widget();
        for (QAbstractSpinBox *box : pane->findChildren<QAbstractSpinBox *>()) {
            if (!box->objectName().endsWith(QStringLiteral("Stepper"), Qt::CaseInsensitive)
                && !box->objectName().endsWith(QStringLiteral("Stepper_")))
                continue;
            const std::string name = what + (": " + box->objectName().toStdString());
            // The editor a spin box shows its number in is its direct child, so the search doesn't
            // go deeper.
            auto *edit = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_TRUE(edit) << name;
            // isVisibleTo() asks whether the editor would show if the box did, so a stepper on a
            // tab page that is not in front is judged correctly as well.
            EXPECT_FALSE(edit->isVisibleTo(box)) << name << " shows its own number";
            EXPECT_LE(box->width(), 24) << name;
            EXPECT_EQ(box->buttonSymbols(), QAbstractSpinBox::UpDownArrows) << name;
        }
    }
};

} // namespace

TEST_F(InspectorFit, EveryPaneFitsTheColumnWithArrowSteppersAtDefaultAndMinimumWidth)
{
    auto name = add<KTDEAutoName>(QRectF(120, 40, 60, 260));
    auto sender = add<KTDESender>(QRectF(20, 40, 60, 260));
    auto address = add<KTDEAutoAddress>(QRectF(200, 40, 60, 260));
    auto text = add<KTDETextArea>(QRectF(20, 320, 120, 40));
    auto date = add<KTDEDate>(QRectF(150, 320, 100, 20));
    auto code = add<KTDEQRCode>(QRectF(260, 320, 60, 60));
    // The lists hold bare pointers; the shared pointers above keep the items alive until the test
    // ends.
    const struct {
        const char *what;
        QList<KTDEObject *> items;
    } panes[] = {
        {"recipient name", {name.get()}},
        {"name and sender", {name.get(), sender.get()}},
        {"address", {address.get()}},
        {"sender", {sender.get()}},
        {"text", {text.get()}},
        {"date", {date.get()}},
        {"QR code", {code.get()}},
    };
    QMainWindow *w = window->window();
    // Both sizes are read before the first resize, so the first one is still the window's default.
    // The seven selections are checked at each size, 14 rounds in all.
    for (const QSize size : {w->size(), w->minimumSize()}) {
        w->resize(size);
        for (const auto &p : panes) {
            // Selecting swaps the pane in the column, so it must come before the two checks, which
            // read the column's current widget.
            select(p.items);
            expectFits(p.what);
            expectArrowSteppers(p.what);
        }
    }
}

TEST_F(InspectorFit, TheNamePanesArrowsStepTheLengthAndThePlacement)
{
    auto name = add<KTDEAutoName>(QRectF(120, 40, 60, 260));
    auto sender = add<KTDESender>(QRectF(20, 40, 60, 260));
    auto *pane = qobject_cast<KTDENameInspectorController *>(select({name.get(), sender.get()}));
    ASSERT_TRUE(pane);
    auto *omit = pane->findChild<QAbstractButton *>(QStringLiteral("companyNameConvertNotOmitRadioButton"));
    ASSERT_TRUE(omit);
    QTest::mouseClick(omit, Qt::LeftButton);
    // Both items start from the same value, so the pane has one common number to show and to step
    // from.
    name->setSetting(KTDEAutoName::OrganizationNameThreshold, 10);
    sender->setSetting(QStringLiteral("organizationNameThreshold"), 10);
    // The settings were written straight to the items, so the pane is told to read them again
    // before its arrows are used.
    pane->updateView();
    QSpinBox *stepper = pane->companyNameThresholdStepper();
    // Scrolls the stepper into view and lets the layout settle, because the click points below are
    // computed from its size.
    column()->ensureWidgetVisible(stepper);
    QCoreApplication::processEvents();
    // The upper half is the up arrow, the lower the down arrow.
    QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(stepper->width() / 2, stepper->height() / 4));
    // One click up takes 10 to 11 in both items and in the text field.
    EXPECT_EQ(name->setting(KTDEAutoName::OrganizationNameThreshold), 11);
    EXPECT_EQ(sender->setting(QStringLiteral("organizationNameThreshold")).toLongLong(), 11);
    EXPECT_EQ(pane->companyNameThresholdTextField()->text(), QStringLiteral("11"));
    QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(stepper->width() / 2, stepper->height() * 3 / 4));
    QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(stepper->width() / 2, stepper->height() * 3 / 4));
    // Two clicks down from 11 pass 10 and end at 9.
    EXPECT_EQ(name->setting(KTDEAutoName::OrganizationNameThreshold), 9);

    auto *width = pane->findChild<QAbstractSpinBox *>(QStringLiteral("itemWidthStepper"));
    auto *field = pane->findChild<QLineEdit *>(QStringLiteral("itemWidthField"));
    ASSERT_TRUE(width && field);
    column()->ensureWidgetVisible(width);
    QCoreApplication::processEvents();
    // Only the direction of the change is checked, so the test doesn't depend on the size of one
    // width step.
    const double before = name->bounds().width();
    QTest::mouseClick(width, Qt::LeftButton, {}, QPoint(width->width() / 2, width->height() / 4));
    EXPECT_GT(name->bounds().width(), before);
    EXPECT_NE(field->text(), QString());
}
