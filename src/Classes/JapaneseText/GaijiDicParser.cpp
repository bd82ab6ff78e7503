// Gaiji dictionary reader: the whole-text, "=" and variant formats.
#include "Classes/JapaneseText/GaijiDicParser.h"

#include "Classes/JapaneseText/KTTextResources.h"

#include <QFile>
#include <QStringDecoder>

QStringList GaijiDicParser::staticDicName(long long dicNo)
{
    switch (dicNo) {
    case 0:
        return {QStringLiteral("JinmeiGaijiIchiran")};
    case 1:
        return {QStringLiteral("YomiNoTaiou")};
    case 2:
        return {QStringLiteral("BushuNoTaiou"), QStringLiteral("BushuKakusuuNoTaiou")};
    case 3:
        return {QStringLiteral("SoukakusuuNoTaiou")};
    case 4:
        return {QStringLiteral("ItaijiIchiran")};
    default:
        return {};
    }
}

QString GaijiDicParser::makeDicPathResource(const QString &name)
{
    return KTTextResources::pathForResource(name, QStringLiteral("txt"));
}

// Turns "12" into "12画", the form in which stroke counts are stored and looked up.
QString GaijiDicParser::strokeCountKey(const QString &count)
{
    return count + QStringLiteral("画");
}

int GaijiDicParser::loadDic(long long dicNo)
{
    // Checked before closeDic, so a number out of range leaves the loaded dictionary in place.
    if (dicNo < 0 || dicNo >= DicCount)
        return -1;
    closeDic();
    // Must be set before the read, because loadDicType1WithList chooses the form of its keys by
    // it.
    m_DicNo = int(dicNo);
    const QString path = makeDicPathResource(staticDicName(dicNo).value(0));
    switch (dicNo) {
    case 0:
        return loadDicGaijiAll(path);
    case 1:
        return loadDicYomi(path);
    case 3:
        return loadDicKakusu(path);
    case 4:
        return loadDicItaiji(path);
    default:
        return 0; // the radical dictionaries are read by GaijiBusyuParser
    }
}

// On failure neither output is touched. An empty path, a file that does not open and text that is
// not valid UTF-8 all answer false.
bool GaijiDicParser::readLines(const QString &path, QStringList *lines, QString *whole)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(data);
    if (decoder.hasError())
        return false;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Only CR LF ends a line; a lone LF stays within it. A file ending in CR LF yields an empty
    // last entry, which the loaders skip.
    if (lines)
        *lines = text.split(QStringLiteral("\r\n"));
    if (whole)
        *whole = text;
    return true;
}

// Needs m_Dic to hold a dictionary. The order keeps a key's first place while the value is the
// latest: a=1, b=2, a=3 gives the order a, b with a holding 3.
void GaijiDicParser::store(const QString &key, const QString &value)
{
    if (!m_Dic->contains(key))
        m_Order.append(key);
    m_Dic->insert(key, value);
}

int GaijiDicParser::loadDicGaijiAll(const QString &path)
{
    m_Dic.emplace();
    m_Order.clear();
    QString whole;
    // The text is kept whole under one key, not split into lines.
    if (readLines(path, nullptr, &whole))
        store(QStringLiteral("$ALL$"), whole);
    return 1;
}

int GaijiDicParser::loadDicYomi(const QString &path)
{
    return loadDicType1WithList(path, false);
}

int GaijiDicParser::loadDicKakusu(const QString &path)
{
    return loadDicType1WithList(path, true);
}

int GaijiDicParser::loadDicItaiji(const QString &path)
{
    return loadDicType2(path);
}

int GaijiDicParser::loadDicType1WithList(const QString &path, bool withList)
{
    QStringList lines;
    // Returns before a dictionary is created, so after loadDic has closed the old one findData
    // answers "" for every key.
    if (!readLines(path, &lines))
        return 0;
    if (withList)
        m_Kakusu.emplace();
    m_Dic.emplace();
    m_Order.clear();
    for (const QString &line : lines) {
        // Splits at the first "=", so "a=b=c" gives the key a and the value "b=c". Lines without
        // "=" are skipped.
        const qsizetype eq = line.indexOf(u'=');
        if (line.isEmpty() || eq < 0)
            continue;
        QString key = line.left(eq);
        if (m_DicNo == 3)
            key = strokeCountKey(key);
        store(key, line.mid(eq + 1));
        if (withList)
            m_Kakusu->append(key);
    }
    return count();
}

int GaijiDicParser::loadDicType2(const QString &path)
{
    QStringList lines;
    if (!readLines(path, &lines))
        return 0;
    m_Dic.emplace();
    m_Order.clear();
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        // The first character, a surrogate pair kept whole.
        const qsizetype n = (line.at(0).isHighSurrogate() && line.size() > 1 && line.at(1).isLowSurrogate()) ? 2 : 1;
        // The value is the whole line, its first character included: "亜亞" is stored under "亜" as
        // "亜亞".
        store(line.left(n), line);
    }
    return count();
}

// Gives "" both when no dictionary is loaded and when the key is unknown.
QString GaijiDicParser::findData(const QString &key) const
{
    if (!m_Dic)
        return QStringLiteral("");
    const auto it = m_Dic->constFind(key);
    return it == m_Dic->cend() ? QStringLiteral("") : it.value();
}

void GaijiDicParser::closeDic()
{
    // An m_Dic without a value means that nothing is loaded, unlike a loaded dictionary with no
    // entries. m_DicNo keeps its number.
    m_Dic.reset();
    m_Order.clear();
    m_Kakusu.reset();
}
