// The automatic reading of names: while a name is typed with the Japanese
// input method, the kana it shows before conversion (its preedit text) are
// kept, and when the name ends editing they become the name's reading.
//
// One KTCMAutoRubyTextView serves the name fields of one window: the window
// hands it the field that begins editing (setClient). It watches that field's
// input-method events: preedit text that is all kana becomes the pre-buffer;
// a commit appends the pre-buffer to the captured reading (buffer). Keys that
// reach the field without a composition (no Japanese input method active)
// are captured as typed, except kanji: a reading comes only from what the
// user typed or from the input method's kana. The keystrokes of a composition never reach the
// program while an input method runs, so the tagged keystroke buffer is fed
// only by keys the field does see (handleKeyPress).
//
// Undo: typing inside the field is the field's own undo. The document's undo
// step of an edit is made when the editor writes the name and, in the same
// step, the captured reading; the readings a name erasure clears are kept as
// restore steps, one per contact, which the editor registers with the
// contact's undo manager then (registerUndoInvocationsToUndoManagerWithItem),
// so one undo brings back name and reading.
#pragma once

#include "KTTaggedStringBuffer.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QInputMethodEvent;
class QKeyEvent;

class ContactXMLItem;
namespace vp {
class UndoManager;
}

class KTCMAutoRubyTextView;

// The editor that owns the name controls edited with the field editor.
class KTCMAutoRubyDelegate {
public:
    virtual ~KTCMAutoRubyDelegate() = default;
    // The edited text became empty (the name was erased).
    virtual void autoRubyTextViewObjectDidBecomeEmpty(KTCMAutoRubyTextView *fieldEditor, QObject *object) = 0;
    // The captured reading of an edit that ended (the contact list uses it).
    virtual void autoRubyTextViewRubyDidChange(KTCMAutoRubyTextView *fieldEditor, QObject *object, const QString &ruby)
    {
        (void)fieldEditor, (void)object, (void)ruby;
    }
};

class KTCMAutoRubyTextView : public QObject {
    Q_OBJECT
public:
    explicit KTCMAutoRubyTextView(QObject *parent = nullptr);
    ~KTCMAutoRubyTextView() override;

    // The name columns of the contact list and their readings.
    static QStringList listTableColumnIdentifiers();
    static QString setterSelectorStringFromListTableColumnIdentifier(const QString &identifier);
    static QString getterSelectorStringFromListTableColumnIdentifier(const QString &identifier);
    static QString rubyColumnIdentifierFromColumnIdentifier(const QString &identifier);
    // The longest reading of a name column, in user-visible characters.
    static int maxCharsForColumnIdentifier(const QString &identifier);
    // The reading cut to that length.
    static QString validatedStringForColumnIdentifier(const QString &ruby, const QString &identifier);
    // "KTInputSettings" / "ListWindowSettings" or "CardWindowSettings" / "AutoRuby";
    // on when any of them is missing.
    static bool needsAutoRubyOnListByUserDefaults();
    static bool needsAutoRubyOnCardByUserDefaults();
    static bool isValidRubyString(const QString &text);
    // The tag of keystrokes typed with the input source and Shift.
    static int tagTypeForInputSourceShift(const QString &inputSourceID, bool shift);
    // True for the kana and marks a reading is made of.
    static bool isReadingText(const QString &text);
    // True for text typed outside a composition that may stand as a reading:
    // letters, digits and kana, never kanji.
    static bool isTypedReadingText(const QString &text);

    // The edited field, the object that stands for it (the control, or the
    // list column) and the editor that owns it; null detaches.
    void setClient(QLineEdit *field, QObject *autoRubyObject, KTCMAutoRubyDelegate *delegate);
    QLineEdit *client() const { return m_client; }
    // The undo manager of the edited document.
    void setUndoManager(vp::UndoManager *undo) { m_undo = undo; }

    // The captured reading.
    QString buffer() const { return m_buffer; }
    void setBufferWithString(const QString &text);
    void clearBuffer();
    std::optional<QString> preBuffer() const { return m_preBuffer; }
    void setPreBufferWithString(const QString &text) { m_preBuffer = text; }
    void clearPreBuffer() { m_preBuffer.reset(); }
    void appendPreBufferToBuffer();
    void clearRomajiKanaBuffers() { m_tagged.clear(); }
    void backspaceEntered();
    const KTTaggedStringBuffer &taggedStringBuffer() const { return m_tagged; }

    // The name of the contact under getterKey became empty: its reading
    // (rubyKey) is cleared without undo, keeping one restore step per contact.
    void deleteRubyWithItem(ContactXMLItem *contact, const QString &getterKey, const QString &rubyKey);
    // Registers the contact's restore step with the undo manager.
    void registerUndoInvocationsToUndoManagerWithItem(vp::UndoManager *undo, ContactXMLItem *contact);
    void clearUndoInvocaitons() { m_undoInvocations.clear(); }

    // What the field editor does with the events of its client (public for
    // the contact list's editors, which forward their events).
    void handleInputMethodEvent(QInputMethodEvent *event);
    bool handleKeyPress(QKeyEvent *event, const QString &inputSourceID);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textDidChange(const QString &text);

    struct RestoreStep {
        ContactXMLItem *contact;
        QString key;
        QString value;
    };

    QPointer<QLineEdit> m_client;
    QPointer<QObject> m_object;
    KTCMAutoRubyDelegate *m_delegate = nullptr;
    vp::UndoManager *m_undo = nullptr;
    QString m_buffer;
    std::optional<QString> m_preBuffer;
    bool m_acceptsOnlyFromMarkedText = false;
    bool m_ignoresDidBecomeEmpty = false;
    bool m_hasMarkedText = false;
    QList<RestoreStep> m_undoInvocations;
    KTTaggedStringBuffer m_tagged;
};
