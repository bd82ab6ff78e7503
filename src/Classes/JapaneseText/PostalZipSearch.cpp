// The search behind the code panel: candidates of a postal code.
#include "Classes/JapaneseText/PostalZipSearch.h"

#include "Classes/JapaneseText/KTStringUtil.h"
#include "Classes/JapaneseText/PostalSupport.h"

#include "Platform/Foundation/PropertyList.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// The designated-city list, read again only when its file changes: every
// look-up makes a new search.
QVariantMap designatedCities()
{
    static QString cachedPath;
    static QDateTime cachedTime;
    static QVariantMap cached;
    const QString path = postal::resourcePath("zipcode dic CityPlistName");
    const QDateTime modified = QFileInfo(path).lastModified();
    if (path != cachedPath || modified != cachedTime) {
        // Cleared before reading, so a file that fails to read or is not a dictionary gives an
        // empty map. That result is remembered too, until the path or the modification time
        // changes.
        cached.clear();
        const vp::Result<QVariant> cities = vp::PropertyList::readFile(path);
        if (cities.ok() && cities.value().typeId() == QMetaType::QVariantMap)
            cached = cities.value().toMap();
        cachedPath = path;
        cachedTime = modified;
    }
    return cached;
}

} // namespace

LUZipSearch::LUZipSearch()
{
    m_lookupStatus = -1;
}

LUZipSearch::~LUZipSearch() = default;

int LUZipSearch::setZipDic(const QString &digits, LUDic *service)
{
    m_inputZip = digits;
    m_dic = service;
    if (!service)
        return m_lookupStatus;
    // A silent look-up needs at least seven digits and is tried once, with no shortening.
    if (service->zipSilentFlg()) {
        if (digits.size() >= 7)
            m_array = lookup(digits);
    } else if (digits.size() >= 3) {
        qsizetype n = digits.size();
        m_array = lookup(digits.left(n));
        // Drops digits from the end until something is found or three are left: 1234567 is
        // followed by 123456, 12345, 1234 and 123, so seven digits cost at most five look-ups.
        while (m_array.isEmpty() && n > 3) {
            --n;
            m_array = lookup(digits.left(n));
        }
    }
    return m_lookupStatus;
}

// Address rows come before office rows, and offices are asked for only when showMajorOffice() is
// 0. The status is only ever set to 0 here, so after misses alone it keeps the -1 from the
// constructor.
LUCandidateList LUZipSearch::lookup(const QString &digits)
{
    LUCandidateList a = m_dic->lookupZip(digits);
    LUCandidateList b;
    if (m_dic->showMajorOffice() == 0)
        b = m_dic->lookupMajorOfficeZip(digits);
    if (!a.isEmpty()) {
        m_lookupStatus = 0;
        a += b;
        return a;
    }
    if (!b.isEmpty())
        m_lookupStatus = 0;
    return b;
}

// Each output may be null. On any status but 0 the outputs stay untouched, and a chosen row
// outside the list sets the status to -1 for later calls as well.
int LUZipSearch::statusWithZipAddrOffice(QString *zip, QString *addr, QString *office)
{
    if (m_lookupStatus != 0)
        return m_lookupStatus;
    const int row = selectedRow();
    if (!m_array.isEmpty() && row >= 0 && row < m_array.size()) {
        if (zip)
            *zip = zipAtIndex(row);
        if (addr) {
            QString a = addrAtIndex(row);
            // The full-width parenthesis is looked for first, and the half-width one only if there
            // is none. The address ends before it: 丸の内（高層棟） is handed back as 丸の内.
            qsizetype cut = a.indexOf(postal::text("zipcode dic LeftParenthesisFullWidth"));
            if (cut < 0)
                cut = a.indexOf(postal::text("zipcode dic LeftParenthesis"));
            if (cut >= 0)
                a.truncate(cut);
            *addr = KTStringUtil::replacebadHyphensFrom(a);
        }
        if (office)
            *office = KTStringUtil::replacebadHyphensFrom(officeAtIndex(row));
        return 0;
    }
    m_lookupStatus = -1;
    return -1;
}

QString LUZipSearch::zipAtIndex(int row) const
{
    return postal::candidateZip(m_array, row);
}

QString LUZipSearch::officeAtIndex(int row) const
{
    return postal::candidateOffice(m_array, row);
}

QString LUZipSearch::addrAtIndex(int row) const
{
    if (row < 0 || row >= m_array.size())
        return QString(QLatin1String(""));
    const QString prefecture = m_array.at(row).value(1);
    const QString address = m_array.at(row).value(2);
    // Without a service the prefecture is shown. 1 leaves it out, and 2 leaves it out only for
    // designated cities: 横浜市西区 stands alone if the list has 横浜市 under its prefecture.
    const int fuken = m_dic ? m_dic->showFuken() : 0;
    if (fuken == 1)
        return address;
    if (fuken == 2 && isSeireiKey(address, prefecture))
        return address;
    return prefecture + address;
}

bool LUZipSearch::isSeireiKey(const QString &address, const QString &prefecture) const
{
    // Read at the first question only: silent look-ups never ask.
    if (!m_cities)
        m_cities = designatedCities();
    if (m_cities->isEmpty())
        return false;
    // The map goes from prefecture to its city names; a prefecture without an entry gives an empty
    // list.
    const QVariantList cities = m_cities->value(prefecture).toList();
    if (cities.isEmpty())
        return false;
    qsizetype i = 0;
    // Leading spaces are skipped because the city must stand at the very start.
    while (i < address.size() && address.at(i).isSpace())
        ++i;
    const QString trimmed = address.mid(i);
    for (const QVariant &city : cities) {
        const QString name = city.toString();
        // Every address starts with the empty string, so an empty entry must not count.
        if (!name.isEmpty() && trimmed.startsWith(name))
            return true;
    }
    return false;
}

// The address shown in the table keeps its parenthesised part, which statusWithZipAddrOffice cuts
// off.
QString LUZipSearch::tableViewObjectValueForTableColumnRow(const QString &column, int row) const
{
    if (column == QLatin1String("addr"))
        return KTStringUtil::replacebadHyphensFrom(addrAtIndex(row));
    if (column == QLatin1String("majoroffice"))
        return KTStringUtil::replacebadHyphensFrom(officeAtIndex(row));
    return zipAtIndex(row);
}
