// The program's file panels show their detail view with columns wide enough
// for the Japanese headers and for every value of the folder shown: names,
// sizes, kinds and dates are not cut, and the panel grows to hold them.
#include "Platform/UI/FileDialogSetUp.h"
#include "Platform/UI/FilesAndFoldersPanel.h"
#include "Platform/UI/SavePanel.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A folder with long Japanese names, a sub-folder and files of several sizes.
void fill(const QString &folder)
{
    QDir(folder).mkdir(QStringLiteral("二〇二六年の年賀状デザインのフォルダー"));
    const struct {
        const char *name;
        int size;
    } files[] = {
        {"令和九年の年賀状・家族写真入り・縦書き宛名面.vrd29", 12},
        {"取引先の住所録（営業部・経理部・総務部）.vrb29", 123456},
        {"写真.png", 2500000},
    };
    for (const auto &f : files) {
        QFile file(folder + QLatin1Char('/') + QString::fromUtf8(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(f.size, 'x'));
    }
}

// The panel shown in detail view; answers once the folder's entries are in.
QTreeView *showDetails(QFileDialog &panel, const QString &folder)
{
    panel.setViewMode(QFileDialog::Detail);
    panel.setDirectory(folder);
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel))
        return nullptr;
    auto *view = panel.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *model = panel.findChild<QFileSystemModel *>();
    if (!view || !model)
        return nullptr;
    const QModelIndex root = view->rootIndex();
    if (!QTest::qWaitFor([&] { return model->rowCount(root) == 4; }))
        return nullptr;
    QCoreApplication::processEvents();
    return view;
}

// Every header and every value fits its column, with the icon beside a name.
void expectNothingCut(QTreeView *view, const std::string &panel)
{
    QHeaderView *header = view->header();
    const QFontMetrics headerFont(header->font());
    const QFontMetrics font(view->font());
    QAbstractItemModel *model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int column = 0; column < 4; ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const int width = header->sectionSize(column);
        EXPECT_GE(width, headerFont.horizontalAdvance(title) + 12) << panel << ": header " << title.toStdString();
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QString text = model->index(row, column, root).data().toString();
            const int icon = column == 0 ? view->iconSize().width() + 4 : 0;
            EXPECT_GE(width, font.horizontalAdvance(text) + icon + 6)
                << panel << ": " << title.toStdString() << " " << text.toStdString();
        }
    }
    // The columns are all in view: the panel grew rather than scroll them,
    // as far as its screen lets it.
    int total = 0;
    for (int column = 0; column < 4; ++column)
        total += header->sectionSize(column);
    QWidget *dialog = view->window();
    QCoreApplication::processEvents();
    if (dialog->width() < dialog->screen()->availableGeometry().width())
        EXPECT_LE(total, view->viewport()->width()) << panel;
    else
        EXPECT_GT(total, 400) << panel;
}

} // namespace

TEST(FileDialogSetUp, EveryPanelsDetailViewShowsItsHeadersAndValuesWhole)
{
    QTemporaryDir dir;
    fill(dir.path());
    const struct {
        const char *name;
        std::function<std::unique_ptr<QFileDialog>()> make;
    } panels[] = {
        {"save panel", [] { return std::make_unique<vp::SavePanel>(nullptr, QStringLiteral("保存")); }},
        {"files and folders panel",
         [] { return std::make_unique<vp::FilesAndFoldersPanel>(nullptr, QStringLiteral("開く"), QString()); }},
        {"prepared plain panel",
         [] {
             auto panel = std::make_unique<QFileDialog>(nullptr, QStringLiteral("読み込む"));
             vp::prepareFileDialog(*panel);
             return panel;
         }},
    };
    for (const auto &p : panels) {
        std::unique_ptr<QFileDialog> panel = p.make();
        EXPECT_TRUE(panel->testOption(QFileDialog::DontUseNativeDialog)) << p.name;
        QTreeView *view = showDetails(*panel, dir.path());
        ASSERT_TRUE(view) << p.name;
        expectNothingCut(view, p.name);
        // Preparing twice keeps one set-up.
        vp::prepareFileDialog(*panel);
        panel->hide();
    }
}

TEST(FileDialogSetUp, AFolderOpenedLaterIsFittedAsItsEntriesArrive)
{
    QTemporaryDir first, second;
    fill(second.path());
    vp::SavePanel panel(nullptr, QStringLiteral("保存"));
    panel.setViewMode(QFileDialog::Detail);
    panel.setDirectory(first.path());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTreeView *view = showDetails(panel, second.path());
    ASSERT_TRUE(view);
    expectNothingCut(view, "folder opened later");
}
