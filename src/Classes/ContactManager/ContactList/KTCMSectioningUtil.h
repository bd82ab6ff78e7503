// What the section kinds and the organized lists share: the syllabary
// vocabulary (kana rows, index-strip groups and index letters), section
// identifiers, organization items and their values, and the sort orders of
// lists that mix organization items with contacts.
#pragma once

#include "KTCMListNode.h"

#include "Classes/SearchCore/KTCMFilterConf.h"
#include "Platform/Store/SortDescriptor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <vector>

class ContactXMLItem;

class KTCMSectioningUtil {
public:
    static constexpr qint64 NotFound = std::numeric_limits<qint64>::max();
    // The kana rows among the filters' syllabary types (0 to 9).
    static constexpr int SyllabaryRowCount = 10;

    // The tables below come from the filters' syllabary types.
    // The 74 characters of the syllabary preset: 48 hiragana, then A to Z.
    static const QString &syllabaryCharacters();
    // The ten kana rows ("あいうえおアイウエオ", ...) and their titles ("あ行", ...).
    static const QStringList &syllabaryRows();
    static const QStringList &syllabaryRowTitles();
    // The eighteen index-strip groups: the ten rows, then "ABC" ... "VWXYZ".
    static const QStringList &indexBarItemCharsArray();
    // The index letter of a text: the first character of the first group that
    // holds the text's first character (case and width ignored), else "＃".
    static QString indexLetterForString(const QString &text);
    // Position of an index letter among the eighteen, "＃" (and anything else) 18.
    static int indexLetterPosition(const QString &letter);
    // Row 0..9 of the first character (case ignored, width not), or NotFound.
    static qint64 syllabaryIndexForString(const QString &text);
    // "未設定" for an empty text, "その他" for no row, else the row title.
    static QString syllabaryIdentifierForString(const QString &text);

    // Section identifiers of modes 0..5; an empty text for other modes.
    static QString sectionIdentifierForMode(qint64 mode);
    // Mode 0..3 of the first four identifiers, NotFound for any other.
    static qint64 sectionModeForIdentifier(const QString &identifier);
    // Title of the section a contact falls in under an identifier (modes 0..3),
    // an empty null text for any other identifier.
    static QString sectionStringForIdentifier(const QString &identifier, ContactXMLItem *contact);
    // Makes the contacts' section-identifier keys answer through the above.
    static void installSectionResolver();

    // Values of an organization item over its members.
    static QString organizationPronunciationWithContacts(const std::vector<ContactXMLItem *> &contacts);
    static qint64 printStatusValueForKey(const QString &key, const std::vector<ContactXMLItem *> &contacts);
    static qint64 customIndexValueForKey(const QString &key, const std::vector<ContactXMLItem *> &contacts);
    // The six manual-order keys, by view type 0..5.
    static const QStringList &customIndexKeys();
    // Recomputes "printStatus" of each organization item from its members.
    static void synchronizeOrganizationPrintStatus(KTCMListNode &parent);

    // Organization items and loose contacts of the contacts (one item per
    // organization, contacts without one stand alone), sorted.
    static std::vector<std::unique_ptr<KTCMListNode>> organizedContacts(const std::vector<ContactXMLItem *> &contacts,
                                                                        const QList<vp::SortDescriptor> &descriptors);
    // The same with the organization filter's definition already read
    // (organizationFilterConf()), for callers that organize many groups.
    static std::vector<std::unique_ptr<KTCMListNode>>
    organizedContacts(const std::vector<ContactXMLItem *> &contacts, const QList<vp::SortDescriptor> &descriptors,
                      const std::optional<KTCMFilterConf> &organizationFilter);
    // The organization item of members that share one organization (named
    // so): its reading, print status and manual orders over them, the
    // members sorted by the descriptors for child contacts. A reading
    // already read over the same members is taken as it is.
    static std::unique_ptr<KTCMListNode> organizationItem(const QString &name, std::vector<ContactXMLItem *> members,
                                                          const QList<vp::SortDescriptor> &childDescriptors,
                                                          std::optional<QString> reading = std::nullopt);
    // The definition of the distinct-organization filter (13) read from the
    // definitions file; nullopt when the file does not define it.
    static std::optional<KTCMFilterConf> organizationFilterConf();
    // The contents of a list without sections.
    static std::vector<std::unique_ptr<KTCMListNode>>
    contentsWithoutSectionForOrganizes(bool organizes, const std::vector<ContactXMLItem *> &contacts,
                                       const QList<vp::SortDescriptor> &descriptors);

    // Sort orders of organized lists.
    static vp::SortDescriptor mixedNameSortDescriptor(bool ascending);
    static QList<vp::SortDescriptor> sortDescriptorsForOrganization(const QList<vp::SortDescriptor> &descriptors);
    static QList<vp::SortDescriptor> sortDescriptorsForChildContacts(const QList<vp::SortDescriptor> &descriptors);
    // The value a list item answers for a sort key: a contact its own value,
    // an organization item its reading for "lastNamePronunciation", its print
    // status and manual-order numbers, false for "checkMark", nothing else.
    static QVariant itemValueForKey(const KTCMListNode &node, const QString &key);
    // Stable sort of list items by the descriptors (values read once per item).
    static void sortNodes(std::vector<std::unique_ptr<KTCMListNode>> &nodes,
                          const QList<vp::SortDescriptor> &descriptors);
    static void sortContacts(std::vector<ContactXMLItem *> &contacts, const QList<vp::SortDescriptor> &descriptors);

    // The normalised reading an organization item files under in the
    // syllabary sections: full width, katakana, large kana, unvoiced,
    // without company-type words.
    static QString organizationReadingWithoutCompanyTitle(const QString &reading);
};
