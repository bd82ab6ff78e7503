// The settings window, with its sender page: the ten senders of the user
// defaults ("KTSenders", 35 keys each) and the default sender
// ("KTDefaultSender"). The page edits the sender's name, reading, company,
// postal code, address and contacts; the other keys of each sender are kept
// as they are. Its input page holds the font of the contact list and card
// ("KTInputSettings": "ListFontName", "ListFontSize", "OnlyJpFont"), chosen
// with a family and a face pop-up. When the window closes the senders and
// the input settings are stored, the page is remembered under
// "KTInitialSettingTab", "KTCMSettingDidChange" is posted with the
// controller as object, and the closed handler runs.
//
// The guide overlay (a text and a Next button) is shown only by the
// first-run wizard, which connects the button.
#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QWidget>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QCheckBox;
class QPushButton;
class QTabWidget;
class FontPopUpButton;
class FontStylePopUpButton;


class KTCMSettingWindowController : public QObject {
    Q_OBJECT
public:
    explicit KTCMSettingWindowController(QObject *parent = nullptr);
    ~KTCMSettingWindowController() override;

    QWidget *window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    void loadWindow();
    void showWindow();
    // The window on its sender page.
    void showSenderSettingView();
    // The window on its input page (the list and card font).
    void showInputSettingView();
    // "sender" or "inputSetting".
    QString currentTab() const;

    QWidget *guideView() { loadWindow(); return m_guideView; }
    QPushButton *guideToNextButton() { loadWindow(); return m_guideNext; }
    // Hides the page switcher (the wizard shows the sender page only).
    void setToolbarVisible(bool visible);

    // The sender being edited (0 to 9) and its fields by key.
    int selectedSender() const { return m_selected; }
    void selectSender(int index);
    QLineEdit *field(const QString &key) const;
    QCheckBox *defaultSenderCheckBox() const { return m_default; }

    // Stores the senders, the input settings and the page and announces the
    // change (also done when the window closes).
    void storeSettings();

    // The list font's controls.
    FontPopUpButton *listFontPopUp() const { return m_listFont; }
    FontStylePopUpButton *listFontStylePopUp() const { return m_listFontStyle; }
    QDoubleSpinBox *listFontSizeField() const { return m_listFontSize; }
    QCheckBox *onlyJpFontCheckBox() const { return m_onlyJpFont; }
    // Selects family and face of the font with that display name.
    void selectFontListTitleFromFontName(const QString &displayName);
    // The display name of the chosen face, else the chosen family's title.
    QString selectedFontName() const;
    // The family pop-up's action: the family goes first in the recent list
    // and the face pop-up lists its faces.
    void chageFontList();

    void setClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }

    // The sender keys the page edits, in the order of its fields.
    static const QStringList &editedKeys();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeFields();
    void showFields();
    QWidget *makeInputPage(QWidget *parent);
    void initInputSettingView();
    void saveInputSetting();
    void windowWillClose();

    QPointer<QWidget> m_window;
    QWidget *m_guideView = nullptr;
    QPushButton *m_guideNext = nullptr;
    QComboBox *m_senderPopUp = nullptr;
    QCheckBox *m_default = nullptr;
    QWidget *m_toolbar = nullptr;
    QTabWidget *m_tabs = nullptr;
    FontPopUpButton *m_listFont = nullptr;
    FontStylePopUpButton *m_listFontStyle = nullptr;
    QDoubleSpinBox *m_listFontSize = nullptr;
    QCheckBox *m_onlyJpFont = nullptr;
    QList<QLineEdit *> m_fields;
    QVariantList m_senders;
    int m_defaultSender = 0;
    int m_selected = 0;
    bool m_closing = false;
    std::function<void()> m_closed;
};
