// A grid of characters, a fixed number of columns wide, in which one
// character can be picked with the mouse. The name-dictionary panel shows the
// chosen name and the variants of a picked character in two of them.
// Characters are whole code points (𠮷 is one cell).
#pragma once

#include <QFont>
#include <QWidget>

class KTCMNameDicKanjiSelecter : public QWidget {
    Q_OBJECT
public:
    explicit KTCMNameDicKanjiSelecter(int columns = 6, QWidget *parent = nullptr);

    void setText(const QString &text);
    // The characters without any line breaks.
    QString text() const;
    QStringList characters() const { return m_chars; }
    // The picked cell, or -1.
    int selectedIndex() const { return m_selected; }
    QString selectedCharacter() const;
    void setSelectedIndex(int index);
    // The picked character replaced by another; it stays picked.
    void replaceSelectedCharacter(const QString &character);
    void setCellFont(const QFont &font);
    int columns() const { return m_columns; }
    // Whether the arrow keys move the pick (no signal: a key only moves the
    // highlight; a click picks). Off by default.
    bool selectedInsertion() const { return m_selectedInsertion; }
    void setSelectedInsertion(bool on);
    QSize sizeHint() const override;
    // The cell under a point of the widget, or -1.
    int indexAt(const QPoint &point) const;

signals:
    void characterSelected(int index);
    void characterDoubleClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int cellSize() const;

    int m_columns;
    QStringList m_chars;
    int m_selected = -1;
    bool m_selectedInsertion = false;
    QFont m_font;
};
