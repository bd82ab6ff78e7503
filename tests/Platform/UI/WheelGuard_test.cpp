// The mouse wheel over a value widget without the focus scrolls the scroll
// area around it and leaves the value alone; with the focus it changes the
// value as usual; scroll bars and plain widgets keep their wheel.
#include "Platform/UI/Application.h"

#include <QApplication>
#include <QComboBox>
#include <QDial>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One notch down over the middle of the widget, as the window delivers it.
void wheelOver(QWidget *w, int notches = -1)
{
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(local, w->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

struct Case {
    const char *name;
    std::function<QWidget *(QWidget *)> make;
    std::function<int(QWidget *)> value;
    // The part of the widget the wheel lands on.
    std::function<QWidget *(QWidget *)> under = [](QWidget *w) { return w; };
};

const std::vector<Case> &cases()
{
    static const std::vector<Case> table = {
        {"pick list",
         [](QWidget *p) {
             auto *b = new QComboBox(p);
             b->addItems({"自宅", "会社", "その他"});
             return b;
         },
         [](QWidget *w) { return static_cast<QComboBox *>(w)->currentIndex(); }},
        {"editable pick list",
         [](QWidget *p) {
             auto *b = new QComboBox(p);
             b->setEditable(true);
             b->addItems({"一", "二", "三"});
             return b;
         },
         [](QWidget *w) { return static_cast<QComboBox *>(w)->currentIndex(); },
         [](QWidget *w) { return static_cast<QComboBox *>(w)->lineEdit(); }},
        {"spin box",
         [](QWidget *p) {
             auto *s = new QSpinBox(p);
             s->setRange(0, 100);
             s->setValue(50);
             return s;
         },
         [](QWidget *w) { return static_cast<QSpinBox *>(w)->value(); },
         [](QWidget *w) { return w->findChild<QLineEdit *>(); }},
        {"decimal spin box",
         [](QWidget *p) {
             auto *s = new QDoubleSpinBox(p);
             s->setValue(5);
             return s;
         },
         [](QWidget *w) { return int(static_cast<QDoubleSpinBox *>(w)->value() * 10); }},
        {"slider",
         [](QWidget *p) {
             auto *s = new QSlider(Qt::Horizontal, p);
             s->setRange(0, 100);
             s->setValue(50);
             return s;
         },
         [](QWidget *w) { return static_cast<QSlider *>(w)->value(); }},
        {"dial",
         [](QWidget *p) {
             auto *d = new QDial(p);
             d->setRange(0, 100);
             d->setValue(50);
             return d;
         },
         [](QWidget *w) { return static_cast<QDial *>(w)->value(); }},
    };
    return table;
}

// A scroll area whose content is taller than its view, a value widget near
// the top and a text field to hold the focus elsewhere.
struct Card {
    QScrollArea area;
    QWidget *content = new QWidget;
    QLineEdit *other = nullptr;
    QWidget *value = nullptr;

    explicit Card(const Case &c)
    {
        auto *column = new QVBoxLayout(content);
        other = new QLineEdit(content);
        column->addWidget(other);
        value = c.make(content);
        column->addWidget(value);
        column->addSpacing(2000);
        area.setWidget(content);
        area.resize(300, 200);
        area.show();
        area.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
        other->setFocus();
    }
};

TEST(WheelGuard, AnUnfocusedValueWidgetScrollsTheAreaInstead)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        Card card(c);
        const int before = c.value(card.value);
        ASSERT_EQ(card.area.verticalScrollBar()->value(), 0);
        wheelOver(c.under(card.value));
        EXPECT_EQ(c.value(card.value), before);
        EXPECT_GT(card.area.verticalScrollBar()->value(), 0);
    }
}

TEST(WheelGuard, AFocusedValueWidgetTakesTheWheel)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        Card card(c);
        card.value->setFocus();
        const int before = c.value(card.value);
        // A wheel over a part the widget is made of reaches the widget by
        // propagation, which only the window's own events get.
        wheelOver(card.value);
        EXPECT_NE(c.value(card.value), before);
        EXPECT_EQ(card.area.verticalScrollBar()->value(), 0);
    }
}

// Outside any scroll area the wheel is dropped; scroll bars always scroll.
TEST(WheelGuard, WithoutAScrollAreaNothingChangesAndScrollBarsScroll)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *box = new QSpinBox(&window);
    box->setValue(10);
    auto *field = new QLineEdit(&window);
    auto *bar = new QScrollBar(Qt::Vertical, &window);
    bar->setRange(0, 100);
    column->addWidget(box);
    column->addWidget(field);
    column->addWidget(bar);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    wheelOver(box);
    EXPECT_EQ(box->value(), 10);
    wheelOver(bar);
    EXPECT_GT(bar->value(), 0);
}

} // namespace
