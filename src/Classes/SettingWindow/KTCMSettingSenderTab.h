// The sender tab of the settings window: the list of senders ("KTSenders")
// with their labels and the default mark ("KTDefaultSender"), and the form
// of the selected sender. Edits go to working copies; store() writes them
// when the window closes.
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>

class KTCMSenderListModel;
class LUDic;
class QLineEdit;
class QComboBox;
class QMenu;
class QPushButton;
class QScrollArea;
class QTableView;
class QWidget;

class KTCMSettingSenderTab : public QObject {
    Q_OBJECT
public:
    // The page is made as a child of parent; the senders are read from the
    // standard user defaults (the roots must be present).
    explicit KTCMSettingSenderTab(QWidget *parent);

    QWidget *page() const { return m_page; }
    QWidget *firstField() const;

    // The sender keys of the form, every key but "name", in form order.
    static const QStringList &fieldKeys();
    // The longest text a field accepts (user-visible characters).
    static int maxLengthForKey(const QString &key);
    // A label as the list takes it: at most 6 UTF-16 code units, cut before
    // a character that would not fit whole; "" keeps the old label (null).
    static QString labelFromEdit(const QString &text);

    QLineEdit *field(const QString &key) const;
    QTableView *senderList() const { return m_list; }
    KTCMSenderListModel *senderListModel() const { return m_listModel; }
    QPushButton *defaultButton() const { return m_defaultButton; }
    QComboBox *listPopUp(const QString &key) const;

    int selectedSender() const;
    int defaultSender() const;
    // Selects the row and shows that sender; an index outside the list
    // (-1 from a pop-up without selection) shows the default sender.
    void showSenderAndSenderList(int index);
    // Makes the row the default; a negative row counts as 0.
    void clickDefaultSender(int row);
    // Fills the pick-list pop-ups from the stored input lists.
    void setupPopUpButtons();
    void hiddenDicButtons();

    // The postal-code look-ups.
    void setZipDic(LUDic *dic) { m_zipDic = dic; }
    void clickAddressToPostCode();
    void clickPostCodeToAddress();
    void postCodeTextFiledAction();
    void setCloseSenderView(bool closed) { m_closeSenderView = closed; }

    // saveDefaultSender, saveSender and saveSenderName, in that order.
    void store();

private:
    void buildForm(QWidget *formParent);
    void showSender(int index);
    void saveTempSender();
    void showListContextMenu(const QPoint &pos);
    void showFieldContextMenu(QLineEdit *field, const QPoint &pos);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *m_page = nullptr;
    QTableView *m_list = nullptr;
    KTCMSenderListModel *m_listModel = nullptr;
    QScrollArea *m_senderView = nullptr;
    QPushButton *m_defaultButton = nullptr;
    QList<QLineEdit *> m_fields;
    QList<QPushButton *> m_dicButtons;
    QList<QComboBox *> m_listPopUps;
    QVariantList m_tempSenders;
    int m_shownRow = -1;
    bool m_reloading = false;
    bool m_closeSenderView = false;
    int m_inputPostCodeCount = 0;
    QString m_beforeEditPostCode;
    LUDic *m_zipDic = nullptr;
};
