// The design window bound to open address books: the bottom bar's pop-up
// (open books, recent files, the warning and the exclusion), its showing only
// for designs with addressee items, the front-most visible book window on
// close and miniaturise, renames, swipes, and the accessor over a card panel's
// detail list.
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Window/KTDEBottomBar.h"
#include "Classes/DesignEditor/Window/KTDEContactListSourceWindow.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/DocumentController.h"

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace printtest;

namespace {

// A book with a window of its own, as the address-book windows are.
class WindowedBook : public KTDEBookContactListSource, public KTDEContactListSourceWindow {
public:
    WindowedBook(std::shared_ptr<vp::ManagedObjectContext> context, const QString &name, QString path = {})
        : KTDEBookContactListSource(std::move(context), name), m_path(std::move(path))
    {
        m_window.setWindowTitle(name);
        m_window.show();
    }
    QWidget *window() const override { return const_cast<QWidget *>(&m_window); }
    QString filePath() const override { return m_path; }
    QString displayName() const override { return m_name.isEmpty() ? KTDEBookContactListSource::displayName() : m_name; }
    void rename(const QString &name)
    {
        m_name = name;
        emit displayNameChanged();
    }
    void post(const char *type)
    {
        vp::NotificationCenter::defaultCenter().postNotification(
            QString::fromLatin1(ChangeWindowNotification), static_cast<KTDEContactListSource *>(this),
            {{QStringLiteral("Type"), QString::fromLatin1(type)}});
    }
    QWidget m_window;

private:
    QString m_path, m_name;
};

// A book whose card panel shows a detail list in another order than the plain list.
class CardPanelBook : public KTDEBookContactListSource {
public:
    using KTDEBookContactListSource::KTDEBookContactListSource;
    bool isCardPanelActive() const override { return true; }
    QList<ContactXMLItem *> detailListContacts() const override
    {
        QList<ContactXMLItem *> all = arrangedContacts();
        std::reverse(all.begin(), all.end());
        return all;
    }
    QList<ContactXMLItem *> detailListSelectedContacts() const override { return selected; }
    void seekDetailList(int segment) override { seeks.append(segment); }
    bool canMoveDetailList(int segment) const override { return segment >= 2; }
    QList<ContactXMLItem *> selected;
    QList<int> seeks;
};

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        qputenv("VARNO_CONFIG_HOME", dir.path().toLocal8Bit());
        vp::DocumentController::shared().clearRecentDocuments();
        design = makePostcard();
    }
    void TearDown() override
    {
        window.reset();
        vp::DocumentController::shared().clearRecentDocuments();
    }
    void addAddressItem()
    {
        auto item = KTDEItemRegistry::createWithClassName(QStringLiteral("KTDEAutoAddress"));
        ASSERT_TRUE(item);
        item->setBounds(QRectF(20, 100, 200, 40));
        design->insertGraphicAtIndex(item, 0);
    }
    QString touch(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    QTemporaryDir dir;
    std::unique_ptr<KTDEDocument> design;
    std::unique_ptr<KTDEDesignWindowController> window;
};

} // namespace

TEST_F(BindingTest, ThePopUpListsOpenBooksThenRecentAddressBookFilesThenOpenOthers)
{
    const QString openFile = touch(QStringLiteral("仕事.vrb4"));
    vp::DocumentController::shared().noteNewRecentDocumentPath(touch(QStringLiteral("旧友.vrb3")));
    vp::DocumentController::shared().noteNewRecentDocumentPath(touch(QStringLiteral("年賀.vrd29"))); // a design
    vp::DocumentController::shared().noteNewRecentDocumentPath(openFile);
    WindowedBook a(makeBook(2), QStringLiteral("家族"));
    WindowedBook b(makeBook(3), QStringLiteral("仕事"), openFile);
    window = std::make_unique<KTDEDesignWindowController>(design.get());
    b.post("becomeKTCMWindow");
    ASSERT_EQ(window->binding().contactListAccessor().source(), &b);
    KTDEBottomBar *bar = window->bottomBar();
    using T = KTDEBottomBar;
    EXPECT_EQ(bar->popUpTags(), (QList<int>{T::LabelTag, T::OpenBookTag, T::OpenBookTag, T::LabelTag,
                                            T::RecentFileTag, T::OpenOthersTag}));
    QComboBox *popUp = bar->addressBookPopUp();
    EXPECT_EQ(popUp->currentText(), QStringLiteral("仕事"));
    EXPECT_EQ(popUp->itemText(4), QStringLiteral("旧友.vrb3")); // the open one is not listed again
    EXPECT_EQ(popUp->itemText(popUp->count() - 1), vp::localizedString(QStringLiteral("Open Others Contacts…")));

    // An excluded book is left out of the next list only.
    vp::NotificationCenter::defaultCenter().postNotification(KTDEBottomBar::getExclusionNotificationName(),
                                                             static_cast<KTDEContactListSource *>(&a));
    bar->updatePopUp({&a, &b});
    EXPECT_EQ(bar->popUpTags().count(T::OpenBookTag), 1);
    EXPECT_EQ(popUp->itemText(1), QStringLiteral("仕事"));
    bar->updatePopUp({&a, &b});
    EXPECT_EQ(bar->popUpTags().count(T::OpenBookTag), 2);

    // Choosing the other book binds it (no window manager here to bring it forward).
    popUp->setCurrentIndex(1);
    emit popUp->activated(1);
    EXPECT_EQ(window->binding().contactListAccessor().source(), &a);
    // A rename shows in the pop-up.
    a.rename(QStringLiteral("親戚"));
    EXPECT_EQ(popUp->itemText(1), QStringLiteral("親戚"));
}

TEST_F(BindingTest, WithoutOpenBooksThePopUpWarnsAndChoosingARecentFileOpensIt)
{
    const QString broken = touch(QStringLiteral("壊れた.vrb4"));
    vp::DocumentController::shared().noteNewRecentDocumentPath(broken);
    window = std::make_unique<KTDEDesignWindowController>(design.get());
    KTDEBottomBar *bar = window->bottomBar();
    using T = KTDEBottomBar;
    EXPECT_EQ(bar->popUpTags(), (QList<int>{T::WarningTag, T::LabelTag, T::RecentFileTag, T::OpenOthersTag}));
    EXPECT_EQ(bar->addressBookPopUp()->currentText(), vp::localizedString(QStringLiteral("No Contacts")));
    EXPECT_FALSE(bar->counter()->isVisibleTo(bar));
    // An unreadable file gives a clear error, and the pop-up stays as it was.
    QStringList errors;
    window->binding().setOpenErrorRunner([&](const vp::Error &e) { errors << e.localizedDescription(); });
    emit bar->addressBookPopUp()->activated(2);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(bar->popUpTags(), (QList<int>{T::WarningTag, T::LabelTag, T::RecentFileTag, T::OpenOthersTag}));
    // "Open Others Contacts…" asks for a file; cancelling opens nothing.
    int asked = 0;
    window->binding().setOpenPanelRunner([&] {
        ++asked;
        return QString();
    });
    emit bar->addressBookPopUp()->activated(bar->addressBookPopUp()->count() - 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(BindingTest, TheBottomBarShowsOnlyForDesignsWithAddresseeItems)
{
    KTDEBookContactListSource book(makeBook(3), QStringLiteral("家族"));
    window = std::make_unique<KTDEDesignWindowController>(design.get());
    EXPECT_TRUE(window->bottomBar()->isHidden());
    addAddressItem();
    EXPECT_FALSE(window->bottomBar()->isHidden());
    design->removeGraphic(design->graphics().first().get());
    EXPECT_TRUE(window->bottomBar()->isHidden());
}

TEST_F(BindingTest, ClosingOrMiniaturisingTheBoundBookFollowsTheVisibleBookInFront)
{
    WindowedBook a(makeBook(2), QStringLiteral("家族"));
    WindowedBook b(makeBook(3), QStringLiteral("仕事"));
    window = std::make_unique<KTDEDesignWindowController>(design.get());
    b.post("becomeKTCMWindow");
    ASSERT_EQ(window->binding().contactListAccessor().source(), &b);
    b.post("becomeKTCMWindow"); // the same one again: nothing changes
    EXPECT_EQ(window->binding().contactListAccessor().source(), &b);
    // b is miniaturised: a is the visible one.
    b.m_window.showMinimized();
    b.post("miniaturizeKTCMWindow");
    EXPECT_EQ(window->binding().contactListAccessor().source(), &a);
    // a closes while b is still miniaturised: no visible book is left.
    a.m_window.hide();
    a.post("closeKTCMWindow");
    EXPECT_EQ(window->binding().contactListAccessor().source(), nullptr);
    EXPECT_FALSE(window->bottomBar()->counter()->isVisibleTo(window->bottomBar()));
    // A notice without a type, or from something that is no book, changes nothing.
    b.m_window.showNormal();
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTDEContactListSource::ChangeWindowNotification), static_cast<KTDEContactListSource *>(&b));
    int other = 0;
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTDEContactListSource::ChangeWindowNotification), &other,
        {{QStringLiteral("Type"), QStringLiteral("becomeKTCMWindow")}});
    EXPECT_EQ(window->binding().contactListAccessor().source(), nullptr);
    b.post("becomeKTCMWindow");
    EXPECT_EQ(window->binding().contactListAccessor().source(), &b);
    EXPECT_EQ(KTDEDesignWindowBinding::foregroundDesignWindow(), nullptr); // the design window is not shown
    window->window()->show();
    EXPECT_EQ(KTDEDesignWindowBinding::foregroundDesignWindow(), window->window());
}

TEST_F(BindingTest, ASwipeStepsThroughTheBoundBooksContacts)
{
    KTDEBookContactListSource book(makeBook(4), QStringLiteral("家族"));
    window = std::make_unique<KTDEDesignWindowController>(design.get());
    book.setSelectionIndexes({1});
    emit window->scrollView()->pageSwiped(-0.5); // to the left: the next contact
    EXPECT_EQ(book.selectionIndexes(), QList<int>{2});
    emit window->scrollView()->pageSwiped(0.5);
    EXPECT_EQ(book.selectionIndexes(), QList<int>{1});
    book.setSelectionIndexes({1, 3}); // two selected: no stepping
    emit window->scrollView()->pageSwiped(-0.5);
    EXPECT_EQ(book.selectionIndexes(), (QList<int>{1, 3}));
}

TEST_F(BindingTest, TheAccessorFollowsTheCardPanelsDetailList)
{
    CardPanelBook book(makeBook(5), QStringLiteral("家族"));
    KTDEContactListAccessor accessor(&book);
    const QList<ContactXMLItem *> plain = book.arrangedContacts();
    ASSERT_EQ(plain.size(), 5);
    EXPECT_EQ(accessor.arrangedObjects().first(), plain.last());
    book.selected = {plain[3]};
    EXPECT_EQ(accessor.selectedObjects(), QList<ContactXMLItem *>{plain[3]});
    EXPECT_EQ(accessor.displayingContactIndex(), 2); // second in display order
    accessor.moveRecord(2);
    accessor.moveToPreviousRecord();
    EXPECT_EQ(book.seeks, (QList<int>{2, 1}));
    EXPECT_TRUE(accessor.validateMovingToNextRecord());
    EXPECT_FALSE(accessor.validateMovingToPreviousRecord());
    const auto state = accessor.moveButtonState();
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ((QList<bool>{state.segments[0], state.segments[1], state.segments[2], state.segments[3]}),
              (QList<bool>{false, false, true, true}));
}

TEST_F(BindingTest, OpenOthersContactsGoesThroughTheInstalledOpenPanelAndShowsItsError)
{
    window = std::make_unique<KTDEDesignWindowController>(design.get());
    KTDEBottomBar *bar = window->bottomBar();
    QStringList errors;
    window->binding().setOpenErrorRunner([&](const vp::Error &e) { errors << e.localizedDescription(); });
    // The installed panel: first cancelled (no call back), then a file that fails to open.
    int asked = 0;
    bool cancel = true;
    KTDEDesignWindowBinding::setOtherAddressBookOpener([&](const KTDEDesignWindowBinding::OpenResult &done) {
        ++asked;
        if (!cancel)
            done(vp::Error(QStringLiteral("KTErrorDomain"), 1, QStringLiteral("壊れた住所録")));
    });
    const int others = bar->addressBookPopUp()->count() - 1;
    emit bar->addressBookPopUp()->activated(others);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(errors.isEmpty());
    cancel = false;
    emit bar->addressBookPopUp()->activated(others);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(errors, QStringList{QStringLiteral("壊れた住所録")});
    KTDEDesignWindowBinding::setOtherAddressBookOpener({});
}

// The shown contact's fields typed after it was shown (a contact added and
// then named, a postal code typed on its card) are laid out at once: the page
// is drawn as ▶ then ◀ would draw it, and not as it was before the typing.
// A change to another contact leaves the page as it is.
TEST_F(BindingTest, TheShownContactsEditsAreDrawnAtOnce)
{
    auto name = std::make_shared<KTDEAutoName>();
    name->setBounds(QRectF(58, 24, 189, 382));
    design->insertGraphicAtIndex(name, 0);
    addAddressItem();
    std::shared_ptr<vp::ManagedObjectContext> context = makeBook(3);
    WindowedBook book(context, QStringLiteral("家族"));
    window = std::make_unique<KTDEDesignWindowController>(design.get());
    book.post("becomeKTCMWindow");
    ASSERT_EQ(window->binding().contactListAccessor().source(), &book);
    book.setSelectionIndexes({1});
    QWidget *designWindow = window->window();
    designWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(designWindow));
    QWidget *canvas = window->canvas();
    const auto page = [canvas] {
        QCoreApplication::processEvents();
        return canvas->grab().toImage();
    };
    ContactXMLItem *shown = book.arrangedContacts().value(1);
    ContactXMLItem *other = book.arrangedContacts().value(2);
    ASSERT_TRUE(shown && other);
    const QImage before = page();

    // Another contact's edit: the page stays.
    other->setValueForKey(QStringLiteral("北村"), QStringLiteral("lastName"));
    context->processPendingChanges();
    EXPECT_EQ(page(), before);

    shown->setValueForKey(QStringLiteral("檜山"), QStringLiteral("lastName"));
    shown->setValueForKey(QStringLiteral("1000001"), QStringLiteral("homePostCode"));
    context->processPendingChanges();
    const QImage typed = page();
    EXPECT_NE(typed, before) << "the typed name is not drawn";
    KTDEBottomBar *bar = window->bottomBar();
    QTest::mouseClick(bar->moveButton(2), Qt::LeftButton); // ▶
    QTest::mouseClick(bar->moveButton(1), Qt::LeftButton); // ◀
    ASSERT_EQ(book.selectionIndexes(), QList<int>{1});
    EXPECT_EQ(page(), typed);
}
