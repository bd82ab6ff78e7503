// The table of company-type words (株式会社, (株), ㈱ ...) of Japanese organization
// names, one row per legal form, read from the resource "KTCMCompanyTitles.plist".
// It finds the word in a name and gives the name with another written form.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <bitset>

// A range of UTF-16 units in a text; location -1 means "not found".
struct KTCMTextRange {
    qsizetype location = -1;
    qsizetype length = 0;
    bool found() const { return location >= 0; }
    bool operator==(const KTCMTextRange &o) const { return location == o.location && length == o.length; }
};

class KTCMCompanyTitleUtil {
public:
    // Which list of a row: 0 the written forms, 1 those of excluding conditions.
    enum IncludeType { IncludeTitles = 0, IncludeExceptTitles = 1 };

    // The shared table, loaded from the resources on first use; never destroyed.
    static KTCMCompanyTitleUtil &instance();

    // A table loaded from the resource (or from a given property-list file); a
    // missing or unreadable file gives a table without rows.
    KTCMCompanyTitleUtil();
    explicit KTCMCompanyTitleUtil(const QString &plistPath);

    qsizetype rowCount() const { return m_rows.size(); }

    // The range of the first written form found, rows first, then each row's
    // forms in order; kind and index receive their positions (-1 when none).
    KTCMTextRange findCompanyTitle(const QString &name, qsizetype *titleKind, qsizetype *titleIndex) const;
    // The name with the range replaced by the form at index of the chosen list
    // of the row titleKind. Out-of-table arguments give the name unchanged.
    QString replaceCompanyName(const QString &name, KTCMTextRange titleRange, qsizetype index,
                               qsizetype titleKind, int includeType) const;
    // One replaced name per written form of the chosen list of the row.
    QStringList companyNamesWithFuzzyTitle(const QString &name, KTCMTextRange titleRange, qsizetype titleKind,
                                           int includeType) const;

private:
    struct Row {
        QStringList titles;
        QStringList exceptTitles;
    };
    void load(const QString &path);
    const QStringList *list(qsizetype titleKind, int includeType) const;

    QList<Row> m_rows;
    // The first code unit of every written form: a name holding none of them
    // has no form, and most names are not searched further.
    std::bitset<0x10000> m_firstUnits;
};
