// The address-book window's full-list layout with the program's own panes:
// its own view selector bar kept equal to the card layout's, the column-set
// pop-up of the bottom bar, horizontal swipes and touchpad page swipes that
// step through the contacts, and the progress panel of the old-address
// update with its cancel button.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "ContactXMLItem.h"
#include "KTCMCardPanelController.h"
#include "KTCMContactListModel.h"
#include "KTCMContactListPane.h"
#include "KTCMContactListPaneRegistration.h"
#include "KTCMListTableView.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowViewModes.h"
#include "KTCMMainWindowCardCommands.h"
#include "KTCMMainWindowViewTypes.h"
#include "KTCMPaneFactory.h"
#include "KTCMProgressPanelController.h"
#include "KTCMTableView.h"
#include "KTCMUpdateAddressPanelController.h"
#include "KTCMViewSelectorBarController.h"

#include "Classes/ContactManager/Document/KTCMDictionaryDownloader.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

#include <functional>

namespace {

class ListLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerContactListPane();
        doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 6));
        ASSERT_TRUE(doc);
        c = doc->mainWindowController();
        book = doc->addressBook();
        pane = qobject_cast<KTCMContactListPane *>(c->contactListPane());
        ASSERT_TRUE(pane);
        c->window()->resize(1200, 700);
        c->groupList()->selectGroupID(0);
        c->setCardViewVisible(false);
        QCoreApplication::processEvents();
        KTCMMainWindow::setConfirmation([this](const QString &message) {
            messages << message;
            return true;
        });
    }
    void TearDown() override
    {
        KTCMMainWindow::setConfirmation({});
        if (doc)
            doc->close();
    }
    QTreeView *fullList() { return pane->listController()->outlineView(); }
    QToolButton *button(KTCMViewSelectorBarController *bar, int type)
    {
        for (QToolButton *b : bar->findChildren<QToolButton *>())
            if (b->text() == KTCMViewSelectorBarController::titleForViewType(type))
                return b;
        ADD_FAILURE() << "no button for type " << type;
        return nullptr;
    }
    QList<ContactXMLItem *> shown() { return pane->contactsInDisplayOrder(); }

    BookEnvironment env;
    KTCMMainWindow *doc = nullptr;
    KTCMMainWindowController *c = nullptr;
    KTCMAddressBook *book = nullptr;
    KTCMContactListPane *pane = nullptr;
    QStringList messages;
};

// A touchpad scroll event over a view, as a device with phases sends it.
void scroll(QWidget *viewport, QPoint pixels, Qt::ScrollPhase phase, bool inverted = false)
{
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent e(at, viewport->mapToGlobal(at), pixels, pixels * 2, Qt::NoButton, Qt::NoModifier, phase, inverted);
    QApplication::sendEvent(viewport, &e);
}

void nativeSwipe(QWidget *viewport, double value)
{
    const QPointF at(10, 10);
    QNativeGestureEvent e(Qt::SwipeNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
                          viewport->mapToGlobal(at), value, QPointF(value, 0));
    QApplication::sendEvent(viewport, &e);
}

} // namespace

TEST_F(ListLayout, TheFullListHasItsOwnBarAndBothBarsKeepOneType)
{
    KTCMViewSelectorBarController *cardBar = c->viewTypes().viewSelector();
    KTCMViewSelectorBarController *listBar = c->viewTypes().listViewSelector();
    ASSERT_TRUE(cardBar && listBar);
    ASSERT_NE(cardBar, listBar);
    EXPECT_TRUE(listBar->isVisibleTo(c->window()));
    EXPECT_FALSE(cardBar->isVisibleTo(c->window()));
    // The list bar's event filter button shows for gifts; the will-change
    // call comes while the old type holds.
    QList<int> typesAtWillChange;
    QObject::connect(listBar, &KTCMViewSelectorBarController::viewSelectorBarSelectionWillChange, c,
            [&](int) { typesAtWillChange << c->viewTypes().cardViewType(); });
    button(listBar, 2)->click();
    EXPECT_EQ(typesAtWillChange, QList<int>{0});
    EXPECT_EQ(c->viewTypes().cardViewType(), 2);
    EXPECT_EQ(cardBar->selectedViewType(), 2);
    EXPECT_TRUE(button(cardBar, 2)->isChecked());
    EXPECT_TRUE(listBar->eventFilterButton()->isVisibleTo(c->window()));
    EXPECT_TRUE(listBar->eventFilterButton()->isEnabled());
    // With the card the other bar shows, on the same type; a choice there
    // reaches the list bar too.
    c->setCardViewVisible(true);
    EXPECT_TRUE(cardBar->isVisibleTo(c->window()));
    EXPECT_FALSE(listBar->isVisibleTo(c->window()));
    EXPECT_FALSE(cardBar->eventFilterButton()->isVisibleTo(c->window()));
    button(cardBar, 1)->click();
    EXPECT_EQ(listBar->selectedViewType(), 1);
    EXPECT_EQ(c->viewTypes().cardViewType(), 1);
    // From code (undo, set-up) both follow.
    c->viewTypes().setCardViewType(0);
    EXPECT_EQ(cardBar->selectedViewType(), 0);
    EXPECT_EQ(listBar->selectedViewType(), 0);
}

TEST_F(ListLayout, TheColumnSetPopUpReplacesTheColumnsOfTheFullList)
{
    auto *popUp = c->window()->findChild<QComboBox *>(QStringLiteral("SelectTemplete"));
    ASSERT_TRUE(popUp);
    EXPECT_TRUE(popUp->isVisibleTo(c->window()));
    const QStringList initial = pane->listController()->model()->columns();
    const struct {
        int index;
        QStringList expectedTail;
    } sets[] = {
        {1, {"lastName", "firstName", "lastNamePronunciation", "firstNamePronunciation", "organizationName",
             "organizationNamePronunciation", "departmentLine1", "departmentLine2", "jobTitle"}},
        {2, {"lastName", "firstName", "lastNamePronunciation", "firstNamePronunciation", "homePostCode",
             "homeAddressLine1", "homeAddressLine2", "homeAddressLine3", "dateOfBirth"}},
        {3, {"lastName", "firstName", "lastNamePronunciation", "firstNamePronunciation", "organizationName",
             "organizationNamePronunciation", "departmentLine1", "departmentLine2", "jobTitle", "officePostCode",
             "officeAddressLine1", "officeAddressLine2", "officeAddressLine3"}},
    };
    for (const auto &set : sets) {
        SCOPED_TRACE(set.index);
        popUp->setCurrentIndex(set.index);
        emit popUp->activated(set.index);
        const QStringList columns = pane->listController()->model()->columns();
        ASSERT_GE(columns.size(), set.expectedTail.size());
        EXPECT_EQ(columns.mid(columns.size() - set.expectedTail.size()), set.expectedTail);
        EXPECT_EQ(fullList()->header()->count(), columns.size());
    }
    // The first entry brings back the display items of the view.
    popUp->setCurrentIndex(0);
    emit popUp->activated(0);
    EXPECT_EQ(pane->listController()->model()->columns(), initial);
    // The pop-up belongs to the full list: it goes with the card.
    c->setCardViewVisible(true);
    EXPECT_FALSE(popUp->isVisibleTo(c->window()));
}

TEST_F(ListLayout, HorizontalSwipesStepThroughTheRowsTheListShows)
{
    const QList<ContactXMLItem *> order = shown();
    ASSERT_GE(order.size(), 4);
    QWidget *viewport = fullList()->viewport();
    book->setSelectedContacts({order.at(1)});
    // A native two-finger swipe: negative goes forward, positive back.
    nativeSwipe(viewport, -1);
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{order.at(2)});
    nativeSwipe(viewport, 1);
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{order.at(1)});
    // With two contacts selected a swipe does nothing.
    book->setSelectedContacts({order.at(1), order.at(2)});
    nativeSwipe(viewport, -1);
    EXPECT_EQ(book->selectedContacts(), (QList<ContactXMLItem *>{order.at(1), order.at(2)}));
    // A touchpad page swipe steps once per gesture, however long it goes on.
    book->setSelectedContacts({order.at(1)});
    scroll(viewport, {0, 0}, Qt::ScrollBegin);
    for (int i = 0; i < 10; ++i)
        scroll(viewport, {-40, 2}, Qt::ScrollUpdate);
    scroll(viewport, {-40, 0}, Qt::ScrollMomentum);
    scroll(viewport, {0, 0}, Qt::ScrollEnd);
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{order.at(2)});
    // An inverted device turns the direction round.
    scroll(viewport, {0, 0}, Qt::ScrollBegin);
    scroll(viewport, {-200, 0}, Qt::ScrollUpdate, true);
    scroll(viewport, {0, 0}, Qt::ScrollEnd);
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{order.at(1)});
    // Below the threshold, or mostly vertical: no step.
    scroll(viewport, {0, 0}, Qt::ScrollBegin);
    scroll(viewport, {1, 0}, Qt::ScrollUpdate);
    scroll(viewport, {-30, 120}, Qt::ScrollUpdate);
    scroll(viewport, {0, 0}, Qt::ScrollEnd);
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{order.at(1)});
    // At the first row there is nowhere back to go.
    book->setSelectedContacts({order.first()});
    nativeSwipe(viewport, 1);
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{order.first()});
}

TEST_F(ListLayout, PageSwipesStepOnlyInTheEditMode)
{
    const QList<ContactXMLItem *> order = shown();
    ASSERT_GE(order.size(), 3);
    book->setSelectedContacts({order.at(1)});
    c->viewModes().setViewMode(2);
    c->cardCommands().pageSwipedInView(-0.5);
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{order.at(1)});
    c->viewModes().setViewMode(0);
    c->cardCommands().pageSwipedInView(0);
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{order.at(1)});
    c->cardCommands().pageSwipedInView(-0.5);
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{order.at(2)});
}

TEST_F(ListLayout, TheSwipeOverTheDetailListBesideTheCardStepsToo)
{
    c->setCardViewVisible(true);
    QCoreApplication::processEvents();
    const auto order = KTCMPaneFactory::shared()->displayedContacts(pane);
    ASSERT_TRUE(order && order->size() >= 3);
    book->setSelectedContacts({order->at(0)});
    QList<QAbstractItemView *> views = KTCMPaneFactory::shared()->contactViews(pane);
    ASSERT_EQ(views.size(), 2);
    nativeSwipe(views.at(1)->viewport(), -1);
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{order->at(1)});
}

TEST_F(ListLayout, TheOldAddressUpdateShowsItsProgressAndStopsAtCancel)
{
    // The test dictionary where the window looks for it, and old addresses
    // on every contact.
    const QString installed = KTCMDictionaryDownloader::localFilePathWithKey(QStringLiteral("pmconv"));
    ASSERT_FALSE(installed.isEmpty());
    QDir().mkpath(QFileInfo(installed).path());
    QFile::remove(installed);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VP_SOURCE_DIR "/tests/Classes/ContactManager/Document/data/pmconv.dic"),
                            installed));
    const QList<ContactXMLItem *> contacts = book->contacts();
    for (ContactXMLItem *contact : contacts) {
        contact->setValueForKey(QStringLiteral("埼玉県浦和市高砂２丁目"), QStringLiteral("homeAddressLine1"));
        for (const char *key : {"officeAddressLine1", "officeAddressLine2", "officeAddressLine3",
                                "etcAddressLine1", "etcAddressLine2", "etcAddressLine3"})
            contact->setValueForKey(QVariant(), QString::fromLatin1(key));
    }
    // Execute in the start panel; at the first address's dialog the panel
    // shows where the run is, then its cancel button is pressed.
    QString caption;
    int maximum = -1;
    bool panelShown = false;
    int dialogs = 0;
    auto *timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *start = qobject_cast<KTCMUpdateAddressPanelController *>(modal)) {
            start->ClickExecute();
            return;
        }
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (!dialog || qobject_cast<KTCMProgressPanelController *>(dialog))
            return;
        ++dialogs;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *panel = qobject_cast<KTCMProgressPanelController *>(top); panel && panel->isVisible()) {
                panelShown = true;
                caption = panel->progressCaption()->text();
                maximum = panel->progressIndicator()->maximum();
                panel->cancelButton()->click();
                EXPECT_EQ(panel->state(), 0);
                EXPECT_FALSE(panel->isVisible());
            }
        dialog->reject(); // 更新しない
    });
    timer->start();
    ASSERT_TRUE(c->performCommand(QStringLiteral("updateOldAddress:"), nullptr));
    timer->stop();
    delete timer;
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(caption, QStringLiteral("住所録の更新を実行中です...[0/%1]").arg(contacts.size()));
    EXPECT_EQ(maximum, contacts.size());
    // The run stopped at the next contact: one dialog, nothing written, no
    // closing message after a cancel.
    EXPECT_EQ(dialogs, 1);
    for (ContactXMLItem *contact : contacts)
        EXPECT_EQ(contact->valueForKey(QStringLiteral("homeAddressLine1")).toString(),
                  QStringLiteral("埼玉県浦和市高砂２丁目"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}
