// Readers of the rare-kanji (gaiji) dictionaries of the card editor's
// rare-kanji panel. Each dictionary is a UTF-8 text resource of type "txt"
// with lines ended by CR LF:
//   0 "JinmeiGaijiIchiran"   all name characters, stored under "$ALL$"
//   1 "YomiNoTaiou"          reading=characters
//   2 "BushuNoTaiou", "BushuKakusuuNoTaiou"  (GaijiBusyuParser)
//   3 "SoukakusuuNoTaiou"    stroke count=characters, keys made "<n>画"
//   4 "ItaijiIchiran"        one group of variant characters a line (GaijiItaijiParser)
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class GaijiDicParser {
public:
    static constexpr int DicCount = 5;

    GaijiDicParser() = default;
    virtual ~GaijiDicParser() = default;
    GaijiDicParser(const GaijiDicParser &) = delete;
    GaijiDicParser &operator=(const GaijiDicParser &) = delete;

    // The resource name or names of a dictionary; empty outside 0 to 4.
    static QStringList staticDicName(long long dicNo);
    // The path of the "txt" resource of that name; empty when there is none.
    static QString makeDicPathResource(const QString &name);
    // A stroke count as written in a file, made a key: "7" becomes "7画".
    static QString strokeCountKey(const QString &count);

    // -1 for a number outside 0 to 4 (the reader is left as it was); else
    // drops what was loaded, loads that dictionary and answers the loader's
    // result.
    virtual int loadDic(long long dicNo);
    int loadDicGaijiAll(const QString &path);
    int loadDicYomi(const QString &path);
    int loadDicKakusu(const QString &path);
    int loadDicItaiji(const QString &path);
    // The "=" loader; answers the number of entries (0 when unreadable).
    int loadDicType1WithList(const QString &path, bool withList);
    // The variant loader: each line under its first character.
    virtual int loadDicType2(const QString &path);

    // The value stored under the key, or the empty text.
    virtual QString findData(const QString &key) const;
    void closeDic();
    bool isLoaded() const { return m_Dic.has_value(); }
    // The ordered key list for the pop-up menu (empty when there is none).
    QStringList keyArray() const { return m_Kakusu.value_or(QStringList()); }
    int count() const { return m_Dic ? int(m_Dic->size()) : 0; }
    int dicNo() const { return m_DicNo; }

protected:
    // Reads a UTF-8 file split at CR LF; false when unreadable.
    static bool readLines(const QString &path, QStringList *lines, QString *whole = nullptr);
    void store(const QString &key, const QString &value);

    std::optional<QHash<QString, QString>> m_Dic;
    QStringList m_Order; // the keys of m_Dic in the order first stored
    std::optional<QStringList> m_Kakusu;
    int m_DicNo = -1;
};
