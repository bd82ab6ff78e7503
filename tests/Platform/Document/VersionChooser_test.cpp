// The chooser of an earlier version, driven as a user does: the list shows
// the titles newest first with the first selected; a click on a row and on
// この版に戻す, a double click, or キャンセル decide what comes back.
#include "Platform/Document/VersionChooser.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Widgets need a QApplication before the first of them is made, so the first call creates it and
// later calls return the same one. argc and argv are static because QApplication keeps references
// to them for as long as it lives.
QApplication &app()
{
    static int argc = 1;
    static char arg0[] = "version-chooser-test";
    static char *argv[] = {arg0, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return *a;
}

// The expected results below are the second strings: row 0 gives /v/2 and row 1, the older, gives
// /v/1.
const QList<vp::VersionChoice> kChoices{{QStringLiteral("2026/12/30 15:02:07"), QStringLiteral("/v/2")},
                                        {QStringLiteral("2026/12/29 09:00:00"), QStringLiteral("/v/1")}};

// Runs what the user does in the chooser once it shows.
void whenShown(std::function<void(QDialog *, QListWidget *)> act)
{
    // choose() returns only once the dialog is closed, so the act has to be arranged beforehand.
    // The timer fires inside the dialog's own event loop and looks every 5 ms until the active
    // modal widget is the chooser.
    auto *timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String(vp::VersionChooser::DialogName))
            return;
        // Stopped before the act, so that events handled during the act cannot start it a second
        // time. The timer is deleted later because its own signal is still being delivered here.
        timer->stop();
        timer->deleteLater();
        act(dialog, dialog->findChild<QListWidget *>(QString::fromLatin1(vp::VersionChooser::ListName)));
    });
    timer->start();
}

// Finds the button by its standard role, not its text, so the texts can be checked separately.
QPushButton *button(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog->findChild<QDialogButtonBox *>();
    return box ? box->button(which) : nullptr;
}

} // namespace

TEST(VersionChooser, TheUsersClicksDecideTheVersion)
{
    app();
    struct Case {
        const char *what;
        std::function<void(QDialog *, QListWidget *)> act;
        QString expected;
    } const cases[] = {
        {"OK takes the newest, selected at first",
         [](QDialog *d, QListWidget *) { QTest::mouseClick(button(d, QDialogButtonBox::Ok), Qt::LeftButton); },
         QStringLiteral("/v/2")},
        {"a click on the older row, then OK",
         [](QDialog *d, QListWidget *list) {
             // Item views take mouse input on their viewport, and visualItemRect() answers in the
             // viewport's coordinates.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
             QTest::mouseClick(button(d, QDialogButtonBox::Ok), Qt::LeftButton);
         },
         QStringLiteral("/v/1")},
        {"a double click on the older row",
         [](QDialog *, QListWidget *list) {
             const QPoint p = list->visualItemRect(list->item(1)).center();
             // The single click makes the older row current before the double click arrives there.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
         },
         QStringLiteral("/v/1")},
        {"the arrow key down and Return",
         [](QDialog *, QListWidget *list) {
             // Down moves from row 0 to row 1, and Return accepts it without any button.
             QTest::keyClick(list, Qt::Key_Down);
             QTest::keyClick(list, Qt::Key_Return);
         },
         QStringLiteral("/v/1")},
        {"キャンセル", [](QDialog *d, QListWidget *) { QTest::mouseClick(button(d, QDialogButtonBox::Cancel), Qt::LeftButton); },
         QString()},
        {"Escape", [](QDialog *, QListWidget *list) { QTest::keyClick(list, Qt::Key_Escape); }, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Stays false if the act did not run, which the assertion after choose() reports.
        bool shown = false;
        QStringList titles;
        QString ok, cancel;
        // Capturing by reference works because the act runs within choose(), while this pass's
        // variables still exist. The titles and button texts are read first, since c.act closes
        // the dialog.
        whenShown([&](QDialog *d, QListWidget *list) {
            shown = true;
            ASSERT_TRUE(list);
            for (int i = 0; i < list->count(); ++i)
                titles << list->item(i)->text();
            EXPECT_EQ(list->currentRow(), 0);
            ok = button(d, QDialogButtonBox::Ok)->text();
            cancel = button(d, QDialogButtonBox::Cancel)->text();
            c.act(d, list);
        });
        const QString chosen = vp::VersionChooser::choose(nullptr, QStringLiteral("年賀状"), kChoices);
        ASSERT_TRUE(shown);
        // After キャンセル or Escape the answer is an empty string; a null and an empty QString compare
        // equal.
        EXPECT_EQ(chosen, c.expected);
        EXPECT_EQ(titles, QStringList({kChoices[0].title, kChoices[1].title}));
        EXPECT_EQ(ok, QStringLiteral("この版に戻す"));
        EXPECT_EQ(cancel, QStringLiteral("キャンセル"));
    }
}
