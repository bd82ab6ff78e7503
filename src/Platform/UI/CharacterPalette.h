// The character palette: a floating window of symbols, marks, enclosed and
// unit characters and emoji, sorted by kind. Choosing a character inserts
// it at the caret of the field being edited in the window the palette was
// opened for, as typed text (an input-method commit), replacing the
// selection. The palette never takes the keyboard, so the caret stays where
// the user left it.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QTabWidget;

namespace vp {

class CharacterPalette : public QWidget {
    Q_OBJECT
public:
    struct Category {
        QString title;
        QStringList characters;
    };
    // The kinds of characters, in the palette's order.
    static const QList<Category> &categories();

    // The palette of the application, made on first use and kept for the run.
    static CharacterPalette *shared();
    // Inserts text into the focused field of the window (a commit of the
    // input method, which line edits, text edits and the design canvas's
    // editors take); false when the window has no focused field.
    static bool insertText(QWidget *window, const QString &text);

    // Shows the palette, raised, for the window its characters go to.
    void showForWindow(QWidget *window);
    QWidget *targetWindow() const { return m_target; }
    // Inserts the character into the target window; false when it has no field.
    bool chooseCharacter(const QString &character);

    QTabWidget *tabs() const { return m_tabs; }
    QListWidget *list(int category) const;

private:
    explicit CharacterPalette(QWidget *parent = nullptr);

    QTabWidget *m_tabs = nullptr;
    QList<QListWidget *> m_lists;
    QPointer<QWidget> m_target;
};

} // namespace vp
