// A design window's right column and format strip: the control view with
// the paper and print controls, the settings area that shows one view at a
// time (the document's paper or label settings, the inspector of the
// selection, or nothing), the quick-help button, and the strip above the
// canvas with the selection's size, position and angle.
//
// It is the host the settings views and inspectors talk to.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDESettingViewHost.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class KTDEDesignWindowController;
class KTDEDocument;
class KTDEFormatViewController;
class KTDEObject;
class KTDESegmentedControl;
class KTDESettingViewControllerFactory;
class QAbstractButton;
class QScrollArea;
class QWidget;

class KTDEDesignWindowSettings : public QObject, public KTDESettingViewHost {
    Q_OBJECT
public:
    explicit KTDEDesignWindowSettings(KTDEDesignWindowController &window);
    ~KTDEDesignWindowSettings() override;

    // The column goes into parent's horizontal layout.
    void buildSettingsColumn(QWidget *parent);
    QWidget *buildFormatBar(QWidget *parent);
    // The bound contacts changed: the sender box and the shown inspector follow.
    void updateFormatBar();

    QScrollArea *settingScrollView() const;
    QWidget *settingViewController() const { return m_settingViewController; }
    void prv_changeSettingViewWithDocument(KTDEDocument *document);
    void prv_changeSettingViewWithItems(const QList<KTDEObject *> &items);
    void prv_setSettingView(QWidget *view);
    // Widens the column to show the pane whole where the window allows it;
    // a pane wider than that scrolls sideways.
    void prv_fitSettingColumnToView(QWidget *view);
    void removeSettingViewIfNeed();
    // The two controls in use: the paper control (0 paper settings, 1 page
    // setup) and the print control (0 print one, 1 print, 2 order prints),
    // in their card or label-sheet variant.
    KTDESegmentedControl *paperControl() const;
    KTDESegmentedControl *printControl() const;
    QAbstractButton *quickHelpButton() const;
    KTDEFormatViewController *formatViewController() const;
    void controllViewButtonClicked(KTDESegmentedControl *control);
    void updateQuickBtnEnableForVersionBrowser();

    // What the settings views ask of the window. A paper or label settings
    // change ends the temporary modes and shows the document's settings again.
    void changePaperSize() override;
    void changeMultiLayoutSetting() override;
    void updateEnablePrintSegmentedControl() override;
    void setPaperType(const QString &paperType) override;
    void setDoScroll(bool on) override;
    bool validateDesignCommand(const QString &command, int tag) override;
    void performDesignCommand(const QString &command, int tag) override;
    std::shared_ptr<KTCMContactXMLItemList> selectedContactList() override;
    bool isOpenContactList() override;
    void changeIndividualSender() override;
    void createMask(int toolbarItemIdentifier) override;
    void removeMask() override;
    void selectMaskTabInInspector(bool maskWasSet) override;
    void resizeImageForReplaceMask(KTDEImage &picture, const QRectF &oldImageRect) override;
    void showBoilerPlatePicker(QWidget *view, KTDEBoilerPlateDelegate *delegate, QPointer<QWidget> &popover) override;

private:
    KTDESegmentedControl *newSegmentedControl(QWidget *parent, const QStringList &titles, const char *name);

    KTDEDesignWindowController &m_window;
    // Children of the window, which a close deletes before this helper.
    QPointer<QScrollArea> m_settingScrollView;
    std::unique_ptr<KTDESettingViewControllerFactory> m_settingViewControllerFactory;
    QPointer<QWidget> m_settingViewController;
    QPointer<KTDEFormatViewController> m_formatViewController;
    vp::ScopedObserver m_formatValueObserver;
    QPointer<QWidget> m_controllView;
    QPointer<KTDESegmentedControl> m_paperSelectSegmentedControll, m_paperPrintSelectSegmentedControll;
    QPointer<KTDESegmentedControl> m_labelSelectSegmentedControll, m_labelPrintSelectSegmentedControll;
    QPointer<QAbstractButton> m_quickHelpButton;
};
