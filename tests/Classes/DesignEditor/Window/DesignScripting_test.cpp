// Scripts reach an open design over a private session bus: the items of its
// collections are listed, added, inserted, removed and replaced by the real
// `gdbus` tool, each change is one undo step of the design, and refusals come
// back as D-Bus errors with the collection's message.
#include "PrintTestSupport.h"
#include "PrivateBus.h"

#include "Classes/DesignEditor/Items/KTDEGroup.h"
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

// Names the two ends of one round trip. The fixture claims the service name on a private bus
// through the named connection, opens one design with four known items, and the tests let `gdbus`
// address that name and then compare its printed answer with the design held in this process. The
// connection name is local to Qt; it reaches ScriptingService as a string, so both must be given
// the same one.
const QString service = QStringLiteral("jp.co.tessaro.VarnoPellikScriptTest");
const QString connection = QStringLiteral("scripting-server");

// Result of one tool run. An exit code of -1 stands for a run that crashed, so it can't be
// mistaken for a code the tool returned itself.
struct Answer {
    int exitCode = -1;
    QString out, err;
};

class DesignScripting : public ::testing::Test {
protected:
    void SetUp() override
    {
        printtest::application();
        // The skip returns from SetUp at once, but TearDown still runs. It then finds `document`
        // null and `scripting` empty.
        if (bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon cannot start here";
        // Set before the document exists, so that settings looked up under this variable come from
        // the temporary directory.
        qputenv("VARNO_CONFIG_HOME", dir.path().toLocal8Bit());
        registerKTDEDocumentClass();
        QDBusConnection server = QDBusConnection::connectToBus(bus.address(), connection);
        ASSERT_TRUE(server.isConnected());
        // The name is claimed before the object is registered. No call can arrive in between,
        // since calls start in the test bodies.
        ASSERT_TRUE(server.registerService(service));
        scripting = std::make_unique<vp::ScriptingService>(service, connection);
        ASSERT_TRUE(scripting->registerObject());

        document = new KTDEDesignDocument;
        // The non-ASCII name makes the path travel through the tool's arguments and the bus as
        // well. Nothing is saved to it here: the path serves as the name by which scripts address
        // the open design.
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
        // Inserting at the current size appends, so the list order is the order written here: text
        // 0, A 1, picture 2, B 3. The indexes in the tests below rest on this.
        for (const KTDEObjectRef &g : QList<KTDEObjectRef>{text, rectA, image, rectB})
            design().insertGraphicAtIndex(g, design().graphics().size());
        // Drops the undo steps of the four inserts. Without this, canUndo() would be true before a
        // script had changed a thing, and one undo too many would take out a fixture item.
        design().undoManager()->removeAllActions();
    }
    void TearDown() override
    {
        if (document) {
            vp::DocumentController::shared().removeDocument(document);
            document->close();
        }
        // The service goes before the connection it was built on. Disconnecting then frees the
        // connection name, which the next test needs for its own new bus.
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
        // Set for the child process alone; `--session` then means the private bus, while this
        // process keeps its own environment.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        gdbus.setProcessEnvironment(env);
        // A blocking wait on the process would stop this thread from answering, and the tool would
        // wait for a reply that can't come.
        QEventLoop loop;
        QObject::connect(&gdbus, &QProcess::finished, &loop, &QEventLoop::quit);
        // A tool that can't be started reports an error but never finishes, so without this second
        // connection the loop would not end.
        QObject::connect(&gdbus, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        // `gdbus` reads the trailing arguments as GVariant text, which is why the tests write
        // `{'Class': <...>}` for a property list and `@aa{sv} []` for an empty list, whose type
        // can't be inferred.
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

    // Looks the item up by its address, not by its contents: an equal copy doesn't count. The
    // tests expect -1 for an item no longer in the list.
    qsizetype at(const KTDEObjectRef &item) { return design().indexOfGraphic(item.get()); }

    // Declared first, so it is destroyed last, after the members that may depend on it.
    PrivateBus bus;
    QTemporaryDir dir;
    std::unique_ptr<vp::ScriptingService> scripting;
    KTDEDesignDocument *document = nullptr;
    QString path;
    // These references keep a removed item alive, so its address can't be reused by a new item and
    // at() stays reliable after Remove and Replace.
    KTDEObjectRef text, rectA, image, rectB;
};

// An item as GVariant text: angle brackets wrap each value as a variant, and Bounds holds origin
// and size, so this one reads back as QRectF(1, 2, 3, 4).
const QString rectangle = QStringLiteral("{'Class': <'Rectangle'>, 'Bounds': <'{{1, 2}, {3, 4}}'>}");

} // namespace

TEST_F(DesignScripting, ListsTheCollectionsOfADesignNamedByPathOrWindowTitle)
{
    // windowTitle() still contains Qt's `[*]` placeholder for the modified mark, which isn't part
    // of the title a user sees.
    const QString title = document->windowControllers().first()->window()->windowTitle().remove(QStringLiteral("[*]"));
    ASSERT_FALSE(title.isEmpty());
    for (const QString &name : {path, title}) {
        const Answer a = call(QStringLiteral("Collections"), {name});
        ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
        // `graphics` counts the items of every kind: 2 rectangles, 1 text area and 1 picture give
        // 4. Empty collections are reported with 0, not left out.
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
    // A list of references, so comparing with it later demands the same objects in the same order.
    // An undo that rebuilt equal items would fail.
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
    // Index 2 equals the number of rectangles, so there is no rectangle to go in front of. B stays
    // at 3 and the new item lands at 4.
    EXPECT_EQ(at(rectB), 3);
    EXPECT_EQ(design().graphics()[4]->bounds(), QRectF(1, 2, 3, 4));
    undo->undo();

    // The collection doesn't restrict the class of what is added: a rectangle given to `textAreas`
    // is accepted and goes to the back of the whole list.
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
    // Redo must take the picture out again; the undo after it restores the four items for the next
    // step.
    undo->redo();
    EXPECT_EQ(at(image), -1);
    undo->undo();

    // Nested property lists (a group's members) arrive whole.
    ASSERT_EQ(call(QStringLiteral("Add"), {path, QStringLiteral("graphics"),
                                           QStringLiteral("{'Class': <'Group'>, 'Bounds': <'{{1, 2}, {3, 4}}'>, "
                                                          "'GroupItemsClass': <['KTDERectangle', 'KTDERectangle']>, "
                                                          "'GroupItemsProperty': <[") +
                                               rectangle + QStringLiteral(", ") + rectangle + QStringLiteral("]>}")})
                  .exitCode,
              0);
    // The two group lists run in parallel, a class name and a property list for each member.
    // Checking the second member shows that the nesting survived beyond the first entry.
    auto *group = dynamic_cast<KTDEGroup *>(design().graphics().last().get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->groupItems().size(), 2);
    EXPECT_EQ(group->groupItems()[1]->className(), QStringLiteral("KTDERectangle"));
    undo->undo();

    // The whole item list can be set, in the given order.
    ASSERT_EQ(call(QStringLiteral("SetItems"), {path, QStringLiteral("graphics"), QLatin1Char('[') + rectangle + QLatin1Char(']')}).exitCode, 0);
    ASSERT_EQ(design().graphics().size(), 1);
    undo->undo();
    EXPECT_EQ(design().graphics(), before);
}

TEST_F(DesignScripting, RefusalsComeBackAsBusErrorsAndLeaveTheDesignAsItWas)
{
    // Error names are the interface name, `.Error.` and a kind such as `RangeError`; the tool
    // prints them on its error output.
    const QString error = QString::fromLatin1(vp::ScriptingService::Interface) + QStringLiteral(".Error.");
    struct Case {
        QString method;
        QStringList arguments;
        // An empty message means that only the error name is checked.
        QString name, message;
    };
    // The indexes sit right at the limits: `lines` is empty, so even 0 is refused, and Insert into
    // two rectangles takes 2 but not 3. `@i -1` carries its type in front, so the tool doesn't
    // read the minus sign as the start of an option.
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
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(a.err.contains(c.message)) << a.err.toStdString();
        }
        EXPECT_EQ(design().graphics(), before) << c.method.toStdString();
    }
    // Holds only because SetUp emptied the undo stack: a refused call must not leave even an empty
    // step behind.
    EXPECT_FALSE(design().undoManager()->canUndo());
}

// The first collection named is the one the answer's indexes count in; the later ones only locate
// the ends or the reference item.
TEST_F(DesignScripting, RangesAndRelativePositionsAnswerIndexesIntoTheNamedCollection)
{
    struct Case {
        QString method;
        QStringList arguments;
        QString indexes;
    };
    const QString t = QStringLiteral("textAreas"), i = QStringLiteral("images"), g = QStringLiteral("graphics"),
                  r = QStringLiteral("rectangles"), none = QString();
    // Worked on text 0, A 1, picture 2, B 3: the range from text to picture covers 0 to 2, which
    // holds just rectangles[0]. For Relative, `true` looks towards the back and `false` towards
    // the front, and the nearest match alone is answered: behind the text that is A, not B.
    const QList<Case> cases{
        // From the first text area to the last picture.
        {QStringLiteral("Range"), {path, g, t, QStringLiteral("0"), i, QStringLiteral("0")}, QStringLiteral("[int64 0, 1, 2]")},
        {QStringLiteral("Range"), {path, r, t, QStringLiteral("0"), i, QStringLiteral("0")}, QStringLiteral("[int64 0]")},
        // Ends in either order; a missing end runs to the list's end.
        {QStringLiteral("Range"), {path, r, i, QStringLiteral("0"), none, QStringLiteral("0")}, QStringLiteral("[int64 1]")},
        {QStringLiteral("Range"), {path, r, none, QStringLiteral("0"), none, QStringLiteral("0")},
         QStringLiteral("[int64 0, 1]")},
        {QStringLiteral("Relative"), {path, r, t, QStringLiteral("0"), QStringLiteral("true")}, QStringLiteral("[int64 0]")},
        {QStringLiteral("Relative"), {path, i, r, QStringLiteral("1"), QStringLiteral("false")}, QStringLiteral("[int64 0]")},
        {QStringLiteral("Relative"), {path, g, g, QStringLiteral("0"), QStringLiteral("false")},
         QStringLiteral("@ax []")},
        {QStringLiteral("Relative"), {path, t, r, QStringLiteral("0"), QStringLiteral("true")},
         QStringLiteral("@ax []")},
    };
    for (const Case &c : cases) {
        const Answer a = call(c.method, c.arguments);
        ASSERT_EQ(a.exitCode, 0) << c.arguments.join(QLatin1Char(' ')).toStdString() << a.err.toStdString();
        // The tool prints the reply as a one-element tuple, hence the `,)`. GVariant text puts
        // `int64` on the first number only, and an empty array needs its type, `@ax []`.
        EXPECT_EQ(a.out.trimmed().toStdString(), (QLatin1Char('(') + c.indexes + QStringLiteral(",)")).toStdString())
            << c.arguments.join(QLatin1Char(' ')).toStdString();
    }
    // An end that names no item cannot be evaluated.
    const Answer bad = call(QStringLiteral("Range"), {path, g, t, QStringLiteral("5"), none, QStringLiteral("0")});
    EXPECT_TRUE(bad.err.contains(QStringLiteral(".Error.RangeError"))) << bad.err.toStdString();

    // A design without items answers an empty list for any valid key.
    ASSERT_EQ(call(QStringLiteral("SetItems"), {path, g, QStringLiteral("@aa{sv} []")}).exitCode, 0);
    // Index 3 names no rectangle, yet with no items in the design the answer is an empty list and
    // not the RangeError seen above.
    for (const QStringList &arguments : {QStringList{QStringLiteral("Range"), path, r, t, QStringLiteral("0"), none, QStringLiteral("0")},
                                         QStringList{QStringLiteral("Relative"), path, g, r, QStringLiteral("3"), QStringLiteral("true")}}) {
        // The first string is the method name, the rest are its arguments.
        const Answer a = call(arguments.first(), arguments.mid(1));
        EXPECT_EQ(a.out.trimmed().toStdString(), "(@ax [],)") << a.err.toStdString();
    }
}
