// The attribute count pass that every XML reader of outside data runs first:
// counts per start tag, quoted values, the parts of a document that hold no
// attributes, both encodings, and the property-list reader refusing an
// element with a hundred thousand attributes (its reader took a minute);
// and the bound on each piece of text or markup, with the line it starts on.
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/XmlPreScan.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

namespace {

// An element with n attributes a0="" a1="" ...
QByteArray element(int n, const QByteArray &name = "e")
{
    QByteArray out = "<" + name;
    for (int i = 0; i < n; ++i)
        out += " a" + QByteArray::number(i) + "=\"\"";
    return out + "/>";
}

} // namespace

TEST(XmlPreScan, CountsEachStartTagsAttributesOnly)
{
    using vp::xml::tooManyAttributes;
    const QByteArray many = "'" + QByteArray(10, '=') + "'"; // quoted: part of a value
    const struct {
        const char *what;
        QByteArray xml;
        bool refused;
    } cases[] = {
        {"at the limit", "<r>" + element(3) + "</r>", false},
        {"over the limit", "<r>" + element(4) + "</r>", true},
        {"spread over elements", "<r>" + element(3) + element(3) + element(3) + "</r>", false},
        {"equals signs inside values", "<r a=" + many + " b=\"x=y=z\"/>", false},
        {"in a comment", "<r><!-- " + element(9) + " --></r>", false},
        {"in a CDATA section", "<r><![CDATA[" + element(9) + "]]></r>", false},
        {"in a processing instruction", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" x=\"1\"?><r/>", false},
        {"in a declaration", "<!DOCTYPE r [<!ATTLIST r a CDATA \"x=y=z=w\">]><r/>", false},
        {"in text", "<r>a=b=c=d=e</r>", false},
        {"after an unclosed comment", "<r/><!-- " + element(9), false},
        {"an unclosed tag", element(9).chopped(2), true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(tooManyAttributes(c.xml, 3), c.refused) << c.what;
        EXPECT_EQ(tooManyAttributes(QStringView(QString::fromUtf8(c.xml)), 3), c.refused) << c.what;
        // Fed in two pieces cut anywhere, markers and quoted values included.
        const QString text = QString::fromUtf8(c.xml);
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            vp::xml::AttributeScan scan(3);
            scan.feed(QStringView(text).left(cut));
            EXPECT_EQ(scan.feed(QStringView(text).mid(cut)), c.refused) << c.what << " cut at " << cut;
        }
        for (qsizetype cut = 0; cut <= c.xml.size(); ++cut) {
            vp::xml::AttributeScan bytes(3);
            bytes.feed(QByteArrayView(c.xml.left(cut)));
            EXPECT_EQ(bytes.feed(QByteArrayView(c.xml.mid(cut))), c.refused) << c.what << " byte cut at " << cut;
        }
    }
    // UTF-16 bytes with a byte-order mark are read as such.
    for (auto encoding : {QStringEncoder::Utf16LE, QStringEncoder::Utf16BE}) {
        QStringEncoder encode(encoding, QStringEncoder::Flag::WriteBom);
        EXPECT_TRUE(tooManyAttributes(QByteArray(encode(QString::fromUtf8(element(4)))), 3));
        QStringEncoder again(encoding, QStringEncoder::Flag::WriteBom);
        EXPECT_FALSE(tooManyAttributes(QByteArray(again(QString::fromUtf8(element(3)))), 3));
    }
    EXPECT_FALSE(tooManyAttributes(element(vp::xml::MaxAttributesPerElement)));
    EXPECT_TRUE(tooManyAttributes(element(vp::xml::MaxAttributesPerElement + 1)));
}

TEST(XmlPreScan, PropertyListsWithAnElementOfVeryManyAttributesAreRefused)
{
    const QByteArray list = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + element(100000, "key")
                            + "<string>x</string></dict></plist>";
    const auto read = vp::PropertyList::read(list);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code(), vp::PropertyListReadCorruptError) << read.error().localizedDescription().toStdString();
}

// Each run of text and each tag, comment, section or declaration is bounded
// on its own, wherever the text is cut, and the long one's line is told.
TEST(XmlPreScan, EachPieceOfTextOrMarkupIsBounded)
{
    const qsizetype bound = 10;
    const struct {
        const char *what;
        QString xml;
        qsizetype line; // 0: within the bound
    } cases[] = {
        {"pieces at the bound", u"<r a='1'>\n012345678<!--234-->x</r>"_qs, 0},
        {"a text run", u"<r>\n\n01234567890</r>"_qs, 1},
        {"a text run after a line", u"<r>x</r>\n<r>01234567890</r>"_qs, 2},
        {"a tag", u"<r>\n<e a='12345'/></r>"_qs, 2},
        {"a comment", u"<r>\n\n<!-- 12345 --></r>"_qs, 3},
        {"a CDATA section", u"<r><![CDATA[x]]></r>"_qs, 1},
    };
    for (const auto &c : cases) {
        for (qsizetype cut = 0; cut <= c.xml.size(); ++cut) {
            vp::xml::AttributeScan scan(vp::xml::MaxAttributesPerElement, bound);
            const bool stopped = scan.feed(QStringView(c.xml).left(cut)) || scan.feed(QStringView(c.xml).mid(cut));
            EXPECT_EQ(stopped, c.line > 0) << c.what << " cut at " << cut;
            EXPECT_EQ(scan.tooLong(), c.line > 0) << c.what << " cut at " << cut;
            EXPECT_FALSE(scan.tooMany()) << c.what;
            if (c.line > 0) {
                EXPECT_EQ(scan.pieceLine(), c.line) << c.what << " cut at " << cut;
            }
        }
    }
    // Without a bound nothing is too long.
    EXPECT_FALSE(vp::xml::AttributeScan().feed(QString(100000, u'x')));
}
