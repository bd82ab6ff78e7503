// Name text preparation of the layout engine: the joint names parsed out of
// their packed string, names split into surname and given name, honorifics
// completed, the organization, department and job-title lines rearranged, and
// company-type abbreviations expanded ("(株)" and "㈱" to "株式会社").
#pragma once

#include "Classes/DesignEditor/Layout/KTDELayoutTypes.h"

#include <QString>

namespace KTDENameText {

// Separators of the packed joint-name string.
inline constexpr char16_t kHonorificMark = 0x202A, kEntryEnd = 0x202B, kCountMark = 0x202C, kReadingMark = 0x202D;

struct RenmeiSb {
    QString ren, zok, kana;
};
struct Renmei {
    RenmeiSb entries[5];
    int num = 0;
};
struct SeimeiSb {
    QString sei, mei, seiKana, meiKana;
};
struct Seimei {
    SeimeiSb entries[6];
};

// Parses up to five entries; with isLayout, closes gaps and drops entries past the count.
void separateRenmei(const QString &text, Renmei &renmei, bool isLayout);
// Splits a name at the first space after its first word.
void separateSeimeiSub(const QString &text, QString &sei, QString &mei);
// Entry 0 from the name, entries 1-5 from the joint names; a lone word after
// a name with a given name is a given name.
void separateSeimei(const QString &name, const Renmei &renmei, Seimei &seimei);
// The readings of the sender's names: the reading text split for entry 0
// (a reading that starts with a space belongs to the given name), and the
// joint names' readings for entries 1-5, moved to the parts that exist.
void separateSeimeiKana(const QString &kana, const Renmei &renmei, Seimei &seimei);
// Two name parts joined with one space (either alone when the other is empty).
QString joined(const QString &a, const QString &b);
// The organization name with company-type abbreviations expanded.
QString changeRyakugo(const QString &source);
// The company-type words in their row order (the first four characters of an
// organization name are compared with them).
const QStringList &companyTypeWords();

// The organization lines after rearrangement (CheckKaisha).
struct KaishaLines {
    QString kaisha, busho1, busho2, yakushoku;
    QString mKaisha, mBusho, mYakushoku;
};
// Rearranges the lines of the buffer by the parameters; name is the person's name.
KaishaLines checkKaisha(const AtLayChar &buffer, const QString &name, AtLayParam &param);

// What the organization and name blocks of a layout place: the prepared
// names, the organization lines and the honorifics (in the sender block the
// joint names' family relations stand in the honorifics' place).
struct NameBlock {
    Seimei sei;
    Renmei ren;
    KaishaLines k;
    QString name, keisho, renKeisho;
    AtRenDispSb rd;
    AtLayParam param;
    bool sender = false;
    int part = 0; // the layout part whose font and size apply
};

} // namespace KTDENameText
