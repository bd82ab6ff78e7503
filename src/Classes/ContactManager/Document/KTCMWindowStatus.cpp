/*
 * Keeps the window layout in two records, one for the list and one for the card, read and written
 * by key. Setup creates a missing record, then fills in defaults, either where a value is unset or
 * over whatever is there. Loading creates nothing: it copies the stored values into a plain layout
 * and replaces view numbers that select nothing. Saving takes the window's state the other way and
 * creates a missing record.
 */
#include "KTCMWindowStatus.h"

#include "KTCMFetch.h"

#include "Platform/Store/ManagedObjectContext.h"

namespace KTCMWindowStatus {
namespace {

vp::ManagedObject *firstOrNew(vp::ManagedObjectContext *moc, const QString &entity, bool create)
{
    if (vp::ManagedObject *o = KTCMFetch::fetchFirstWithMoc(moc, entity))
        return o;
    return create ? moc->insertNewObject(entity) : nullptr;
}

// A record made just now holds only the model's zero defaults: all unset.
bool g_fresh = false;
// On a record that was already there a stored 0 counts as set and stays; on a fresh one it is
// replaced. A fresh width of 0 becomes 1110, while an existing width of 900 is kept.
void setIfUnset(vp::ManagedObject *o, const char *key, const QVariant &value)
{
    const QString k = QString::fromLatin1(key);
    if (g_fresh || !o->valueForKey(k).isValid())
        o->setValueForKey(value, k);
}

void set(vp::ManagedObject *o, const char *key, const QVariant &value)
{
    o->setValueForKey(value, QString::fromLatin1(key));
}

QVariant get(const vp::ManagedObject *o, const char *key)
{
    return o->valueForKey(QString::fromLatin1(key));
}

} // namespace

vp::ManagedObject *listStatus(vp::ManagedObjectContext *moc, bool create)
{
    return firstOrNew(moc, QStringLiteral("ListWindowStatus"), create);
}

vp::ManagedObject *cardStatus(vp::ManagedObjectContext *moc, bool create)
{
    return firstOrNew(moc, QStringLiteral("CardWindowStatus"), create);
}

void setDefaultValues(vp::ManagedObjectContext *moc)
{
    // Asked before listStatus(moc) creates the record; afterwards one would be found and its zeros
    // would pass for stored values.
    g_fresh = !listStatus(moc, false);
    if (vp::ManagedObject *l = listStatus(moc)) {
        setIfUnset(l, "width", 1110.0);
        setIfUnset(l, "height", 686.0);
        setIfUnset(l, "groupListViewWidth", 215.0);
        setIfUnset(l, "toolbarSizeMode", 1);
        setIfUnset(l, "toolbarDisplayMode", 0);
        setIfUnset(l, "isToolbarVisible", true);
    }
    // Worked out again, since either record can exist without the other.
    g_fresh = !cardStatus(moc, false);
    if (vp::ManagedObject *c = cardStatus(moc)) {
        set(c, "width", 560.0);
        setIfUnset(c, "height", 550.0);
        setIfUnset(c, "isWindowVisible", false);
    }
    g_fresh = false;
}

void initOldVersionWindowStatus(vp::ManagedObjectContext *moc)
{
    // These values are overwritten even when set; the position, selected group and group list
    // width are not touched.
    if (vp::ManagedObject *l = listStatus(moc)) {
        set(l, "width", 1110.0);
        set(l, "height", 686.0);
        set(l, "toolbarSizeMode", 1);
        set(l, "toolbarDisplayMode", 0);
        set(l, "isToolbarVisible", true);
    }
}

void initCardWindowStatus(vp::ManagedObjectContext *moc)
{
    g_fresh = !cardStatus(moc, false);
    if (vp::ManagedObject *c = cardStatus(moc)) {
        set(c, "width", 560.0);
        set(c, "height", 550.0);
        set(c, "infoViewHeight", 246.0);
        set(c, "addressViewHeight", 265.0);
        set(c, "companyContactType", 0);
    }
}

bool loadListWindowStatus(vp::ManagedObjectContext *moc, KTCMListWindowLayout *out)
{
    // Nothing is created here, and without a record the caller's layout is left as it was.
    vp::ManagedObject *l = listStatus(moc, false);
    if (!l || !out)
        return false;
    const QVariant x = get(l, "posX"), y = get(l, "posY");
    // The model stores 0 for a position never written.
    out->hasOrigin = x.isValid() && y.isValid() && !(x.toDouble() == 0 && y.toDouble() == 0);
    // A position of (0, 0) is taken as never written, but (0, 40) is kept. Without an origin,
    // originX and originY stay as the caller had them.
    if (out->hasOrigin) {
        out->originX = x.toDouble();
        out->originY = y.toDouble();
    }
    out->width = get(l, "width").toDouble();
    out->height = get(l, "height").toDouble();
    out->selectedGroupID = get(l, "selectedGroupID").toLongLong();
    out->groupListViewWidth = get(l, "groupListViewWidth").toDouble();
    out->toolbarDisplayMode = get(l, "toolbarDisplayMode").toInt();
    out->toolbarSizeMode = get(l, "toolbarSizeMode").toInt();
    out->isToolbarVisible = get(l, "isToolbarVisible").toBool();
    return true;
}

bool loadCardWindowStatus(vp::ManagedObjectContext *moc, KTCMCardWindowLayout *out)
{
    vp::ManagedObject *c = cardStatus(moc, false);
    if (!c || !out)
        return false;
    out->addressViewHeight = get(c, "addressViewHeight").toDouble();
    out->infoViewHeight = get(c, "infoViewHeight").toDouble();
    // A number of 0 or less becomes 1, so a record that never held one gives view 1.
    out->selectedAddressViewID = qMax(1, get(c, "selectedAddressViewID").toInt());
    const int info = get(c, "selectedInfoViewID").toInt();
    // Here only 0 is replaced: 0 gives 2, while 1 and 3 pass through.
    out->selectedInfoViewID = info == 0 ? 2 : info;
    out->isWindowVisible = get(c, "isWindowVisible").toBool();
    out->toolbarDisplayMode = get(c, "toolbarDisplayMode").toInt();
    out->toolbarSizeMode = get(c, "toolbarSizeMode").toInt();
    out->companyContactType = get(c, "companyContactType").toInt();
    return true;
}

void saveWindowStatus(vp::ManagedObjectContext *moc, const KTCMWindowState &s)
{
    // Only changed values are written, so a save of an unchanged window
    // leaves the records (and the change count) alone.
    auto put = [](vp::ManagedObject *o, const char *key, const QVariant &v) {
        // An invalid value differs from a valid one, so a key with no value yet is written even
        // when the new value is 0.
        if (get(o, key) != v)
            set(o, key, v);
    };
    if (vp::ManagedObject *l = listStatus(moc)) {
        put(l, "posX", s.frame.x());
        put(l, "posY", s.frame.y());
        put(l, "width", s.frame.width());
        put(l, "height", s.frame.height());
        put(l, "groupListViewWidth", s.groupListViewWidth);
        put(l, "selectedGroupID", s.selectedGroupID);
        put(l, "toolbarDisplayMode", s.toolbarDisplayMode);
        put(l, "toolbarSizeMode", s.toolbarSizeMode);
        put(l, "isToolbarVisible", s.isToolbarVisible);
    }
    // The window state supplies just these three card values; the heights, toolbar settings and
    // contact type keep what is stored.
    if (vp::ManagedObject *c = cardStatus(moc)) {
        put(c, "isWindowVisible", s.cardVisible);
        put(c, "isGroupViewCollapsed", s.groupViewCollapsed);
        put(c, "selectedAddressViewID", s.selectedAddressViewID);
    }
}

} // namespace KTCMWindowStatus
