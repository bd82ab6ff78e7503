// The address editor of one location tab of the card (home, office, other):
// postal code, special-number flag and three address lines of the selected
// contacts, with the postal look-ups both ways over the postal dictionary.
// The three location editors only name their attributes.
#pragma once

#include "KTCMAbstractCardPanelViewController.h"

class KTCMContactItemList;
class KTCMTextField;
class LUDic;
class QCheckBox;
class QPushButton;

class KTCMAddressViewController : public KTCMAbstractCardPanelViewController {
    Q_OBJECT
public:
    explicit KTCMAddressViewController(QWidget *parent = nullptr);

    // The location's attribute names.
    virtual QString postCodeKey() const { return QString(); }
    virtual QString addressLine1Key() const { return QString(); }
    virtual QString addressLine2Key() const { return QString(); }
    virtual QString addressLine3Key() const { return QString(); }
    virtual QString specialNumKey() const { return QString(); }
    virtual QString defaultPrintTargetLocationStr() const { return QString(); }
    // The prefix of the location's item relationships ("home" → "homePhoneItems").
    virtual QString locationPrefix() const { return QString(); }
    // 0 home, 1 office, 2 other: the contact's lists of shown item kinds.
    virtual int locationIndex() const { return 0; }

    // The postal dictionary the look-ups use (the program's interface instance).
    static void setPostalDictionary(LUDic *dic);

    void initView() override;
    void setupFormatters() override;
    void synchronizeViews() override;
    int defaultViewHeight() const override { return 265; }
    bool isTextFieldIsApplyKeyScriptRoman(QWidget *field) const override;

    void synchronizePostCode();
    void synchronizeSpecialNum();
    void synchronizeAddress1();
    void synchronizeAddress2();
    void synchronizeAddress3();

    // Edits written back.
    void updatePostCode();
    void updateAddress(int line);
    void updateSpecialNum();

    // The look-ups: code to address with the candidate panel (also run when a
    // typed code is committed, with "AutoPostCode" on), address to code.
    void performPostCodeToAddress();
    void performPostCodeToAddressAutoLaunch();
    void performAddressToPostCode();
    bool validatePerformAddressToPostCode() const;
    bool validatePerformPostCodeToAddress() const;
    // Shows the address in the desktop's map handler.
    void performOpenMap();
    bool isDefaultAddress() const;

    // The lists of contact items: shown kinds in the contact's order; a kind
    // is added from the add menu and hidden when its last row goes.
    KTCMContactItemList *itemList(const QString &kind) const;
    // The shown list that holds the control, or null.
    KTCMContactItemList *itemListContaining(const QWidget *control) const;
    QStringList displayAddressItemList() const;
    void addDisplayAddressItem(const QString &kind);
    void synchronizeContactItems();

    KTCMTextField *postCodeField() const { return m_postCode; }
    KTCMTextField *addressField(int line) const { return m_address[line - 1]; }
    QCheckBox *specialNumBox() const { return m_specialNum; }

private:
    QString joinedAddress() const;

    KTCMTextField *m_postCode = nullptr;
    KTCMTextField *m_address[3] = {};
    QCheckBox *m_specialNum = nullptr;
    QPushButton *m_openMap = nullptr;
    QPushButton *m_performDic = nullptr;
    QPushButton *m_addContactItem = nullptr;
    QList<KTCMContactItemList *> m_itemLists;
    QStringList m_layoutKinds;   // the kinds the tab is laid out for, in order
    bool m_laidOut = false;
    bool m_isZipDlgShowing = false;
};

class KTCMHomeAddressViewController : public KTCMAddressViewController {
    Q_OBJECT
public:
    using KTCMAddressViewController::KTCMAddressViewController;
    QString postCodeKey() const override { return QStringLiteral("homePostCode"); }
    QString addressLine1Key() const override { return QStringLiteral("homeAddressLine1"); }
    QString addressLine2Key() const override { return QStringLiteral("homeAddressLine2"); }
    QString addressLine3Key() const override { return QStringLiteral("homeAddressLine3"); }
    QString specialNumKey() const override { return QStringLiteral("homeSpecialNum"); }
    QString defaultPrintTargetLocationStr() const override { return QStringLiteral("自宅"); }
    QString locationPrefix() const override { return QStringLiteral("home"); }
    int locationIndex() const override { return 0; }
};

class KTCMOfficeAddressViewController : public KTCMAddressViewController {
    Q_OBJECT
public:
    using KTCMAddressViewController::KTCMAddressViewController;
    QString postCodeKey() const override { return QStringLiteral("officePostCode"); }
    QString addressLine1Key() const override { return QStringLiteral("officeAddressLine1"); }
    QString addressLine2Key() const override { return QStringLiteral("officeAddressLine2"); }
    QString addressLine3Key() const override { return QStringLiteral("officeAddressLine3"); }
    QString specialNumKey() const override { return QStringLiteral("officeSpecialNum"); }
    QString defaultPrintTargetLocationStr() const override { return QStringLiteral("会社"); }
    QString locationPrefix() const override { return QStringLiteral("office"); }
    int locationIndex() const override { return 1; }
};

class KTCMEtcAddressViewController : public KTCMAddressViewController {
    Q_OBJECT
public:
    using KTCMAddressViewController::KTCMAddressViewController;
    QString postCodeKey() const override { return QStringLiteral("etcPostCode"); }
    QString addressLine1Key() const override { return QStringLiteral("etcAddressLine1"); }
    QString addressLine2Key() const override { return QStringLiteral("etcAddressLine2"); }
    QString addressLine3Key() const override { return QStringLiteral("etcAddressLine3"); }
    QString specialNumKey() const override { return QStringLiteral("etcSpecialNum"); }
    QString defaultPrintTargetLocationStr() const override { return QStringLiteral("その他"); }
    QString locationPrefix() const override { return QStringLiteral("etc"); }
    int locationIndex() const override { return 2; }
};
