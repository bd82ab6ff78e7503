// The feedback post: its body byte for byte, the options' numbering, the
// picture part, the fields a loopback https server receives, the refusal of
// addresses that are not https, the staging marker's address and local copy,
// and the computer identifier derived from the machine id.
#include "Voxulon/FeedbackAPI.h"
#include "Voxulon/VoxulonSystemInfoUtil.h"

#include "FeedbackTestSupport.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "TestSupport/WaitUntil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace feedback_test;
using test_support::waitUntil;

namespace {

// The size and the single red pixel off the centre let a decoded copy be checked for dimensions,
// pixel position and channel order, not just for being an image.
QImage picture()
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(QColor(10, 120, 200));
    image.setPixelColor(3, 4, Qt::red);
    return image;
}

// A random-style UUID in capitals: the third group starts with 4 and the fourth with 8, 9, A or B.
// It is anchored at both ends, so lowercase digits, braces or surrounding text fail. The file
// name, the multipart boundary and the computer identifier are all held to it.
const QRegularExpression kUuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));

// The null picture, the null serial number, kvid and email, and the empty option list must leave
// no part at all, not parts with empty values.
TEST(FeedbackBody, AMessageWithNothingElseHasFourPartsAndTheClosingLine)
{
    const QByteArray body = FeedbackAPI::createBody(QStringLiteral("VARNO29"), QStringLiteral("いつも便利です\n改行も"), QImage(),
                                                    QString(), QStringLiteral("2026/01/02 00:30:00"), QString(), QString(),
                                                    QStringLiteral("UID-1"), {}, QStringLiteral("B0UND"));
    // Adjacent literals join before any +, so the UTF-8 message is spliced between two long
    // literals. The line break inside the message stays a bare \n, while each line of the framing
    // ends in \r\n.
    const QByteArray expected = "--B0UND\r\nContent-Disposition: form-data; name=\"productid\"\r\n\r\nVARNO29\r\n"
                                "--B0UND\r\nContent-Disposition: form-data; name=\"feedback\"\r\n\r\n"
                                + QStringLiteral("いつも便利です\n改行も").toUtf8()
                                + "\r\n"
                                  "--B0UND\r\nContent-Disposition: form-data; name=\"senddate\"\r\n\r\n2026/01/02 00:30:00\r\n"
                                  "--B0UND\r\nContent-Disposition: form-data; name=\"uid\"\r\n\r\nUID-1\r\n"
                                  "--B0UND--\r\n";
    EXPECT_EQ(body, expected);
}

// Numbers go to the options that are kept, not to their positions: a, null, c gives option1 and
// option2. Twelve options stop at option10, and a list of nulls adds no field.
TEST(FeedbackBody, EveryFieldInOrderAndOptionsNumberedWithoutGaps)
{
    struct Case {
        QStringList options;
        QList<QByteArray> fields;
    };
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("o%1").arg(i);
    QList<QByteArray> ten;
    for (int i = 1; i <= 10; ++i)
        ten << "option" + QByteArray::number(i);
    const QList<Case> cases = {
        {{QStringLiteral("a"), QString(), QStringLiteral("c")}, {"option1", "option2"}},
        {twelve, ten},
        {{QString(), QString()}, {}},
    };
    for (const Case &c : cases) {
        const QList<Part> list = parts(FeedbackAPI::createBody(QStringLiteral("P"), QStringLiteral("m"), picture(),
                                                               QStringLiteral("S"), QStringLiteral("D"), QStringLiteral("K"),
                                                               QStringLiteral("e@example.invalid"), QStringLiteral("U"),
                                                               c.options, QStringLiteral("BB")),
                                       "BB");
        // With each argument filled in, these eight names come first in this order, and the
        // options follow uid.
        QList<QByteArray> expected = {"productid", "feedback", "screenshot", "serialnumber", "senddate",
                                      "kvid",      "email",    "uid"};
        expected += c.fields;
        EXPECT_EQ(names(list), expected) << c.options.join(QLatin1Char(',')).toStdString();
    }
    const QList<Part> list = parts(FeedbackAPI::createBody(QStringLiteral("P"), QStringLiteral("m"), QImage(), QString(),
                                                           QStringLiteral("D"), QString(), QString(), QStringLiteral("U"),
                                                           {QStringLiteral("a"), QString(), QStringLiteral("c")},
                                                           QStringLiteral("BB")),
                                   "BB");
    // The names alone would also match if c had been dropped and the null kept, so the value under
    // option2 is checked as well.
    EXPECT_EQ(find(list, "option2")->value, "c");
}

TEST(FeedbackBody, ThePicturePartIsAPngWithItsOwnTypeLine)
{
    const QImage image = picture();
    const QByteArray part = FeedbackAPI::multipartFormDataPNGImageBody(image, QStringLiteral("screenshot"),
                                                                       QStringLiteral("BB"), QStringLiteral("F.png"));
    // The two spaces after Content-Type: belong to the expected bytes.
    const QByteArray head = "--BB\r\nContent-Disposition: form-data; name=\"screenshot\"; filename=\"F.png\"\r\n"
                            "Content-Type:  image/png\r\n\r\n";
    ASSERT_TRUE(part.startsWith(head));
    ASSERT_TRUE(part.endsWith("\r\n"));
    // Cutting off the header and then the two bytes of the closing \r\n leaves just the PNG data
    // for the reader.
    QByteArray png = part.mid(head.size());
    png.chop(2);
    QBuffer buffer(&png);
    QImageReader reader(&buffer, "png");
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), image.size());
    // PNG is lossless, so the pixel has to come back exactly red.
    EXPECT_EQ(back.pixelColor(3, 4), QColor(Qt::red));

    // Inside a body the picture has a new UUID as its file name.
    const QList<Part> list = parts(FeedbackAPI::createBody(QStringLiteral("P"), QStringLiteral("m"), image, QString(),
                                                           QStringLiteral("D"), QString(), QString(), QStringLiteral("U"),
                                                           {}, QStringLiteral("BB")),
                                   "BB");
    const Part *shot = find(list, "screenshot");
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->fileName.endsWith(".png"));
    // Taking the four characters of .png off the end leaves the bare UUID.
    EXPECT_TRUE(kUuid.match(QString::fromLatin1(shot->fileName.chopped(4))).hasMatch()) << shot->fileName.toStdString();
}

// Gives each test its own https server and temporary folders, and points the feedback code at them
// through process-wide settings: the user defaults, the application directory, the environment and
// the clock. A test sends with callFeedbackAPI and then reads what arrived through received().
class FeedbackPost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but gtest still runs TearDown, so TearDown
        // must not rely on the server having been made.
        ASSERT_TRUE(tls.isValid() && appDir.isValid() && runtime.isValid());
        server = makeHttpsServer(tls);
        ASSERT_TRUE(server && server->isListening());
        // Any request is answered with 200; the tests judge what was sent, not how a reply is
        // handled.
        server->handler = [](const QByteArray &) { return testing_http::Reply{200, "ok"}; };
        vp::UserDefaults &defaults = vp::UserDefaults::standard();
        // setString takes the value first and the key second. This base has no slash at its end
        // and the staging one below has, and both must lead to a path with a single slash before
        // api/feedback.
        defaults.setString(QString::fromLatin1(server->baseURL()) + QStringLiteral("/prod"),
                           QString::fromLatin1(Voxulon::ProductionDomainKey));
        defaults.setString(QString::fromLatin1(server->baseURL()) + QStringLiteral("/staging/"),
                           QString::fromLatin1(Voxulon::StagingDomainKey));
        // The folder starts empty, so a test sends to the production address until it puts the
        // staging marker there.
        FeedbackAPI::setApplicationDirectory(appDir.path());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        // 15:30 UTC is half past midnight the next day in Japan.
        vp::Clock::setFixed(QDateTime(QDate(2026, 1, 1), QTime(15, 30, 0), Qt::UTC));
    }
    void TearDown() override
    {
        // These settings outlive the fixture object; left in place, they would carry this test's
        // clock, folder and server addresses into later tests of the same program.
        vp::Clock::setSource({});
        FeedbackAPI::setApplicationDirectory(QString());
        vp::UserDefaults::standard().removeObjectForKey(QString::fromLatin1(Voxulon::ProductionDomainKey));
        vp::UserDefaults::standard().removeObjectForKey(QString::fromLatin1(Voxulon::StagingDomainKey));
    }

    // Waits for the first request only. Once one has arrived, a later call returns the newest in
    // the list at once, without waiting for another still on its way. After a timeout it records a
    // failure and returns an empty Request, as a fatal assertion cannot be used in a function that
    // returns a value.
    Request received()
    {
        EXPECT_TRUE(waitUntil([&] { return !server->requests.isEmpty(); }));
        return server->requests.isEmpty() ? Request() : split(server->requests.last());
    }

    // Members are destroyed in reverse order, so the server goes before the folder its TLS files
    // were made in.
    QTemporaryDir tls, appDir, runtime;
    std::unique_ptr<testing_http::LoopbackHttpServer> server;
};

TEST_F(FeedbackPost, TheServiceReceivesOnePostWithTheFields)
{
    // The null picture and the empty kvid are left out of the field list expected below.
    ASSERT_TRUE(FeedbackAPI::callFeedbackAPI(QStringLiteral("VARNO29"), QStringLiteral("ご意見です"), QImage(),
                                             QStringLiteral("SERIAL"), QString(), QStringLiteral("u@example.invalid"),
                                             QStringLiteral("UID"), {QStringLiteral("x")}));
    const Request request = received();
    EXPECT_TRUE(request.head.startsWith("POST /prod/api/feedback HTTP/1.1")) << request.head.toStdString();
    // The boundary is new for each post, so it is taken from the header and then used to split the
    // body.
    const QByteArray boundary = request.boundary();
    EXPECT_TRUE(kUuid.match(QString::fromLatin1(boundary)).hasMatch()) << boundary.toStdString();
    EXPECT_EQ(request.header("Content-Type"), "multipart/form-data; boundary=" + boundary);
    const QList<Part> list = parts(request.body, boundary);
    EXPECT_EQ(names(list), (QList<QByteArray>{"productid", "feedback", "serialnumber", "senddate", "email", "uid", "option1"}));
    EXPECT_EQ(find(list, "feedback")->value, QStringLiteral("ご意見です").toUtf8());
    // Japan time, whatever the computer's zone.
    EXPECT_EQ(find(list, "senddate")->value, "2026/01/02 00:30:00");
    // Without the marker no local copy is kept.
    EXPECT_FALSE(QFileInfo::exists(FeedbackAPI::localCopyDirectory()));
}

TEST_F(FeedbackPost, OnlyHttpsAddressesAreUsed)
{
    // Two other schemes, a text with no scheme, and https with no host: each must give an invalid
    // URL and make the call return false.
    const QList<QString> bases = {QStringLiteral("http://127.0.0.1:9/prod"), QStringLiteral("ftp://127.0.0.1/x"),
                                  QStringLiteral("not an address"), QStringLiteral("https://")};
    for (const QString &base : bases) {
        vp::UserDefaults::standard().setString(base, QString::fromLatin1(Voxulon::ProductionDomainKey));
        EXPECT_FALSE(FeedbackAPI::feedbackAPIURL().isValid()) << base.toStdString();
        EXPECT_FALSE(FeedbackAPI::callFeedbackAPI(QStringLiteral("P"), QStringLiteral("m"), QImage(), {}, {}, {},
                                                  QStringLiteral("U"), {}))
            << base.toStdString();
    }
    // The shipped address goes nowhere real.
    vp::UserDefaults::standard().removeObjectForKey(QString::fromLatin1(Voxulon::ProductionDomainKey));
    // With the override removed, the built-in default applies. The .invalid top-level domain is
    // reserved and never resolves.
    EXPECT_TRUE(FeedbackAPI::feedbackAPIURL().host().endsWith(QLatin1String(".invalid")));
}

TEST_F(FeedbackPost, TheStagingMarkerSendsToStagingAndKeepsALocalCopy)
{
    // An empty file is enough, since its presence under this name is what counts.
    QFile marker(appDir.filePath(QStringLiteral("__VoxulonDebug__")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    ASSERT_TRUE(FeedbackAPI::existFeedbackAPIDebugFileWithAppDir(appDir.path()));
    EXPECT_EQ(FeedbackAPI::feedbackAPIURL(), QUrl(QString::fromLatin1(server->baseURL()) + QStringLiteral("/staging/api/feedback")));

    ASSERT_TRUE(FeedbackAPI::callFeedbackAPI(QStringLiteral("P"), QStringLiteral("控え"), QImage(), QStringLiteral("SERIAL"),
                                             QStringLiteral("KV"), QStringLiteral("u@example.invalid"),
                                             QStringLiteral("UID"), {}));
    EXPECT_TRUE(received().head.startsWith("POST /staging/api/feedback "));
    const QDir copy(FeedbackAPI::localCopyDirectory());
    // The name is the send time in Japan, 15:30 UTC on 1 January becoming 00:30 on the 2nd, with
    // dashes in place of the slashes and colons of senddate.
    EXPECT_EQ(copy.entryList(QDir::Files), QStringList{QStringLiteral("2026-01-02 00-30-00.txt")});
    QFile text(copy.filePath(QStringLiteral("2026-01-02 00-30-00.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The copy holds the message only, none of the identifying values.
    EXPECT_EQ(text.readAll(), QStringLiteral("控え").toUtf8());

    // A second message in the same second with a picture replaces the copy.
    ASSERT_TRUE(FeedbackAPI::callFeedbackAPI(QStringLiteral("P"), QStringLiteral("二通目"), picture(), {}, {}, {},
                                             QStringLiteral("UID"), {}));
    // The clock stands still, so both messages get the same base name: the text file is replaced
    // and the picture is added beside it.
    EXPECT_EQ(copy.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("2026-01-02 00-30-00.png"), QStringLiteral("2026-01-02 00-30-00.txt")}));
    // Reopening reads the file now under that name from its start; the old handle stood at the end
    // of the first message.
    text.close();
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), QStringLiteral("二通目").toUtf8());
    EXPECT_EQ(QImage(copy.filePath(QStringLiteral("2026-01-02 00-30-00.png"))).size(), picture().size());
}

TEST(FeedbackIdentifier, TheMachineIdIsSentOnlyAsAKeyedHash)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("machine-id"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123456789abcdef0123456789abcdef\n");
    file.close();

    // The missing file is passed over and the next one used, so the result equals that of the
    // readable file alone.
    const QString id = VoxulonSystemInfoUtil::hardwareUUIDFromFiles({dir.filePath(QStringLiteral("missing")), path});
    EXPECT_TRUE(kUuid.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(VoxulonSystemInfoUtil::hardwareUUIDFromFiles({path}), id);
    // Dashes are removed first because they would split the sixteen digits and hide a raw copy;
    // the digits are in capitals to match the identifier's form.
    EXPECT_FALSE(QString(id).remove(QLatin1Char('-')).contains(QLatin1String("0123456789ABCDEF")));

    // Nothing readable: a random identifier, new each time.
    const QString a = VoxulonSystemInfoUtil::hardwareUUIDFromFiles({dir.filePath(QStringLiteral("missing"))});
    const QString b = VoxulonSystemInfoUtil::hardwareUUIDFromFiles({dir.filePath(QStringLiteral("missing"))});
    EXPECT_TRUE(kUuid.match(a).hasMatch());
    EXPECT_NE(a, b);
}

} // namespace
