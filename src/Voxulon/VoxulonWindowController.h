// The customer feedback window: a message of up to 1000 characters, an
// optional screenshot (the program's windows, the whole screen, or none)
// with its preview, and Send, Cancel and the privacy-policy link. One shared
// window per process, set up once by the host, which then runs it as the
// application's modal window. The identifying values it sends are kept in
// memory only: never logged, written or shown.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>

class LinkUnderLineButton;
class QAbstractButton;
class QDialog;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class TextViewWithPlaceHolder;

class VoxulonWindowController : public QObject {
    Q_OBJECT
public:
    static constexpr int MaximumFeedbackLength = 1000;

    // Makes the shared window once, for a non-empty product id; later calls
    // keep the first values.
    static void setupWithProductIdSerialNumberKvIdEmailOptions(const QString &productId, const QString &serialNumber,
                                                               const QString &kvId, const QString &email,
                                                               const QStringList &options);
    static VoxulonWindowController *sharedInstance();
    // Drops the shared window (tests, and the end of the process).
    static void releaseSharedInstance();

    // The menu of the message view: copies of only its Cut, Copy and Paste
    // items, in their order. The caller owns the new menu.
    static QMenu *inputFeedbackTextViewContextMenuWithMenu(QMenu *menu);

    QWidget *window() const;

    QString productId() const { return m_productId; }
    QStringList options() const { return m_options; }

    TextViewWithPlaceHolder *inputFeedbackTextView() const { return m_text; }
    QRadioButton *onlyAppCaptureRadioButton() const { return m_onlyApp; }
    QRadioButton *entireScreenCuptureRadioButton() const { return m_entireScreen; }
    QRadioButton *noneScreenCaptureRadioButton() const { return m_none; }
    QLabel *screenCaptureImageView() const { return m_preview; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *cancelButton() const { return m_cancel; }
    LinkUnderLineButton *privacyPolicyButton() const { return m_privacy; }

    QImage onlyAppCaptureImage() const { return m_onlyAppCaptureImage; }
    QImage entireScreenCaptureImage() const { return m_entireScreenCaptureImage; }
    // The screenshot that Send attaches: the chosen one, or none.
    QImage chosenScreenCapture() const;

    void selectRadioButton(QAbstractButton *button);
    void clickPrivacyPolicyButton();
    void clickCancelButton();
    void clickSendButton();
    void textDidChange();
    // Cuts the message to 1000 UTF-16 units, keeping a surrogate pair whole.
    void inputFeedbackTextSubstringLimitIfOverLimit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    VoxulonWindowController();
    ~VoxulonWindowController() override;
    void windowWillAppear();
    void windowWillClose();
    void deployMainScreenCenterWindow();
    void switchDisplayScreenCapture();

    QString m_productId;
    QString m_serialNumber;
    QString m_kvId;
    QString m_email;
    QStringList m_options;
    QString m_uuid;
    QImage m_onlyAppCaptureImage;
    QImage m_entireScreenCaptureImage;

    QDialog *m_window = nullptr;
    TextViewWithPlaceHolder *m_text = nullptr;
    QRadioButton *m_onlyApp = nullptr;
    QRadioButton *m_entireScreen = nullptr;
    QRadioButton *m_none = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_cancel = nullptr;
    LinkUnderLineButton *m_privacy = nullptr;
};
