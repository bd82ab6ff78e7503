// A field of tag tokens: each tag is a button with its name (its menu renames
// or removes it), followed by a line where new names are typed; Return, Tab,
// "," or "、" turn the typed text into tokens, Backspace in the empty line
// removes the last token. Names already shown are refused. New names of
// known tags take their place in the known order; other names go last.
//
// The field reports what the user did (tokensAdded, tokensRemoved); setting
// its tokens from the model reports nothing. A field that does not wrap
// shows as many tokens as fit (at least one) and says when it left some out.
#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QToolButton;

class KTCMGroupBarTokenField : public QWidget {
    Q_OBJECT
public:
    explicit KTCMGroupBarTokenField(bool wraps, QWidget *parent = nullptr);

    void setTokens(const QStringList &names);
    QStringList tokens() const { return m_tokens; }
    // Names of all tags of the book in group order; empty: new names go last.
    void setKnownOrder(const QStringList &names) { m_known = names; }
    // Where a new name goes among tokens (the known order, else last).
    static int insertionIndex(const QStringList &tokens, const QString &name, const QStringList &known);
    static QStringList splitNames(const QString &text);

    bool isTruncated() const { return m_truncated; }
    QLineEdit *editor() const { return m_editor; }
    QList<QToolButton *> tokenButtons() const { return m_buttons; }
    // The names shown as buttons now.
    QStringList shownTokens() const;

    // What the user does, also reachable from the tokens' menus.
    void addTokens(const QStringList &names);
    void removeToken(const QString &name);
    void beginRenaming(const QString &name);
    // Commits what is typed, including text still composed with the input
    // method, and settles a token being renamed.
    void finalizeEditing();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tokensAdded(const QStringList &names);
    void tokensRemoved(const QStringList &names);
    void editingStarted();
    void editingFinished();
    void truncationChanged(bool truncated);
    // The typed text or the tokens changed (a popover resizes itself).
    void contentChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuildButtons();
    int relayout(int width, bool apply);
    void commitTyped();

    bool m_wraps;
    QStringList m_tokens;
    QStringList m_known;
    QString m_renaming;     // the token whose name is in the line, or ""
    QString m_composing;    // input-method text not yet committed
    QList<QToolButton *> m_buttons;
    QLineEdit *m_editor;
    bool m_truncated = false;
    bool m_editing = false;
};
