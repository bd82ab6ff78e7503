// Printing through the real design window: which designs count as a front
// side, the print run paced by the event loop with a working Cancel, the
// label fit confirmation, the address dialog's ownership, the window's print
// commands and what the design keeps of a print (its printer, its paper).
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Document/KTDELabelProperties.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintCoordinator.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Classes/DesignEditor/Window/KTDEPrintSetup.h"
#include "Classes/DesignEditor/Window/KTDEProgressPanelController.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "Classes/Util/KTPanel.h"
#include "KTPrintSelectDialog/KTPSDViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

using namespace printtest;

namespace {

class DesignWindowPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VARNO_CONFIG_HOME", dir.path().toLocal8Bit());
        book = makeBook(contacts());
        source = std::make_unique<KTDEBookContactListSource>(book, QStringLiteral("住所録"));
        design = makePostcard();
        window = std::make_unique<KTDEDesignWindowController>(design.get());
    }
    void TearDown() override
    {
        KTPanel::setModalRunner({});
        window.reset();
        source.reset();
    }
    virtual int contacts() const { return 6; }

    // The print dialog writes to this file.
    void printToFile(const QString &name, int *asked = nullptr)
    {
        pdf = dir.filePath(name);
        window->printCoordinator().setPrintDialogRunner([this, asked](QPrinter &printer, QWidget *) {
            if (asked)
                ++*asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
    }
    // Alerts are answered with the button of this response; their titles are kept.
    void answerAlerts(long response)
    {
        KTPanel::setModalRunner([this, response](QMessageBox &box) -> QAbstractButton * {
            alerts.append(box.text());
            for (QAbstractButton *b : box.buttons())
                if (b->property(KTPanel::ResponseProperty).toLongLong() == response)
                    return b;
            return nullptr;
        });
    }

    QTemporaryDir dir;
    std::shared_ptr<vp::ManagedObjectContext> book;
    std::unique_ptr<KTDEBookContactListSource> source;
    std::unique_ptr<KTDEDocument> design;
    std::unique_ptr<KTDEDesignWindowController> window;
    QString pdf;
    QStringList alerts;
};

KTDEObjectRef item(const QString &kind)
{
    if (kind == QLatin1String("sender"))
        return std::make_shared<KTDESender>();
    if (kind == QLatin1String("senderPostalCode"))
        return std::make_shared<KTDEAutoSenderPostalCode>();
    if (kind == QLatin1String("address"))
        return std::make_shared<KTDEAutoAddress>();
    if (kind == QLatin1String("postalCode"))
        return std::make_shared<KTDEAutoPostalCode>();
    if (kind == QLatin1String("groupedName")) {
        auto group = std::make_shared<KTDEGroup>();
        group->setGroupItems({std::make_shared<KTDEAutoName>(), std::make_shared<KTDESender>()});
        return group;
    }
    if (kind == QLatin1String("groupedSender")) {
        auto group = std::make_shared<KTDEGroup>();
        group->setGroupItems({std::make_shared<KTDESender>(), std::make_shared<KTDEAutoSenderPostalCode>()});
        return group;
    }
    return nullptr;
}

} // namespace

// Only items that show the addressee make a front side; the sender's block
// and postal code show the sender and print like a back side: one page,
// without the address dialog.
TEST_F(DesignWindowPrintingTest, OnlyAddresseeItemsMakeAFrontSide)
{
    const struct {
        QStringList kinds;
        bool frontSide;
    } cases[] = {
        {{QStringLiteral("sender")}, false},
        {{QStringLiteral("sender"), QStringLiteral("senderPostalCode")}, false},
        {{QStringLiteral("groupedSender")}, false},
        {{QStringLiteral("sender"), QStringLiteral("address")}, true},
        {{QStringLiteral("postalCode")}, true},
        {{QStringLiteral("groupedName")}, true},
    };
    for (const auto &c : cases) {
        design->setGraphics({});
        for (const QString &k : c.kinds) {
            KTDEObjectRef i = item(k);
            i->setDocument(design.get());
            i->setBounds(QRectF(20, 20, 100, 100));
            design->insertGraphicAtIndex(i, 0);
        }
        EXPECT_EQ(window->hasKTDEItemOnDesign(), c.frontSide) << c.kinds.join(QLatin1Char(',')).toStdString();
    }

    design->setGraphics({item(QStringLiteral("sender")), item(QStringLiteral("senderPostalCode"))});
    int dialogs = 0;
    window->printCoordinator().addressSelection().setSelectDialogRunner([&](KTPSDViewController &) {
        ++dialogs;
        return 0;
    });
    printToFile(QStringLiteral("back.pdf"));
    int writeBacks = 0;
    window->printCoordinator().setWriteBackRunner([&](const QList<ContactXMLItem *> &) { ++writeBacks; });
    window->printCoordinator().showPrintSelectDialogAtWindowSheet();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(pdfreadback::readPages(pdf).size(), 1);
    EXPECT_EQ(writeBacks, 0);
}

// The duplex warning of a front side waits for the printer: a print to a
// PDF file, which prints one side, goes without it.
TEST_F(DesignWindowPrintingTest, TheDuplexWarningWaitsForAPrinterThatPrintsBothSides)
{
    window->toolbarController()->selectTextMenu(6); // a recipient address: a front side
    design->undoManager()->removeAllActions();
    ASSERT_TRUE(window->hasKTDEItemOnDesign());
    window->printCoordinator().addressSelection().setSelectDialogRunner([&](KTPSDViewController &) {
        window->printCoordinator().addressSelection().nextFromPrintSelectDialog();
        return 1;
    });
    printToFile(QStringLiteral("front.pdf"));
    window->printCoordinator().setWriteBackRunner([](const QList<ContactXMLItem *> &) {});
    answerAlerts(KTPanelFirstButtonReturn);
    window->printCoordinator().showPrintSelectDialogAtWindowSheet();
    const QString duplex = vp::localizedString(QStringLiteral("Warning Duplex Printing Dialog Message Text"));
    EXPECT_FALSE(alerts.contains(duplex)) << alerts.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(pdfreadback::readPages(pdf).size(), 0);
}

namespace {
class LongPrintTest : public DesignWindowPrintingTest {
protected:
    int contacts() const override { return 300; }
};
} // namespace

// A long job draws a page per turn of the event loop behind its progress
// panel: the window keeps handling events, and the panel's Cancel stops it
// with nothing printed.
TEST_F(LongPrintTest, ThreeHundredAddresseesKeepTheWindowLiveAndCancelStopsThePrint)
{
    window->toolbarController()->selectTextMenu(6); // a recipient address: a front side
    design->undoManager()->removeAllActions();
    printToFile(QStringLiteral("long.pdf"));
    int writeBacks = 0;
    window->printCoordinator().setWriteBackRunner([&](const QList<ContactXMLItem *> &) { ++writeBacks; });
    window->printCoordinator().setPrintContactXMLItemList(source->arrangedContacts());
    ASSERT_EQ(window->printCoordinator().printContactXMLItemList().size(), 300);

    int ticksWhilePrinting = 0;
    double progressAtCancel = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        auto *panel = qobject_cast<KTDEProgressPanelController *>(window->printCoordinator().printProgressPanel());
        if (!panel)
            return;
        ++ticksWhilePrinting;
        if (progressAtCancel == 0 && panel->progress() >= 10) {
            progressAtCancel = panel->progress();
            auto *cancel = panel->findChild<QPushButton *>(QStringLiteral("cancelButton"));
            ASSERT_TRUE(cancel);
            cancel->click(); // as a press of the panel's button
        }
    });
    ticker.start();
    EXPECT_FALSE(window->printCoordinator().showPrintDocumentWindow());
    ticker.stop();
    EXPECT_GT(ticksWhilePrinting, 10) << "the window's event loop did not run between pages";
    EXPECT_GE(progressAtCancel, 10);
    EXPECT_EQ(window->printCoordinator().printProgressPanel(), nullptr);
    // A cancelled print leaves nothing behind: no partial file.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(writeBacks, 0);
    EXPECT_EQ(window->printCoordinator().printPanelController().printMode(), 0);
}

// Labels that overhang the paper print only when the user confirms it;
// labels that fit print without a question.
TEST_F(DesignWindowPrintingTest, LabelsOverhangingThePaperAskBeforeTheyPrint)
{
    QVariantMap sheet{{"paperName", "A4"},           {"paperWidth", 210.0},
                      {"paperHeight", 297.0},        {"labelWidth", 90.0},
                      {"labelHeight", 42.3},         {"paperTopMargin", 10.0},
                      {"paperLeftMargin", 10.0},     {"labelVertilcalSpacing", 5.0},
                      {"labelHorizontalSpacing", 1.0}, {"numberOfHorizontalLabels", 2},
                      {"numberOfVerticalLabels", 6}, {"numberOfSkipLabels", 0},
                      {"numberOfLabelCopies", 1},    {"printOrientation", 0}};
    design->setLayoutSize(QSizeF(90, 42.3));
    int dialogs = 0;
    printToFile(QStringLiteral("labels.pdf"), &dialogs);

    design->labelSheet().setLabelLayoutInfoDict(sheet);
    answerAlerts(KTPanelSecondButtonReturn);
    EXPECT_TRUE(window->printCoordinator().showPrintDocumentWindow());
    EXPECT_TRUE(alerts.isEmpty()) << "labels that fit need no confirmation";
    EXPECT_EQ(dialogs, 1);

    sheet.insert(QStringLiteral("numberOfVerticalLabels"), 7); // 335.1 mm of 297
    design->labelSheet().setLabelLayoutInfoDict(sheet);
    EXPECT_FALSE(window->printCoordinator().showPrintDocumentWindow());
    EXPECT_EQ(alerts, QStringList{vp::localizedString(QStringLiteral("label print confirms out of bounds"))});
    EXPECT_EQ(dialogs, 1) << "Cancel in the confirmation is no print";

    answerAlerts(KTPanelFirstButtonReturn);
    EXPECT_TRUE(window->printCoordinator().showPrintDocumentWindow());
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(alerts.size(), 2);
}

// The address dialog belongs to its sheet alone: a sheet that goes while
// the dialog is up takes the dialog with it, and the window lets go of both.
TEST_F(DesignWindowPrintingTest, TheAddressDialogBelongsToItsSheet)
{
    window->toolbarController()->selectTextMenu(6);
    QPointer<KTPSDViewController> seen;
    window->printCoordinator().addressSelection().setSelectDialogRunner([&](KTPSDViewController &dialog) {
        seen = &dialog;
        EXPECT_NE(dialog.window(), &dialog) << "the dialog has a sheet";
        delete dialog.window();
        return 0;
    });
    window->printCoordinator().showPrintSelectDialogAtWindowSheet();
    EXPECT_TRUE(seen.isNull());
    QCoreApplication::processEvents();
    // The next request makes a dialog of its own.
    window->printCoordinator().addressSelection().setSelectDialogRunner([&](KTPSDViewController &dialog) {
        EXPECT_NE(&dialog, nullptr);
        return 0;
    });
    window->printCoordinator().showPrintSelectDialogAtWindowSheet();
}

// The window answers Print, Print One and Page Setup as commands, disabled
// while the design cannot print.
TEST_F(DesignWindowPrintingTest, ThePrintCommandsAreTheWindows)
{
    printToFile(QStringLiteral("command.pdf"));
    for (const char *command : {"printDocument:", "printOne:", "runPageLayout:"})
        EXPECT_EQ(window->commands().validateCommand(QString::fromLatin1(command), nullptr),
                  vp::CommandResponse::Enabled)
            << command;
    QStringList reports;
    KTDEUsageReport::setSender([&](const QString &function, const QString &action, const QString &, const QString &copies) {
        reports.append(function + QLatin1Char(' ') + action + QLatin1Char(' ') + copies);
    });
    ASSERT_TRUE(window->commands().performCommand(QStringLiteral("printDocument:"), nullptr));
    EXPECT_EQ(pdfreadback::readPages(pdf).size(), 1);
    ASSERT_TRUE(window->commands().performCommand(QStringLiteral("printOne:"), nullptr));
    KTDEUsageReport::setSender({});
    EXPECT_EQ(reports, (QStringList{QStringLiteral("I4-0006 0001 1"), QStringLiteral("I4-0003 0001 1")}));

    // Online orders are for postcard-sized cards only.
    EXPECT_TRUE(design->validateMenuItem(QStringLiteral("netPrintDocument:")));
    design->setLayoutSize(QSizeF(210, 297));
    EXPECT_FALSE(design->validateMenuItem(QStringLiteral("netPrintDocument:")));
    design->setLayoutSize(QSizeF(100, 148));
    design->labelSheet().setLabelLayoutInfoDict(KTDELabelProperties().dictionaryPresentation());
    EXPECT_FALSE(design->validateMenuItem(QStringLiteral("netPrintDocument:")));
    EXPECT_TRUE(design->validateMenuItem(QStringLiteral("printDocument:")));
}

// A card prints on paper of its layout size, also when the design stored
// another paper; changing the layout size changes the paper.
TEST_F(DesignWindowPrintingTest, TheLayoutSizeDecidesACardsPaper)
{
    KTDEDocument card; // items of the store's own kinds only
    KTDEPrintInfo postcardPaper = card.printSettings().printInfo();
    postcardPaper.paperSize = QSizeF(283.46, 419.53);
    card.printSettings().setPrintInfo(postcardPaper);
    card.setLayoutSize(QSizeF(120, 235)); // an envelope
    const QSizeF envelope(120 * 72 / 25.4, 235 * 72 / 25.4);
    EXPECT_NEAR(card.printSettings().printInfo().orientedPaperSize().width(), envelope.width(), 0.01);
    EXPECT_NEAR(card.printSettings().printInfo().orientedPaperSize().height(), envelope.height(), 0.01);

    const QString path = dir.filePath(QStringLiteral("envelope.vrd29"));
    vp::Error error;
    ASSERT_TRUE(card.store().writeSafelyToURL(path, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error))
        << error.localizedDescription().toStdString();
    KTDEDocument reopened;
    ASSERT_TRUE(reopened.store().readFromURL(path, QStringLiteral("KTDEDocument"), &error));
    const vp::PrintInfo info = KTDEPrintSetup::printInfoForDocument(reopened);
    EXPECT_NEAR(info.paperSize.width(), envelope.width(), 0.01);
    EXPECT_NEAR(info.paperSize.height(), envelope.height(), 0.01);
    EXPECT_EQ(info.orientation, QPageLayout::Portrait);
}

// The printer a design was printed on is saved with it and comes back on
// reopening; a new design of the same kind starts with it too.
TEST_F(DesignWindowPrintingTest, TheChosenPrinterIsKeptWithTheDesignAndForNewDesigns)
{
    KTDEDocumentPrintSettings::setPrinterLookup([](const QString &name) { return name == QLatin1String("Office-Laser"); });
    KTDEDocument printed;
    printed.setLayoutSize(QSizeF(100, 148));
    printed.printSettings().rememberChosenPrinter(QStringLiteral("Office-Laser"));
    const QString path = dir.filePath(QStringLiteral("printed.vrd29"));
    vp::Error error;
    ASSERT_TRUE(printed.store().writeSafelyToURL(path, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error))
        << error.localizedDescription().toStdString();
    KTDEDocument reopened;
    ASSERT_TRUE(reopened.store().readFromURL(path, QStringLiteral("KTDEDocument"), &error));
    EXPECT_EQ(reopened.printSettings().printInfo().printerName, QStringLiteral("Office-Laser"));
    EXPECT_EQ(KTDEPrintSetup::printInfoForDocument(reopened).printerName, QStringLiteral("Office-Laser"));

    // A design whose file names no printer takes the one last printed on.
    KTDEDocument fresh;
    fresh.setLayoutSize(QSizeF(100, 148));
    const QString other = dir.filePath(QStringLiteral("fresh.vrd29"));
    ASSERT_TRUE(fresh.store().writeSafelyToURL(other, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveTo, &error));
    KTDEDocument opened;
    ASSERT_TRUE(opened.store().readFromURL(other, QStringLiteral("KTDEDocument"), &error));
    EXPECT_EQ(opened.printSettings().printInfo().printerName, QStringLiteral("Office-Laser"));

    // A printer the system no longer has is not selected.
    KTDEDocumentPrintSettings::setPrinterLookup([](const QString &) { return false; });
    KTDEDocument gone;
    ASSERT_TRUE(gone.store().readFromURL(path, QStringLiteral("KTDEDocument"), &error));
    EXPECT_TRUE(gone.printSettings().printInfo().printerName.isEmpty());
    KTDEDocumentPrintSettings::setPrinterLookup({});
}

// Ctrl+P (ファイル ▸ プリント…) opens the address selection as a sheet; once
// it is cancelled with a click, the design window has the keyboard again
// (offscreen the hidden sheet kept it): Ctrl+Z takes back its last step.
TEST_F(DesignWindowPrintingTest, AfterTheAddressSelectionTheWindowsKeysAnswer)
{
    window->toolbarController()->selectTextMenu(6); // a recipient address: a front side
    QWidget *designWindow = window->window();
    designWindow->show();
    QApplication::setActiveWindow(designWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(designWindow));
    const qsizetype items = design->graphics().size();
    ASSERT_TRUE(design->undoManager()->canUndo());
    const auto keyboard = [] { return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow(); };
    bool cancelled = false;
    QTimer::singleShot(0, designWindow, [&] {
        auto *dialog = designWindow->findChild<KTPSDViewController *>();
        ASSERT_TRUE(dialog && dialog->isVisible());
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text() == vp::localizedString(QStringLiteral("Cancel"))) {
                QTest::mouseClick(b, Qt::LeftButton);
                cancelled = true;
            }
    });
    ASSERT_TRUE(keyboard());
    QTest::keySequence(keyboard(), QKeySequence::Print);
    QCoreApplication::processEvents();
    ASSERT_TRUE(cancelled) << "Ctrl+P showed no address selection";
    EXPECT_EQ(QApplication::activeWindow(), designWindow);
    ASSERT_TRUE(keyboard());
    QTest::keySequence(keyboard(), QKeySequence::Undo);
    QCoreApplication::processEvents();
    EXPECT_EQ(design->graphics().size(), items - 1) << "Ctrl+Z took nothing back";
}
