// Collection view helpers.
#include "KTCommon/KTCollectionViews.h"

#include <QKeyEvent>
#include <QVBoxLayout>

// Provides a label item coloured by its selection state and a list view that ignores Shift with an
// arrow key. The item's colour setters only store values; they show after viewDidLoad, setSelected
// or the matching update method runs.
KTHighlightCollectionViewItem::KTHighlightCollectionViewItem(QWidget *parent)
    : QWidget(parent), m_textField(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textField);
}

void KTHighlightCollectionViewItem::viewDidLoad()
{
    // Without this Qt would not paint the palette's Window colour behind a plain child widget.
    setAutoFillBackground(true);
    updateBackgroundColor();
    updateTextColor();
}

void KTHighlightCollectionViewItem::setSelected(bool selected)
{
    m_selected = selected;
    updateBackgroundColor();
    updateTextColor();
}

void KTHighlightCollectionViewItem::updateBackgroundColor()
{
    const QColor color = m_selected ? m_hightlightBackgroundColor : m_backgroundColor;
    QPalette p = palette();
    // An unset colour becomes transparent, so the parent shows through.
    p.setColor(QPalette::Window, color.isValid() ? color : QColor(Qt::transparent));
    setPalette(p);
}

void KTHighlightCollectionViewItem::updateTextColor()
{
    const QColor color = m_selected ? m_hightlightTextColor : m_textColor;
    QPalette p = m_textField->palette();
    // When no colour is set, the label returns to the item's own text colour, which also clears a
    // highlight colour left by an earlier selection.
    if (color.isValid())
        p.setColor(QPalette::WindowText, color);
    else
        p.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    m_textField->setPalette(p);
}

void KTNotMultipleSelectKeyDownCollectionView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && (event->modifiers() & Qt::ShiftModifier)) {
        // Accepting the event keeps it from travelling on to the parent widget.
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

KTAlignLeftSearchFieldCell::KTAlignLeftSearchFieldCell(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setClearButtonEnabled(true);
}
