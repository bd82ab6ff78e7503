#include "KTCMAutoAssignCSV.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

struct Candidate {
    const char *key;
    QStringList related; // the fields tied columns go to, in turn
};

const QList<Candidate> &candidates()
{
    static const QList<Candidate> list = {
        {"homePostCode", {u"homePostCode"_qs, u"officePostCode"_qs, u"etcPostCode"_qs}},
        {"homePhoneItems", {u"homePhoneItems"_qs, u"officePhoneItems"_qs, u"etcPhoneItems"_qs}},
        {"homeAddressLine1", {u"homeAddressLine1"_qs, u"officeAddressLine1"_qs, u"etcAddressLine1"_qs}},
        {"homeEMailItems", {u"homeEMailItems"_qs, u"officeEMailItems"_qs, u"etcEMailItems"_qs}},
        {"homeUrlItems", {u"homeUrlItems"_qs, u"officeUrlItems"_qs, u"etcUrlItems"_qs}},
    };
    return list;
}

bool fullMatch(const QString &text, const QRegularExpression &re)
{
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == text.size();
}

} // namespace

int KTCMAutoAssignCSV::points(const QString &key, const QString &text)
{
    if (text.isEmpty())
        return 0;
    if (key == u"homePostCode"_qs) {
        static const QRegularExpression re(u"[0-9]{3}-?[0-9]{4}"_qs);
        QString s = text;
        s.remove(u'"').remove(u' ');
        return fullMatch(s, re) ? 4 : 0;
    }
    if (key == u"homePhoneItems"_qs) {
        int total = 0;
        for (QString part : text.split(u';')) {
            part.remove(u'"').remove(u' ').remove(u'-').remove(u'(').remove(u')');
            if (part.size() >= 9 && part.size() <= 11 && part.startsWith(u'0')
                && std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); }))
                total += 2;
        }
        return total;
    }
    if (key == u"homeAddressLine1"_qs) {
        if (text.size() < 8)
            return 0;
        int total = 0;
        for (QChar c : u"都道府県市町村区"_qs)
            total += text.contains(c) ? 1 : 0;
        return total;
    }
    if (key == u"homeEMailItems"_qs) {
        static const QRegularExpression re(u"[^@\\s;]+@[^@\\s;]+\\.[^@\\s;]+"_qs);
        int total = 0;
        for (const QString &part : text.split(u';'))
            total += fullMatch(part.trimmed(), re) ? 3 : 0;
        return total;
    }
    if (key == u"homeUrlItems"_qs) {
        int total = 0;
        for (const QString &part : text.split(u';'))
            total += (part.startsWith(u"http://"_qs) || part.startsWith(u"https://"_qs) || part.startsWith(u"www."_qs))
                ? 3
                : 0;
        return total;
    }
    return 0;
}

KTCSV::Assignment KTCMAutoAssignCSV::assign(const QList<QStringList> &records)
{
    KTCSV::Assignment assignment = KTCSV::assignmentFromTitles(records.value(0));
    QSet<int> used;
    for (const QList<int> &columns : std::as_const(assignment))
        for (int c : columns)
            used.insert(c);
    const int threshold = std::min<int>(int(records.size() / 2), 25);
    const int sampled = std::min<int>(int(records.size()), SampledRecords);
    for (const Candidate &candidate : candidates()) {
        const QString key = QString::fromLatin1(candidate.key);
        if (assignment.contains(key))
            continue;
        QList<int> score(SampledColumns, 0);
        for (int r = 0; r < sampled; ++r) {
            const QStringList &record = records.at(r);
            for (int c = 0; c < std::min<int>(int(record.size()), SampledColumns); ++c)
                score[c] += points(key, record.at(c));
        }
        const int best = *std::max_element(score.cbegin(), score.cend());
        if (best <= threshold)
            continue;
        qsizetype next = 0;
        for (int c = 0; c < SampledColumns && next < candidate.related.size(); ++c) {
            if (score.at(c) != best || used.contains(c + 1))
                continue;
            const QString target = candidate.related.at(next++);
            if (assignment.contains(target))
                continue;
            assignment[target] = {c + 1};
            used.insert(c + 1);
        }
    }
    return assignment;
}
