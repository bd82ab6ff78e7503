// The automatic-reading field editor over a line edit's input-method events.
#include "KTCMAutoRubyTextView.h"
#include "KTCMQuietChange.h"

#include "KTCMTextUtil.h"
#include "ContactXMLItem.h"

#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Captures the reading of a name while the name is typed into a line edit. Once setClient has
// attached a field, eventFilter sees its input-method and key events before the field handles
// them, and lets them through. Kana shown during a composition wait in the pre-buffer until a
// commit moves them to the buffer, while keys typed without a composition go to the buffer
// directly. textDidChange drops the capture when the field is emptied. The table ties each name
// column to its reading key and length limit, and readings erased with a name wait as restore
// steps until the editor registers them for undo.
struct Column {
    const char *identifier;
    const char *ruby;
    int maxChars;
};

// The name columns of the list, their reading columns (also the readings'
// keys) and the readings' longest lengths.
constexpr Column kColumns[] = {
    {"lastName", "lastNamePronunciation", 15},
    {"firstName", "firstNamePronunciation", 15},
    {"middleName", "middleNamePronunciation", 30},
    {"organizationName", "organizationNamePronunciation", 60},
};

// Compares the identifier with each table row and gives null for an unknown column, so callers
// must test the result before using it.
const Column *columnFor(const QString &identifier)
{
    for (const Column &c : kColumns)
        if (identifier == QLatin1String(c.identifier))
            return &c;
    return nullptr;
}

// Walks down three levels: the settings map, the window's map inside it, then the flag. Only a
// stored flag that converts to false turns the feature off. A value that is not a map converts to
// an empty one, so it counts as on too.
bool needsAutoRubyByUserDefaultsOnWindowForKey(const char *windowKey)
{
    const QVariant settings = vp::UserDefaults::standard().objectForKey(QStringLiteral("KTInputSettings"));
    if (!settings.isValid())
        return true;
    const QVariant window = settings.toMap().value(QLatin1String(windowKey));
    if (!window.isValid())
        return true;
    const QVariant on = window.toMap().value(QStringLiteral("AutoRuby"));
    return !on.isValid() || on.toBool();
}

} // namespace

KTCMAutoRubyTextView::KTCMAutoRubyTextView(QObject *parent)
    : QObject(parent)
{
}

KTCMAutoRubyTextView::~KTCMAutoRubyTextView() = default;

QStringList KTCMAutoRubyTextView::listTableColumnIdentifiers()
{
    QStringList out;
    for (const Column &c : kColumns)
        out << QLatin1String(c.identifier);
    return out;
}

// Builds the setter's name from the reading key: "lastName" finds "lastNamePronunciation", whose
// first letter is raised to give "setLastNamePronunciation:". An unknown column gives a null
// string.
QString KTCMAutoRubyTextView::setterSelectorStringFromListTableColumnIdentifier(const QString &identifier)
{
    const Column *c = columnFor(identifier);
    if (!c)
        return QString();
    QString ruby = QLatin1String(c->ruby);
    ruby[0] = ruby.at(0).toUpper();
    return QStringLiteral("set") + ruby + QLatin1Char(':');
}

QString KTCMAutoRubyTextView::getterSelectorStringFromListTableColumnIdentifier(const QString &identifier)
{
    const Column *c = columnFor(identifier);
    return c ? QString::fromLatin1(c->ruby) : QString();
}

QString KTCMAutoRubyTextView::rubyColumnIdentifierFromColumnIdentifier(const QString &identifier)
{
    return getterSelectorStringFromListTableColumnIdentifier(identifier);
}

// An unknown column has no limit: the largest int is returned, so
// validatedStringForColumnIdentifier leaves its text uncut.
int KTCMAutoRubyTextView::maxCharsForColumnIdentifier(const QString &identifier)
{
    const Column *c = columnFor(identifier);
    return c ? c->maxChars : std::numeric_limits<int>::max();
}

QString KTCMAutoRubyTextView::validatedStringForColumnIdentifier(const QString &ruby, const QString &identifier)
{
    // The limit belongs to the name column, not to the reading column, so the name's identifier
    // must be passed. For "lastName" a reading of 17 characters is cut to the first 15; one of
    // exactly 15 is returned as it is.
    const int limit = maxCharsForColumnIdentifier(identifier);
    if (KTCMTextUtil::numOfChars(ruby) > limit)
        return KTCMTextUtil::substringWithNumOfChars(ruby, limit);
    return ruby;
}

bool KTCMAutoRubyTextView::needsAutoRubyOnListByUserDefaults()
{
    return needsAutoRubyByUserDefaultsOnWindowForKey("ListWindowSettings");
}

bool KTCMAutoRubyTextView::needsAutoRubyOnCardByUserDefaults()
{
    return needsAutoRubyByUserDefaultsOnWindowForKey("CardWindowSettings");
}

bool KTCMAutoRubyTextView::isValidRubyString(const QString &text)
{
    return !text.isEmpty();
}

// Matches the whole identifier, not a prefix: the katakana identifiers begin with the Japanese
// ones and would otherwise be taken for them. Shift changes the tag only for the Japanese sources.
// An unlisted source gets Default, whose keystrokes are kept as typed rather than turned into
// kana.
int KTCMAutoRubyTextView::tagTypeForInputSourceShift(const QString &inputSourceID, bool shift)
{
    static const QStringList japanese {QStringLiteral("com.apple.inputmethod.Kotoeri.Japanese"),
                                       QStringLiteral("com.apple.inputmethod.Kotoeri.RomajiTyping.Japanese")};
    static const QStringList roman {QStringLiteral("com.apple.inputmethod.Kotoeri.Roman"),
                                    QStringLiteral("com.apple.inputmethod.Kotoeri.RomajiTyping.Roman")};
    static const QStringList katakana {QStringLiteral("com.apple.inputmethod.Kotoeri.Japanese.Katakana"),
                                       QStringLiteral("com.apple.inputmethod.Kotoeri.RomajiTyping.Japanese.Katakana")};
    if (japanese.contains(inputSourceID))
        return shift ? KTTaggedString::RomajiShift : KTTaggedString::Romaji;
    if (roman.contains(inputSourceID))
        return KTTaggedString::AlphaRoman;
    if (katakana.contains(inputSourceID))
        return KTTaggedString::Katakana;
    return KTTaggedString::Default;
}

bool KTCMAutoRubyTextView::isTypedReadingText(const QString &text)
{
    // Kanji (and the iteration marks that stand for them) are what a reading
    // spells out; they never are one.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Characters above U+FFFF take two UTF-16 units. Both halves are joined before the script
        // is looked up, since a lone half does not reveal a kanji; the index then skips the second
        // half.
        const char32_t u = text.at(i).isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                               : char32_t(text.at(i).unicode());
        if (QChar::script(u) == QChar::Script_Han || u == 0x3005 || u == 0x3006 || u == 0x3007)
            return false;
        if (u > 0xFFFF)
            ++i;
    }
    return true;
}

// Stricter than isTypedReadingText: each unit must be kana and empty text fails. A preedit such as
// "かn", with a letter still waiting for its vowel, is therefore no reading yet.
bool KTCMAutoRubyTextView::isReadingText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hiragana = u >= 0x3041 && u <= 0x309F;
        const bool katakana = u >= 0x30A0 && u <= 0x30FF;
        const bool halfWidth = u >= 0xFF66 && u <= 0xFF9F;
        if (!hiragana && !katakana && !halfWidth)
            return false;
    }
    return true;
}

void KTCMAutoRubyTextView::setClient(QLineEdit *field, QObject *autoRubyObject, KTCMAutoRubyDelegate *delegate)
{
    // Setting the same field, object and delegate again changes nothing, so a composition in
    // progress is not lost.
    if (m_client == field && m_object == autoRubyObject && m_delegate == delegate)
        return;
    if (m_client) {
        // Both links to the old field must go; otherwise its later text changes would still reach
        // textDidChange and could clear the capture of the new field.
        m_client->removeEventFilter(this);
        disconnect(m_client, nullptr, this, nullptr);
    }
    m_client = field;
    m_object = autoRubyObject;
    m_delegate = delegate;
    // Composition state belongs to the old field and is dropped. The captured buffer and the
    // restore steps are left alone here; applyAutoRubyForObject clears them when it finishes an
    // edit.
    m_hasMarkedText = false;
    m_acceptsOnlyFromMarkedText = false;
    m_tagged.clear();
    m_preBuffer.reset();
    if (field) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &KTCMAutoRubyTextView::textDidChange);
    }
}

// Ordinary typing registers no undo step here. While the manager is undoing or redoing, the old
// text is copied into a step that calls this method again, so the change can be reversed in the
// opposite direction.
void KTCMAutoRubyTextView::setBufferWithString(const QString &text)
{
    if (m_undo && (m_undo->isUndoing() || m_undo->isRedoing())) {
        const QString previous = m_buffer;
        m_undo->registerUndo(this, [this, previous] { setBufferWithString(previous); });
    }
    m_buffer = text;
}

void KTCMAutoRubyTextView::clearBuffer()
{
    // An empty buffer is not set again, which avoids registering an undo step that changes
    // nothing.
    if (!m_buffer.isEmpty())
        setBufferWithString(QString());
    m_preBuffer.reset();
}

void KTCMAutoRubyTextView::appendPreBufferToBuffer()
{
    // An unset pre-buffer means no kana are waiting. It is reset after the append so that the same
    // kana cannot be added twice.
    if (!m_preBuffer)
        return;
    setBufferWithString(m_buffer + *m_preBuffer);
    m_preBuffer.reset();
}

void KTCMAutoRubyTextView::backspaceEntered()
{
    if (!m_tagged.isEmpty())
        m_tagged.deleteLastCharacter();
}

// For a composition showing "か", "かな", "仮名" and then committing "仮名", the first two set the
// pre-buffer, the third leaves it at "かな", and the commit appends "かな" to the buffer. The commit
// is handled before the preedit because one event can carry both: the finished reading has to be
// stored before the next composition overwrites the pre-buffer.
void KTCMAutoRubyTextView::handleInputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    const QString preedit = event->preeditString();
    // A commit: the kana seen before conversion are the reading of what is
    // committed; else the kana of the recorded keystrokes.
    if (!commit.isEmpty()) {
        // Set by an earlier preedit. The committed text is then the converted form, so it is not
        // used as a reading itself; the pre-buffer comes first and the recorded keystrokes serve
        // when no kana were seen.
        if (m_acceptsOnlyFromMarkedText) {
            m_acceptsOnlyFromMarkedText = false;
            if (m_preBuffer) {
                appendPreBufferToBuffer();
            } else if (!m_tagged.isEmpty()) {
                setBufferWithString(m_buffer + m_tagged.kanaString());
                m_tagged.clear();
            }
        } else if (isTypedReadingText(commit)) {
            // Committed without any composition: kana inserted as they are.
            setBufferWithString(m_buffer + commit);
        }
        m_ignoresDidBecomeEmpty = true;   // the commit replaces the marked text
    }
    if (!preedit.isEmpty()) {
        m_acceptsOnlyFromMarkedText = true;
        // Kana only while not converted: once the preedit holds the
        // conversion (kanji), the kana seen before it stay the reading.
        if (isReadingText(preedit))
            m_preBuffer = preedit;
        m_hasMarkedText = true;
    } else if (m_hasMarkedText && commit.isEmpty() && !m_ignoresDidBecomeEmpty) {
        // The composition was emptied or cancelled (Escape).
        m_preBuffer.reset();
        m_acceptsOnlyFromMarkedText = false;
        m_tagged.clear();
        m_hasMarkedText = false;
    } else {
        // Reached after a commit that starts no new composition. Keys that follow are again
        // treated as plain typing.
        m_hasMarkedText = false;
    }
}

// Records the key without consuming it: each path returns false, and the text reaches the field in
// the usual way.
bool KTCMAutoRubyTextView::handleKeyPress(QKeyEvent *event, const QString &inputSourceID)
{
    if (m_hasMarkedText) {
        // Keys that reach the field during a composition: recorded by mode.
        if (event->key() == Qt::Key_Backspace) {
            backspaceEntered();
            return false;
        }
        // These keys convert, confirm or leave a composition and spell no part of the reading, so
        // they are not recorded.
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter)
            return false;
        if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier) || event->text().isEmpty())
            return false;
        m_tagged.addCharacterWithType(event->text(),
                                      tagTypeForInputSourceShift(inputSourceID, event->modifiers() & Qt::ShiftModifier));
        return false;
    }
    // No composition: the key is typed as it is, and so is the reading.
    m_tagged.clear();
    const QString text = event->text();
    // Control characters such as the one Backspace produces, and shortcuts with Control or Meta,
    // add no text to the name and are kept out of the reading. Shift is allowed, so capitals are
    // captured.
    if (text.isEmpty() || !text.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    if (!isTypedReadingText(text))
        return false;
    setBufferWithString(m_buffer + text);
    return false;
}

bool KTCMAutoRubyTextView::eventFilter(QObject *watched, QEvent *event)
{
    // Guards against events of a field that is no longer the client.
    if (watched != m_client)
        return false;
    switch (event->type()) {
    case QEvent::InputMethod:
        handleInputMethodEvent(static_cast<QInputMethodEvent *>(event));
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // No input source is known here, so tagTypeForInputSourceShift gives Default and the keys
        // recorded during a composition stay as typed.
        handleKeyPress(key, QString());
        break;
    }
    default:
        break;
    }
    return false;
}

void KTCMAutoRubyTextView::textDidChange(const QString &text)
{
    // Undo and redo can empty the field without the user erasing the name, so they neither notify
    // the delegate nor clear the buffer. Undo still ends the capture in progress.
    const bool undoing = m_undo && m_undo->isUndoing();
    const bool redoing = m_undo && m_undo->isRedoing();
    if (undoing) {
        m_preBuffer.reset();
        m_tagged.clear();
    }
    // The delegate is told before the buffer is cleared, so it can still read the captured text
    // through the field editor.
    if (text.isEmpty() && !m_ignoresDidBecomeEmpty && !undoing && !redoing) {
        if (m_delegate)
            m_delegate->autoRubyTextViewObjectDidBecomeEmpty(this, m_object);
        clearBuffer();
    }
    // The flag covers a single text change, the one made by a commit. Left set, it would hide the
    // next real erasure.
    m_ignoresDidBecomeEmpty = false;
}

void KTCMAutoRubyTextView::deleteRubyWithItem(ContactXMLItem *contact, const QString &getterKey, const QString &rubyKey)
{
    if (!contact || getterKey.isEmpty() || rubyKey.isEmpty())
        return;
    // Works from the stored name, which must still be there: a contact whose name was already
    // empty has not just lost it, and its reading stays.
    if (contact->valueForKey(getterKey).toString().isEmpty())
        return;
    KTCMPerformQuietChange(contact, [&] {
        // The old reading is saved before it is cleared, and only the first time for a contact. If
        // the name is erased, retyped and erased again in one edit, the step keeps the original
        // reading instead of the later one.
        const bool recorded = std::any_of(m_undoInvocations.cbegin(), m_undoInvocations.cend(),
                                          [contact](const RestoreStep &s) { return s.contact == contact; });
        if (!recorded)
            m_undoInvocations.append({contact, rubyKey, contact->valueForKey(rubyKey).toString()});
        contact->setValueForKey(QString(QLatin1String("")), rubyKey);
    });
}

void KTCMAutoRubyTextView::registerUndoInvocationsToUndoManagerWithItem(vp::UndoManager *undo, ContactXMLItem *contact)
{
    if (!undo)
        return;
    for (const RestoreStep &s : m_undoInvocations) {
        if (s.contact != contact)
            continue;
        // The step is copied into the undo action because the caller clears the list right
        // afterwards. The contact is held as a plain pointer, so it has to outlive the action.
        const RestoreStep step = s;
        undo->registerUndo(contact, [step] { step.contact->setValueForKey(step.value, step.key); });
        return;
    }
}
