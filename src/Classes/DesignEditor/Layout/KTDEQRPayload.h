// What a QR code item encodes: the sender's card fields (name, reading,
// phones, mail addresses, memo) and the bookmark fields (subject, URL), and
// the text made of them: a contact card ("MECARD:"), the memory format
// ("MEMORY:"), both, or a bookmark ("MEBKM:"). Each field is cut at its
// limit on a character boundary; control characters become spaces so that a
// value cannot add fields of its own. A plain value; the item keeps one and
// makes its changes undoable.
#pragma once
#include <QString>

class KTDEQRPayload {
public:
    enum Field {
        SenderName,
        SenderNamePronunciation,
        Phone1,
        Phone2,
        Phone3,
        PhoneAV,
        EMail1,
        EMail2,
        EMail3,
        AddressMemo,
        BookMarksubject,
        Url,
        TextMemo,
        FieldCount
    };
    // The field's key in the stored form ("SenderName"), its key-value name
    // ("senderName") and the name of its undo step (empty for none).
    static const char *storedKey(Field f);
    static const char *propertyName(Field f);
    static const char *undoName(Field f);

    QString field(Field f) const { return m_fields[f]; }
    void setField(Field f, const QString &value) { m_fields[f] = value; }
    // Whether the two encode alike: the same value in every field.
    bool hasFieldsOf(const KTDEQRPayload &other) const
    {
        for (int f = 0; f < FieldCount; ++f)
            if (m_fields[f] != other.m_fields[f])
                return false;
        return true;
    }

    // The text for the carrier (0 card, 1 memory, 2 both, by the view
    // index), the code type (0 card, 1 bookmark); empty when nothing is set
    // or the combination has no text.
    QString encodedDataString(qint64 carrier, qint64 codeType, qint64 viewIndex) const;

    // Kept for key-value access only; not encoded.
    QString mailTo, mailSubject, mailBody;

private:
    QString m_fields[FieldCount];
};
