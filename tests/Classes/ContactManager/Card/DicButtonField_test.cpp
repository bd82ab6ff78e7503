// The name fields' dictionary button: room given up and the button shown
// while a field has the focus, a layout pass in between, fields without a
// button, and one button moving between fields.
#include "KTCMDicButtonAttachedTextField.h"

#include <QApplication>
#include <QGridLayout>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Moves the keyboard focus between two fields that share one button and a plain line edit, and
// reads back the fields' geometry and the button's visibility. The fixture hands both fields the
// same 20 by 20 button and a full rectangle apiece, then parks the focus on the plain edit, so a
// test starts with full-width fields and a hidden button. The grid test builds its own box, where
// the layout supplies the rectangle.
QApplication *app()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // static rather than local.
    static int argc = 1;
    static char name[] = "DicButtonField_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return a;
}

class DicButtonField : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        host.resize(400, 200);
        button = new QToolButton(&host);
        button->setFixedSize(20, 20);
        first = new KTCMDicButtonAttachedTextField(&host);
        second = new KTCMDicButtonAttachedTextField(&host);
        other = new QLineEdit(&host);
        first->setDictionaryButton(button);
        second->setDictionaryButton(button);
        first->setIntrinsicFrame(QRect(10, 10, 200, 30));
        second->setIntrinsicFrame(QRect(10, 60, 150, 24));
        other->setGeometry(10, 120, 100, 24);
        host.show();
        QApplication::setActiveWindow(&host);
        focus(other);
    }
    void focus(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // Members are built in declaration order and a QWidget needs a QApplication, so this must stay
    // above host.
    QApplication *application = app();
    QWidget host;
    // The widgets are children of host, which deletes them; the fixture has no teardown of its
    // own.
    QToolButton *button = nullptr;
    KTCMDicButtonAttachedTextField *first = nullptr, *second = nullptr;
    QLineEdit *other = nullptr;
};

} // namespace

TEST_F(DicButtonField, TheFocusedFieldNarrowsAndShowsTheButtonBesideIt)
{
    EXPECT_FALSE(button->isVisible());
    focus(first);
    EXPECT_TRUE(first->isFocused());
    // The field gives up 26: the button's 20, a gap of 4 before it and 2 after it, so 200 becomes
    // 174.
    EXPECT_EQ(first->geometry(), QRect(10, 10, 174, 30));
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->x() - first->x(), 178);
    EXPECT_EQ(button->y(), 10 + 15 - 10);   // centred on the field
    // The button ends two points inside the full rectangle.
    EXPECT_EQ(button->x() + button->width(), 10 + 200 - 2);
    focus(other);
    EXPECT_FALSE(first->isFocused());
    EXPECT_EQ(first->geometry(), QRect(10, 10, 200, 30));
    EXPECT_FALSE(button->isVisible());
}

TEST_F(DicButtonField, ALayoutPassWhileFocusedKeepsTheButtonAndSetsTheNewFullSize)
{
    focus(first);
    // The layout hands over the full rectangle, not the narrowed one: 300 is remembered and 300 -
    // 26 = 274 is shown.
    first->setIntrinsicFrame(QRect(10, 10, 300, 30));
    EXPECT_EQ(first->intrinsicSize(), QSize(300, 30));
    EXPECT_EQ(first->width(), 274);
    EXPECT_EQ(button->x(), 10 + 274 + 4);
    focus(other);
    EXPECT_EQ(first->geometry(), QRect(10, 10, 300, 30));
}

TEST_F(DicButtonField, OneButtonMovesFromFieldToField)
{
    focus(first);
    // Losing and gaining the focus both act on the same button, so it must end up shown beside the
    // second field and not hidden by the first.
    focus(second);
    EXPECT_FALSE(first->isFocused());
    EXPECT_EQ(first->width(), 200);
    EXPECT_TRUE(second->isFocused());
    EXPECT_EQ(second->geometry(), QRect(10, 60, 124, 24));
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->pos(), QPoint(10 + 124 + 4, 60 + 12 - 10));
}

TEST_F(DicButtonField, AFieldWithoutAButtonKeepsItsFrame)
{
    KTCMDicButtonAttachedTextField plain(&host);
    plain.setIntrinsicFrame(QRect(10, 160, 200, 24));
    plain.show();
    focus(&plain);
    // The field was given the keyboard focus, yet isFocused() stays false without a button to make
    // room for.
    EXPECT_FALSE(plain.isFocused());
    EXPECT_EQ(plain.geometry(), QRect(10, 160, 200, 24));
    EXPECT_FALSE(button->isVisible());
}

TEST_F(DicButtonField, AGridLayoutHandsTheFieldItsRectangle)
{
    QWidget box;
    auto *grid = new QGridLayout(&box);
    auto *shared = new QToolButton(&box);
    shared->setFixedSize(20, 20);
    auto *before = new QLineEdit(&box);
    grid->addWidget(before, 0, 0);
    auto *field = new KTCMDicButtonAttachedTextField(&box);
    field->setDictionaryButton(shared);
    grid->addItem(new KTCMDicButtonFieldLayoutItem(field), 1, 0);
    box.resize(240, 200);
    box.show();
    QApplication::setActiveWindow(&box);
    before->setFocus();
    QApplication::processEvents();
    const QRect full = field->geometry();
    ASSERT_GT(full.width(), 100);
    // Placed as the layout places any line edit: its own height, not the row's.
    EXPECT_EQ(full.height(), field->sizeHint().height());
    field->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(field->width(), full.width() - 26);
    // A resize of the box lays the field out again, still narrowed.
    box.resize(300, 200);
    QApplication::processEvents();
    // The box grew from 240 to 300, and the single column takes all 60.
    EXPECT_EQ(field->intrinsicSize().width(), full.width() + 60);
    EXPECT_EQ(field->width(), full.width() + 60 - 26);
    EXPECT_TRUE(shared->isVisible());
}
