// The feedback window: its form, the screenshot choice and preview, the
// length limit, sending, and the blank form at every showing.
#include "Voxulon/VoxulonWindowController.h"

#include "Platform/Foundation/Bundle.h"
#include "Voxulon/FeedbackAPI.h"
#include "Voxulon/LinkUnderLineButton.h"
#include "Voxulon/ScreenCaptureUtil.h"
#include "Voxulon/TextViewWithPlaceHolder.h"
#include "Voxulon/VoxulonSystemInfoUtil.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

// Runs one feedback dialog, held in a process-wide pointer, and wires its widgets to the
// controller. The event filter turns the dialog's Show into windowWillAppear, which takes both
// screen pictures, and its Hide into windowWillClose, which drops them and blanks the form. The
// radio buttons only pick among the stored pictures; the preview and Send both ask
// chosenScreenCapture for the result. Send and Cancel both end by closing the window, so they
// share the same reset.
Q_LOGGING_CATEGORY(lcFeedbackWindow, "varno.feedback.window")

namespace {

VoxulonWindowController *g_shared = nullptr;

QString text(const char *key)
{
    return vp::localizedString(QString::fromLatin1(key));
}

const QSize kPreviewSize(240, 150);

} // namespace

void VoxulonWindowController::setupWithProductIdSerialNumberKvIdEmailOptions(const QString &productId,
                                                                            const QString &serialNumber,
                                                                            const QString &kvId, const QString &email,
                                                                            const QStringList &options)
{
    // An empty product id leaves the pointer null, so callers of sharedInstance must expect null.
    // After releaseSharedInstance a new setup takes effect again.
    if (productId.isEmpty() || g_shared)
        return;
    g_shared = new VoxulonWindowController;
    g_shared->m_productId = productId;
    g_shared->m_serialNumber = serialNumber;
    g_shared->m_kvId = kvId;
    g_shared->m_email = email;
    g_shared->m_options = options;
    // Read once and kept, so that even a random fallback identifier stays the same for every
    // message this instance sends.
    g_shared->m_uuid = VoxulonSystemInfoUtil::hardwareUUID();
}

VoxulonWindowController *VoxulonWindowController::sharedInstance() { return g_shared; }

void VoxulonWindowController::releaseSharedInstance()
{
    // Deleting null does nothing, so this may be called without a setup or twice. Pointers got
    // from sharedInstance before are invalid afterwards.
    delete g_shared;
    g_shared = nullptr;
}

VoxulonWindowController::VoxulonWindowController()
{
    // The dialog has no parent widget, so the destructor has to delete it.
    m_window = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_window->setObjectName(QStringLiteral("VoxulonWindow"));
    m_window->setWindowTitle(text("VoxulonWindowTitle"));
    m_window->installEventFilter(this);

    auto *layout = new QVBoxLayout(m_window);
    auto *explanation = new QLabel(text("VoxulonExplanation"), m_window);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    m_text = new TextViewWithPlaceHolder(m_window);
    m_text->setObjectName(QStringLiteral("inputFeedbackTextView"));
    m_text->setPlaceholderStr(text("VoxulonPlaceholder"));
    m_text->setPlaceholderStrSize(13);
    m_text->setMinimumSize(460, 180);
    m_text->contextMenuFilter = [](QMenu *menu) { return inputFeedbackTextViewContextMenuWithMenu(menu); };
    connect(m_text, &QPlainTextEdit::textChanged, this, &VoxulonWindowController::textDidChange);
    layout->addWidget(m_text, 1);

    auto *captureRow = new QHBoxLayout;
    auto *choices = new QVBoxLayout;
    choices->addWidget(new QLabel(text("VoxulonScreenCaptureLabel"), m_window));
    m_onlyApp = new QRadioButton(text("VoxulonOnlyAppCapture"), m_window);
    m_entireScreen = new QRadioButton(text("VoxulonEntireScreenCapture"), m_window);
    m_none = new QRadioButton(text("VoxulonNoneScreenCapture"), m_window);
    auto *group = new QButtonGroup(this);
    for (QRadioButton *b : {m_onlyApp, m_entireScreen, m_none}) {
        group->addButton(b);
        choices->addWidget(b);
        // The clicked signal comes from the user's clicks and not from setChecked, so code that
        // checks a button itself must also refresh the preview.
        connect(b, &QRadioButton::clicked, this, [this, b] { selectRadioButton(b); });
    }
    m_none->setChecked(true);
    choices->addStretch(1);
    captureRow->addLayout(choices, 1);
    m_preview = new QLabel(m_window);
    m_preview->setObjectName(QStringLiteral("screenCaptureImageView"));
    m_preview->setFixedSize(kPreviewSize);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    captureRow->addWidget(m_preview);
    layout->addLayout(captureRow);

    auto *buttons = new QHBoxLayout;
    m_privacy = new LinkUnderLineButton(text("VoxulonPrivacyPolicyButton"), m_window);
    connect(m_privacy, &QPushButton::clicked, this, &VoxulonWindowController::clickPrivacyPolicyButton);
    buttons->addWidget(m_privacy);
    buttons->addStretch(1);
    m_cancel = new QPushButton(text("VoxulonCancelButton"), m_window);
    connect(m_cancel, &QPushButton::clicked, this, &VoxulonWindowController::clickCancelButton);
    buttons->addWidget(m_cancel);
    m_send = new QPushButton(text("VoxulonSendButton"), m_window);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return could then
    // press Send or Cancel.
    m_send->setDefault(false);
    m_send->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_send->setEnabled(false);
    connect(m_send, &QPushButton::clicked, this, &VoxulonWindowController::clickSendButton);
    buttons->addWidget(m_send);
    layout->addLayout(buttons);
}

VoxulonWindowController::~VoxulonWindowController()
{
    // A visible dialog hides while it is destroyed; with the filter still in place, that Hide
    // would run windowWillClose in the middle of the teardown.
    m_window->removeEventFilter(this);
    delete m_window;
}

QWidget *VoxulonWindowController::window() const { return m_window; }

QMenu *VoxulonWindowController::inputFeedbackTextViewContextMenuWithMenu(QMenu *menu)
{
    auto *reduced = new QMenu;
    if (!menu)
        return reduced;
    static const QStringList kept = {QStringLiteral("edit-cut"), QStringLiteral("edit-copy"), QStringLiteral("edit-paste")};
    for (QAction *action : menu->actions()) {
        // Matched by object name, because the visible text changes with the language.
        if (!kept.contains(action->objectName()))
            continue;
        QAction *copy = reduced->addAction(action->icon(), action->text());
        copy->setObjectName(action->objectName());
        copy->setShortcut(action->shortcut());
        copy->setEnabled(action->isEnabled());
        // The copy only forwards to the original action, so the menu passed in must stay alive as
        // long as the reduced one is in use.
        connect(copy, &QAction::triggered, action, &QAction::trigger);
    }
    return reduced;
}

bool VoxulonWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // Spontaneous events come from the window system, as when the window is minimised and
    // restored; acting on them would wipe a half-written message.
    if (watched == m_window) {
        // Before the window system shows the window, so that the screen
        // picture never holds the feedback window itself.
        if (event->type() == QEvent::Show && !event->spontaneous())
            windowWillAppear();
        else if (event->type() == QEvent::Hide && !event->spontaneous())
            windowWillClose();
    }
    return QObject::eventFilter(watched, event);
}

void VoxulonWindowController::windowWillAppear()
{
    // windowWillClose drops both pictures, so finding both here means the form is already prepared
    // and must not be reset.
    if (!m_onlyAppCaptureImage.isNull() && !m_entireScreenCaptureImage.isNull())
        return;
    deployMainScreenCenterWindow();
    m_none->setChecked(true);
    switchDisplayScreenCapture();
    m_onlyAppCaptureImage = ScreenCaptureUtil::captureAppWindow(m_window);
    m_entireScreenCaptureImage = ScreenCaptureUtil::captureEntireScreen(m_window);
    // A choice without a picture is disabled, so the user can't pick a screenshot that would not
    // be sent.
    m_onlyApp->setEnabled(ScreenCaptureUtil::isDisplayAppWindow(m_window) && !m_onlyAppCaptureImage.isNull());
    m_entireScreen->setEnabled(!m_entireScreenCaptureImage.isNull());
    m_text->setFocus();
}

void VoxulonWindowController::windowWillClose()
{
    m_text->document()->clearUndoRedoStacks();
    m_onlyAppCaptureImage = QImage();
    m_entireScreenCaptureImage = QImage();
    // With signals blocked, clear() does not reach textDidChange, which is why Send is disabled by
    // hand below.
    m_text->blockSignals(true);
    m_text->clear();
    // Keeps Undo from bringing the previous message back at the next showing.
    m_text->document()->clearUndoRedoStacks();
    m_text->blockSignals(false);
    m_preview->clear();
    m_none->setChecked(true);
    m_onlyApp->setEnabled(true);
    m_entireScreen->setEnabled(true);
    m_send->setEnabled(false);
}

void VoxulonWindowController::deployMainScreenCenterWindow()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The size must be settled before the centre is worked out from it.
    m_window->adjustSize();
    const QRect frame = screen->geometry();
    const QSize size = m_window->frameGeometry().size();
    // A 500 by 400 window on a 1920 by 1080 screen starting at 0,0 goes to x = 1420 / 2 = 710 and
    // y = 680 / 2 = 340. The screen's own x and y are added because its origin need not be 0,0.
    m_window->move(frame.x() + (frame.width() - size.width()) / 2, frame.y() + (frame.height() - size.height()) / 2);
}

void VoxulonWindowController::selectRadioButton(QAbstractButton *button)
{
    // The button group has already moved the check mark when the click arrives, so the state is
    // read from the buttons and not from the argument.
    Q_UNUSED(button);
    switchDisplayScreenCapture();
}

QImage VoxulonWindowController::chosenScreenCapture() const
{
    // A checked but disabled button counts as no choice. A null image means that no screenshot is
    // sent.
    if (m_onlyApp->isChecked() && m_onlyApp->isEnabled())
        return m_onlyAppCaptureImage;
    if (m_entireScreen->isChecked() && m_entireScreen->isEnabled())
        return m_entireScreenCaptureImage;
    return QImage();
}

void VoxulonWindowController::switchDisplayScreenCapture()
{
    const QImage image = chosenScreenCapture();
    if (image.isNull()) {
        m_preview->clear();
        return;
    }
    // The picture must fit 232 by 142, so one of 1920 by 1080 becomes 232 wide and about 130 high.
    // Only the preview is scaled; Send uses the full picture.
    m_preview->setPixmap(QPixmap::fromImage(image).scaled(kPreviewSize - QSize(8, 8), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
}

void VoxulonWindowController::clickPrivacyPolicyButton()
{
    const QUrl url = FeedbackAPI::privacyPolicyPageURL();
    // The desktop would pass other schemes, such as file, to whatever program handles them. An
    // empty address has no scheme and is refused too.
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) {
        qCWarning(lcFeedbackWindow) << "The privacy-policy address is not a web address";
        return;
    }
    QDesktopServices::openUrl(url);
}

void VoxulonWindowController::clickCancelButton() { m_window->close(); }

void VoxulonWindowController::textDidChange()
{
    // Set before the cut, which sets it again if it removes anything. A message of spaces alone
    // counts as text.
    m_send->setEnabled(!m_text->toPlainText().isEmpty());
    inputFeedbackTextSubstringLimitIfOverLimit();
}

void VoxulonWindowController::inputFeedbackTextSubstringLimitIfOverLimit()
{
    const QString message = m_text->toPlainText();
    if (message.size() <= MaximumFeedbackLength)
        return;
    // With 1005 units and a high surrogate at index 999, length drops to 999 and both halves of
    // the pair go with the rest.
    int length = MaximumFeedbackLength;
    // A character of two units at the limit goes whole.
    if (message.at(length - 1).isHighSurrogate())
        --length;
    // Removing the text would otherwise emit textChanged and enter this method again through
    // textDidChange. The earlier state is kept so that a caller's own block survives.
    const bool blocked = m_text->blockSignals(true);
    QTextCursor cursor(m_text->document());
    cursor.setPosition(length);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_text->blockSignals(blocked);
    m_text->moveCursor(QTextCursor::End);
    // textDidChange did not run for the cut, so the Send state is refreshed here.
    m_send->setEnabled(!m_text->toPlainText().isEmpty());
}

void VoxulonWindowController::clickSendButton()
{
    if (m_text->toPlainText().isEmpty())
        return;
    inputFeedbackTextSubstringLimitIfOverLimit();
    const QString message = m_text->toPlainText();
    // The message and the picture are taken before close(), whose Hide event clears them both.
    const QImage screenShot = chosenScreenCapture();
    FeedbackAPI::callFeedbackAPI(m_productId, message, screenShot, m_serialNumber, m_kvId, m_email, m_uuid, m_options);
    m_window->close();
}
