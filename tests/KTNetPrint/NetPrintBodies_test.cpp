// The print service's wire formats: multipart pieces byte for byte, the
// order body files and their private folder, the login form and the
// answer documents, and the progress figures.
#include "KTNetPrint/KTLoginApiCaller.h"
#include "KTNetPrint/KTNetPrintAuth.h"
#include "KTNetPrint/KTNetPrintCommonUtil.h"
#include "KTNetPrint/KTNetPrintOrderBody.h"
#include "KTNetPrint/KTNetPrintResponses.h"

#include "KTCommon/KTConvertUtil.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Spelled out here rather than read from boundary(), so the expected bytes below don't depend on
// the code under test; the first test compares the two.
const QByteArray B = "a6bftk613vl79csay";

// An ASSERT failure in a helper leaves only the helper. The test itself carries on, and its later
// comparisons then fail as well.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The marker text keeps a file that can't be opened from being taken for an empty one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Builds one text field as it must appear in a body: delimiter, header, blank line, value, CR LF.
// The closing delimiter isn't included, so callers that expect a whole body append "--" + B +
// "--\r\n" themselves.
QByteArray stringPart(const QByteArray &name, const QByteArray &value)
{
    return "--" + B + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

// The two spaces after "Content-Type:" belong to the expected bytes. Tidying them here would make
// each image comparison fail.
QByteArray imagePart(const QByteArray &fileName, const QByteArray &bytes)
{
    return "--" + B + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + fileName
        + "\"\r\nContent-Type:  image/jpeg\r\n\r\n" + bytes + "\r\n";
}

// Returns only the permission bits. The -1 for a failed stat can't equal a real mode, so a missing
// path fails the comparison.
int unixMode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

TEST(NetPrintMultipart, StringAndImagePartsAreExactBytes)
{
    EXPECT_EQ(KTNetPrintCommonUtil::boundary(), B);
    EXPECT_EQ(KTNetPrintCommonUtil::multipartContentType(B), "multipart/form-data; boundary=a6bftk613vl79csay");
    // The value comes before the parameter name in this call: "3" is the content and "ver" the
    // field.
    EXPECT_EQ(KTNetPrintCommonUtil::createBodyDataWithStringValueParameterNameBoundary("3", "ver", B),
              "--a6bftk613vl79csay\r\nContent-Disposition: form-data; name=\"ver\"\r\n\r\n3\r\n");
    // A missing file keeps both header lines and the final CR LF.
    EXPECT_EQ(KTNetPrintCommonUtil::createImageBodyDataWithPathParameterNameBoundary("/nonexistent/a.jpg", "file", B),
              imagePart("a.jpg", ""));
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("カード 1.jpg");
    // The length has to be given because the third byte is zero; without it the array would end
    // after two bytes. The CR LF inside the data shows that image bytes pass through untouched
    // even where they look like a line end.
    writeFile(jpeg, QByteArray("\xff\xd8\x00\r\n\xff\xd9", 7));
    // Only the last component of the path goes into the header, with its space and Japanese
    // letters left unescaped.
    EXPECT_EQ(KTNetPrintCommonUtil::createImageBodyDataWithPathParameterNameBoundary(jpeg, "file", B),
              imagePart("カード 1.jpg", QByteArray("\xff\xd8\x00\r\n\xff\xd9", 7)));
    QBuffer streamed;
    streamed.open(QIODevice::WriteOnly);
    // The streaming writer and the in-memory builder must stay identical, so a change to the
    // format of one has to be made in the other too.
    EXPECT_TRUE(KTNetPrintCommonUtil::writeImagePart(streamed, jpeg, "file", B));
    EXPECT_EQ(streamed.data(), KTNetPrintCommonUtil::createImageBodyDataWithPathParameterNameBoundary(jpeg, "file", B));
}

TEST(NetPrintMultipart, AuthenticationBodyIsCertkeyAppidVer)
{
    // The field order is part of the expected bytes: certkey, appid, ver. The order body further
    // down uses another order, with appid last.
    EXPECT_EQ(KTNetPrintAuthApiCaller::createBodyDataWithCertkeyAppIdVersionBoundary("K1", "PELLIK", "3", B),
              stringPart("certkey", "K1") + stringPart("appid", "PELLIK") + stringPart("ver", "3") + "--" + B
                  + "--\r\n");
}

TEST(NetPrintOrderBody, FileHoldsCertkeyImagesThenPrinttypeVerAppid)
{
    QTemporaryDir images;
    // Two images with the same file name go as two parts of that name.
    QDir(images.path()).mkpath("a");
    QDir(images.path()).mkpath("b");
    writeFile(images.filePath("a/card.jpg"), "AAA");
    writeFile(images.filePath("b/card.jpg"), "BB");
    QString folderPath, body;
    {
        // The inner block ends the folder object's life before the last two checks. Both paths are
        // kept outside the block so they can still be looked up once its destructor has removed
        // the file and the folder.
        KTNetPrintOrderBodyFolder folder;
        ASSERT_TRUE(folder.isValid());
        folderPath = folder.path();
        QString error;
        // The braces fill the order fields by position: key, print type, version, application id.
        // Here 5 comes out as printtype and "VARNO" as appid.
        body = folder.writeOrderBody({images.filePath("a/card.jpg"), images.filePath("b/card.jpg")},
                                     {"KEY", 5, "3", "VARNO"}, &error);
        ASSERT_FALSE(body.isEmpty()) << error.toStdString();
        EXPECT_EQ(readFile(body), stringPart("certkey", "KEY") + imagePart("card.jpg", "AAA")
                                      + imagePart("card.jpg", "BB") + stringPart("printtype", "5")
                                      + stringPart("ver", "3") + stringPart("appid", "VARNO") + "--" + B + "--\r\n");
        // The key lies where only the user can read it.
        EXPECT_EQ(unixMode(folderPath), 0700);
        EXPECT_EQ(unixMode(body), 0600);
    }
    // The body exists only as long as its folder object, so an upload that reads the file must
    // finish before the object goes.
    EXPECT_FALSE(QFileInfo::exists(body));
    EXPECT_FALSE(QFileInfo::exists(folderPath));
}

TEST(NetPrintOrderBody, RefusesEmptyListsAndUnreadableImagesLeavingNoFile)
{
    KTNetPrintOrderBodyFolder folder;
    QString error;
    // An empty list is refused with a null path and an error text; no body without images is
    // written.
    EXPECT_TRUE(folder.writeOrderBody({}, {"KEY", 0, "3", "PELLIK"}, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the next check can't pass on the message left by the first refusal.
    error.clear();
    // A missing image is an error here, whereas createImageBodyDataWithPathParameterNameBoundary
    // answers the same situation with an empty part. An order must not go out with a blank
    // picture.
    EXPECT_TRUE(folder.writeOrderBody({"/nonexistent/x.jpg"}, {"KEY", 0, "3", "PELLIK"}, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    // The folder object is still alive at this point, so its destructor can't be what keeps the
    // folder empty: a refused order must leave no partial body of its own.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST(NetPrintMultipart, AShortWriteIsAFailure)
{
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("a.jpg");
    writeFile(jpeg, QByteArray(4096, 'x'));
    // On Linux, writes to /dev/full fail as if the disk were full. Unbuffered mode is needed
    // because a buffered QFile could accept the bytes and meet the error only when it flushes,
    // after the writer has returned.
    QFile full("/dev/full");
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_FALSE(KTNetPrintCommonUtil::writeImagePart(full, jpeg, "file", B));
}

TEST(NetPrintProgress, MegabytesAreTruncatedInIntegers)
{
    // The last pairs sit on either side of a step: 1.15 MB is 1205862.4 bytes, so 1205863 gives
    // 1.15 and 1205862 gives 1.14. Likewise 1048575, one byte short of a megabyte, shows as 0.99
    // and isn't rounded up to 1.0.
    const struct {
        qint64 bytes;
        double megabytes;
    } cases[] = {{0, 0.0}, {1572864, 1.5}, {1048575, 0.99}, {1048576, 1.0}, {1205863, 1.15}, {1205862, 1.14}, {qint64(100) << 20, 100.0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(KTNetPrintCommonUtil::convertMegaByte(c.bytes), c.megabytes) << c.bytes;
    // The shared truncation keeps decimals that floating error would lose.
    EXPECT_DOUBLE_EQ(KTConvertUtil::truncationDecimalTargetNumber(2, 1.15), 1.15);
    // Truncates and doesn't round: 0.999 gives 0.99, not 1.0.
    EXPECT_DOUBLE_EQ(KTConvertUtil::truncationDecimalTargetNumber(2, 0.999), 0.99);
    // In doubles 4.35 * 100 is 434.99999999999994, so simply cutting off the fraction would give
    // 4.34.
    EXPECT_DOUBLE_EQ(KTConvertUtil::truncationDecimalTargetNumber(2, 4.35), 4.35);
}

TEST(NetPrintLogin, FormValuesKeepLettersAndDigitsOfAnyScript)
{
    // Letters and digits stay as raw UTF-8, including half-width kana and full-width digits.
    // Everything else is percent-encoded byte by byte, even the dot that ordinary URL encoding
    // leaves alone; the euro sign is a symbol, so its three bytes become %E2%82%AC.
    const struct {
        const char *value;
        const char *encoded;
    } cases[] = {{"", ""},
                 {"taro.yamada@example.jp", "taro%2Eyamada%40example%2Ejp"},
                 {"山田 太郎", "山田%20太郎"},
                 {"a&b=c", "a%26b%3Dc"},
                 {"ｶﾞ１", "ｶﾞ１"},
                 {"€", "%E2%82%AC"}};
    for (const auto &c : cases)
        EXPECT_EQ(KTLoginApiCaller::createQueryWithDictionary({{"login_id", QString::fromUtf8(c.value)}}),
                  "login_id=" + QByteArray(c.encoded))
            << c.value;
    // Empty values keep their "name=", and the fields come out in the order given, which isn't
    // alphabetical. A container that sorts its keys would break this.
    EXPECT_EQ(KTLoginApiCaller::createQueryWithDictionary({{"login_id", ""}, {"password", ""}, {"certkey", ""}}),
              "login_id=&password=&certkey=");
}

TEST(NetPrintAnswers, LoginAnswerFields)
{
    const KTLoginApiResponse ok(
        "<LoginStatusResponse><result>0</result><certkey>CK</certkey><l_name>山田</l_name><f_name>太郎</f_name>"
        "<email>t@example.jp</email><other>x</other></LoginStatusResponse>");
    EXPECT_TRUE(ok.result);
    EXPECT_EQ(ok.certKey, "CK");
    EXPECT_EQ(ok.l_name, "山田");
    EXPECT_EQ(ok.email, "t@example.jp");
    // An element that didn't arrive leaves its field null.
    EXPECT_TRUE(ok.error_code.isNull());
    const KTLoginApiResponse refused("<LoginStatusResponse><result>1</result><error_code>E001</error_code>"
                                     "<error_code>E004</error_code></LoginStatusResponse>");
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.error_code, "E004"); // a repeated element overwrites
    // No number reads as 0.
    EXPECT_TRUE(KTLoginApiResponse("<LoginStatusResponse><result>x</result></LoginStatusResponse>").result);
    // In turn: no data, text that isn't XML, a wrong root element, a document cut off before its
    // end, and a result supplied through a declared entity. The cut-off one already contains a
    // result of 0, so success may not stand until the whole document has been parsed.
    for (const QByteArray &broken : {QByteArray(), QByteArray("not xml"), QByteArray("<response><result>0</result></response>"),
                                     QByteArray("<LoginStatusResponse><result>0</result>"),
                                     QByteArray("<!DOCTYPE x [<!ENTITY e \"0\">]><LoginStatusResponse><result>&e;</result></LoginStatusResponse>")}) {
        const KTLoginApiResponse r(broken);
        EXPECT_FALSE(r.result) << broken.constData();
        EXPECT_TRUE(r.certKey.isNull());
    }
}

TEST(NetPrintAnswers, OnlyOKSucceeds)
{
    // The comparison is exact: another case or a trailing space fails. "0" fails too, although it
    // means success in a login answer.
    const struct {
        const char *result;
        bool ok;
    } cases[] = {{"OK", true}, {"ok", false}, {"0", false}, {"OK ", false}, {"NG", false}};
    for (const auto &c : cases) {
        const QByteArray xml = "<response><result>" + QByteArray(c.result) + "</result><dataurl>https://h/u</dataurl>"
                               "<orderurl>https://h/o</orderurl><errorcode>E1</errorcode></response>";
        EXPECT_EQ(KTNetPrintAuthApiResponse(xml).result, c.ok) << c.result;
        EXPECT_EQ(KTNetPrintOrderApiResponse(xml).result, c.ok) << c.result;
    }
    // OK without a dataurl still counts as a success for the parser, so callers can't conclude
    // from result alone that they have an address.
    const KTNetPrintAuthApiResponse noUrl("<response><result>OK</result></response>");
    EXPECT_TRUE(noUrl.result);
    EXPECT_TRUE(noUrl.dataUrl.isNull());
    EXPECT_FALSE(KTNetPrintOrderApiResponse("").result);
}
