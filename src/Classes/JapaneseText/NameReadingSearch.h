// The application's side of the name-reading library: one parameter block,
// the name dictionary opened in it, and searches whose results come back as
// RupeloItem values (a name and its reading). Text crosses to the library as
// Shift_JIS (code page 932). Main thread only: opening changes the process's
// current directory for its duration.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class RupeloItem {
public:
    RupeloItem() = default;

    // Makes both texts from NUL-terminated Shift_JIS strings and keeps them
    // (a null pointer, or bytes that are not Shift_JIS, give a null text).
    void setParamYomi(const char *name, const char *yomi);

    QString name() const { return m_name; }
    // The reading in half-width katakana.
    QString yomi() const { return m_yomi; }

    // "name" and "yomi"; an invalid value for other keys.
    QVariant valueForKey(const QString &key) const;

private:
    QString m_name;
    QString m_yomi;
};

class NameSearch {
public:
    // Status answers of open() and openFromCString().
    static constexpr int OpenOK = 0;
    static constexpr int OpenFailed = -1;
    static constexpr int NoParameterBlock = -100;

    NameSearch();
    // Closes a dictionary still open, then frees the parameter block.
    ~NameSearch();
    NameSearch(const NameSearch &) = delete;
    NameSearch &operator=(const NameSearch &) = delete;

    // Opens the name dictionary at path (the file, or a folder holding
    // "seimei.dic"). A path inside the application bundle is opened relative
    // to the bundle folder; the current directory is always put back.
    int open(const QString &path);
    // Opens the dictionary named by a NUL-terminated path as the file system
    // takes it.
    int openFromCString(const char *path);

    // The names read as reading (kana), in dictionary order; nothing when
    // none is open, the reading cannot be written in Shift_JIS or takes 100
    // bytes or more, or no name is found (never an empty list).
    std::optional<QList<RupeloItem>> searchName(const QString &reading);

    void close();
    bool isOpenDic() const { return m_isOpenDic; }

private:
    unsigned char *m_Rupelo = nullptr;
    bool m_isOpenDic = false;
};
