// The open panel's accessory: type tags and their file types, the encoding
// pop-up's rule, the modes' enabled tags, and the rest state after a panel.
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/Common/KTOpenPanel.h"
#include "Classes/Common/KTOpenPanelAccessoryView.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QFileDialog>

#include <gtest/gtest.h>

using Accessory = KTOpenPanelAccessoryView;

// The type lists come from a static function and need no instance; the encoding rule and the
// enabled tags are state of one accessory, which is reused to the end so that each step starts
// from what the last one left.
TEST(OpenPanelAccessory, TagsAndEncodingRule)
{
    EXPECT_EQ(Accessory::docTypeFromTag(1).size(), 15);
    EXPECT_EQ(Accessory::docTypeFromTag(1).first(), QStringLiteral("vrd15"));
    EXPECT_EQ(Accessory::docTypeFromTag(0).last(), QStringLiteral("txt"));
    EXPECT_EQ(Accessory::docTypeFromTag(10).size(), 43);
    EXPECT_EQ(Accessory::docTypeFromTag(0).first(), QStringLiteral("'vRD6'"));
    EXPECT_EQ(Accessory::docTypeFromTag(12), QStringList{QStringLiteral("vrd29")});
    // Tag 6 and the unknown tag 99 give the same empty list, so an empty result does not mean that
    // a tag is invalid: 6 is selected further down and turns the encoding on.
    EXPECT_TRUE(Accessory::docTypeFromTag(6).isEmpty());
    EXPECT_TRUE(Accessory::docTypeFromTag(99).isEmpty());

    Accessory accessory;
    accessory.setup();
    EXPECT_EQ(accessory.fileTypeIndex(), 10);
    EXPECT_EQ(accessory.encoding(), Accessory::NoEncoding);
    // The encoding is checked in the stored defaults too, not just in the object.
    EXPECT_EQ(vp::UserDefaults::standard().integerForKey(QStringLiteral("EXPPANEL_ENCTYPE")), qint64(Accessory::NoEncoding));
    const struct {
        int tag;
        bool encoding;
    } cases[] = {{10, true}, {0, false}, {1, false}, {3, false}, {4, true}, {5, true}, {6, true}, {11, false}, {12, false}};
    // The cases run on one accessory, so the state has to change both ways: on at 10, off at 0, on
    // again from 4 to 6, off at 11.
    for (const auto &c : cases) {
        accessory.selectDocTypeWithTag(c.tag);
        EXPECT_EQ(accessory.isEncodingEnabled(), c.encoding) << c.tag;
    }
    accessory.enableDocTypesWithTags({4, 5});
    EXPECT_EQ(accessory.docTypesFromEnabledListItems(), (QStringList{QStringLiteral("vcf"), QStringLiteral("csv")}));
    // Lifts the restriction to 4 and 5 first; otherwise tags left disabled by it could pass for
    // the work of the next call.
    accessory.enableAllDocTypes();
    accessory.disableDocTypeInStartPanelDesign();
    for (int tag : {10, 0, 3, 4, 5, 6})
        EXPECT_FALSE(accessory.isTagEnabled(tag)) << tag;
    EXPECT_TRUE(accessory.isTagEnabled(1));
}

TEST(OpenPanelAccessory, ModesPrepareThePanelAndItComesBackToRest)
{
    // Clears any shared controller an earlier test left before a new one is made. The test ends
    // with the same call, while the delegate given to setupCtrl still exists.
    vp::DocumentController::resetShared();
    auto *controller = new KTDocumentController;
    KTAppDelegate delegate;
    controller->setupCtrl(&delegate);
    Accessory *accessory = controller->openPanelOptionView();

    // Each row is a mode, the tag it preselects and tags it must disable. Mode 2, for example,
    // selects 1 and disables the same six tags as disableDocTypeInStartPanelDesign above.
    const struct {
        int mode;
        int tag;
        QList<int> disabled;
    } modes[] = {{0, 10, {}}, {1, 0, {10, 1}}, {2, 1, {10, 0, 3, 4, 5, 6}}};
    for (const auto &m : modes) {
        controller->setMethodOpenDialog(m.mode);
        {
            // The panel lives in a scope of its own, so the checks after it use the accessory once
            // the dialog has been destroyed.
            QFileDialog panel;
            KTOpenPanel::prepareOpenPanel(panel);
            EXPECT_EQ(accessory->fileTypeIndex(), m.tag) << m.mode;
            EXPECT_TRUE(panel.isAncestorOf(accessory));
            for (int tag : m.disabled)
                EXPECT_FALSE(accessory->isTagEnabled(tag)) << m.mode << " " << tag;
            // Must run before the panel goes: the accessory is now a descendant of the dialog, and
            // Qt deletes children with their parent.
            KTOpenPanel::disorganizeOpenPanel(panel);
        }
        // At rest: shown next time, every type enabled, no panel, and it survived the panel.
        EXPECT_TRUE(accessory->isVisibleInPanel());
        EXPECT_EQ(accessory->openPanel(), nullptr);
        for (int tag : m.disabled)
            EXPECT_TRUE(accessory->isTagEnabled(tag));
    }
    // Mode 3 runs without the accessory and offers current designs only.
    controller->setMethodOpenDialog(3);
    accessory->setIsVisible(false);
    QFileDialog panel;
    KTOpenPanel::prepareOpenPanel(panel);
    EXPECT_FALSE(panel.isAncestorOf(accessory));
    // The one filter is the type that tag 12 gives, vrd29, with "*." in front.
    EXPECT_EQ(panel.nameFilters(), QStringList{QStringLiteral("*.vrd29")});
    // Opens asked for by the desktop (accessory hidden) detect the encoding.
    EXPECT_EQ(controller->lastOpenedDocumentEncoding(), Accessory::NoEncoding);
    KTOpenPanel::disorganizeOpenPanel(panel);
    vp::DocumentController::resetShared();
}
