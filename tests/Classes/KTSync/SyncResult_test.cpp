// The sync result record: its change rows, its keyed archive (round trip and
// archives written by Python's plistlib), and the book's stored copy, which a
// failed archive leaves as it was.
#include "Classes/KTSync/KTSyncResult.h"
#include "Classes/KTSync/KTSyncResultArchive.h"
#include "Classes/KTSync/KTSyncResultKeys.h"

#include "Accessors/ContactXMLItem.h"
#include "Accessors/SyncResult.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Contacts/ContactsLabels.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QString t(const char *s)
{
    return QString::fromUtf8(s);
}

TEST(KTSyncResult, FieldRowsCompareFoldedForms)
{
    // nullptr stands for a null QString and "" for an empty one, so the sixth row shows that going
    // from empty to null is no change. The rows before it differ only in case, outer spaces,
    // width, small kana or the kind of kana.
    const struct {
        const char *before;
        const char *after;
        bool rows;
    } cases[] = {
        {"yamada", "YAMADA", false},
        {"  山田 ", "山田", false},
        {"ﾔﾏﾀﾞ", "ヤマダ", false},
        {"ジョウ", "じよう", false},
        {"はなこ", "ハナコ", false},
        {"", nullptr, false},
        {"山田", "山本", true},
        {nullptr, "山田", true},
    };
    for (const auto &c : cases) {
        QList<QStringList> rows;
        const QString before = c.before ? t(c.before) : QString(), after = c.after ? t(c.after) : QString();
        KTSyncResultChanges::updateUpdateList(rows, before, after, t("姓"));
        EXPECT_EQ(!rows.isEmpty(), c.rows) << (c.before ? c.before : "nil") << " / " << (c.after ? c.after : "nil");
        if (c.rows) {
            // One change takes two rows. The first carries the label and the old text, the second
            // an empty label and the new text, both as entered and not in the folded form used for
            // comparing.
            ASSERT_EQ(rows.size(), 2);
            EXPECT_EQ(rows.at(0), (QStringList{t("姓"), t("(更新前)") + before}));
            EXPECT_EQ(rows.at(1), (QStringList{QString(), t("(更新後)") + after}));
        }
    }
}

TEST(KTSyncResult, PostCodesIgnoreHyphensButShowThem)
{
    // The same list goes through all three calls. It is still empty after the second, so neither
    // the dropped hyphen nor the exchange of U+2212 for U+FF0D counted as a change; only the
    // different last digit adds rows.
    QList<QStringList> rows;
    KTSyncResultChanges::updateNumericUpdateList(rows, t("123-4567"), t("1234567"), t("自宅〒"));
    KTSyncResultChanges::updateNumericUpdateList(rows, t("123\u22124567"), t("123\uff0d4567"), t("自宅〒"));
    EXPECT_TRUE(rows.isEmpty());
    KTSyncResultChanges::updateNumericUpdateList(rows, t("123-4567"), t("123-4568"), t("自宅〒"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).at(1), t("(更新前)123-4567"));
    EXPECT_EQ(rows.at(1).at(1), t("(更新後)123-4568"));
    EXPECT_EQ(KTSyncResultChanges::removeHyphenCharacters(t("1-2\u00ad3\u20104\u20115\u20436\u22127\uff0d8")), t("12345678"));
    // Only full-width digits survive: the half-width 3 is dropped, not widened, together with the
    // postal mark and the hyphen.
    EXPECT_EQ(KTSyncResultChanges::zenkakuNumericCharacters(t("〒１２3-４")), t("１２４"));
}

TEST(KTSyncResult, BirthdaysUseTheCalendarYearAndDropTheOmittedYear)
{
    // The last days of December belong to the next week-based year: the rows
    // must still show the calendar year.
    const QDateTime december(QDate(2024, 12, 30), QTime(0, 0));
    // 2024-12-30 is the Monday of ISO week 1 of 2025, so a week-based year in the format would
    // print 2025-12-30.
    EXPECT_EQ(KTSyncResultChanges::birthdayText(december), t("2024-12-30"));
    // The year 1604 marks a birthday entered without a year, so only month and day are printed. An
    // invalid date gives an empty text.
    EXPECT_EQ(KTSyncResultChanges::birthdayText(QDateTime(QDate(1604, 12, 31), QTime(0, 0))), t("12-31"));
    EXPECT_EQ(KTSyncResultChanges::birthdayText(QDateTime()), QString(""));

    KTSyncResult r;
    r.setBeforeDateOfBirth(QDateTime(QDate(1604, 3, 15), QTime(0, 0)));
    r.setDateOfBirth(QDateTime(QDate(1980, 3, 15), QTime(0, 0)));
    // Month and day agree, but the texts "03-15" and "1980-03-15" differ, so gaining a year counts
    // as an update.
    r.changes().buildUpdateList(r, {});
    ASSERT_EQ(r.changes().updateList().size(), 2);
    EXPECT_EQ(r.changes().updateList().at(0), (QStringList{t("誕生日"), t("(更新前)03-15")}));
    EXPECT_EQ(r.changes().updateList().at(1).at(1), t("(更新後)1980-03-15"));
    EXPECT_TRUE(r.changes().isUpdate());
}

TEST(KTSyncResult, UpdateListOrderLabelsPhotoAndJoinedValues)
{
    KTSyncResult r;
    EXPECT_FALSE(r.changes().isUpdate());
    r.changes().buildUpdateList(r, {});
    EXPECT_TRUE(r.changes().updateList().isEmpty()); // no pictures at all: no photo row
    r.setBeforeValue(QStringLiteral("firstName"), t("花子"));
    r.setValue(QStringLiteral("firstName"), t("華子"));
    r.setValue(QStringLiteral("lastName"), t("山田"));
    r.setBeforeValue(QStringLiteral("departmentLine1"), t("営業部"));
    // An empty second line that is set still takes part in the join and leaves a trailing space,
    // "営業部 " against "営業部". The comparison ignores outer spaces, which is why no 部署 row appears
    // below although the label is given.
    r.setBeforeValue(QStringLiteral("departmentLine2"), t(""));
    r.setValue(QStringLiteral("departmentLine1"), t("営業部"));
    r.setValue(QStringLiteral("homeAddressLine1"), t("東京都"));
    r.setValue(QStringLiteral("homeAddressLine3"), t("1-1"));
    r.setImage(QByteArray("real picture"));
    KTSyncResultChanges::ItemLabels labels;
    labels.departmentLabel = t("部署");
    r.changes().buildUpdateList(r, labels);
    QStringList firstColumn;
    // The second row of each change has an empty first column, so collecting the filled ones gives
    // one label per change, in list order.
    for (const QStringList &row : r.changes().updateList())
        if (!row.at(0).isEmpty())
            firstColumn << row.at(0);
    // The order is that of buildUpdateList, not of the setters above: the first name was set
    // before the surname but is listed after it.
    EXPECT_EQ(firstColumn, (QStringList{t("姓"), t("名"), t("写真"), t("自宅住所")}));
    EXPECT_EQ(r.compName(), t("山田 華子"));
    // With no earlier surname the joined name has no leading space. The address lines below are
    // joined without a separator, and the unset second line adds nothing.
    EXPECT_EQ(r.beforeCompName(), t("花子"));
    EXPECT_EQ(r.departmentLine(), t("営業部"));
    EXPECT_EQ(r.beforeDepartmentLine(), t("営業部 "));
    EXPECT_EQ(r.homeAddressLine(), t("東京都1-1"));

    r.changes().addList().append({t("電話"), t("03"), QStringLiteral("ab")});
    EXPECT_TRUE(r.changes().isUpdate());
}

// Fills at least one field of each kind the archive handles and leaves others of the same kinds
// unset, so the round trip covers both. The earlier first name is set only to show that it does
// not come back.
KTSyncResultPtr fullResult()
{
    auto r = std::make_shared<KTSyncResult>();
    r->setAbUniqueId(QStringLiteral("AB-1"));
    r->setLastUpdate(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    // Each text is built from its own key, such as "firstNameの値", so two keys swapped in the
    // archive show up as a mismatch.
    for (const QString &k : KTSyncResultKeys::textKeys())
        r->setValue(k, k + t("の値"));
    r->setDateOfBirth(QDateTime(QDate(1980, 12, 31), QTime(0, 0), QTimeZone::utc()));
    // The length 12 is the byte 0x89 plus the 11 characters of "PNG picture"; the hex escape ends
    // at P, which is no hex digit. That byte cannot start a UTF-8 character, so a picture passed
    // through text would come back changed.
    r->setImage(QByteArray("\x89PNG picture", 12));
    r->setDictionary(QStringLiteral("homePhoneItems"), {{"id1", "03-1111"}, {"phoneDevice1", t("電話")}});
    r->setDictionary(QStringLiteral("jointNameItem"), {{"name1", t("太郎")}, {"isToPrint1", true}});
    vp::contacts::MultiValue phones;
    phones.add(QStringLiteral("090-1"), QString::fromUtf8(vp::contacts::PhoneMobileLabel));
    r->setMultiValue(QStringLiteral("phoneItemAddressBook"), phones);
    vp::contacts::MultiValue im;
    im.add(QVariantMap{{vp::contacts::InstantMessageServiceKey, "Skype"}, {vp::contacts::InstantMessageUsernameKey, "h"}},
           QString::fromUtf8(vp::contacts::WorkLabel));
    r->setMultiValue(QStringLiteral("instantMessageAddressBook"), im);
    r->setPairs(QStringLiteral("urlItemPairs"), {KTSyncItemPair(3, QStringLiteral("E-3"))});
    r->setOverflow(QStringLiteral("OverflowedSocialAddressBook"), {QStringLiteral("a"), QStringLiteral("b")});
    r->setBeforeValue(QStringLiteral("firstName"), t("前の名"));
    return r;
}

TEST(KTSyncResultArchive, RoundTripKeepsEveryArchivedFieldAndNoBeforeValues)
{
    auto original = fullResult();
    auto data = KTSyncResultArchive::archivedData({original});
    ASSERT_TRUE(data) << data.error().localizedDescription().toStdString();
    auto back = KTSyncResultArchive::resultsFromData(data.value());
    ASSERT_TRUE(back) << back.error().localizedDescription().toStdString();
    ASSERT_EQ(back->size(), 1);
    const KTSyncResult &r = *back->first();
    EXPECT_EQ(r.abUniqueId(), QStringLiteral("AB-1"));
    EXPECT_EQ(r.lastUpdate(), original->lastUpdate());
    for (const QString &k : KTSyncResultKeys::textKeys())
        EXPECT_EQ(r.value(k), original->value(k)) << k.toStdString();
    EXPECT_EQ(r.dateOfBirth(), original->dateOfBirth());
    EXPECT_EQ(r.image(), original->image());
    for (const QString &k : KTSyncResultKeys::dictionaryKeys())
        EXPECT_EQ(r.dictionary(k), original->dictionary(k)) << k.toStdString();
    for (const QString &k : KTSyncResultKeys::multiValueKeys()) {
        // The check guards the dereferences that follow. A multi-value never set on the original
        // comes back set but empty, hence the empty fallback for the expected value.
        ASSERT_TRUE(r.multiValue(k)) << k.toStdString(); // absent ones read back empty
        const auto want = original->multiValue(k).value_or(vp::contacts::MultiValue());
        ASSERT_EQ(r.multiValue(k)->count(), want.count()) << k.toStdString();
        for (int i = 0; i < want.count(); ++i) {
            EXPECT_EQ(r.multiValue(k)->at(i).value, want.at(i).value);
            EXPECT_EQ(r.multiValue(k)->at(i).label, want.at(i).label);
        }
    }
    EXPECT_EQ(r.pairs(QStringLiteral("urlItemPairs")), original->pairs(QStringLiteral("urlItemPairs")));
    EXPECT_FALSE(r.pairs(QStringLiteral("phoneItemPair"))); // unset pair lists stay unset
    for (const QString &k : KTSyncResultKeys::overflowKeys())
        EXPECT_EQ(r.overflow(k), original->overflow(k)) << k.toStdString();
    // The original holds 前の名 here, so a null text proves that earlier values are not written.
    EXPECT_TRUE(r.beforeValue(QStringLiteral("firstName")).isNull());
}

// The round trip would not notice a mistake made alike in writing and reading; archives from an
// independent writer do. The test needs python3 on the path, and the temporary directory is
// deleted with its files when dir goes out of scope.
TEST(KTSyncResultArchive, ArchivesWrittenByPlistlibDecode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(VP_SOURCE_DIR "/tests/Classes/KTSync/data/make_sync_archive.py"), dir.path()});
    // waitForFinished also returns false when the program could not be started, so the exit code
    // is read only after a real end.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QFile good(dir.filePath(QStringLiteral("good.archive")));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    auto results = KTSyncResultArchive::resultsFromData(good.readAll());
    ASSERT_TRUE(results) << results.error().localizedDescription().toStdString();
    ASSERT_EQ(results->size(), 2);
    const KTSyncResult &r = *results->at(0);
    EXPECT_EQ(r.abUniqueId(), QStringLiteral("AB-1"));
    EXPECT_EQ(r.value(QStringLiteral("firstName")), t("花子"));
    EXPECT_EQ(r.value(QStringLiteral("homePostCode")), t("100-0005"));
    EXPECT_EQ(r.lastUpdate(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    EXPECT_EQ(r.image(), QByteArray("\x89PNG picture"));
    EXPECT_EQ(r.dictionary(QStringLiteral("homePhoneItems")).value(QStringLiteral("phoneDevice1")).toString(), t("電話"));
    ASSERT_TRUE(r.multiValue(QStringLiteral("phoneItemAddressBook")));
    ASSERT_EQ(r.multiValue(QStringLiteral("phoneItemAddressBook"))->count(), 1);
    EXPECT_EQ(r.multiValue(QStringLiteral("phoneItemAddressBook"))->at(0).label,
              QString::fromUtf8(vp::contacts::PhoneMobileLabel));
    EXPECT_EQ(r.pairs(QStringLiteral("phoneItemPair")), (QList<KTSyncItemPair>{KTSyncItemPair(7, "ENTRY-1")}));
    EXPECT_EQ(r.overflow(QStringLiteral("overflowedPhoneNameAddressBook")), QSet<QString>{QStringLiteral("0311112222")});
    // The second result has no phone key: an empty multi-value, not an unset one.
    ASSERT_TRUE(results->at(1)->multiValue(QStringLiteral("phoneItemAddressBook")));
    EXPECT_TRUE(results->at(1)->multiValue(QStringLiteral("phoneItemAddressBook"))->isEmpty());

    QFile foreign(dir.filePath(QStringLiteral("foreign.archive")));
    ASSERT_TRUE(foreign.open(QIODevice::ReadOnly));
    EXPECT_FALSE(KTSyncResultArchive::resultsFromData(foreign.readAll()));
    // These bytes begin with the binary property list signature, so they have to be refused for
    // what follows it. Unusable data gives an error result, not an empty list.
    EXPECT_FALSE(KTSyncResultArchive::resultsFromData(QByteArray("bplist00 broken")));
}

TEST(KTSyncResultArchive, TheBookKeepsItsResultsWhenArchivingFails)
{
    auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    ASSERT_TRUE(model);
    vp::ManagedObjectContext ctx(model);
    // The context is new and holds no record, so the first call has to create one. The second call
    // must find that same object instead of adding another.
    SyncResult *record = SyncResult::syncResultInContext(&ctx);
    ASSERT_TRUE(record);
    EXPECT_EQ(SyncResult::syncResultInContext(&ctx), record); // one record per book

    // A result without its own id is written with the contact's stored one.
    auto *contact = ContactXMLItem::insertInManagedObjectContext(&ctx);
    contact->setAbUniqueId(QStringLiteral("STORED-ID"));
    auto first = std::make_shared<KTSyncResult>();
    first->setContactXMLItem(contact);
    vp::Error error;
    ASSERT_TRUE(KTSyncResultArchive::storeResults(record, {first}, &error));
    // Keeps the bytes of the successful store for the comparison after the failing one.
    // storeResults must therefore finish archiving before it touches the record.
    const QByteArray stored = record->syncResult();
    auto loaded = KTSyncResultArchive::loadResults(record);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 1);
    EXPECT_EQ(loaded->first()->abUniqueId(), QStringLiteral("STORED-ID"));

    // A value the archive cannot hold: the store fails, says so, and the
    // previous results stay.
    auto bad = std::make_shared<KTSyncResult>();
    vp::contacts::MultiValue odd;
    odd.add(QVariant(QUrl(QStringLiteral("https://example.jp/"))), QStringLiteral("x"));
    bad->setMultiValue(QStringLiteral("UrlItemsAddressBook"), odd);
    EXPECT_FALSE(KTSyncResultArchive::storeResults(record, {bad}, &error));
    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(record->syncResult(), stored);
}

} // namespace
