// The base of every editor of the contact card: the document and the card
// panel it belongs to, the selection, the hooks the card panel calls, and the
// helpers that show one or several contacts in a control ("MultipleValue"
// and "NotSelected" states, writes only of values that changed).
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class ContactXML;
class ContactXMLItem;
class KTCMAddressBook;
class KTCMAutoRubyTextView;
class KTCMCardPanelController;
class KTCMTextField;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;

class KTCMAbstractCardPanelViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTCMAbstractCardPanelViewController(QWidget *parent = nullptr);

    KTCMAddressBook *currentDoc() const { return m_doc; }
    virtual void setCurrentDoc(KTCMAddressBook *doc) { m_doc = doc; }
    KTCMCardPanelController *cardPanelController() const { return m_card; }
    void setCardPanelController(KTCMCardPanelController *card) { m_card = card; }

    // Hooks.
    virtual void initView();
    virtual void setupFormatters() {}
    virtual void setupPopButtons() {}
    virtual void synchronizeViews() {}
    virtual int defaultViewHeight() const { return 246; }
    virtual bool isTextFieldIsApplyKeyScriptRoman(QWidget *field) const
    {
        (void)field;
        return false;
    }

    QList<ContactXMLItem *> selectedItems() const;
    ContactXMLItem *selectedItem() const;
    ContactXML *contactXML() const;

    // The display title of a contact attribute (the book's own name wins).
    QString itemName(const QString &identifier) const;

    // Controls for one or several contacts.
    static void setMaxLength(QLineEdit *field, int maxLength);
    static void synchronizeWithStringValue(QLineEdit *field, const QString &text);
    static bool hasSameStringValue(const QList<ContactXMLItem *> &contacts, const QString &key);
    static bool hasSameNumberValue(const QList<ContactXMLItem *> &contacts, const QString &key);
    // With no contacts: "NotSelected" placeholder, empty and disabled; true.
    static bool disabledTextFieldIfEmptyItems(QLineEdit *field, const QList<ContactXMLItem *> &contacts);
    static bool disabledCheckButtonIfEmptyItems(QCheckBox *box, const QList<ContactXMLItem *> &contacts);
    // Whether an edit of the field may write: not without a selection, and not
    // for a field that shows "MultipleValue", is empty and was never edited.
    bool isValueUpdatable(const KTCMTextField *field) const;
    // At most 250 user-visible characters.
    static QString sizingAppendixString(const QString &text);

    // Shows the stored text of key in the field: the common value, or the
    // "MultipleValue" placeholder with an empty field; the title of the key as
    // the placeholder otherwise.
    void synchronizeTextField(QLineEdit *field, const QString &key);
    // Writes the field's text into every selected contact whose stored value
    // differs (none and empty count as equal; the empty text is stored as none
    // unless storeEmpty); then shows the field again.
    void updateTextField(KTCMTextField *field, const QString &key, bool storeEmpty = false);
    // The same for a 0/1 flag: the common state, or the mixed state when the
    // selected contacts differ; a click gives every contact the new state.
    void synchronizeCheckBox(QCheckBox *box, const QString &key);
    void updateCheckBox(QCheckBox *box, const QString &key);

    // After a name was written: when the first contact's reading is empty,
    // the reading the field editor captured for the control (cut to what the
    // reading holds) goes into every contact, in the same undo step; the
    // readings an erasure cleared are restored by that step's undo.
    void applyAutoRubyForObject(KTCMAutoRubyTextView *fieldEditor, QLineEdit *control,
                                const QList<ContactXMLItem *> &contacts, const QString &nameKey,
                                const QString &rubyKey);

private:
    KTCMAddressBook *m_doc = nullptr;
    KTCMCardPanelController *m_card = nullptr;
};
