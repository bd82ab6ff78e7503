// Names from outside that may or may not become files in our folders.
#include "Platform/Foundation/FileNames.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNames, OnlyPlainVisibleNamesThatStayInTheirFolderAreSafe)
{
    // The length limit counts UTF-8 bytes, not characters: U+3042 takes three, so 85 of them make
    // 255 and pass, while 86 make 258 and fail. Blank names include one made of the ideographic
    // space U+3000, and control characters are refused in the upper range (0x7f, 0x85) as well as
    // below the space.
    const struct {
        QString name;
        bool safe;
    } cases[] = {
        {QStringLiteral("年賀状用"), true},
        {QStringLiteral("list 2"), true},
        {QStringLiteral("photo.jpg"), true},
        {QStringLiteral("a..b"), true},
        {QString(), false},
        {QStringLiteral("  "), false},
        {QStringLiteral("\u3000"), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral(".hidden"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("../up"), false},
        {QStringLiteral("dir/"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("x\ny"), false},
        {QStringLiteral("tab\there"), false},
        {QString(QStringLiteral("nul") + QChar(0) + QStringLiteral("x")), false},
        {QString(QStringLiteral("del") + QChar(0x7f)), false},
        {QString(QStringLiteral("c1") + QChar(0x85)), false},
        {QString(255, QLatin1Char('a')), true},
        {QString(256, QLatin1Char('a')), false},
        {QString(85, QChar(0x3042)), true},  // 255 bytes in UTF-8
        {QString(86, QChar(0x3042)), false}, // 258 bytes
    };
    for (const auto &c : cases)
        EXPECT_EQ(vp::isSafeFileName(c.name), c.safe) << c.name.toStdString();
}

TEST(FileNames, ABaseNameIsTheLastPartOfAPathWhenThatIsSafe)
{
    // An empty result means that the name was refused. Just the last part is judged, so
    // "../../etc/passwd" yields "passwd", while "dir/" ends in an empty part and does not fall
    // back to "dir". A backslash does not split a path: "a\b.png" stays one part and is then
    // refused for containing it.
    const std::pair<const char *, const char *> cases[] = {
        {"photo.jpg", "photo.jpg"}, {"../../etc/passwd", "passwd"}, {"/abs/dir/pic.png", "pic.png"},
        {"..", ""},                 {"dir/..", ""},                 {"dir/", ""},
        {"a\\b.png", ""},         {"dir/.hidden", ""},            {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(vp::safeBaseName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

} // namespace
