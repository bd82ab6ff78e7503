// postal_dic_builder: writes the postal address and office dictionaries from
// Japan Post's postal-code rows as one npm package carries them (one JSONP
// file of rows per three-digit code area: code, prefecture, municipality,
// town, street, office name and readings).
//
// Dictionary file: magic, index of chain heads at offset 256 (100 code chains
// by the first two digits, 256 address chains and, for offices, 256 office
// chains by a one-character hash), then blocks of front-coded records; every
// block is linked into one chain of each kind, always to a later block.
//
// The package keeps the rows as the postal service publishes them, except that
// it leaves the town empty where the list says "以下に掲載がない場合" and drops
// the parentheses of the floor entries of high-rise buildings ("（１階）",
// "（地階・階層不明）"); both are written back here. The rows carry no old
// (pre-1998) postal codes: the old code written is the first five digits.
//
// This tool is written on its own, apart from the program's reader, so that a
// fault in one is not mirrored in the other.
//
// Usage: postal_dic_builder --rows DIR --address FILE --office FILE

#include "Platform/CommandLine/CommandLine.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <unicode/ucnv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

namespace {

// Block prefecture numbers: this order, not the national code order.
const char16_t *const kPrefectures[47] = {
    u"北海道", u"青森県", u"岩手県", u"宮城県", u"秋田県", u"山形県", u"福島県", u"茨城県", u"栃木県", u"群馬県",
    u"埼玉県", u"千葉県", u"東京都", u"神奈川県", u"山梨県", u"長野県", u"新潟県", u"富山県", u"石川県", u"福井県",
    u"岐阜県", u"静岡県", u"愛知県", u"三重県", u"滋賀県", u"京都府", u"大阪府", u"兵庫県", u"奈良県", u"和歌山県",
    u"鳥取県", u"島根県", u"岡山県", u"広島県", u"山口県", u"徳島県", u"香川県", u"愛媛県", u"高知県", u"福岡県",
    u"佐賀県", u"長崎県", u"熊本県", u"大分県", u"宮崎県", u"鹿児島県", u"沖縄県"};

const QStringList kIslands = {QStringLiteral("青ヶ島"), QStringLiteral("青ケ島"), QStringLiteral("大島"),
                              QStringLiteral("小笠原諸島"), QStringLiteral("神津島"), QStringLiteral("利島"),
                              QStringLiteral("新島"), QStringLiteral("八丈島"), QStringLiteral("御蔵島"),
                              QStringLiteral("三宅島")};
const QStringList kCompanyWords = {QStringLiteral("株式会社"), QStringLiteral("（株）"), QStringLiteral("有限会社"),
                                   QStringLiteral("（有）"), QStringLiteral("総合病院")};
const QChar kIdeographicSpace(0x3000);
const QString kNotListed = QStringLiteral("以下に掲載がない場合");
const QString kUnknownFloor = QStringLiteral("地階・階層不明");
constexpr int kMaxKeyBytes = 230;       // keeps every result line within 255 bytes
constexpr int kRecordsPerBlock = 48;
constexpr int kMaxShare = 127;

struct Encoder {
    UConverter *cnv = nullptr;
    Encoder()
    {
        UErrorCode st = U_ZERO_ERROR;
        cnv = ucnv_open("ibm-943_P15A-2003", &st);
        if (U_FAILURE(st)) {
            std::fprintf(stderr, "postal_dic_builder: no code page 932 converter: %s\n", u_errorName(st));
            std::exit(1);
        }
        ucnv_setFallback(cnv, true);
        ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &st);
    }
    ~Encoder() { ucnv_close(cnv); }
    // One character (one or two UTF-16 units) to bytes; empty when it has none.
    QByteArray encode(const QString &s)
    {
        ucnv_reset(cnv);
        char buf[16];
        UErrorCode st = U_ZERO_ERROR;
        const int n = ucnv_fromUChars(cnv, buf, sizeof buf, reinterpret_cast<const UChar *>(s.utf16()),
                                      int32_t(s.size()), &st);
        if (U_FAILURE(st))
            return {};
        return QByteArray(buf, n);
    }
};

struct Stats {
    int replaced = 0;
    int widened = 0;
    int cut = 0;
};

// Text to a key of two-byte Shift_JIS characters: one-byte ASCII becomes its
// full-width form, a character without a two-byte form becomes 〓.
QByteArray keyBytes(Encoder &enc, const QString &text, Stats &stats)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString ch = text.mid(i, 1);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) {
            ch = text.mid(i, 2);
            ++i;
        }
        if (ch.size() == 1 && ch.at(0).unicode() == ' ')
            ch = QString(kIdeographicSpace);
        else if (ch.size() == 1 && ch.at(0).unicode() > 0x20 && ch.at(0).unicode() < 0x7F) {
            ch = QString(QChar(ch.at(0).unicode() + 0xFEE0));
            ++stats.widened;
        }
        QByteArray b = enc.encode(ch);
        if (b.size() != 2 || uchar(b.at(0)) < 0x81) {
            b = enc.encode(QStringLiteral("〓"));
            ++stats.replaced;
        }
        out += b;
    }
    return out;
}

// Byte length of the county part that begins an address (the same rules the
// reader applies), counted on the key's two-byte characters.
int countyChars(const QString &text)
{
    for (const QString &island : kIslands) {
        if (!text.startsWith(island))
            continue;
        const QChar after = text.size() > island.size() ? text.at(island.size()) : QChar();
        if (after != u'町' && after != u'村' && after != u'郡')
            return int(island.size());
        break;
    }
    int countyEnd = 0, cityEnd = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text.at(i) == u'郡' && countyEnd == 0)
            countyEnd = int(i + 1);
        else if (text.at(i) == u'市')
            cityEnd = int(i + 1);
    }
    if (countyEnd == 0)
        return 0;
    if (text.startsWith(QStringLiteral("大和郡山市")) || text.startsWith(QStringLiteral("小郡市"))
        || text.startsWith(QStringLiteral("蒲郡市")))
        return 0;
    if (text.startsWith(QStringLiteral("余市郡")) || text.startsWith(QStringLiteral("高市郡")))
        return countyEnd;
    return (cityEnd == 0 || cityEnd > countyEnd) ? countyEnd : 0;
}

int hashAt(const QByteArray &key, int byteOffset)
{
    if (byteOffset + 1 >= key.size())
        return 0;
    return (uchar(key.at(byteOffset)) + uchar(key.at(byteOffset + 1))) % 256;
}

QString officeNameForHash(QString name)
{
    for (const QString &w : kCompanyWords) {
        if (name.startsWith(w)) {
            name = name.mid(w.size());
            break;
        }
    }
    qsizetype i = 0;
    while (i < name.size() && (name.at(i) == u' ' || name.at(i) == u'\t' || name.at(i) == kIdeographicSpace))
        ++i;
    return name.mid(i);
}

struct Record {
    QString code;          // 7 digits
    int prefecture = 0;
    QByteArray key;        // two-byte Shift_JIS characters
    int codeChain = 0;
    int addressHash = 0;
    int officeHash = 0;
};

struct Row {
    QString code, prefecture, city, town, street, office;
};

bool loadRows(const QString &folder, QList<Row> &rows)
{
    QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "postal_dic_builder: no row files in %s\n", qPrintable(folder));
        return false;
    }
    static const QRegularExpression sevenDigits(QStringLiteral("^_([0-9]{7})$"));
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "postal_dic_builder: cannot read %s\n", qPrintable(f.fileName()));
            return false;
        }
        QByteArray text = f.readAll();
        const qsizetype open = text.indexOf('('), close = text.lastIndexOf(')');
        if (open < 0 || close <= open) {
            std::fprintf(stderr, "postal_dic_builder: %s is not a row file\n", qPrintable(name));
            return false;
        }
        QJsonParseError err {};
        const QJsonDocument doc = QJsonDocument::fromJson(text.mid(open + 1, close - open - 1), &err);
        if (err.error != QJsonParseError::NoError || !doc.isArray()) {
            std::fprintf(stderr, "postal_dic_builder: %s: %s\n", qPrintable(name), qPrintable(err.errorString()));
            return false;
        }
        for (const QJsonValue &v : doc.array()) {
            const QJsonArray a = v.toArray();
            if (a.size() < 6)
                continue;
            const auto m = sevenDigits.match(a.at(0).toString());
            if (!m.hasMatch())
                continue;   // three-digit area summaries and the version row
            rows.append({m.captured(1), a.at(1).toString(), a.at(2).toString(), a.at(3).toString(),
                         a.at(4).toString(), a.at(5).toString()});
        }
    }
    return true;
}

// Writes the town names back to the list's own wording (see the file comment).
void restoreTownWording(QList<Row> &rows)
{
    int floors = 0, unknown = 0, notListed = 0;
    static const QRegularExpression floor(QStringLiteral("^(.+?)([０-９]+階)$"));
    QSet<QString> buildings;   // code area (5 digits) + building name, where floor rows exist
    QSet<QString> unknownFloor;
    for (const Row &r : rows)
        if (r.office.isEmpty() && r.code.endsWith(QStringLiteral("90")) && !r.town.isEmpty())
            unknownFloor.insert(r.code.left(5) + u'|' + r.town);
    for (Row &r : rows) {
        if (!r.office.isEmpty())
            continue;
        const auto m = floor.match(r.town);
        if (m.hasMatch() && unknownFloor.contains(r.code.left(5) + u'|' + m.captured(1))) {
            buildings.insert(r.code.left(5) + u'|' + m.captured(1));
            r.town = m.captured(1) + u'（' + m.captured(2) + u'）';
            ++floors;
        }
    }
    for (Row &r : rows) {
        if (!r.office.isEmpty())
            continue;
        if (r.town.isEmpty()) {
            r.town = kNotListed;
            ++notListed;
        } else if (r.code.endsWith(QStringLiteral("90")) && buildings.contains(r.code.left(5) + u'|' + r.town)) {
            r.town = r.town + u'（' + kUnknownFloor + u'）';
            ++unknown;
        }
    }
    std::printf("postal_dic_builder: town wording written back: %d \"%s\", %d buildings, %d floors\n", notListed,
                kNotListed.toUtf8().constData(), unknown, floors);
}

QByteArray packCodes(const QString &code)
{
    // Nibbles: first digit, then ten more; a seven-digit code ends in 0000.
    // Old-code length 5: the first five digits.
    int d[11] = {};
    for (int i = 0; i < 7; ++i)
        d[i] = code.at(i).unicode() - u'0';
    QByteArray b(6, 0);
    b[0] = char((5 << 4) | d[0]);
    for (int i = 1; i < 6; ++i)
        b[i] = char((d[2 * i - 1] << 4) | d[2 * i]);
    return b;
}

void putU32(QByteArray &data, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = char((v >> (8 * i)) & 0xFF);
}

int commonChars(const QByteArray &a, const QByteArray &b)
{
    int n = 0;
    while (2 * n + 1 < a.size() && 2 * n + 1 < b.size() && a.at(2 * n) == b.at(2 * n)
           && a.at(2 * n + 1) == b.at(2 * n + 1))
        ++n;
    return n;
}

bool writeDictionary(const QString &path, std::vector<Record> records, bool office, const QString &note)
{
    const int indexEntries = office ? 612 : 356;
    QByteArray data(256 + 4 * indexEntries, 0);
    data.replace(0, 11, QByteArray("MorvekZTDic"));
    const QByteArray info = note.toUtf8().left(200);
    data.replace(16, info.size(), info);

    using Group = std::tuple<int, int, int, int>;
    std::map<Group, std::vector<Record *>> groups;
    for (Record &r : records)
        groups[{r.codeChain, r.prefecture, r.addressHash, office ? r.officeHash : 0}].push_back(&r);

    struct BlockRef {
        qsizetype offset;
        int codeChain, addressHash, officeHash;
    };
    std::vector<BlockRef> blocks;
    for (auto &[group, members] : groups) {
        // Descending key order keeps shared prefixes together for the front
        // coding and puts a longer key before a key that is its prefix, so
        // that a reverse look-up lists the most specific entry first
        // (代々木神園町 before 代々木).
        std::stable_sort(members.begin(), members.end(), [](const Record *a, const Record *b) {
            return a->key > b->key || (a->key == b->key && a->code < b->code);
        });
        size_t i = 0;
        while (i < members.size()) {
            const qsizetype start = data.size();
            blocks.push_back({start, std::get<0>(group), std::get<2>(group), std::get<3>(group)});
            data.append(QByteArray(12, 0));
            data.append(char(std::get<1>(group)));
            size_t count = 0;
            QByteArray previous;
            for (;;) {
                const Record *r = members[i];
                const int share = count == 0 ? 0 : std::min(commonChars(previous, r->key), kMaxShare);
                data.append(r->key.mid(2 * share));
                data.append(packCodes(r->code));
                previous = r->key;
                ++i;
                ++count;
                int nextShare = 0;
                if (i < members.size() && count < kRecordsPerBlock)
                    nextShare = std::min(commonChars(previous, members[i]->key), kMaxShare);
                data.append(char(nextShare));
                if (nextShare == 0)
                    break;
            }
        }
    }

    // Link every chain in file order and point the index at its first block.
    std::map<int, qsizetype> lastCode, lastAddress, lastOffice;
    auto link = [&](std::map<int, qsizetype> &last, int chain, int slot, int indexEntry, qsizetype offset) {
        auto it = last.find(chain);
        if (it == last.end())
            putU32(data, 256 + 4 * indexEntry, quint32(offset));
        else
            putU32(data, it->second + 4 * slot, quint32(offset));
        last[chain] = offset;
    };
    for (const BlockRef &b : blocks) {
        link(lastCode, b.codeChain, 0, b.codeChain, b.offset);
        link(lastAddress, b.addressHash, 1, 100 + b.addressHash, b.offset);
        if (office)
            link(lastOffice, b.officeHash, 2, 356 + b.officeHash, b.offset);
    }
    if (data.size() > 0x7FFFFFFF) {
        std::fprintf(stderr, "postal_dic_builder: %s would be too large\n", qPrintable(path));
        return false;
    }

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        std::fprintf(stderr, "postal_dic_builder: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("postal_dic_builder: %s: %zu records in %zu blocks, %lld bytes\n", qPrintable(path),
                records.size(), blocks.size(), static_cast<long long>(data.size()));
    return true;
}

} // namespace

namespace {

const vp::CommandLineUsage kUsage{
    "postal_dic_builder",
    "--rows DIR --address FILE --office FILE",
    "DIR にある郵便データの行ファイルから、郵便番号辞書（郵便番号付きの住所と事業所）を書く。",
    "  --rows DIR       郵便データの行ファイルのフォルダ\n"
    "  --address FILE   書き出す住所の辞書\n"
    "  --office FILE    書き出す事業所の辞書\n",
    "  0  書いた;  1  行を読めない、または辞書を書けない;  2  引数の誤り\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    QString rowsDir, addressPath, officePath;
    for (int i = 1; i < argc; i += 2) {
        const QString opt = QString::fromLocal8Bit(argv[i]);
        if (i + 1 >= argc)
            return vp::usageError(kUsage, opt.toStdString() + " needs a value");
        const QString val = QString::fromLocal8Bit(argv[i + 1]);
        if (opt == QLatin1String("--rows"))
            rowsDir = val;
        else if (opt == QLatin1String("--address"))
            addressPath = val;
        else if (opt == QLatin1String("--office"))
            officePath = val;
        else
            return vp::usageError(kUsage, "不明なオプション " + opt.toStdString());
    }
    if (rowsDir.isEmpty() || addressPath.isEmpty() || officePath.isEmpty())
        return vp::usageError(kUsage, "--rows, --address and --office are needed");

    QList<Row> rows;
    if (!loadRows(rowsDir, rows))
        return 1;
    restoreTownWording(rows);

    QMap<QString, int> prefectureNumber;
    for (int i = 0; i < 47; ++i)
        prefectureNumber.insert(QString::fromUtf16(kPrefectures[i]), i);

    Encoder enc;
    Stats stats;
    std::vector<Record> addresses, offices;
    int skipped = 0;
    for (const Row &row : rows) {
        const auto pref = prefectureNumber.constFind(row.prefecture);
        if (pref == prefectureNumber.constEnd() || row.city.isEmpty()) {
            ++skipped;
            continue;
        }
        Record r;
        r.code = row.code;
        r.prefecture = *pref;
        r.codeChain = row.code.left(2).toInt();
        if (row.office.isEmpty()) {
            const QString key = row.city + row.town;
            r.key = keyBytes(enc, key, stats);
            if (r.key.size() > kMaxKeyBytes) {
                r.key.truncate(kMaxKeyBytes);
                ++stats.cut;
            }
            r.addressHash = hashAt(r.key, 2 * countyChars(key));
            addresses.push_back(r);
        } else {
            QString address = row.city + row.town + row.street;
            address.replace(kIdeographicSpace, QString());
            QString name = row.office;
            QByteArray addressBytes = keyBytes(enc, address, stats);
            QByteArray nameBytes = keyBytes(enc, name, stats);
            const int room = kMaxKeyBytes - 2;
            if (addressBytes.size() + nameBytes.size() > room) {
                ++stats.cut;
                addressBytes.truncate(std::min<qsizetype>(addressBytes.size(), room / 2));
                nameBytes.truncate(room - addressBytes.size());
            }
            r.key = addressBytes + keyBytes(enc, QString(kIdeographicSpace), stats) + nameBytes;
            r.addressHash = hashAt(r.key, 2 * countyChars(address));
            // The hash of the name as a search for it is taken: after a
            // company-form word and spaces, and after a county part.
            const QString hashed = officeNameForHash(name);
            QByteArray hashedBytes = keyBytes(enc, hashed, stats);
            r.officeHash = hashAt(hashedBytes, 2 * countyChars(hashed));
            offices.push_back(r);
        }
    }
    if (addresses.size() < 1000 || offices.size() < 100) {
        std::fprintf(stderr, "postal_dic_builder: too few rows (%zu addresses, %zu offices)\n", addresses.size(),
                     offices.size());
        return 1;
    }
    std::printf("postal_dic_builder: %zu address rows, %zu office rows, %d skipped, %d characters widened, "
                "%d replaced, %d keys cut\n",
                addresses.size(), offices.size(), skipped, stats.widened, stats.replaced, stats.cut);
    if (!writeDictionary(addressPath, std::move(addresses), false, QStringLiteral("address dictionary")))
        return 1;
    if (!writeDictionary(officePath, std::move(offices), true, QStringLiteral("office dictionary")))
        return 1;
    return 0;
}
