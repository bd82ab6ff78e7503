// A design document's sender: the id of the sender its sender items print
// (the sender block and the sender postal code). The document owns one
// (KTDEDocument::sender()).
#pragma once
#include <QVariantList>

class KTDEDocument;
class KTDEObject;
class KTDESenderProtocol;

class KTDEDocumentSender {
public:
    explicit KTDEDocumentSender(KTDEDocument &document);
    KTDEDocumentSender(const KTDEDocumentSender &) = delete;
    KTDEDocumentSender &operator=(const KTDEDocumentSender &) = delete;

    qint64 senderID() const { return m_senderID; }
    void setSenderID(qint64 id) { m_senderID = id; }
    // Chooses the sender id from the stored item rows (in sequence order):
    // each row may hold "senderItems" and "senderPostCodeItems", lists of
    // stored sender rows with "senderID".
    void setingSenderID(const QVariantList &rows);
    bool checkSenderIdWithItemObjectHasSenderItem(const QVariantList &senderRows, bool *hasSenderItem);
    // The sender item's id becomes the design's and every sender item's
    // (those in groups too).
    void changeSenderID(KTDESenderProtocol *senderItem);
    void changeSenderIDInGroup(KTDEObject *group, qint64 senderID);
    // Whether the design holds a sender item (in a group too).
    bool hasSenderItem() const;

    // The user-defaults default sender ("KTDefaultSender", 0 when absent).
    static qint64 defaultSenderID();

private:
    KTDEDocument &m_document;
    qint64 m_senderID = 0;
};
