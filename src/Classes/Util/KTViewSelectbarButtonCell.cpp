// The buttons of the view selector bar.
#include "Classes/Util/KTViewSelectbarButtonCell.h"

#include "KTCommon/KTSystemUtil.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {
std::function<bool()> &darkAppearance()
{
    static std::function<bool()> p;
    return p;
}
} // namespace

KTViewSelectbarButtonCell::KTViewSelectbarButtonCell(QWidget *parent) : QToolButton(parent)
{
    connect(this, &QToolButton::pressed, this, [this] { setHighlighted(true); });
    connect(this, &QToolButton::released, this, [this] { setHighlighted(false); });
}

void KTViewSelectbarButtonCell::setDarkAppearanceProvider(std::function<bool()> provider)
{
    darkAppearance() = std::move(provider);
}

bool KTViewSelectbarButtonCell::isDarkAppearance()
{
    return darkAppearance() ? darkAppearance()() : KTSystemUtil::isCurrentEffectiveAppearanceDark();
}

QColor KTViewSelectbarButtonCell::titleColor() const
{
    return isDarkAppearance() ? QColor(Qt::white) : palette().color(QPalette::ButtonText);
}

void KTViewSelectbarButtonCell::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    // Pressing draws no highlight of its own.
    opt.state &= ~(QStyle::State_Sunken | QStyle::State_On);
    opt.palette.setColor(QPalette::ButtonText, titleColor());
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
}

QColor KTViewSelectbarPopUpButtonCell::titleColor() const
{
    return m_highlighted ? QColor(Qt::white) : palette().color(QPalette::ButtonText);
}

void KTViewSelectbarPopUpButtonCell::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.palette.setColor(QPalette::ButtonText, titleColor());
    opt.palette.setColor(QPalette::Text, titleColor());
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
