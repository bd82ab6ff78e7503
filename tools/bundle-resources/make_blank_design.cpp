// make_blank_design [--kind KIND] OUTPUT
// Writes one of the blank designs the program ships, with the program's own
// design code:
//   postcard             an empty postcard, 100 x 148 mm (the default)
//   postcard-horizontal  the same postcard turned, 148 x 100 mm
//   envelope             an empty long envelope (長形3号), 120 x 235 mm
//   envelope-horizontal  the same envelope turned, 235 x 120 mm
//   label                the free label layout "free.xml": one label that
//                        covers an A4 sheet, read back through the label
//                        layout reader before it is kept
//   thumbnail            a 200 px preview picture (PNG) of an empty card
//   thumbnail-horizontal the same, turned
//   loading, offline, failed, nodata
//                        the catalogue browsers' placeholder pictures (PNG)
//   favorite, notfavorite
//                        the favourite star, filled and empty (PNG)
//   favorite-highlight, notfavorite-highlight
//                        the same stars for a cell drawn on the selection
//                        colour: a light outline, the filled one paler
//                        (PNG)
#include "Classes/DesignEditor/Document/KTDELabelLayoutXML.h"
#include "Classes/DesignEditor/Document/KTDEDocumentFile.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/CommandLine/CommandLine.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>

namespace {

// Gives back the exit status 1, so that a writer can report and leave in one statement. The
// message is passed as an argument and not as the format, so a percent sign in a path does no
// harm.
int fail(const QString &message)
{
    std::fprintf(stderr, "make_blank_design: %s\n", qPrintable(message));
    return 1;
}

// Only the layout size is set on a fresh document, so the four kinds of blank design differ in
// nothing else that is set here. The turned kinds simply pass width and height swapped.
int writeDesign(const QString &output, const QSizeF &size)
{
    KTDEDocument document;
    // The size is part of the blank design and not an edit to be undone, so it is set with
    // registration off. Each disable needs its enable.
    document.undoManager()->disableUndoRegistration();
    document.setLayoutSize(size);
    document.undoManager()->enableUndoRegistration();
    vp::Error error;
    if (!document.store().writeSafelyToURL(output, KTDEDocumentFile::currentVersionDocumentTypeName(), KTDESaveOperation::SaveAs,
                                   &error))
        return fail(error.localizedDescription());
    return 0;
}

int writeFreeLabel(const QString &output)
{
    // The sheet and the label give the same 210 x 297, with zero margins and distances and one row
    // and column. To cover another paper, change both sizes and the paper name together.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<DesignXML>\n"
                           "  <DesignInf>\n"
                           "    <LayoutInf>\n"
                           "      <LayoutSizeW>210</LayoutSizeW>\n"
                           "      <LayoutSizeH>297</LayoutSizeH>\n"
                           "      <PrintOrientation>0</PrintOrientation>\n"
                           "    </LayoutInf>\n"
                           "    <LabelLayout>\n"
                           "      <LayoutInf>\n"
                           "        <LayoutSizeW>210</LayoutSizeW>\n"
                           "        <LayoutSizeH>297</LayoutSizeH>\n"
                           "        <TopMargin>0</TopMargin>\n"
                           "        <LeftMargin>0</LeftMargin>\n"
                           "        <VerticalDistance>0</VerticalDistance>\n"
                           "        <HolizontalDistance>0</HolizontalDistance>\n"
                           "        <ColumnCount>1</ColumnCount>\n"
                           "        <RowCount>1</RowCount>\n"
                           "        <PaperName>A4</PaperName>\n"
                           "      </LayoutInf>\n"
                           "    </LabelLayout>\n"
                           "  </DesignInf>\n"
                           "</DesignXML>\n";
    // The loader serves only as a check: what it reads is dropped and the bytes above are written
    // as they are. It runs before the file is opened, so a layout it refuses leaves no file
    // behind.
    KTDELabelXMLLoader loader;
    if (!loader.loadLabelXMLData(xml))
        return fail(loader.errMsg());
    QFile file(output);
    // QFile buffers its writes, so a full disk may show only at the flush. Without that test the
    // error would be lost when the file closes in its destructor.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.flush())
        return fail(file.errorString());
    return 0;
}

// The long side is 200 pixels and the short one 142; horizontal only swaps them.
int writeThumbnail(const QString &output, bool horizontal)
{
    QImage image(horizontal ? 200 : 142, horizontal ? 142 : 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 2));
    // The pen is 2 pixels wide and centred on the outline, so the rectangle is set inwards:
    // upright it starts at 1,1 and measures 139 x 197 in the 142 x 200 picture. On the very edge,
    // part of the line would be cut off.
    painter.drawRect(image.rect().adjusted(1, 1, -2, -2));
    painter.end();
    // The format is named, so the picture is a PNG whatever the suffix of output is. save tells
    // only success or failure, hence the message with just the path.
    if (!image.save(output, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}

// The text is drawn on one line without wrapping. At 18 pixels about eleven full-width characters
// fit across the 200 pixels, so a new text has to stay short.
int writePlaceholder(const QString &output, const QString &text)
{
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(QColor(0xf2, 0xf2, 0xf2));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 2));
    painter.drawRect(image.rect().adjusted(1, 1, -2, -2));
    // drawText takes its colour from the pen, so the frame's lighter pen has to be replaced after
    // the frame is drawn.
    painter.setPen(QColor(0x70, 0x70, 0x70));
    QFont font = painter.font();
    // A size in pixels keeps the text the same whatever resolution the image reports; a point size
    // would vary with it.
    font.setPixelSize(18);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    if (!image.save(output, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}

int writeStar(const QString &output, bool filled, bool highlighted)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before the star is drawn over it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Even points are the tips at radius 21, odd ones the notches at radius 9.
        const double r = i % 2 ? 9.0 : 21.0;
        // The points are 36 degrees apart, starting at -90 degrees, which is the top because y
        // grows downwards. Point 0 lies at 24,4 and point 5, a notch, at 24,34. The lower tips
        // reach only to about y 42, so the centre is put at 25 instead of 24.
        const double a = M_PI / 5 * i - M_PI / 2;
        star << QPointF(24 + r * std::cos(a), 25 + r * std::sin(a));
    }
    if (highlighted) {
        painter.setPen(QPen(QColor(Qt::white), 2));
        // The empty star is fully transparent here, so the selection colour shows inside its
        // outline; the ordinary empty star below gets a mostly opaque white instead.
        painter.setBrush(filled ? QColor(0xff, 0xe0, 0x66) : QColor(Qt::transparent));
    } else {
        painter.setPen(QPen(QColor(0xd9, 0x9a, 0x00), 2));
        painter.setBrush(filled ? QColor(0xff, 0xc4, 0x00) : QColor(255, 255, 255, 200));
    }
    // drawPolygon joins the last point to the first, so the ten points need no closing one.
    painter.drawPolygon(star);
    painter.end();
    if (!image.save(output, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}

// The kinds listed here repeat the comparisons in main; a new kind needs an entry in both.
const vp::CommandLineUsage kUsage{
    "make_blank_design",
    "[--kind KIND] OUTPUT",
    "プログラムに同梱する白紙のデザイン、ラベルのレイアウト、選択画面の画像のいずれかを\n"
    "OUTPUT（まだないこと）に書く。",
    "  --kind KIND  postcard（既定）、postcard-horizontal、envelope、envelope-horizontal、\n"
    "               label、thumbnail、thumbnail-horizontal、loading、offline、failed、nodata、\n"
    "               favorite、notfavorite、favorite-highlight、notfavorite-highlight のいずれか\n",
    "  0  書いた;  1  OUTPUT を書けない、または種類が不明;  2  引数の誤り\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    // A build step never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform has to be chosen before this object is made, as it loads the platform plugin.
    // The placeholders need it too, since drawing text uses fonts.
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QString kind = QStringLiteral("postcard");
    // The option counts only in front of OUTPUT: "out --kind label" keeps its three arguments and
    // is refused by the next test.
    if (args.size() == 3 && args.at(0) == QLatin1String("--kind")) {
        kind = args.at(1);
        args = args.mid(2);
    }
    if (args.size() != 1 || args.at(0).startsWith(QLatin1Char('-')))
        return vp::usageError(kUsage, args.isEmpty() ? std::string() : "unexpected argument " + args.at(0).toStdString());
    const QString output = args.at(0);
    // This comes before the kind is looked at, so an existing file is reported even when the kind
    // is unknown too.
    if (QFileInfo::exists(output))
        return vp::usageError(kUsage, output.toStdString() + " exists already");
    // Sizes are width by height in millimetres.
    if (kind == QLatin1String("postcard"))
        return writeDesign(output, QSizeF(100, 148));
    if (kind == QLatin1String("postcard-horizontal"))
        return writeDesign(output, QSizeF(148, 100));
    if (kind == QLatin1String("envelope"))
        return writeDesign(output, QSizeF(120, 235));
    if (kind == QLatin1String("envelope-horizontal"))
        return writeDesign(output, QSizeF(235, 120));
    if (kind == QLatin1String("label"))
        return writeFreeLabel(output);
    if (kind == QLatin1String("thumbnail") || kind == QLatin1String("thumbnail-horizontal"))
        return writeThumbnail(output, kind == QLatin1String("thumbnail-horizontal"));
    if (kind == QLatin1String("loading"))
        return writePlaceholder(output, QStringLiteral("読み込み中…"));
    if (kind == QLatin1String("offline"))
        return writePlaceholder(output, QStringLiteral("オフライン"));
    if (kind == QLatin1String("failed"))
        return writePlaceholder(output, QStringLiteral("取得できません"));
    if (kind == QLatin1String("nodata"))
        return writePlaceholder(output, QStringLiteral("データなし"));
    if (kind == QLatin1String("favorite") || kind == QLatin1String("notfavorite"))
        return writeStar(output, kind == QLatin1String("favorite"), false);
    if (kind == QLatin1String("favorite-highlight") || kind == QLatin1String("notfavorite-highlight"))
        return writeStar(output, kind == QLatin1String("favorite-highlight"), true);
    // No writer has run at this point, so an unknown kind leaves no file and ends with status 1,
    // not as a usage error.
    return fail(QStringLiteral("unknown kind %1").arg(kind));
}
