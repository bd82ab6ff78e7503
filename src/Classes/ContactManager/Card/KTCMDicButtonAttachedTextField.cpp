// A name field with the dictionary button.
#include "KTCMDicButtonAttachedTextField.h"

#include <QAbstractButton>
#include <QFocusEvent>

// Keeps two frames for a field: the full one and, while it has focus and a button, one narrowed to
// make room beside it. Layout passes enter through the layout item and setIntrinsicFrame, focus
// changes through the two focus handlers. Both paths share m_isFocused, which decides whether a
// rectangle is narrowed, and m_intrinsicSize, which holds the size to go back to.
KTCMDicButtonAttachedTextField::KTCMDicButtonAttachedTextField(QWidget *parent)
    : KTCMAutoRubyTextField(parent)
    , m_intrinsicSize(size())
{
}

void KTCMDicButtonAttachedTextField::setDictionaryButton(QAbstractButton *button)
{
    m_button = button;
    if (m_button) {
        // Clicking the button leaves the focus (and the edit) in the field.
        m_button->setFocusPolicy(Qt::NoFocus);
        if (!m_isFocused)
            m_button->hide();
    }
}

int KTCMDicButtonAttachedTextField::loss() const
{
    // With a button 20 wide this is 20 + 4 + 2 = 26, so a field of 200 shrinks to 174 and the
    // button starts 178 from its left edge.
    return (m_button ? m_button->width() : 0) + ButtonGap + ButtonMargin;
}

void KTCMDicButtonAttachedTextField::adjustFrameWithRect(const QRect &rect)
{
    if (!m_isFocused) {
        setGeometry(rect);
        return;
    }
    const QRect narrowed(rect.x(), rect.y(), std::max(0, rect.width() - loss()), rect.height());
    setGeometry(narrowed);
    if (m_button) {
        m_button->move(narrowed.x() + narrowed.width() + ButtonGap,
                       narrowed.y() + narrowed.height() / 2 - m_button->height() / 2);
        m_button->raise();
    }
}

void KTCMDicButtonAttachedTextField::setIntrinsicFrame(const QRect &rect)
{
    m_intrinsicSize = rect.size();
    adjustFrameWithRect(rect);
}

void KTCMDicButtonAttachedTextField::showDictionaryButton()
{
    // The full size must be taken before the narrowing, or hiding the button would restore the
    // narrow width.
    m_intrinsicSize = size();
    adjustFrameWithRect(geometry());
    if (m_button)
        m_button->show();
}

void KTCMDicButtonAttachedTextField::hideDictionaryButton()
{
    resize(m_intrinsicSize);
    if (m_button)
        m_button->hide();
}

void KTCMDicButtonAttachedTextField::focusInEvent(QFocusEvent *event)
{
    KTCMAutoRubyTextField::focusInEvent(event);
    if (!m_isFocused && m_button) {
        // Set before the call below, because adjustFrameWithRect narrows only when the flag is
        // set.
        m_isFocused = true;
        showDictionaryButton();
    }
}

void KTCMDicButtonAttachedTextField::focusOutEvent(QFocusEvent *event)
{
    KTCMAutoRubyTextField::focusOutEvent(event);
    // The button's menu takes the focus for a moment: the edit goes on.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (m_isFocused && m_button) {
        m_isFocused = false;
        hideDictionaryButton();
    }
}

KTCMDicButtonFieldLayoutItem::KTCMDicButtonFieldLayoutItem(KTCMDicButtonAttachedTextField *field)
    : QWidgetItem(field)
    , m_field(field)
{
}

void KTCMDicButtonFieldLayoutItem::setGeometry(const QRect &rect)
{
    m_rect = rect;
    if (m_field->isHidden())
        return;
    // The usual placement (size hint, policy, alignment) gives the full frame.
    QWidgetItem::setGeometry(rect);
    // The base class has just given the field its full frame, so this never narrows an already
    // narrowed one.
    m_field->setIntrinsicFrame(m_field->geometry());
}
