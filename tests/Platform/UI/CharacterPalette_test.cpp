// The character palette: its kinds hold printable characters only, a
// chosen character lands at the caret of the field being edited in the
// window it was opened for (replacing the selection), and a window without
// a field being edited takes nothing.
#include "Platform/UI/CharacterPalette.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(CharacterPalette, KindsHoldPrintableCharactersOnly)
{
    const QList<vp::CharacterPalette::Category> &kinds = vp::CharacterPalette::categories();
    ASSERT_GE(kinds.size(), 5);
    QStringList all;
    for (const vp::CharacterPalette::Category &k : kinds) {
        EXPECT_FALSE(k.title.isEmpty());
        EXPECT_GT(k.characters.size(), 10) << k.title.toStdString();
        for (const QString &c : k.characters) {
            const QList<uint> codes = c.toUcs4();
            ASSERT_EQ(codes.size(), 1) << k.title.toStdString();
            const QChar::Category cat = QChar::category(char32_t(codes.first()));
            EXPECT_NE(cat, QChar::Other_NotAssigned) << codes.first();
            EXPECT_NE(cat, QChar::Other_Control) << codes.first();
            EXPECT_NE(cat, QChar::Separator_Space) << codes.first();
        }
        all += k.characters;
    }
    for (const char *wanted : {"〒", "※", "→", "①", "㈱", "㎝", "☎"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(wanted))) << wanted;
    // Emoji outside the basic plane come as surrogate pairs.
    EXPECT_TRUE(all.contains(QString::fromUtf8("😀")));
}

TEST(CharacterPalette, ChosenCharacterGoesToTheCaretOfTheWindowItWasOpenedFor)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit(QStringLiteral("abcd"), &window);
    auto *second = new QLineEdit(QStringLiteral("xyz"), &window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    second->setFocus();
    second->setSelection(1, 1); // "y" is replaced

    vp::CharacterPalette *palette = vp::CharacterPalette::shared();
    EXPECT_EQ(vp::CharacterPalette::shared(), palette);
    palette->showForWindow(second);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(palette->targetWindow(), &window);
    EXPECT_EQ(palette->focusPolicy(), Qt::NoFocus);

    // A click on a character of the first kind, as the user makes it.
    QListWidget *list = palette->list(0);
    ASSERT_TRUE(list);
    const int row = list->row(list->findItems(QStringLiteral("〒"), Qt::MatchExactly).value(0));
    ASSERT_GE(row, 0);
    emit list->itemClicked(list->item(row));
    EXPECT_EQ(second->text(), QStringLiteral("x〒z"));
    EXPECT_EQ(first->text(), QStringLiteral("abcd"));
    EXPECT_TRUE(palette->chooseCharacter(QString::fromUtf8("😀")));
    EXPECT_EQ(second->text(), QString::fromUtf8("x〒😀z"));
    palette->hide();
}

TEST(CharacterPalette, NothingIsInsertedWithoutAFieldBeingEdited)
{
    QWidget window;
    window.show();
    EXPECT_FALSE(vp::CharacterPalette::insertText(&window, QStringLiteral("★")));
    EXPECT_FALSE(vp::CharacterPalette::insertText(nullptr, QStringLiteral("★")));
    QLineEdit disabled(&window);
    disabled.setFocus();
    disabled.setEnabled(false);
    EXPECT_FALSE(vp::CharacterPalette::insertText(&window, QStringLiteral("★")));
}
