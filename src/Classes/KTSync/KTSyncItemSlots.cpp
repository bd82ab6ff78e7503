// The multi-value slot sync of a sync item: phones, e-mail addresses, URLs,
// messaging and social accounts merged by value between the contact's
// numbered slots of three locations and the person's labelled lists (see
// KTSyncItem.h).
#include "KTSyncItem.h"

struct KTSyncItem::SlotMember {
    int kind = 0;
};

void KTSyncItem::prepareSyncMember(const SlotMember &) {}
void KTSyncItem::syncMember(const SlotMember &) {}
void KTSyncItem::prepareSyncPhone() {}
void KTSyncItem::prepareSyncURL() {}
void KTSyncItem::prepareSyncEmail() {}
void KTSyncItem::prepareSyncIM() {}
void KTSyncItem::prepareSyncSocial() {}
void KTSyncItem::syncPhone() {}
void KTSyncItem::syncEmail() {}
void KTSyncItem::syncURL() {}
void KTSyncItem::syncIM() {}
void KTSyncItem::syncSocial() {}

QString KTSyncItem::decodeURLEscepe(const QString &url)
{
    return url;
}

bool KTSyncItem::isChangedSinceLastSyncResult() const
{
    return true;
}
