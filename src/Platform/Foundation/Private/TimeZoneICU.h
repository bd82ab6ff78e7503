// Conversions between this module's values and ICU's, shared by the time
// zone, calendar and date formatter sources (not a public header).
#pragma once

#include "Platform/Foundation/TimeZone.h"

#include <QDateTime>
#include <QString>

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace vp::icuconv {

inline icu::UnicodeString toUnicode(const QString &s)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t *>(s.utf16()), int32_t(s.size()));
}

inline QString fromUnicode(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

inline UDate toUDate(const QDateTime &t)
{
    return UDate(t.toMSecsSinceEpoch());
}

inline QDateTime fromUDate(UDate d)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(d), QTimeZone::utc());
}

// The ICU zone for a zone; an invalid zone stands for the default zone.
// Never null.
std::unique_ptr<icu::TimeZone> createTimeZone(const TimeZone &zone);

} // namespace vp::icuconv
