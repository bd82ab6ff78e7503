// The contact payload of the pasteboard type "ContactXMLItemType": one
// 23-element entry per contact (attributes, joint names, the fifteen slot
// objects, the source's year, file identifier, cut flag, identity hash and
// history), encoded as a keyed archive. Reading is strict: the archive is
// decoded with the property-list classes only, within size and count
// limits; entries must have their shape and known keys their value kinds.
// Unknown keys are dropped.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>

class ContactXML;
class ContactXMLItem;

namespace KTCMPasteboardTypes {
inline constexpr const char *ContactXMLItemType = "ContactXMLItemType";
inline constexpr const char *ContactXMLIndexType = "ContactXMLIndexType";
inline constexpr const char *PromisedFilesType = "NSPromisedFilePboardType";
} // namespace KTCMPasteboardTypes

struct KTCMContactPayloadEntry {
    QVariantMap attributes;  // known keys only; a null marker read as an invalid QVariant
    QVariantMap jointNames;
    std::array<QVariantMap, 15> slotValues;
    QVariant nowYear;
    QString fileId;
    bool withCut = false;
    quint64 originalHash = 0;
    QVariantMap history;
};

class KTCMContactPayload {
public:
    static constexpr int MaxEntries = 65535;
    static constexpr qsizetype MaxBytes = 512LL * 1024 * 1024;
    static constexpr qsizetype MaxTextLength = 100000;
    static constexpr qsizetype MaxDataBytes = 32LL * 1024 * 1024;

    // The 72 attribute keys, the 100 joint-name keys.
    static const QStringList &attributeKeys();
    static const QStringList &jointNameKeys();
    // The fifteen slot relationships in payload order ("homePhoneItems" ... "etcSocialItems"),
    // their entities, and the keys of the slot object at a position 0..14.
    static const QStringList &slotRelationships();
    static QString slotEntity(int position);
    static QStringList slotKeys(int position);

    // The payload of the contacts.
    static vp::Result<QByteArray> encode(const QList<ContactXMLItem *> &contacts, bool cut, const ContactXML *root,
                                         const QString &fileID);
    static QVariantList entryForContact(const ContactXMLItem *contact, bool cut, const QVariant &nowYear,
                                        const QString &fileID);
    // The entries of a payload; a clear error for anything else.
    static vp::Result<QList<KTCMContactPayloadEntry>> decode(const QByteArray &data);
};
