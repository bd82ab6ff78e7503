// The encodings list of the import and export panels: the pop-ups of the
// real panels filled from the enabled list, the customise entry and its
// panel, changes reaching every open pop-up, the stored numbers, and files
// written and read in Mac Japanese and Shift_JIS X0213.
#include "Classes/Common/KTOpenPanelAccessoryView.h"
#include "Classes/Exchange/UI/EncodingManager.h"
#include "Classes/Exchange/KTCMCSVFiles.h"
#include "Classes/Exchange/UI/KTCMEncodingPopUpButton.h"
#include "Classes/Exchange/UI/KTCMExportPanelController.h"
#include "Classes/Exchange/UI/KTCMReadCSVPanel.h"
#include "Classes/Exchange/KTExchangeEncodings.h"
#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the real import, export and open panels and checks that their encoding pop-ups follow the
// one list held by EncodingManager. A change goes from the manager's own panel into the list, from
// there into the user defaults under "Encodings" and into the pop-ups that are open. Manager and
// defaults are shared by the whole process, so SetUp() puts both back before each test. The last
// test leaves the panels aside and sends text through KTCMCSVFiles and back.
class EncodingList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an earlier test stored, then has the manager go back to its default list;
        // doing one alone would leave the other with that test's choice.
        vp::UserDefaults::resetStandardUserDefaults();
        EncodingManager::sharedInstance().revertToDefault();
    }
    // The titles of a pop-up's items; separators as "-".
    static QStringList titles(const QComboBox *popUp)
    {
        QStringList out;
        for (int i = 0; i < popUp->count(); ++i)
            out << (popUp->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")
                        ? QStringLiteral("-")
                        : popUp->itemText(i));
        return out;
    }
    // A panel may hold other combo boxes, so each one found is tested for the wanted type and the
    // first match wins. The result belongs to the panel, and is null if there is no match.
    static KTCMEncodingPopUpButton *popUpOf(QWidget *panel)
    {
        for (QComboBox *c : panel->findChildren<QComboBox *>())
            if (auto *popUp = dynamic_cast<KTCMEncodingPopUpButton *>(c))
                return popUp;
        return nullptr;
    }
};

// Asked of the manager, so the counts below follow any change to the default list. An import
// pop-up has 2 + kDefaultCount + 2 items: Automatic and a separator in front, a separator and the
// customise entry behind.
const qsizetype kDefaultCount = EncodingManager::defaultEncodings().size();

TEST_F(EncodingList, PanelsOfferTheEnabledEncodingsAndTheCustomiseEntry)
{
    KTCMExportPanelController exportPanel(QStringLiteral("住所録"));
    KTCMEncodingPopUpButton *out = popUpOf(&exportPanel);
    ASSERT_TRUE(out);
    QStringList names;
    for (vp::Encoding e : EncodingManager::defaultEncodings())
        names << KTExchangeEncodings::localizedName(e);
    QStringList expected = names;
    // The title of the last entry is taken from the pop-up itself: its place is tested here, not
    // its wording. The tag checked further down identifies it.
    expected << QStringLiteral("-") << out->itemText(out->count() - 1);
    EXPECT_EQ(titles(out), expected);
    EXPECT_EQ(out->encoding(), vp::Encoding::ShiftJIS_IANA);
    EXPECT_EQ(out->itemData(out->count() - 1).toULongLong(), EncodingManager::NoEncodingTag);

    KTCMReadCSVPanel importPanel;
    KTCMEncodingPopUpButton *in = popUpOf(&importPanel);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->encoding(), vp::Encoding::Automatic);
    // The export pop-up has no Automatic entry and so two items fewer than this one.
    EXPECT_EQ(in->count(), 2 + names.size() + 2) << titles(in).join(u'|').toStdString();

    // An encoding that is not enabled joins this pop-up alone.
    out->setEncoding(vp::Encoding::ISO2022JP, false);
    EXPECT_EQ(out->encoding(), vp::Encoding::ISO2022JP);
    // The added encoding comes right after the enabled ones, at index names.size(), ahead of the
    // separator.
    EXPECT_EQ(out->itemText(names.size()), vp::TextEncoding::localizedName(vp::Encoding::ISO2022JP));
    EXPECT_FALSE(EncodingManager::sharedInstance().enabledEncodings().contains(vp::Encoding::ISO2022JP));
    // No value under the key means that the list was not customised; adding an entry to one pop-up
    // must not write it.
    EXPECT_FALSE(vp::UserDefaults::standard().objectForKey(QStringLiteral("Encodings")).isValid());

    // Choosing the customise entry opens the panel and keeps the choice.
    out->setEncoding(vp::Encoding::JapaneseEUC, false);
    // Plays a user's choice. setCurrentIndex() does not emit activated(), which Qt keeps for user
    // actions, so the signal is sent by hand. Afterwards the pop-up must be back on EUC-JP and not
    // rest on the customise entry.
    out->showPopup();
    out->setCurrentIndex(out->count() - 1);
    emit out->activated(out->count() - 1);
    out->hidePopup();
    EXPECT_EQ(out->encoding(), vp::Encoding::JapaneseEUC);
    ASSERT_TRUE(EncodingManager::sharedInstance().panel());
    EXPECT_TRUE(EncodingManager::sharedInstance().panel()->isVisible());
}

TEST_F(EncodingList, TheOpenPanelOffersTheSameListAndPassesTheNumberOn)
{
    KTOpenPanelAccessoryView accessory;
    KTCMEncodingPopUpButton *popUp = popUpOf(&accessory);
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->count(), 2 + kDefaultCount + 2);
    // Until something is chosen the view reports NoEncoding.
    EXPECT_EQ(accessory.encoding(), KTOpenPanelAccessoryView::NoEncoding);
    // This view passes encodings as 32-bit numbers and not as vp::Encoding. fromNumber() must lead
    // from that number back to the same encoding.
    accessory.setEncoding(quint32(KTExchangeEncodings::MacJapaneseNumber));
    EXPECT_EQ(accessory.encoding(), quint32(KTExchangeEncodings::MacJapaneseNumber));
    EXPECT_EQ(KTExchangeEncodings::fromNumber(accessory.encoding()), KTExchangeEncodings::MacJapanese);
}

TEST_F(EncodingList, ThePanelChangesEveryPopUpAndStoresTheNumbers)
{
    KTCMExportPanelController exportPanel(QStringLiteral("住所録"));
    KTCMReadCSVPanel importPanel;
    KTCMEncodingPopUpButton *out = popUpOf(&exportPanel), *in = popUpOf(&importPanel);
    // Chosen before the list is emptied, so that the import pop-up loses its current encoding and
    // has to fall back to Automatic.
    in->setEncoding(KTExchangeEncodings::MacJapanese, true);
    EncodingManager &manager = EncodingManager::sharedInstance();
    // Shown first, because the list and the buttons are then looked up in the panel by object
    // name.
    manager.showPanel();
    auto *matrix = manager.panel()->findChild<QListWidget *>(QStringLiteral("encodingMatrix"));
    ASSERT_TRUE(matrix);
    // The matrix holds all available encodings, ticked or not, so its rows do not match those of a
    // pop-up.
    ASSERT_EQ(matrix->count(), EncodingManager::allAvailableStringEncodings().size());
    // Unicode forms lead the list.
    EXPECT_EQ(matrix->item(0)->text(), QStringLiteral("Unicode (UTF-16)"));

    // Untick everything: the automatic pop-up keeps its entry, the other its
    // own encoding alone.
    QTest::mouseClick(manager.panel()->findChild<QPushButton *>(QStringLiteral("clearAll")), Qt::LeftButton);
    EXPECT_EQ(titles(in), (QStringList{in->itemText(0), QStringLiteral("-"), QStringLiteral("-"), in->itemText(3)}));
    EXPECT_EQ(in->encoding(), vp::Encoding::Automatic) << "Mac Japanese is no longer offered";
    // With no Automatic entry to fall back on, the export pop-up keeps Shift_JIS although it is no
    // longer enabled: three items, the encoding, a separator and the customise entry.
    EXPECT_EQ(titles(out), (QStringList{KTExchangeEncodings::localizedName(vp::Encoding::ShiftJIS_IANA), QStringLiteral("-"),
                                        out->itemText(2)}));
    EXPECT_EQ(out->encoding(), vp::Encoding::ShiftJIS_IANA);
    EXPECT_TRUE(vp::UserDefaults::standard().arrayForKey(QStringLiteral("Encodings")).isEmpty());

    // Tick EUC-JP and Mac Japanese: stored as the platform's numbers, in the list's order.
    for (int i = 0; i < matrix->count(); ++i) {
        // Items are found by the number in their user data, independent of their row or title.
        // Setting the check state from code is enough to have the list stored; no click is needed.
        const quint64 n = matrix->item(i)->data(Qt::UserRole).toULongLong();
        if (n == 3 || n == KTExchangeEncodings::MacJapaneseNumber)
            matrix->item(i)->setCheckState(Qt::Checked);
    }
    QVariantList stored = vp::UserDefaults::standard().arrayForKey(QStringLiteral("Encodings"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].toULongLong(), KTExchangeEncodings::MacJapaneseNumber);
    EXPECT_EQ(stored[1].toULongLong(), 3u);
    // Ticked again, Mac Japanese can be chosen once more in the pop-up that had dropped it.
    in->setEncoding(KTExchangeEncodings::MacJapanese, true);
    EXPECT_EQ(in->encoding(), KTExchangeEncodings::MacJapanese);

    // Back to the default list: every pop-up shows it and keeps its choice.
    QTest::mouseClick(manager.panel()->findChild<QPushButton *>(QStringLiteral("revertToDefault")), Qt::LeftButton);
    // Going back removes the stored value instead of writing out the default list.
    EXPECT_FALSE(vp::UserDefaults::standard().objectForKey(QStringLiteral("Encodings")).isValid());
    EXPECT_EQ(in->encoding(), KTExchangeEncodings::MacJapanese);
    // Exactly the default length, so the kept choice is one of the default encodings and not an
    // extra entry.
    EXPECT_EQ(in->count(), 2 + kDefaultCount + 2);
    EXPECT_EQ(out->encoding(), vp::Encoding::ShiftJIS_IANA);
    EXPECT_EQ(out->count(), kDefaultCount + 2);
    // The panel belongs to the shared manager and would stay open after this test.
    manager.panel()->close();
}

TEST_F(EncodingList, FilesInMacJapaneseAndShiftJISX0213)
{
    QTemporaryDir dir;
    // Empty bytes mean that the written file is not compared byte by byte; the text must still
    // survive writing and reading.
    struct Case {
        vp::Encoding encoding;
        QString text;
        QByteArray bytes;
    };
    // In Mac Japanese the yen sign is the single byte 5C. The literal is split after \x5c because
    // a hex escape takes all hex digits that follow, and the digits of 100 would be drawn into it.
    const Case cases[] = {
        {KTExchangeEncodings::MacJapanese, QStringLiteral("山田,¥100\r\n"), QByteArray("\x8e\x52\x93\x63,\x5c" "100\r\n")},
        // 鷗 is in JIS X 0213, not in JIS X 0208.
        {KTExchangeEncodings::ShiftJISX0213, QStringLiteral("森鷗外,x\r\n"), QByteArray()},
    };
    for (const Case &c : cases) {
        // Both cases use the same file name, so the second write must replace the whole content of
        // the first.
        const QString path = dir.filePath(QStringLiteral("f.csv"));
        QString message;
        ASSERT_TRUE(KTCMCSVFiles::writeText(path, c.text, c.encoding, &message)) << message.toStdString();
        QFile f(path);
        // Opened without the Text flag, so the bytes arrive as written, including \r\n.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(written, c.bytes);
        }
        QString text;
        // Starts as Invalid, so the comparison below passes only if readText() reports the
        // encoding it used.
        vp::Encoding used = vp::Encoding::Invalid;
        ASSERT_TRUE(KTCMCSVFiles::readText(path, c.encoding, &text, &used, &message)) << message.toStdString();
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(used, c.encoding);
    }
    // A character Mac Japanese cannot hold is named in the refusal.
    QString message;
    // The "a" can be written and the emoji cannot; one such character is enough to refuse the
    // whole text, where a lossy conversion would have put a substitute.
    EXPECT_FALSE(KTCMCSVFiles::writeText(dir.filePath(QStringLiteral("g.csv")), QStringLiteral("a😀"),
                                         KTExchangeEncodings::MacJapanese, &message));
    EXPECT_TRUE(message.contains(QStringLiteral("😀"))) << message.toStdString();
}

} // namespace
