// Scripts reach an open design over a private session bus: the items of its
// collections are listed, added, inserted, removed and replaced by the real
// `gdbus` tool, each change is one undo step of the design, and refusals come
// back as D-Bus errors with the collection's message.
#include "PrintTestSupport.h"
#include "PrivateBus.h"

#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/DocumentController.h"
#include "Platform/UI/ScriptingService.h"
#include "Platform/UI/WindowController.h"

#include <QDBusConnection>
#include <QEventLoop>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString service = QStringLiteral("jp.co.tessaro.VarnoPellikScriptTest");
const QString connection = QStringLiteral("scripting-server");

struct Answer {
    int exitCode = -1;
    QString out, err;
};

class DesignScripting : public ::testing::Test {
protected:
    void SetUp() override
    {
        printtest::application();
        if (bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon cannot start here";
        qputenv("VARNO_CONFIG_HOME", dir.path().toLocal8Bit());
        registerKTDEDocumentClass();
        QDBusConnection server = QDBusConnection::connectToBus(bus.address(), connection);
        ASSERT_TRUE(server.isConnected());
        ASSERT_TRUE(server.registerService(service));
        scripting = std::make_unique<vp::ScriptingService>(service, connection);
        ASSERT_TRUE(scripting->registerObject());

        document = new KTDEDesignDocument;
        path = dir.filePath(QStringLiteral("年賀状.vrd29"));
        document->setFilePath(path);
        vp::DocumentController::shared().addDocument(document);
        document->makeWindowControllers();
        // Front to back: a text, rectangle A, a picture, rectangle B.
        text = std::make_shared<KTDETextArea>();
        rectA = std::make_shared<KTDERectangle>();
        rectA->setBounds(QRectF(10, 20, 30, 40));
        image = std::make_shared<KTDEImage>();
        rectB = std::make_shared<KTDERectangle>();
        for (const KTDEObjectRef &g : QList<KTDEObjectRef>{text, rectA, image, rectB})
            design().insertGraphicAtIndex(g, design().graphics().size());
        design().undoManager()->removeAllActions();
    }
    void TearDown() override
    {
        if (document) {
            vp::DocumentController::shared().removeDocument(document);
            document->close();
        }
        scripting.reset();
        QDBusConnection::disconnectFromBus(connection);
    }

    KTDEDocument &design() { return document->design(); }

    // Runs `gdbus call` on the private bus; the bus object answers from this
    // thread's event loop while the tool runs.
    Answer call(const QString &method, const QStringList &arguments)
    {
        QProcess gdbus;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        gdbus.setProcessEnvironment(env);
        QEventLoop loop;
        QObject::connect(&gdbus, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&gdbus, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        gdbus.start(QStringLiteral("gdbus"),
                    QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), service,
                                QStringLiteral("--object-path"), vp::ScriptingService::objectPathForService(service),
                                QStringLiteral("--method"),
                                QString::fromLatin1(vp::ScriptingService::Interface) + QLatin1Char('.') + method}
                        << arguments);
        loop.exec();
        return {gdbus.exitStatus() == QProcess::NormalExit ? gdbus.exitCode() : -1,
                QString::fromUtf8(gdbus.readAllStandardOutput()), QString::fromUtf8(gdbus.readAllStandardError())};
    }

    qsizetype at(const KTDEObjectRef &item) { return design().indexOfGraphic(item.get()); }

    PrivateBus bus;
    QTemporaryDir dir;
    std::unique_ptr<vp::ScriptingService> scripting;
    KTDEDesignDocument *document = nullptr;
    QString path;
    KTDEObjectRef text, rectA, image, rectB;
};

const QString rectangle = QStringLiteral("{'Class': <'Rectangle'>, 'Bounds': <'{{1, 2}, {3, 4}}'>}");

} // namespace

TEST_F(DesignScripting, ListsTheCollectionsOfADesignNamedByPathOrWindowTitle)
{
    const QString title = document->windowControllers().first()->window()->windowTitle().remove(QStringLiteral("[*]"));
    ASSERT_FALSE(title.isEmpty());
    for (const QString &name : {path, title}) {
        const Answer a = call(QStringLiteral("Collections"), {name});
        ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
        for (const char *count : {"'graphics': 4", "'rectangles': 2", "'circles': 0", "'lines': 0", "'textAreas': 1",
                                  "'images': 1"})
            EXPECT_TRUE(a.out.contains(QLatin1String(count))) << count << " in " << a.out.toStdString();
    }
    const Answer items = call(QStringLiteral("Items"), {path, QStringLiteral("rectangles")});
    ASSERT_EQ(items.exitCode, 0) << items.err.toStdString();
    EXPECT_EQ(items.out.count(QStringLiteral("'Class': <'Rectangle'>")), 2) << items.out.toStdString();
    EXPECT_TRUE(items.out.contains(QStringLiteral("{{10, 20}, {30, 40}}"))) << items.out.toStdString();
}

TEST_F(DesignScripting, ChangesMapFromTheFilteredCollectionIntoTheItemListAsOneUndoStepEach)
{
    vp::UndoManager *undo = design().undoManager();
    const QList<KTDEObjectRef> before = design().graphics();

    // In front of rectangle B, at item-list index 3.
    ASSERT_EQ(call(QStringLiteral("Insert"), {path, QStringLiteral("rectangles"), QStringLiteral("1"), rectangle}).exitCode, 0);
    ASSERT_EQ(design().graphics().size(), 5);
    EXPECT_EQ(design().graphics()[3]->className(), QStringLiteral("KTDERectangle"));
    EXPECT_EQ(design().graphics()[3]->bounds(), QRectF(1, 2, 3, 4));
    EXPECT_EQ(at(rectB), 4);
    undo->undo();
    EXPECT_EQ(design().graphics(), before);

    // At the collection's count: at the back of the whole list.
    ASSERT_EQ(call(QStringLiteral("Insert"), {path, QStringLiteral("rectangles"), QStringLiteral("2"), rectangle}).exitCode, 0);
    EXPECT_EQ(at(rectB), 3);
    EXPECT_EQ(design().graphics()[4]->bounds(), QRectF(1, 2, 3, 4));
    undo->undo();

    ASSERT_EQ(call(QStringLiteral("Add"), {path, QStringLiteral("textAreas"), rectangle}).exitCode, 0);
    EXPECT_EQ(design().graphics().size(), 5);
    EXPECT_EQ(design().graphics().last()->className(), QStringLiteral("KTDERectangle"));
    undo->undo();

    // Removing rectangles[0] removes A from item-list index 1.
    ASSERT_EQ(call(QStringLiteral("Remove"), {path, QStringLiteral("rectangles"), QStringLiteral("0")}).exitCode, 0);
    EXPECT_EQ(at(rectA), -1);
    EXPECT_EQ(design().graphics(), (QList<KTDEObjectRef>{text, image, rectB}));
    undo->undo();
    EXPECT_EQ(design().graphics(), before);

    // Replacing the picture: the new item takes its place; one undo brings the picture back.
    ASSERT_EQ(call(QStringLiteral("Replace"), {path, QStringLiteral("images"), QStringLiteral("0"), rectangle}).exitCode, 0);
    EXPECT_EQ(at(image), -1);
    EXPECT_EQ(design().graphics()[2]->bounds(), QRectF(1, 2, 3, 4));
    EXPECT_TRUE(document->isDocumentEdited());
    undo->undo();
    EXPECT_EQ(design().graphics(), before);
    undo->redo();
    EXPECT_EQ(at(image), -1);
    undo->undo();

    // The whole item list can be set, in the given order.
    ASSERT_EQ(call(QStringLiteral("SetItems"), {path, QStringLiteral("graphics"), QLatin1Char('[') + rectangle + QLatin1Char(']')}).exitCode, 0);
    ASSERT_EQ(design().graphics().size(), 1);
    undo->undo();
    EXPECT_EQ(design().graphics(), before);
}

TEST_F(DesignScripting, RefusalsComeBackAsBusErrorsAndLeaveTheDesignAsItWas)
{
    const QString error = QString::fromLatin1(vp::ScriptingService::Interface) + QStringLiteral(".Error.");
    struct Case {
        QString method;
        QStringList arguments;
        QString name, message;
    };
    const QList<Case> cases{
        {QStringLiteral("SetItems"), {path, QStringLiteral("circles"), QStringLiteral("@aa{sv} []")},
         QStringLiteral("NotSupported"), QStringLiteral("Setting 'circles' key is not supported.")},
        {QStringLiteral("SetItems"), {path, QStringLiteral("images"), QLatin1Char('[') + rectangle + QLatin1Char(']')},
         QStringLiteral("NotSupported"), QStringLiteral("Setting 'images' key is not supported.")},
        {QStringLiteral("Remove"), {path, QStringLiteral("lines"), QStringLiteral("0")}, QStringLiteral("RangeError"),
         QStringLiteral("The index is out of range.")},
        {QStringLiteral("Insert"), {path, QStringLiteral("rectangles"), QStringLiteral("3"), rectangle},
         QStringLiteral("RangeError"), QStringLiteral("The index is out of range.")},
        {QStringLiteral("Replace"), {path, QStringLiteral("graphics"), QStringLiteral("@i -1"), rectangle},
         QStringLiteral("RangeError"), QStringLiteral("The index is out of range.")},
        {QStringLiteral("Add"), {path, QStringLiteral("graphics"), QStringLiteral("{'Class': <'NoSuchKind'>}")},
         QStringLiteral("InvalidItem"), {}},
        {QStringLiteral("Items"), {path, QStringLiteral("stars")}, QStringLiteral("UnknownCollection"),
         QStringLiteral("The document has no collection 'stars'.")},
        {QStringLiteral("Collections"), {dir.filePath(QStringLiteral("ない.vrd29"))}, QStringLiteral("NoSuchDocument"),
         {}},
    };
    const QList<KTDEObjectRef> before = design().graphics();
    for (const Case &c : cases) {
        const Answer a = call(c.method, c.arguments);
        EXPECT_NE(a.exitCode, 0) << c.method.toStdString();
        EXPECT_TRUE(a.err.contains(error + c.name)) << a.err.toStdString();
        if (!c.message.isEmpty())
            EXPECT_TRUE(a.err.contains(c.message)) << a.err.toStdString();
        EXPECT_EQ(design().graphics(), before) << c.method.toStdString();
    }
    EXPECT_FALSE(design().undoManager()->canUndo());
}
