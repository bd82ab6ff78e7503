// Automatic readings: what the field editor captures from input-method
// sequences and typed keys, the keystroke runs, the list columns' limits and
// settings, and clearing a reading when its name is erased.
#include "KTCMAutoRubyTextView.h"
#include "KTTaggedStringBuffer.h"
#include "TypeText.h"

#include "ContactXMLItem.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QApplication *app()
{
    static int argc = 1;
    static char name[] = "AutoRuby_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return a;
}

// Sends what an input method sends: a preedit text, or a commit.
void preedit(QLineEdit &field, const QString &text)
{
    QInputMethodEvent e(text, {});
    QApplication::sendEvent(&field, &e);
}

void commit(QLineEdit &field, const QString &text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(&field, &e);
}

struct RecordingDelegate : KTCMAutoRubyDelegate {
    int emptied = 0;
    void autoRubyTextViewObjectDidBecomeEmpty(KTCMAutoRubyTextView *, QObject *) override { ++emptied; }
};

class AutoRuby : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VARNO_CONFIG_HOME", config.path().toUtf8());
        vp::UserDefaults::resetStandardUserDefaults();
        editor.setClient(&field, &field, &delegate);
    }
    QApplication *application = app();   // before the widgets
    QTemporaryDir config;
    QLineEdit field;
    RecordingDelegate delegate;
    KTCMAutoRubyTextView editor;
};

} // namespace

TEST_F(AutoRuby, KanaOfTheCompositionBecomeTheReadingOfTheCommittedName)
{
    // y a m a d a: the input method shows the kana, Space converts, Return commits.
    for (const char *kana : {"や", "やま", "やまだ"})
        preedit(field, QString::fromUtf8(kana));
    preedit(field, QStringLiteral("山田"));
    commit(field, QStringLiteral("山田"));
    EXPECT_EQ(field.text(), QStringLiteral("山田"));
    EXPECT_EQ(editor.buffer(), QStringLiteral("やまだ"));
    // A second word in the same edit adds its kana.
    preedit(field, QStringLiteral("たろう"));
    preedit(field, QStringLiteral("太郎"));
    commit(field, QStringLiteral("太郎"));
    EXPECT_EQ(editor.buffer(), QStringLiteral("やまだたろう"));
}

TEST_F(AutoRuby, DeletingAndCancellingInTheCompositionFollowItsKana)
{
    preedit(field, QStringLiteral("やまだ"));
    preedit(field, QStringLiteral("やま"));   // Backspace inside the input method
    commit(field, QStringLiteral("山"));
    EXPECT_EQ(editor.buffer(), QStringLiteral("やま"));
    // Escape: the composition is emptied without a commit; nothing is added.
    preedit(field, QStringLiteral("だ"));
    preedit(field, QString());
    EXPECT_FALSE(editor.preBuffer().has_value());
    EXPECT_EQ(editor.buffer(), QStringLiteral("やま"));
    EXPECT_EQ(field.text(), QStringLiteral("山"));
}

TEST_F(AutoRuby, KeysTypedWithoutAnInputMethodAreTheReading)
{
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("yamada"));
    EXPECT_EQ(field.text(), QStringLiteral("yamada"));
    EXPECT_EQ(editor.buffer(), QStringLiteral("yamada"));
}

TEST_F(AutoRuby, KanjiWithoutAnInputMethodNeverBecomeTheReading)
{
    // Keys that carry kanji, and a direct insertion of kanji, add nothing;
    // what the user typed around them stays.
    field.setFocus();
    typeText(&field, QStringLiteral("山田"));
    EXPECT_EQ(field.text(), QStringLiteral("山田"));
    EXPECT_TRUE(editor.buffer().isEmpty());
    commit(field, QStringLiteral("花子"));
    EXPECT_TRUE(editor.buffer().isEmpty());
    QTest::keyClicks(&field, QStringLiteral("ab"));
    commit(field, QStringLiteral("𠮷々"));
    EXPECT_EQ(editor.buffer(), QStringLiteral("ab"));
    EXPECT_FALSE(KTCMAutoRubyTextView::isTypedReadingText(QStringLiteral("〆")));
    EXPECT_TRUE(KTCMAutoRubyTextView::isTypedReadingText(QStringLiteral("ヤマダ yamada 12")));
}

TEST_F(AutoRuby, ErasingTheTextTellsTheEditorAndEmptiesTheCapture)
{
    preedit(field, QStringLiteral("やまだ"));
    commit(field, QStringLiteral("山田"));
    ASSERT_EQ(editor.buffer(), QStringLiteral("やまだ"));
    field.clear();
    EXPECT_EQ(delegate.emptied, 1);
    EXPECT_TRUE(editor.buffer().isEmpty());
}

TEST_F(AutoRuby, ASecondFieldStartsItsOwnCapture)
{
    preedit(field, QStringLiteral("やまだ"));
    QLineEdit other;
    editor.setClient(&other, &other, &delegate);
    commit(other, QStringLiteral("はな"));   // kana committed without a composition seen here
    EXPECT_EQ(editor.buffer(), QStringLiteral("はな"));
    // Events of the field left behind are no longer watched.
    preedit(field, QStringLiteral("たろう"));
    EXPECT_FALSE(editor.preBuffer().has_value());
}

TEST(TaggedStringBuffer, RunsByModeAndTheirKana)
{
    app();
    KTTaggedStringBuffer b;
    EXPECT_TRUE(b.string().isNull());
    EXPECT_TRUE(b.kanaString().isNull());
    for (const QChar c : QStringLiteral("yamada"))
        b.addCharacterWithType(QString(c), KTTaggedString::Romaji);
    b.addCharacterWithType(QStringLiteral("AB"), KTTaggedString::AlphaRoman);
    ASSERT_EQ(b.taggedStrings().size(), 2);
    EXPECT_EQ(b.string(), QStringLiteral("yamadaAB"));
    EXPECT_EQ(b.kanaString(), QStringLiteral("やまだAB"));
    EXPECT_EQ(b.stringLength(), 8);
    // Deleting takes a letter from a run typed as letters, a kana from a romaji run.
    b.deleteLastCharacter();
    b.deleteLastCharacter();
    EXPECT_EQ(b.taggedStrings().size(), 1);
    b.deleteLastCharacter();
    EXPECT_EQ(b.string(), QStringLiteral("yama"));
    EXPECT_EQ(b.kanaString(), QStringLiteral("やま"));
    // Katakana-mode keys are read as hiragana too.
    KTTaggedStringBuffer k;
    k.addCharacterWithType(QStringLiteral("tanaka"), KTTaggedString::Katakana);
    EXPECT_EQ(k.kanaString(), QStringLiteral("たなか"));
    EXPECT_EQ(KTTaggedString(KTTaggedString::Romaji, QStringLiteral("ka")).description(),
              QStringLiteral("tagType: romaji string: ka"));
}

TEST(AutoRubyColumns, VocabularyLimitsAndCuts)
{
    app();
    EXPECT_EQ(KTCMAutoRubyTextView::listTableColumnIdentifiers(),
              (QStringList {QStringLiteral("lastName"), QStringLiteral("firstName"), QStringLiteral("middleName"),
                            QStringLiteral("organizationName")}));
    EXPECT_EQ(KTCMAutoRubyTextView::setterSelectorStringFromListTableColumnIdentifier(QStringLiteral("lastName")),
              QStringLiteral("setLastNamePronunciation:"));
    EXPECT_EQ(KTCMAutoRubyTextView::rubyColumnIdentifierFromColumnIdentifier(QStringLiteral("organizationName")),
              QStringLiteral("organizationNamePronunciation"));
    EXPECT_TRUE(KTCMAutoRubyTextView::getterSelectorStringFromListTableColumnIdentifier(QStringLiteral("memo")).isNull());
    EXPECT_EQ(KTCMAutoRubyTextView::maxCharsForColumnIdentifier(QStringLiteral("memo")), std::numeric_limits<int>::max());
    const QString twenty(20, QChar(0x3042));
    EXPECT_EQ(KTCMAutoRubyTextView::validatedStringForColumnIdentifier(twenty, QStringLiteral("lastName")).size(), 15);
    EXPECT_EQ(KTCMAutoRubyTextView::validatedStringForColumnIdentifier(twenty, QStringLiteral("middleName")), twenty);
    // Characters outside the basic plane count once.
    const QString wide = QString(14, QChar(0x3042)) + QStringLiteral("𠮷𠮷");
    EXPECT_EQ(KTCMAutoRubyTextView::validatedStringForColumnIdentifier(wide, QStringLiteral("lastName")),
              QString(14, QChar(0x3042)) + QStringLiteral("𠮷"));
    EXPECT_EQ(KTCMAutoRubyTextView::tagTypeForInputSourceShift(QStringLiteral("com.apple.inputmethod.Kotoeri.Japanese"), true),
              KTTaggedString::RomajiShift);
    EXPECT_EQ(KTCMAutoRubyTextView::tagTypeForInputSourceShift(QStringLiteral("ibus:mozc-jp"), false),
              KTTaggedString::Default);
}

TEST(AutoRubySettings, OnUnlessTurnedOffForTheWindow)
{
    app();
    QTemporaryDir config;
    qputenv("VARNO_CONFIG_HOME", config.path().toUtf8());
    vp::UserDefaults::resetStandardUserDefaults();
    vp::UserDefaults &d = vp::UserDefaults::standard();
    EXPECT_TRUE(KTCMAutoRubyTextView::needsAutoRubyOnCardByUserDefaults());
    EXPECT_TRUE(KTCMAutoRubyTextView::needsAutoRubyOnListByUserDefaults());
    d.setObject(QVariantMap {{QStringLiteral("ListWindowSettings"), QVariantMap {{QStringLiteral("AutoRuby"), false}}}},
                QStringLiteral("KTInputSettings"));
    EXPECT_FALSE(KTCMAutoRubyTextView::needsAutoRubyOnListByUserDefaults());
    EXPECT_TRUE(KTCMAutoRubyTextView::needsAutoRubyOnCardByUserDefaults());
    vp::UserDefaults::resetStandardUserDefaults();
}

TEST(AutoRubyErase, ClearsTheReadingOfANamedContactOnceWithARestoreStep)
{
    app();
    auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    vp::UndoManager undo;   // outlives the context, which unregisters from it
    vp::ManagedObjectContext ctx(model);
    ctx.setUndoManager(&undo);
    auto *named = ContactXMLItem::insertInManagedObjectContext(&ctx);
    named->setValueForKey(QStringLiteral("山田"), QStringLiteral("lastName"));
    named->setValueForKey(QStringLiteral("やまだ"), QStringLiteral("lastNamePronunciation"));
    auto *unnamed = ContactXMLItem::insertInManagedObjectContext(&ctx);
    unnamed->setValueForKey(QStringLiteral("たなか"), QStringLiteral("lastNamePronunciation"));
    ctx.processPendingChanges();
    undo.removeAllActions();

    KTCMAutoRubyTextView editor;
    for (ContactXMLItem *c : {named, unnamed})
        editor.deleteRubyWithItem(c, QStringLiteral("lastName"), QStringLiteral("lastNamePronunciation"));
    // Erasing again in the same edit keeps the first restore step.
    editor.deleteRubyWithItem(named, QStringLiteral("lastName"), QStringLiteral("lastNamePronunciation"));
    EXPECT_TRUE(named->valueForKey(QStringLiteral("lastNamePronunciation")).toString().isEmpty());
    EXPECT_EQ(unnamed->valueForKey(QStringLiteral("lastNamePronunciation")).toString(), QStringLiteral("たなか"));
    EXPECT_FALSE(undo.canUndo());   // cleared without an undo step of its own

    // The name is written and the restore step registered in the same step:
    // one undo brings both back.
    undo.beginUndoGrouping();
    named->setValueForKey(QString(), QStringLiteral("lastName"));
    editor.registerUndoInvocationsToUndoManagerWithItem(&undo, named);
    undo.endUndoGrouping();
    editor.clearUndoInvocaitons();
    ctx.processPendingChanges();
    undo.undo();
    ctx.processPendingChanges();
    EXPECT_EQ(named->valueForKey(QStringLiteral("lastName")).toString(), QStringLiteral("山田"));
    EXPECT_EQ(named->valueForKey(QStringLiteral("lastNamePronunciation")).toString(), QStringLiteral("やまだ"));
}
