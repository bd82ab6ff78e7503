// The MacJapanese table checked code by code against Perl's Encode, which
// the test runs to make the reference: every byte and two-byte code read,
// and every text read written back.
#include "Classes/Exchange/KTMacJapanese.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QProcess>

namespace {

struct Reference {
    QString text;      // what the code reads as
    QByteArray back;   // what writing that text gives, "?" for what cannot be written
};

// Code (a byte or lead and trail byte) to its reference, from Perl.
QHash<int, Reference> perlReference()
{
    static const char *script = R"PERL(
use Encode;
binmode STDOUT;
sub row {
    my ($code, $bytes) = @_;
    my $text = decode('MacJapanese', $bytes, sub { '' });
    return unless length $text;
    my $back = encode('MacJapanese', $text, sub { '?' });
    printf "%X %s %s\n", $code, join('.', map { sprintf '%X', ord } split //, $text), unpack('H*', $back) || '-';
}
for my $b (0 .. 255) { row($b, chr($b)) unless ($b >= 0x81 && $b <= 0x9F) || ($b >= 0xE0 && $b <= 0xFC); }
for my $h ((0x81 .. 0x9F), (0xE0 .. 0xFC)) { for my $l ((0x40 .. 0x7E), (0x80 .. 0xFC)) { row(($h << 8) | $l, chr($h) . chr($l)); } }
)PERL";
    QProcess perl;
    perl.start(QStringLiteral("perl"), {QStringLiteral("-e"), QString::fromLatin1(script)});
    perl.waitForFinished(120000);
    QHash<int, Reference> out;
    for (const QByteArray &line : perl.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 3)
            continue;
        Reference r;
        for (const QByteArray &unit : parts[1].split('.'))
            r.text += QChar(char16_t(unit.toUInt(nullptr, 16)));
        r.back = parts[2] == "-" ? QByteArray() : QByteArray::fromHex(parts[2]);
        out.insert(int(parts[0].toUInt(nullptr, 16)), r);
    }
    return out;
}

QByteArray bytesOf(int code)
{
    QByteArray b;
    if (code > 0xFF)
        b += char(code >> 8);
    b += char(code & 0xFF);
    return b;
}

TEST(MacJapanese, EveryCodeReadsAndWritesAsPerlsEncodeDoes)
{
    const QHash<int, Reference> reference = perlReference();
    ASSERT_GT(reference.size(), 9000) << "perl with Encode gave no table";
    int checked = 0;
    for (int code = 0; code <= 0xFFFF; ++code) {
        const bool lead = KTMacJapanese::isLeadByte(uchar(code >> 8));
        if (code > 0xFF ? !lead : KTMacJapanese::isLeadByte(uchar(code)))
            continue;
        bool ok = false;
        const QString text = KTMacJapanese::decode(bytesOf(code), &ok);
        const auto it = reference.constFind(code);
        if (it == reference.cend()) {
            EXPECT_FALSE(ok) << std::hex << code << " reads though the encoding does not define it";
            continue;
        }
        ++checked;
        ASSERT_TRUE(ok) << std::hex << code;
        ASSERT_EQ(text, it->text) << std::hex << code;
        if (!it->back.isEmpty()) {
            ASSERT_EQ(KTMacJapanese::encode(text), it->back) << std::hex << code;
        }
    }
    EXPECT_EQ(checked, reference.size());
}

TEST(MacJapanese, TextsWithTheMacBytesAndBrokenInput)
{
    // 0x5C is the yen sign, 0x80 the backslash; a two-byte code whose trail
    // byte is 0x5C stays one character.
    EXPECT_EQ(KTMacJapanese::decode(QByteArray("\x5C\x80\x83\x5C", 4)), QStringLiteral("¥\\ソ"));
    EXPECT_EQ(KTMacJapanese::encode(QStringLiteral("¥\\ソ山田")), QByteArray("\x5C\x80\x83\x5C\x8E\x52\x93\x63"));
    // A lead byte at the end, an unknown character.
    bool ok = true;
    EXPECT_EQ(KTMacJapanese::decode(QByteArray("a\x82", 2), &ok), QStringLiteral("a\uFFFD"));
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(KTMacJapanese::encode(QStringLiteral("a\U0001F600b"), &ok), QByteArray("a?b"));
    EXPECT_FALSE(ok);
}

} // namespace
