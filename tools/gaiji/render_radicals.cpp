// Renders the radical glyph images of the rare-kanji panel: one PNG per
// Kangxi radical, "cd_efrad<NNN>.png" (NNN the radical number with three
// digits), drawn from the radical's unified ideograph in a Mincho font.
//
// Usage: render_radicals CJKRadicals.txt OUTPUT_DIR [SIZE] [FONT_FAMILY]
#include "Platform/CommandLine/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

namespace {

const vp::CommandLineUsage kUsage{
    "render_radicals",
    "CJKRadicals.txt OUTPUT_DIR [SIZE] [FONT_FAMILY]",
    "外字のパネルのため、康熙部首ごとに PNG を一つ（cd_efrad<NNN>.png）OUTPUT_DIR に描く。\n"
    "部首の統合漢字を明朝体で描く。",
    {},
    "  0  書いた;  1  一覧を読めない、または画像を書けない;  2  引数の誤り\n"};

} // namespace

// Each line of the list is handled on its own: a usable line gives one image, any other is passed
// over, and the count of images written decides the exit status at the end.
int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    // An argument that begins with a dash is refused wherever it stands, so a path of that kind
    // has to be given as "./-name".
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-')
            return vp::usageError(kUsage, std::string("不明なオプション ") + argv[i]);
    if (argc < 3 || argc > 5)
        return vp::usageError(kUsage);
    // A build step never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin when this object is constructed, so QT_QPA_PLATFORM has to be
    // set before it; fonts and text drawing need the object to exist.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QFile list(args.at(1));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QDir out(args.at(2));
    if (!out.exists() && !QDir().mkpath(out.path()))
        return 1;
    const int size = args.size() > 3 ? args.at(3).toInt() : 32;
    QFont font(args.size() > 4 ? args.at(4) : QStringLiteral("IPAMincho"));
    // The glyph takes seven eighths of the image and leaves a margin: 32 gives 28 pixels.
    // Multiplying first keeps the integer division from losing more than a fraction of a pixel.
    font.setPixelSize(size * 7 / 8);

    int written = 0;
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // "<number>; <radical>; <unified ideograph>"; simplified forms ("90'") are skipped.
        const QStringList fields = line.split(u';');
        if (fields.size() < 3 || fields.at(0).contains(u'\''))
            continue;
        bool ok = false;
        const int number = fields.at(0).trimmed().toInt(&ok);
        // No success flag is needed here: text that is not hexadecimal gives 0, which the next
        // check drops together with radical numbers outside 1 to 214.
        const uint cp = fields.at(2).trimmed().toUInt(nullptr, 16);
        if (!ok || number < 1 || number > 214 || !cp)
            continue;
        // Going through UCS-4 lets an ideograph above U+FFFF become a surrogate pair, which a
        // single QChar could not hold.
        const QString glyph = QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1);

        QImage image(size, size, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it is cleared before the antialiased text is
        // blended onto it.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, glyph);
        p.end();
        // Padded with zeros to three digits: radical 9 gives "cd_efrad009.png".
        const QString name = QStringLiteral("cd_efrad%1.png").arg(number, 3, 10, QChar(u'0'));
        // For PNG the quality argument only sets the compression, and a low value means a smaller
        // file; the pixels stay the same.
        if (!image.save(out.filePath(name), "PNG", 9)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
        ++written;
    }
    std::printf("%d images\n", written);
    // A list that yields fewer than 214 images fails the run, though the images already written
    // stay in the folder.
    return written == 214 ? 0 : 1;
}
