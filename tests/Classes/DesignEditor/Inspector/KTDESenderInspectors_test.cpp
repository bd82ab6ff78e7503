// The sender inspectors in a real design window bound to a generated
// address book: the sender pop-up chosen by tag (also with the "several
// senders" entry at its top and past the tenth stored sender), the design's
// sender against the contacts' own, the block's style rules, and the
// chooser over sender blocks with sender postal codes.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDEAddressOptions.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTypesSenderInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDENameOptions.h"
#include "Classes/DesignEditor/Inspector/KTDEOptionControls.h"
#include "Classes/DesignEditor/Inspector/KTDESenderFontControls.h"
#include "Classes/DesignEditor/Inspector/KTDESenderInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDESenderPostalCodeInspectorController.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Classes/DesignEditor/Window/KTDEBookContactListSource.h"
#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/Extensions/FontPopupButton/FontStylePopUpButton.h"
#include "Classes/Util/KTColorWell.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Commands.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QMainWindow>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace {

// Fixture with a sender block and a sender postal code in one design, and twelve stored senders to
// choose from. A choice in a pane's pop-up goes to the design's sender items, to the selected
// contacts, or to both, depending on whether an address book is bound and whether those contacts
// have senders of their own. The tests make the choice through the controls and read the result
// from the items, the contacts and the undo manager. Tests that need a book call bindBook before
// fetching the pane they work with, since it replaces the window.
class SenderInspectors : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        // Twelve stored senders: the ones past the tenth can be chosen too.
        QVariantList senders;
        // The position in this list is the sender's number, so the valid tags run from 0 to 11.
        for (int i = 0; i < 12; ++i)
            senders.append(QVariantMap{{QStringLiteral("name"), QStringLiteral("差出人%1").arg(i)},
                                       {QStringLiteral("LastName"), QStringLiteral("山田")},
                                       {QStringLiteral("FirstName"), QStringLiteral("太郎%1").arg(i)}});
        // Stored before a pane is opened, because the pop-ups take their entries from this list.
        vp::UserDefaults::standard().setObject(senders, QStringLiteral("KTSenders"));
        block = add<KTDESender>(QRectF(10, 40, 40, 200));
        code = add<KTDEAutoSenderPostalCode>(QRectF(10, 300, 60, 12));
        // Both items start at sender 0, so that a later choice shows as a change in each of them.
        block->setSenderID(0);
        code->setSenderID(0);
    }
    void TearDown() override
    {
        // The window goes first, then the contact source it may be bound to.
        window.reset();
        source.reset();
    }
    // Binds the window to a book of four contacts and selects some.
    void bindBook(const QList<int> &selected)
    {
        // A window binds to the book open when it opens.
        window.reset();
        book = printtest::makeBook(4);
        source = std::make_unique<KTDEBookContactListSource>(book, QStringLiteral("家族"));
        // The source already exists at this point, so the new window can bind to it. The design is
        // the same as before and keeps its items, but panes taken from the old window must not be
        // used again.
        window = std::make_unique<KTDEDesignWindowController>(design.get());
        source->setSelectionIndexes(selected);
    }
    // The index is the position in the source's arranged order, the same order the selection
    // indexes refer to.
    ContactXMLItem *contact(int i) const { return source->arrangedContacts().at(i); }
    // Selects the block alone. The result is null if the selection leads to another kind of pane.
    KTDESenderInspectorController *blockPane()
    {
        return qobject_cast<KTDESenderInspectorController *>(select({block.get()}));
    }
    // Picks the family whose title contains the text in the pop-up, as the user does.
    static void pickFamily(QComboBox *popup, const char *title, const char *fallback)
    {
        // The first title is preferred and the second is a fallback, because the installed font
        // families differ between machines. If neither is found the test fails here, but the
        // assertion leaves just this helper.
        int row = popup->findText(QString::fromUtf8(title), Qt::MatchContains);
        if (row < 0)
            row = popup->findText(QString::fromUtf8(fallback), Qt::MatchContains);
        ASSERT_GE(row, 0) << title;
        popup->setCurrentIndex(row);
        // Setting the index from code does not emit activated in Qt, so it is sent by hand to
        // stand for the user's choice.
        emit popup->activated(row);
    }
    // Chooses the pop-up entry as the user does, by its position.
    static void choose(QComboBox *popup, qint64 tag)
    {
        // Searches by the stored tag and not by position. With the several-senders entry on top,
        // tag 1 sits at index 2.
        const int index = popup->findData(tag);
        ASSERT_GE(index, 0) << tag;
        popup->setCurrentIndex(index);
        emit popup->activated(index);
    }

    std::shared_ptr<KTDESender> block;
    std::shared_ptr<KTDEAutoSenderPostalCode> code;
    // Declared before the source, and members are destroyed in reverse order, so the book outlives
    // the source built on it.
    std::shared_ptr<vp::ManagedObjectContext> book;
    std::unique_ptr<KTDEBookContactListSource> source;
};

} // namespace

TEST_F(SenderInspectors, EverySenderCanBeChosenAndTheDesignFollows)
{
    auto *pane = qobject_cast<KTDESenderInspectorController *>(select({block.get()}));
    ASSERT_TRUE(pane);
    // No book is bound, so there are no contacts to disagree and the list holds just the twelve
    // senders.
    EXPECT_EQ(pane->senderPopUpButton()->count(), 12);
    vp::UndoManager *um = design->undoManager();
    // One tag below ten and the last two, to show that two-digit numbers work like the others.
    for (qint64 tag : {2, 10, 11}) {
        um->removeAllActions();
        choose(pane->senderPopUpButton(), tag);
        EXPECT_EQ(block->senderID(), tag);
        EXPECT_EQ(code->senderID(), tag); // every sender item of the design
        EXPECT_EQ(pane->senderPopUpButton()->currentData().toLongLong(), tag);
        EXPECT_EQ(um->undoActionName(), undoName("Set Sender"));
    }
    // The history was emptied at the start of the last pass, so this undoes the choice of 11 alone
    // and leads back to 10.
    um->undo();
    EXPECT_EQ(block->senderID(), 10);
    EXPECT_EQ(pane->senderPopUpButton()->currentData().toLongLong(), 10);
}

TEST_F(SenderInspectors, SeveralSendersEntryDoesNotShiftTheChoice)
{
    bindBook({0, 1});
    // Contacts with the senders 0 and 2 disagree, which puts the entry with tag -999 at the top
    // and makes it the current one.
    contact(0)->setSenderNumber(0);
    contact(1)->setSenderNumber(2);
    auto *pane = qobject_cast<KTDESenderPostalCodeInspectorController *>(select({code.get()}));
    ASSERT_TRUE(pane);
    QComboBox *popup = pane->senderPopUp();
    ASSERT_EQ(popup->itemData(0).toLongLong(), -999);
    EXPECT_EQ(popup->currentData().toLongLong(), -999);
    // The entry of sender 1 is third in the list; its tag is what counts.
    choose(popup, 1);
    EXPECT_EQ(contact(0)->senderNumber().toLongLong(), 1);
    EXPECT_EQ(contact(1)->senderNumber().toLongLong(), 1);
    EXPECT_EQ(code->senderID(), 0); // every contact has its own: the design keeps its sender
    // The several-senders entry changes nothing.
    contact(1)->setSenderNumber(3);
    // The contact was changed directly, so the pane is refreshed by hand. With 1 and 3 the
    // contacts disagree again, and the -999 entry is there to be chosen.
    pane->updateView();
    choose(popup, -999);
    EXPECT_EQ(contact(0)->senderNumber().toLongLong(), 1);
    EXPECT_EQ(contact(1)->senderNumber().toLongLong(), 3);
}

TEST_F(SenderInspectors, ContactsWithoutOwnSenderChangeTheDesign)
{
    bindBook({0, 1});
    contact(0)->setAsBlankSender();
    contact(1)->setSenderNumber(3);
    auto *pane = qobject_cast<KTDESenderPostalCodeInspectorController *>(select({code.get()}));
    ASSERT_TRUE(pane);
    // One selected contact without a sender of its own is enough for the choice to reach the
    // design. Both sender items change to 1, and the contact that had sender 3 is moved to 1 as
    // well.
    choose(pane->senderPopUp(), 1);
    EXPECT_EQ(code->senderID(), 1);
    EXPECT_EQ(block->senderID(), 1);
    EXPECT_EQ(contact(1)->senderNumber().toLongLong(), 1);
}

TEST_F(SenderInspectors, BlockStyleRules)
{
    auto *pane = qobject_cast<KTDESenderInspectorController *>(select({block.get()}));
    ASSERT_TRUE(pane);
    using S = KTDESenderInspectorController;
    KTDEOptionControls *style = pane->styleControls();
    pane->setStyleOption(S::PostCodePlaced, 0); // new blocks leave the postcode to its own item
    // Vertical block with the two-row form: no postal mark.
    pane->setStyleOption(S::Vertical, 1);
    // Form 1 is the two-row form, which is allowed because the block was made vertical just
    // before.
    pane->setStyleOption(S::PostCodeType, 1);
    EXPECT_EQ(block->setting(QStringLiteral("postCodeType")).toLongLong(), 1);
    EXPECT_FALSE(style->checkBox(S::PostCodeMark)->isEnabled());
    EXPECT_TRUE(style->group(S::PostCodeType)->button(1)->isEnabled());
    // Horizontal writing has no two-row form.
    style->group(S::Vertical)->button(0)->click();
    EXPECT_FALSE(block->isVertical());
    EXPECT_EQ(block->setting(QStringLiteral("postCodeType")).toLongLong(), 0);
    EXPECT_TRUE(style->checkBox(S::PostCodeMark)->isEnabled());
    EXPECT_FALSE(style->group(S::PostCodeType)->button(1)->isEnabled());
    EXPECT_TRUE(style->checkBox(S::PostCodePlacedAboveAddress)->isEnabled());
    // A postcode placed outside the block: its form and mark are not the block's.
    vp::UndoManager *um = design->undoManager();
    um->removeAllActions();
    // The mark was enabled a moment ago by the horizontal one-row form. Placing the postcode
    // elsewhere disables it all the same, so both conditions have to hold for it.
    style->group(S::PostCodePlaced)->button(1)->click();
    EXPECT_TRUE(block->setting(QStringLiteral("isPostCodePlaced")).toBool());
    EXPECT_FALSE(style->checkBox(S::PostCodeMark)->isEnabled());
    EXPECT_FALSE(style->checkBox(S::PostCodePlacedAboveAddress)->isEnabled());
    EXPECT_EQ(um->undoActionName(), undoName("Set Property"));
    um->undo();
    EXPECT_FALSE(block->setting(QStringLiteral("isPostCodePlaced")).toBool());
    // The pane has to follow the undo too, not just the block.
    EXPECT_EQ(style->group(S::PostCodePlaced)->shownValue(), 0);
    // The address notation of the block.
    pane->addressControls()->group(KTDEAddressOptions::ConvertHyphenType)->button(2)->click();
    EXPECT_EQ(block->setting(QStringLiteral("addressConvertHyphen")).toLongLong(), 2);
}

TEST_F(SenderInspectors, MixedSenderItemsShareOnePopup)
{
    // Changes the postal code item alone. Setting it to 2 further down leaves the block at 1,
    // while a choice in the pop-up moves both.
    code->setTargetSenderID(1);
    block->setSenderID(1);
    auto *inspector =
        qobject_cast<KTDEMultipleTypesSenderInspectorController *>(select({block.get(), code.get()}));
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->senderPopUpButton()->currentData().toLongLong(), 1);
    code->setTargetSenderID(2);
    // When the items disagree this pop-up shows no entry at all; there is no several-senders entry
    // as with differing contacts.
    EXPECT_EQ(inspector->senderPopUpButton()->currentIndex(), -1);
    vp::UndoManager *um = design->undoManager();
    um->removeAllActions();
    choose(inspector->senderPopUpButton(), 11);
    EXPECT_EQ(code->senderID(), 11);
    EXPECT_EQ(block->senderID(), 11);
    EXPECT_EQ(um->undoActionName(), undoName("Set Sender"));
    // One step covers both items, and the undo gives each its own former sender, 2 and 1, not a
    // common one.
    um->undo();
    EXPECT_EQ(code->senderID(), 2);
    EXPECT_EQ(block->senderID(), 1);
}

TEST_F(SenderInspectors, EachPartHasItsOwnFontSizeAndColour)
{
    KTDESenderInspectorController *pane = blockPane();
    ASSERT_TRUE(pane);
    using F = KTDESenderFontControls;
    F *fonts = pane->fontControls();
    vp::UndoManager *um = design->undoManager();
    // Kept to show that a change to the address part does not spill over to the postcode.
    const QString postCodeFont = block->partFontName(F::PostCode);
    // The address part alone takes the family.
    um->removeAllActions();
    // The test accepts either Gothic family, so it checks for the word in the font name and not
    // for an exact name.
    pickFamily(fonts->familyPopUp(F::Address), "IPAゴシック", "Gothic");
    EXPECT_TRUE(block->partFontName(F::Address).contains(QStringLiteral("Gothic"))) << block->partFontName(F::Address).toStdString();
    EXPECT_EQ(block->partFontName(F::PostCode), postCodeFont);
    EXPECT_FALSE(block->partFontName(F::Name).contains(QStringLiteral("Gothic")));
    EXPECT_EQ(um->undoActionName(), undoName("Set Font"));
    um->undo();
    EXPECT_FALSE(block->partFontName(F::Address).contains(QStringLiteral("Gothic")));
    // Sizes: the slider is the part's percentage; the step has no name.
    um->removeAllActions();
    // The value is set from code and sizeChanged is then called for the same part. The name part
    // must end at 120 percent and the address stay at 100.
    fonts->sizeSlider(F::Name)->setValue(120);
    fonts->sizeChanged(F::Name);
    EXPECT_EQ(block->partDetailSize(F::Name), 120);
    EXPECT_EQ(block->partDetailSize(F::Address), 100);
    EXPECT_TRUE(um->canUndo());
    // The undo has to reach the slider as well as the block, or the two would show different
    // sizes.
    um->undo();
    EXPECT_EQ(block->partDetailSize(F::Name), 100);
    EXPECT_EQ(fonts->sizeSlider(F::Name)->value(), 100);
    // Colours.
    fonts->colorWell(F::Contact)->setColor(Qt::red);
    EXPECT_EQ(block->partFontColor(F::Contact).toQColor(), QColor(Qt::red));
    // The name keeps black, so the red went to the contact part alone.
    EXPECT_EQ(block->partFontColor(F::Name).toQColor(), QColor(Qt::black));
    EXPECT_EQ(um->undoActionName(), undoName("Set Font Color"));
}

TEST_F(SenderInspectors, OneFontForAllPartsFollowsThePostcode)
{
    KTDESenderInspectorController *pane = blockPane();
    ASSERT_TRUE(pane);
    using F = KTDESenderFontControls;
    F *fonts = pane->fontControls();
    pickFamily(fonts->familyPopUp(F::PostCode), "IPAゴシック", "Gothic");
    const QString gothic = block->partFontName(F::PostCode);
    // A precondition: if the address already had the postcode's font, the copying checked below
    // could not be told from no change.
    ASSERT_NE(block->partFontName(F::Address), gothic);
    vp::UndoManager *um = design->undoManager();
    um->removeAllActions();
    fonts->sameFontBox()->click();
    EXPECT_TRUE(block->setting(QStringLiteral("isAllFontAttribute")).toBool());
    // Starts at the address because the postcode is the source the others copy from. The parts are
    // walked as integers, so Address must remain the first part after the postcode and PartCount
    // the end of the enum.
    for (int p = F::Address; p < F::PartCount; ++p) {
        EXPECT_EQ(block->partFontName(p), gothic) << p;
        EXPECT_FALSE(fonts->familyPopUp(F::Part(p))->isEnabled()) << p;
        EXPECT_FALSE(fonts->facePopUp(F::Part(p))->isEnabled()) << p;
    }
    // With one font for the whole block the postcode's pop-up is the place to change it, so it
    // stays usable while the others are disabled.
    EXPECT_TRUE(fonts->familyPopUp(F::PostCode)->isEnabled());
    EXPECT_EQ(um->undoActionName(), undoName("Set Property"));
    // The postcode's family now goes to every part.
    pickFamily(fonts->familyPopUp(F::PostCode), "IPA明朝", "Mincho");
    const QString mincho = block->partFontName(F::PostCode);
    // Makes sure the second pick really changed the postcode's font; otherwise the loop below
    // would pass with the old one.
    EXPECT_NE(mincho, gothic);
    for (int p = F::Address; p < F::PartCount; ++p)
        EXPECT_EQ(block->partFontName(p), mincho) << p;
    // Off again: the parts' pop-ups can be used.
    fonts->sameFontBox()->click();
    EXPECT_FALSE(block->setting(QStringLiteral("isAllFontAttribute")).toBool());
    EXPECT_TRUE(fonts->familyPopUp(F::Name)->isEnabled());
}

TEST_F(SenderInspectors, CompanyThresholdField)
{
    KTDESenderInspectorController *pane = blockPane();
    ASSERT_TRUE(pane);
    const QString key = QStringLiteral("organizationNameThreshold");
    QLineEdit *field = pane->companyNormalitySize();
    QSpinBox *stepper = pane->companyNormalitySizeStepper();
    // Only while company types are abbreviated.
    EXPECT_FALSE(field->isEnabled());
    pane->nameControls()->group(KTDENameOptions::CompanyNameConvertType)->button(1)->click();
    ASSERT_TRUE(block->setting(QStringLiteral("isOrganizationNameConvert")).toBool());
    EXPECT_TRUE(field->isEnabled());
    EXPECT_TRUE(stepper->isEnabled());
    vp::UndoManager *um = design->undoManager();
    // The rows run in order on one block, and each starts from the value the row before it left.
    // The flag newStep tells whether the entry should record an undo step.
    struct Case {
        const char *typed;
        qint64 stored;
        const char *shown;
        bool newStep;
    };
    // A step is recorded just when the stored number changes: the second 12 finds 12 already
    // there, and the 0 after abc finds 0. Text without a leading number counts as 0, 7文字 as 7,
    // full-width digits as ordinary ones, and 150 is cut to 99.
    const Case cases[] = {
        {"12", 12, "12", true},   {"12", 12, "12", false}, {"abc", 0, "0", true}, {"0", 0, "0", false},
        {"１５", 15, "15", true}, {"150", 99, "99", true}, {"7文字", 7, "7", true},
    };
    for (const Case &c : cases) {
        um->removeAllActions();
        commit(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(block->setting(key).toLongLong(), c.stored) << c.typed;
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(um->canUndo(), c.newStep) << c.typed;
        if (c.newStep) {
            EXPECT_EQ(um->undoActionName(), undoName("Set Property")) << c.typed;
        }
    }
    // The stepper writes to the same setting as the field. Its undo returns to 7, the value left
    // by the last row of the table.
    stepper->setValue(30);
    EXPECT_EQ(block->setting(key).toLongLong(), 30);
    EXPECT_EQ(field->text(), QStringLiteral("30"));
    um->undo();
    EXPECT_EQ(block->setting(key).toLongLong(), 7);
    EXPECT_EQ(field->text(), QStringLiteral("7"));
}

TEST_F(SenderInspectors, ContactTitlesOfTheChosenSender)
{
    // These calls return values, not references. The changed map has to be put back in the list,
    // and the list back in the defaults, before the pane can see the new titles.
    QVariantList senders = vp::UserDefaults::standard().arrayForKey(QStringLiteral("KTSenders"));
    QVariantMap third = senders.at(3).toMap();
    // Titles 1 and 3 are given and 2 and 4 left out, so that a stored title and the usual one are
    // both tested within one sender.
    third.insert(QStringLiteral("Contact1Title"), QStringLiteral("自宅"));
    third.insert(QStringLiteral("Contact3Title"), QStringLiteral("メール"));
    senders[3] = third;
    vp::UserDefaults::standard().setObject(senders, QStringLiteral("KTSenders"));
    KTDESenderInspectorController *pane = blockPane();
    ASSERT_TRUE(pane);
    // Sender 0 is current and has no titles of its own, so the four usual ones appear.
    const QStringList usual = {QStringLiteral("電話"), QStringLiteral("ファクス"), QStringLiteral("E-mail"),
                               QStringLiteral("携帯電話")};
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(pane->contactTitleLabel(line)->text(), usual.at(line)) << line;
    choose(pane->senderPopUpButton(), 3);
    const QStringList own = {QStringLiteral("自宅"), QStringLiteral("ファクス"), QStringLiteral("メール"),
                             QStringLiteral("携帯電話")};
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(pane->contactTitleLabel(line)->text(), own.at(line)) << line;
}

TEST_F(SenderInspectors, OwnSenderBoxFollowsTheSelectedContacts)
{
    {
        // Kept in a scope of its own, because bindBook replaces the window and this pane must not
        // be used afterwards.
        KTDESenderInspectorController *pane = blockPane();
        ASSERT_TRUE(pane);
        EXPECT_FALSE(pane->individualSender()->isEnabled()); // no address book bound
    }
    // The box hands out the default sender, so a number other than 0 is set here to tell it from
    // an unset value.
    vp::UserDefaults::standard().setInteger(2, QStringLiteral("KTDefaultSender"));
    bindBook({0, 1});
    contact(0)->setAsBlankSender();
    contact(1)->setAsBlankSender();
    KTDESenderInspectorController *pane = blockPane();
    ASSERT_TRUE(pane);
    QCheckBox *box = pane->individualSender();
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    // Off: every selected contact gets the default sender.
    box->click();
    EXPECT_EQ(contact(0)->senderNumber().toLongLong(), 2);
    EXPECT_EQ(contact(1)->senderNumber().toLongLong(), 2);
    EXPECT_EQ(box->checkState(), Qt::Checked);
    // Mixed: the rest get it too.
    contact(1)->setAsBlankSender();
    // The contact was changed behind the pane's back, so the box is brought up to date by hand.
    // One contact with sender 2 and one without give the mixed state.
    pane->updateView();
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    // A click on the mixed box completes the setting and does not clear it: contact 1 gets the
    // default sender 2.
    box->click();
    EXPECT_EQ(contact(1)->senderNumber().toLongLong(), 2);
    // On: every one loses its own.
    pane->updateView();
    ASSERT_EQ(box->checkState(), Qt::Checked);
    box->click();
    // Clearing the box takes the contact's own sender away altogether; it is not replaced by the
    // default number.
    EXPECT_FALSE(contact(0)->hasIndivisualSender());
    EXPECT_FALSE(contact(1)->hasIndivisualSender());
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
}

TEST_F(SenderInspectors, EditButtonOpensTheSenderOfTheChosenEntry)
{
    // What the settings window is asked to show.
    QVariant asked;
    // Counted separately because an invalid value alone could not tell a request without a sender
    // from no request at all.
    int calls = 0;
    vp::CommandHandlers settings;
    settings.add(
        QStringLiteral("editSenderSetting:"),
        [&](QAction *a) {
            ++calls;
            // The sender's number travels as the action's data. A missing action is recorded as an
            // invalid value.
            asked = a ? a->data() : QVariant();
        },
        vp::CommandHandlers::Validate());
    // The router is shared and keeps the address of a local object, so the target is taken out
    // again at the end of the test.
    vp::CommandRouter::shared().addApplicationTarget(&settings);
    bindBook({0, 1});
    contact(0)->setSenderNumber(0);
    contact(1)->setSenderNumber(2);
    auto *pane = qobject_cast<KTDESenderInspectorController *>(select({block.get()}));
    ASSERT_TRUE(pane);
    QComboBox *popup = pane->senderPopUpButton();
    ASSERT_EQ(popup->itemData(0).toLongLong(), -999);
    auto *edit = pane->findChild<QPushButton *>(QStringLiteral("senderEditButton"));
    ASSERT_TRUE(edit);
    // The entry of sender 5 is sixth in the list, after the several-senders entry.
    popup->setCurrentIndex(popup->findData(5));
    // Position 6 holds tag 5, so a button that passed on the position would open the wrong sender.
    ASSERT_EQ(popup->currentIndex(), 6);
    edit->click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(asked.toLongLong(), 5);
    // The several-senders entry names no sender.
    popup->setCurrentIndex(0);
    edit->click();
    EXPECT_EQ(calls, 2);
    // The tag -999 must not be passed on as if it were a sender's number. The command is still
    // sent, but without data.
    EXPECT_FALSE(asked.isValid());
    vp::CommandRouter::shared().removeApplicationTarget(&settings);
}

// Families whose names differ only inside (Sans, Serif, Sans Mono) or at the
// end (JP, KR) read apart in the closed pop-ups and whole in the open menu,
// at the window's default size and at its minimum.
TEST_F(SenderInspectors, FamilyNamesReadApartInTheFontPopUps)
{
    QMainWindow *w = window->window();
    // The window is shown because the widths compared below come from its real layout.
    w->show();
    KTDESenderInspectorController *pane = blockPane();
    ASSERT_TRUE(pane);
    using F = KTDESenderFontControls;
    FontPopUpButton *family = pane->fontControls()->familyPopUp(F::Address);
    QStringList noto;
    // Gathers the installed families whose names share a beginning and so are hard to tell apart
    // when shortened.
    for (int i = 0; i < family->count(); ++i)
        if (family->itemText(i).startsWith(QStringLiteral("Noto ")))
            noto << family->itemText(i);
    ASSERT_GE(noto.size(), 3) << "the Noto CJK families are installed";
    // Both sizes go through the same checks, since a narrower window can leave less room for the
    // closed pop-up.
    for (const QSize size : {QSize(900, 582), w->minimumSize()}) {
        w->resize(size);
        QCoreApplication::processEvents();
        QStringList shown;
        for (const QString &title : noto) {
            family->setCurrentIndex(family->findText(title));
            shown << family->shownTitle();
            // The shortened title has to fit the pop-up's width in the pop-up's own font.
            EXPECT_LE(family->fontMetrics().horizontalAdvance(shown.last()), family->width()) << title.toStdString();
        }
        // A set drops duplicates, so if two families were shortened to the same text it would hold
        // fewer entries than the list.
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), noto.size()) << shown.join(u'|').toStdString();

        family->showPopup();
        int widest = 0;
        // Entries are measured in the font stored with them and not in the pop-up's, because the
        // width of a name depends on its typeface.
        for (int i = 0; i < family->count(); ++i)
            widest = std::max(widest, QFontMetrics(family->itemData(i, Qt::FontRole).value<QFont>())
                                          .horizontalAdvance(family->itemText(i)));
        // The open list may be wider than the closed pop-up; it must be at least as wide as its
        // longest entry, so that no name is cut.
        EXPECT_GE(family->view()->viewport()->width(), widest) << size.width();
        // Closed before the next resize, so that the list is opened and laid out anew for each
        // window size.
        family->hidePopup();
    }
    w->hide();
}
