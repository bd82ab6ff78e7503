// The detail popover of one joint name: the name again, its reading, the
// honorific and the birth date, with the age, zodiac sign and year animal the
// date gives. It writes nothing itself: every edit goes to its delegate (the
// joint-names editor) with the slot number.
#pragma once

#include <QWidget>

class JointNameItem;
class KTCMTextField;
class QComboBox;
class QLabel;

class KTCMJointNameDetailPopOverViewDelegate {
public:
    virtual ~KTCMJointNameDetailPopOverViewDelegate() = default;
    virtual void updateNameWithIndex(KTCMTextField *field, int slot) = 0;
    virtual void updateKanaWithIndex(KTCMTextField *field, int slot) = 0;
    virtual void updateHonorificNameWithIndex(KTCMTextField *field, int slot) = 0;
    // The field's text: a date, empty (none) or unreadable (refused by the delegate).
    virtual void updateDateOfBirthWithIndex(KTCMTextField *field, int slot) = 0;
};

class KTCMJointNameDetailPopOverViewController : public QWidget {
    Q_OBJECT
public:
    KTCMJointNameDetailPopOverViewController(JointNameItem *item, int slot, QWidget *parent = nullptr);

    void setDelegate(KTCMJointNameDetailPopOverViewDelegate *delegate) { m_delegate = delegate; }
    int index() const { return m_index; }
    // Fills the fields from the item (also after a refresh while it is open).
    void setupFieldValue();
    // Age, zodiac sign and year animal of a birth date; the sign alone for a
    // birthday without a year.
    void synchronizeWithDateOfBirth(const QDateTime &date);
    // The birth-date field reads and shows dates in this form.
    static QDateTime dateFromText(const QString &text, bool *ok);
    static QString textFromDate(const QDateTime &date);

    KTCMTextField *nameField() const { return m_name; }
    KTCMTextField *kanaField() const { return m_kana; }
    QComboBox *honorificComboBox() const { return m_honorific; }
    KTCMTextField *dateOfBirthField() const { return m_dateOfBirth; }
    QLabel *ageField() const { return m_age; }
    QLabel *constellationField() const { return m_constellation; }
    QLabel *etoField() const { return m_eto; }

private:
    JointNameItem *m_item;
    int m_index;
    KTCMJointNameDetailPopOverViewDelegate *m_delegate = nullptr;
    KTCMTextField *m_name, *m_kana, *m_dateOfBirth;
    QComboBox *m_honorific;
    QLabel *m_age, *m_constellation, *m_eto;
};
