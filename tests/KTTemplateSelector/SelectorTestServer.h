// A content server for the selector's tests: a loopback HTTPS server with a
// catalogue of many rows made here, thumbnails, designs (the program's own
// blank postcard) and a design that never arrives.
#pragma once

#include "KTBackgroundDownloader/LoopbackHttpsServer.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace selector_test {

// Draws the number on a coloured ground; the same number gives the same picture.
inline QByteArray pngOf(int i)
{
    QImage image(60, 80, QImage::Format_RGB32);
    // Neighbouring numbers lie 37 degrees of hue apart, wrapping at 360: 9 gives 333 and 10 gives
    // 10.
    image.fill(QColor::fromHsv((i * 37) % 360, 120, 230));
    QPainter p(&image);
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(i));
    // The painter must let go of the image before it is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct ContentServer {
    // The handler captures this and reads the catalogue and the design at each request, so the
    // object has to stay where it was built.
    explicit ContentServer(int rows)
    {
        QFile blank(QStringLiteral(VP_BLANK_POSTCARD));
        if (blank.open(QIODevice::ReadOnly))
            design = blank.readAll();
        for (int i = 0; i < rows; ++i) {
            const QByteArray id = QByteArray::number(500000 + i);
            // Each 500 rows make a subcategory: row 499 is in "10_分類0", row 500 in "11_分類1".
            // Keywords alternate between even and odd rows, and the photo count runs 0, 1, 2.
            catalogue += id + ",1,テンプレート" + QByteArray::number(i) + ",01_挨拶状,"
                + QByteArray::number(10 + i / 500) + "_分類" + QByteArray::number(i / 500) + ",thumb/" + id
                + ".png,design/" + id + ".vrd29," + (i % 2 ? "桜|春" : "雪|冬") + "," + QByteArray::number(i % 3) + "\r\n";
        }
        // A template whose design never arrives (the server stalls).
        catalogue += "599999,1,とまる,01_挨拶状,10_分類0,thumb/599999.png,stall/599999.vrd29,桜,0\r\n";
        server.handler = [this](const QByteArray &t) -> testing_https::Reply {
            if (t == "/VARNO29/template.csv")
                return {200, catalogue, "text/csv"};
            // 春 is excluded here and is also a keyword of the odd rows, so the exclusion has
            // something to act on.
            if (t == "/VARNO29/KeywordExclusionList.csv")
                return {200, "春\n", "text/csv"};
            if (t.startsWith("/VARNO29/thumb/"))
                return {200, pngOf(t.mid(15).toInt()), "image/png"};
            if (t.startsWith("/VARNO29/design/"))
                return {200, design};
            if (t.startsWith("/VARNO29/stall/"))
                return testing_https::Reply{200, {}, "application/octet-stream", {}, true};
            return {404, "<html/>", "text/html"};
        };
    }
    // Points the program at this server; until it is called the setting is untouched. The path
    // added here is the prefix that the handler expects.
    void use() const
    {
        vp::UserDefaults::standard().setString(server.baseURL() + QStringLiteral("/VARNO29"),
                                               QStringLiteral("KTContentServerURL"));
    }

    testing_https::LoopbackHttpsServer server;
    QByteArray catalogue;
    QByteArray design;
};

} // namespace selector_test
