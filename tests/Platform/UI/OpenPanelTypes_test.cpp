// Open panels filtered by extensions and by type codes found in the files:
// which files the panel lists for each choice of its type filter.
#include "Platform/UI/OpenPanelTypes.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The files (not folders) the panel lists in its folder, sorted.
QStringList listed(QFileDialog &panel)
{
    QStringList names;
    auto *list = panel.findChild<QListView *>(QStringLiteral("listView"));
    const QModelIndex root = list->rootIndex();
    for (int r = 0; r < list->model()->rowCount(root); ++r) {
        const QString name = list->model()->index(r, 0, root).data().toString();
        if (QFileInfo(panel.directory().filePath(name)).isFile())
            names << name;
    }
    names.sort();
    return names;
}

// Whether the panel comes to list these files; the folder and each new
// filter are applied in the background.
bool comesToList(QFileDialog &panel, const QStringList &files)
{
    for (int i = 0; i < 4000 && listed(panel) != files; ++i)
        QTest::qWait(5);
    return listed(panel) == files;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(OpenPanelTypes, ExtensionsAndTypeCodesFilterTheListUntilAnotherFilterIsChosen)
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("book")), "CODEA and more");
    write(dir.filePath(QStringLiteral("note")), "plain text");
    write(dir.filePath(QStringLiteral("a.csv")), "x");
    write(dir.filePath(QStringLiteral("b.TXT")), "x");
    write(dir.filePath(QStringLiteral("c.vcf")), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    EXPECT_TRUE(vp::OpenPanelTypes::isTypeCode(QStringLiteral("'ABCD'")));
    EXPECT_FALSE(vp::OpenPanelTypes::isTypeCode(QStringLiteral("csv")));
    int sniffed = 0;
    auto codeOf = [&sniffed](const QString &path) {
        ++sniffed;
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.read(5) == "CODEA" ? QStringLiteral("'ABCD'") : QString();
    };

    const QStringList all{QStringLiteral("a.csv"), QStringLiteral("b.TXT"), QStringLiteral("book"), QStringLiteral("c.vcf"),
                          QStringLiteral("note")};
    QFileDialog panel;
    panel.setOption(QFileDialog::DontUseNativeDialog, true);
    panel.setDirectory(dir.path());
    vp::OpenPanelTypes::setAllowedFileTypes(panel, {QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("'ABCD'")},
                                            codeOf, QStringLiteral("表"), {QStringLiteral("すべて (*)")});
    EXPECT_EQ(panel.nameFilters(), (QStringList{QStringLiteral("表 (*.csv *.txt *)"), QStringLiteral("すべて (*)")}));
    EXPECT_TRUE(comesToList(panel, {QStringLiteral("a.csv"), QStringLiteral("b.TXT"), QStringLiteral("book")}))
        << listed(panel).join(u' ').toStdString();
    EXPECT_GT(sniffed, 0);

    // Another filter chosen by the user lists everything.
    auto *types = panel.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    ASSERT_TRUE(types);
    QTest::keyClick(types, Qt::Key_Down);
    ASSERT_EQ(types->currentIndex(), 1);
    EXPECT_TRUE(comesToList(panel, all)) << listed(panel).join(u' ').toStdString();

    // Extensions alone filter by name, without reading the files.
    vp::OpenPanelTypes::setAllowedFileTypes(panel, {QStringLiteral("vcf")}, codeOf);
    EXPECT_EQ(panel.nameFilters(), QStringList{QStringLiteral("*.vcf")});
    sniffed = 0;
    EXPECT_TRUE(comesToList(panel, {QStringLiteral("c.vcf")})) << listed(panel).join(u' ').toStdString();
    EXPECT_EQ(sniffed, 0);

    // No types: every file.
    vp::OpenPanelTypes::setAllowedFileTypes(panel, {});
    EXPECT_EQ(panel.nameFilters(), QStringList{QStringLiteral("*")});
    EXPECT_TRUE(comesToList(panel, all)) << listed(panel).join(u' ').toStdString();
}
