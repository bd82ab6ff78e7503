// The option rows of the contact-list print preview's detail area: section
// style, lines per contact, font, font size, column fitting, column header,
// row shading, ruled lines, paper orientation with the page setup, margins,
// and the six header and footer pop-ups. Each control writes the options it
// stands for; the options' own notifications ask the preview to render.
#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class FontPopUpButton;
class FontStylePopUpButton;
class KTCMAddressBook;
class KTCMPrintCustomLabelWindowController;
class KTCMPrintOption;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QWidget;

class KTCMPrintPreviewOptionControls : public QObject {
    Q_OBJECT
public:
    // The controls edit the option; the paper is the book's; dialogs open on the window.
    KTCMPrintPreviewOptionControls(KTCMPrintOption &option, KTCMAddressBook *book, QWidget *window);

    // Adds the option rows to the form of the panel.
    void addRows(QFormLayout *form, QWidget *panel);
    // Shows the option's values in the controls without a change signal.
    void updateFromOption();
    // Fills the header and footer pop-ups and selects what each position prints.
    void refreshHeaderFooterMenus();
    // A history preset prints one line per record: the lines pop-up is then
    // off; otherwise the option takes the pop-up's number.
    void applyLinesRule(bool oneLine);

    // Test hook: a custom label dialog runner: the label, or none for Cancel.
    using CustomLabelRunner = std::function<std::optional<QString>(KTCMPrintCustomLabelWindowController &dialog)>;
    static void setCustomLabelRunner(CustomLabelRunner runner);

private:
    void addFontRows(QFormLayout *form, QWidget *panel);
    void addPageRows(QFormLayout *form, QWidget *panel);
    void connectControls();
    void setFontNameFromPopUps();
    void headerFooterPopUpSelected(int position);

    KTCMPrintOption &m_option;
    KTCMAddressBook *m_book;
    QWidget *m_window;
    QComboBox *m_styleListPopup = nullptr;
    QComboBox *m_printLinesPopup = nullptr;
    FontPopUpButton *m_fontList = nullptr;
    FontStylePopUpButton *m_fontStyle = nullptr;
    QDoubleSpinBox *m_fontSize = nullptr;
    QComboBox *m_columnType = nullptr;
    QComboBox *m_columnHeaderType = nullptr;
    QCheckBox *m_rowBackground = nullptr;
    QComboBox *m_orientation = nullptr;
    QList<QComboBox *> m_ruledLines;
    QList<QDoubleSpinBox *> m_margins;
    QList<QComboBox *> m_headerFooterPopUps;
};
