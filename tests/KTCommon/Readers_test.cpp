/*
 * Checks the two text readers on small files written to a temporary directory: both drop empty
 * lines, and both return no value, not an empty list, when the file is missing, is not valid UTF-8
 * or holds nothing but line breaks.
 */
#include "KTCommon/KTFileLoader.h"
#include "KTCommon/KTLoadCSVFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The file is closed as f goes out of scope, so the bytes are written out before the caller opens
// the path.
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
    // Lines end at the line feed alone, so the carriage return stays in the last field of its row.
    // The final line counts without a line break.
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
    // 0x83 cannot begin a UTF-8 sequence, so decoding fails at the first byte.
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
    // One undecodable line voids the whole file, including the good line before it.
    EXPECT_FALSE(KTFileLoader::loadLineBreakDelimiterFile(fileWith(dir, "bad.txt", "ok\n\xff\xfe\n")).has_value());
}

} // namespace
