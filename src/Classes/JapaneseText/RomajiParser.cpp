// Romaji conversion: longest key of at most four letters first, doubled
// consonants advancing by one letter.
#include "Classes/JapaneseText/RomajiParser.h"

#include "Classes/JapaneseText/KTCharacterUtility.h"
#include "Classes/JapaneseText/KTTextConversion.h"
#include "Classes/JapaneseText/KTTextResources.h"

#include <QFile>
#include <QStringConverter>
#include <QTextBoundaryFinder>

#include <algorithm>

// Turns typed Latin letters into kana and back through three hash tables guarded by one mutex.
// Loading parses tab-separated lines into the romaji table and a table of keys that advance by a
// single letter; initKanaTable then inverts the romaji table for the way back, so it has to run
// after each load. convertRomajiText takes the longest matching key at each position, while
// reverseConvert looks up one grapheme cluster at a time. The mutex is not recursive, so a method
// must release it before calling another one that locks.
RomajiParser *RomajiParser::sharedParser()
{
    // Never deleted, so no destructor runs at exit and late callers still find a working parser.
    static RomajiParser *const shared = new RomajiParser();
    return shared;
}

RomajiParser::RomajiParser()
{
    initRomajiTable();
}

RomajiParser::RomajiParser(const QString &tableText)
{
    loadTableText(tableText);
    initKanaTable();
}

void RomajiParser::initRomajiTable()
{
    QFile file(KTTextResources::pathForResource(QStringLiteral("romanji-hiragana"), QStringLiteral("tsv")));
    // With no resource the tables stay as they were; on empty tables convertRomajiText keeps
    // letters and only widens the other characters.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(data);
    if (decoder.hasError())
        return;
    loadTableText(text);
    initKanaTable();
}

void RomajiParser::loadTableText(const QString &text)
{
    // Filled as locals and swapped in under the lock at the end, so a concurrent reader never
    // meets a half-filled table.
    QHash<QString, QString> romaji, smallTsu;
    for (const QString &line : text.split(u'\n')) {
        QString l = line;
        if (l.endsWith(u'\r'))
            l.chop(1);
        const QStringList fields = l.split(u'\t');
        // Skips lines without a tab, among them the empty piece after a final newline.
        if (fields.size() < 2)
            continue;
        romaji.insert(fields[0], fields[1]);
        // The mere presence of a third field marks the key, even when that field is empty; the
        // conversion never reads its text.
        if (fields.size() >= 3)
            smallTsu.insert(fields[0], fields[2]);
        else
            smallTsu.remove(fields[0]); // a repeated key keeps the last row
    }
    QMutexLocker locker(&m_lock);
    m_romajiTable = romaji;
    m_isSmallTSUChar = smallTsu;
    m_loaded = true;
}

void RomajiParser::initKanaTable()
{
    QHash<QString, QStringList> kana;
    const QHash<QString, QString> romaji = romajiTable();
    for (auto it = romaji.cbegin(); it != romaji.cend(); ++it)
        kana[it.value()].append(it.key());
    for (QStringList &keys : kana) {
        // Longest first; equal lengths in code order so the result is stable.
        std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
            // For one kana with the keys "si", "ci" and "shi" the order becomes "shi", "ci", "si",
            // and reverseConvert, which takes the first, writes "shi".
            return a.size() != b.size() ? a.size() > b.size() : a < b;
        });
    }
    setKanaTable(kana);
}

QString RomajiParser::convertRomajiText(const QString &text) const
{
    if (text.isEmpty())
        return QStringLiteral("");
    QHash<QString, QString> romaji, smallTsu;
    {
        // The lock ends with this block because isRomajiConvertibleCharacter, called in the loop,
        // takes it again and would deadlock.
        QMutexLocker locker(&m_lock);
        romaji = m_romajiTable;
        smallTsu = m_isSmallTSUChar;
    }
    QString result;
    qsizetype pos = 0;
    while (pos < text.size()) {
        // A surrogate pair stays one character.
        const qsizetype width =
            (text.at(pos).isHighSurrogate() && pos + 1 < text.size() && text.at(pos + 1).isLowSurrogate()) ? 2 : 1;
        const QString c = text.mid(pos, width);
        qsizetype next = pos + width;
        if (isRomajiConvertibleCharacter(c)) {
            bool hit = false;
            // Keys longer than four letters can never match, and lengths that would run past the
            // end of the text are skipped.
            for (qsizetype n = 4; n >= 1 && !hit; --n) {
                if (pos + n > text.size())
                    continue;
                const QString key = text.mid(pos, n).toLower();
                const auto it = romaji.constFind(key);
                if (it == romaji.cend())
                    continue;
                result += it.value();
                // Given rows "kk" to "っ" with a third field and "ka" to "か", the text "kka" writes
                // "っ", moves on one letter only, then matches "ka" and ends as "っか".
                next = smallTsu.contains(key) ? pos + 1 : pos + n;
                hit = true;
            }
            // A letter that starts no key is kept with its own case and width, unlike the
            // characters below, which are widened.
            if (!hit)
                result += c;
        } else {
            result += zenkaku(c);
        }
        pos = next;
    }
    return result;
}

QString RomajiParser::reverseConvert(const QString &text) const
{
    if (text.isNull())
        return {};
    const QHash<QString, QStringList> kana = kanaTable();
    QString result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        // The finder answers -1 when no boundary is left; taking the rest of the text then keeps
        // start moving and ends the loop.
        qsizetype end = finder.toNextBoundary();
        if (end <= start)
            end = text.size();
        const QString cluster = text.mid(start, end - start);
        const auto it = kana.constFind(cluster);
        if (it != kana.cend() && !it->isEmpty())
            result += it->first();
        else
            result += hankaku(cluster);
        start = end;
    }
    return result;
}

bool RomajiParser::isRomajiConvertibleCharacter(const QString &character) const
{
    if (character.isEmpty())
        return false;
    // Letters are settled without the lock. The table test below is case-sensitive, whereas
    // isSmallTSUChar lower-cases its text first.
    if (KTCharacterUtility::isAlphabetCharacter(character))
        return true;
    QMutexLocker locker(&m_lock);
    return m_romajiTable.contains(character);
}

bool RomajiParser::isSmallTSUChar(const QString &text) const
{
    QMutexLocker locker(&m_lock);
    return m_isSmallTSUChar.contains(text.toLower());
}

QString RomajiParser::zenkaku(const QString &text)
{
    if (text.isNull())
        return QStringLiteral("");
    return KTTextConversion::widthTransformToFullwidth(text);
}

QString RomajiParser::hankaku(const QString &text)
{
    if (text.isNull())
        return {};
    return KTTextConversion::widthTransformToHalfwidth(text);
}

QHash<QString, QString> RomajiParser::romajiTable() const
{
    QMutexLocker locker(&m_lock);
    return m_romajiTable;
}

// Replaces this table alone: reverseConvert keeps using the old kana table until initKanaTable is
// called, and tablesLoaded does not change.
void RomajiParser::setRomajiTable(const QHash<QString, QString> &table)
{
    QMutexLocker locker(&m_lock);
    m_romajiTable = table;
}

QHash<QString, QStringList> RomajiParser::kanaTable() const
{
    QMutexLocker locker(&m_lock);
    return m_kanaTable;
}

void RomajiParser::setKanaTable(const QHash<QString, QStringList> &table)
{
    QMutexLocker locker(&m_lock);
    m_kanaTable = table;
}

QHash<QString, QString> RomajiParser::isSmallTSUCharTable() const
{
    QMutexLocker locker(&m_lock);
    return m_isSmallTSUChar;
}

void RomajiParser::setIsSmallTSUChar(const QHash<QString, QString> &table)
{
    QMutexLocker locker(&m_lock);
    m_isSmallTSUChar = table;
}

bool RomajiParser::tablesLoaded() const
{
    QMutexLocker locker(&m_lock);
    return m_loaded;
}
