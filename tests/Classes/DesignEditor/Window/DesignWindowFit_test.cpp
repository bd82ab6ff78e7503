// The design window opened as the program opens a design, at its default
// and minimum sizes: every pane lies inside the window (the bottom bar whole
// at its bottom, the settings column scrolling instead of making the window
// taller), the toolbar needs no overflow menu at the default width, and the
// bar's and the sender chooser's pop-ups open, wide enough for their entries.
#include "PrintTestSupport.h"

#include "DesignFixture.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Window/KTDEBookContactListSource.h"
#include "Classes/DesignEditor/Window/KTDEBottomBar.h"
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "Classes/DesignEditor/Window/KTDESegmentedControl.h"
#include "Classes/DesignEditor/Window/KTDESenderSettingViewController.h"
#include "Classes/DesignEditor/Window/KTDEToolbar.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QMenu>

#include <algorithm>

using namespace printtest;

namespace {

constexpr QSize kDefaultSize(900, 582);
constexpr QSize kMinimumSize(714, 582);

class DesignWindowFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        qputenv("VARNO_CONFIG_HOME", dir.path().toLocal8Bit());
        QVariantList senders;
        for (int i = 0; i < 3; ++i)
            senders.append(QVariantMap{{"name", QStringLiteral("自宅の差出人その%1（長い名前の差出人）").arg(i)},
                                       {"LastName", QStringLiteral("山田")}});
        vp::UserDefaults::standard().setObject(senders, QStringLiteral("KTSenders"));
    }
    void TearDown() override
    {
        doc.reset();
        source.reset();
    }
    // A postcard design opened into its window, as a double-clicked file is.
    void open(bool withBook, bool labels = false)
    {
        if (withBook)
            source = std::make_unique<KTDEBookContactListSource>(makeBook(6), QStringLiteral("取引先と親戚の住所録"));
        doc = std::make_unique<KTDEDesignDocument>();
        doc->design().setLayoutSize(QSizeF(100, 148));
        if (labels)
            doc->design().labelSheet().setLabelLayoutInfoDict(
                QVariantMap{{"paperWidth", 210.0}, {"paperHeight", 297.0}, {"labelWidth", 86.4}, {"labelHeight", 50.8}});
        doc->makeWindowControllers();
        ASSERT_EQ(doc->windowControllers().size(), 1);
        window = qobject_cast<KTDEDesignWindowController *>(doc->windowControllers().first());
        ASSERT_TRUE(window);
        doc->showWindows();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
        // The bottom bar shows for a design that prints the addressee.
        window->canvas()->tools().addGraphicOfClass(QStringLiteral("KTDEAutoName"));
        window->canvas()->editing().endEditing();
        window->canvas()->designItemController()->clearSelection();
        QCoreApplication::processEvents();
    }
    QMainWindow *w() const { return window->window(); }
    // Adds an item from the tools and leaves it selected, as a click on it does.
    KTDEObject *add(const char *kind)
    {
        KTDEDesignView *canvas = window->canvas();
        canvas->tools().addGraphicOfClass(QString::fromLatin1(kind));
        canvas->editing().endEditing();
        KTDEObject *item = doc->design().graphics().first().get();
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->mapFromCanvas(item->bounds().center()).toPoint());
        QCoreApplication::processEvents();
        return item;
    }
    // Every shown widget of the pane lies inside the window's rectangle;
    // what a scroll area holds needs only to lie inside its viewport.
    void expectInside(QWidget *pane, const char *where)
    {
        ASSERT_TRUE(pane->isVisible()) << where;
        const QRect inside = w()->rect();
        const QList<QScrollArea *> scrolled = pane->findChildren<QScrollArea *>();
        const auto isScrolled = [&scrolled](const QWidget *child) {
            return std::any_of(scrolled.cbegin(), scrolled.cend(),
                               [child](const QScrollArea *s) { return s->viewport()->isAncestorOf(child); });
        };
        for (QWidget *child : pane->findChildren<QWidget *>()) {
            if (!child->isVisible() || child->isWindow() || isScrolled(child))
                continue;
            const QRect r(child->mapTo(w(), QPoint(0, 0)), child->size());
            EXPECT_TRUE(inside.contains(r)) << where << ": " << child->metaObject()->className() << " "
                                            << child->objectName().toStdString() << " at " << r.x() << "," << r.y()
                                            << " " << r.width() << "x" << r.height();
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<KTDEBookContactListSource> source;
    std::unique_ptr<KTDEDesignDocument> doc;
    KTDEDesignWindowController *window = nullptr;
};

// Lets the window lay itself out anew, as it does before it next draws.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// The widest entry's text of a pop-up, as its list draws it.
int widestEntry(const QComboBox *popUp)
{
    int widest = 0;
    for (int i = 0; i < popUp->count(); ++i)
        widest = std::max(widest, popUp->view()->fontMetrics().horizontalAdvance(popUp->itemText(i)));
    return widest;
}

void expectPopUpOpensWhole(QComboBox *popUp, const char *where)
{
    QTest::mouseClick(popUp, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(popUp->view()->isVisible(), 2000);
    EXPECT_GE(popUp->view()->viewport()->width(), widestEntry(popUp)) << where;
    QTest::keyClick(popUp->view(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!popUp->view()->isVisible(), 2000);
}

} // namespace

TEST_F(DesignWindowFit, EveryPaneFitsAtTheDefaultAndMinimumSize)
{
    struct Case {
        bool withBook;
        const char *item; // the selected item's pane, or none
        bool paperPane;   // the paper settings pane instead
        bool labels = false; // a label sheet's design, its layout pane shown
    };
    const Case cases[] = {
        {false, nullptr, false},       {true, nullptr, false},      {true, "KTDETextArea", false},
        {true, "KTDESender", false},   {true, "KTDEAutoAddress", false}, {true, "KTDEAutoPostalCode", false},
        {false, "KTDETextArea", false}, {true, nullptr, true}, {true, nullptr, false, true},
    };
    for (const Case &k : cases) {
        open(k.withBook, k.labels);
        const std::string where = std::string(k.withBook ? "bound, " : "no book, ") + (k.item ? k.item : "") +
                                  (k.paperPane ? "paper pane" : "") + (k.labels ? "labels" : "");
        if (k.labels) {
            ASSERT_EQ(window->settingsArea().paperControl()->objectName(), QStringLiteral("labelSelectSegmentedControll"));
        }
        if (k.item)
            add(k.item);
        if (k.paperPane)
            QTest::mouseClick(window->settingsArea().paperControl()->segment(0), Qt::LeftButton);
        for (const QSize size : {kDefaultSize, kMinimumSize}) {
            w()->resize(size);
            settle();
            const std::string at = where + " at " + std::to_string(size.width());
            // The window keeps the size it was given: no pane pushes it larger.
            EXPECT_EQ(w()->size(), size) << at;
            KTDEBottomBar *bar = window->bottomBar();
            expectInside(bar, at.c_str());
            EXPECT_EQ(bar->mapTo(w(), QPoint(0, bar->height())).y(), w()->height()) << at << ": the bar is at the bottom";
            EXPECT_TRUE(bar->addressBookPopUp()->isVisible()) << at;
            EXPECT_EQ(bar->counter()->isVisible(), k.withBook) << at;
            expectInside(w()->findChild<QWidget *>(QStringLiteral("settingsColumn")), at.c_str());
        }
        // The bar's pop-up opens on a click, wide enough for every entry.
        expectPopUpOpensWhole(window->bottomBar()->addressBookPopUp(), where.c_str());
        doc.reset();
        source.reset();
    }
}

TEST_F(DesignWindowFit, EveryItemKindsPaneScrollsInsideTheColumn)
{
    source = std::make_unique<KTDEBookContactListSource>(makeBook(3), QStringLiteral("家族"));
    doc = std::make_unique<KTDEDesignDocument>();
    DesignFixtures::fill(doc->design(), DesignFixtures::Options());
    doc->makeWindowControllers();
    window = qobject_cast<KTDEDesignWindowController *>(doc->windowControllers().first());
    ASSERT_TRUE(window);
    doc->showWindows();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w()));
    w()->resize(kMinimumSize);
    const QList<KTDEObjectRef> items = doc->design().graphics();
    ASSERT_GT(items.size(), 10);
    for (const KTDEObjectRef &item : items) {
        // The pane a click on the item shows (the items overlap: chosen directly).
        window->canvas()->designItemController()->selectGraphic(item.get());
        settle();
        const std::string at = item->className().toStdString();
        EXPECT_EQ(w()->size(), kMinimumSize) << at;
        expectInside(window->bottomBar(), at.c_str());
        expectInside(w()->findChild<QWidget *>(QStringLiteral("settingsColumn")), at.c_str());
    }
}

TEST_F(DesignWindowFit, TheToolbarNeedsNoOverflowMenuAtTheDefaultWidth)
{
    open(true);
    w()->resize(kDefaultSize);
    settle();
    auto *bar = w()->findChild<KTDEToolbar *>();
    ASSERT_TRUE(bar);
    QWidget *extension = bar->findChild<QWidget *>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(!extension || !extension->isVisible()) << "the toolbar overflows into its extension menu";
    const QStringList shown = bar->visibleItemIdentifiers();
    for (const char *id : {"AddDesignToolbarItemIdentifier", "ScaletoolbarItemIdentifier", "PrintToolbarItemIdentifier",
                           "ChooseSharingSerciceToolbarItemIdentifier"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(id))) << id;
    for (QAction *a : bar->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        QWidget *item = bar->widgetForAction(a);
        ASSERT_TRUE(item) << a->objectName().toStdString();
        EXPECT_TRUE(item->isVisible()) << a->objectName().toStdString();
        EXPECT_TRUE(bar->rect().contains(item->geometry())) << a->objectName().toStdString();
    }
    // The items left out wait in the customisation: all of them are items of the bar.
    EXPECT_GT(bar->itemIdentifiers().size(), shown.size());

    // A click on a pull-down opens its menu, as well on a new toolbar as
    // after the customisation has laid the items out anew.
    for (bool customised : {false, true}) {
        if (customised)
            bar->setVisibleItemIdentifiers(shown);
        QCoreApplication::processEvents();
        for (QAction *a : bar->actions()) {
            if (!a->isVisible() || !a->isEnabled() || !a->menu())
                continue;
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
            ASSERT_TRUE(button) << a->objectName().toStdString();
            bool opened = false;
            QTimer::singleShot(0, a->menu(), [&opened, menu = a->menu()] {
                opened = menu->isVisible();
                menu->close();
            });
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() / 3, button->height() / 3));
            QCoreApplication::processEvents();
            EXPECT_TRUE(opened) << a->objectName().toStdString() << (customised ? " after the customisation" : "");
        }
    }
}

TEST_F(DesignWindowFit, TheSenderChoosersPopUpShowsItsEntriesWhole)
{
    open(false);
    w()->resize(kDefaultSize);
    KTDEObject *sender = add("KTDESender");
    KTDEDesignView *canvas = window->canvas();
    QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->mapFromCanvas(sender->bounds().center()).toPoint());
    QWidget *popover = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((popover = [] {
                                 for (QWidget *t : QApplication::topLevelWidgets())
                                     if (t->objectName() == QLatin1String("KTDESenderPopover") && t->isVisible())
                                         return t;
                                 return static_cast<QWidget *>(nullptr);
                             }()) != nullptr,
                             2000);
    auto *chooser = popover->findChild<KTDESenderSettingViewController *>();
    ASSERT_TRUE(chooser);
    QComboBox *senders = chooser->senderPopupButton();
    // The closed pop-up shows its chosen entry whole, and the popover holds it.
    EXPECT_GE(senders->width(), senders->sizeHint().width());
    EXPECT_TRUE(popover->rect().contains(QRect(senders->mapTo(popover, QPoint(0, 0)), senders->size())));
    expectPopUpOpensWhole(senders, "sender chooser");
}
