#include "ContactBirthReadings.h"

#include "ContactXMLItem.h"
#include "KTCMTextUtil.h"

#include "Platform/Foundation/Clock.h"

#include <QDate>

std::optional<int> ContactBirthReadings::age() const
{
    const QDateTime b = m_contact.dateOfBirth();
    if (!b.isValid())
        return std::nullopt;
    return KTCMTextUtil::ageOf(b.toLocalTime().date(), vp::Clock::now().toLocalTime().date());
}

QString ContactBirthReadings::constellation() const
{
    if (!m_constellation) {
        const QDateTime b = m_contact.dateOfBirth();
        if (!b.isValid())
            return {};
        const QDate d = b.toLocalTime().date();
        if (!d.isValid())
            return {};
        m_constellation = KTCMTextUtil::constellationString(d.month(), d.day());
    }
    return *m_constellation;
}

QString ContactBirthReadings::eto() const
{
    if (!m_eto) {
        const QDateTime b = m_contact.dateOfBirth();
        if (!b.isValid())
            return {};
        const int y = b.toLocalTime().date().year();
        if (y < 0)
            return {};
        static const char *const animals[12] = {"申", "酉", "戌", "亥", "子", "丑", "寅", "卯", "辰", "巳", "午", "未"};
        m_eto = QString::fromUtf8(animals[y % 12]);
    }
    return *m_eto;
}

void ContactBirthReadings::reset()
{
    m_constellation.reset();
    m_eto.reset();
}
