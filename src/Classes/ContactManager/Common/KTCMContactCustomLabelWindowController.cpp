// The custom-label sheet of contact items.
#include "Classes/ContactManager/Common/KTCMContactCustomLabelWindowController.h"

#include "Classes/Util/KTAttributedText.h"
#include "Classes/Util/KTBeep.h"
#include "Classes/Util/KTCMStringFormatter.h"
#include "Platform/UI/Application.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Prompts for one short label and hands the result to a callback at most once. beginSheetForWindow
// stores the callback and sets m_open; OK, Cancel, Escape and closing then all meet in
// endSheetWithCode. Where a vp::Application exists it runs the sheet, and the lambda given to
// beginSheet clears m_open and reports; otherwise the dialog shows itself and endSheetWithCode
// does both. The length limit is applied while typing, in setLabel and again in label().
KTCMContactCustomLabelWindowController::KTCMContactCustomLabelWindowController(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KTCMContactCustomLabelWindow"));
    setWindowTitle(tr("カスタムラベル"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("ラベル名を入力してください。"), this));
    m_labelName = new QLineEdit(this);
    m_labelName->setObjectName(QStringLiteral("labelName"));
    layout->addWidget(m_labelName);
    auto *buttons = new QDialogButtonBox(this);
    m_cancelButton = buttons->addButton(tr("キャンセル"), QDialogButtonBox::RejectRole);
    m_okButton = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    layout->addWidget(buttons);

    // The formatter cuts a committed over-long text; typing past the limit is
    // refused at once, with the same beep.
    KTCMStringFormatter::setMaxLengthOnControl(kMaxLabelLength, m_labelName);
    // textEdited comes from user edits only, so the setText inside does not call this again.
    // Pasting 14 plain letters leaves 10, and the cursor, which setText moved to the end, goes
    // back to where it was or to 10 if it stood beyond.
    connect(m_labelName, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (KTText::numOfChars(text) > kMaxLabelLength) {
            const int cursor = m_labelName->cursorPosition();
            m_labelName->setText(KTText::substringWithNumOfChars(text, kMaxLabelLength));
            m_labelName->setCursorPosition(qMin(cursor, int(m_labelName->text().size())));
            KTBeep();
        }
        updateOkButton();
    });
    connect(m_okButton, &QPushButton::clicked, this, &KTCMContactCustomLabelWindowController::okButtonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this,
            &KTCMContactCustomLabelWindowController::cancelButtonClicked);
    updateOkButton();
}

KTCMContactCustomLabelWindowController *KTCMContactCustomLabelWindowController::sheetForWindow(QWidget *window)
{
    if (!window)
        return nullptr;
    QWidget *top = window->window();
    // The search relies on the object name set in the constructor and on the sheet being a direct
    // child of the top-level window. Change either and each call would build another sheet.
    if (auto *sheet = top->findChild<KTCMContactCustomLabelWindowController *>(
            QStringLiteral("KTCMContactCustomLabelWindow"), Qt::FindDirectChildrenOnly))
        return sheet;
    auto *sheet = new KTCMContactCustomLabelWindowController(top);
    sheet->setWindowFlags(sheet->windowFlags() | Qt::Dialog);
    return sheet;
}

KTCMContactCustomLabelWindowController::~KTCMContactCustomLabelWindowController()
{
    // A sheet torn down while open ends as cancelled, so its user's context goes.
    if (m_open) {
        // Cleared first, so a call that comes back into endSheetWithCode during teardown finds
        // nothing left to end.
        m_open = false;
        if (vp::Application *app = vp::Application::instance())
            app->endSheet(this, 0);
        else if (Completion done = std::exchange(m_completion, {}))
            done(0, QString());
    }
}

QString KTCMContactCustomLabelWindowController::label() const
{
    // Cut again on reading: text put in through labelName() with setText emits no textEdited and
    // so passes the handler by.
    return KTText::substringWithNumOfChars(m_labelName->text(), kMaxLabelLength);
}

void KTCMContactCustomLabelWindowController::setLabel(const QString &label)
{
    m_labelName->setText(KTText::substringWithNumOfChars(label, kMaxLabelLength));
    // setText does not emit textEdited, so the button has to be refreshed here.
    updateOkButton();
}

bool KTCMContactCustomLabelWindowController::hasLabel() const
{
    return !label().isEmpty();
}

bool KTCMContactCustomLabelWindowController::beginSheetForWindow(QWidget *window, Completion completion)
{
    // Refusals come before any member changes, so a sheet already running keeps its own completion
    // and text.
    if (m_open || !window)
        return false;
    vp::Application *app = vp::Application::instance();
    if (app && app->attachedSheet(window))
        return false;
    setLabel(QString());
    // Both are set before beginSheet, because its callback relies on them.
    m_completion = std::move(completion);
    m_open = true;
    if (app) {
        const bool shown = app->beginSheet(this, window, [this](int code) {
            m_open = false;
            // The member is emptied before the call, so a completion may open this sheet again
            // without its new callback being lost.
            if (Completion done = std::exchange(m_completion, {}))
                done(code, code == 1 ? label() : QString());
        });
        if (!shown) {
            // A sheet that was not shown drops its completion uncalled; the caller learns of it
            // from the false result.
            m_open = false;
            m_completion = {};
        }
        return shown;
    }
    QWidget *top = window->window();
    // setParent with a parent alone would reset the window flags, so they are passed along. Moving
    // the sheet also makes the window-modal state below block the right window.
    if (parentWidget() != top)
        setParent(top, windowFlags() | Qt::Dialog);
    setWindowModality(Qt::WindowModal);
    show();
    raise();
    activateWindow();
    m_labelName->setFocus();
    return true;
}

void KTCMContactCustomLabelWindowController::okButtonClicked()
{
    // The disabled button does not cover direct calls of this public slot.
    if (hasLabel())
        endSheetWithCode(1);
}

void KTCMContactCustomLabelWindowController::cancelButtonClicked()
{
    endSheetWithCode(0);
}

void KTCMContactCustomLabelWindowController::reject()
{
    // Escape: the sheet ends as cancelled instead of only hiding.
    if (m_open)
        endSheetWithCode(0);
    else
        QDialog::reject();
}

void KTCMContactCustomLabelWindowController::closeEvent(QCloseEvent *event)
{
    if (m_open)
        endSheetWithCode(0);
    event->accept();
}

void KTCMContactCustomLabelWindowController::updateOkButton()
{
    m_okButton->setEnabled(hasLabel());
}

void KTCMContactCustomLabelWindowController::endSheetWithCode(int code)
{
    if (!m_open)
        return;
    if (vp::Application *app = vp::Application::instance()) {
        // m_open and m_completion stay untouched here; the callback given to beginSheet settles
        // them.
        app->endSheet(this, code);
        return;
    }
    m_open = false;
    hide();
    // Read before the completion runs, since that may begin the sheet anew and so empty the label.
    const QString text = code == 1 ? label() : QString();
    if (Completion done = std::exchange(m_completion, {}))
        done(code, text);
}
