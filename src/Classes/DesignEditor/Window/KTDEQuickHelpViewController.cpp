/*
 * Builds a page of wrapped help text with a hide button at its lower right, all laid out on one
 * coloured background view. Clicking the button only emits hideRequested; the page does not hide
 * itself, so whoever shows it must act on the signal. The constructor finishes by calling
 * awakeFromNib, so a new page is ready for use.
 */
#include "Classes/DesignEditor/Window/KTDEQuickHelpViewController.h"

#include "Classes/Util/KTCMBorderAndColorView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString text(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }
}

KTDEQuickHelpViewController::KTDEQuickHelpViewController(QWidget *parent)
    : QWidget(parent), m_monochromeView(new KTMonochromeView(this)),
      m_hideButton(new QPushButton(text("KTDEQuickHelpHide"), this))
{
    setObjectName(QStringLiteral("quickHelpView"));
    auto *help = new QLabel(text("KTDEQuickHelpText"), m_monochromeView);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *inner = new QVBoxLayout(m_monochromeView);
    inner->setContentsMargins(24, 24, 24, 24);
    inner->addWidget(help, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_hideButton);
    inner->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_monochromeView);
    connect(m_hideButton, &QPushButton::clicked, this, &KTDEQuickHelpViewController::hideRequested);
    awakeFromNib();
}

// Defined here because the header only forward-declares vp::UndoManager, and unique_ptr needs the
// complete type to delete it.
KTDEQuickHelpViewController::~KTDEQuickHelpViewController() = default;

void KTDEQuickHelpViewController::awakeFromNib()
{
    // A repeated call keeps the existing manager, and pointers handed out by undoManager() stay
    // valid; only the colour is read again from the palette.
    if (!m_undoManager)
        m_undoManager = std::make_unique<vp::UndoManager>();
    m_monochromeView->setColor(palette().color(QPalette::Window));
}

void KTDEQuickHelpViewController::selectHideButton()
{
    m_hideButton->setDefault(true);
    m_hideButton->setFocus();
}
