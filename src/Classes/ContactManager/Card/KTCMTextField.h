// The card's text field: tells its listener when editing begins (for the
// automatic input-source switching), turns Return into a move to the next
// field, remembers whether the user really began editing (so that passing
// through a field that shows differing values of several contacts writes
// nothing), and can run an extra action when a finished edit changed the text.
#pragma once

#include <QLineEdit>

#include <functional>

class QMenu;

class KTCMAutoRubyDelegate;
class KTCMTextField;

// Who hears that a card field begins and ends editing (the card panel).
class KTCMTextEditingListener {
public:
    virtual ~KTCMTextEditingListener() = default;
    virtual bool enteredTextEditing(QWidget *field) = 0;
    virtual bool resignTextEditing(QWidget *field) = 0;
    // Around the field's action at the end of an edit (the action writes the edit).
    virtual void willSendAction(KTCMTextField *field) { (void)field; }
    virtual void didSendAction(KTCMTextField *field) { (void)field; }
};

class KTCMTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit KTCMTextField(QWidget *parent = nullptr);

    void setEditingListener(KTCMTextEditingListener *listener) { m_listener = listener; }
    // The extra action at the end of an edit that changed the text.
    void setHasInputFixationAction(bool on) { m_hasInputFixation = on; }
    // The user typed or composed in this field since it got the focus.
    bool isTextShouldBeginEditingCalled() const { return m_beganEditing; }
    // The text was changed by a pick from a list, not typed: an edit as well.
    void markEdited() { beginEditing(); }
    // Ends an edit in progress where the field stands (its action runs when
    // the edit has not ended yet); the focus stays.
    void commitEditing();
    // The name of the undo step an edit of this field makes (the item's name).
    void setUndoName(const QString &name) { m_undoName = name; }
    QString undoName() const { return m_undoName; }
    // Adds the field's own commands below its edit menu (look-ups, dictionaries).
    void setContextMenuExtension(std::function<void(QMenu *)> extend) { m_extendMenu = std::move(extend); }

signals:
    // The field's action: editing ended (Return, Tab, focus elsewhere).
    void action(KTCMTextField *field);
    // Sent after action when the committed text differs from the text the
    // edit began with.
    void inputFixation(KTCMTextField *field);

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void beginEditing();
    void endEditing();

    KTCMTextEditingListener *m_listener = nullptr;
    bool m_hasInputFixation = false;
    bool m_nowEditing = false;
    bool m_beganEditing = false;
    bool m_ended = true;
    QString m_lastEditedText;
    QString m_textAtFocus;
    QString m_undoName;
    std::function<void(QMenu *)> m_extendMenu;
};

// A name field edited with the automatic-reading field editor.
class KTCMAutoRubyTextField : public KTCMTextField {
    Q_OBJECT
public:
    using KTCMTextField::KTCMTextField;
    void setAutoRubyDelegate(KTCMAutoRubyDelegate *delegate) { m_autoRubyDelegate = delegate; }
    KTCMAutoRubyDelegate *autoRubyDelegate() const { return m_autoRubyDelegate; }

private:
    KTCMAutoRubyDelegate *m_autoRubyDelegate = nullptr;
};
