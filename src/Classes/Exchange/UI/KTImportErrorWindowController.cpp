/*
 * Builds a modal report dialog and keeps the report in two places: the read-only view shows it,
 * and m_showingString feeds the Copy button. SetResInfo() fills both and has to be called before
 * the window is shown for a new report. OK clears only the string, so the view holds the old text
 * until the next SetResInfo().
 */
#include "KTImportErrorWindowController.h"

#include "Platform/Foundation/Bundle.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

KTImportErrorWindowController::KTImportErrorWindowController(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KTImportErrorWindow"));
    setWindowTitle(QStringLiteral("読み込みエラー"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_explanationField = new QLabel(vp::localizedString(QStringLiteral("import error window explanation")), this);
    m_explanationField->setObjectName(QStringLiteral("explanationField"));
    m_explanationField->setWordWrap(true);
    layout->addWidget(m_explanationField);
    m_resTextView = new QPlainTextEdit(this);
    m_resTextView->setObjectName(QStringLiteral("resTextView"));
    m_resTextView->setReadOnly(true);
    layout->addWidget(m_resTextView);
    auto *buttons = new QHBoxLayout;
    auto *copy = new QPushButton(QStringLiteral("コピー"), this);
    copy->setObjectName(QStringLiteral("CopyButton"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, this, [this] { CopyButtonClick(); });
    connect(ok, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    resize(480, 320);
}

KTImportErrorWindowController *KTImportErrorWindowController::shared()
{
    // The QPointer becomes null if the window is deleted, and the next call then makes a new one
    // instead of returning a dangling pointer. The window has no parent that would delete it.
    static QPointer<KTImportErrorWindowController> window;
    if (!window)
        window = new KTImportErrorWindowController();
    return window;
}

void KTImportErrorWindowController::SetResInfo(const QString &text)
{
    m_showingString = text;
    m_resTextView->setPlainText(text);
    m_resTextView->moveCursor(QTextCursor::Start);
    m_resTextView->verticalScrollBar()->setValue(0);
}

void KTImportErrorWindowController::CopyButtonClick()
{
    QApplication::clipboard()->setText(m_showingString);
}

void KTImportErrorWindowController::OKButtonClick()
{
    // Closing by Escape or the close box does not come here, so the string then stays until it is
    // replaced.
    m_showingString.clear();
    accept();
}
