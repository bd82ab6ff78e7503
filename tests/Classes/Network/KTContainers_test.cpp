// The single-file ("KTMG") and multi-file ("KTMA") containers and the gzip
// helpers, checked against `openssl enc` and an independent Python writer
// and reader, and against damaged and hostile containers.
#include "Classes/Network/KTArchive.h"
#include "Classes/Network/KTCryptor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Non-ASCII characters make the encoding of the password matter, so a reader or writer that
// encodes it differently derives another key.
const QString password = QStringLiteral("封筒と葉書のpassword");

// Runs a program to its end and returns its standard output. A crash is reported as status -1,
// which no check for 0 can mistake for success; standard error is not returned.
QByteArray run(const QString &program, const QStringList &args, const QByteArray &input = {}, int *status = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.write(input);
    // Programs that read standard input to its end would wait forever if the channel stayed open.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    if (status)
        *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// Runs the independent container script with a subcommand such as seal, open, list or pack as the
// first argument.
QByteArray python(const QStringList &args, int *status = nullptr)
{
    return run(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(VP_NETWORK_TEST_DATA "/ktcontainer_pack.py")} + args,
               {}, status);
}

// Replaces whatever the file held. The data reaches the disk when the QFile goes out of scope, so
// the file is complete once this returns.
void write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened reads as empty, just like an empty file; tests that care about the
// difference check for existence or compare with non-empty contents.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives the same bytes on each call, and a shorter sample is a prefix of a longer one. Multiplying
// by 131 alone would repeat after 256 bytes; the i / 7 term breaks that period, so misplaced
// pieces of a long sample show up. For i = 7 the sum is 917 + 1 = 918, which is kept as 150.
QByteArray sample(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out.append(char((i * 131 + i / 7) & 0xFF));
    return out;
}

// One refused container: a label for messages, the bytes, the password to try, and a text that the
// failure reason must contain.
struct DamagedContainer {
    const char *what;
    QByteArray data;
    QString password;
    const char *reason;
};

// Containers of plain that are refused, with the reason each gives; the one
// with a changed cipher byte has it changed at cipherByte.
std::vector<DamagedContainer> damagedContainers(const QByteArray &plain, qsizetype cipherByte)
{
    // The container has the magic at 0, the digest of the plain data at 4, the digest of the
    // enciphered data at 20, and the enciphered data from 36. The cases below aim at these
    // offsets.
    const QByteArray box = *KTCryptor::encryptData(plain, password, nullptr);
    // Flips the lowest bit of one byte in a copy, so the size stays the same and box remains
    // intact for the other cases.
    auto changed = [&](qsizetype at) {
        QByteArray b = box;
        b[at] = char(b[at] ^ 0x01);
        return b;
    };
    // Dropping a byte alone would be caught by the digest of the enciphered data. That digest is
    // computed again over the shortened part, so that the refusal comes from the block length
    // instead. With 100 plain bytes, the enciphered part shrinks from 112 to 111.
    QByteArray misaligned = box.left(box.size() - 1);
    misaligned.replace(20, 16, KTCryptor::md5digest(misaligned.mid(36)));
    return {
        {"empty", QByteArray(), password, "magic record is not matched"},
        {"short", box.left(20), password, "magic record is not matched"},
        {"other kind", QByteArrayLiteral("PK\x03\x04") + box.mid(4), password, "magic record is not matched"},
        {"cipher byte", changed(cipherByte), password, "md5 is not match. encrypted"},
        {"plain digest", changed(5), password, "md5 is not match. original"},
        {"wrong password", box, QStringLiteral("wrong"), "CCParamError"},
        {"not whole blocks", misaligned, password, "must be multiple of 16"},
    };
}

} // namespace

TEST(KTCryptorTest, ContainersHaveTheirLayoutAndRoundTrip)
{
    for (int length : {0, 1, 15, 16, 17, 1000}) {
        const QByteArray plain = sample(length);
        vp::Error error;
        const std::optional<QByteArray> box = KTCryptor::encryptData(plain, password, &error);
        ASSERT_TRUE(box) << length;
        // Padding adds 1 to 16 bytes, so a full block is added even when the length is already a
        // multiple of 16: 15 bytes give 36 + 16 = 52, while 16 bytes give 36 + 32 = 68.
        EXPECT_EQ(box->size(), 36 + 16 * (length / 16 + 1)) << length;
        EXPECT_EQ(box->left(4), QByteArrayLiteral("KTMG"));
        EXPECT_EQ(box->mid(4, 16), KTCryptor::md5digest(plain));
        EXPECT_EQ(box->mid(20, 16), KTCryptor::md5digest(box->mid(36)));
        EXPECT_EQ(KTCryptor::decryptData(*box, password, &error), std::optional<QByteArray>(plain)) << length;
    }
}

// The tool takes its password from standard input or a descriptor, never
// from its command line: a password given there is refused before any file
// is written, and the refusal does not repeat it.
TEST(KTCryptorTest, TheToolReadsThePasswordFromASourceNeverFromItsArguments)
{
    QTemporaryDir dir;
    QDir d(dir.path());
    write(d.filePath(QStringLiteral("plain")), sample(100));
    // Each case pairs the password argument with what is fed to standard input, and says whether a
    // container must result.
    const struct {
        const char *argument;
        QByteArray input;
        bool written;
    } cases[] = {
        {"-", password.toUtf8() + "\n", true},         // no terminal: the first line of standard input
        {"fd:0", password.toUtf8() + "\r\n", true},   // a descriptor, its line end dropped
        {"封筒と葉書のpassword", {}, false},           // on the command line
        {"fd:97", password.toUtf8() + "\n", false},   // not an open descriptor
        {"fd:x", {}, false},
        {"-", {}, false},                              // nothing given
    };
    int i = 0;
    for (const auto &c : cases) {
        // Each case has its own output name, so a file left by an earlier case cannot pass for the
        // result of this one.
        const QString out = d.filePath(QStringLiteral("box%1").arg(i++));
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A password in the inherited environment could stand in for the missing one and make the
        // last case succeed.
        env.remove(QStringLiteral("VP_CONTAINER_PASSWORD"));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(VP_KTCONTAINER), {QStringLiteral("-encrypt"), QString::fromUtf8(c.argument),
                                                     d.filePath(QStringLiteral("plain")), out});
        tool.write(c.input);
        tool.closeWriteChannel();
        ASSERT_TRUE(tool.waitForFinished(60000)) << c.argument;
        // Reading drains the channel, so the text is kept for both checks that use it.
        const QString err = QString::fromLocal8Bit(tool.readAllStandardError());
        EXPECT_EQ(tool.exitCode(), c.written ? 0 : 1) << c.argument << err.toStdString();
        EXPECT_EQ(QFile::exists(out), c.written) << c.argument;
        EXPECT_FALSE(err.contains(password)) << c.argument;
        if (c.written) {
            vp::Error error;
            EXPECT_EQ(KTCryptor::decryptData(read(out), password, &error), std::optional<QByteArray>(sample(100)))
                << c.argument;
        }
    }
}

TEST(KTCryptorTest, KeysArePaddedOrCutTo32Characters)
{
    const QString forty(40, QChar(u'k'));
    EXPECT_EQ(KTCryptor::keyData(forty), KTCryptor::keyData(forty.left(32)));
    const QString shortOne(31, QChar(u'k'));
    // A password of 31 characters is filled up with the padding character, so adding that
    // character by hand must give the same key.
    EXPECT_EQ(KTCryptor::keyData(shortOne), KTCryptor::keyData(shortOne + QChar(KTCryptor::PasswordPadding)));
    EXPECT_EQ(KTCryptor::keyData(forty).size(), 32);
    // The key is made from 32 equal characters, and its two 16-byte halves must match. A salt or a
    // position entering the derivation would make them differ.
    EXPECT_EQ(KTCryptor::keyData(forty).left(16), KTCryptor::keyData(forty).mid(16));
}

TEST(KTCryptorTest, OpensslAndPythonReadOurContainersAndWeReadTheirs)
{
    QTemporaryDir dir;
    const QByteArray plain = sample(5000);
    const std::optional<QByteArray> box = KTCryptor::encryptData(plain, password, nullptr);
    ASSERT_TRUE(box);
    // openssl deciphers the enciphered part with the derived key.
    const QString key = QString::fromLatin1(KTCryptor::keyData(password).toHex());
    // ECB takes no initialization vector and -nosalt expects no salt header, so the key in
    // hexadecimal is all that openssl needs. It also removes the block padding, which lets its
    // output be compared with the plain data directly.
    const QStringList aes{QStringLiteral("enc"), QStringLiteral("-aes-256-ecb"), QStringLiteral("-nosalt"), QStringLiteral("-K"), key};
    int status = -1;
    // The first 36 bytes are the container's header and are not part of the cipher stream.
    EXPECT_EQ(run(QStringLiteral("openssl"), aes + QStringList{QStringLiteral("-d")}, box->mid(36), &status), plain);
    EXPECT_EQ(status, 0);
    // Python, with openssl for the cipher, writes a container we read.
    write(dir.filePath(QStringLiteral("plain")), plain);
    python({QStringLiteral("seal"), password, dir.filePath(QStringLiteral("plain")), dir.filePath(QStringLiteral("box"))}, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(KTCryptor::decryptData(read(dir.filePath(QStringLiteral("box"))), password, nullptr),
              std::optional<QByteArray>(plain));
    write(dir.filePath(QStringLiteral("ours")), *box);
    python({QStringLiteral("open"), password, dir.filePath(QStringLiteral("ours")), dir.filePath(QStringLiteral("back"))}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read(dir.filePath(QStringLiteral("back"))), plain);
}

TEST(KTCryptorTest, DamagedContainersAndWrongPasswordsAreRefused)
{
    // Offset 40 is the fifth enciphered byte, behind the 36-byte header. Domain and code are the
    // same for all these refusals, so the reason text is what tells them apart.
    for (const DamagedContainer &c : damagedContainers(sample(100), 40)) {
        vp::Error error;
        EXPECT_FALSE(KTCryptor::decryptData(c.data, c.password, &error)) << c.what;
        EXPECT_EQ(error.domain(), QStringLiteral("KTCryptorErrorDomain")) << c.what;
        EXPECT_EQ(error.code(), -4300) << c.what;
        EXPECT_TRUE(error.localizedFailureReason().contains(QString::fromLatin1(c.reason)))
            << c.what << ": " << error.localizedFailureReason().toStdString();
    }
}

// A container file is deciphered a piece at a time: what it writes, and each
// refusal with its reason, are those of the in-memory reading, and a refused
// container leaves nothing at the destination (nor a file that was there).
TEST(KTCryptorTest, ContainerFilesReadPieceByPieceAsInMemory)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in")), out = dir.filePath(QStringLiteral("out"));
    // The lengths bring the container close to 64 KiB boundaries, where header, block or padding
    // can be split between two reads. For example, 65536 - 36 = 65500 plain bytes pad to 65504,
    // and the header makes 65540, four bytes beyond the boundary.
    for (int length : {0, 15, 16, 65536 - 20, 65536 - 36, 2 * 65536 + 5, 3 * (1 << 20) + 7}) {
        const QByteArray plain = sample(length);
        write(in, *KTCryptor::encryptData(plain, password, nullptr));
        vp::Error error;
        ASSERT_TRUE(KTCryptor::decryptFilePath(in, out, password, &error)) << length;
        EXPECT_EQ(read(out), plain) << length;
    }
    // The changed cipher byte lies in the second piece read.
    for (const DamagedContainer &c : damagedContainers(sample(3 * (1 << 20) + 100), 65536 + 40)) {
        write(in, c.data);
        // The destination already holds a file, which must still have its old contents after a
        // refusal. Output may therefore replace it only once the whole container has been
        // verified, and the plain digest can be checked only at the end.
        write(out, QByteArrayLiteral("kept"));
        vp::Error fromFile, inMemory;
        EXPECT_FALSE(KTCryptor::decryptFilePath(in, out, c.password, &fromFile)) << c.what;
        // The same bytes go through the in-memory reader, so the two ways of reading cannot drift
        // apart in code or wording.
        EXPECT_FALSE(KTCryptor::decryptData(c.data, c.password, &inMemory)) << c.what;
        EXPECT_EQ(fromFile.code(), inMemory.code()) << c.what;
        EXPECT_EQ(fromFile.localizedFailureReason(), inMemory.localizedFailureReason()) << c.what;
        EXPECT_TRUE(fromFile.localizedFailureReason().contains(QString::fromLatin1(c.reason))) << c.what;
        EXPECT_EQ(read(out), QByteArrayLiteral("kept")) << c.what;
    }
    // A source that cannot be read must also set an error, not just return false.
    vp::Error missing;
    EXPECT_FALSE(KTCryptor::decryptFilePath(dir.filePath(QStringLiteral("none")), out, password, &missing));
    EXPECT_FALSE(missing.isNull());
}

TEST(KTArchiveTest, GzipRoundTripsAndIsBounded)
{
    // The two gzip magic bytes are not enough; the third, 08 for the deflate method, must be there
    // too.
    EXPECT_FALSE(KTArchive::isGzippedData(QByteArray("\x1f\x8b", 2)));
    EXPECT_TRUE(KTArchive::isGzippedData(QByteArray("\x1f\x8b\x08", 3)));
    // Empty data maps to empty data in both directions, so packing nothing does not produce a gzip
    // header.
    EXPECT_EQ(KTArchive::gzipInflate(QByteArray()), std::optional<QByteArray>(QByteArray()));
    EXPECT_EQ(KTArchive::gzipDeflate(QByteArray()), std::optional<QByteArray>(QByteArray()));
    for (int length : {1, 100, 70000}) {
        const QByteArray data = sample(length);
        const std::optional<QByteArray> packed = KTArchive::gzipDeflate(data);
        ASSERT_TRUE(packed);
        EXPECT_TRUE(KTArchive::isGzippedData(*packed));
        EXPECT_EQ(KTArchive::gzipInflate(*packed), std::optional<QByteArray>(data));
        // Python's gzip reads it too.
        int status = -1;
        EXPECT_EQ(run(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"), QStringLiteral("import gzip,sys; sys.stdout.buffer.write(gzip.decompress(sys.stdin.buffer.read()))")},
                      *packed, &status),
                  data);
    }
    // A bomb: 64 MB of zeros in a few kilobytes stops at the limit.
    const std::optional<QByteArray> bomb = KTArchive::gzipDeflate(QByteArray(64 * 1024 * 1024, '\0'));
    ASSERT_TRUE(bomb);
    EXPECT_LT(bomb->size(), 200 * 1024);
    // Reaching the limit of 1 MiB gives no result at all, rather than the first part of the
    // output, so callers never take cut data for the whole.
    EXPECT_FALSE(KTArchive::gzipInflate(*bomb, 1024 * 1024));
    // Truncated and damaged streams give nothing.
    const QByteArray good = *KTArchive::gzipDeflate(sample(1000));
    EXPECT_FALSE(KTArchive::gzipInflate(good.left(good.size() / 2)));
    QByteArray bad = good;
    // Depending on where the flipped bits fall, the deflate stream breaks or the checksum at its
    // end no longer matches; either way nothing is returned.
    bad[good.size() / 2] = char(bad[good.size() / 2] ^ 0x55);
    EXPECT_FALSE(KTArchive::gzipInflate(bad));
}

TEST(KTArchiveTest, PackedFilesRoundTripThroughPythonAndTheTool)
{
    QTemporaryDir dir;
    QDir d(dir.path());
    d.mkdir(QStringLiteral("a"));
    d.mkdir(QStringLiteral("b"));
    d.mkdir(QStringLiteral("out"));
    // Two files share a name but lie in different folders. Their contents differ in length, 5 and
    // 6 bytes, so the listing alone shows which one was packed.
    write(d.filePath(QStringLiteral("a/年賀状.txt")), "first");
    write(d.filePath(QStringLiteral("b/年賀状.txt")), "second");
    write(d.filePath(QStringLiteral("big.bin")), sample(200000));
    write(d.filePath(QStringLiteral("empty")), QByteArray());
    vp::Error error;
    // A folder is skipped; the later file of a name wins.
    const QString box = d.filePath(QStringLiteral("box.ktma"));
    // The existing folder out is among the inputs to show that it is skipped without failing the
    // call.
    ASSERT_TRUE(KTArchive::archiveFiles({d.filePath(QStringLiteral("a/年賀状.txt")), d.filePath(QStringLiteral("out")),
                                         d.filePath(QStringLiteral("big.bin")), d.filePath(QStringLiteral("b/年賀状.txt")),
                                         d.filePath(QStringLiteral("empty"))},
                                        box, password, &error))
        << error.localizedDescription().toStdString();
    int status = -1;
    const QString listing = QString::fromUtf8(python({QStringLiteral("list"), password, box}, &status)).trimmed();
    EXPECT_EQ(status, 0);
    QStringList lines = listing.split(QLatin1Char('\n'));
    // The order in which the script lists entries is not part of the check.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("big.bin 200000"), QStringLiteral("empty 0"), QStringLiteral("年賀状.txt 6")}));

    // The tool unpacks it, the password from the environment, not the command line.
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With - as the password argument, the tool finds the password in this variable, so nothing
    // has to be written to its standard input.
    env.insert(QStringLiteral("VP_CONTAINER_PASSWORD"), password);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(VP_KTCONTAINER), {QStringLiteral("-unpack"), QStringLiteral("-"), box, d.filePath(QStringLiteral("out"))});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(read(d.filePath(QStringLiteral("out/年賀状.txt"))), QByteArrayLiteral("second"));
    EXPECT_EQ(read(d.filePath(QStringLiteral("out/big.bin"))), sample(200000));

    // Python packs, we read.
    const QString theirs = d.filePath(QStringLiteral("theirs.ktma"));
    // Each entry is given as name=path, so the stored name is independent of the file it comes
    // from.
    python({QStringLiteral("pack"), password, theirs, QStringLiteral("住所録.csv=") + d.filePath(QStringLiteral("big.bin")),
            QStringLiteral("memo=") + d.filePath(QStringLiteral("a/年賀状.txt"))},
           &status);
    ASSERT_EQ(status, 0);
    const std::optional<KTArchive> archive = KTArchive::unarchiverWithURL(theirs, password, &error);
    ASSERT_TRUE(archive) << error.localizedDescription().toStdString();
    // The names come back sorted, not in the order in which they were packed.
    EXPECT_EQ(archive->fileList(), (QStringList{QStringLiteral("memo"), QStringLiteral("住所録.csv")}));
    EXPECT_EQ(archive->unarchiveData(QStringLiteral("住所録.csv"), &error), std::optional<QByteArray>(sample(200000)));
    // The payload was written moments ago, so this fixed time can only come from the container's
    // table and not from the file.
    EXPECT_EQ(archive->metaData().value(QStringLiteral("memo")).updated.toSecsSinceEpoch(), 1500000000);
    EXPECT_FALSE(archive->unarchiveData(QStringLiteral("missing"), &error));
    EXPECT_EQ(error.code(), KTArchive::CorruptedData);
}

TEST(KTArchiveTest, DamagedAndHostileContainersAreRefused)
{
    QTemporaryDir dir;
    QDir d(dir.path());
    write(d.filePath(QStringLiteral("one")), "one");
    const QByteArray good = *KTArchive::archiveFilesToData({d.filePath(QStringLiteral("one"))}, password, nullptr);
    // The version is a 32-bit little-endian number at offset 4, and the length of the table a
    // 64-bit one at offset 8. Both helpers patch a copy of a valid container, so that a single
    // field is wrong in each case.
    auto withVersion = [&](quint32 v) {
        QByteArray b = good;
        qToLittleEndian<quint32>(v, b.data() + 4);
        return b;
    };
    auto withTableLength = [&](quint64 m) {
        QByteArray b = good;
        qToLittleEndian<quint64>(m, b.data() + 8);
        return b;
    };
    // A container cut to 31 bytes still begins with the right magic but counts as InvalidMagic, so
    // a header that is too short is refused before its fields are used. One byte more or less at
    // the end shows that the total length must match exactly.
    const struct {
        const char *what;
        QByteArray data;
        long code;
    } cases[] = {
        {"empty", QByteArray(), KTArchive::InvalidMagic},
        {"header only", good.left(31), KTArchive::InvalidMagic},
        {"other kind", QByteArrayLiteral("KTMG") + good.mid(4), KTArchive::InvalidMagic},
        {"version 2", withVersion(2), KTArchive::InvalidVersion},
        {"one byte more", good + QByteArray(1, 'x'), KTArchive::InvalidDataLength},
        {"one byte less", good.left(good.size() - 1), KTArchive::InvalidDataLength},
        {"huge table", withTableLength(~quint64(0) - 8), KTArchive::InvalidDataLength},
    };
    for (const auto &c : cases) {
        vp::Error error;
        EXPECT_FALSE(KTArchive::unarchiverWithData(c.data, password, &error)) << c.what;
        EXPECT_EQ(error.domain(), QStringLiteral("KTArchiveErrorDomain")) << c.what;
        EXPECT_EQ(error.code(), c.code) << c.what;
    }
    vp::Error error;
    EXPECT_FALSE(KTArchive::unarchiverWithData(withVersion(2), password, &error));
    EXPECT_TRUE(error.localizedFailureReason().contains(QStringLiteral("version : 2")));
    // The container itself is well formed here, so the error is the one from deciphering, handed
    // on with its own domain.
    EXPECT_FALSE(KTArchive::unarchiverWithData(good, QStringLiteral("wrong"), &error));
    EXPECT_EQ(error.domain(), QStringLiteral("KTCryptorErrorDomain"));

    // Tables that lie: an entry past the data part, a count beyond the table.
    QMap<QString, KTArchiveMetaData> entries;
    // The entry's 10 and 100 add up to 110. It is refused against a data part of 50 bytes and
    // accepted at exactly 110, so the end may touch the limit but not pass it.
    entries.insert(QStringLiteral("x"), KTArchiveMetaData{QStringLiteral("x"), {}, {}, 10, 100, 3});
    EXPECT_FALSE(KTArchive::unpackMataData(KTArchive::packMataData(entries), 50));
    EXPECT_TRUE(KTArchive::unpackMataData(KTArchive::packMataData(entries), 110));
    QByteArray lying = KTArchive::packMataData(entries);
    // The table starts with its entry count as a 64-bit little-endian number. It now claims a
    // million entries while the bytes hold one, and unpacking must fail instead of reading on.
    qToLittleEndian<quint64>(1000000, lying.data());
    EXPECT_FALSE(KTArchive::unpackMataData(lying, 110));

    // Names that would leave the folder are refused before anything is written.
    for (const char *name : {"../escape", "/etc/passwd", "..", "sub/file"}) {
        write(d.filePath(QStringLiteral("payload")), "x");
        const QString box = d.filePath(QStringLiteral("hostile.ktma"));
        int status = -1;
        // The second entry has a harmless name. It must not be unpacked either, so all names have
        // to be checked before the first file is written.
        python({QStringLiteral("pack"), password, box, QString::fromLatin1(name) + QStringLiteral("=") + d.filePath(QStringLiteral("payload")),
                QStringLiteral("fine=") + d.filePath(QStringLiteral("payload"))},
               &status);
        ASSERT_EQ(status, 0);
        // The folder is shared by all the names; it must stay empty each time, so the next round
        // starts from the same state.
        d.mkpath(QStringLiteral("target"));
        vp::Error e;
        EXPECT_FALSE(KTArchive::unarchiveFromURL(box, d.filePath(QStringLiteral("target")), password, &e)) << name;
        EXPECT_TRUE(QDir(d.filePath(QStringLiteral("target"))).isEmpty()) << name;
        // This is where ../escape would land when resolved from target.
        EXPECT_FALSE(QFile::exists(d.filePath(QStringLiteral("escape"))));
    }
}
