// Questions about the senders of a selection of contacts: whether anything
// is selected, whether the contacts have senders of their own, and which
// sender stands for the whole selection (-1 the blank sender, -999 several).
#pragma once

#include <QList>

#include <functional>
#include <memory>

class ContactXMLItem;

class KTCMContactXMLItemList {
public:
    // The selection is read from the source each time a question is asked
    // (the contacts array controller's selected objects).
    using SelectionSource = std::function<QList<ContactXMLItem *>()>;
    static constexpr qint64 BlankSender = -1;
    static constexpr qint64 MultipleSenders = -999;

    KTCMContactXMLItemList() = default;
    explicit KTCMContactXMLItemList(SelectionSource source) : m_source(std::move(source)) {}
    static std::shared_ptr<KTCMContactXMLItemList> contactXMLItemList(SelectionSource source)
    {
        return std::make_shared<KTCMContactXMLItemList>(std::move(source));
    }
    virtual ~KTCMContactXMLItemList() = default;

    virtual QList<ContactXMLItem *> selectedItems() const;
    bool hasSelectedItem() const;
    QList<ContactXMLItem *> selectedItemsWithoutBlankSender() const;
    bool isSelectedItemsContainsBlankSender() const;
    bool isSelectedItemsSenderAllBlank() const;
    bool isSelectedItemsContainsMultipleSender() const;
    qint64 representativeSender() const;
    qint64 representativeSenderForDesignObject() const;
    static qint64 representativeSenderForDesignObject(const ContactXMLItem *contact);

private:
    SelectionSource m_source;
};

// The same questions for a fixed list of contacts.
class KTCMLazyContactXMLItemList : public KTCMContactXMLItemList {
public:
    explicit KTCMLazyContactXMLItemList(QList<ContactXMLItem *> contacts = {}) : m_contacts(std::move(contacts)) {}
    QList<ContactXMLItem *> selectedItems() const override { return m_contacts; }
    QList<ContactXMLItem *> contacts() const { return m_contacts; }
    void setContacts(const QList<ContactXMLItem *> &contacts) { m_contacts = contacts; }

private:
    QList<ContactXMLItem *> m_contacts;
};
