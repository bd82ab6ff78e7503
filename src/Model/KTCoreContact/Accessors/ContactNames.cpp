#include "ContactNames.h"

#include "ContactXMLItem.h"
#include "KTCMTextUtil.h"

#include "Classes/JapaneseText/KTTextConversion.h"

namespace {
QString joinParts(const QString &a, const QString &b, const QString &sep)
{
    const bool ha = !a.isEmpty(), hb = !b.isEmpty();
    if (ha && hb)
        return a + sep + b;
    return ha ? a : (hb ? b : QString(QLatin1String("")));
}
} // namespace

const QString &ContactNames::compName() const
{
    m_buffers[0] = joinParts(m_contact.lastName(), m_contact.firstName(), QStringLiteral(" "));
    return m_buffers[0];
}

const QString &ContactNames::compNamePronunciation() const
{
    m_buffers[1] = joinParts(m_contact.lastNamePronunciation(), m_contact.firstNamePronunciation(), QStringLiteral(" "));
    return m_buffers[1];
}

const QString &ContactNames::compNameNonSpace() const
{
    m_buffers[2] = joinParts(m_contact.lastName(), m_contact.firstName(), QString());
    return m_buffers[2];
}

const QString &ContactNames::compNamePronunciationNonSpace() const
{
    m_buffers[3] = joinParts(m_contact.lastNamePronunciation(), m_contact.firstNamePronunciation(), QString());
    return m_buffers[3];
}

QString ContactNames::fullnameAndOrganization() const
{
    const QString n = compName();
    return n.isEmpty() ? m_contact.organizationName() : n;
}

QString ContactNames::organizationNamePronunciationWithoutCompanyTitle() const
{
    const QString r = m_contact.organizationNamePronunciation();
    if (r.isNull())
        return {};
    using C = KTTextConversion;
    return C::ktTrimCompanyTitleKana(C::ktSeionValue(C::ktOogakiValue(C::ktHiraganaToKatakana(C::ktZenkakuValue(r)))));
}

int ContactNames::localizedStandardSpaceSweepingCompare(const ContactXMLItem *other) const
{
    using C = KTTextConversion;
    auto norm = [](const QString &s) {
        return C::ktFilterItemCompanyTitleValue(C::ktFilterItemValue(C::ktTrimWhiteSpaces(s)));
    };
    const int c = KTCMTextUtil::localizedStandardSpaceSweepingCompare(norm(m_contact.organizationName()),
                                                                       norm(other->organizationName()));
    if (c != 0)
        return c;
    return KTCMTextUtil::localizedStandardSpaceSweepingCompare(m_contact.organizationNamePronunciation(),
                                                                other->organizationNamePronunciation());
}
