// The sync log window (see KTSyncLogWindowController.h).
#include "KTSyncLogWindowController.h"

#include "Platform/Foundation/Bundle.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Shows a log text in a read-only, application-modal dialog and can copy it to the clipboard. The
// text view is the only place the log is kept: setLogText() writes to it, and logText() and the
// copy button read from it. Copying leaves the dialog open, while OK, the default button, closes
// it.
KTSyncLogWindowController::KTSyncLogWindowController(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KTSyncLogWindow"));
    setWindowTitle(vp::localizedString(QStringLiteral("sync log window title")));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    m_logTitle = new QLabel(vp::localizedString(QStringLiteral("sync log title")), this);
    m_logTitle->setObjectName(QStringLiteral("logTitle"));
    layout->addWidget(m_logTitle);
    m_logView = new QPlainTextEdit(this);
    m_logView->setObjectName(QStringLiteral("logView"));
    m_logView->setReadOnly(true);
    layout->addWidget(m_logView, 1);
    auto *buttons = new QHBoxLayout;
    m_copy = new QPushButton(vp::localizedString(QStringLiteral("sync log copy")), this);
    m_copy->setObjectName(QStringLiteral("copyClipBoard"));
    m_ok = new QPushButton(vp::localizedString(QStringLiteral("OK")), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    buttons->addWidget(m_copy);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    connect(m_copy, &QPushButton::clicked, this, &KTSyncLogWindowController::copyClipBoard);
    connect(m_ok, &QPushButton::clicked, this, &KTSyncLogWindowController::ok);
    resize(520, 360);
}

// Replaces any earlier text. It is set as plain text, so markup characters in a contact's data
// appear literally.
void KTSyncLogWindowController::setLogText(const QString &text)
{
    m_logView->setPlainText(text);
}

QString KTSyncLogWindowController::logText() const
{
    return m_logView->toPlainText();
}

// Takes the text through logText(), so the whole log is copied whatever part of it is selected.
void KTSyncLogWindowController::copyClipBoard()
{
    const QString text = logText();
    if (text.isEmpty())
        return;
    QApplication::clipboard()->setText(text);
}
