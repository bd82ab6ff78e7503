// The search behind the reverse panel: candidates of an address or of an
// office name.
#include "Classes/JapaneseText/PostalReverseSearch.h"

#include "Classes/JapaneseText/PostalShiftJIS.h"
#include "Classes/JapaneseText/PostalSupport.h"

#include <algorithm>

LUReverseSearch::LUReverseSearch()
{
    m_revStatus = -1;
    m_han = postal::text("zipcode dic Hankaku");
    m_zen = postal::text("zipcode dic Zenkaku");
}

LUReverseSearch::~LUReverseSearch() = default;

// The service is held as a plain pointer and not owned, so it must outlive the look-ups made here.
// The two texts are only remembered: lookupReverseOffice searches the ones passed to it.
void LUReverseSearch::setAddrOfficeDic(const QString &addr, const QString &office, LUDic *service)
{
    m_inputAddr = addr;
    m_inputOffice = office;
    m_dic = service;
}

void LUReverseSearch::lookupReverseOffice(const QString &addr, const QString &office)
{
    m_array.clear();
    // Without a service the old candidates are already gone, but the status stays and
    // candidatesChanged is not called.
    if (!m_dic)
        return;
    m_dic->flushSubAddr();
    const QString a = hanToZen(delSpace(filterSJIS(addr)));
    const QString o = hanToZen(delSpace(filterSJIS(office)));
    // With an empty office name nothing is searched here and m_revStatus keeps its earlier value;
    // statusWithZip turns it into -1 because the list is empty.
    if (m_dic->officeOnlySearch()) {
        if (!o.isEmpty())
            m_array = m_dic->lookupMajorOfficeRevZipOutStatus(o, &m_revStatus);
    } else {
        m_array = m_dic->lookupRevZipOutStatus(a, &m_revStatus);
        if (!o.isEmpty()) {
            // The office search reports into its own variable, so that it cannot overwrite the
            // address search's status. That status is replaced only when it is -1 and offices were
            // found.
            int t = -1;
            const LUCandidateList b = m_dic->lookupMajorOfficeRevZipOutStatus(o, &t);
            if (!b.isEmpty()) {
                m_array += b;
                if (m_revStatus == -1)
                    m_revStatus = t;
            }
        }
    }
    candidatesChanged();
}

int LUReverseSearch::statusWithZip(QString *zip)
{
    // A -1 set here sticks until the next search, and later calls then leave zip untouched. An
    // empty list empties zip, while a list with no row chosen leaves it as it was.
    if (m_revStatus != -1) {
        if (!m_array.isEmpty()) {
            const int row = selectedRow();
            if (row == -1)
                m_revStatus = -1;
            else if (zip)
                *zip = zipAtIndex(row);
        } else {
            m_revStatus = -1;
            if (zip)
                *zip = QString(QLatin1String(""));
        }
    }
    return m_revStatus;
}

QString LUReverseSearch::zipAtIndex(int row) const
{
    return postal::candidateZip(m_array, row);
}

QString LUReverseSearch::addrAtIndex(int row) const
{
    if (row < 0 || row >= m_array.size())
        return QString(QLatin1String(""));
    return m_array.at(row).value(1) + m_array.at(row).value(2);
}

QString LUReverseSearch::officeAtIndex(int row) const
{
    return postal::candidateOffice(m_array, row);
}

QString LUReverseSearch::filterSJIS(const QString &text)
{
    if (text.isEmpty())
        return text;
    const qsizetype bad = postal::firstUnconvertibleUnit(text);
    if (bad < 0)
        return text;
    if (bad == 0)
        return QString(QLatin1String(""));
    return text.left(bad - 1);
}

QString LUReverseSearch::delSpace(const QString &text)
{
    QString out = text;
    const QString space = postal::text("zipcode dic ZenkakuSpace");
    if (!space.isEmpty())
        out.remove(space);
    out.remove(QLatin1Char(' '));
    return out;
}

QString LUReverseSearch::hanToZen(const QString &text) const
{
    QString out = text;
    // The two tables pair up by position: the character at index 5 of m_han becomes the one at
    // index 5 of m_zen. Characters beyond the shorter table, or in neither, stay as they are.
    const qsizetype pairs = std::min(m_han.size(), m_zen.size());
    for (qsizetype i = 0; i < out.size(); ++i) {
        const qsizetype at = m_han.indexOf(out.at(i));
        if (at >= 0 && at < pairs)
            out[i] = m_zen.at(at);
    }
    return out;
}

QString LUReverseSearch::tableViewObjectValueForTableColumnRow(const QString &column, int row) const
{
    if (column == QLatin1String("addr"))
        return addrAtIndex(row);
    if (column == QLatin1String("majoroffice"))
        return officeAtIndex(row);
    // Any other column name gets the postal code.
    return zipAtIndex(row);
}
