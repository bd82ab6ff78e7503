// Romaji to hiragana and back, driven by the table "romanji-hiragana.tsv" of
// the application's resources: the card editor turns the letters typed for a
// name into its reading with it.
#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

class RomajiParser {
public:
    // The shared parser, made on first use; it lives until the process ends.
    static RomajiParser *sharedParser();
    static QString convertRomaji(const QString &text) { return sharedParser()->convertRomajiText(text); }

    // A parser with the tables of the resource (initRomajiTable).
    RomajiParser();
    // A parser with the tables of the given table text (the resource's
    // format: lines of romaji, tab, kana and an optional third field).
    explicit RomajiParser(const QString &tableText);

    // Romaji converted to kana; an empty result for an empty or absent text.
    QString convertRomajiText(const QString &text) const;
    // Kana converted back to romaji; absent for an absent text.
    QString reverseConvert(const QString &text) const;
    // YES for an ASCII letter or a key of the romaji table.
    bool isRomajiConvertibleCharacter(const QString &character) const;
    // YES when the lower-case form is a doubled-consonant key.
    bool isSmallTSUChar(const QString &text) const;

    // The platform width transforms. zenkaku gives the empty text for an
    // absent one; hankaku gives an absent result.
    static QString zenkaku(const QString &text);
    static QString hankaku(const QString &text);

    // The tables (each read and written under the parser's lock). An absent
    // table (no resource) is an empty hash with tablesLoaded() false.
    QHash<QString, QString> romajiTable() const;
    void setRomajiTable(const QHash<QString, QString> &table);
    QHash<QString, QStringList> kanaTable() const;
    void setKanaTable(const QHash<QString, QStringList> &table);
    QHash<QString, QString> isSmallTSUCharTable() const;
    void setIsSmallTSUChar(const QHash<QString, QString> &table);
    bool tablesLoaded() const;

    // Reads the resource and fills the tables (ending with initKanaTable).
    void initRomajiTable();
    void initKanaTable();

private:
    void loadTableText(const QString &text);

    mutable QMutex m_lock;
    QHash<QString, QString> m_romajiTable;
    QHash<QString, QString> m_isSmallTSUChar;
    QHash<QString, QStringList> m_kanaTable;
    bool m_loaded = false;
};
