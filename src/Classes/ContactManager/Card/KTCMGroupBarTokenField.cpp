// The tag token field of the group bar and its popovers.
#include "KTCMGroupBarTokenField.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// Edits a list of unique tag names as a row of buttons followed by a line editor. Typed text goes
// through commitTyped, which splits it and hands the names to addTokens; changes to the list then
// rebuild the buttons, and relayout places them. Changes made by editing are reported through
// signals, while setTokens replaces the list without reporting tokens as added or removed. A
// rename takes the token out of the list and puts its name into the editor, and is settled by the
// next commit.
constexpr int Spacing = 4;
// Width kept for typing: on a single line the tokens after the first must leave it free, and the
// editor never gets narrower, even in a smaller field.
constexpr int EditorMinWidth = 60;

} // namespace

KTCMGroupBarTokenField::KTCMGroupBarTokenField(bool wraps, QWidget *parent)
    : QWidget(parent), m_wraps(wraps), m_editor(new QLineEdit(this))
{
    m_editor->setFrame(false);
    m_editor->setObjectName(QStringLiteral("tagTypingField"));
    m_editor->installEventFilter(this);
    // textEdited fires for the user's edits only, so the clear() in commitTyped and the setText()
    // in beginRenaming do not come back here.
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A separator typed turns what is before it into tokens.
        if (text.contains(QLatin1Char(',')) || text.contains(QChar(0x3001)))
            commitTyped();
        emit contentChanged();
    });
    setFocusProxy(m_editor);
    setMinimumHeight(21);
}

QStringList KTCMGroupBarTokenField::splitNames(const QString &text)
{
    // Names are trimmed, and empty or repeated ones dropped: "a, b,,a" gives "a" and "b". Spaces
    // inside a name stay.
    QStringList out;
    for (const QString &part : text.split(QRegularExpression(QStringLiteral("[,、\\n]"))))
        if (const QString name = part.trimmed(); !name.isEmpty() && !out.contains(name))
            out << name;
    return out;
}

// With known names A, B, C and tokens A, C, the name B has index 1; only A comes before it, so it
// goes in at 1. A name that is not known goes to the end.
int KTCMGroupBarTokenField::insertionIndex(const QStringList &tokens, const QString &name, const QStringList &known)
{
    const qsizetype at = known.indexOf(name);
    if (at < 0)
        return int(tokens.size());
    // Count the tokens whose names come before it in the book's order.
    int before = 0;
    for (const QString &t : tokens) {
        const qsizetype k = known.indexOf(t);
        if (k >= 0 && k < at)
            ++before;
    }
    return before;
}

void KTCMGroupBarTokenField::setTokens(const QStringList &names)
{
    m_tokens.clear();
    for (const QString &n : names)
        if (!n.isEmpty() && !m_tokens.contains(n))
            m_tokens << n;
    // A rename still under way is dropped, so a later commit does not report the old name as
    // removed.
    m_renaming.clear();
    rebuildButtons();
}

QStringList KTCMGroupBarTokenField::shownTokens() const
{
    QStringList out;
    // isHidden() tells what relayout hid explicitly, so the answer holds even while the window
    // itself is not on screen.
    for (const QToolButton *b : m_buttons)
        if (!b->isHidden())
            out << b->text();
    return out;
}

void KTCMGroupBarTokenField::addTokens(const QStringList &names)
{
    QStringList added;
    for (const QString &name : names) {
        if (name.isEmpty() || m_tokens.contains(name) || added.contains(name))
            continue;
        // Inserted one at a time, so each index already counts the names added before it; the
        // signals follow once for the whole batch.
        m_tokens.insert(insertionIndex(m_tokens, name, m_known), name);
        added << name;
    }
    if (added.isEmpty())
        return;
    rebuildButtons();
    emit tokensAdded(added);
    emit contentChanged();
}

void KTCMGroupBarTokenField::removeToken(const QString &name)
{
    if (!m_tokens.removeOne(name))
        return;
    rebuildButtons();
    emit tokensRemoved({name});
    emit contentChanged();
}

void KTCMGroupBarTokenField::beginRenaming(const QString &name)
{
    if (!m_tokens.contains(name))
        return;
    // Text still in the editor is committed first, since setText below would replace it; this also
    // settles an earlier rename.
    commitTyped();
    m_renaming = name;
    // The removal is not reported yet: commitTyped does that once it knows whether the name
    // changed.
    m_tokens.removeOne(name);
    rebuildButtons();
    m_editor->setText(name);
    m_editor->selectAll();
    m_editor->setFocus();
}

void KTCMGroupBarTokenField::commitTyped()
{
    // The editor's text() leaves out text still being composed, so it is appended here.
    const QString text = m_editor->text() + m_composing;
    m_composing.clear();
    m_editor->clear();
    QStringList names = splitNames(text);
    // Renaming A to B reports A as removed, then B as added. Committing an empty editor only
    // reports the removal, so the tag is gone.
    if (!m_renaming.isEmpty()) {
        const QString old = m_renaming;
        m_renaming.clear();
        if (names.contains(old)) {
            // The same name again: the tag stays where it was, unreported.
            m_tokens.insert(insertionIndex(m_tokens, old, m_known), old);
            names.removeAll(old);
            rebuildButtons();
        } else {
            emit tokensRemoved({old});
        }
    }
    addTokens(names);
    // Sent even when no name was added, because the editor has been emptied.
    emit contentChanged();
}

void KTCMGroupBarTokenField::finalizeEditing()
{
    commitTyped();
}

bool KTCMGroupBarTokenField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!m_editing) {
            m_editing = true;
            emit editingStarted();
        }
        break;
    case QEvent::FocusOut:
        if (m_editing) {
            // Committed before editingFinished, so listeners have received the last token changes
            // by then.
            finalizeEditing();
            m_editing = false;
            emit editingFinished();
        }
        break;
    case QEvent::InputMethod:
        // What is composed becomes a tag too when the editing ends first.
        m_composing = static_cast<QInputMethodEvent *>(event)->preeditString();
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !m_editor->text().isEmpty())) {
            commitTyped();
            // Return ends here, whereas Tab goes on to the usual handling after the commit and can
            // still move the focus.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                return true;
        } else if (key->key() == Qt::Key_Backspace && m_editor->text().isEmpty() && m_composing.isEmpty() &&
                   !m_tokens.isEmpty()) {
            removeToken(m_tokens.last());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void KTCMGroupBarTokenField::rebuildButtons()
{
    // A token's own menu may be what asked for the rebuild: its button goes
    // once the menu has returned.
    for (QToolButton *b : std::as_const(m_buttons)) {
        // Hidden at once, because deleteLater keeps the old button as a child until the event loop
        // runs and it would lie among the new ones.
        b->hide();
        b->deleteLater();
    }
    m_buttons.clear();
    for (const QString &name : m_tokens) {
        auto *b = new QToolButton(this);
        b->setText(name);
        b->setObjectName(QStringLiteral("tagToken"));
        b->setPopupMode(QToolButton::InstantPopup);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 8px;"
                                        " padding: 0 6px; background: palette(alternate-base); }"
                                        " QToolButton::menu-indicator { image: none; }"));
        auto *menu = new QMenu(b);
        // The name is captured by value, as the action outlives this loop and the list may change
        // before it is chosen.
        menu->addAction(QStringLiteral("名前を変更"), this, [this, name] { beginRenaming(name); });
        menu->addAction(QStringLiteral("タグを外す"), this, [this, name] { removeToken(name); });
        b->setMenu(menu);
        // A child created after its parent is shown stays invisible until shown explicitly.
        b->show();
        m_buttons << b;
    }
    relayout(width(), true);
    updateGeometry();
}

// Places tokens from left to right, then the editor, and returns the height needed. Without apply
// it only measures: no widget is moved or hidden and no signal is sent.
int KTCMGroupBarTokenField::relayout(int width, bool apply)
{
    const int lineHeight = qMax(21, m_editor->sizeHint().height());
    int x = 0, y = 0;
    bool truncated = false;
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *b = m_buttons[i];
        const QSize s(b->sizeHint().width(), lineHeight - 2);
        const int room = width - (m_wraps ? 0 : EditorMinWidth);
        // At width 200 with tokens 70 wide, the second starts at 74 and ends at 144. On a single
        // line the room is 140, so it is hidden; when wrapping it fits, and the third, ending at
        // 218, starts a new line.
        if (x > 0 && x + s.width() > room) {
            if (m_wraps) {
                x = 0;
                y += lineHeight + Spacing;
            } else {
                // The first token always shows; the others only when they fit.
                truncated = true;
                for (int k = i; k < m_buttons.size() && apply; ++k)
                    m_buttons[k]->hide();
                break;
            }
        }
        if (apply) {
            b->setGeometry(QRect(QPoint(x, y + 1), s));
            b->show();
        }
        x += s.width() + Spacing;
    }
    // The editor wraps too when less than its minimum is left: at width 200 with x at 148, 148 +
    // 60 is 208, so it gets its own line.
    if (m_wraps && x > 0 && x + EditorMinWidth > width) {
        x = 0;
        y += lineHeight + Spacing;
    }
    if (apply) {
        m_editor->setGeometry(QRect(x, y, qMax(EditorMinWidth, width - x), lineHeight));
        // Reported only when the state changes, not on each resize.
        if (truncated != m_truncated) {
            m_truncated = truncated;
            emit truncationChanged(truncated);
        }
    }
    return y + lineHeight;
}

QSize KTCMGroupBarTokenField::sizeHint() const
{
    const int w = qMax(183, width());
    // The cast is sound because relayout changes no member when apply is false. The height depends
    // on the current width, as wrapping does.
    return {w, const_cast<KTCMGroupBarTokenField *>(this)->relayout(w, false)};
}

QSize KTCMGroupBarTokenField::minimumSizeHint() const
{
    return {EditorMinWidth, 21};
}

void KTCMGroupBarTokenField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout(width(), true);
}

void KTCMGroupBarTokenField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Another font changes the token widths, so the buttons are made and measured anew.
    if (event->type() == QEvent::FontChange)
        rebuildButtons();
}
