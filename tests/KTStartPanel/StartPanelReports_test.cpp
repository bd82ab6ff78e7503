// The start panel's usage reports: each page button of the first page sends
// its report (address books "EX-0001-11", designs and printing "EX-0001-12",
// print orders "EX-0001-13", action "0001") in the normal edition, and none
// otherwise; caught by a loopback server the report client is pointed at.
#include "UsageReportServer.h"

#include "KTCommon/KTCommonConfig.h"
#include "KTStartPanel/KTPushTransition.h"
#include "KTStartPanel/KTStartPanel.h"
#include "KTStartPanel/KTStartPanelDocumentSearch.h"
#include "KTStartPanel/KTStartPanelViewController.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class StartPanelReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        KTStartPanelDocumentSearch::setRootsOverride({home.path()});
        KTPushAnimator::setDuration(0);
    }
    void TearDown() override
    {
        KTStartPanelDocumentSearch::setRootsOverride({});
        KTCommonConfig::sharedKTCommonConfig()->setIsNormalEdition(false);
    }
    // Clicks each page button of the first page and goes back.
    void clickEveryPageButton(KTStartPanel &panel)
    {
        auto *first = qobject_cast<KTStartPanelViewController *>(panel.window()->centralWidget());
        ASSERT_TRUE(first);
        for (const char *name : {"addressButton", "designButton", "printorderButton"}) {
            QTest::mouseClick(first->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
            ASSERT_TRUE(first->presentedPage()) << name;
            QTest::mouseClick(first->presentedPage()->findChild<QPushButton *>(QStringLiteral("backButton")), Qt::LeftButton);
        }
    }
    QTemporaryDir home;
    usage_reports::UsageReportServer reports;
};

} // namespace

TEST_F(StartPanelReports, EachPageButtonReportsInTheNormalEditionOnly)
{
    KTStartPanel panel;
    panel.showStartPanel(KTStartPanel::FirstPage);
    KTCommonConfig::sharedKTCommonConfig()->setIsNormalEdition(true);
    clickEveryPageButton(panel);
    QStringList sent = reports.reportsAfterMarker(3);
    sent.sort();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("EX-0001-11 0001 (null)"), QStringLiteral("EX-0001-12 0001 (null)"),
                                 QStringLiteral("EX-0001-13 0001 (null)")}));

    KTCommonConfig::sharedKTCommonConfig()->setIsNormalEdition(false);
    clickEveryPageButton(panel);
    EXPECT_TRUE(reports.reportsAfterMarker(0).isEmpty());
    panel.closeStartPanel();
}
