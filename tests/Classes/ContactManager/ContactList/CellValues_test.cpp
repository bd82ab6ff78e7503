// Cell values by column identifier and the write-back of in-place edits,
// each edit with undo returning the stored value.
#include "ListTestBook.h"

#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"

#include "KTCMContactListCellValues.h"
#include "KTCMContactListColumns.h"
#include "KTCMContactListOperationHelper.h"

#include "HistoryItem.h"
#include "PhoneItem.h"
#include "KTCMShownItemLists.h"

#include <gtest/gtest.h>

namespace {

using Cells = KTCMContactListCellValues;

// The fixture holds one contact whose default print location is 会社, and the tests send edits to it
// through the cell value functions by column identifier. An edit runs inside its own undo group,
// so one undo takes back exactly one edit. Results are read either as the cell shows them, through
// objectValue, displayText and comboEntries, or as stored, through valueForKey on the contact or
// its related phone object. The difference between the two matters where a column such as
// phoneItems stands for a field of the default location.
struct CellBook : ListTestBook {
    KTCMCellContext ctx;
    ContactXMLItem *contact = nullptr;
    CellBook()
    {
        contact = KTCMContactDefaults::newRecord(context.get(), 0);
        // With 会社 as the default location, columns without a location in their name, such as
        // postCode or phoneItems, lead to the office fields. Several tests below count on this.
        contact->setValueForKey(u"会社"_qs, u"defaultPrintTargetLocation"_qs);
        // The setup's changes are processed before undo recording starts, so undoing the first
        // edit gives back the prepared contact instead of taking its creation apart.
        context->processPendingChanges();
        recordUndo();
    }
    // One edit in its own undo group; true when it changed the contact.
    bool edit(const QString &id, const QVariant &v, bool typed = true, QString *error = nullptr)
    {
        undo.beginUndoGrouping();
        // The typed flag decides how the value is read for a combo column: true takes it as
        // entered text, false as a position in the list of entries.
        const bool changed = Cells::setObjectValue(contact, id, v, ctx, typed, error);
        undo.endUndoGrouping();
        return changed;
    }
};

TEST(CellValues, ColumnVocabularyFigures)
{
    struct Case {
        const char *id;
        KTCMCellKind kind;
        bool editable;
        int max;
        int width;
    };
    // A max of 0 does not mean that the cell takes no text, since _compName_1 and giftAmount are
    // editable with 0. The last row shows the answer for an identifier that is not known: an
    // editable text column 30 wide. Being editable here does not make it writable, as
    // setObjectValue refuses an unknown identifier further down.
    const Case cases[] = {{"index", KTCMCellKind::ReadOnlyText, false, 0, 70},
                          {"checkMark", KTCMCellKind::StarCheckBox, false, 0, 18},
                          {"printStatus", KTCMCellKind::PrintStatus, false, 0, 90},
                          {"lastName", KTCMCellKind::Text, true, 15, 48},
                          {"honorificName", KTCMCellKind::Text, true, 6, 30},
                          {"officePostCode", KTCMCellKind::PostCode, true, 13, 98},
                          {"etcAddressLine1", KTCMCellKind::AddressLine1, true, 40, 280},
                          {"homePhoneItems", KTCMCellKind::Combo, true, 30, 156},
                          {"eMailItems", KTCMCellKind::Combo, true, 120, 280},
                          {"rirekiNowMyCardNY", KTCMCellKind::LegacyMark, false, 0, 108},
                          {"rireki2YourMemo", KTCMCellKind::Text, true, 30, 108},
                          {"_compName_1", KTCMCellKind::Text, true, 0, 30},
                          {"giftAmount", KTCMCellKind::History, true, 0, 90},
                          {"somethingElse", KTCMCellKind::Text, true, 0, 30}};
    for (const Case &c : cases) {
        const KTCMColumnInfo info = KTCMContactListColumns::columnInfo(QString::fromLatin1(c.id));
        EXPECT_EQ(info.kind, c.kind) << c.id;
        EXPECT_EQ(info.editable, c.editable) << c.id;
        EXPECT_EQ(info.maxLength, c.max) << c.id;
        EXPECT_EQ(info.defaultWidth, c.width) << c.id;
    }
    // Both lists begin with an empty title, so position 0 shows no mark. The number of marks after
    // it depends on the column: two here, one for rireki1MyCardHS.
    EXPECT_EQ(KTCMContactListColumns::legacyMarkTitles(u"rirekiNowYourCardNY"_qs),
              (QStringList {u""_qs, u"受"_qs, u"喪"_qs}));
    EXPECT_EQ(KTCMContactListColumns::legacyMarkTitles(u"rireki1MyCardHS"_qs), (QStringList {u""_qs, u"出"_qs}));
    EXPECT_TRUE(KTCMContactListColumns::isColumnIsApplyKeyScriptRoman(u"homeFax"_qs));
    EXPECT_TRUE(KTCMContactListColumns::isColumnIsApplyKeyScriptRoman(u"giftAmount"_qs));
    EXPECT_FALSE(KTCMContactListColumns::isColumnIsApplyKeyScriptRoman(u"memoLine1"_qs));
}

TEST(CellValues, DefaultLocationAndSlots)
{
    CellBook b;
    vp::ManagedObject *phone = b.contact->toOne(u"officePhoneItems"_qs);
    // Slot 1 stays empty on purpose: the cell has to show the first filled slot, here slot 2, and
    // not simply id1.
    phone->setValueForKey(u"03-2222"_qs, u"id2"_qs);
    b.contact->setValueForKey(u"大阪府大阪市北区"_qs, u"officeAddressLine2"_qs);
    EXPECT_EQ(Cells::objectValue(b.contact, u"phoneItems"_qs, b.ctx).toString(), u"03-2222"_qs);
    EXPECT_EQ(Cells::objectValue(b.contact, u"addressLine2"_qs, b.ctx).toString(), u"大阪府大阪市北区"_qs);
    EXPECT_EQ(Cells::objectValue(b.contact, u"defaultPrintTargetLocation"_qs, b.ctx).toInt(), 1);
    b.contact->setValueForKey(u"別荘"_qs, u"defaultPrintTargetLocation"_qs);
    // The office number and address are still stored at this point. The columns follow the
    // location now set and give an invalid value instead of falling back to the office.
    EXPECT_FALSE(Cells::objectValue(b.contact, u"phoneItems"_qs, b.ctx).isValid());
    EXPECT_FALSE(Cells::objectValue(b.contact, u"addressLine2"_qs, b.ctx).isValid());
    EXPECT_EQ(Cells::objectValue(b.contact, u"defaultPrintTargetLocation"_qs, b.ctx).toInt(), 2);
    b.contact->setValueForKey(true, u"checkMark"_qs);
    EXPECT_EQ(Cells::displayText(b.contact, u"checkMark"_qs, b.ctx), u"✓"_qs);
    b.contact->setValueForKey(false, u"checkMark"_qs);
    EXPECT_EQ(Cells::displayText(b.contact, u"checkMark"_qs, b.ctx), u""_qs);
    // This is the stored number, not the one the cell hands over on an edit: in the table of the
    // next test an input of 2 is stored as 3.
    b.contact->setValueForKey(2, u"printStatus"_qs);
    EXPECT_EQ(Cells::displayText(b.contact, u"printStatus"_qs, b.ctx), u"印刷しない"_qs);
}

TEST(CellValues, EditsPerColumnWithUndo)
{
    CellBook b;
    struct Case {
        QString id;
        QVariant typed;
        QString key;     // where the value lands
        QVariant stored; // what is stored
    };
    // The order of the rows matters, because each edit is redone at the end and stays in the
    // contact. The postCode and addressLine1 rows need 会社 as the default location, so they must
    // come before the row that changes it to 自宅. The typed last name has 16 characters and is cut
    // to the column's limit of 15. Full-width digits become ASCII, and both the full-width minus
    // and the long vowel mark become a hyphen. For bloodType the position is turned into its
    // title: 1 is stored as B.
    const QList<Case> cases = {
        {u"lastName"_qs, u"山田太郎花子一二三四五六七八九十"_qs, u"lastName"_qs, u"山田太郎花子一二三四五六七八九"_qs},
        {u"officePostCode"_qs, u"１００－０００５"_qs, u"officePostCode"_qs, u"100-0005"_qs},
        {u"postCode"_qs, u"５３０ー０００１"_qs, u"officePostCode"_qs, u"530-0001"_qs},
        {u"addressLine1"_qs, u"東京都千代田区"_qs, u"officeAddressLine1"_qs, u"東京都千代田区"_qs},
        {u"printStatus"_qs, 2, u"printStatus"_qs, 3},
        {u"bloodType"_qs, 1, u"bloodType"_qs, u"B"_qs},
        {u"bloodType"_qs, 4, u"bloodType"_qs, u"選択なし"_qs},
        {u"defaultPrintTargetLocation"_qs, 0, u"defaultPrintTargetLocation"_qs, u"自宅"_qs},
        {u"checkMark"_qs, true, u"checkMark"_qs, true},
        {u"memoLine3"_qs, u"メモ"_qs, u"memoLine3"_qs, u"メモ"_qs},
    };
    for (const Case &c : cases) {
        // The value is read by its storage key, which can differ from the column: postCode lands
        // in officePostCode.
        const QVariant before = b.contact->valueForKey(c.key);
        ASSERT_TRUE(b.edit(c.id, c.typed)) << c.id.toStdString();
        EXPECT_EQ(b.contact->valueForKey(c.key).toString(), c.stored.toString()) << c.id.toStdString();
        // This refused edit still opens and closes an undo group. The undo below must take back
        // the first edit, so an empty group may not count as a step of its own.
        EXPECT_FALSE(b.edit(c.id, c.typed)) << "the same value again writes nothing: " << c.id.toStdString();
        b.undo.undo();
        EXPECT_EQ(b.contact->valueForKey(c.key), before) << c.id.toStdString();
        b.undo.redo();
        EXPECT_EQ(b.contact->valueForKey(c.key).toString(), c.stored.toString());
    }
    // An empty text into a field never set writes nothing.
    EXPECT_FALSE(b.edit(u"hobby"_qs, u""_qs));
    EXPECT_FALSE(b.edit(u"unknownIdentifier"_qs, u"x"_qs));
}

TEST(CellValues, UnreadableDateIsRefusedAndTheStoredDateKept)
{
    CellBook b;
    ASSERT_TRUE(b.edit(u"dateOfBirth"_qs, u"1980/02/29"_qs));
    const QDateTime stored = b.contact->dateOfBirth();
    // The field holds a point in time, so the day is compared in local time; in another time zone
    // the same moment can fall on the neighbouring date.
    EXPECT_EQ(stored.toLocalTime().date(), QDate(1980, 2, 29));
    QString error;
    EXPECT_FALSE(b.edit(u"dateOfBirth"_qs, u"あした"_qs, true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(b.contact->dateOfBirth(), stored);
    EXPECT_FALSE(b.edit(u"dateOfBirth"_qs, u"1981/02/29"_qs, true, &error)) << "no such day";
    // Full-width digits and dashes are read as a date too, not just the ASCII form with slashes.
    EXPECT_TRUE(b.edit(u"dateOfBirth"_qs, u"１９９０－０１－０２"_qs));
    EXPECT_EQ(b.contact->dateOfBirth().toLocalTime().date(), QDate(1990, 1, 2));
    EXPECT_TRUE(b.edit(u"dateOfBirth"_qs, u""_qs)) << "an empty cell clears the date";
    EXPECT_FALSE(b.contact->dateOfBirth().isValid());
}

TEST(CellValues, ComboEntryMovesItsOwnSlotFirst)
{
    CellBook b;
    vp::ManagedObject *phone = b.contact->toOne(u"homePhoneItems"_qs);
    // Slot 2 is empty: the combo lists slots 1, 3, 4.
    phone->setValueForKey(u"A"_qs, u"id1"_qs);
    phone->setValueForKey(u"C"_qs, u"id3"_qs);
    phone->setValueForKey(u"D"_qs, u"id4"_qs);
    phone->setValueForKey(u"携帯"_qs, u"phoneDevice4"_qs);
    QList<int> slotNumbers;
    EXPECT_EQ(Cells::comboEntries(phone, &slotNumbers), (QStringList {u"A"_qs, u"C"_qs, u"D"_qs}));
    EXPECT_EQ(slotNumbers, (QList<int> {1, 3, 4}));
    // Position 2 is the third entry listed, D, which lives in slot 4 because the empty slot 2 is
    // skipped. D goes to slot 1 and takes its phoneDevice along. Slots 1 to 3 (A, empty, C) move
    // to 2 to 4, so the gap now sits in slot 3 and the combo lists D, A, C.
    ASSERT_TRUE(b.edit(u"homePhoneItems"_qs, 2, false));
    EXPECT_EQ(phone->valueForKey(u"id1"_qs).toString(), u"D"_qs);
    EXPECT_EQ(phone->valueForKey(u"phoneDevice1"_qs).toString(), u"携帯"_qs);
    EXPECT_EQ(phone->valueForKey(u"id2"_qs).toString(), u"A"_qs);
    EXPECT_EQ(Cells::comboEntries(phone), (QStringList {u"D"_qs, u"A"_qs, u"C"_qs}))
        << "the slots before it moved down by one";
    EXPECT_FALSE(b.edit(u"homePhoneItems"_qs, 0, false)) << "the first entry changes nothing";
    // Typing replaces the first slot.
    ASSERT_TRUE(b.edit(u"homePhoneItems"_qs, u"090-1111"_qs, true));
    EXPECT_EQ(Cells::objectValue(b.contact, u"homePhoneItems"_qs, b.ctx).toString(), u"090-1111"_qs);
}

TEST(CellValues, FaxGoesToTheFaxSlot)
{
    CellBook b;
    auto *phone = dynamic_cast<PhoneItem *>(b.contact->toOne(u"officePhoneItems"_qs));
    ASSERT_NE(phone, nullptr);
    phone->setValueForKey(u"03-1"_qs, u"id1"_qs);
    // The column defaultFax resolves to the office through the default location. The number must
    // reach the fax field and leave the ordinary number in id1 alone.
    ASSERT_TRUE(b.edit(u"defaultFax"_qs, u"03-9999"_qs));
    EXPECT_EQ(b.contact->printLocation().officeFax(), u"03-9999"_qs);
    EXPECT_EQ(phone->valueForKey(u"id1"_qs).toString(), u"03-1"_qs);
    ASSERT_TRUE(b.edit(u"officeFax"_qs, u"03-8888"_qs));
    EXPECT_EQ(b.contact->printLocation().officeFax(), u"03-8888"_qs);
}

} // namespace

namespace {

TEST(CellValues, ATypedSlotValueShowsItsKindOnTheCard)
{
    CellBook b;
    // The home tab, number 0, starts with the phone kind alone, so that a url kind found there
    // later can only come from the edit.
    KTCMShownItemLists::setTmpDisplayAddressItemList(b.contact, 0, {u"phone"_qs});
    ASSERT_FALSE(KTCMShownItemLists::tmpDisplayAddressItemList(b.contact, 0).contains(u"url"_qs));
    ASSERT_TRUE(b.edit(u"homeUrlItems"_qs, u"https://example.jp/"_qs));
    EXPECT_TRUE(KTCMShownItemLists::tmpDisplayAddressItemList(b.contact, 0).contains(u"url"_qs));
    // The default-location column adds it to that location's tab (会社 here).
    ASSERT_TRUE(b.edit(u"eMailItems"_qs, u"taro@example.jp"_qs));
    EXPECT_TRUE(KTCMShownItemLists::tmpDisplayAddressItemList(b.contact, 1).contains(u"email"_qs));
    EXPECT_FALSE(KTCMShownItemLists::tmpDisplayAddressItemList(b.contact, 0).contains(u"email"_qs));
}

} // namespace
