// The toolbar sized from its parameter list: scaled item widths, pull-down
// frames from the list or from their first entry's image, face images by
// representation, segmented-control frames for labelled and unlabelled
// toolbars, and a new list re-laying the toolbar out without showing it.
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Window/KTDESegmentedControl.h"
#include "Classes/DesignEditor/Window/KTDEToolbar.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QTimer>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// QImage picks the file format from the path's extension. A failed ASSERT leaves only this helper,
// not the SetUp that called it.
void writeImage(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));
}

// Builds a resource directory of its own with images and parameter lists, then a toolbar whose
// items bear the names used as keys in those lists. Expected sizes in the tests therefore come
// from the values written here and not from the shipped parameters.
class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printtest::application();
        const QString root = dir.path();
        // Saving an image does not create directories, so the folder must exist first.
        QDir(root).mkpath(QStringLiteral("images"));
        writeImage(root + QStringLiteral("/images/face.png"), QSize(20, 16));
        writeImage(root + QStringLiteral("/images/big.png"), QSize(16, 16));
        // The @2x file gives "big" a second representation at twice the pixels, while "face" has
        // one only. The small size treats the two cases differently.
        writeImage(root + QStringLiteral("/images/big@2x.png"), QSize(32, 32));
        // Gives a regular frame but no small one, which makes the toolbar work out the frame
        // itself. The menu item parameters go by position: the first menu entry gets the "face"
        // image, the second a name for which no file exists.
        const QVariantMap menuEntries{
            {"popUpParameters", QVariantMap{{"regularFrame", "{{1, 2}, {50, 30}}"}}},
            {"toolbarItemParameters", QVariantMap{{"defaultToolbarSize", "{60, 40}"}}},
            {"menuItemParameters", QVariantList{QVariantMap{{"imageName", "face"}, {"smallSize", "{15, 12}"}},
                                                QVariantMap{{"imageName", "missing"}}}}};
        // The outer keys are the items' object names. "Wider" is 41 wide so that scaling it down
        // gives a fraction and shows the rounding, which 40 would not.
        const QVariantMap list{
            {"Wide", QVariantMap{{"toolbarItemParameters", QVariantMap{{"defaultToolbarSize", "{40, 30}"}}}}},
            {"Wider", QVariantMap{{"toolbarItemParameters", QVariantMap{{"defaultToolbarSize", "{41, 28}"}}}}},
            {"PullBoth", QVariantMap{{"popUpParameters", QVariantMap{{"regularFrame", "{{1, 2}, {50, 30}}"},
                                                                     {"smallFrame", "{{1, 2}, {38, 22}}"}}}}},
            {"PullOne", menuEntries},
            {"Seg", QVariantMap{{"segmentedControlParameters",
                                 QVariantMap{{"regularFrame",
                                              QVariantMap{{"leopard", QVariantMap{{"label", "{{0, 0}, {80, 24}}"},
                                                                                  {"noLabel", "{{0, 0}, {70, 20}}"}}}}},
                                             {"segmentParameters",
                                              QVariantList{QVariantMap{{"regularWidth", 35}, {"imageName", "face"}},
                                                           QVariantMap{{"smallWidth", 20}}}}}}}}};
        ASSERT_TRUE(vp::PropertyList::writeFile(root + QStringLiteral("/KTDEToolbarParameters.plist"), list));
        // Holds another width for "Wide", 50 instead of 40, so a change of list can be seen in a
        // single size.
        ASSERT_TRUE(vp::PropertyList::writeFile(
            root + QStringLiteral("/Other.plist"),
            QVariantMap{{"Wide", QVariantMap{{"toolbarItemParameters", QVariantMap{{"defaultToolbarSize", "{50, 30}"}}}}}}));
        // The search path is separated by colons, with the temporary directory first and the built
        // resources after it. The bundle is reset once the variable is set and before the toolbar
        // is made, so that the toolbar finds this parameter list.
        qputenv("VARNO_RESOURCES", (root + QLatin1Char(':') + QStringLiteral(VP_BINARY_DIR "/resources")).toLocal8Bit());
        vp::Bundle::resetMainBundle();

        toolbar = std::make_unique<KTDEToolbar>(QStringLiteral("KTDEToolbar"));
        addContainer(QStringLiteral("Wide"));
        addContainer(QStringLiteral("Wider"));
        pullBoth = addPullDown(QStringLiteral("PullBoth"));
        pullOne = addPullDown(QStringLiteral("PullOne"));
        QWidget *segContainer = addContainer(QStringLiteral("Seg"));
        segmented = new KTDESegmentedControl(segContainer);
        // The two buttons only serve as a pattern for the segments and are destroyed when SetUp
        // returns. Their width of 40 remains as the segment width wherever the list gives none.
        QWidget buttons;
        for (int i = 0; i < 2; ++i)
            (new QPushButton(&buttons))->setGeometry(i * 40, 0, 40, 24);
        segmented->setSubview(&buttons);
        segmented->awakeFromNib();
        face1 = addPopupItem(QStringLiteral("Face1"), KTDEAssetImage(QStringLiteral("face")));
        face2 = addPopupItem(QStringLiteral("Face2"), KTDEAssetImage(QStringLiteral("big")));
    }
    // The toolbar goes while its resources are still in place. The bundle is then reset again, so
    // that a later test does not keep looking in a directory that is about to be deleted.
    void TearDown() override
    {
        toolbar.reset();
        qunsetenv("VARNO_RESOURCES");
        vp::Bundle::resetMainBundle();
    }
    // The toolbar owns the action as its parent, and the action takes ownership of the widget set
    // as its default. The returned pointer is valid only as long as the toolbar.
    QWidget *addContainer(const QString &identifier)
    {
        auto *a = new QWidgetAction(toolbar.get());
        a->setObjectName(identifier);
        auto *w = new QWidget;
        a->setDefaultWidget(w);
        toolbar->addAction(a);
        return w;
    }
    // Places the button inside a container widget, so its geometry is relative to the toolbar
    // item. The first entry supplies the face image; the order matters because the parameters are
    // matched by position.
    QToolButton *addPullDown(const QString &identifier)
    {
        QWidget *container = addContainer(identifier);
        auto *b = new QToolButton(container);
        auto *menu = new QMenu(b);
        menu->addAction(QStringLiteral("face"))->setData(999);
        menu->addAction(QStringLiteral("one"))->setData(1);
        b->setMenu(menu);
        return b;
    }
    KTToolbarPopupItem *addPopupItem(const QString &identifier, const QIcon &faceImage)
    {
        auto *item = new KTToolbarPopupItem(toolbar.get());
        item->setObjectName(identifier);
        auto *menu = new QMenu;
        menu->addAction(faceImage, QStringLiteral("face"))->setData(999);
        item->setMenu(menu);
        toolbar->addAction(item);
        return item;
    }
    // Finds the item by object name. An unknown name yields an invalid QSize, which equals none of
    // the sizes expected in the tests.
    QSize minimum(const QString &identifier)
    {
        for (QAction *a : toolbar->actions())
            if (a->objectName() == identifier)
                return KTDEToolbar::minimumSizeOfItem(toolbar.get(), a);
        return {};
    }
    QTemporaryDir dir;
    std::unique_ptr<KTDEToolbar> toolbar;
    // Plain pointers into the toolbar's own objects; they dangle once TearDown has reset the
    // toolbar.
    QToolButton *pullBoth = nullptr, *pullOne = nullptr;
    KTDESegmentedControl *segmented = nullptr;
    KTToolbarPopupItem *face1 = nullptr, *face2 = nullptr;
};

} // namespace

TEST_F(ToolbarTest, SizesItemsForTheRegularAndTheSmallSize)
{
    toolbar->setSizeMode(KTDEToolbar::SizeModeRegular);
    EXPECT_EQ(toolbar->parameterListFileName(), QStringLiteral("KTDEToolbarParameters.plist"));
    EXPECT_EQ(minimum(QStringLiteral("Wide")), QSize(40, 30));
    EXPECT_EQ(pullBoth->geometry(), QRect(1, 2, 50, 30));
    // Only one frame given: framed around the first entry's image in the item's minimum size.
    EXPECT_EQ(pullOne->geometry(), QRect(10, 11, 35, 18));
    EXPECT_EQ(pullOne->menu()->actions().at(0)->icon().availableSizes().value(0), QSize(20, 16));
    EXPECT_TRUE(pullOne->menu()->actions().at(1)->icon().isNull()); // a missing image is skipped
    // At the regular size both faces get the same icon size, whatever representations they have.
    EXPECT_EQ(face1->popUpButton()->iconSize(), QSize(32, 32));
    EXPECT_EQ(face2->popUpButton()->iconSize(), QSize(32, 32));
    EXPECT_EQ(segmented->geometry(), QRect(0, 0, 80, 24));
    EXPECT_EQ(segmented->widthForSegment(0), 35);
    EXPECT_FALSE(segmented->segment(0)->icon().isNull());
    // 40 is the width of the button the segment was made from.
    EXPECT_EQ(segmented->widthForSegment(1), 40); // no regular width given

    toolbar->setSizeMode(KTDEToolbar::SizeModeSmall);
    // The small width is three quarters of the regular one: 40 gives 30, and 41 gives 30.75, which
    // becomes 31.
    EXPECT_EQ(minimum(QStringLiteral("Wide")), QSize(30, 30));
    EXPECT_EQ(minimum(QStringLiteral("Wider")), QSize(31, 28)); // rounded up; the height stays
    // With both frames listed, each size mode takes its own frame as it stands.
    EXPECT_EQ(pullBoth->geometry(), QRect(1, 2, 38, 22));
    EXPECT_EQ(pullOne->menu()->actions().at(0)->icon().availableSizes().value(0), QSize(15, 12));
    // A single representation is scaled, 32 * 3/4 = 24, whereas a face with two takes its 16 pixel
    // one unscaled.
    EXPECT_EQ(face1->popUpButton()->iconSize(), QSize(24, 24)); // one representation
    EXPECT_EQ(face2->popUpButton()->iconSize(), QSize(16, 16)); // the small of two
    EXPECT_EQ(segmented->widthForSegment(1), 20);
}

TEST_F(ToolbarTest, IconOnlyTakesTheUnlabelledFrameAndANewListKeepsTheVisibility)
{
    toolbar->setSizeMode(KTDEToolbar::SizeModeRegular);
    toolbar->setDisplayMode(KTDEToolbar::DisplayModeIconAndLabel);
    EXPECT_EQ(segmented->geometry(), QRect(0, 0, 80, 24));
    // Changing the display mode alone must lay the segments out again; the size mode is not
    // touched.
    toolbar->setDisplayMode(KTDEToolbar::DisplayModeIconOnly);
    EXPECT_EQ(segmented->geometry(), QRect(0, 0, 70, 20));
    EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);

    ASSERT_FALSE(toolbar->isVisible());
    // Loading a list lays the items out at once, so the new width shows without another call.
    toolbar->setParameterListFileName(QStringLiteral("Other.plist"));
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_EQ(minimum(QStringLiteral("Wide")), QSize(50, 30));
    // A list that is missing changes nothing.
    toolbar->setParameterListFileName(QStringLiteral("Missing.plist"));
    // The width stays at 50 from the last list that loaded and does not fall back to the first
    // list's 40.
    EXPECT_EQ(minimum(QStringLiteral("Wide")), QSize(50, 30));
}

TEST_F(ToolbarTest, CustomisationChoosesAndOrdersItemsAndIsKept)
{
    QTemporaryDir config;
    // A fresh directory, so the configuration saved and restored below belongs to this test alone.
    qputenv("VARNO_CONFIG_HOME", config.path().toLocal8Bit());
    toolbar->setSizeMode(KTDEToolbar::SizeModeRegular);
    const QStringList all = toolbar->itemIdentifiers();
    ASSERT_EQ(all.size(), 7);

    // Refused while customisation is not allowed: no palette opens.
    toolbar->setAllowsUserCustomization(false);
    EXPECT_FALSE(toolbar->runCustomizationPalette());
    toolbar->setAllowsUserCustomization(true);

    // The palette: the first item unchecked, the small size, icons only.
    QTimer::singleShot(0, [] {
        // The palette blocks in a modal event loop of its own, so this timer has to be queued
        // before the call and works the dialog from inside that loop.
        auto *palette = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(palette);
        // The controls are found by object name, so these names are part of what the dialog must
        // keep.
        auto *list = palette->findChild<QListWidget *>(QStringLiteral("items"));
        list->item(0)->setCheckState(Qt::Unchecked);
        palette->findChild<QCheckBox *>(QStringLiteral("smallSize"))->setChecked(true);
        auto *mode = palette->findChild<QComboBox *>(QStringLiteral("displayMode"));
        // The index is looked up by the entry's data, which leaves the order of the modes in the
        // box free.
        mode->setCurrentIndex(mode->findData(KTDEToolbar::DisplayModeIconOnly));
        palette->accept();
    });
    ASSERT_TRUE(toolbar->runCustomizationPalette());
    // Unchecking the first item removes that one alone and leaves the others in order.
    EXPECT_EQ(toolbar->visibleItemIdentifiers(), all.mid(1));
    EXPECT_EQ(toolbar->sizeMode(), KTDEToolbar::SizeModeSmall);
    EXPECT_EQ(minimum(QStringLiteral("Wide")), QSize(30, 30));

    // Reordered by hand, the hidden ones after the shown ones.
    toolbar->setVisibleItemIdentifiers({QStringLiteral("Seg"), QStringLiteral("Wide"), QStringLiteral("nothing")});
    EXPECT_EQ(toolbar->visibleItemIdentifiers(), (QStringList{QStringLiteral("Seg"), QStringLiteral("Wide")}));
    EXPECT_EQ(toolbar->itemIdentifiers().size(), 7);
    toolbar->saveConfiguration();

    // A new toolbar of the same identifier comes back as it was left.
    KTDEToolbar again(QStringLiteral("KTDEToolbar"));
    // Plain actions are enough here, since saved items are matched by object name. They are added
    // before the restore so that it has items to show, hide and order.
    for (const QString &id : all) {
        auto *a = new QAction(id, &again);
        a->setObjectName(id);
        again.addAction(a);
    }
    again.restoreConfiguration();
    EXPECT_EQ(again.visibleItemIdentifiers(), (QStringList{QStringLiteral("Seg"), QStringLiteral("Wide")}));
    EXPECT_EQ(again.sizeMode(), KTDEToolbar::SizeModeSmall);
    EXPECT_EQ(again.displayMode(), KTDEToolbar::DisplayModeIconOnly);
}
