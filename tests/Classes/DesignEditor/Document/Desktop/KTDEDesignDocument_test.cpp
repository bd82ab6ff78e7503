// The design as a desktop document: save as, reopen through the document
// kind, the change count following the design's undo, and the registration.
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Platform/Document/VersionChooser.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "DesignFixture.h"
#include "MenuWalk.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Classes/Util/KTPanel.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/DocumentController.h"
#include "Platform/UI/WindowController.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QAbstractButton>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

void ensureApplication()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char arg0[] = "design-document-test";
        static char *argv[] = {arg0, nullptr};
        // Never destroyed: a static application would be torn down after the
        // web engine's own globals at exit, which crashes in Qt.
        static QApplication *app = new QApplication(argc, argv);
        (void)app;
    }
}

// Settings of the test's own, in its temporary folder.
void usePrivateSettings(const QTemporaryDir &dir)
{
    qputenv("VARNO_CONFIG_HOME", dir.path().toUtf8());
    vp::UserDefaults::resetStandardUserDefaults();
}

} // namespace

TEST(KTDEDesignDocument, SavesReopensAndCountsChanges)
{
    ensureApplication();
    QTemporaryDir dir;
    usePrivateSettings(dir);

    KTDEDesignDocument doc;
    DesignFixtures::fill(doc.design(), {});
    const QString path = dir.filePath(QStringLiteral("年賀状.vrd29"));
    vp::Error error;
    ASSERT_TRUE(doc.saveAs(path, QStringLiteral("KTDEDocument"), &error)) << qPrintable(error.localizedDescription());
    EXPECT_EQ(doc.filePath(), path);
    EXPECT_FALSE(doc.isDocumentEdited());

    auto rect = std::make_shared<KTDERectangle>();
    rect->setBounds(QRectF(0, 0, 10, 10));
    doc.design().insertGraphicAtIndex(rect, 0);
    doc.undoManager()->processEndOfEvent();
    EXPECT_TRUE(doc.isDocumentEdited());
    ASSERT_TRUE(doc.save(&error)) << qPrintable(error.localizedDescription());
    EXPECT_FALSE(doc.isDocumentEdited());

    KTDEDesignDocument reopened;
    ASSERT_TRUE(reopened.readFromFile(path, QStringLiteral("KTDEDocument"), &error));
    EXPECT_EQ(reopened.design().graphics().size(), doc.design().graphics().size());

    // A file of an older release opens untitled, named after the file.
    const QString older = dir.filePath(QStringLiteral("去年.vrd28"));
    ASSERT_TRUE(QFile::copy(path, older));
    KTDEDesignDocument migrated;
    migrated.setFilePath(older);
    ASSERT_TRUE(migrated.readFromFile(older, QStringLiteral("KTDEDocument"), &error));
    EXPECT_TRUE(migrated.filePath().isEmpty());
    EXPECT_EQ(migrated.displayName(), QStringLiteral("去年"));

    registerKTDEDocumentClass();
    EXPECT_EQ(KTDEDesignDocument::designSaveOperation(vp::Document::AutosaveOperation, true),
              KTDESaveOperation::AutosaveInPlace);
    EXPECT_EQ(KTDEDesignDocument::designSaveOperation(vp::Document::SaveToOperation, false), KTDESaveOperation::SaveTo);
}

// A design of a newer release is refused with its own message (Japanese,
// naming the file), not with the alert of a damaged file; nothing is read.
TEST(KTDEDesignDocument, ADesignOfANewerReleaseSaysSoNotThatItIsDamaged)
{
    ensureApplication();
    QTemporaryDir dir;
    usePrivateSettings(dir);
    KTDEDesignDocument doc;
    DesignFixtures::fill(doc.design(), {});
    const QString path = dir.filePath(QStringLiteral("来年.vrd29"));
    vp::Error error;
    ASSERT_TRUE(doc.saveAs(path, QStringLiteral("KTDEDocument"), &error)) << qPrintable(error.localizedDescription());
    {
        // The store's format number, after its eight-byte magic, far ahead.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(8));
        ASSERT_EQ(f.write(QByteArray("\x7f\x00\x00\x7f", 4)), 4);
    }
    QStringList alerts;
    KTPanel::setModalRunner([&](QMessageBox &box) -> QAbstractButton * {
        alerts.append(box.text() + QLatin1Char('|') + box.informativeText());
        return box.buttons().value(0);
    });
    KTDEDesignDocument newer;
    EXPECT_FALSE(newer.readFromFile(path, QStringLiteral("KTDEDocument"), &error));
    KTPanel::setModalRunner({});
    EXPECT_EQ(alerts, QStringList{vp::localizedString(QStringLiteral("can't read file")) + QLatin1Char('|') +
                                  QStringLiteral("ファイル“来年.vrd29”は、このアプリケーションより新しいバージョンで保存されているため、"
                                                 "開けません。最新のバージョンをお使いください。")});
    EXPECT_TRUE(newer.design().graphics().isEmpty());
}

namespace {

struct Report {
    QString function, action, option1, option2;
};

// Collects the usage reports of the design side for one test.
class ReportRecorder {
public:
    ReportRecorder()
    {
        KTDEUsageReport::setSender([this](const QString &f, const QString &a, const QString &o1, const QString &o2) {
            reports.push_back({f, a, o1, o2});
        });
    }
    ~ReportRecorder() { KTDEUsageReport::setSender({}); }
    std::vector<Report> reports;
};

} // namespace

TEST(KTDEDesignDocument, OlderFilesTakeTheCurrentDesignType)
{
    ensureApplication();
    EXPECT_EQ(KTDEDocumentFile::currentVersionDocumentTypeName(), QStringLiteral("VarnoPellik Design"));
    QTemporaryDir dir;
    usePrivateSettings(dir);
    KTDEDesignDocument doc;
    DesignFixtures::fill(doc.design(), {});
    const QString older = dir.filePath(QStringLiteral("old.vrd27"));
    vp::Error error;
    ASSERT_TRUE(doc.design().store().writeSafelyToURL(older, QStringLiteral("VarnoPellik Design"), KTDESaveOperation::SaveTo,
                                              &error));
    KTDEDesignDocument opened;
    ASSERT_TRUE(opened.readFromFile(older, QStringLiteral("VarnoPellik Design 27"), &error));
    EXPECT_EQ(opened.fileType(), QStringLiteral("VarnoPellik Design"));
    EXPECT_EQ(vp::DocumentController::shared().extensionForFileType(opened.fileType()), QStringLiteral("vrd29"));
}

TEST(KTDEDesignDocument, CloseQuestionAndReportCarryNoFileName)
{
    ensureApplication();
    ReportRecorder recorder;
    KTDEDocument design;
    // A second question while the first is open is ignored.
    ASSERT_TRUE(design.closing().shouldCloseWindowController(true));
    EXPECT_TRUE(design.flags().isClosing());
    EXPECT_FALSE(design.closing().shouldCloseWindowController(false));
    // The user saved while closing: the edited state changed, no report.
    design.closing().documentShouldClose(true, false);
    EXPECT_FALSE(design.flags().isClosing());
    EXPECT_TRUE(recorder.reports.empty());
    // Kept open: no report either.
    ASSERT_TRUE(design.closing().shouldCloseWindowController(false));
    design.closing().documentShouldClose(false, false);
    EXPECT_TRUE(recorder.reports.empty());
    // A design from a template is counted even when saved while closing.
    design.flags().setIsNewDesign(true);
    ASSERT_TRUE(design.closing().shouldCloseWindowController(true));
    design.closing().documentShouldClose(true, false);
    ASSERT_EQ(recorder.reports.size(), 1u);

    // Closing a desktop design document sends one report without the file's name.
    recorder.reports.clear();
    QTemporaryDir dir;
    auto *doc = new KTDEDesignDocument;
    DesignFixtures::fill(doc->design(), {});
    vp::Error error;
    ASSERT_TRUE(doc->saveAs(dir.filePath(QStringLiteral("山田太郎.vrd29")), QStringLiteral("VarnoPellik Design"), &error));
    auto rect = std::make_shared<KTDERectangle>();
    doc->design().insertGraphicAtIndex(rect, 0);
    doc->undoManager()->processEndOfEvent();
    ASSERT_TRUE(doc->design().undoManager()->canUndo());
    doc->close();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].function, QStringLiteral("EX-0002-20"));
    EXPECT_EQ(recorder.reports[0].action, QStringLiteral("1100"));
    EXPECT_TRUE(recorder.reports[0].option1.isEmpty());
    EXPECT_EQ(doc->design().undoManager()->canUndo(), false);
    doc->close(); // closing twice reports once
    EXPECT_EQ(recorder.reports.size(), 1u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(KTDEDesignDocument, RevertRereadsTheFileAndKeepsTheDesignWhenItCannot)
{
    ensureApplication();
    ReportRecorder recorder;
    QTemporaryDir dir;
    usePrivateSettings(dir);
    KTDEDesignDocument doc;
    DesignFixtures::fill(doc.design(), {});
    const QString path = dir.filePath(QStringLiteral("card.vrd29"));
    vp::Error error;
    ASSERT_TRUE(doc.saveAs(path, QStringLiteral("VarnoPellik Design"), &error));
    const qsizetype saved = doc.design().graphics().size();

    auto rect = std::make_shared<KTDERectangle>();
    rect->setBounds(QRectF(0, 0, 10, 10));
    doc.design().insertGraphicAtIndex(rect, 0);
    doc.undoManager()->processEndOfEvent();
    ASSERT_TRUE(doc.isDocumentEdited());
    ASSERT_TRUE(doc.revertToSaved(&error)) << qPrintable(error.localizedDescription());
    EXPECT_EQ(doc.design().graphics().size(), saved);
    EXPECT_FALSE(doc.isDocumentEdited());
    EXPECT_FALSE(doc.undoManager()->canUndo());
    EXPECT_FALSE(doc.design().flags().isInRevert());
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].function, QStringLiteral("M2-0004"));
    EXPECT_EQ(recorder.reports[0].action, QStringLiteral("0001"));
    EXPECT_TRUE(recorder.reports[0].option1.isEmpty());
    EXPECT_FALSE(recorder.reports[0].option2.isEmpty());

    // A file damaged since the save: the revert fails and the design stays.
    doc.design().insertGraphicAtIndex(rect, 0);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a design");
    }
    EXPECT_FALSE(doc.revertToSaved(&error));
    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(doc.design().graphics().size(), saved + 1);
    EXPECT_EQ(doc.design().graphics().first(), rect);
    EXPECT_FALSE(doc.design().flags().isInRevert());
}

namespace {
// Answers the next revert question with that button, as a user clicks it,
// from the event loop the question runs.
void answerRevertQuestion(QMessageBox::StandardButton button, bool *asked)
{
    auto *timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, button, asked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QLatin1String("RevertQuestion"))
            return;
        timer->stop();
        timer->deleteLater();
        *asked = true;
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
    timer->start();
}
} // namespace

TEST(KTDEDesignDocument, TheDesignWindowRevertsAfterAskingAndSaveWaitsForARunningSave)
{
    vp::initializeFonts(); // the window draws the design's text
    ensureApplication();
    QTemporaryDir dir;
    usePrivateSettings(dir);
    KTDEDesignDocument doc;
    DesignFixtures::fill(doc.design(), {});
    const QString path = dir.filePath(QStringLiteral("card.vrd29"));
    vp::Error error;
    ASSERT_TRUE(doc.saveAs(path, QStringLiteral("VarnoPellik Design"), &error));
    const qsizetype saved = doc.design().graphics().size();
    doc.makeWindowControllers();
    QMainWindow *window = doc.windowControllers().first()->window();
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);

    // Nothing changed: nothing to go back to.
    QAction *revert = menutest::commandEntry(window, QStringLiteral("revertDocumentToSaved:"));
    ASSERT_TRUE(revert);
    EXPECT_EQ(revert->text(), QStringLiteral("保存した状態に戻す"));
    EXPECT_FALSE(revert->isEnabled());

    auto rect = std::make_shared<KTDERectangle>();
    rect->setBounds(QRectF(0, 0, 10, 10));
    doc.design().insertGraphicAtIndex(rect, 0);
    doc.undoManager()->processEndOfEvent();
    ASSERT_TRUE(doc.isDocumentEdited());
    revert = menutest::commandEntry(window, QStringLiteral("revertDocumentToSaved:"));
    ASSERT_TRUE(revert->isEnabled()) << revert->toolTip().toStdString();

    // Cancel keeps the change; OK reads the file again.
    bool asked = false;
    answerRevertQuestion(QMessageBox::Cancel, &asked);
    revert->trigger();
    EXPECT_TRUE(asked);
    EXPECT_EQ(doc.design().graphics().size(), saved + 1);
    asked = false;
    window->activateWindow();
    QApplication::setActiveWindow(window);
    answerRevertQuestion(QMessageBox::Ok, &asked);
    revert = menutest::commandEntry(window, QStringLiteral("revertDocumentToSaved:"));
    ASSERT_TRUE(revert->isEnabled()) << revert->toolTip().toStdString();
    revert->trigger();
    EXPECT_TRUE(asked);
    EXPECT_EQ(doc.design().graphics().size(), saved);
    EXPECT_FALSE(doc.isDocumentEdited());

    // While a save for another part of the program runs, Save does nothing.
    doc.design().insertGraphicAtIndex(rect, 0);
    doc.undoManager()->processEndOfEvent();
    doc.design().flags().setIgnoresSaveDocumentAction(true);
    EXPECT_EQ(doc.validateCommand(QStringLiteral("saveDocument:"), nullptr), vp::CommandResponse::Disabled);
    EXPECT_TRUE(doc.performCommand(QStringLiteral("saveDocument:"), nullptr));
    EXPECT_TRUE(doc.isDocumentEdited());
    doc.design().flags().setIgnoresSaveDocumentAction(false);
    EXPECT_NE(doc.validateCommand(QStringLiteral("saveDocument:"), nullptr), vp::CommandResponse::Disabled);
    // A save sets the guard while it writes and clears it after.
    ASSERT_TRUE(doc.save(&error));
    EXPECT_FALSE(doc.design().flags().ignoresSaveDocumentAction());
    EXPECT_FALSE(doc.isDocumentEdited());
    doc.close();
}

TEST(KTDEDesignDocument, SavePanelAccessoryFollowsTheAddresseeItems)
{
    ensureApplication();
    QTemporaryDir dir;
    usePrivateSettings(dir);
    KTDEDesignDocument doc;
    auto rect = std::make_shared<KTDERectangle>();
    doc.design().insertGraphicAtIndex(rect, 0);
    auto panelBox = [&](QFileDialog &panel) {
        EXPECT_TRUE(doc.prepareSavePanel(panel));
        return panel.findChild<QCheckBox *>(QStringLiteral("usuallyUsedDesignFile"));
    };
    {
        QFileDialog panel;
        QCheckBox *box = panelBox(panel);
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isEnabled()) << "a design that prints no addressee";
        EXPECT_EQ(panel.nameFilters(), QStringList{QStringLiteral("*.vrd29")});
        EXPECT_EQ(panel.defaultSuffix(), QStringLiteral("vrd29"));
    }
    // An addressee item inside a group does not count; one at the top does.
    auto group = std::make_shared<KTDEGroup>();
    auto inner = std::make_shared<KTDEAutoPostalCode>();
    inner->setBounds(QRectF(0, 0, 130, 28));
    group->setGroupItems({inner});
    doc.design().insertGraphicAtIndex(group, 0);
    {
        QFileDialog panel;
        EXPECT_FALSE(panelBox(panel)->isEnabled());
    }
    auto postal = std::make_shared<KTDEAutoPostalCode>();
    postal->setBounds(QRectF(100, 20, 130, 28));
    doc.design().insertGraphicAtIndex(postal, 0);
    QFileDialog panel;
    QCheckBox *box = panelBox(panel);
    ASSERT_TRUE(box->isEnabled());
    EXPECT_FALSE(doc.design().flags().isUsuallyUsedDesignFile());
    box->setChecked(true);
    EXPECT_TRUE(doc.design().flags().isUsuallyUsedDesignFile());

    // Saved with the box ticked: the path is remembered, and again at the next save.
    const QString path = dir.filePath(QStringLiteral("usual.vrd29"));
    vp::Error error;
    ASSERT_TRUE(doc.saveAs(path, QStringLiteral("VarnoPellik Design"), &error)) << qPrintable(error.localizedDescription());
    auto remembered = [] {
        return vp::UserDefaults::standard()
            .dictionaryForKey(QStringLiteral("KTEtcSettings"))
            .value(QStringLiteral("usuallyUsedDesignFileAtPath"))
            .toString();
    };
    EXPECT_EQ(remembered(), QFileInfo(path).absoluteFilePath());
    vp::UserDefaults::standard().setObject(QVariantMap{}, QStringLiteral("KTEtcSettings"));
    ASSERT_TRUE(doc.save(&error));
    EXPECT_EQ(remembered(), QFileInfo(path).absoluteFilePath());
    box->setChecked(false);
    EXPECT_FALSE(doc.design().flags().isUsuallyUsedDesignFile());
}

namespace {
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &contents)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(contents);
    return path;
}
} // namespace

// A label-layout file opens as a new, untitled label design of its sheet; a
// broken one gives the file-format alert and changes nothing.
TEST(KTDEDesignDocument, ALabelLayoutFileOpensAsANewLabelDesign)
{
    ensureApplication();
    QTemporaryDir dir;
    usePrivateSettings(dir);
    const QString good = writeFile(
        dir, QStringLiteral("A4-10.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DesignXML><DesignInf><LayoutInf><LayoutSizeW>210</LayoutSizeW>"
        "<LayoutSizeH>297</LayoutSizeH><PrintOrientation>1</PrintOrientation></LayoutInf><LabelLayout><LayoutInf>"
        "<LayoutSizeW>90</LayoutSizeW><LayoutSizeH>40</LayoutSizeH><TopMargin>10</TopMargin><LeftMargin>12</LeftMargin>"
        "<VerticalDistance>5</VerticalDistance><HolizontalDistance>2</HolizontalDistance><ColumnCount>2</ColumnCount>"
        "<RowCount>5</RowCount><PaperName>A4 10面</PaperName></LayoutInf></LabelLayout></DesignInf></DesignXML>");
    QStringList alerts;
    KTPanel::setModalRunner([&](QMessageBox &box) -> QAbstractButton * {
        alerts.append(box.text());
        return box.buttons().value(0);
    });
    KTDEDesignDocument doc;
    doc.setFilePath(good);
    vp::Error error;
    ASSERT_TRUE(doc.readFromFile(good, QStringLiteral("VarnoPellik Label Layout"), &error))
        << qPrintable(error.localizedDescription());
    EXPECT_TRUE(doc.design().labelSheet().isLabelDesign());
    EXPECT_EQ(doc.design().layoutSize(), QSizeF(40, 90));
    EXPECT_EQ(doc.design().printSettings().printInfo().orientation, KTDEPrintInfo::Landscape);
    EXPECT_EQ(doc.design().labelSheet().labelLayoutInfoDict()->value(QStringLiteral("numberOfSkipLabels")).toInt(), 0);
    EXPECT_EQ(doc.design().labelSheet().labelLayoutInfoDict()->value(QStringLiteral("numberOfLabelCopies")).toInt(), 1);
    EXPECT_TRUE(doc.filePath().isEmpty()) << "saving asks for a design file";
    EXPECT_TRUE(alerts.isEmpty());
    // The label holds the addressee block with 5 mm margins, not as an undo step.
    QStringList kinds;
    for (const KTDEObjectRef &g : doc.design().graphics())
        kinds << g->className();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("KTDEAutoPostalCode"), QStringLiteral("KTDEAutoAddress"),
                                  QStringLiteral("KTDEAutoName")}));
    if (!doc.design().graphics().isEmpty()) {
        EXPECT_NEAR(doc.design().graphics().first()->bounds().x(), 5 * 72 / 25.4, 1e-6);
    }
    EXPECT_FALSE(doc.design().undoManager()->canUndo());

    const QString bad = writeFile(dir, QStringLiteral("bad.xml"),
                                  "<DesignXML><DesignInf><LayoutInf><LayoutSizeW>210</LayoutSizeW></LayoutInf>"
                                  "</DesignInf></DesignXML>");
    KTDEDesignDocument refused;
    EXPECT_FALSE(refused.readFromFile(bad, QStringLiteral("VarnoPellik Label Layout"), &error));
    EXPECT_EQ(alerts, QStringList{vp::localizedString(QStringLiteral("File Counld't Open: File format was invalid."))});
    EXPECT_FALSE(refused.design().labelSheet().isLabelDesign());
    KTPanel::setModalRunner({});
}

namespace {
// Runs what the user does in the next window of that object name once it
// shows, from the event loop the window runs.
void whenShown(const QString &name, std::function<void(QWidget *)> act, bool *shown)
{
    auto *timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act, shown] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != name)
            return;
        timer->stop();
        timer->deleteLater();
        *shown = true;
        act(modal);
    });
    timer->start();
}

// The chooser of earlier versions: clicks the row of that title, then この版に戻す.
void chooseVersion(const QString &title, QStringList *listed, bool *shown)
{
    whenShown(QString::fromLatin1(vp::VersionChooser::DialogName), [title, listed](QWidget *chooser) {
        auto *list = chooser->findChild<QListWidget *>(QString::fromLatin1(vp::VersionChooser::ListName));
        for (int i = 0; list && i < list->count(); ++i) {
            *listed << list->item(i)->text();
            if (list->item(i)->text() == title)
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        }
        for (QPushButton *b : chooser->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("この版に戻す"))
                QTest::mouseClick(b, Qt::LeftButton);
    }, shown);
}

unsigned modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// What a reader of the file finds: each item's class and frame, in order.
QStringList itemsOf(const KTDEDocument &design)
{
    QStringList out;
    for (const KTDEObjectRef &g : design.graphics()) {
        const QRectF r = g->bounds();
        out << QStringLiteral("%1 %2,%3 %4x%5").arg(g->className()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return out;
}
} // namespace

// ファイル ▸ 以前の版を表示… lists the files that saves replaced, by date;
// the chosen one takes the design's place in the window as a revert does,
// and the file takes it with the next save. Nothing is lost on the way: the
// file and the unsaved changes become versions themselves.
TEST(KTDEDesignDocument, TheDesignWindowRestoresAnEarlierVersionChosenByItsDate)
{
    vp::initializeFonts();
    ensureApplication();
    ReportRecorder recorder;
    QTemporaryDir dir;
    usePrivateSettings(dir);
    qputenv("VARNO_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    KTDEDesignDocument doc;
    DesignFixtures::fill(doc.design(), {});
    const QString path = dir.filePath(QStringLiteral("card.vrd29"));
    vp::Error error;
    ASSERT_TRUE(doc.saveAs(path, QStringLiteral("VarnoPellik Design"), &error));
    doc.makeWindowControllers();
    auto *controller = dynamic_cast<KTDEDesignWindowController *>(doc.windowControllers().first());
    ASSERT_TRUE(controller);
    QMainWindow *window = controller->window();
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();

    // A first save replaced no file: no versions, and the message says so.
    QAction *browse = menutest::commandEntry(window, QStringLiteral("browseDocumentVersions:"));
    ASSERT_TRUE(browse);
    EXPECT_EQ(browse->text(), QStringLiteral("以前の版を表示…"));
    ASSERT_TRUE(browse->isEnabled()) << browse->toolTip().toStdString();
    QAction *revert = menutest::commandEntry(window, QStringLiteral("revertDocumentToSaved:"));
    QList<QAction *> fileMenu;
    for (QAction *top : window->menuBar()->actions())
        if (top->menu() && top->text() == QStringLiteral("ファイル"))
            fileMenu = top->menu()->actions();
    ASSERT_TRUE(fileMenu.contains(browse));
    EXPECT_EQ(fileMenu.indexOf(browse), fileMenu.indexOf(revert) + 1) << "next to 保存した状態に戻す";
    bool told = false;
    QString message;
    whenShown(QStringLiteral("NoVersions"), [&message](QWidget *box) {
        message = static_cast<QMessageBox *>(box)->text();
        QTest::keyClick(box, Qt::Key_Return);
    }, &told);
    browse->trigger();
    EXPECT_TRUE(told);
    EXPECT_EQ(message, vp::localizedString(QStringLiteral("No Versions Message")));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].function, QStringLiteral("M2-0004"));
    EXPECT_EQ(recorder.reports[0].action, QStringLiteral("0001"));
    EXPECT_TRUE(recorder.reports[0].option1.isEmpty());

    // What the first save wrote, as the canvas shows it.
    const QStringList first = itemsOf(doc.design());
    const QImage firstShown = controller->canvas()->grab().toImage();
    const QDateTime firstSaved = QFileInfo(path).lastModified();
    auto addRect = [&](double x) {
        auto rect = std::make_shared<KTDERectangle>();
        rect->setBounds(QRectF(x, 10, 20, 20));
        doc.design().insertGraphicAtIndex(rect, 0);
        doc.undoManager()->processEndOfEvent();
        QCoreApplication::processEvents();
    };
    // Two more saves, each replacing the file before.
    addRect(10);
    ASSERT_TRUE(doc.save(&error)) << error.localizedDescription().toStdString();
    addRect(40);
    ASSERT_TRUE(doc.save(&error)) << error.localizedDescription().toStdString();
    const QStringList third = itemsOf(doc.design());
    // The canvas shows what changed (so that it can show the way back).
    ASSERT_NE(controller->canvas()->grab().toImage(), firstShown);
    ASSERT_EQ(doc.documentVersions().size(), 2);
    const QString firstTitle = vp::DocumentVersions::title(firstSaved.toUTC());
    EXPECT_EQ(vp::DocumentVersions::title(doc.documentVersions().last().saved), firstTitle);
    // The versions are the user's alone.
    for (const vp::DocumentVersion &v : doc.documentVersions()) {
        EXPECT_EQ(modeOf(v.path), 0600u) << v.path.toStdString();
        EXPECT_EQ(modeOf(QFileInfo(v.path).absolutePath()), 0700u);
    }
    // Not while the window fills the screen, nor revert.
    window->showFullScreen();
    QCoreApplication::processEvents();
    EXPECT_FALSE(menutest::commandEntry(window, QStringLiteral("browseDocumentVersions:"))->isEnabled());
    EXPECT_EQ(menutest::commandEntry(window, QStringLiteral("browseDocumentVersions:"))->toolTip(),
              QStringLiteral("フルスクリーン表示の間は使えません。"));
    window->showNormal();
    QCoreApplication::processEvents();

    // An unsaved change, then the first version chosen by its date.
    addRect(70);
    EXPECT_TRUE(menutest::commandEntry(window, QStringLiteral("revertDocumentToSaved:"))->isEnabled());
    window->showFullScreen();
    QCoreApplication::processEvents();
    EXPECT_FALSE(menutest::commandEntry(window, QStringLiteral("revertDocumentToSaved:"))->isEnabled());
    window->showNormal();
    QCoreApplication::processEvents();
    ASSERT_TRUE(doc.isDocumentEdited());
    const QStringList unsaved = itemsOf(doc.design());
    window->activateWindow();
    QApplication::setActiveWindow(window);
    browse = menutest::commandEntry(window, QStringLiteral("browseDocumentVersions:"));
    ASSERT_TRUE(browse->isEnabled());
    bool chose = false;
    QStringList listed;
    chooseVersion(firstTitle, &listed, &chose);
    browse->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(chose);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.last(), firstTitle) << "newest first";
    EXPECT_EQ(recorder.reports.size(), 2u);

    // The window shows the first version; undo is empty and the design is
    // edited, while the file still holds the third save.
    EXPECT_EQ(itemsOf(doc.design()), first);
    EXPECT_FALSE(doc.undoManager()->canUndo());
    EXPECT_TRUE(doc.isDocumentEdited());
    EXPECT_FALSE(doc.design().flags().isInRevert());
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->canvas()->grab().toImage(), firstShown);
    {
        KTDEDesignDocument onDisk;
        ASSERT_TRUE(onDisk.readFromFile(path, QStringLiteral("VarnoPellik Design"), &error));
        EXPECT_EQ(itemsOf(onDisk.design()), third);
    }
    // The third save's file and the unsaved change are versions now.
    const QList<vp::DocumentVersion> after = doc.documentVersions();
    ASSERT_EQ(after.size(), 4);
    {
        KTDEDesignDocument kept;
        ASSERT_TRUE(kept.readFromFile(after[0].path, QStringLiteral("VarnoPellik Design"), &error));
        EXPECT_EQ(itemsOf(kept.design()), unsaved);
        KTDEDesignDocument keptFile;
        ASSERT_TRUE(keptFile.readFromFile(after[1].path, QStringLiteral("VarnoPellik Design"), &error));
        EXPECT_EQ(itemsOf(keptFile.design()), third);
    }

    // A save writes the restored design to the design's own file, which reads back equal.
    ASSERT_TRUE(doc.save(&error)) << error.localizedDescription().toStdString();
    EXPECT_FALSE(doc.isDocumentEdited());
    EXPECT_EQ(doc.filePath(), path);
    {
        KTDEDesignDocument reread;
        ASSERT_TRUE(reread.readFromFile(path, QStringLiteral("VarnoPellik Design"), &error));
        EXPECT_EQ(itemsOf(reread.design()), first);
    }
    for (const vp::DocumentVersion &v : doc.documentVersions())
        EXPECT_NE(QFileInfo(v.path).absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    doc.close();
    qunsetenv("VARNO_DATA_HOME");
}
