// A content server for the clip-art tests: a loopback HTTPS server with a
// clip-art catalogue of many rows made here (ten categories of ten
// sub-categories), thumbnails and pictures drawn here, plus the hostile
// parts of a real server's answers: rows whose ids, versions or paths
// would leave their folders, short rows, a repeated id, a thumbnail that is
// no picture and one cut short.
#pragma once

#include "KTBackgroundDownloader/LoopbackHttpsServer.h"
#include "../TestSupport/CraftedPng.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace clipart_test {

inline QByteArray pngOf(int i, QSize size = QSize(48, 40))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
    QPainter p(&image);
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(i % 1000));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Item i of the catalogue: id 700000 + i, category i / 1000, sub-category
// (i / 100) % 10. Titles "イラストi"; keywords "花|Flower" or "雪|Snow".
inline QByteArray rowOf(int i)
{
    const QByteArray id = QByteArray::number(700000 + i);
    return id + ",1,イラスト" + QByteArray::number(i) + ",0" + QByteArray::number(i / 1000) + "_分類"
        + QByteArray::number(i / 1000) + "," + QByteArray::number(10 + (i / 100) % 10) + "_小分類"
        + QByteArray::number((i / 100) % 10) + ",thumb/" + id + ".png,art/" + id + ".png,"
        + (i % 2 ? "花|Flower" : "雪|Snow");
}

// Rows the browser must skip: each would put a file outside its folder or
// lacks fields.
inline QByteArray unsafeRows()
{
    return "../../evil1,1,悪い1,00_分類0,10_小分類0,thumb/x.png,art/x.png,花\r\n"
           "ev/il2,1,悪い2,00_分類0,10_小分類0,thumb/x.png,art/x.png,花\r\n"
           "..,1,悪い3,00_分類0,10_小分類0,thumb/x.png,art/x.png,花\r\n"
           "evil4,../..,悪い4,00_分類0,10_小分類0,thumb/x.png,art/x.png,花\r\n"
           "evil5,1,悪い5,00_分類0,10_小分類0,../../../thumb.png,art/x.png,花\r\n"
           "evil6,1,悪い6,00_分類0,10_小分類0,thumb/x.png,/etc/passwd,花\r\n"
           "short7,1,短い\r\n";
}

// The unsafe rows and the repeat of an id listed before.
inline QByteArray hostileRows()
{
    return unsafeRows() + "700003,1,重複,00_分類0,10_小分類0,thumb/700003.png,art/700003.png,重複\r\n";
}

struct ClipArtServer {
    explicit ClipArtServer(int rows)
    {
        for (int i = 0; i < rows; ++i) {
            catalogue += rowOf(i) + "\r\n";
            if (i == 3)
                catalogue += hostileRows();
        }
        server.handler = [this](const QByteArray &t) -> testing_https::Reply {
            if (t == "/VARNO29/image.csv")
                return catalogueReply;
            if (t == "/VARNO29/thumb/700001.png")
                return {200, "this is not a picture", "image/png"};
            if (t == "/VARNO29/thumb/700002.png")
                return testing_https::Reply{200, pngOf(2).left(30), "image/png", {}, false, 4000};
            if (t == "/VARNO29/thumb/700004.png")
                return {200, test_support::pngClaimingSize(pngOf(4), 30000, 30000), "image/png"};
            if (t.startsWith("/VARNO29/thumb/"))
                return {200, pngOf(t.mid(15).toInt()), "image/png"};
            if (t.startsWith("/VARNO29/art/"))
                return {200, pngOf(t.mid(13).toInt(), QSize(120, 90)), "image/png"};
            return {404, "<html/>", "text/html"};
        };
        catalogueReply = {200, catalogue, "text/csv"};
    }
    void use() const
    {
        vp::UserDefaults::standard().setString(server.baseURL() + QStringLiteral("/VARNO29"),
                                               QStringLiteral("KTContentServerURL"));
    }
    static void goOffline()
    {
        vp::UserDefaults::standard().setString(QString(), QStringLiteral("KTContentServerURL"));
    }

    testing_https::LoopbackHttpsServer server;
    QByteArray catalogue;
    testing_https::Reply catalogueReply;
};

} // namespace clipart_test
