/*
 * Paints a check box whose indicator is an image picked by check state and the inverted flag.
 * paintEvent asks prv_imageForCurrentState, which turns Qt's check state into 1, 0 or -1 for
 * imageForState; that fills a static cache on first use. The label and the focus frame still come
 * from the widget's style.
 */
#include "KTCMPrintCheckboxCell.h"

#include "Platform/Foundation/Paths.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <array>
#include <optional>

namespace {

QImage loadImage(const QString &name)
{
    // A resource that isn't found gives a null image, which paintEvent skips, so the cell then
    // shows its label without an indicator.
    const QString path = vp::Paths::findResource(QStringLiteral("images/") + name + QStringLiteral(".svg"));
    return path.isEmpty() ? QImage() : QImage(path);
}

} // namespace

KTCMPrintCheckboxCell::KTCMPrintCheckboxCell(QWidget *parent)
    : QCheckBox(parent)
{
}

void KTCMPrintCheckboxCell::setInverted(bool inverted)
{
    if (m_inverted == inverted)
        return;
    m_inverted = inverted;
    update();
}

QImage KTCMPrintCheckboxCell::imageForState(int state, bool inverted)
{
    int slot;
    const char *name;
    switch (state) {
    case 1: slot = 0; name = "<printON>"; break;
    case 0: slot = 1; name = "<printOFF>"; break;
    case -1: slot = 2; name = inverted ? "<CheckboxMix_alt>" : "<CheckboxMix>"; break;
    default: return {};
    }
    // On and off look the same either way, but each combination keeps its own slot.
    slot = slot * 2 + (inverted ? 1 : 0);
    // Slots run in pairs, plain then inverted: on is 0 and 1, off 2 and 3, mixed 4 and 5. For
    // example, state -1 inverted gives 2 * 2 + 1 = 5. The optional separates "not tried yet" from
    // "tried and null", so a failed load isn't repeated at each paint.
    static std::array<std::optional<QImage>, 6> images;
    if (!images[slot])
        images[slot] = loadImage(QString::fromLatin1(name));
    return *images[slot];
}

QImage KTCMPrintCheckboxCell::prv_imageForCurrentState() const
{
    switch (checkState()) {
    case Qt::Checked: return imageForState(1, m_inverted);
    case Qt::Unchecked: return imageForState(0, m_inverted);
    case Qt::PartiallyChecked: return imageForState(-1, m_inverted);
    }
    return {};
}

void KTCMPrintCheckboxCell::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The label and focus frame as the platform draws them; the indicator is
    // the print-mark image, in the indicator's place.
    p.drawControl(QStyle::CE_CheckBoxLabel, option);
    const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    const QImage image = prv_imageForCurrentState();
    if (!image.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(isEnabled() ? 1.0 : 0.4);
        p.drawImage(box, image);
        p.setOpacity(1.0);
    }
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies the common style fields, such as state and palette, from the button's option; the
        // rectangle is then replaced by the focus area.
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
