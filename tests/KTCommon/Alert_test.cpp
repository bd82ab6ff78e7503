/*
 * Checks the alert factories and the modal refusal alert by reading the message boxes they build:
 * texts, icons, button order, default and escape button, and the code of the pressed button. Most
 * boxes are inspected without being shown. Where a modal loop runs, a zero timer is queued first,
 * because the call returns only after a button is clicked.
 */
#include "KTCommon/KTAlert.h"
#include "KTCommon/KTLocaleUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace {

// QMessageBox::buttons() need not follow creation order, so the buttons are sorted by the return
// code each carries as a dynamic property. A button without that property reads as 0 and sorts
// first.
QStringList buttonTitlesInOrder(const QMessageBox &box)
{
    QList<QAbstractButton *> buttons = box.buttons();
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton *a, QAbstractButton *b) {
        return a->property(KTAlert::ReturnCodeProperty).toInt() < b->property(KTAlert::ReturnCodeProperty).toInt();
    });
    QStringList titles;
    for (QAbstractButton *b : buttons)
        titles << b->text();
    return titles;
}

TEST(KTAlert, ButtonsKeepTheirOrderAndTheFirstIsDefault)
{
    QPixmap icon(16, 16);
    icon.fill(Qt::green);
    auto alert = KTAlert::createAlertWithIconMessageTextInformationTextButtonTitleStyle(
        icon, QStringLiteral("保存しますか？"), QStringLiteral("詳細"),
        {QStringLiteral("保存"), QStringLiteral("キャンセル"), QStringLiteral("保存しない")}, KTAlertStyleCritical);
    ASSERT_NE(alert, nullptr);
    // Creating an alert must not open it; showing is left to the caller.
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->text(), QStringLiteral("保存しますか？"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("詳細"));
    EXPECT_EQ(buttonTitlesInOrder(*alert),
              QStringList({QStringLiteral("保存"), QStringLiteral("キャンセル"), QStringLiteral("保存しない")}));
    ASSERT_NE(alert->defaultButton(), nullptr);
    EXPECT_EQ(alert->defaultButton()->text(), QStringLiteral("保存"));
    // Escape goes to the cancel title although it stands second of three, so its position does not
    // decide.
    ASSERT_NE(alert->escapeButton(), nullptr);
    EXPECT_EQ(alert->escapeButton()->text(), QStringLiteral("キャンセル"));
    // The given pixmap is kept as the icon even though a critical style is passed too.
    EXPECT_EQ(alert->iconPixmap().size(), QSize(16, 16));
}

TEST(KTAlert, StylesAndOptionalParts)
{
    const struct {
        KTAlertStyle style;
        QMessageBox::Icon icon;
    } cases[] = {{KTAlertStyleWarning, QMessageBox::Warning},
                 {KTAlertStyleInformational, QMessageBox::Information},
                 {KTAlertStyleCritical, QMessageBox::Critical}};
    for (const auto &c : cases) {
        // An empty button title adds no button, and a null pixmap leaves the icon to the style.
        auto alert = KTAlert::createAlertInformationTextStyleButtonTitleIcon(QStringLiteral("m"), QString(), c.style,
                                                                             QString(), QPixmap());
        EXPECT_EQ(alert->icon(), c.icon);
        EXPECT_TRUE(alert->buttons().isEmpty()); // the platform's own OK shows instead
        EXPECT_TRUE(alert->informativeText().isEmpty());
    }
    auto error = KTAlert::createAlertWithErrorMessageStyle(QStringLiteral("失敗"), KTAlertStyleWarning);
    EXPECT_EQ(buttonTitlesInOrder(*error), QStringList({"OK"}));
    EXPECT_EQ(error->text(), QStringLiteral("失敗"));
}

TEST(KTAlert, NetworkAlertsTakeTheirTextsFromTheFrameworkTable)
{
    auto offline = KTAlert::offLineAlert();
    auto download = KTAlert::downloadErrorAlert();
    EXPECT_EQ(offline->icon(), QMessageBox::Warning);
    EXPECT_EQ(buttonTitlesInOrder(*offline), QStringList({"OK"}));
    EXPECT_FALSE(offline->text().isEmpty());
    // A failed lookup that handed back its key as the text would be caught here.
    EXPECT_NE(offline->text(), QStringLiteral("KTOfflineError"));
    EXPECT_NE(download->text(), QStringLiteral("KTDownloadError"));
    EXPECT_NE(offline->text(), download->text());
}

TEST(KTAlert, ReturnCodeNamesThePressedTitle)
{
    auto alert = KTAlert::createAlertWithIconMessageTextInformationTextButtonTitleStyle(
        QPixmap(), QStringLiteral("?"), QString(), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
        KTAlertStyleWarning);
    // Before a click the code is 0, which keeps "nothing pressed" apart from the first button.
    EXPECT_EQ(KTAlert::returnCode(*alert), 0);
    // Fires once exec() has started its event loop. The alert is the context object, so the call
    // is dropped if the alert is gone.
    QTimer::singleShot(0, alert.get(), [&alert] {
        for (QAbstractButton *b : alert->buttons()) {
            if (b->text() == QLatin1String("C"))
                b->click();
        }
    });
    alert->exec();
    EXPECT_EQ(KTAlert::returnCode(*alert), 1002);
}

TEST(KTLocaleUtil, RefusalAlertRunsModallyUntilClosed)
{
    bool sawAlert = false;
    QTimer::singleShot(0, [&sawAlert] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A failed assertion leaves just this lambda; sawAlert then stays false.
        ASSERT_NE(box, nullptr);
        sawAlert = box->icon() == QMessageBox::Information && !box->text().isEmpty()
            && box->text() != QLatin1String("Not set Japanese Message Text");
        box->buttons().first()->click();
    });
    KTLocaleUtil::showNotSetJapaneseErrorAlert();
    EXPECT_TRUE(sawAlert);
}

} // namespace

int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    // QApplication takes its own options out of argv before gtest reads the rest.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
