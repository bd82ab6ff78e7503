#include "KTCommon/KTFileLoader.h"
#include "KTCommon/KTLoadCSVFile.h"
#include "KTCommon/KTNumberUtil.h"
#include "KTCommon/KTPair.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString fileWith(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST(KTLoadCSVFile, CommasAlwaysSplitAndEmptyLinesGo)
{
    QTemporaryDir dir;
    const auto rows = KTLoadCSVFile::loadCsvUTF8(fileWith(dir, "a.csv", "a,,b\n\n名前,x\r\nlast"));
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ(rows->at(0), QStringList({"a", "", "b"}));
    EXPECT_EQ(rows->at(1), QStringList({QStringLiteral("名前"), QStringLiteral("x\r")}));
    EXPECT_EQ(rows->at(2), QStringList({"last"}));
}

TEST(KTLoadCSVFile, UnreadableOrEmptyFilesGiveNothing)
{
    QTemporaryDir dir;
    EXPECT_FALSE(KTLoadCSVFile::loadCsvUTF8(fileWith(dir, "blank.csv", "\n\n\n")).has_value());
    EXPECT_FALSE(KTLoadCSVFile::loadCsvUTF8(fileWith(dir, "empty.csv", "")).has_value());
    EXPECT_FALSE(KTLoadCSVFile::loadCsvUTF8(fileWith(dir, "sjis.csv", "\x83\x65\x83\x58\x83\x67,a\n")).has_value());
    EXPECT_FALSE(KTLoadCSVFile::loadCsvUTF8(dir.filePath(QStringLiteral("missing.csv"))).has_value());
}

TEST(KTFileLoader, LinesInOrderWithoutEmptyOnes)
{
    QTemporaryDir dir;
    const auto lines = KTFileLoader::loadLineBreakDelimiterFile(fileWith(dir, "l.txt", "one\n\ntwo\nthree\n"));
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, QStringList({"one", "two", "three"}));
    EXPECT_FALSE(KTFileLoader::loadLineBreakDelimiterFile(fileWith(dir, "e.txt", "\n")).has_value());
    EXPECT_FALSE(KTFileLoader::loadLineBreakDelimiterFile(dir.filePath(QStringLiteral("none"))).has_value());
    EXPECT_FALSE(KTFileLoader::loadLineBreakDelimiterFile(fileWith(dir, "bad.txt", "ok\n\xff\xfe\n")).has_value());
}

TEST(KTNumberUtil, DecimalDigitsOfAnyScript)
{
    const struct {
        QString text;
        bool digits;
    } cases[] = {
        {QStringLiteral("123"), true},      {QStringLiteral("１２３"), true}, {QString(), true},
        {QStringLiteral(""), true},         {QStringLiteral("12a"), false},   {QStringLiteral("一二三"), false},
        {QStringLiteral("١٢٣"), true},      {QStringLiteral("1.5"), false},   {QStringLiteral("-1"), false},
        {QStringLiteral("²"), false},       {QString::fromUcs4(U"\U0001D7CE\U0001D7CF"), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KTNumberUtil::isOnlyNumber(c.text), c.digits) << qPrintable(c.text);
}

TEST(KTPair, HoldsTwoValues)
{
    KTPair pair = KTPair::initWithFirstSecond(QStringLiteral("a"), 2);
    EXPECT_EQ(pair.first(), QVariant(QStringLiteral("a")));
    EXPECT_EQ(pair.second(), QVariant(2));
    pair.setSecond(QStringLiteral("b"));
    const KTPair copy = pair;
    EXPECT_EQ(copy.second(), QVariant(QStringLiteral("b")));
}

} // namespace
