// The character grid of the name-dictionary panel.
#include "KTCMNameDicKanjiSelecter.h"

#include <QKeyEvent>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

// Draws characters in a grid of square cells and keeps track of the picked one. m_chars holds one
// string per cell, and m_selected is an index into it or -1; painting, hit-testing and the size
// hint all use the same row and column arithmetic, so they must change together. setText drops the
// pick, so callers set a new one afterwards. A click picks and signals, a double-click only
// signals, and arrow keys move the pick silently once switched on. At least one column is enforced
// because the column count is a divisor.
KTCMNameDicKanjiSelecter::KTCMNameDicKanjiSelecter(int columns, QWidget *parent)
    : QWidget(parent)
    , m_columns(std::max(1, columns))
{
    m_font = font();
    m_font.setPointSize(24);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void KTCMNameDicKanjiSelecter::setText(const QString &text)
{
    m_chars.clear();
    // Going through UCS-4 keeps a surrogate pair in one cell, but a combining mark gets a cell of
    // its own.
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\n' || c == U'\r')
            continue;
        m_chars << QString::fromUcs4(&c, 1);
    }
    m_selected = -1;
    // The number of rows may have changed, and with it sizeHint().
    updateGeometry();
    update();
}

QString KTCMNameDicKanjiSelecter::text() const
{
    return m_chars.join(QString());
}

QString KTCMNameDicKanjiSelecter::selectedCharacter() const
{
    return m_selected >= 0 && m_selected < m_chars.size() ? m_chars.at(m_selected) : QString();
}

void KTCMNameDicKanjiSelecter::setSelectedIndex(int index)
{
    // An index outside the list clears the pick instead of being clamped.
    m_selected = index >= 0 && index < m_chars.size() ? index : -1;
    update();
}

void KTCMNameDicKanjiSelecter::replaceSelectedCharacter(const QString &character)
{
    if (m_selected < 0 || m_selected >= m_chars.size() || character.isEmpty())
        return;
    m_chars[m_selected] = character;
    update();
}

void KTCMNameDicKanjiSelecter::setCellFont(const QFont &font)
{
    m_font = font;
    updateGeometry();
    update();
}

int KTCMNameDicKanjiSelecter::cellSize() const
{
    return QFontMetrics(m_font).height() + 8;
}

QSize KTCMNameDicKanjiSelecter::sizeHint() const
{
    // Rounds up: 17 characters in 8 columns give (17 + 7) / 8 = 3 rows. An empty grid still keeps
    // the height of one.
    const int rows = std::max<int>(1, (int(m_chars.size()) + m_columns - 1) / m_columns);
    return {m_columns * cellSize(), rows * cellSize()};
}

int KTCMNameDicKanjiSelecter::indexAt(const QPoint &point) const
{
    const int cell = cellSize();
    // Without the right-hand check a point beyond the last column would count as the next row:
    // with 8 columns of 40 pixels, x = 330 gives column 8, the index of the second row's first
    // cell. Negative values are refused because the division would round small ones to 0.
    if (point.x() < 0 || point.y() < 0 || point.x() >= m_columns * cell)
        return -1;
    const int index = (point.y() / cell) * m_columns + point.x() / cell;
    return index < m_chars.size() ? index : -1;
}

void KTCMNameDicKanjiSelecter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(m_font);
    const int cell = cellSize();
    for (int i = 0; i < m_chars.size(); ++i) {
        // The reverse of indexAt: in 8 columns, index 10 lies in column 2 of row 1.
        const QRect r((i % m_columns) * cell, (i / m_columns) * cell, cell, cell);
        if (i == m_selected)
            p.fillRect(r, palette().highlight());
        p.setPen(i == m_selected ? palette().highlightedText().color() : palette().text().color());
        p.drawText(r, Qt::AlignCenter, m_chars.at(i));
    }
}

void KTCMNameDicKanjiSelecter::mousePressEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    // A click on an empty cell keeps the current pick.
    if (index < 0)
        return;
    setSelectedIndex(index);
    emit characterSelected(index);
}

void KTCMNameDicKanjiSelecter::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    if (index >= 0)
        emit characterDoubleClicked(index);
}

void KTCMNameDicKanjiSelecter::setSelectedInsertion(bool on)
{
    m_selectedInsertion = on;
    // Key events reach only a widget with the focus, so the grid must accept it by click while the
    // arrow keys are in use.
    setFocusPolicy(on ? Qt::ClickFocus : Qt::NoFocus);
}

void KTCMNameDicKanjiSelecter::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Down: step = m_columns; break;
    case Qt::Key_Up: step = -m_columns; break;
    default: break;
    }
    const int length = int(m_chars.size());
    if (!m_selectedInsertion || step == 0 || length == 0) {
        // The base class ignores the event, which lets the parent widget handle the key.
        QWidget::keyPressEvent(event);
        return;
    }
    // Left and right walk across line ends; up and down keep the column and
    // stop at the first or the last character.
    const int p = qMax(0, m_selected);
    // Without a pick the walk starts from cell 0, so Right leads to cell 1. In 8 columns, Up from
    // cell 3 gives -5 and stays at 3; with 20 characters, Down from cell 15 gives 23 and lands on
    // 19, the last one, in another column.
    int t = p + step;
    if (t < 0)
        t = p;
    else if (t >= length)
        t = length - 1;
    setSelectedIndex(t);
    event->accept();
}
