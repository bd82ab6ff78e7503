// Helpers of the Contacts sync: phone numbers cleaned for comparison, the
// persons of a run wrapped (without the owner card), and the refusal to sync
// or to read vCards under the Japanese calendar on the one system release that
// mishandled it (its two alerts are KTSyncUtilAlerts', with the sync windows).
#pragma once

#include "KTABPerson.h"

#include "Platform/Contacts/ContactsStore.h"

#include <memory>

class KTSyncUtil {
public:
    KTSyncUtil() = delete;

    // The text without spaces, number signs, brackets, plus signs, hyphen-minus,
    // tildes, dashes, minus signs and their full-width forms; null for null.
    static QString stringPhone(const QString &phone);

    // The persons of the groups (every person without groups), each wrapped
    // once, without the owner card; the store's error when it cannot be read.
    static vp::Result<QList<std::shared_ptr<KTABPerson>>> getKTABPersonsArray(const vp::contacts::ContactsStore &store,
                                                                               const QStringList &groupIds);

    // Whether a sync or a vCard read must be refused for the calendar. The
    // fault was in one release of another system; here the answer is always
    // NO, so callers go on.
    static bool isSierraAndJapaneseCalendar();
};
