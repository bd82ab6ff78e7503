// The text inspector's boilerplate, font panel and character palette buttons.
#include "Classes/DesignEditor/Inspector/KTDETextInspectorPickers.h"

#include "Classes/DesignEditor/Inspector/KTDESettingViewHost.h"
#include "Classes/DesignEditor/Inspector/KTDETextInspectorController.h"
#include "Platform/UI/CharacterPalette.h"

#include <QHBoxLayout>
#include <QPushButton>

// Runs the three picker buttons under the text form. The font panel is opened by a command to the
// host, the character palette directly for the inspector's window, and the boilerplate popover by
// the host with this object as its delegate. The delegate calls come back as didCancel or
// didSubmitString, which passes the text on to the inspector's insertString.
KTDETextInspectorPickers::~KTDETextInspectorPickers()
{
    // The QPointer is null once the popover has been destroyed elsewhere, so it is not deleted
    // twice.
    if (m_boilerPlatePopover)
        m_boilerPlatePopover->deleteLater();
}

QHBoxLayout *KTDETextInspectorPickers::buildButtons(QWidget *parent)
{
    m_boilerPlate = new QPushButton(QStringLiteral("定型文…"), parent);
    m_boilerPlate->setObjectName(QStringLiteral("boilderPlate_"));
    m_fontPanelButton = new QPushButton(QStringLiteral("フォント…"), parent);
    m_fontPanelButton->setObjectName(QStringLiteral("fontPanelButton"));
    m_emojiButton = new QPushButton(QStringLiteral("記号と絵文字…"), parent);
    m_emojiButton->setObjectName(QStringLiteral("emojiButton"));
    // The caret of the text being edited keeps the keyboard.
    m_emojiButton->setFocusPolicy(Qt::NoFocus);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_boilerPlate);
    buttons->addWidget(m_fontPanelButton);
    buttons->addWidget(m_emojiButton);
    // The inspector is the context object, so the connections end with it; it holds this object as
    // a member.
    QObject::connect(m_boilerPlate, &QPushButton::clicked, &m_inspector, [this] { templateButtonClicked(); });
    QObject::connect(m_fontPanelButton, &QPushButton::clicked, &m_inspector, [this] { fontPanelButtonClicked(); });
    QObject::connect(m_emojiButton, &QPushButton::clicked, &m_inspector, [this] { emojiButtonClicked(); });
    return buttons;
}

void KTDETextInspectorPickers::fontPanelButtonClicked()
{
    const QString command = QStringLiteral("orderFrontFontPanel:");
    // Without a host, or when the host refuses the command, the click does nothing.
    if (m_host && m_host->validateDesignCommand(command, 0))
        m_host->performDesignCommand(command, 0);
}

void KTDETextInspectorPickers::emojiButtonClicked()
{
    vp::CharacterPalette::shared()->showForWindow(m_inspector.window());
}

void KTDETextInspectorPickers::templateButtonClicked()
{
    // An open popover is closed first, so a second click does not leave two.
    if (m_boilerPlatePopover)
        m_boilerPlatePopover->close();
    if (m_host)
        m_host->showBoilerPlatePicker(m_boilerPlate, this, m_boilerPlatePopover);
}

void KTDETextInspectorPickers::didCancel()
{
    if (m_boilerPlatePopover)
        m_boilerPlatePopover->close();
}

void KTDETextInspectorPickers::didSubmitString(const QString &text)
{
    // Closes the popover before the items change, also for an empty text, which inserts nothing.
    didCancel();
    if (!text.isEmpty())
        m_inspector.insertString(text);
}
