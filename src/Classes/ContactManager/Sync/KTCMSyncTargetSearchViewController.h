// The wizard's manual pairing step: when a name (or an organization) is
// shared by more than one record, one own contact and one person of the
// desktop's address book are shown side by side, and the user chooses on the
// side with several candidates which one belongs to the other, or that none
// does. Each choice files a sync item; when one side's candidates are used
// up the driver goes on pairing.
#pragma once

#include "Classes/KTSync/KTSyncAddressBook.h"

#include <QPair>
#include <QWidget>

class ContactXMLItem;
class KTCMSyncAddressBookWindowController;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class KTCMSyncTargetSearchViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTCMSyncTargetSearchViewController(KTCMSyncAddressBookWindowController *window);

    void setIsCompanyMode(bool on) { m_isCompanyMode = on; }
    bool isCompanyMode() const { return m_isCompanyMode; }
    void setUpTargetList(const QList<ContactXMLItem *> &vrTarget, const QList<KTABPersonPtr> &abTarget);
    // Fills the step from the current lists.
    void startTargetSearch();

    void clickGoNextButton();
    void clickCancelButton();
    void vrPopUpChanged();
    void abPopUpChanged();

    // The rows of each side's table: (label, value).
    const QList<QPair<QString, QString>> &vrInfo() const { return m_vrInfo; }
    const QList<QPair<QString, QString>> &abInfo() const { return m_abInfo; }
    const QList<ContactXMLItem *> &targetVrList() const { return m_targetVrList; }
    const QList<KTABPersonPtr> &targetAbList() const { return m_targetAbList; }

    QComboBox *vrPopUp() const { return m_vr.popUp; }
    QComboBox *abPopUp() const { return m_ab.popUp; }
    QLabel *vrTitle() const { return m_vr.title; }
    QLabel *abTitle() const { return m_ab.title; }
    QLabel *vrReading() const { return m_vr.reading; }
    QLabel *abReading() const { return m_ab.reading; }
    QPushButton *goNextButton() const { return m_goNext; }
    QPushButton *cancelButton() const { return m_cancel; }

    // A birth date as the rows show it: "MM/dd" when its year marks an
    // omitted year (1604, or 1605), else "yyyy/MM/dd".
    static QString birthDateText(const QDate &date);

private:
    struct Side {
        QLabel *picture = nullptr;
        QLabel *title = nullptr;
        QComboBox *popUp = nullptr;
        QLabel *name = nullptr;
        QLabel *reading = nullptr;
        QLabel *date = nullptr;
        QTableWidget *table = nullptr;
    };
    Side makeSide(const QString &prefix, const QString &caption);
    void fillPopUp(QComboBox *popUp, const QStringList &titles);
    QString vrTitleOf(const ContactXMLItem *contact) const;
    QString abTitleOf(const KTABPerson *person) const;
    void fillVrPane(ContactXMLItem *contact);
    void fillAbPane(const KTABPerson *person);
    static void fillTable(QTableWidget *table, const QList<QPair<QString, QString>> &rows);

    KTCMSyncAddressBookWindowController *m_window;
    QList<ContactXMLItem *> m_targetVrList;
    QList<KTABPersonPtr> m_targetAbList;
    QList<QPair<QString, QString>> m_vrInfo, m_abInfo;
    bool m_isCompanyMode = false;
    Side m_vr, m_ab;
    QPushButton *m_goNext = nullptr;
    QPushButton *m_cancel = nullptr;
};
