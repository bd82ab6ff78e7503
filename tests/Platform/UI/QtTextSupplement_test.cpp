// Qt's own windows read Japanese where Qt's catalogue has no text: the file
// dialog's kind column names a folder 「フォルダ」 and the print dialog's page
// choice reads 「ページ指定」, while Qt's other texts still come from Qt.
#include "Platform/UI/QtTextSupplement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(QtTextSupplement, QtsWindowsReadJapaneseWhereQtHasNoText)
{
    // The application object of the test program has installed them already.
    const struct {
        const char *context, *source, *expected;
    } cases[] = {
        {"QFileSystemModel", "Folder", "フォルダ"},
        {"QPrintSettingsOutput", "Pages", "ページ指定"},
        {"QFileDialog", "Open", "開く"}, // from Qt's own catalogue
    };
    for (const auto &c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.expected)) << c.source;
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "no such text"), QStringLiteral("no such text"));

    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("写真")));
    QFileSystemModel model;
    QSignalSpy loaded(&model, &QFileSystemModel::directoryLoaded);
    const QModelIndex root = model.setRootPath(dir.path());
    ASSERT_TRUE(loaded.wait(5000));
    ASSERT_EQ(model.rowCount(root), 1);
    EXPECT_EQ(model.type(model.index(0, 0, root)), QStringLiteral("フォルダ"));
}
