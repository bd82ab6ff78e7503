/*
 * Checks the sender chooser and the grouped user defaults. The fixture stores twelve senders in
 * the defaults, puts one sender-printing shape into a design and opens a book of three contacts.
 * With contacts selected, the chooser writes the chosen sender to those contacts; without a
 * selection it writes to the design's shape through the design's undo manager. The last case reads
 * and writes settings under a root key and a sub key.
 */
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Window/KTDESenderSettingViewController.h"
#include "Classes/DesignEditor/Window/KTDEUserDefaultsUtil.h"
#include "KTCMContactXMLItemList.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QComboBox>
#include <QTemporaryDir>

using namespace printtest;

namespace {
// A shape that prints a sender, as the sender items do.
class SenderShape : public KTDERectangle, public KTDESenderProtocol {
public:
    qint64 id = 0;
    qint64 senderID() const override { return id; }
    void setSenderID(qint64 s) override { id = s; }
};

class SenderChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before application() and the first use of the defaults in this fixture, so that the
        // settings go to the temporary folder.
        qputenv("VARNO_CONFIG_HOME", dir.path().toLocal8Bit());
        application();
        QVariantList senders;
        for (int i = 0; i < 12; ++i)
            senders.append(QVariantMap{{"name", QStringLiteral("差出人%1").arg(i)}, {"LastName", "山田"}});
        vp::UserDefaults::standard().setObject(senders, QStringLiteral("KTSenders"));
        design = makePostcard();
        item = std::make_shared<SenderShape>();
        design->insertGraphicAtIndex(item, 0);
        book = makeBook(3);
        source = std::make_unique<KTDEBookContactListSource>(book, QStringLiteral("b"));
    }
    // Declared first and so destroyed last: the folder outlives the design, the book and the
    // source.
    QTemporaryDir dir;
    std::unique_ptr<KTDEDocument> design;
    std::shared_ptr<SenderShape> item;
    std::shared_ptr<vp::ManagedObjectContext> book;
    std::unique_ptr<KTDEBookContactListSource> source;
};
}

TEST_F(SenderChooserTest, SeveralSendersComeFirstAndPreferencesGetTheSenderIndex)
{
    auto contacts = source->arrangedContacts();
    // Two different numbers in one selection make the chooser start on the several-senders entry.
    contacts[0]->setSenderNumber(1);
    contacts[1]->setSenderNumber(11);
    auto selection = KTCMContactXMLItemList::contactXMLItemList([c = contacts.mid(0, 2)] { return c; });
    KTDESenderSettingViewController chooser;
    // A value that is no sender index, so the check below shows that the opener was really called.
    qint64 opened = -100;
    chooser.setPreferencesOpener([&](qint64 index) { opened = index; });
    chooser.setupWithTargetSenderObject(item.get(), item.get(), design.get(), selection);
    // Twelve senders plus the several-senders entry in front.
    ASSERT_EQ(chooser.senderPopupButton()->count(), 13);
    EXPECT_EQ(chooser.selectedTag(), KTDESenderSettingViewController::MultipleSenders);
    // Choosing the several-senders entry writes nothing: the first contact keeps its own number 1.
    chooser.selectSender(KTDESenderSettingViewController::MultipleSenders);
    EXPECT_EQ(contacts[0]->senderNumber().toLongLong(), 1);
    // The eleventh sender sits at position 12 behind the several-senders entry.
    chooser.selectSender(10);
    EXPECT_EQ(chooser.senderPopupButton()->currentIndex(), 11);
    chooser.showPreferences();
    // The opener gets the sender's index, not the popup row: row 11 less the extra entry is 10.
    EXPECT_EQ(opened, 10);
    EXPECT_EQ(contacts[0]->senderNumber().toLongLong(), 10);
    EXPECT_EQ(contacts[1]->senderNumber().toLongLong(), 10);
    EXPECT_EQ(item->id, 0); // contacts with own senders keep the design's sender
}

TEST_F(SenderChooserTest, WithoutSelectionTheDesignsSenderChangesInOneNamedStep)
{
    KTDESenderSettingViewController chooser;
    chooser.setupWithTargetSenderObject(item.get(), item.get(), design.get(), nullptr);
    // Without a selection there is no several-senders state, so the shape's own id, 0, is shown.
    EXPECT_EQ(chooser.selectedTag(), 0);
    // The explicit group makes the change and its name one undo step, closed before the name is
    // read.
    design->undoManager()->beginUndoGrouping();
    chooser.selectSender(11);
    design->undoManager()->endUndoGrouping();
    EXPECT_EQ(item->id, 11);
    EXPECT_EQ(design->undoManager()->undoActionName(),
              vp::localizedString(QStringLiteral("Set Sender"), QStringLiteral("UndoStrings")));
}

TEST_F(SenderChooserTest, GroupedSettings)
{
    KTDEUserDefaultsUtil::setObjectForRootKeySubKey(QStringLiteral("p1"), QStringLiteral("KTDEDesignPrintInfo"),
                                                    QStringLiteral("PrinterID"));
    KTDEUserDefaultsUtil::setObjectForRootKeySubKey(QStringLiteral("A4"), QStringLiteral("KTDEDesignPrintInfo"),
                                                    QStringLiteral("PaperName"));
    // Read after the paper name was written under the same root key: the second write must keep
    // the first sub key.
    EXPECT_EQ(KTDEUserDefaultsUtil::objectForRootKeySubKey(QStringLiteral("KTDEDesignPrintInfo"),
                                                           QStringLiteral("PrinterID")).toString(),
              QStringLiteral("p1"));
    EXPECT_FALSE(KTDEUserDefaultsUtil::objectForRootKeySubKey(QStringLiteral("Missing"), QStringLiteral("x")).isValid());
    // Reading a missing setting must not create its root key as a side effect.
    EXPECT_FALSE(vp::UserDefaults::standard().objectForKey(QStringLiteral("Missing")).isValid());
    // With nothing stored the answer is true, and the load itself writes the setting, as the next
    // line checks. A stored false then wins over that default.
    EXPECT_TRUE(KTDEUserDefaultsUtil::loadShowWarningDuplexPrintingWindow());
    EXPECT_TRUE(vp::UserDefaults::standard().objectForKey(QStringLiteral("showWarningDuplexPrintingWindow")).isValid());
    KTDEUserDefaultsUtil::saveShowWarningDuplexPrintingWindow(false);
    EXPECT_FALSE(KTDEUserDefaultsUtil::loadShowWarningDuplexPrintingWindow());
    EXPECT_FALSE(KTDEUserDefaultsUtil::isAlwaysShowScrollBars());
}
