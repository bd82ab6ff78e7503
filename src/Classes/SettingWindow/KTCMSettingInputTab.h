// The input-settings tab of the settings window ("KTInputSettings"): the
// font of the contact list and card, the automatic helps of the card, list
// and settings windows, the default address of new contacts and the default
// honorifics. The controls hold the edited values; save() stores them.
#pragma once

#include <QObject>

class FontPopUpButton;
class FontStylePopUpButton;
class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QWidget;

class KTCMSettingInputTab : public QObject {
    Q_OBJECT
public:
    explicit KTCMSettingInputTab(QWidget *parent);

    QWidget *page() const { return m_page; }
    QWidget *firstField() const;

    FontPopUpButton *listFontPopUp() const { return m_listFont; }
    FontStylePopUpButton *listFontStylePopUp() const { return m_listFontStyle; }
    QDoubleSpinBox *listFontSizeField() const { return m_listFontSize; }
    QCheckBox *onlyJpFontCheckBox() const { return m_onlyJpFont; }
    // By name: "AutoInvokePostCodeDictForCardWindow", "autoRubyOnListButton" …
    QCheckBox *checkBox(const QString &name) const;
    QButtonGroup *defaultAddress() const { return m_defaultAddress; }
    QLineEdit *honorificField(const QString &name) const;

    void initInputSettingView();
    // Selects family and face of the font with that display name.
    void selectFontListTitleFromFontName(const QString &displayName);
    // The display name of the chosen face, else the chosen family's title.
    QString selectedFontName() const;
    // The family pop-up's action.
    void chageFontList();
    void saveInputSetting();

private:
    QWidget *m_page = nullptr;
    FontPopUpButton *m_listFont = nullptr;
    FontStylePopUpButton *m_listFontStyle = nullptr;
    QDoubleSpinBox *m_listFontSize = nullptr;
    QCheckBox *m_onlyJpFont = nullptr;
    QList<QCheckBox *> m_helps;
    QButtonGroup *m_defaultAddress = nullptr;
    QList<QLineEdit *> m_honorifics;
};
