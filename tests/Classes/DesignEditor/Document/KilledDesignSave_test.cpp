// Save As onto an existing design killed at any moment: a child process saves
// new designs over the same file and is sent SIGKILL at random moments; the
// file opens every time as the old design or one of the new ones, whole.
#include "DesignStoreTestSupport.h"

#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "TestSupport/KillTrials.h"

#include <QFile>

TEST_F(DesignStoreTest, SaveAsOntoAnExistingDesignLeavesTheOldOrTheNewDesign)
{
    const auto target = [](const QString &folder) { return folder + QStringLiteral("/Existing.vrd29"); };
    // A new design: a fixture with one more item than the old one has.
    const auto newDesign = [] {
        auto doc = fixture(DesignFixtures::Kind::Postcard, false, 2);
        auto rect = std::make_shared<KTDERectangle>();
        rect->setBounds(QRectF(1, 2, 30, 40));
        doc->insertGraphicAtIndex(rect, 0);
        return doc;
    };
    test_support::runKillTrials(
        {40, 21},
        [&](const QString &folder) {
            auto old = fixture(DesignFixtures::Kind::Postcard, true, 1);
            ASSERT_TRUE(save(*old, target(folder)));
            ASSERT_NE(old->graphics().size(), newDesign()->graphics().size());
        },
        [&](const QString &folder, const std::function<void()> &written) {
            for (;;) {
                // A new document each time: its Save As always replaces the file.
                if (!save(*newDesign(), target(folder), KTDESaveOperation::SaveAs))
                    _exit(5);
                written();
            }
        },
        [&](const QString &folder, int trial) {
            vp::Error error;
            auto reopened = open(target(folder), &error);
            ASSERT_TRUE(reopened) << "trial " << trial << ": " << error.localizedDescription().toStdString();
            // Two writes finished before the kill: a new design, whole.
            EXPECT_EQ(reopened->graphics().size(), newDesign()->graphics().size()) << "trial " << trial;
        });
}
