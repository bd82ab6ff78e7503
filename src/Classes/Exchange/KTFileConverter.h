// Reads the binary address books of earlier releases ("vArnoTD" files of
// versions 6 to 9 and A to E) into new contacts of an object context: the
// header and its version, the index with the display order, the sets and
// the record offsets, each record in its layout, then one contact per record
// and one tag group per set. Every length, count and offset taken from the
// file is checked against the file before it is used; a damaged record is
// passed over. A file whose index names one record twice or whose records
// run into each other, or whose sets and group names would take the book past
// its number of groups (KTCMGroupLimit.h), is refused before any contact is
// made. Files of versions D and E may carry a password whose cipher key is
// not known here: they are refused with a message.
#pragma once

#include "KTImportProgress.h"
#include "TblVarnoCnv.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class ContactXMLItem;
class GroupInfItem;
namespace vp {
class ManagedObjectContext;
}

class KTFileConverter {
public:
    enum class Layout { V6, V7, V8, V10, V11 };
    // One row of the version table.
    struct Version {
        char character;
        Layout layout;
        int headerSize;        // H: the signature and header body take H + 4 bytes
        int varnoVersion;
        int historyYearOffset; // of the big-endian 16-bit history year; 0 for none
        bool hasPassword;
    };
    // The version of a signature's last character, or null.
    static const Version *versionForCharacter(char character);
    static constexpr const char Signature[] = "vArnoTD";
    // True when the file starts with the signature of such a book.
    static bool isOldBinaryFile(const QString &path);
    // The classic type code of such a book that the first bytes of a file
    // show ("'vRDA'" for version A, "'vRD6'" for version 6), or empty: the
    // books had no file extension and are known by their signature.
    static QString classicTypeCode(const QByteArray &head);
    // The codes of every version this reader knows, in the version table's order.
    static QStringList classicTypeCodes();
    static QString classicTypeCodeOfFile(const QString &path);
    static constexpr int PasswordFieldOffset = 62232;

    // Limits beyond what the format needs, so a damaged file costs neither
    // memory nor time.
    static constexpr qint64 MaxFileBytes = qint64(512) * 1024 * 1024;
    static constexpr quint32 MaxPictureBytes = 32u * 1024 * 1024;
    static constexpr int MaxTextBytes = 4096; // a terminated text longer than this damages the record

    // A set of the index and the contacts of its members.
    struct SetInfo {
        QString SetName;
        QList<quint32> SetIndices;
        QList<ContactXMLItem *> ContactXMLList;
    };

    void SetManagedObjectContext(vp::ManagedObjectContext *context) { m_context = context; }
    // Added to an existing address book: its history year stays and the
    // file's history is moved to it.
    void setIsAppend(bool append) { m_isAppend = append; }
    void setIsInQuickStart(bool quickStart) { m_isInQuickStart = quickStart; }
    int varnoVersion() const { return m_varnoVersion; }
    void setVarnoVersion(int version) { m_varnoVersion = version; }

    // Reads the file; false with errorMessage() when it was not read. The
    // context is left unchanged unless the read succeeds.
    bool VarnoToContactInf(const QString &path);
    // The same over the file's bytes.
    bool VarnoToContactInfWithData(const QByteArray &file);
    const QString &errorMessage() const { return m_errorMessage; }
    // The contacts made by the last read, in reading order.
    const QList<ContactXMLItem *> &contacts() const { return m_contacts; }
    // Records of the index that could not be read and made no contact.
    int damagedRecordCount() const { return m_damagedRecords; }
    // Told after every batch of new contacts (KTImportProgress.h); answering
    // false stops the read: it answers false with cancelled() set and no
    // message, contacts() holding what was made, for the caller to take back.
    void setProgressHandler(KTImportProgressHandler handler) { m_progress = std::move(handler); }
    bool cancelled() const { return m_cancelled; }
    qint16 historyBaseYearInFile() const { return m_historyBaseYearInFile; }

    // Reads one record at the cursor's offset (see the .cpp) into rec.
    // Answers false when the record is damaged; *eof is set when its head or
    // marker is missing or the file ends after it. *end, when given, takes
    // the offset just past what a read record took.
    static bool readRecord(Layout layout, const QByteArray &file, qint64 offset, TblVarnoCnv &rec, bool *eof,
                           qint64 *end = nullptr);

    // The full name (or its reading) split into surname and given name.
    static void divideName(const QByteArray &fullName, TblVarnoCnv &rec);
    static void divideNamePron(const QByteArray &fullNamePron, TblVarnoCnv &rec);
    // The joint-name text of the older layouts into joint names, honorifics
    // and print flags.
    static void divideRenmei(const QByteArray &text, TblVarnoCnv &rec);

    // One new contact from a parsed record; null without a context.
    ContactXMLItem *VarnoDataToContactInf(const TblVarnoCnv &rec, int recNo);
    int GetContactXMLItemCount() const;
    // The groupID of the first tag group of that name, or -1.
    qint64 FindGroupByName(const QString &name) const;
    void importGroupsFromSetInfo(QList<SetInfo> &sets);

private:
    bool fail(const QString &message);
    // How many tags the records' group names would add: the names (as
    // stored in the file) that no tag of the book has yet.
    qint64 newRecordGroupCount(const QSet<QByteArray> &storedNames) const;
    // The tag named by a record: an existing tag of that name, else a new
    // one. During a read the contacts are noted and given their tags once the
    // records are read, all new tags in one pass.
    void assignRecordGroup(ContactXMLItem *contact, const QString &name);
    void assignRecordGroups();

    vp::ManagedObjectContext *m_context = nullptr;
    bool m_isAppend = false;
    bool m_isInQuickStart = false;
    int m_varnoVersion = 0;
    qint16 m_historyBaseYearInFile = 0;
    qint16 m_historyBaseYearInObj = 0;
    bool m_isToHistoryConvert = false;
    QString m_errorMessage;
    QList<ContactXMLItem *> m_contacts;
    int m_damagedRecords = 0;
    int m_contactCount = -1; // contacts in the context while a read runs
    KTImportProgressHandler m_progress;
    bool m_cancelled = false;
    QString m_fileName = QStringLiteral("住所録"); // the file read, for messages
    // During a read: the contacts waiting for the tag their record names.
    QList<QPair<ContactXMLItem *, QString>> m_pendingRecordGroups;
};
