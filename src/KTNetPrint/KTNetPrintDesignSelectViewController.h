// The back-side design step of an order with addresses: the user picks the
// design printed on the picture side of the cards (an open design, a recent
// file, any other file, or none), with a quick look of an open design. The
// lists come from the data source and every request goes to the delegate;
// the main program reports an opened file back (openDesignFileProc,
// errorOpenDesign). Next and Cancel go to the window.
#pragma once

#include "KTNetPrint/KTNPStepView.h"
#include "KTNetPrint/KTNetPrintDesignSelectPopupData.h"

#include <QImage>
#include <QList>

#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QStandardItem;
class QStandardItemModel;

class KTNetPrintDesignSelectViewControllerDataSouerce {
public:
    virtual ~KTNetPrintDesignSelectViewControllerDataSouerce() = default;
    virtual QList<KTNetPrintDesignSelectPopupData> openingDesigns() = 0;
    virtual QList<KTNetPrintDesignSelectPopupData> recentOpenDesigns() = 0;
};

class KTNetPrintDesignSelectViewControllerDelegate {
public:
    virtual ~KTNetPrintDesignSelectViewControllerDelegate() = default;
    virtual void selectedRecentDesignType(const QString &path) = 0;
    virtual void selectedOtherDesignType() = 0;
    virtual QImage designWindowQuickLook(QObject *designWindowController) = 0;
};

class KTNetPrintDesignSelectViewController : public KTNPStepView {
    Q_OBJECT
public:
    // Tags of the pop-up's items.
    enum Tag { OpenDesign = 0, RecentDesign = 1, OtherDesign = 2, SectionLabel = 3, NoSelect = 4, NotPrintBack = 5 };

    explicit KTNetPrintDesignSelectViewController(QWidget *parent = nullptr);

    KTNetPrintDesignSelectViewControllerDelegate *delegate = nullptr;     // not owned
    KTNetPrintDesignSelectViewControllerDataSouerce *datasource = nullptr; // not owned

    // From the main program: an opened design was accepted (an entry) or
    // opening ended without one (nullopt).
    void openDesignFileProc(const std::optional<KTNetPrintDesignSelectPopupData> &data);
    void errorOpenDesign();
    // The design window of the chosen open design; none otherwise.
    QObject *selectDesignWindoContoller() const;

    void startProgress();
    void stopProgress();

    QComboBox *designSelectPopupButton() const { return m_popup; }
    QLabel *quickLookImage() const { return m_quickLook; }
    QPushButton *nextButtonOfStep() const { return nextButton(); }
    qint64 lastTimeSelectItemTag() const { return m_lastTimeSelectItemTag; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setupDesignPopUp();
    void addItem(const QString &title, int tag, int entry = -1);
    void addSectionLabel(const QString &title);
    void addSeparator();
    int tagAt(int row) const;
    const KTNetPrintDesignSelectPopupData *entryAt(int row) const;
    void didSelectPopUpMenu();
    void selectedOpenDesign(const KTNetPrintDesignSelectPopupData &data);
    void selectLastTimeItem();
    bool selectDataItem(const KTNetPrintDesignSelectPopupData &data, int tag);
    bool checkContainMenuItemWithData(const KTNetPrintDesignSelectPopupData &data) const;
    void fetchLists();
    quint64 serialAt(int row) const;

    QComboBox *m_popup = nullptr;
    QStandardItemModel *m_model = nullptr;
    QLabel *m_quickLook = nullptr;
    QProgressBar *m_progressIndicator = nullptr;
    QList<KTNetPrintDesignSelectPopupData> m_openDesingData, m_recentDesignData;
    QList<KTNetPrintDesignSelectPopupData> m_entries; // the items' represented objects
    quint64 m_lastTimeSelectPopupItem = 0;             // the item's serial; 0 none
    quint64 m_nextSerial = 1;
    QPointer<QObject> m_designWindowController;
    std::optional<KTNetPrintDesignSelectPopupData> m_lastSelectOpenData;
    qint64 m_lastTimeSelectItemTag = NoSelect;
    bool m_isFirstSetUp = false;
};
