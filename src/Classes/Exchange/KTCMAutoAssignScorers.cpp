/*
 * Judges how well one cell of text fits one contact item. autoAssignInstance() turns an item key
 * into a scorer object, whose validatePattern() tests the form of the text and whose
 * calculatePoint() returns the points that the caller sums over a column. The scorers rely on
 * shared helpers that count words, strip characters or demand a match of the whole text. Their
 * word lists and patterns are constant and built once, so scoring a cell leaves nothing behind for
 * the next one.
 */
#include "KTCMAutoAssignScorers.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

// Each word counts once however often it occurs, but overlapping words count separately: a text
// with 号室 also contains 号. The comparison is case-sensitive.
int countContained(const QString &text, const QStringList &words)
{
    int n = 0;
    for (const QString &w : words)
        n += text.contains(w) ? 1 : 0;
    return n;
}

// Works on its own copy and treats the second argument as a set of single characters, not as a
// word.
QString removed(QString text, const QString &characters)
{
    for (QChar c : characters)
        text.remove(c);
    return text;
}

// Compiled once: the column panel scores every sample field of every column,
// and compiling a pattern per field cost most of the panel's opening.
const QRegularExpression kPostCodePattern(QStringLiteral("^[0-9]{3}-?[0-9]{4}"));
// Capture 1 is the domain, which subDomainWithString() reads, so the group numbering must stay.
// Both ASCII and full-width spaces end an address.
const QRegularExpression kEMailPattern(QStringLiteral("[^ 　]+@([^ 　]+[.][^ 　]+[.][^ 　]+|[^ 　]+[.][^ 　]+)"));
// Covers hiragana, full-width katakana with the long-vowel mark, and half-width katakana with its
// voicing marks.
const QRegularExpression kKanaPattern(QStringLiteral("[ぁ-んァ-ヾｦ-ﾟ]+"));
const QRegularExpression kTwoWordKanaPattern(QStringLiteral("[ぁ-んァ-ヾｦ-ﾟ]+( |　)+[ぁ-んァ-ヾｦ-ﾟ]+"));

class PostCode : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    bool validatePattern(const QString &text) const override
    {
        // The pattern has no end anchor; validateString() supplies it by requiring the whole text.
        // 123-4567 and 1234567 pass, 123-45678 does not.
        return validateString(removed(text, QStringLiteral("\" ")), kPostCodePattern);
    }
    int calculatePoint(const QString &text) const override { return validatePattern(text) ? 4 : 0; }
};

class Phone : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    // An empty part passes, since all_of() is true for no characters; the length test in
    // calculatePoint() then drops it. isDigit() also accepts full-width digits.
    bool validatePattern(const QString &part) const override
    {
        const QString rest = removed(part, QStringLiteral("\" -()"));
        return std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isDigit(); });
    }
    int calculatePoint(const QString &text) const override
    {
        static const QRegularExpression nonDigits(QStringLiteral("[^0-9]"));
        int total = 0;
        for (const QString &part : text.split(u';')) {
            if (!validatePattern(part))
                continue;
            // The tail is what follows the last closing parenthesis if the part has an opening
            // one, otherwise what follows the last hyphen. 03-1234-5678 and 03(1234)5678 both give
            // 5678. A number without separators has no tail and scores nothing.
            const qsizetype cut = part.contains(u'(') ? part.lastIndexOf(u')') : part.lastIndexOf(u'-');
            const QString tail = cut < 0 ? QString() : part.mid(cut + 1);
            // The tail comes from the raw part, so a closing quote or a trailing space counts as a
            // character: four digits and a quote make 5.
            if (tail.size() != 4 && tail.size() != 5)
                continue;
            const qsizetype digits = QString(part).remove(nonDigits).size();
            // Ten digits score best: 03-1234-5678 gives 4, 090-1234-5678 gives 3, and a
            // seven-digit 123-4567 gives 1. Only ASCII digits are counted here.
            total += digits == 10 ? 4 : digits == 11 ? 3 : 1;
        }
        return total;
    }
};

class AddressLine1 : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    static const QStringList &todohuken()
    {
        static const QStringList t{QStringLiteral("都"), QStringLiteral("道"), QStringLiteral("府"), QStringLiteral("県")};
        return t;
    }
    static const QStringList &shichosonku()
    {
        static const QStringList t{QStringLiteral("市"), QStringLiteral("町"), QStringLiteral("村"), QStringLiteral("区")};
        return t;
    }
    bool validatePattern(const QString &text) const override
    {
        // The length limit keeps short words that merely contain one of these characters from
        // passing as an address.
        return text.size() >= 8 && countContained(text, todohuken()) + countContained(text, shichosonku()) > 0;
    }
    int calculatePoint(const QString &text) const override
    {
        if (!validatePattern(text))
            return 0;
        static const QString digits = QStringLiteral("123456789１２３４５６７８９");
        const bool hasDigit = std::any_of(digits.begin(), digits.end(), [&](QChar d) { return text.contains(d); });
        // 東京都千代田区丸の内1-1 has 都, 区 and a digit, which makes 3. Digits add one point in total,
        // however many there are.
        return countContained(text, todohuken()) + countContained(text, shichosonku()) + (hasDigit ? 1 : 0);
    }
};

class AddressLine2 : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    static const QStringList &shitsutosyatakubuilding()
    {
        static const QStringList t{QStringLiteral("号室"), QStringLiteral("号棟"), QStringLiteral("社宅"), QStringLiteral("ビル")};
        return t;
    }
    static const QStringList &ryotogo()
    {
        static const QStringList t{QStringLiteral("寮"), QStringLiteral("棟"), QStringLiteral("号")};
        return t;
    }
    bool validatePattern(const QString &text) const override
    {
        return countContained(text, shitsutosyatakubuilding()) + countContained(text, ryotogo()) > 0;
    }
    int calculatePoint(const QString &text) const override
    {
        // The longer words contain the shorter ones and so score in both lists: 101号室 gives 4 for
        // 号室 and 1 for 号, together 5, while 301号 gives 1. Without a match the sum is 0, so no
        // check is needed first.
        return 4 * countContained(text, shitsutosyatakubuilding()) + countContained(text, ryotogo());
    }
};

const QStringList &domainWords()
{
    // Matched as substrings, so "co" is also found in "com". Only all-lower and all-upper
    // spellings are listed; "Co" is not found.
    static const QStringList t{QStringLiteral("co"), QStringLiteral("or"), QStringLiteral("ne"), QStringLiteral("go"),
                               QStringLiteral("CO"), QStringLiteral("OR"), QStringLiteral("NE"), QStringLiteral("GO")};
    return t;
}

class EMail : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    bool validatePattern(const QString &part) const override { return validateString(part, kEMailPattern); }
    int calculatePoint(const QString &text) const override
    {
        int total = 0;
        // Parts are not trimmed, so one that starts with a space after the semicolon fails the
        // whole-text match and adds nothing. A valid part gives 2, and 2 more for each domain word
        // behind the first dot of its domain: co.jp makes 4, a plain jp stays at 2.
        for (const QString &part : text.split(u';'))
            if (validatePattern(part))
                total += 2 + 2 * countContained(KTCMAutoAssignScorers::subDomainWithString(part), domainWords());
        return total;
    }
};

class URL : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    bool validatePattern(const QString &part) const override
    {
        return part.contains(QLatin1String("http")) || part.contains(QLatin1String("www"));
    }
    int calculatePoint(const QString &text) const override
    {
        int total = 0;
        for (const QString &part : text.split(u';'))
            if (validatePattern(part))
                total += (part.contains(QLatin1String("http")) ? 10 : 0) + (part.contains(QLatin1String("www")) ? 4 : 0) +
                         2 * countContained(part, domainWords());
        return total;
    }
};

class NamePronunciation : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    bool validatePattern(const QString &text) const override
    {
        // Spaces of both widths are taken out, so any number of kana words passes, but a single
        // kanji or Latin letter fails the text.
        return validateString(removed(text, QStringLiteral("\" 　")), kKanaPattern);
    }
    int calculatePoint(const QString &text) const override
    {
        if (!validatePattern(text))
            return 0;
        // Only quotes are removed this time, because the space is what is being tested. Exactly
        // two kana words with space between them give 3; one word, or three, give 1.
        return validateString(removed(text, QStringLiteral("\"")), kTwoWordKanaPattern) ? 3 : 1;
    }
};

class OrganizationName : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    static const QStringList &companyTradeNames()
    {
        static const QStringList t = [] {
            QStringList l;
            for (const char *w : {"法人", "医院", "病院", "学校", "㈱", "㏍", "㈲", "株式会社", "有限会社", "医療法人", "学校法人",
                                  "宗教法人", "社団法人", "財団法人", "特殊法人", "監査法人", "合名会社", "合資会社", "協同組合",
                                  "協業組合", "労働組合", "企業組合"})
                l << QString::fromUtf8(w);
            // Adds each abbreviation in full-width and in ASCII parentheses, so 株 yields （株） and
            // (株).
            for (QChar c : QStringLiteral("株有医学宗社財特監合名資協同業労企"))
                l << QStringLiteral("（%1）").arg(c) << QStringLiteral("(%1)").arg(c);
            return l;
        }();
        return t;
    }
    static const QStringList &medicaldePartmentNames()
    {
        static const QStringList t{QStringLiteral("歯科"), QStringLiteral("内科"), QStringLiteral("外科")};
        return t;
    }
    bool hasCompanyWord(const QString &text) const { return countContained(text, companyTradeNames()) > 0; }
    bool hasMedicalWord(const QString &text) const
    {
        // The minimum length keeps a bare department name such as 内科 from counting as an
        // organization.
        return text.size() >= 6 && countContained(text, medicaldePartmentNames()) > 0;
    }
    bool validatePattern(const QString &text) const override { return hasCompanyWord(text) || hasMedicalWord(text); }
    int calculatePoint(const QString &text) const override
    {
        // Tests for presence instead of counting, because the list overlaps: 医療法人 also contains 法人
        // and would count twice. The result is at most 3.
        return (hasCompanyWord(text) ? 2 : 0) + (hasMedicalWord(text) ? 1 : 0);
    }
};

class JobTitle : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    static const QStringList &jobTitles()
    {
        static const QStringList t = [] {
            QStringList l;
            for (const char *w : {"社長", "部長", "次長", "課長", "係長", "主任", "担当", "取締役", "チーフ", "リーダ", "編集長",
                                  "院長", "所長", "店長"})
                l << QString::fromUtf8(w);
            return l;
        }();
        return t;
    }
    bool validatePattern(const QString &text) const override { return countContained(text, jobTitles()) > 0; }
    // Titles add up: 取締役社長 contains two of them and gives 4.
    int calculatePoint(const QString &text) const override { return 2 * countContained(text, jobTitles()); }
};

class DepartmentLine : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    static const QStringList &depertmentNames()
    {
        static const QStringList t{QStringLiteral("課"), QStringLiteral("部")};
        return t;
    }
    bool validatePattern(const QString &text) const override { return countContained(text, depertmentNames()) > 0; }
    int calculatePoint(const QString &text) const override
    {
        // Needed because the formula below would give -1 for a text with 長 but no department word,
        // and 1 for one with only 所.
        if (!validatePattern(text))
            return 0;
        // The deduction ranks a title below a department: 営業部 gives 2, 営業部長 gives 1. The lowest
        // result at this point is 1.
        return 2 * countContained(text, depertmentNames()) + (text.contains(u'所') ? 1 : 0) - (text.contains(u'長') ? 1 : 0);
    }
};

class Sex : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    bool validatePattern(const QString &text) const override
    {
        const QString rest = removed(text, QStringLiteral("\n\t 　"));
        // The literal is a pool in which the cell must occur as a run, so 男性, 女 and F all pass.
        // The emptiness test has to come first, as contains() is true for an empty string.
        return !rest.isEmpty() && QStringLiteral("男性女性男女FMfm").contains(rest);
    }
    int calculatePoint(const QString &text) const override { return validatePattern(text) ? 1 : 0; }
};

class DateOfBirth : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    bool validatePattern(const QString &text) const override { return KTCMAutoAssignScorers::isDateOfBirth(text); }
    int calculatePoint(const QString &text) const override { return validatePattern(text) ? 1 : 0; }
};

class Honorific : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    static const QStringList &honorificNames()
    {
        static const QStringList t{QStringLiteral("様"), QStringLiteral("殿"), QStringLiteral("御中"),
                                   QStringLiteral("先生"), QStringLiteral("行"), QStringLiteral("宛")};
        return t;
    }
    bool validatePattern(const QString &text) const override { return countContained(text, honorificNames()) > 0; }
    // A form of address attached to a name counts as well, since the words are sought anywhere in
    // the text.
    int calculatePoint(const QString &text) const override { return 2 * countContained(text, honorificNames()); }
};

class FullName : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    bool validatePattern(const QString &text) const override
    {
        // True when exactly one of the two tests holds: one full-width space or one ASCII space. A
        // text with one of each fails, as does one with two spaces of the same kind and no other.
        // Many texts that are not names fit this, so it matters that compName comes near the end
        // of the candidate list.
        return hasOnlyStringWithTarget(text, QStringLiteral("　")) != hasOnlyStringWithTarget(text, QStringLiteral(" "));
    }
    int calculatePoint(const QString &text) const override { return validatePattern(text) ? 3 : 0; }
};

class BloodType : public KTCMAutoAssignBase {
public:
    using KTCMAutoAssignBase::KTCMAutoAssignBase;
    static const QSet<QString> &bloodTypes()
    {
        static const QSet<QString> t = [] {
            QSet<QString> s;
            // Each type is entered bare and with 型 appended. The lookup is exact: "Ab" or a value
            // with a space around it is not found.
            for (const char *b : {"A", "B", "O", "AB", "a", "b", "o", "ab"})
                s << QString::fromLatin1(b) << QString::fromLatin1(b) + QStringLiteral("型");
            return s;
        }();
        return t;
    }
    bool validatePattern(const QString &text) const override { return bloodTypes().contains(text); }
    int calculatePoint(const QString &text) const override { return validatePattern(text) ? 1 : 0; }
};

// An era year, month and day to a date; invalid when they make none.
QDate eraDate(const QString &era, int year, int month, int day)
{
    // Holds the Western year in which each era's year 1 falls, hence the subtraction of 1 below:
    // 昭和60 becomes 1926 + 60 - 1 = 1985.
    static const QHash<QString, int> starts{{QStringLiteral("明治"), 1868}, {QStringLiteral("大正"), 1912},
                                            {QStringLiteral("昭和"), 1926}, {QStringLiteral("平成"), 1989},
                                            {QStringLiteral("令和"), 2019}};
    if (!starts.contains(era) || year < 1)
        return {};
    // QDate turns out invalid for an impossible month or day, such as 2月30日, and the caller tests
    // for that.
    return QDate(starts.value(era) + year - 1, month, day);
}

} // namespace

// The base class is itself the scorer for unknown keys: it accepts nothing and gives no points.
int KTCMAutoAssignBase::calculatePoint(const QString &) const { return 0; }

bool KTCMAutoAssignBase::validatePattern(const QString &) const { return false; }

bool KTCMAutoAssignBase::validateString(const QString &text, const QString &pattern)
{
    if (pattern.isEmpty())
        return false;
    // Compiles the pattern on each call; scorers that run on many cells pass a ready expression to
    // the other overload.
    return validateString(text, QRegularExpression(pattern));
}

bool KTCMAutoAssignBase::validateString(const QString &text, const QRegularExpression &re)
{
    // An empty text never passes, even with a pattern that could match nothing.
    if (text.isEmpty() || !re.isValid())
        return false;
    const QRegularExpressionMatch m = re.match(text);
    // Only the first match is examined. If it stops short of the end, no other one is tried, so a
    // pattern has to reach the end of a fitting text with its first match.
    return m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == text.size();
}

bool KTCMAutoAssignBase::hasOnlyStringWithTarget(const QString &target, const QString &search)
{
    return !search.isEmpty() && target.count(search) == 1;
}

std::unique_ptr<KTCMAutoAssignBase> KTCMAutoAssignScorers::autoAssignInstance(const QString &key)
{
    using Make = std::unique_ptr<KTCMAutoAssignBase> (*)(const QString &);
    // The keys have to agree with autoAssignContactItemList(): a candidate missing here is not
    // reported, it just scores 0 everywhere. Each call makes a new object that the caller owns,
    // and an unknown key gets the base class, so the result is never null.
    static const QHash<QString, Make> makers{
        {QStringLiteral("homePostCode"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<PostCode>(k); }},
        {QStringLiteral("homePhoneItems"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<Phone>(k); }},
        {QStringLiteral("homeAddressLine1"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<AddressLine1>(k); }},
        {QStringLiteral("homeAddressLine2"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<AddressLine2>(k); }},
        {QStringLiteral("homeEMailItems"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<EMail>(k); }},
        {QStringLiteral("homeUrlItems"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<URL>(k); }},
        {QStringLiteral("compNamePronunciation"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<NamePronunciation>(k); }},
        {QStringLiteral("organizationName"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<OrganizationName>(k); }},
        {QStringLiteral("jobTitle"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<JobTitle>(k); }},
        {QStringLiteral("departmentLine1"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<DepartmentLine>(k); }},
        {QStringLiteral("sex"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<Sex>(k); }},
        {QStringLiteral("dateOfBirth"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<DateOfBirth>(k); }},
        {QStringLiteral("honorificName"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<Honorific>(k); }},
        {QStringLiteral("compName"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<FullName>(k); }},
        {QStringLiteral("bloodType"), [](const QString &k) -> std::unique_ptr<KTCMAutoAssignBase> { return std::make_unique<BloodType>(k); }},
    };
    const auto it = makers.constFind(key);
    return it == makers.cend() ? std::make_unique<KTCMAutoAssignBase>(key) : (*it)(key);
}

QString KTCMAutoAssignScorers::subDomainWithString(const QString &address)
{
    const QRegularExpressionMatch m = kEMailPattern.match(address);
    if (!m.hasMatch())
        return {};
    const QString domain = m.captured(1);
    // Cuts off the first label so that its letters cannot pass for a domain word: orange.jp leaves
    // jp, and the "or" in orange does not count. example.co.jp leaves co.jp.
    const qsizetype dot = domain.indexOf(u'.');
    return dot < 0 ? QString() : domain.mid(dot + 1);
}

bool KTCMAutoAssignScorers::isDateOfBirth(const QString &input)
{
    if (input.isEmpty())
        return false;
    // An era initial stands for its era.
    static const QHash<QChar, QString> japaneseEraDic{{u'M', QStringLiteral("明治")}, {u'T', QStringLiteral("大正")},
                                                      {u'S', QStringLiteral("昭和")}, {u'H', QStringLiteral("平成")},
                                                      {u'R', QStringLiteral("令和")}};
    QString text = input;
    // Rewrites S60年1月2日 to 昭和60年1月2日, so one era pattern serves both spellings. Only capital
    // initials are known. front() needs a non-empty text, which the check at the top ensures.
    if (japaneseEraDic.contains(text.front()))
        text = japaneseEraDic.value(text.front()) + text.mid(1);
    static const QRegularExpression era(QStringLiteral("^(明治|大正|昭和|平成|令和)(\\d{1,2})年(\\d{1,2})月(\\d{1,2})日$"));
    // An era date is settled here: an impossible day returns false without trying the Western
    // forms.
    if (const QRegularExpressionMatch m = era.match(text); m.hasMatch())
        return eraDate(m.captured(1), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()).isValid();
    // Western forms, with and without the year; a date without a year is
    // taken in 1970, the parser's default.
    static const QRegularExpression forms[] = {
        QRegularExpression(QStringLiteral("^(\\d{1,4})年(\\d{1,2})月(\\d{1,2})日$")),
        QRegularExpression(QStringLiteral("^(\\d{1,4})\\.(\\d{1,2})\\.(\\d{1,2})$")),
        QRegularExpression(QStringLiteral("^(\\d{1,4})/(\\d{1,2})/(\\d{1,2})$")),
        QRegularExpression(QStringLiteral("^()(\\d{1,2})月(\\d{1,2})日$")),
        QRegularExpression(QStringLiteral("^()(\\d{1,2})\\.(\\d{1,2})$")),
        QRegularExpression(QStringLiteral("^()(\\d{1,2})/(\\d{1,2})$")),
    };
    // The forms without a year start with an empty group, so month and day are captures 2 and 3 in
    // all of them and an empty capture 1 selects 1970. As that is no leap year, 2/29 alone is not
    // accepted.
    for (const QRegularExpression &form : forms)
        if (const QRegularExpressionMatch m = form.match(text); m.hasMatch()) {
            const int year = m.captured(1).isEmpty() ? 1970 : m.captured(1).toInt();
            // The year is taken as written: 85/1/2 means the year 85 and is still a valid date,
            // while a year of 0 is not, because QDate has none.
            if (QDate(year, m.captured(2).toInt(), m.captured(3).toInt()).isValid())
                return true;
        }
    return false;
}
