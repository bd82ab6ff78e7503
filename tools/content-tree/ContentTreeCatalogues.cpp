// The catalogues of the content tree: the program's own catalogue with the
// files it names, greeting fronts made from the shipped greeting sentences
// and the roller stamp's pictures, and the clip art of those pictures.
#include "ContentTree.h"
#include "ContentTreeFiles.h"

#include "Classes/DesignEditor/Document/KTDEDocumentFile.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Graphics/AttributedString.h"
#include "Platform/Graphics/Font.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStringDecoder>

namespace content_tree {

namespace {

// Builds catalogue rows together with the files they name, below one contents folder. The shipped
// catalogue and the greeting fronts append to a buffer the caller owns and writes out; the clip
// art writes its own image.csv. In all three, columns 5 and 6 hold paths relative to contents.
// Greetings and clip art both draw the same stamp SVGs, chosen by motif and colouring. The first
// failure ends the work with false, and files already written stay in place.
struct Motif {
    const char *file;
    const char *title;
    const char *category;
};

// The roller stamp's motifs with their titles and clip-art categories.
const Motif kMotifs[] = {
    {"Rat", "ねずみ", "01_干支"},         {"Ox", "うし", "01_干支"},
    {"Tiger", "とら", "01_干支"},         {"Rabbit", "うさぎ", "01_干支"},
    {"Dragon", "たつ", "01_干支"},        {"Snake", "へび", "01_干支"},
    {"Horse", "うま", "01_干支"},         {"Sheep", "ひつじ", "01_干支"},
    {"Monkey", "さる", "01_干支"},        {"Rooster", "にわとり", "01_干支"},
    {"Dog", "いぬ", "01_干支"},           {"Boar", "いのしし", "01_干支"},
    {"Sakura", "さくら", "02_花"},        {"Ume", "うめ", "02_花"},
    {"Tsubaki", "つばき", "02_花"},       {"Kiku", "きく", "02_花"},
    {"Himawari", "ひまわり", "02_花"},    {"Asagao", "あさがお", "02_花"},
    {"Tulip", "チューリップ", "02_花"},   {"Rose", "バラ", "02_花"},
    {"Momiji", "もみじ", "02_花"},        {"Ichou", "いちょう", "02_花"},
    {"Clover", "クローバー", "02_花"},    {"Ajisai", "あじさい", "02_花"},
    {"Heart", "ハート", "03_季節・行事"}, {"Star", "星", "03_季節・行事"},
    {"Onpu", "音符", "03_季節・行事"},    {"Yuki", "雪", "03_季節・行事"},
    {"Shizuku", "しずく", "03_季節・行事"}, {"Fuji", "富士山", "03_季節・行事"},
    {"Daruma", "だるま", "03_季節・行事"}, {"Ashiato", "足あと", "03_季節・行事"},
};

// The three colourings of every motif are the sub-categories.
const char *const kColourings[] = {"10_いろ1", "11_いろ2", "12_いろ3"};

// One greeting front. The motif is the base name of a stamp SVG, as in kMotifs. The keywords are
// separated by '|' because field() replaces commas.
struct Greeting {
    const char *sentence; // below SharedSupport/VARNO29/Sentences
    const char *motif;
    const char *title;
    const char *category;
    const char *subCategory;
    const char *keywords;
};

// A row's position gives its card number, so inserting or reordering rows renames the files of the
// cards after it.
const Greeting kGreetings[] = {
    {"01_newyear/newyear01.txt", "Horse", "年賀状 うま", "04_年賀状裏面", "01_干支", "年賀状|干支|うま"},
    {"01_newyear/newyear02.txt", "Fuji", "年賀状 富士山", "04_年賀状裏面", "02_和風", "年賀状|富士山"},
    {"01_newyear/newyear03.txt", "Ume", "年賀状 うめ", "04_年賀状裏面", "02_和風", "年賀状|うめ|花"},
    {"01_newyear/newyear04.txt", "Daruma", "年賀状 だるま", "04_年賀状裏面", "02_和風", "年賀状|だるま"},
    {"02_kanchu/kanchu01.txt", "Yuki", "寒中見舞い 雪", "05_挨拶状", "01_寒中見舞い", "寒中見舞い|雪|冬"},
    {"02_kanchu/kanchu02.txt", "Tsubaki", "寒中見舞い つばき", "05_挨拶状", "01_寒中見舞い", "寒中見舞い|つばき|冬"},
    {"03_shochu/shochu01.txt", "Himawari", "暑中見舞い ひまわり", "05_挨拶状", "02_暑中見舞い", "暑中見舞い|ひまわり|夏"},
    {"03_shochu/shochu02.txt", "Asagao", "暑中見舞い あさがお", "05_挨拶状", "02_暑中見舞い", "暑中見舞い|あさがお|夏"},
    {"04_thanks/thanks01.txt", "Clover", "お礼状 クローバー", "05_挨拶状", "03_お礼状", "お礼状|クローバー"},
    {"04_thanks/thanks02.txt", "Rose", "お礼状 バラ", "05_挨拶状", "03_お礼状", "お礼状|バラ|花"},
};

// Returns the sentence with '\n' line ends only. An unreadable file and a blank one both give an
// empty string, which writeGreetings treats as a failure.
QString readSentence(const QString &path)
{
    bool ok = false;
    const QByteArray bytes = readBytes(path, &ok);
    if (!ok)
        return {};
    // With no expected first character given, the encoding is recognised by a byte order mark
    // alone; text without one is decoded as UTF-8.
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decode(encoding.value_or(QStringConverter::Utf8));
    QString text = decode(bytes);
    text.remove(QChar(0xfeff));
    // The thumbnail splits the sentence at '\n', so carriage returns must not remain in the lines.
    text.remove(QLatin1Char('\r'));
    return text.trimmed();
}

// Converts position and size alike through convertPoint. The layout size of a document is set
// without this conversion, so the numbers passed here can be read against the 100 by 148 card.
QRectF mm(double x, double y, double w, double h)
{
    return QRectF(KTDEUtil::convertPoint(x), KTDEUtil::convertPoint(y), KTDEUtil::convertPoint(w),
                  KTDEUtil::convertPoint(h));
}

// A postcard front: the motif in the upper part, the greeting written
// vertically below it.
bool writeGreetingDesign(const QString &output, const QString &sentence, const QImage &picture)
{
    KTDEDocument document;
    // Building the card is not an edit to be undone, so registration is off until both graphics
    // are inserted.
    document.undoManager()->disableUndoRegistration();
    document.setLayoutSize(QSizeF(100, 148));
    auto image = std::make_shared<KTDEImage>();
    image->setImage(picture);
    // Centred across the card: 25 + 50 + 25 = 100. The picture ends at 10 + 50 = 60, leaving a gap
    // of 6 above the text area.
    image->setBounds(mm(25, 10, 50, 50));
    auto text = std::make_shared<KTDETextArea>();
    vp::TextAttributes attributes;
    attributes.font = vp::Font::named(QStringLiteral("IPAMincho"), 12);
    text->setContents(vp::AttributedString(sentence, attributes));
    text->setVertical(true);
    // The text area ends at 66 + 74 = 140, within the card's height of 148.
    text->setBounds(mm(12, 66, 76, 74));
    document.insertGraphicAtIndex(image, 0);
    document.insertGraphicAtIndex(text, 1);
    document.undoManager()->enableUndoRegistration();
    QDir().mkpath(QFileInfo(output).path());
    vp::Error error;
    if (!document.store().writeSafelyToURL(output, KTDEDocumentFile::currentVersionDocumentTypeName(),
                                           KTDESaveOperation::SaveAs, &error))
        return fail(QStringLiteral("%1: %2").arg(output, error.localizedDescription()));
    return true;
}

// A thumbnail of a greeting front: the card's outline, the motif and the
// lines of the greeting in vertical columns, drawn here.
bool writeGreetingThumbnail(const QString &output, const QString &sentence, const QImage &picture)
{
    QImage image(142, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 2));
    // The rectangle is inset so that the outline, two pixels wide, is not cut off at the image's
    // edge.
    painter.drawRect(image.rect().adjusted(1, 1, -2, -2));
    // Centred across the width: 36 + 70 + 36 = 142.
    painter.drawImage(QRectF(36, 14, 70, 70), picture);
    QFont font(QStringLiteral("IPAMincho"));
    font.setPixelSize(8);
    painter.setFont(font);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    const QStringList lines = sentence.split(QLatin1Char('\n'));
    // Columns run from right to left, 12 pixels apart. They start at x = 124, 112 and so on down
    // to 16; the next would be 4, which is below 10 and ends the loop. So at most ten lines are
    // drawn, and an empty line still takes up a column.
    double x = 124;
    for (const QString &line : lines) {
        double y = 96;
        for (const QChar ch : line.trimmed()) {
            // Characters start at y = 96 and step by 9, so the last one allowed is at 186 and a
            // column holds eleven. The rest of a longer line is left out of the thumbnail; the
            // design receives the full sentence.
            if (y > 190)
                break;
            painter.drawText(QRectF(x, y, 9, 9), Qt::AlignCenter, QString(ch));
            y += 9;
        }
        x -= 12;
        if (x < 10)
            break;
    }
    painter.end();
    return savePng(image, output);
}

} // namespace

// Draws each motif in its three colourings, as a thumbnail of 128 pixels and a picture of 512, and
// writes the catalogue only after every picture has been saved.
bool writeClipArt(const QString &resources, const QString &contents)
{
    QByteArray csv;
    int n = 0;
    for (const Motif &m : kMotifs) {
        // n runs on across motifs, so ids are unique: 32 motifs in 3 colourings give clip0001 to
        // clip0096. For Ox, the second motif, colouring 2 has n = 4 and becomes clip0005. Changing
        // the order of kMotifs changes the ids.
        for (int c = 1; c <= 3; ++c, ++n) {
            const QString id = QStringLiteral("clip%1").arg(n + 1, 4, 10, QLatin1Char('0'));
            const QString svg = stampSvg(resources, m.file, c);
            const QString thumb = QStringLiteral("clipart/thumb/%1.png").arg(id);
            const QString art = QStringLiteral("clipart/art/%1.png").arg(id);
            // renderSvg gives a null image for an invalid SVG and savePng refuses a null image, so
            // this one test covers both drawing and writing.
            if (!savePng(renderSvg(svg, 128), contents + QLatin1Char('/') + thumb) ||
                !savePng(renderSvg(svg, 512), contents + QLatin1Char('/') + art))
                return fail(QStringLiteral("cannot draw %1").arg(svg));
            const QString title = QString::fromUtf8(m.title);
            // Drops the two digits and the underscore that precede the name: "02_花" becomes "花",
            // used as the second keyword after the title.
            const QString category = QString::fromUtf8(m.category).mid(3);
            // c counts from 1 to match the SVG file names, hence c - 1 for the array.
            csv += field(id) + ",1," + field(title) + "," + field(QString::fromUtf8(m.category)) + ","
                + field(QString::fromUtf8(kColourings[c - 1])) + "," + field(thumb) + "," + field(art) + ","
                + field(title + QLatin1Char('|') + category) + "\r\n";
        }
    }
    return writeBytes(contents + QStringLiteral("/image.csv"), csv);
}

// Copies the shipped catalogue's rows and every file they name.
bool copyShippedCatalogue(const QString &shipped, const QString &contents, QByteArray *csv)
{
    bool ok = false;
    const QByteArray rows = readBytes(shipped + QStringLiteral("/template.csv"), &ok);
    if (!ok)
        return false;
    // Splitting at '\n' and trimming accepts both kinds of line end; rows are written back with
    // "\r\n".
    for (const QByteArray &raw : rows.split('\n')) {
        const QByteArray row = raw.trimmed();
        if (row.isEmpty())
            continue;
        const QList<QByteArray> fields = row.split(',');
        // Columns 5 and 6 are read below, so a row needs at least seven fields.
        if (fields.size() < 7)
            return fail(QStringLiteral("short catalogue row: %1").arg(QString::fromUtf8(row)));
        for (int column : {5, 6}) {
            const QString relative = QString::fromUtf8(fields.at(column));
            const QString target = contents + QLatin1Char('/') + relative;
            // Several rows may name the same file. QFile::copy never overwrites and returns false
            // for an existing target, so a second copy would otherwise end the run.
            if (QFileInfo::exists(target))
                continue;
            // QFile::copy does not create missing folders.
            QDir().mkpath(QFileInfo(target).path());
            if (!QFile::copy(shipped + QLatin1Char('/') + relative, target))
                return fail(QStringLiteral("cannot copy the shipped %1").arg(relative));
        }
        *csv += row + "\r\n";
    }
    return true;
}

// Makes a design and a thumbnail for each greeting and appends its row once both are written. Its
// rows follow whatever csv already holds.
bool writeGreetings(const QString &resources, const QString &contents, QByteArray *csv)
{
    int n = 0;
    for (const Greeting &g : kGreetings) {
        ++n;
        // Four digits padded with zeros: the first greeting is card0001, the tenth card0010.
        const QString id = QStringLiteral("card%1").arg(n, 4, 10, QLatin1Char('0'));
        const QString sentence =
            readSentence(resources + QStringLiteral("/SharedSupport/VARNO29/Sentences/") + QLatin1String(g.sentence));
        if (sentence.isEmpty())
            return fail(QStringLiteral("no greeting in %1").arg(QLatin1String(g.sentence)));
        // Always the first colouring. It is drawn once at 512 pixels and shared by the design and
        // the thumbnail, which scales it down.
        const QImage picture = renderSvg(stampSvg(resources, g.motif, 1), 512);
        if (picture.isNull())
            return fail(QStringLiteral("cannot draw %1").arg(QLatin1String(g.motif)));
        // Relative to contents, since this string also goes into the row; the folder is put in
        // front only for writing.
        const QString design = QStringLiteral("greeting/%1.vrd29").arg(id);
        const QString thumb = QStringLiteral("greeting/%1.png").arg(id);
        if (!writeGreetingDesign(contents + QLatin1Char('/') + design, sentence, picture) ||
            !writeGreetingThumbnail(contents + QLatin1Char('/') + thumb, sentence, picture))
            return false;
        *csv += field(id) + ",1," + field(QString::fromUtf8(g.title)) + "," + field(QString::fromUtf8(g.category)) + ","
            + field(QString::fromUtf8(g.subCategory)) + "," + field(thumb) + "," + field(design) + ","
            + field(QString::fromUtf8(g.keywords)) + ",0\r\n";
    }
    return true;
}

} // namespace content_tree
