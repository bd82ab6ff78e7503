// A colour well tied to a design item.
#include "Classes/Util/KTColorWell.h"

#include <QColorDialog>
#include <QPainter>

namespace {
// A QPointer turns null when the well is destroyed, so the panel's callback can't reach a dead
// well.
QPointer<KTColorWell> g_activeWell;
}

KTColorWell::KTColorWell(QWidget *parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { activate(true); });
}

void KTColorWell::setColor(const QColor &color)
{
    // Also ends the round trip from activate, where the panel reports back the colour it has just
    // been given.
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged(color);
}

void KTColorWell::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    // The swatch is drawn rather than set as the button's palette colour, so
    // that every colour shows, the initial black included, whatever the style.
    QPainter painter(this);
    const QRect swatch = rect().adjusted(5, 5, -5, -5);
    if (swatch.isEmpty())
        return;
    painter.fillRect(swatch, m_color);
    painter.setPen(palette().color(QPalette::Mid));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the -1.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

QColorDialog *KTColorWell::sharedColorPanel()
{
    static QPointer<QColorDialog> panel;
    // Made on first use, and made again if the dialog has been deleted.
    if (!panel) {
        panel = new QColorDialog;
        panel->setOption(QColorDialog::NoButtons);
        panel->setOption(QColorDialog::ShowAlphaChannel);
        QObject::connect(panel, &QColorDialog::currentColorChanged, [](const QColor &c) {
            if (g_activeWell)
                g_activeWell->setColor(c);
        });
    }
    return panel;
}

bool KTColorWell::targetIsEditing() const
{
    return m_target && m_target->property("isEditing").toBool();
}

void KTColorWell::activate(bool exclusive)
{
    QColorDialog *panel = sharedColorPanel();
    if (g_activeWell == this && panel->currentColor() == m_color && panel->isVisible() && targetIsEditing()) {
        panel->raise();
        panel->activateWindow();
        deactivate();
        return;
    }
    if (exclusive && g_activeWell && g_activeWell != this)
        g_activeWell->deactivate();
    m_active = true;
    // Must come before setCurrentColor: the panel's change signal goes to g_activeWell, so the
    // previous well would otherwise take this well's colour.
    g_activeWell = this;
    panel->setCurrentColor(m_color);
    panel->show();
}

void KTColorWell::deactivate()
{
    // g_activeWell stays as it is, so panel changes still reach this well until another one is
    // activated.
    m_active = false;
}
