// The contact list's selection as a screen reader hears of it, with the
// accessibility layer really on: a click, Ctrl+A and a click after it each
// name the first cell they selected and the first they deselected, and the
// accessible cell so named is the one that changed.
#include "ListWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QMainWindow>

#include <vector>

namespace {

struct Notice {
    QAccessible::Event type;
    int child;
};

std::vector<Notice> &heard()
{
    static std::vector<Notice> notices;
    return notices;
}

QObject *&listened()
{
    static QObject *view = nullptr;
    return view;
}

void note(QAccessibleEvent *event)
{
    if (event->object() == listened()
        && (event->type() == QAccessible::SelectionAdd || event->type() == QAccessible::SelectionRemove))
        heard().push_back({event->type(), event->child()});
}

// The text the accessible cell numbered child of the view reads out.
QString accessibleText(QWidget *view, int child)
{
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface *cell = list ? list->child(child) : nullptr;
    return cell ? cell->text(QAccessible::Name) : QString();
}

// The text of a contact's row in the list's first column.
QString firstCellText(ListWindow &w, ContactXMLItem *c)
{
    return w.list->model()->indexForContact(c, 0).data(Qt::DisplayRole).toString();
}

TEST(AccessibleSelection, TheFirstCellSelectedAndDeselectedAreNamedForTheScreenReader)
{
    ListWindow w(40);
    ASSERT_TRUE(w.list);
    QWidget *window = w.controller->window();
    window->resize(1200, 700);
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The bridge to the accessibility bus comes up a little after the start.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 30000);
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    ASSERT_EQ(shown.size(), 40);
    for (ContactXMLItem *c : shown)
        ASSERT_FALSE(firstCellText(w, c).isEmpty());
    listened() = w.outline();
    QAccessible::installUpdateHandler(note);
    const auto clickOn = [&](ContactXMLItem *c) {
        const QModelIndex row = w.list->model()->indexForContact(c);
        w.outline()->scrollTo(row);
        QTest::mouseClick(w.outline()->viewport(), Qt::LeftButton, {}, w.outline()->visualRect(row).center());
    };
    const auto lastOf = [](QAccessible::Event type) {
        for (auto it = heard().rbegin(); it != heard().rend(); ++it)
            if (it->type == type)
                return it->child;
        return -1;
    };

    // A contact far down the list, below sections.
    clickOn(shown[30]);
    int child = lastOf(QAccessible::SelectionAdd);
    ASSERT_GE(child, 0);
    EXPECT_EQ(accessibleText(w.outline(), child), firstCellText(w, shown[30]));

    // Ctrl+A: the first contact's first cell (the section row above it is
    // not selectable).
    heard().clear();
    w.outline()->setFocus();
    QTest::keyClick(w.outline(), Qt::Key_A, Qt::ControlModifier);
    child = lastOf(QAccessible::SelectionAdd);
    ASSERT_GE(child, 0);
    EXPECT_EQ(accessibleText(w.outline(), child), firstCellText(w, shown[0]));

    // A click on one row again: the first of the others goes.
    heard().clear();
    clickOn(shown[30]);
    child = lastOf(QAccessible::SelectionRemove);
    ASSERT_GE(child, 0);
    EXPECT_EQ(accessibleText(w.outline(), child), firstCellText(w, shown[0]));

    QAccessible::installUpdateHandler(nullptr);
    listened() = nullptr;
}

} // namespace
