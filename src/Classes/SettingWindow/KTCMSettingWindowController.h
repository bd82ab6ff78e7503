// The settings window: five tabs chosen from its tool bar — the senders
// ("sender"), the input settings ("inputSetting"), the input pick lists
// ("inputList"), the online-print account ("Account") and the other
// settings ("etc"). Every tab edits working copies or its controls; when
// the window closes all tabs are stored, the tab is remembered under
// "KTInitialSettingTab", "KTCMSettingDidChange" is posted once with the
// controller as object, and the closed handler runs.
//
// The guide overlay (a text and a Next button) is shown only by the
// first-run wizard, which connects the button.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class FontPopUpButton;
class FontStylePopUpButton;
class KTCMSettingAccountTab;
class KTCMSettingEtcTab;
class KTCMSettingInputListTab;
class KTCMSettingInputTab;
class KTCMSettingSenderTab;
class KTCMSettingWindow;
class LUDic;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QWidget;

class KTCMSettingWindowController : public QObject {
    Q_OBJECT
public:
    explicit KTCMSettingWindowController(QObject *parent = nullptr);
    ~KTCMSettingWindowController() override;

    // The tab identifiers, in tool-bar order.
    static const QStringList &tabIdentifiers();

    QWidget *window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    void loadWindow();
    // Selects the stored initial tab and shows the window.
    void showWindow();
    // The window on the sender tab (the initial tab is not applied).
    void showSenderSettingView();
    // The sender tab on the sender at the index (outside the list: the default).
    void showPreferencesSenderTab(int senderIndex);
    // Selects the tab and its tool-bar item, as the tool bar does.
    void selectTool(const QString &identifier);
    void ShowTabWithItentifier(const QString &identifier);
    QString currentTab() const;
    QToolBar *toolbar() { loadWindow(); return m_toolbar; }

    QWidget *guideView() { loadWindow(); return m_guideView; }
    QPushButton *guideToNextButton() { loadWindow(); return m_guideNext; }
    // Hides the tool bar (the wizard shows the sender tab only).
    void setToolbarVisible(bool visible);

    // The postal-code look-up service of the sender tab.
    void setZipDic(LUDic *dic);

    KTCMSettingSenderTab *senderTab() { loadWindow(); return m_sender; }
    KTCMSettingInputTab *inputTab() { loadWindow(); return m_input; }
    KTCMSettingInputListTab *inputListTab() { loadWindow(); return m_inputList; }
    KTCMSettingEtcTab *etcTab() { loadWindow(); return m_etc; }
    KTCMSettingAccountTab *accountTab() { loadWindow(); return m_account; }

    // The sender being edited and its fields by key.
    int selectedSender() const;
    void selectSender(int index);
    QLineEdit *field(const QString &key) const;
    static const QStringList &editedKeys();

    // The list font's controls.
    FontPopUpButton *listFontPopUp() const;
    FontStylePopUpButton *listFontStylePopUp() const;
    QDoubleSpinBox *listFontSizeField() const;
    QCheckBox *onlyJpFontCheckBox() const;

    void setClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }

private:
    void defaultSetting();
    void setupTabFocus();
    void bringWindowForward();
    void applyListFont();
    void windowWillClose();

    QPointer<QWidget> m_window; // a KTCMSettingWindow
    QWidget *m_guideView = nullptr;
    QPushButton *m_guideNext = nullptr;
    QToolBar *m_toolbar = nullptr;
    QStackedWidget *m_tabView = nullptr;
    KTCMSettingSenderTab *m_sender = nullptr;
    KTCMSettingInputTab *m_input = nullptr;
    KTCMSettingInputListTab *m_inputList = nullptr;
    KTCMSettingEtcTab *m_etc = nullptr;
    KTCMSettingAccountTab *m_account = nullptr;
    LUDic *m_zipDic = nullptr;
    bool m_closing = false;
    std::function<void()> m_closed;
};
