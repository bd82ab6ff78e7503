// The sheet in which the user names a custom label for a contact item (a phone,
// e-mail, messaging, URL or social slot). One instance is kept per address-book
// window and reused; every use starts with an empty label, so OK starts off.
//
// Use:
//   auto *sheet = KTCMContactCustomLabelWindowController::sheetForWindow(window);
//   sheet->beginSheetForWindow(window, [](int returnCode, const QString &label) {
//       if (returnCode == 1) ... store label ...
//   });
// The sheet shows window-modal on the window (through vp::Application's sheets
// when the application is ours, so attachedSheet(window) sees it) and ends with
// 1 from OK (enabled only while the label is not empty) and 0 from Cancel,
// Escape or closing it. Labels are at most kMaxLabelLength user-visible
// characters: longer input is cut with a beep.
#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

class KTCMContactCustomLabelWindowController : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLabelLength = 10;
    using Completion = std::function<void(int returnCode, const QString &label)>;

    explicit KTCMContactCustomLabelWindowController(QWidget *parent = nullptr);
    // The one sheet of a window (its top-level window), made on first use as
    // the window's child; null for no window.
    static KTCMContactCustomLabelWindowController *sheetForWindow(QWidget *window);
    ~KTCMContactCustomLabelWindowController() override;

    QString label() const;
    // Sets the text; OK is enabled only when it is not empty.
    void setLabel(const QString &label);
    bool hasLabel() const;

    // Empties the label and shows the sheet on the window; false (and no call
    // of the completion) when a sheet is already open on it or this sheet is open.
    bool beginSheetForWindow(QWidget *window, Completion completion);
    bool isSheetOpen() const { return m_open; }

    QLineEdit *labelName() const { return m_labelName; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

public slots:
    void okButtonClicked();
    void cancelButtonClicked();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void updateOkButton();
    void endSheetWithCode(int code);

    QLineEdit *m_labelName;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    Completion m_completion;
    bool m_open = false;
};
