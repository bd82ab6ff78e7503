// Pasteboard types on QMimeData.
#include "Platform/UI/Pasteboard.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace pb = vp::Pasteboard;

TEST(Pasteboard, TypesMapToMimeTypes)
{
    // Well-known types get their standard MIME type, and a name such as text/plain is kept. Others
    // go behind a private prefix, with unsuitable characters written as an underscore and four hex
    // digits: the space in "a b/c" becomes _0020 and the slash _002f.
    const struct {
        const char *type;
        const char *mime;
    } cases[] = {
        {"NSStringPboardType", "text/plain"},
        {"NSFilenamesPboardType", "text/uri-list"},
        {"NSTIFFPboardType", "image/tiff"},
        {"NSPDFPboardType", "application/pdf"},
        {"public.vcard", "text/vcard"},
        {"text/plain", "text/plain"},
        {"KTCMContactPboardType", "application/x-varnopellik-KTCMContactPboardType"},
        {"jp.tessaro.design-item", "application/x-varnopellik-jp.tessaro.design-item"},
        {"a b/c", "application/x-varnopellik-a_0020b_002fc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pb::mimeTypeForType(QString::fromUtf8(c.type)), QString::fromUtf8(c.mime)) << c.type;
    // Different names never meet on one MIME type.
    EXPECT_NE(pb::mimeTypeForType(QStringLiteral("a_b")), pb::mimeTypeForType(QStringLiteral("a.b")));
}

TEST(Pasteboard, DataPropertyListsAndFiles)
{
    QMimeData mime;
    const QString type = QStringLiteral("KTCMContactPboardType");
    const QVariantMap value{{QStringLiteral("ids"), QVariantList{qint64(1), qint64(2)}}, {QStringLiteral("名前"), QStringLiteral("山田")}};
    ASSERT_TRUE(pb::setPropertyList(&mime, type, value));
    EXPECT_TRUE(pb::hasType(&mime, type));
    EXPECT_EQ(pb::propertyList(&mime, type), QVariant(value));
    // className() gives a const char pointer, and a variant holding one is no property list value,
    // so nothing can be stored.
    EXPECT_FALSE(pb::setPropertyList(&mime, QStringLiteral("other"), QVariant::fromValue(QObject::staticMetaObject.className())));
    // Bytes that do not parse give an invalid variant, the same answer as for a missing type.
    pb::setData(&mime, QStringLiteral("broken"), "not a plist");
    EXPECT_FALSE(pb::propertyList(&mime, QStringLiteral("broken")).isValid());
    EXPECT_FALSE(pb::propertyList(&mime, QStringLiteral("missing")).isValid());
    // The first type in the list that is present wins, so callers put the preferred one first.
    EXPECT_EQ(pb::availableType(&mime, {QStringLiteral("missing"), type}), type);

    // Paths travel as URIs, so spaces and Japanese letters must survive the encoding both ways.
    pb::setFilePaths(&mime, {QStringLiteral("/home/u/住所録.vrb29"), QStringLiteral("/tmp/a b.vrd29")});
    EXPECT_TRUE(mime.hasFormat(QStringLiteral("text/uri-list")));
    EXPECT_EQ(pb::filePaths(&mime), (QStringList{QStringLiteral("/home/u/住所録.vrb29"), QStringLiteral("/tmp/a b.vrd29")}));
    QMimeData web;
    // Only local files count as file paths; the web address is left out.
    web.setUrls({QUrl(QStringLiteral("https://example.invalid/x")), QUrl::fromLocalFile(QStringLiteral("/tmp/x"))});
    EXPECT_EQ(pb::filePaths(&web), QStringList{QStringLiteral("/tmp/x")});
    pb::setString(&web, QStringLiteral("テキスト"));
    EXPECT_EQ(pb::string(&web), QStringLiteral("テキスト"));
}
