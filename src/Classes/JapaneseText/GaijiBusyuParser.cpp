// Radical dictionary reader.
#include "Classes/JapaneseText/GaijiBusyuParser.h"

#include "Classes/JapaneseText/GaimgDataSource.h"

GaijiBusyuParser::GaijiBusyuParser() : m_GaimgDS(std::make_unique<GaimgDataSource>()) {}

GaijiBusyuParser::~GaijiBusyuParser() = default;

int GaijiBusyuParser::loadDic(long long dicNo)
{
    if (dicNo != 2)
        return GaijiDicParser::loadDic(dicNo);
    closeDic();
    // Dictionary 3 is the one whose keys loadDicType1WithList extends, so under number 2 the
    // radical codes are stored as they stand.
    m_DicNo = 2;
    m_Busyu.clear();
    m_GaimgDS->setImageCodes({});
    const QStringList names = staticDicName(2);
    QStringList lines;
    // A failed read leaves the dictionary closed, with no stroke-count list.
    if (!readLines(makeDicPathResource(names.value(1)), &lines))
        return 0;
    m_Kakusu.emplace();
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (line.isEmpty() || eq < 0)
            continue;
        const QString key = strokeCountKey(line.left(eq));
        // A line "3=a,b" is stored under "3画" with the two codes a and b.
        m_Busyu.insert(key, line.mid(eq + 1).split(u','));
        m_Kakusu->append(key);
    }
    if (m_Busyu.isEmpty())
        return 0;
    // The radical codes stay plain keys: read without a key list, whose
    // stroke-count keys were made above.
    const QStringList strokeKeys = *m_Kakusu;
    const int n = loadDicType1WithList(makeDicPathResource(names.value(0)), false);
    m_Kakusu = strokeKeys;
    return n;
}

int GaijiBusyuParser::selectKakusu(const QString &strokeCountKey)
{
    // An unknown key gives an empty list, which clears the shown radicals and answers 0.
    const QStringList codes = m_Busyu.value(strokeCountKey);
    m_GaimgDS->setImageCodes(codes);
    return int(codes.size());
}

QString GaijiBusyuParser::busyuCode(int row) const
{
    return m_GaimgDS->imageCode(row);
}
