// Routing of files to their document kinds by the declared types, and the
// opening rules: held opens with the placeholder, the refusal while an
// application-modal window is up, the pass under a window-modal sheet, the
// wizard's own open, untitled designs refused.
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/Common/KTFileTypeUtil.h"
#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"
#include "InstallEndingAfterTurns.h"
#include "Classes/Util/KTPanel.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/ErrorTexts.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Document.h"
#include "../../TestSupport/WaitUntil.h"

#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stand-ins for the two document kinds: they read any file.
class FakeKind : public vp::Document {
public:
    bool readFromFile(const QString &, const QString &, vp::Error *) override { return true; }
};

// The delegate's state without its start-up.
class StateDelegate : public KTAppDelegate {
public:
    using KTAppDelegate::KTAppDelegate;

protected:
    void checkNewVersionRelease() override {}
};

class Routing : public ::testing::Test {
protected:
    void SetUp() override
    {
        vp::DocumentController::resetShared();
        controller = new KTDocumentController;
        vp::DocumentController::registerDocumentClass(QStringLiteral("KTCMMainWindow"), [] { return new FakeKind; });
        vp::DocumentController::registerDocumentClass(QStringLiteral("KTDEDocument"), [] { return new FakeKind; });
        controller->setupCtrl(&delegate);
    }
    void TearDown() override { vp::DocumentController::resetShared(); }
    QString file(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }
    QString kindOf(const QString &name)
    {
        vp::Error error;
        vp::Document *doc = controller->openDocument(file(name), false, &error);
        if (!doc)
            return QString();
        const QString kind = doc->className();
        doc->close();
        return kind;
    }
    QTemporaryDir dir;
    KTDocumentController *controller = nullptr;
    StateDelegate delegate;
};

} // namespace

TEST_F(Routing, EveryDeclaredExtensionReachesItsKind)
{
    struct Case {
        QString name;
        QString kind;
    };
    QList<Case> cases;
    for (int v = 15; v <= 29; ++v) {
        cases.append({QStringLiteral("book.vrb%1").arg(v), QStringLiteral("KTCMMainWindow")});
        cases.append({QStringLiteral("design.vrd%1").arg(v), QStringLiteral("KTDEDocument")});
    }
    for (const char *ext : {"csv", "txt", "vcf", "xml"})
        cases.append({QStringLiteral("import.") + QLatin1String(ext), QStringLiteral("KTCMMainWindow")});
    // Letter case does not matter for the type; unknown and newer versions open nothing.
    cases.append({QStringLiteral("UPPER.VRB29"), QStringLiteral("KTCMMainWindow")});
    cases.append({QStringLiteral("Mixed.Vrd23"), QStringLiteral("KTDEDocument")});
    for (const char *name : {"noextension", "book.vrb30", "book.vrb14", "design.vrd30", "photo.png", "book.vrb29.bak"})
        cases.append({QString::fromLatin1(name), QString()});
    for (const Case &c : cases)
        EXPECT_EQ(kindOf(c.name), c.kind) << c.name.toStdString();
    // Autosave copies carry the declared extension of their type.
    EXPECT_EQ(controller->extensionForFileType(QStringLiteral("VarnoPellik Address Book")), QStringLiteral("vrb29"));
    EXPECT_EQ(controller->extensionForFileType(QStringLiteral("Undeclared")), QStringLiteral("Undeclared"));
    EXPECT_EQ(controller->defaultType(), QStringLiteral("VarnoPellik Address Book"));
}

// While the program's fonts are being installed at launch, documents open
// once they are in place; the event loop runs meanwhile.
TEST_F(Routing, DocumentsOpenOnceTheFontsAreInPlace)
{
    KTFontInstallManager::releaseSharedInstance();
    KTFontInstallManager *install = KTFontInstallManager::sharedInstance();
    install->setInstallStarted();
    QString kind;
    int answers = 0;
    controller->openDocument(file(QStringLiteral("book.vrb29")), false,
                             [&](vp::Document *doc, bool, const vp::Error &) {
                                 ++answers;
                                 kind = doc ? doc->className() : QString();
                                 if (doc)
                                     doc->close();
                             });
    EXPECT_EQ(answers, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 0);
    install->finishInstall(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(kind, QStringLiteral("KTCMMainWindow"));

    // The open returns at once and the design comes after the wait; a caller
    // that must take the document at once is refused as busy meanwhile,
    // since nothing waits in it.
    InstallEndingAfterTurns slow(3, false);
    vp::Document *doc = nullptr;
    controller->openDocument(file(QStringLiteral("design.vrd29")), false,
                             [&](vp::Document *d, bool, const vp::Error &) { doc = d; });
    EXPECT_EQ(doc, nullptr);
    vp::Error error;
    EXPECT_EQ(controller->openDocument(file(QStringLiteral("design.vrd29")), false, &error), nullptr);
    EXPECT_EQ(error.code(), KTErrorBusy);
    QTRY_VERIFY_WITH_TIMEOUT(doc, 20000);
    EXPECT_GE(slow.turns, 3);
    EXPECT_EQ(doc->className(), QStringLiteral("KTDEDocument"));
    doc->close();
    KTFontInstallManager::releaseSharedInstance();
}

// An XML file goes by what it holds: a label layout opens as a design, any
// other XML file is the XML address format of the address book.
TEST_F(Routing, XMLFilesGoByTheirContent)
{
    auto xmlFile = [&](const QString &name, const QByteArray &contents) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(contents);
        return path;
    };
    auto kindOfFile = [&](const QString &path) {
        vp::Error error;
        vp::Document *doc = controller->openDocument(path, false, &error);
        const QString kind = doc ? doc->className() : QString();
        if (doc)
            doc->close();
        return kind;
    };
    const QString label = xmlFile(QStringLiteral("A4-12.xml"),
                                  "<?xml version=\"1.0\"?><Root><DesignXML><DesignInf><LayoutInf/></DesignInf>"
                                  "</DesignXML></Root>");
    const QString upper = xmlFile(QStringLiteral("LABEL.XML"), "<DesignXML><DesignInf/></DesignXML>");
    const QString address = xmlFile(QStringLiteral("contacts.xml"),
                                    "<?xml version=\"1.0\"?><AddressBook><Contact><DesignInf/></Contact></AddressBook>");
    const QString broken = xmlFile(QStringLiteral("broken.xml"), "<DesignXML><Design");
    EXPECT_EQ(controller->typeForPath(label), QString::fromLatin1(KTFileTypeUtil::LabelLayoutTypeName));
    EXPECT_EQ(controller->documentClassForType(controller->typeForPath(label)), QStringLiteral("KTDEDocument"));
    EXPECT_EQ(kindOfFile(label), QStringLiteral("KTDEDocument"));
    EXPECT_EQ(kindOfFile(upper), QStringLiteral("KTDEDocument"));
    EXPECT_EQ(kindOfFile(address), QStringLiteral("KTCMMainWindow"));
    EXPECT_EQ(kindOfFile(broken), QStringLiteral("KTCMMainWindow"));
}

TEST(KTFileTypeUtil, PersistentStoreFormatsByExactExtension)
{
    auto url = [](const char *p) { return QUrl::fromLocalFile(QString::fromLatin1(p)); };
    EXPECT_TRUE(KTFileTypeUtil::isAfterV15VarnoContactFile(url("/a/b.vrb15")));
    EXPECT_TRUE(KTFileTypeUtil::isAfterV15VarnoContactFile(url("/a/b.vrb29")));
    EXPECT_FALSE(KTFileTypeUtil::isAfterV15VarnoContactFile(url("/a/b.VRB29")));
    EXPECT_FALSE(KTFileTypeUtil::isAfterV15VarnoContactFile(url("/a/b.vrb14")));
    EXPECT_FALSE(KTFileTypeUtil::isAfterV15VarnoContactFile(url("/a/b.csv")));
    const QList<QUrl> all{url("/1.vrb20"), url("/2.csv"), url("/3.vrb29"), url("/4")};
    EXPECT_EQ(KTFileTypeUtil::afterV15VarnoContactFiles(all), (QList<QUrl>{url("/1.vrb20"), url("/3.vrb29")}));
    EXPECT_EQ(KTFileTypeUtil::classicVarnoContactFiles(all), (QList<QUrl>{url("/2.csv"), url("/4")}));
}

TEST_F(Routing, OpeningStates)
{
    const QString book = file(QStringLiteral("a.vrb29"));
    vp::Application *app = vp::Application::instance();

    // Held while the wizard runs: the placeholder once, then nothing, never an error.
    delegate.setIsInQuickStart(true);
    vp::Error error;
    vp::Document *placeholder = controller->openDocument(book, true, &error);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isPlaceholder());
    EXPECT_EQ(placeholder->className(), QStringLiteral("KTCMMainWindow"));
    EXPECT_TRUE(error.isNull());
    EXPECT_EQ(controller->openDocument(book, true, &error), nullptr);
    EXPECT_TRUE(error.isNull());
    // The wizard's own open passes, even with its window modal, and the placeholder goes.
    QDialog wizard;
    vp::Document *opened = nullptr;
    QTimer::singleShot(0, [&] {
        controller->openDocumentInQuickStart(book, [&](vp::Document *d, bool, const vp::Error &) { opened = d; });
        app->stopModal(0);
    });
    bool ended = false;
    app->beginModalForWindow(&wizard, [&ended](int) { ended = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ended, 20000);
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->isPlaceholder());
    EXPECT_EQ(controller->documents(), QList<vp::Document *>{opened});
    opened->close();
    delegate.setIsInQuickStart(false);

    // Busy: an application-modal dialog refuses with -1 and the text of "applicatioon is busy".
    QDialog modal;
    vp::Error busy;
    QTimer::singleShot(0, [&] {
        controller->openDocument(book, true, [&](vp::Document *d, bool, const vp::Error &e) {
            EXPECT_EQ(d, nullptr);
            busy = e;
        });
        // The synchronous form refuses too.
        vp::Error syncError;
        EXPECT_EQ(controller->openDocumentSync(book, false, &syncError), nullptr);
        EXPECT_EQ(syncError.code(), KTErrorBusy);
        // The online-print view's own open passes.
        controller->setIsOpenDesignFromNetPrintView(true);
        vp::Error passError;
        vp::Document *d = controller->openDocument(book, false, &passError);
        EXPECT_NE(d, nullptr);
        if (d)
            d->close();
        controller->setIsOpenDesignFromNetPrintView(false);
        app->stopModal(0);
    });
    ended = false;
    app->beginModalForWindow(&modal, [&ended](int) { ended = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ended, 20000);
    EXPECT_TRUE(busy.is(QString::fromLatin1(vp::KTErrorDomain), -1));
    EXPECT_EQ(busy.localizedFailureReason(), vp::localizedString(QStringLiteral("applicatioon is busy")));
    EXPECT_NE(busy.localizedFailureReason(), QStringLiteral("applicatioon is busy")); // translated

    // A window-modal sheet is no reason to refuse.
    QMainWindow window;
    window.show();
    QDialog sheet;
    ASSERT_TRUE(app->beginSheet(&sheet, &window));
    vp::Document *underSheet = controller->openDocument(book, false, &error);
    EXPECT_NE(underSheet, nullptr);
    app->endSheet(&sheet);

    // The first open after launch clears the launch flag; untitled designs are refused.
    controller->setIsDirectLaunch(true);
    vp::Document *second = controller->openDocument(file(QStringLiteral("b.vrd29")), false, &error);
    EXPECT_NE(second, nullptr);
    EXPECT_FALSE(controller->isDirectLaunch());
    vp::Error untitled;
    EXPECT_EQ(controller->makeUntitledDocumentOfType(QStringLiteral("VarnoPellik Design"), &untitled), nullptr);
    EXPECT_TRUE(untitled.is(QString::fromLatin1(vp::CocoaErrorDomain), KTDocumentController::UserCancelledError));
    // The new document is the caller's (the controller keeps only the ones it opens).
    std::unique_ptr<vp::Document> made(controller->makeUntitledDocumentOfType(QStringLiteral("VarnoPellik Address Book"), &untitled));
    EXPECT_NE(made, nullptr);

    // Changes of the recent list are announced.
    int announced = 0;
    const auto token = vp::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(KTDocumentController::ChangeRecentDocNotification), controller,
        [&](const vp::Notification &) { ++announced; });
    controller->noteNewRecentDocumentPath(book);
    controller->clearRecentDocuments();
    vp::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(announced, 2);
}

TEST_F(Routing, HeldAtStartUpUntilLaunchingHasFinished)
{
    // A first run locks opens from wake-up to the end of launching.
    delegate.awakeFromNib();
    ASSERT_TRUE(delegate.isLockOpenDoc());
    vp::Document *held = controller->openDocumentSync(file(QStringLiteral("c.vrb29")), true, nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->isPlaceholder());
    EXPECT_EQ(controller->openDocumentSync(file(QStringLiteral("c.vrb29")), true, nullptr), held); // the first document
    controller->removeDummyDocument();
    EXPECT_TRUE(controller->documents().isEmpty());
}

// Files handed over (another start, the desktop's Open) while a question is
// up are neither refused nor lost: they wait for the answer and then open,
// in the order they came, without an alert. The question is answered with
// its default button, as a user presses Return.
TEST_F(Routing, FilesHandedOverDuringAQuestionOpenOnceItIsAnswered)
{
    vp::Application *app = vp::Application::instance();
    // Launch has finished (the delegate's own launch steps are not what is tested here).
    app->setDelegate(nullptr);
    app->finishLaunching();
    app->setDelegate(&delegate);
    QStringList alerts;
    KTPanel::setModalRunner([&alerts](QMessageBox &box) -> QAbstractButton * {
        alerts << box.text() + QLatin1Char('|') + box.informativeText();
        return box.buttons().value(0);
    });
    const QString c = file(QStringLiteral("c.vrb29")), d = file(QStringLiteral("d.vrd29")), e = file(QStringLiteral("e.vrb29"));
    QMessageBox question(QMessageBox::Question, QStringLiteral("c"), QStringLiteral("印刷済みの印を消しますか？"),
                         QMessageBox::Yes | QMessageBox::No);
    question.setDefaultButton(QMessageBox::Yes);
    int openWhileAsked = -1;
    QTimer::singleShot(0, &question, [&] {
        app->openFiles({c});
        app->openFiles({d, e});
        QCoreApplication::processEvents();
        openWhileAsked = int(controller->documents().size());
        QTest::keyClick(&question, Qt::Key_Return);
    });
    EXPECT_EQ(question.exec(), QMessageBox::Yes);
    EXPECT_EQ(openWhileAsked, 0);
    EXPECT_TRUE(test_support::waitUntil([&] { return controller->documents().size() == 3; }, 5000));
    QStringList opened;
    for (vp::Document *doc : controller->documents())
        opened << doc->filePath();
    EXPECT_EQ(opened, (QStringList{c, d, e}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    for (vp::Document *doc : controller->documents())
        doc->close();
    KTPanel::setModalRunner({});
    app->setDelegate(nullptr);
}

// The refusal an open meets while a question is up (an open from inside the
// program, which cannot wait) reads the busy reason in Japanese.
TEST(KTDocumentControllerBusy, TheRefusalReadsItsReason)
{
    const vp::Error busy = KTDocumentController::busyError();
    EXPECT_EQ(vp::presentableDescription(busy), vp::localizedString(QStringLiteral("applicatioon is busy")));
    EXPECT_EQ(busy.localizedDescription(), vp::presentableDescription(busy));
    EXPECT_TRUE(vp::isJapaneseText(vp::presentableDescription(busy)));
}
