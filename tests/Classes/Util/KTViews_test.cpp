// Views and controls drawn and driven offscreen: backgrounds and borders in
// light and dark appearance, coloured views, the disabling container, the tool
// tip, the card's text view, pop-up buttons, control helpers and outline selections.
#include "Classes/Util/KTBorderScrollView.h"
#include "Classes/Util/KTCMBorderAndColorView.h"
#include "Classes/Util/KTNibLoadedViewController.h"
#include "Classes/Util/KTCMStringFormatter.h"
#include "Classes/Util/KTColorWell.h"
#include "Classes/Util/KTControllUtil.h"
#include "Classes/Util/KTOutlineViewAdditions.h"
#include "Classes/Util/KTPopUpButton.h"
#include "Classes/Util/KTTextView.h"
#include "Classes/Util/KTToolTip.h"
#include "Classes/Util/KTViewSelectbarButtonCell.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Widgets need a QApplication before the first one is made, and the appearance provider is static,
// so a test that swaps it would change how the next one draws. The fixture handles both and gives
// the tests one way to look at painted pixels.
class Views : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!qApp) {
            // QApplication keeps a reference to argc and the argv pointer for its whole life, so
            // these must outlast this function; plain locals would dangle once it returned.
            static int argc = 1;
            static char arg0[] = "KTViews_test";
            static char *argv[] = {arg0, nullptr};
            new QApplication(argc, argv);
        }
    }
    // An empty provider drops the lambda a test installed, so the next test does not inherit a
    // forced light or dark mode.
    void TearDown() override { KTCMBorderAndColorView::setDarkModeProvider({}); }

    static QImage render(QWidget &w)
    {
        // The image starts fully transparent, so alpha 0 at a pixel means that nothing was painted
        // there. Its size is the widget's, so in a 40 by 20 view the last row is 19.
        QImage image(w.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Naming only DrawChildren leaves out DrawWindowBackground, one of render's default flags.
        // With it Qt could fill in the palette's window colour and spoil the checks for alpha 0.
        w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
};

} // namespace

TEST_F(Views, BorderAndColorViewFollowsTheAppearance)
{
    KTCMBorderAndColorView v;
    v.resize(40, 20);
    v.setLightModeBackGroundColor(Qt::white);
    v.setLightModeBorderColor(Qt::red);
    v.setDarkModeBorderColor(Qt::green);
    v.setIsDrawTopBorder(true);

    // The provider decides which colour set is used, so it has to be in place before render.
    KTCMBorderAndColorView::setDarkModeProvider([] { return false; });
    QImage img = render(v);
    EXPECT_EQ(img.pixelColor(20, 10), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(20, 0), QColor(Qt::red));
    // Only the top border is switched on, so the bottom row still shows the background.
    EXPECT_EQ(img.pixelColor(20, 19), QColor(Qt::white));

    // Dark without a dark background: no background; the dark border colour.
    KTCMBorderAndColorView::setDarkModeProvider([] { return true; });
    img = render(v);
    EXPECT_EQ(img.pixelColor(20, 10).alpha(), 0);
    EXPECT_EQ(img.pixelColor(20, 0), QColor(Qt::green));

    v.setIsDrawTopBorder(false);
    img = render(v);
    EXPECT_EQ(img.pixelColor(20, 0).alpha(), 0);
    v.setIsDrawBottomBorder(true);
    v.setIsDrawLeftBorder(true);
    img = render(v);
    EXPECT_EQ(img.pixelColor(20, 19), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(0, 10), QColor(Qt::green));
}

TEST_F(Views, MonochromeViewDrawsItsMaskedEdges)
{
    KTMonochromeView v;
    v.resize(40, 20);
    EXPECT_EQ(v.color(), QColor(Qt::white));
    EXPECT_EQ(v.borderMask(), KTMonochromeBorderBottom);
    v.setColor(Qt::white);
    v.setBorderColor(Qt::blue);
    // The mask names both horizontal edges, so flipping the view swaps them and the picture must
    // stay the same. The left edge is not in the mask and keeps the fill colour.
    for (bool flipped : {false, true}) {
        v.setFlipped(flipped);
        v.setBorderMask(KTMonochromeBorderTop | KTMonochromeBorderBottom);
        const QImage img = render(v);
        EXPECT_EQ(img.pixelColor(20, 0), QColor(Qt::blue)) << flipped;
        EXPECT_EQ(img.pixelColor(20, 19), QColor(Qt::blue)) << flipped;
        EXPECT_EQ(img.pixelColor(0, 10), QColor(Qt::white)) << flipped;
    }
    // An invalid colour turns off the whole drawing, not just the fill: the mask and the blue
    // border colour are still set, yet the top row stays transparent.
    v.setColor(QColor());
    const QImage none = render(v);
    EXPECT_EQ(none.pixelColor(20, 0).alpha(), 0);
    EXPECT_EQ(none.pixelColor(20, 10).alpha(), 0);
}

// The container's enabled() is a state of its own beside QWidget's isEnabled(). If the QWidget
// flag were cleared instead, Qt would disable the whole subtree, including the button inside the
// group box.
TEST_F(Views, DisableViewReachesOnlyDirectControls)
{
    KTCMDisableView v;
    auto *button = new QPushButton(QStringLiteral("a"), &v);
    auto *box = new QGroupBox(&v);
    auto *inner = new QPushButton(QStringLiteral("b"), box);
    // The view reports false until awakeFromNib() has run, so code that builds one by hand has to
    // call it.
    EXPECT_FALSE(v.enabled());
    v.awakeFromNib();
    EXPECT_TRUE(v.enabled());
    v.setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(v.isEnabled());
    v.setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(Views, ToolTipPlacement)
{
    // setString() brings the shared tip into being, so it comes before shared(). With no position
    // given, the window goes to (10, 28).
    KTToolTip::setString(QStringLiteral("120 × 80"), std::nullopt);
    KTToolTip *tip = KTToolTip::shared();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->window()->geometry().topLeft(), QPoint(10, 28));
    EXPECT_EQ(tip->textField()->text(), QStringLiteral("120 × 80"));
    const QSize first = tip->window()->size();
    KTToolTip::setString(QStringLiteral("120 × 80 mm and more"), QPointF(300, 400));
    // A given point is moved 10 to the right and 28 up: (300 + 10, 400 - 28) = (310, 372).
    EXPECT_EQ(tip->window()->geometry().topLeft(), QPoint(310, 372));
    EXPECT_GT(tip->window()->width(), first.width());
    // After release() shared() gives null rather than a new tip, so the pointer in tip is not used
    // past this point.
    KTToolTip::release();
    EXPECT_EQ(KTToolTip::shared(), nullptr);
}

TEST_F(Views, TextViewPlaceholderAndTabs)
{
    QWidget window;
    auto *view = new KTTextView(&window);
    // Qt's default tab order follows creation, so Tab in the text view should land in this field.
    auto *next = new QLineEdit(&window);
    window.show();
    view->setPlaceholderString(QStringLiteral("メモ"));
    EXPECT_EQ(view->placeholderString(), QStringLiteral("メモ"));
    // A null string does not clear the placeholder; the earlier text stays.
    view->setPlaceholderString(QString());
    EXPECT_EQ(view->placeholderString(), QStringLiteral("メモ"));

    // The spy has to be connected before setFocus(), or the signal for entering the field would be
    // missed.
    QSignalSpy entered(view, &KTTextView::enteredTextEditing);
    view->setFocus();
    QApplication::processEvents();
    if (!view->hasFocus())
        GTEST_SKIP() << "no keyboard focus on this platform";
    EXPECT_EQ(entered.count(), 1);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_TRUE(view->toPlainText().isEmpty());
    EXPECT_TRUE(next->hasFocus());
}

TEST_F(Views, PopUpButtonArrow)
{
    KTPopUpButton b;
    EXPECT_FALSE(b.isArrowHidden());
    EXPECT_TRUE(b.drawsArrow());
    b.setIsArrowHidden(true);
    EXPECT_FALSE(b.drawsArrow());
    // The rounded bezel overrides the hidden flag, which is still set here. A caller who wants to
    // know what is drawn has to ask drawsArrow(), not isArrowHidden().
    b.setBezelStyle(KTPopUpButton::RoundedBezel);
    EXPECT_TRUE(b.drawsArrow());

    KTClickableLabelField link;
    QSignalSpy clicked(&link, &KTClickableLabelField::clicked);
    // Only a press is sent, without a release: the label reports the click on the way down.
    QTest::mousePress(&link, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(Views, ControlHelpers)
{
    QLineEdit field;
    field.setText(QStringLiteral("old"));
    KTControllUtil::enableToTextFieldWithFloatValue(&field, 2.5);
    EXPECT_EQ(field.text(), QStringLiteral("2.5"));
    // A field with a formatter shows the formatter's text.
    KTCMStringFormatter::setMaxLengthOnControl(1, &field);
    // "2.5" has three characters, more than the limit of 1, so the formatter yields nothing and
    // the field ends up empty.
    KTControllUtil::enableToTextFieldWithFloatValue(&field, 2.5);
    EXPECT_EQ(field.text(), QString());
    KTControllUtil::disableToTextField(&field);
    EXPECT_FALSE(field.isEnabled());
    EXPECT_TRUE(field.text().isEmpty());

    QCheckBox check;
    check.setChecked(true);
    // Disabling also clears the tick, so the state has to be passed again when the button is
    // enabled.
    KTControllUtil::disableToCheckButton(&check);
    EXPECT_FALSE(check.isChecked());
    EXPECT_FALSE(check.isEnabled());
    KTControllUtil::enableToCheckButtonWithState(&check, 1);
    EXPECT_TRUE(check.isChecked());
    QSlider slider;
    // A QSlider runs from 0 to 99 by default, so 40 is really held and the 0 below comes from
    // disabling, not from clamping.
    slider.setValue(40);
    KTControllUtil::disableToSlider(&slider);
    EXPECT_EQ(slider.value(), 0);
    // The slider holds whole numbers. 30.4 gives 30 whether it is rounded or cut, so this value
    // does not settle which.
    KTControllUtil::enableToSliderWithFloatValue(&slider, 30.4);
    EXPECT_EQ(slider.value(), 30);

    QMainWindow window;
    KTWindowSetupBottombar(&window);
    EXPECT_EQ(window.statusBar()->height(), 32);
    KTWindowSetupBottombar(nullptr);

    QMenu menu;
    for (int i = 0; i < 7; ++i)
        menu.addAction(QString::number(i));
    // Seven actions give 7 × 15 = 105.
    EXPECT_DOUBLE_EQ(KTMenuHeight(&menu), 105.0);

    QLineEdit text;
    KTTextFieldSetStringValueSafe(&text, QString());
    EXPECT_TRUE(text.text().isEmpty());
    EXPECT_TRUE(KTTextFieldIsEmpty(&text));
    EXPECT_FALSE(KTTextFieldHasHankakuKana(&text));
    // The first text is half-width katakana, the second the same word in full-width katakana; only
    // the half-width form may be reported.
    KTTextFieldSetStringValueSafe(&text, QStringLiteral("ｶﾀｶﾅ"));
    EXPECT_TRUE(KTTextFieldHasHankakuKana(&text));
    KTTextFieldSetStringValueSafe(&text, QStringLiteral("カタカナ"));
    EXPECT_FALSE(KTTextFieldHasHankakuKana(&text));
}

TEST_F(Views, OutlineSelections)
{
    QStandardItemModel model;
    // The model takes ownership of appended items. It is declared before the tree, so the tree is
    // destroyed first.
    auto *g1 = new QStandardItem(QStringLiteral("g1"));
    auto *g2 = new QStandardItem(QStringLiteral("g2"));
    g1->appendRow(new QStandardItem(QStringLiteral("a")));
    g2->appendRow(new QStandardItem(QStringLiteral("b")));
    model.appendRow(g1);
    model.appendRow(g2);
    QTreeView tree;
    tree.setModel(&model);
    tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only g1 is opened, so the rows on screen are g1, a and g2.
    tree.expand(g1->index());
    tree.show();
    EXPECT_FALSE(KTOutlineView::selectedItem(&tree).isValid());
    const QModelIndex a = g1->child(0)->index();
    const QModelIndex b = g2->child(0)->index();
    // The indexes are passed out of order. The selection comes back in row order, so a precedes
    // g2, and selectedItem() gives the first of them.
    KTOutlineView::selectItemsByExtendingSelection(&tree, {g2->index(), a, b}, false);
    // b is inside a collapsed group: it has no row and is skipped.
    EXPECT_EQ(KTOutlineView::allSelectedItems(&tree), (QList<QModelIndex>{a, g2->index()}));
    EXPECT_EQ(KTOutlineView::selectedItem(&tree), a);
    KTOutlineView::selectItemsByExtendingSelection(&tree, {g1->index()}, true);
    EXPECT_EQ(KTOutlineView::allSelectedItems(&tree).size(), 3);
    KTOutlineView::selectItemsByExtendingSelection(&tree, {g1->index()}, false);
    EXPECT_EQ(KTOutlineView::allSelectedItems(&tree), QList<QModelIndex>{g1->index()});
}

TEST_F(Views, BorderScrollViewAndCentredCells)
{
    KTBorderScrollView v;
    v.setBorderWidth(2);
    v.setLightModeBorderColor(Qt::red);
    // The scroll view follows the provider set on KTCMBorderAndColorView, which the fixture
    // resets.
    KTCMBorderAndColorView::setDarkModeProvider([] { return false; });
    v.drawBorder();
    EXPECT_EQ(v.currentBorderColor(), QColor(Qt::red));
    // The colour is written as alpha, red, green, blue: ff for opaque, then ff0000.
    EXPECT_TRUE(v.styleSheet().contains(QStringLiteral("#ffff0000")));
    // Dark without a dark colour: the width only.
    KTCMBorderAndColorView::setDarkModeProvider([] { return true; });
    v.drawBorder();
    EXPECT_FALSE(v.currentBorderColor().isValid());
    EXPECT_FALSE(v.styleSheet().contains(QStringLiteral("border-color")));
    EXPECT_TRUE(v.styleSheet().contains(QStringLiteral("2px")));

    // The text is inset by 2 on the left: x is 10 + 2 = 12 and the width 100 - 2 = 98. Centring a
    // height of 14 in 30 gives 20 + 8 = 28, and the result sits half a unit above that, at 27.5.
    EXPECT_EQ(KTDEMiddleAlignedTextFieldCell::titleRectForBounds(QRectF(10, 20, 100, 30), 14),
              QRectF(12, 27.5, 98, 14));
}

namespace {
class DetailListController : public KTNibLoadedViewController {
public:
    using KTNibLoadedViewController::KTNibLoadedViewController;
    QString nibName() const override { return QStringLiteral("DetailList"); }
};
} // namespace

TEST_F(Views, NibLoadedControllers)
{
    KTNibLoadedViewController base;
    EXPECT_TRUE(base.nibName().isNull());
    // The template makes the subclass itself, so the overridden nibName() is in force when the
    // view is made. The caller owns the controller.
    std::unique_ptr<DetailListController> c(KTNibLoadedViewController::viewController<DetailListController>());
    ASSERT_NE(c->view(), nullptr);
    EXPECT_EQ(c->view()->objectName(), QStringLiteral("DetailList"));
    // Two calls must return the same view, so a caller may keep the pointer between calls.
    EXPECT_EQ(c->view(), c->view());
}

TEST_F(Views, SelectorBarTitles)
{
    KTViewSelectbarButtonCell b;
    b.setText(QStringLiteral("カード"));
    // This provider is separate from the one the fixture resets, so the test has to clear it
    // itself before the pop-up cell is checked and before it ends.
    KTViewSelectbarButtonCell::setDarkAppearanceProvider([] { return true; });
    EXPECT_EQ(b.titleColor(), QColor(Qt::white));
    KTViewSelectbarButtonCell::setDarkAppearanceProvider([] { return false; });
    EXPECT_EQ(b.titleColor(), b.palette().color(QPalette::ButtonText));
    QTest::mousePress(&b, Qt::LeftButton);
    EXPECT_TRUE(b.isHighlighted());
    QTest::mouseRelease(&b, Qt::LeftButton);
    EXPECT_FALSE(b.isHighlighted());
    KTViewSelectbarButtonCell::setDarkAppearanceProvider({});

    KTViewSelectbarPopUpButtonCell popup;
    EXPECT_EQ(popup.titleColor(), popup.palette().color(QPalette::ButtonText));
    popup.setHighlighted(true);
    EXPECT_EQ(popup.titleColor(), QColor(Qt::white));
}

TEST_F(Views, ColorWellAndTheSharedPanel)
{
    QObject item;
    // The well reads this dynamic property from its target object; it is what makes the second
    // activation of a behave differently.
    item.setProperty("isEditing", true);
    KTColorWell a, b;
    a.setColor(Qt::red);
    b.setColor(Qt::blue);
    a.setTargetObject(&item);
    a.activate(true);
    EXPECT_TRUE(a.isActive());
    EXPECT_TRUE(KTColorWell::sharedColorPanel()->isVisible());
    EXPECT_EQ(KTColorWell::sharedColorPanel()->currentColor(), QColor(Qt::red));
    // The panel follows the active well; picking a colour sets it.
    KTColorWell::sharedColorPanel()->setCurrentColor(Qt::green);
    EXPECT_EQ(a.color(), QColor(Qt::green));
    // Again while its item is edited: the panel comes to the front, the well deactivates.
    a.activate(true);
    EXPECT_FALSE(a.isActive());
    // Both wells share one panel, so activating b has to load its blue over the green left by a.
    b.activate(true);
    EXPECT_TRUE(b.isActive());
    EXPECT_EQ(KTColorWell::sharedColorPanel()->currentColor(), QColor(Qt::blue));
    // The panel belongs to the process and would stay open after the wells are gone.
    KTColorWell::sharedColorPanel()->hide();
}
