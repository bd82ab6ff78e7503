// make_content_tree --resources DIR --built DIR [--release YYYY-MM-DD] OUTPUT
//
// Writes the tree of static files a content server hosts for this release,
// from the project's own files, below OUTPUT/VARNO<major>/:
//
//   _eosl.plist               the service is available ("eosl" empty)
//   _server_newVersion.plist  no newer program ("NewVersionRelease" NO)
//   _server_ts.plist          the contents tree: "name" "contents", every
//                             design, thumbnail and clip-art file below
//                             contents/ with its "sha256", and the release
//   _server_dic.plist         the postal dictionaries, each a zip archive
//                             below dic/ named <file>.<yyyyMMdd>.zip, their
//                             SHA-256 under "checksums", and the release
//   contents/template.csv     the program's own catalogue (blank designs,
//                             address sides, label sheets) and greeting
//                             fronts made here from the shipped greeting
//                             sentences and the roller stamp's pictures
//   contents/KeywordExclusionList.csv
//   contents/image.csv        clip art: the roller stamp's pictures as PNG
//   contents/...              every thumbnail and design the catalogues name
//
// --resources is the source tree's resources folder, --built the build's
// (the shipped address sides, blank designs and postal dictionaries). The
// release date defaults to the shipped local release list's, so a program
// of this build finds nothing newer; a deployment that publishes new content
// passes a later one.
#include "Classes/DesignEditor/Document/KTDEDocumentFile.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Graphics/AttributedString.h"
#include "Platform/Graphics/Font.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <QSvgRenderer>

#include <minizip/zip.h>

#include <cstdio>

namespace {

QString g_error;

bool fail(const QString &message)
{
    if (g_error.isEmpty())
        g_error = message;
    return false;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        return fail(QStringLiteral("cannot write %1").arg(path));
    return true;
}

QByteArray readBytes(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok)
        fail(QStringLiteral("cannot read %1").arg(path));
    return *ok ? f.readAll() : QByteArray();
}

bool writePlist(const QString &path, const QVariantMap &map)
{
    const auto bytes = vp::PropertyList::write(map);
    return bytes ? writeBytes(path, *bytes) : fail(QStringLiteral("cannot encode %1").arg(path));
}

QString sha256Of(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return QString::fromLatin1(hash.result().toHex());
}

// A picture of an SVG file, drawn into a square of side pixels on white.
QImage renderSvg(const QString &svgPath, int side)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid())
        return {};
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, side, side));
    painter.end();
    return image;
}

bool savePng(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    return (!image.isNull() && image.save(path, "PNG")) || fail(QStringLiteral("cannot write %1").arg(path));
}

// ---- Clip art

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

QString stampSvg(const QString &resources, const char *file, int colouring)
{
    return resources + QStringLiteral("/KTKorokoroStamp/%1_%2.svg").arg(QLatin1String(file)).arg(colouring);
}

// A catalogue field: the rows are split at commas and have no quoting.
QByteArray field(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char(','), QStringLiteral("、"));
    return t.toUtf8();
}

bool writeClipArt(const QString &resources, const QString &contents)
{
    QByteArray csv;
    int n = 0;
    for (const Motif &m : kMotifs) {
        for (int c = 1; c <= 3; ++c, ++n) {
            const QString id = QStringLiteral("clip%1").arg(n + 1, 4, 10, QLatin1Char('0'));
            const QString svg = stampSvg(resources, m.file, c);
            const QString thumb = QStringLiteral("clipart/thumb/%1.png").arg(id);
            const QString art = QStringLiteral("clipart/art/%1.png").arg(id);
            if (!savePng(renderSvg(svg, 128), contents + QLatin1Char('/') + thumb) ||
                !savePng(renderSvg(svg, 512), contents + QLatin1Char('/') + art))
                return fail(QStringLiteral("cannot draw %1").arg(svg));
            const QString title = QString::fromUtf8(m.title);
            const QString category = QString::fromUtf8(m.category).mid(3);
            csv += field(id) + ",1," + field(title) + "," + field(QString::fromUtf8(m.category)) + ","
                + field(QString::fromUtf8(kColourings[c - 1])) + "," + field(thumb) + "," + field(art) + ","
                + field(title + QLatin1Char('|') + category) + "\r\n";
        }
    }
    return writeBytes(contents + QStringLiteral("/image.csv"), csv);
}

// ---- Greeting fronts

struct Greeting {
    const char *sentence; // below SharedSupport/VARNO29/Sentences
    const char *motif;
    const char *title;
    const char *category;
    const char *subCategory;
    const char *keywords;
};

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

QString readSentence(const QString &path)
{
    bool ok = false;
    const QByteArray bytes = readBytes(path, &ok);
    if (!ok)
        return {};
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decode(encoding.value_or(QStringConverter::Utf8));
    QString text = decode(bytes);
    text.remove(QChar(0xfeff));
    text.remove(QLatin1Char('\r'));
    return text.trimmed();
}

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
    document.undoManager()->disableUndoRegistration();
    document.setLayoutSize(QSizeF(100, 148));
    auto image = std::make_shared<KTDEImage>();
    image->setImage(picture);
    image->setBounds(mm(25, 10, 50, 50));
    auto text = std::make_shared<KTDETextArea>();
    vp::TextAttributes attributes;
    attributes.font = vp::Font::named(QStringLiteral("IPAMincho"), 12);
    text->setContents(vp::AttributedString(sentence, attributes));
    text->setVertical(true);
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
    painter.drawRect(image.rect().adjusted(1, 1, -2, -2));
    painter.drawImage(QRectF(36, 14, 70, 70), picture);
    QFont font(QStringLiteral("IPAMincho"));
    font.setPixelSize(8);
    painter.setFont(font);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    const QStringList lines = sentence.split(QLatin1Char('\n'));
    double x = 124;
    for (const QString &line : lines) {
        double y = 96;
        for (const QChar ch : line.trimmed()) {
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

bool writeGreetings(const QString &resources, const QString &contents, QByteArray *csv)
{
    int n = 0;
    for (const Greeting &g : kGreetings) {
        ++n;
        const QString id = QStringLiteral("card%1").arg(n, 4, 10, QLatin1Char('0'));
        const QString sentence =
            readSentence(resources + QStringLiteral("/SharedSupport/VARNO29/Sentences/") + QLatin1String(g.sentence));
        if (sentence.isEmpty())
            return fail(QStringLiteral("no greeting in %1").arg(QLatin1String(g.sentence)));
        const QImage picture = renderSvg(stampSvg(resources, g.motif, 1), 512);
        if (picture.isNull())
            return fail(QStringLiteral("cannot draw %1").arg(QLatin1String(g.motif)));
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

// ---- The program's own catalogue

// Copies the shipped catalogue's rows and every file they name.
bool copyShippedCatalogue(const QString &shipped, const QString &contents, QByteArray *csv)
{
    bool ok = false;
    const QByteArray rows = readBytes(shipped + QStringLiteral("/template.csv"), &ok);
    if (!ok)
        return false;
    for (const QByteArray &raw : rows.split('\n')) {
        const QByteArray row = raw.trimmed();
        if (row.isEmpty())
            continue;
        const QList<QByteArray> fields = row.split(',');
        if (fields.size() < 7)
            return fail(QStringLiteral("short catalogue row: %1").arg(QString::fromUtf8(row)));
        for (int column : {5, 6}) {
            const QString relative = QString::fromUtf8(fields.at(column));
            const QString target = contents + QLatin1Char('/') + relative;
            if (QFileInfo::exists(target))
                continue;
            QDir().mkpath(QFileInfo(target).path());
            if (!QFile::copy(shipped + QLatin1Char('/') + relative, target))
                return fail(QStringLiteral("cannot copy the shipped %1").arg(relative));
        }
        *csv += row + "\r\n";
    }
    return true;
}

// ---- The download lists

// The node list of a folder: folders with "children", files with "sha256",
// sorted by name; catalogue files stay out (the browsers fetch them).
QVariantList treeNodes(const QString &folder)
{
    QVariantList nodes;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            nodes << QVariantMap{{QStringLiteral("name"), entry.fileName()},
                                 {QStringLiteral("children"), treeNodes(entry.filePath())}};
        } else if (entry.suffix() != QLatin1String("csv")) {
            nodes << QVariantMap{{QStringLiteral("name"), entry.fileName()},
                                 {QStringLiteral("sha256"), sha256Of(entry.filePath())}};
        }
    }
    return nodes;
}

QVariantMap releaseRecord(const QDateTime &date, const char *text)
{
    return {{QStringLiteral("releaseDate"), date},
            {QStringLiteral("nortificationInformativeText"), QString::fromUtf8(text)}};
}

// A zip archive holding one file at its top level, dated by the release so
// that the same release gives the same bytes.
bool writeZip(const QString &archive, const QString &name, const QByteArray &data, const QDate &date)
{
    QDir().mkpath(QFileInfo(archive).path());
    zipFile z = zipOpen64(QFile::encodeName(archive).constData(), APPEND_STATUS_CREATE);
    if (!z)
        return fail(QStringLiteral("cannot write %1").arg(archive));
    zip_fileinfo info{};
    info.tmz_date.tm_year = uInt(date.year());
    info.tmz_date.tm_mon = uInt(date.month() - 1);
    info.tmz_date.tm_mday = uInt(date.day());
    const QByteArray entry = name.toUtf8();
    bool ok = zipOpenNewFileInZip64(z, entry.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9,
                                    data.size() >= 0xffffffffLL ? 1 : 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(z, data.constData(), unsigned(data.size())) == ZIP_OK;
    ok = zipCloseFileInZip(z) == ZIP_OK && ok;
    ok = zipClose(z, nullptr) == ZIP_OK && ok;
    return ok || fail(QStringLiteral("cannot write %1").arg(archive));
}

struct Dictionary {
    const char *key;  // the list's entry key
    const char *file; // looked for in the built and source resources and their contents folders
};

const Dictionary kDictionaries[] = {
    {"zipdic", "postal-address.dic"},
    {"modic", "postal-office.dic"},
    {"city", "postal-designated-cities.plist"},
    {"pmconv", "Dictionaries/pmconv.dic"},
};

bool writeDictionaries(const QStringList &searchPath, const QString &release, const QDateTime &date)
{
    QVariantMap list{{QStringLiteral("release"), releaseRecord(date, "新しい住所辞書があります。")}};
    QVariantMap checksums;
    const QString stamp = date.toUTC().date().toString(QStringLiteral("yyyyMMdd"));
    for (const Dictionary &d : kDictionaries) {
        QString source;
        for (const QString &folder : searchPath)
            if (QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(d.file))) {
                source = folder + QLatin1Char('/') + QLatin1String(d.file);
                break;
            }
        // The old-address dictionary is made by a deployment from its own
        // table of mergers; a build without one lists the postal ones only.
        if (source.isEmpty() && QLatin1String(d.key) == QLatin1String("pmconv"))
            continue;
        if (source.isEmpty())
            return fail(QStringLiteral("no %1 in the resources").arg(QLatin1String(d.file)));
        bool ok = false;
        const QByteArray data = readBytes(source, &ok);
        if (!ok)
            return false;
        const QString name = QFileInfo(source).fileName();
        const QString serverPath = QStringLiteral("dic/%1.%2.zip").arg(name, stamp);
        if (!writeZip(release + QLatin1Char('/') + serverPath, name, data, date.toUTC().date()))
            return false;
        list.insert(QLatin1String(d.key), serverPath);
        checksums.insert(QLatin1String(d.key), sha256Of(release + QLatin1Char('/') + serverPath));
    }
    list.insert(QStringLiteral("checksums"), checksums);
    return writePlist(release + QStringLiteral("/_server_dic.plist"), list);
}

QDateTime shippedReleaseDate(const QString &resources)
{
    const auto list =
        vp::PropertyList::readFile(resources + QStringLiteral("/SharedSupport/VARNO29/localRelease.plist"));
    return list ? list->toMap().value(QStringLiteral("release_ts")).toDateTime() : QDateTime();
}

int usage(FILE *to)
{
    std::fprintf(to, "usage: make_content_tree --resources DIR --built DIR [--release YYYY-MM-DD] OUTPUT\n"
                     "  writes the static files of a content server for this release below OUTPUT/VARNO29\n");
    return to == stdout ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    // A build step never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString resources, built, output, releaseText;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return usage(stdout);
        if ((a == QLatin1String("--resources") || a == QLatin1String("--built") || a == QLatin1String("--release")) &&
            !args.isEmpty()) {
            (a == QLatin1String("--resources") ? resources : a == QLatin1String("--built") ? built : releaseText) =
                args.takeFirst();
        } else if (output.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
            output = a;
        } else {
            return usage(stderr);
        }
    }
    if (resources.isEmpty() || built.isEmpty() || output.isEmpty())
        return usage(stderr);
    QDateTime release = releaseText.isEmpty()
                            ? shippedReleaseDate(resources)
                            : QDateTime(QDate::fromString(releaseText, Qt::ISODate), QTime(0, 0), Qt::UTC);
    if (!release.isValid()) {
        std::fprintf(stderr, "make_content_tree: no valid release date\n");
        return 2;
    }
    if (QFileInfo::exists(output)) {
        std::fprintf(stderr, "make_content_tree: %s exists already\n", qPrintable(output));
        return 2;
    }

    const QString folder = output + QStringLiteral("/VARNO29");
    const QString contents = folder + QStringLiteral("/contents");
    QByteArray catalogue;
    bool ok = copyShippedCatalogue(built + QStringLiteral("/SharedSupport/VARNO29"), contents, &catalogue) &&
              writeGreetings(resources, contents, &catalogue) &&
              writeBytes(contents + QStringLiteral("/template.csv"), catalogue) &&
              writeBytes(contents + QStringLiteral("/KeywordExclusionList.csv"), "宛名\r\n白紙\r\n") &&
              writeClipArt(resources, contents) &&
              writePlist(folder + QStringLiteral("/_eosl.plist"), {{QStringLiteral("eosl"), QString()}}) &&
              writePlist(folder + QStringLiteral("/_server_newVersion.plist"),
                         {{QStringLiteral("NewVersionRelease"), false}}) &&
              writePlist(folder + QStringLiteral("/_server_ts.plist"),
                         {{QStringLiteral("name"), QStringLiteral("contents")},
                          {QStringLiteral("newContents"), treeNodes(contents)},
                          {QStringLiteral("release"), releaseRecord(release, "新しいテンプレートとイラストがあります。")}}) &&
              writeDictionaries({built, resources, built + QStringLiteral("/SharedSupport/VARNO29"),
                                 resources + QStringLiteral("/SharedSupport/VARNO29")},
                                folder, release);
    if (!ok) {
        std::fprintf(stderr, "make_content_tree: %s\n", qPrintable(g_error));
        return 1;
    }
    return 0;
}
