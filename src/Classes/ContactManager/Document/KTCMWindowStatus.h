// The layout of the address-book window kept in the book: one ListWindowStatus
// record (main window) and one CardWindowStatus record (card area), their
// defaults, and the plain layout records handed to the window.
#pragma once

#include <QRectF>

namespace vp {
class ManagedObject;
class ManagedObjectContext;
}

struct KTCMListWindowLayout {
    double originX = 0, originY = 0, width = 0, height = 0;
    bool hasOrigin = false; // posX and posY are stored
    qint64 selectedGroupID = 0;
    double groupListViewWidth = 0;
    int toolbarDisplayMode = 0, toolbarSizeMode = 0;
    bool isToolbarVisible = true;
};

struct KTCMCardWindowLayout {
    double originX = 0, originY = 0, width = 0, height = 0;
    double addressViewHeight = 0, infoViewHeight = 0;
    int selectedAddressViewID = 1;
    int selectedInfoViewID = 2;
    bool isWindowVisible = false;
    int toolbarDisplayMode = 0, toolbarSizeMode = 0, companyContactType = 0;
};

// What the window writes back on every save.
struct KTCMWindowState {
    QRectF frame;
    double groupListViewWidth = 215;
    qint64 selectedGroupID = 0;
    int toolbarDisplayMode = 0, toolbarSizeMode = 1;
    bool isToolbarVisible = true;
    bool cardVisible = false;
    bool groupViewCollapsed = false;
    int selectedAddressViewID = 1;
};

namespace KTCMWindowStatus {

// The first record of the entity, created when there is none.
vp::ManagedObject *listStatus(vp::ManagedObjectContext *moc, bool create = true);
vp::ManagedObject *cardStatus(vp::ManagedObjectContext *moc, bool create = true);

// Defaults where unset (card width always 560).
void setDefaultValues(vp::ManagedObjectContext *moc);
// After a migration: the list record's size and toolbar reset.
void initOldVersionWindowStatus(vp::ManagedObjectContext *moc);
// After a migration or an import: the card record's sizes reset.
void initCardWindowStatus(vp::ManagedObjectContext *moc);

bool loadListWindowStatus(vp::ManagedObjectContext *moc, KTCMListWindowLayout *layout);
bool loadCardWindowStatus(vp::ManagedObjectContext *moc, KTCMCardWindowLayout *layout);
void saveWindowStatus(vp::ManagedObjectContext *moc, const KTCMWindowState &state);

} // namespace KTCMWindowStatus
