// Windows, dialogs and popovers come up inside the screen that holds their
// owner, whatever position their code gave them; a window already inside
// stays where it was put, and none is resized.
#include "Platform/UI/FilesAndFoldersPanel.h"
#include "Platform/UI/WindowPlacement.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

TEST(WindowPlacement, WindowsShowInsideTheScreenOfTheirOwner)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(screen.left() + 10, screen.top() + 10, 300, 200);
    owner.show();
    const struct {
        const char *what;
        QPoint at;
        QSize size;
        Qt::WindowType type;
        bool owned;
    } cases[] = {
        {"above and left of the screen", QPoint(-141, -70), QSize(400, 300), Qt::Window, false},
        {"a dialog below the bottom", QPoint(screen.left() + 20, screen.bottom() - 50), QSize(300, 200), Qt::Dialog, true},
        {"a popover past the right edge", QPoint(screen.right() - 30, screen.top() + 40), QSize(250, 120), Qt::Popup, true},
    };
    for (const auto &c : cases) {
        QWidget w(c.owned ? &owner : nullptr, c.type);
        w.resize(c.size);
        w.move(c.at);
        w.show();
        // The window system's frame may add a few pixels around it.
        EXPECT_TRUE(screen.adjusted(-4, -4, 4, 4).contains(w.frameGeometry())) << c.what;
        EXPECT_TRUE(screen.contains(w.geometry())) << c.what;
        EXPECT_EQ(w.size(), c.size) << c.what;
        w.hide();
    }
    // Inside already: left where it was put.
    QWidget inside;
    inside.setGeometry(screen.left() + 40, screen.top() + 50, 200, 100);
    inside.show();
    EXPECT_EQ(inside.geometry().topLeft(), QPoint(screen.left() + 40, screen.top() + 50));
    // Larger than the screen: its top-left corner shows, where it was put
    // when that is on the screen, else at the screen's edge.
    QWidget large;
    large.resize(screen.width() + 100, 100);
    large.move(screen.left() + 50, screen.top() + 20);
    large.show();
    EXPECT_EQ(large.pos(), QPoint(screen.left() + 50, screen.top() + 20));
    EXPECT_EQ(large.width(), screen.width() + 100);
    QWidget largeOff;
    largeOff.resize(screen.width() + 100, 100);
    largeOff.move(screen.left() - 300, screen.top() + 20);
    largeOff.show();
    EXPECT_LE(std::abs(largeOff.frameGeometry().left() - screen.left()), 4) << largeOff.frameGeometry().left();
}

// A centred frame sits in the middle across and a third of the spare height
// down; one larger than the area starts at its corner.
TEST(WindowPlacement, CentredFramesSitInTheMiddleOfTheArea)
{
    const QRect area(100, 50, 1000, 700);
    const struct {
        QSize size;
        QPoint at;
    } cases[] = {
        {QSize(400, 100), QPoint(400, 250)},
        {QSize(1000, 700), QPoint(100, 50)},
        {QSize(1200, 900), QPoint(100, 50)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vp::centredFramePosition(QRect(QPoint(0, 0), c.size), area), c.at) << c.size.width();
    QWidget w;
    w.resize(300, 200);
    vp::centreOnScreen(&w);
    w.show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(std::abs(w.frameGeometry().center().x() - screen.center().x()), 4);
    EXPECT_GT(w.frameGeometry().top(), screen.top());
}

// The panel takes a folder chosen with 開く, together with the files chosen
// beside it, and files alone as usual.
TEST(FilesAndFoldersPanel, TakesFoldersAndFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("写真")));
    QFile photo(dir.filePath(QStringLiteral("a.jpg")));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.close();
    const struct {
        QString typed;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("写真"), {dir.filePath(QStringLiteral("写真"))}},
        {QStringLiteral("\"写真\" \"a.jpg\""), {dir.filePath(QStringLiteral("写真")), dir.filePath(QStringLiteral("a.jpg"))}},
        {QStringLiteral("a.jpg"), {dir.filePath(QStringLiteral("a.jpg"))}},
    };
    for (const auto &c : cases) {
        vp::FilesAndFoldersPanel panel(nullptr, QStringLiteral("写真を選択"), dir.path());
        QTimer::singleShot(0, &panel, [&panel, &c] {
            auto *name = panel.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            name->setText(c.typed);
            panel.accept();
            if (panel.isVisible())
                panel.reject();
        });
        EXPECT_EQ(panel.exec(), QDialog::Accepted) << c.typed.toStdString();
        QStringList chosen;
        for (const QUrl &u : panel.chosenUrls())
            chosen << u.toLocalFile();
        EXPECT_EQ(chosen, c.expected) << c.typed.toStdString();
    }
}
