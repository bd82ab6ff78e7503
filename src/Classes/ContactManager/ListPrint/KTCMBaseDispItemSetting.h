// The base of every display-item setting: the identifier vocabulary (tables
// by category, history tables, greeting identifiers per category and year),
// the ordered list of displayed items, the user's custom item names and the
// operations that turn identifier lists into item lists.
//
// Notifications (default centre, object = the setting):
//   "KTCMDisplayItemDidUpdate"   items were added, inserted, removed or moved
//   "KTCMDisplayItemDidReplace"  the whole list was replaced
//   "KTCMDispItemSelectedAvailableItemIndexDidChange"
#pragma once

#include "KTCMDispItem.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class KTCMAddressBook;
namespace vp {
class ManagedObject;
class ManagedObjectContext;
}

class KTCMBaseDispItemSetting {
public:
    explicit KTCMBaseDispItemSetting(KTCMAddressBook *book = nullptr);
    virtual ~KTCMBaseDispItemSetting() = default;
    KTCMBaseDispItemSetting(const KTCMBaseDispItemSetting &) = default;
    KTCMBaseDispItemSetting &operator=(const KTCMBaseDispItemSetting &) = default;

    // The address book whose greeting history and names the items use (not owned).
    KTCMAddressBook *addressBook() const { return m_book; }
    void setAddressBook(KTCMAddressBook *book) { m_book = book; }

    // Category tables (empty here; each setting supplies its own).
    virtual QStringList nameItemIdentifiers() const { return {}; }
    virtual QStringList addressItemIdentifiers() const { return {}; }
    virtual QStringList contactsItemIdentifiers() const { return {}; }
    virtual QStringList infoItemIdentifiers() const { return {}; }
    virtual QStringList historyCommonIdentifiers() const;
    static const QStringList &historyAppointmentSpecificIdentifiers();
    static const QStringList &historyCommunicationLogSpecificIdentifiers();
    static const QStringList &historyGiftSpecificIdentifiers();
    static const QStringList &historyInvitationSpecificIdentifiers();
    QStringList historyAppointmentIdentifiers() const;
    QStringList historyCommunicationLogIdentifiers() const;
    QStringList historyGiftIdentifiers() const;
    QStringList historyInvitationIdentifiers() const;

    // Kind tests: plain prefix tests.
    static bool isHistoryAppointmentIdentifier(const QString &identifier);
    static bool isHistoryCommunicationLogIdentifier(const QString &identifier);
    static bool isHistoryGiftIdentifier(const QString &identifier);
    static bool isHistoryGreetingIdentifier(const QString &identifier);
    static bool isHistoryInvitationIdentifier(const QString &identifier);
    static bool isAppendixInfIdentifier(const QString &identifier);

    // Greeting identifiers. The category part of a priority ("CardNY" ...
    // for 0..5, "Custom" n above 999 with n = priority - 999); none otherwise.
    static std::optional<QString> categoryTypeIdentifier(qint64 priorityForEditing);
    // Sent, received, sent memo and received memo templates of a category
    // (with "%@" for the year part); empty without a category part.
    static QStringList historyGreetingCategoryIdentifiers(const vp::ManagedObject *category);
    // The union of those over the categories of a store (only those shown
    // when visibleOnly), in category order without repeats.
    static QStringList greetingItemIdentifiersWithMoc(vp::ManagedObjectContext *context, bool visibleOnly);
    // The template with its year part: "+%02d" for year >= baseYear, else "-%02d".
    static QString historyGreetingIdentifierWithBaseIdentifier(const QString &templ, int baseYear, int year);
    // Sent templates then received templates: built-in, user categories,
    // built-in memos, user memos.
    QStringList historyGreetingIdentifiers() const;
    // Greeting items for `count` years from nowYear + 1 down: all sent
    // columns year by year, then all received columns.
    QList<KTCMDispItem> historyGreetingItems(int option, int count) const;
    int historyGreetingNumberOfYearsToShow() const;
    // The address book's greeting year (the current year when unset).
    int nowYear() const;

    // Items. Option 1 applies the custom names, 0 shows the default names.
    // None for greeting identifiers (they come from the greeting operations).
    std::optional<KTCMDispItem> dispItemFromIdentifier(const QString &identifier, int option = 1);
    QList<KTCMDispItem> itemsFromTable(const QStringList &identifiers, int option);
    QList<KTCMDispItem> dispAllItems();
    // The wanted identifiers that the setting's tables and the greeting
    // years shown hold, in the wanted order (repeats kept).
    QList<KTCMDispItem> dispItemsFromIdentifiers(const QStringList &identifiers);
    // The same over every greeting year that can be shown.
    QList<KTCMDispItem> dispItemsFromIdentifiersForUserPreset(const QStringList &identifiers);
    // The default name of an identifier: its localised text.
    QString originalNameForIdentifier(const QString &identifier) const;

    // Displayed items.
    QList<KTCMDispItem> displayItems() const { return m_displayItems; }
    QStringList displayItemIdentifiers() const;
    void addToDisplayItems(const QList<KTCMDispItem> &items);
    void insertIntoDisplayItems(const QList<KTCMDispItem> &items, qsizetype index);
    virtual void removeFromDisplayItems(const QList<KTCMDispItem> &items);
    void moveDisplayItems(const QList<KTCMDispItem> &items, qsizetype index);
    virtual void setDisplayItems(const QList<KTCMDispItem> &items);

    // Custom names.
    QMap<QString, QString> customName() const { return m_customNames; }
    void setCustomName(const QMap<QString, QString> &names) { m_customNames = names; }
    virtual void registerCustomNameWithIdentifier(const QString &name, const QString &identifier);
    virtual void removeCustomNameWithIdentifier(const QString &identifier);

    qint64 selectedAvailableItemIndex() const { return m_selectedAvailableItemIndex; }
    void setSelectedAvailableItemIndex(qint64 index);

protected:
    QList<KTCMDispItem> candidates(int greetingYears);
    QString greetingOriginalName(const QString &identifier) const;
    void postUpdate(const char *name);

    KTCMAddressBook *m_book = nullptr;
    QList<KTCMDispItem> m_displayItems;
    QMap<QString, QString> m_customNames;
    qint64 m_selectedAvailableItemIndex = 0;
};
