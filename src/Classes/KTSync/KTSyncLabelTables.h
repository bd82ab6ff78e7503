// The class-level tables of the sync: the own slots' labels, locations and
// services translated to the desktop address book's labels and services and
// back, the display texts of change rows, an item's default location, and
// the two resource tables (the prefecture list the address split searches
// and the profile URLs of social accounts). Locations: 0 home, 1 office,
// 2 other. The sync item derives from it, so the tables are also named
// through the item.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class ContactXMLItem;
namespace vp::contacts {
struct Person;
}

class KTSyncLabelTables {
public:
    // Loads the resource tables and builds the own-to-Contacts phone maps,
    // once per process (every operation below makes sure it ran).
    static void initialize();
    // Releases the resource tables and the own-to-Contacts maps (at quit).
    static void freeSynchroLabel();

    // "prefectures.plist": prefecture names in search order; empty when the
    // file is missing or not a list of texts.
    static QStringList prefectures();
    // "SocialURL.plist": social service -> profile URL; empty when missing.
    static QVariantMap socialURLs();
    // The profile URL for a social service added to Contacts ("%@" without one).
    static QString socialURLForService(const QString &service);

    // The item's default location: the contact's location when there is one,
    // else 1 for a person shown as a company and 0 for anyone else.
    static int defaultPrintTargetIndex(const ContactXMLItem *contact, const vp::contacts::Person *person);

    static QString abPhonelabelFromVarnoPhoneLabel(const QString &label, int location);
    // The own label of a Contacts phone label; sets location when one of the
    // three maps holds the label, else leaves it as the caller set it.
    static QString varnoPhoneLabelFromABPhoneLabel(const QString &label, int &location);
    static void ensureInitPhoneLabelDict();
    static QString abPhoneLabelToDisplayLabel(const QString &label);
    static QString addressBookLabelToDisplayString(const QString &label);
    static QString addressBookURLLabelToDisplayString(const QString &label);
    static QString addressBookEMailLabelToDisplayString(const QString &label);
    static QString addressbookEMailLabelToVarnoLabel(const QString &label);
    static QString addressbookUrlLabelToVarnoLabel(const QString &label);
    static QString varnoDisplayString(const QString &label, int location);
    static QString addressBookDisplayString(const QString &label, int location);
    static QString abIMServiceIDFromVarnoImLabel(const QString &label);
    static QString varnoImLabelFromABImServiceID(const QString &service);
    static QString vrSocialLabelFromABServiceID(const QString &service);
    static QString abServiceIDFromVarnoSocialLabel(const QString &label);

protected:
    KTSyncLabelTables() = default;
    ~KTSyncLabelTables() = default;
};
