// The keyword list's rules that the template selector relies on: the clear
// button tells the empty keyword even when none was chosen, a rebuilt list
// has every keyword off and leaves the clear button as it was, an empty list
// has no height, and the keyword buttons never take the keyboard focus.
#include "KTThumbnailCollection/KTKeywordButton.h"
#include "KTThumbnailCollection/KTKeywordListViewController.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Told : KTKeywordListViewControllerDelegate {
    QStringList keywords;
    void keywordListView_didChangedKeyword(KTKeywordListViewController *, const QString &keyword) override
    {
        keywords << keyword;
    }
};

KTKeywordButton *buttonTitled(const KTKeywordListViewController &list, const QString &title)
{
    for (KTKeywordButton *b : list.keywordButtons())
        if (b->text() == title)
            return b;
    return nullptr;
}

} // namespace

TEST(KeywordList, ClearRebuildAndEmptyList)
{
    KTKeywordListViewController list;
    Told told;
    list.setDelegate(&told);
    list.show();
    list.setKeywordList({QStringLiteral("夏"), QStringLiteral("秋")});
    QTest::mouseClick(list.clearButton(), Qt::LeftButton); // disabled: nothing chosen
    list.clearButtonAction();
    EXPECT_EQ(told.keywords, QStringList{QString()});

    QTest::mouseClick(buttonTitled(list, QStringLiteral("秋")), Qt::LeftButton);
    EXPECT_EQ(list.selectedKeyword(), QStringLiteral("秋"));
    EXPECT_TRUE(list.clearButton()->isEnabled());
    // Rebuilt: nothing is on, the clear button is left as it was.
    list.setKeywordList({QStringLiteral("秋"), QStringLiteral("冬"), QStringLiteral("夏")});
    EXPECT_TRUE(list.selectedKeyword().isEmpty());
    EXPECT_TRUE(list.clearButton()->isEnabled());
    for (const KTKeywordButton *b : list.keywordButtons()) {
        EXPECT_FALSE(b->isChecked());
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(list.documentView()->height(), 32);
    list.clearSelected();
    EXPECT_FALSE(list.clearButton()->isEnabled());

    list.setKeywordList({});
    EXPECT_TRUE(list.keywordButtons().empty());
    EXPECT_EQ(list.documentView()->height(), 0);
    EXPECT_EQ(told.keywords, (QStringList{QString(), QStringLiteral("秋")}));
}
