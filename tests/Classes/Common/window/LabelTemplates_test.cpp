// Label templates as a user meets them, against a loopback content server
// whose catalogue holds a label-sheet layout and a label design: a new design
// from the label category gets the addressee's items on its label; the
// design window's "ラベル用紙を選ぶ…" runs the same selector and takes the
// chosen sheet's layout into the open design, opening nothing.
#include "ShellTestSupport.h"

#include "Classes/Common/KTDocumentController.h"
#include "Classes/DesignEditor/Document/KTDEDocumentFile.h"
#include "Classes/DesignEditor/Inspector/KTDEMultiLayoutViewController.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "KTBackgroundDownloader/LoopbackHttpsServer.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTTemplateSelector/KTTemplateSelectorWindowController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/Document.h"
#include "Platform/UI/WindowController.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

using shell_test::menuAction;

// Runs step on the selector, once it is the modal window, on every turn of
// the event loop until it answers true (the catalogue comes in meanwhile).
void onSelector(std::function<bool(KTTemplateSelectorWindowController *)> step, int tries = 2000)
{
    QTimer::singleShot(10, [step, tries] {
        auto *selector = qobject_cast<KTTemplateSelectorWindowController *>(QApplication::activeModalWidget());
        if (selector && step(selector))
            return;
        if (tries > 0)
            onSelector(step, tries - 1);
    });
}

// Selects the template of that name and chooses it, once the catalogue is in.
std::function<bool(KTTemplateSelectorWindowController *)> choose(const QString &name)
{
    return [name](KTTemplateSelectorWindowController *selector) {
        if (selector->csvDownloadState() != 2)
            return false;
        auto *view = selector->findChild<QAbstractItemView *>(QStringLiteral("collectionView"));
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->index(r, 0).data().toString() == name) {
                view->setCurrentIndex(view->model()->index(r, 0));
                QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("selectButtonAction:")),
                                  Qt::LeftButton);
                return true;
            }
        return false;
    };
}

// An A4 sheet of 12 labels, 2 across and 6 down.
const QByteArray sheetLayout =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DesignXML><DesignInf><LayoutInf><LayoutSizeW>210</LayoutSizeW>"
    "<LayoutSizeH>297</LayoutSizeH><PrintOrientation>0</PrintOrientation></LayoutInf><LabelLayout><LayoutInf>"
    "<LayoutSizeW>86.4</LayoutSizeW><LayoutSizeH>42.3</LayoutSizeH><TopMargin>21.5</TopMargin>"
    "<LeftMargin>18.6</LeftMargin><VerticalDistance>0</VerticalDistance><HolizontalDistance>0</HolizontalDistance>"
    "<ColumnCount>2</ColumnCount><RowCount>6</RowCount><PaperName>A4 12面</PaperName></LayoutInf></LabelLayout>"
    "</DesignInf></DesignXML>";

const QVariantMap labelSheet{{"paperName", "A4 10面"},     {"paperWidth", 210.0},        {"paperHeight", 297.0},
                             {"labelWidth", 86.4},         {"labelHeight", 50.8},        {"paperTopMargin", 21.5},
                             {"paperLeftMargin", 18.6},    {"numberOfHorizontalLabels", 2}, {"numberOfVerticalLabels", 5},
                             {"numberOfSkipLabels", 0},    {"numberOfLabelCopies", 1}};

struct LabelServer {
    LabelServer()
    {
        // A label design with a frame of its own and no addressee items.
        KTDEDocument document;
        document.undoManager()->disableUndoRegistration();
        document.labelSheet().setLabelLayoutInfoDict(labelSheet);
        document.setLayoutSize(QSizeF(86.4, 50.8));
        auto frame = std::make_shared<KTDERectangle>();
        frame->setBounds(QRectF(10, 10, 100, 60));
        document.insertGraphicAtIndex(frame, 0);
        document.undoManager()->enableUndoRegistration();
        const QString path = dir.filePath(QStringLiteral("label.vrd29"));
        vp::Error error;
        document.store().writeSafelyToURL(path, KTDEDocumentFile::currentVersionDocumentTypeName(), KTDESaveOperation::SaveAs,
                                  &error);
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            labelDesign = f.readAll();
        catalogue = "700001,1,A4 12面,09_ラベル,10_宛名ラベル,thumb/700001.png,design/700001.xml,ラベル|A4,0\r\n"
                    "700002,1,枠つき宛名ラベル,09_ラベル,10_宛名ラベル,thumb/700002.png,design/700002.vrd29,ラベル|枠,0\r\n";
        server.handler = [this](const QByteArray &t) -> testing_https::Reply {
            if (t == "/VARNO29/template.csv")
                return {200, catalogue, "text/csv"};
            if (t == "/VARNO29/KeywordExclusionList.csv")
                return {200, "", "text/csv"};
            if (t == "/VARNO29/design/700001.xml")
                return {200, sheetLayout, "application/xml"};
            if (t == "/VARNO29/design/700002.vrd29")
                return {200, labelDesign};
            return {404, "<html/>", "text/html"};
        };
        vp::UserDefaults::standard().setString(server.baseURL() + QStringLiteral("/VARNO29"),
                                               QStringLiteral("KTContentServerURL"));
    }
    QTemporaryDir dir;
    QByteArray labelDesign, catalogue;
    testing_https::LoopbackHttpsServer server;
};

class LabelTemplates : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qputenv("VARNO_DATA_HOME", data.path().toLocal8Bit());
        const shell_test::Shell shell = shell_test::launch(VP_RESOURCES);
        controller = shell.controller;
        delegate = shell.delegate;
        // The font names the addressee items ask for, as the program maps them.
        vp::initializeFonts();
        server = new LabelServer;
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void TearDown() override
    {
        for (vp::Document *d : controller->documents()) {
            d->updateChangeCount(vp::Document::ChangeCleared);
            d->close();
        }
        QCoreApplication::processEvents();
    }
    static QMainWindow *startPanelWindow()
    {
        if (!shell_test::startPanelWindow())
            delegate->showStartPanelProc(0);
        return shell_test::startPanelWindow();
    }
    // 新規デザイン… on the label category, choosing the named template.
    static KTDEDesignDocument *newLabelDesign(const QString &name)
    {
        QMainWindow *panel = startPanelWindow();
        if (!panel)
            return nullptr;
        KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController()->setCategoryType(
            QStringLiteral("ラベル"));
        onSelector(choose(name));
        QAction *item = menuAction(panel->menuBar(), QStringLiteral("ファイル"), QStringLiteral("新規デザイン…"));
        if (!item)
            return nullptr;
        item->trigger();
        QCoreApplication::processEvents();
        return controller->documents().size() == 1 ? dynamic_cast<KTDEDesignDocument *>(controller->documents().first())
                                                   : nullptr;
    }
    static QStringList kinds(KTDEDesignDocument *document)
    {
        QStringList out;
        for (const KTDEObjectRef &g : document->design().graphics())
            out << g->className();
        return out;
    }
    static inline QTemporaryDir data;
    static inline KTDocumentController *controller = nullptr;
    static inline shell_test::ShellDelegate *delegate = nullptr;
    static inline LabelServer *server = nullptr;
};

const QStringList addresseeItems{QStringLiteral("KTDEAutoPostalCode"), QStringLiteral("KTDEAutoAddress"),
                                 QStringLiteral("KTDEAutoName")};

} // namespace

TEST_F(LabelTemplates, ALabelDesignFromTheLabelCategoryGetsTheAddresseeItems)
{
    ASSERT_FALSE(server->labelDesign.isEmpty());
    KTDEDesignDocument *design = newLabelDesign(QStringLiteral("枠つき宛名ラベル"));
    ASSERT_TRUE(design);
    EXPECT_TRUE(design->design().labelSheet().isLabelDesign());
    EXPECT_EQ(design->design().layoutSize(), QSizeF(86.4, 50.8));
    // The label holds the addressee's postal code, address and name within
    // its 5 mm margins, in place of what the template carried.
    EXPECT_EQ(kinds(design), addresseeItems);
    ASSERT_EQ(design->design().graphics().size(), 3);
    EXPECT_NEAR(design->design().graphics().first()->bounds().x(), 5 * 72 / 25.4, 1e-6);
    // A new, unchanged design whose placement is no undoable step.
    EXPECT_FALSE(design->isDocumentEdited());
    EXPECT_FALSE(design->design().undoManager()->canUndo());
    EXPECT_TRUE(design->filePath().isEmpty());
    ASSERT_FALSE(design->windowControllers().isEmpty());
    EXPECT_TRUE(design->windowControllers().first()->window()->isVisible());
}

TEST_F(LabelTemplates, TheDesignWindowTakesALabelSheetFromTheSelector)
{
    // An open label design with an item of the user's.
    KTDEDesignDocument *design = newLabelDesign(QStringLiteral("枠つき宛名ラベル"));
    ASSERT_TRUE(design);
    auto *window = dynamic_cast<KTDEDesignWindowController *>(design->windowControllers().value(0));
    ASSERT_TRUE(window);
    auto *pane = qobject_cast<KTDEMultiLayoutViewController *>(window->settingViewController());
    ASSERT_TRUE(pane);
    const int itemsBefore = int(design->design().graphics().size());

    // Closing the selector changes nothing.
    onSelector([](KTTemplateSelectorWindowController *selector) {
        selector->closeButtonAction();
        return true;
    });
    QTest::mouseClick(pane->selectPaperButton(), Qt::LeftButton);
    EXPECT_EQ(design->design().labelSheet().labelLayoutInfoDict()->value("paperName").toString(), QStringLiteral("A4 10面"));
    EXPECT_FALSE(design->design().undoManager()->canUndo());

    // The blank design asked for from here opens nothing and changes nothing.
    onSelector([](KTTemplateSelectorWindowController *selector) {
        QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("openWhitePaper:")), Qt::LeftButton);
        return true;
    });
    QTest::mouseClick(pane->selectPaperButton(), Qt::LeftButton);
    EXPECT_EQ(controller->documents().size(), 1);
    EXPECT_EQ(design->design().labelSheet().labelLayoutInfoDict()->value("paperName").toString(), QStringLiteral("A4 10面"));

    // Choosing a sheet takes its layout into this design, as one undoable
    // step, and opens no design of its own.
    onSelector(choose(QStringLiteral("A4 12面")));
    QTest::mouseClick(pane->selectPaperButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->documents().size(), 1);
    const QVariantMap sheet = *design->design().labelSheet().labelLayoutInfoDict();
    EXPECT_EQ(sheet.value("paperName").toString(), QStringLiteral("A4 12面"));
    EXPECT_EQ(sheet.value("numberOfHorizontalLabels").toInt(), 2);
    EXPECT_EQ(sheet.value("numberOfVerticalLabels").toInt(), 6);
    EXPECT_DOUBLE_EQ(sheet.value("labelHeight").toDouble(), 42.3);
    EXPECT_EQ(design->design().layoutSize(), QSizeF(86.4, 42.3));
    EXPECT_EQ(int(design->design().graphics().size()), itemsBefore);
    EXPECT_TRUE(design->design().undoManager()->canUndo());
    EXPECT_EQ(pane->selectedPaperType(), QStringLiteral("A4 12面"));

    // The selector's next run from the file menu opens designs again.
    KTTemplateSelectorWindowController *selector =
        KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    EXPECT_TRUE(selector->labelFilePath().endsWith(QStringLiteral(".xml")));
    KTDEDesignDocument *second = nullptr;
    for (vp::Document *d : controller->documents())
        d->close();
    QCoreApplication::processEvents();
    second = newLabelDesign(QStringLiteral("A4 12面"));
    ASSERT_TRUE(second);
    EXPECT_EQ(kinds(second), addresseeItems);
    EXPECT_EQ(second->design().labelSheet().labelLayoutInfoDict()->value("paperName").toString(), QStringLiteral("A4 12面"));
}
