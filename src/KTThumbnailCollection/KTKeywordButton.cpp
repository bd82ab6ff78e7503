/*
 * Draws the two kinds of button through cell classes that hold the painting, while the widgets
 * hold the state. A keyword button leaves its look to the platform style and only shortens the
 * title. The keyword-list button paints itself, asking for its colours at each paint, so the
 * highlight, the enabled state and the application's activation are read afresh.
 */
#include "KTKeywordButton.h"

#include "KTThumbnailCollectionColorUtil.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

void KTKeywordButtonCell::draw(QPushButton &button)
{
    QStylePainter painter(&button);
    QStyleOptionButton option;
    option.initFrom(&button);
    option.features = QStyleOptionButton::None;
    if (button.isDown())
        option.state |= QStyle::State_Sunken;
    // initFrom fills in only what every widget has, so the pressed and checked states must be
    // added by hand or a chosen keyword would look like the others.
    option.state |= button.isChecked() ? QStyle::State_On : QStyle::State_Off;
    const QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // The title is measured against the room inside the bezel, less 4 pixels. The lower bound of 0
    // covers a button too narrow for any text.
    option.text = button.fontMetrics().elidedText(button.text(), Qt::ElideRight, std::max(0, room.width() - 4));
    painter.drawControl(QStyle::CE_PushButton, option);
}

KTKeywordButton::KTKeywordButton(const QString &title, QWidget *parent)
    : QPushButton(title, parent)
{
    setCheckable(true);
    // The keyword buttons never take the keyboard focus.
    setFocusPolicy(Qt::NoFocus);
    // Keeps the full keyword readable when the drawn title is cut.
    setToolTip(title);
}

KTKeywordButton *KTKeywordButton::initWithTitleTargetAction(const QString &title, QWidget *target, Action action)
{
    auto *button = new KTKeywordButton(title, target);
    button->setObjectName(QStringLiteral("KTKeywordButton"));
    // The button is also the context of the connection, so the lambda goes away with the button it
    // captures. An empty action is not connected, as calling it would throw.
    if (action)
        connect(button, &QPushButton::clicked, button, [button, action] { action(button); });
    return button;
}

void KTKeywordButton::paintEvent(QPaintEvent *)
{
    KTKeywordButtonCell::draw(*this);
}

KTKeywordListButtonCell::Colors KTKeywordListButtonCell::colorsFor(bool highlighted, bool enabled, bool applicationActive)
{
    // Tested before the highlight, so a highlighted button in an inactive application gets the
    // plain ground and the disabled title colour.
    if (!enabled || !applicationActive)
        return {KTThumbnailCollectionColorUtil::keywordListButtonColor(),
                KTThumbnailCollectionColorUtil::keywordListButtonDisabledTitleColor()};
    if (highlighted)
        return {KTThumbnailCollectionColorUtil::keywordListButtonHighlightedColor(),
                KTThumbnailCollectionColorUtil::keywordListButtonHighlightedTitleColor()};
    return {KTThumbnailCollectionColorUtil::keywordListButtonColor(),
            KTThumbnailCollectionColorUtil::keywordListButtonTitleColor()};
}

void KTKeywordListButtonCell::draw(QToolButton &button, const Colors &colors)
{
    QPainter painter(&button);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    // The inset of half a pixel keeps the smoothed edge inside the widget.
    ground.addRoundedRect(QRectF(button.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.fillPath(ground, colors.background);
    if (button.text().isEmpty())
        return;
    painter.setPen(colors.title);
    painter.setFont(button.font());
    const QRect room = button.rect().adjusted(8, 0, -8, 0);
    painter.drawText(room, Qt::AlignCenter, button.fontMetrics().elidedText(button.text(), Qt::ElideRight, room.width()));
}

KTKeywordListButton::KTKeywordListButton(QWidget *parent)
    : QToolButton(parent)
{
    // The look follows the application's activation.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this] { update(); });
}

void KTKeywordListButton::setIsDisplayHighlighted(bool highlighted)
{
    m_isDisplayHighlighted = highlighted;
    update();
}

KTKeywordListButtonCell::Colors KTKeywordListButton::currentColors() const
{
    return KTKeywordListButtonCell::colorsFor(m_isDisplayHighlighted, isEnabled(),
                                              QGuiApplication::applicationState() == Qt::ApplicationActive);
}

QSize KTKeywordListButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    // The hint leaves more than the 8 pixels a side that draw keeps free: a title 60 wide asks for
    // 84, which leaves 68 for the text, so it is not cut. A text height of 14 gives 22, raised to
    // 24.
    return QSize(text.width() + 24, std::max(text.height() + 8, 24));
}

void KTKeywordListButton::paintEvent(QPaintEvent *)
{
    KTKeywordListButtonCell::draw(*this, currentColors());
}
