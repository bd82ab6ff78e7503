// Name text preparation: joint-name parsing, surname and given-name splits,
// organization lines and company-type expansion.
#include "Classes/DesignEditor/Layout/KTDENameText.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

using namespace KTDENameText;

// Builds the packed joint-name string that separateRenmei reads: name, honorific mark and
// honorific per entry, kEntryEnd between entries, then kCountMark and the number of names. Two
// names give one kEntryEnd and a count of 2.
QString packed(const QStringList &names, const QStringList &honorifics)
{
    QString s;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i)
            s += QChar(kEntryEnd);
        // value(i) yields an empty string past the end of the list, so a caller may pass {} for
        // honorifics; the mark is still written for each name.
        s += names[i] + QChar(kHonorificMark) + honorifics.value(i);
    }
    return s + QChar(kCountMark) + QString::number(names.size());
}

TEST(KTDENameText, JointNamesParsed)
{
    Renmei r;
    const QStringList seven = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
                               QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("七")};
    separateRenmei(packed(seven, QStringList(7, QStringLiteral("様"))), r, true);
    EXPECT_EQ(r.num, 5); // only five are read; the count after the seventh is never reached
    EXPECT_EQ(r.entries[4].ren, QStringLiteral("五"));

    // The same r is filled again on purpose: it still holds five entries from the call above, and
    // the parser has to drop them.
    separateRenmei(packed({QStringLiteral("花子"), QStringLiteral("一郎")}, {QStringLiteral("様"), QStringLiteral("くん")}),
                   r, true);
    EXPECT_EQ(r.num, 2);
    EXPECT_EQ(r.entries[1].zok, QStringLiteral("くん"));
    // This slot held 三 after the first call, so a leftover entry would show here.
    EXPECT_TRUE(r.entries[2].ren.isEmpty());

    // Readings and over-long parts.
    const QString withReading = QString(25, QChar(u'長')) + QChar(kHonorificMark) + QStringLiteral("様") +
                                QChar(kReadingMark) + QStringLiteral("なが") + QChar(kCountMark) + QStringLiteral("1");
    // The name is 25 characters long and is cut to 20, yet the honorific, reading and count behind
    // it must still be found.
    separateRenmei(withReading, r, true);
    EXPECT_EQ(r.entries[0].ren.size(), 20);
    EXPECT_EQ(r.entries[0].kana, QStringLiteral("なが"));
    EXPECT_EQ(r.num, 1);
}

TEST(KTDENameText, SurnameAndGivenName)
{
    struct Case {
        QString in, sei, mei;
    } cases[] = {
        {QStringLiteral("山田 太郎"), QStringLiteral("山田"), QStringLiteral("太郎")},
        {QStringLiteral("山田"), QStringLiteral("山田"), QString()},
        {QStringLiteral("山田 太郎 次郎"), QStringLiteral("山田"), QStringLiteral("太郎 次郎")},
        {QStringLiteral("山田　花子"), QStringLiteral("山田"), QStringLiteral("花子")},
        {QStringLiteral(" 山田"), QStringLiteral("\u3000山田"), QString()},
    };
    // Only the first space divides, be it half or full width; later ones stay in the given name. A
    // leading space divides nothing: it stays on the surname, as a full-width one.
    for (const Case &c : cases) {
        QString sei, mei;
        separateSeimeiSub(c.in, sei, mei);
        EXPECT_EQ(sei, c.sei) << qPrintable(c.in);
        EXPECT_EQ(mei, c.mei) << qPrintable(c.in);
    }
    Renmei r;
    separateRenmei(packed({QStringLiteral("花子"), QStringLiteral("一郎")}, {}), r, true);
    Seimei s;
    // Joint names land one slot later than in r, so r.entries[0] becomes s.entries[1]. With a
    // given name in the primary name, a joint name without a space counts as a given name and its
    // surname stays empty.
    separateSeimei(QStringLiteral("山田 太郎"), r, s);
    EXPECT_TRUE(s.entries[1].sei.isEmpty());
    EXPECT_EQ(s.entries[1].mei, QStringLiteral("花子"));
    EXPECT_EQ(s.entries[2].mei, QStringLiteral("一郎"));
    separateSeimei(QStringLiteral("山田"), r, s);
    EXPECT_EQ(s.entries[1].sei, QStringLiteral("花子")); // the primary name has no given name
    // A joint name with its own space keeps its own surname, even beside a full primary name.
    separateRenmei(packed({QStringLiteral("鈴木 花子")}, {}), r, true);
    separateSeimei(QStringLiteral("山田 太郎"), r, s);
    EXPECT_EQ(s.entries[1].sei, QStringLiteral("鈴木"));
    EXPECT_EQ(s.entries[1].mei, QStringLiteral("花子"));
}

TEST(KTDENameText, CompanyTypeExpansion)
{
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so all of these
    // are static like the application itself.
    static int argc = 1;
    static char n[] = "t";
    static char *argv[] = {n, nullptr};
    static QGuiApplication app(argc, argv);
    struct Case {
        QString in, out;
    } cases[] = {
        {QStringLiteral("(株)山田商事"), QStringLiteral("株式会社山田商事")},
        {QStringLiteral("山田商事（株）"), QStringLiteral("山田商事株式会社")},
        {QStringLiteral("㈲山田"), QStringLiteral("有限会社山田")},
        {QStringLiteral("(株"), QStringLiteral("(株")},
        {QStringLiteral("(同)山田"), QStringLiteral("合同会社山田")},
        {QStringLiteral("（同）山田"), QStringLiteral("合同会社山田")},
        {QStringLiteral("㊩山田会"), QStringLiteral("医療法人山田会")},
        {QStringLiteral("(X)山田"), QStringLiteral("(X)山田")},
    };
    // Half-width and full-width brackets and the single-character forms all expand, at either end
    // of the name. An unclosed bracket or an unknown type leaves the text as it was.
    for (const Case &c : cases)
        EXPECT_EQ(changeRyakugo(c.in), c.out) << qPrintable(c.in);

    AtLayChar b;
    AtLayParam p;
    b.kaisha = QStringLiteral("(株)山田商事");
    p.mKaishaDisp.ryakugo = 1;
    // The name has 7 characters in short form and 8 expanded, so both lengths lie below 20 here
    // and above 5 in the next check.
    p.mKaishaDisp.ryakuNum = 20;
    EXPECT_EQ(checkKaisha(b, QStringLiteral("山田 太郎"), p).kaisha, QStringLiteral("株式会社山田商事"));
    p.mKaishaDisp.ryakuNum = 5;
    // b is passed again unchanged, so this also relies on checkKaisha not writing the expansion
    // back into it.
    EXPECT_EQ(checkKaisha(b, QStringLiteral("山田 太郎"), p).kaisha, QStringLiteral("(株)山田商事"));
}

TEST(KTDENameText, OrganizationLines)
{
    AtLayChar b;
    AtLayParam p;
    b.kaisha = QStringLiteral("山田商事");
    b.busho1 = QStringLiteral("営業部");
    b.busho2 = QStringLiteral("第一課");
    p.mKaishaDisp.unionBusho = 1;
    KaishaLines k = checkKaisha(b, QStringLiteral("山田 太郎"), p);
    EXPECT_EQ(k.busho1, QStringLiteral("営業部")); // 6 characters exceed the organization's 4
    EXPECT_EQ(k.busho2, QStringLiteral("第一課"));
    // With 4 the departments are joined by a space although their 6 characters still exceed the
    // organization's 4.
    p.mKaishaDisp.unionBusho = 4;
    EXPECT_EQ(checkKaisha(b, QStringLiteral("山田 太郎"), p).busho1, QStringLiteral("営業部 第一課"));

    // No person: the department and title stand in the name's place.
    b.busho2.clear();
    b.yakushoku = QStringLiteral("部長");
    p.mKaishaDisp.yakuPos = 2;
    k = checkKaisha(b, QString(), p);
    EXPECT_EQ(k.mBusho, QStringLiteral("営業部 部長"));
    // The department has moved into mBusho, so its own line must be empty or it would appear
    // twice.
    EXPECT_TRUE(k.busho1.isEmpty());
    // At seven characters the title takes the name's place alone, and the department goes back to
    // its own line.
    b.yakushoku = QStringLiteral("代表取締役社長");
    k = checkKaisha(b, QString(), p);
    EXPECT_EQ(k.mBusho, QStringLiteral("代表取締役社長"));
    EXPECT_EQ(k.busho1, QStringLiteral("営業部"));
    // With neither department nor title left, the organization itself moves to the name's place
    // and its usual line is emptied.
    b.busho1.clear();
    b.yakushoku.clear();
    k = checkKaisha(b, QString(), p);
    EXPECT_EQ(k.mKaisha, QStringLiteral("山田商事"));
    EXPECT_TRUE(k.kaisha.isEmpty());

    // A title with a person: before the name when short, its own line when long (yakuPos 1).
    p.mKaishaDisp.yakuPos = 1;
    // Two characters go to mYakushoku and seven to yakushoku; the lengths between are not covered
    // here.
    b.yakushoku = QStringLiteral("部長");
    k = checkKaisha(b, QStringLiteral("山田 太郎"), p);
    EXPECT_EQ(k.mYakushoku, QStringLiteral("部長"));
    b.yakushoku = QStringLiteral("代表取締役社長");
    k = checkKaisha(b, QStringLiteral("山田 太郎"), p);
    EXPECT_EQ(k.yakushoku, QStringLiteral("代表取締役社長"));
    // Departments and titles only with an organization.
    b.kaisha.clear();
    // The long title is still set in b, so its absence from the result comes from the empty
    // organization alone.
    k = checkKaisha(b, QStringLiteral("山田 太郎"), p);
    EXPECT_TRUE(k.yakushoku.isEmpty() && k.busho1.isEmpty());
}

} // namespace
