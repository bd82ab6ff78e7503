// The inspector of free text items.
#include "Classes/DesignEditor/Inspector/KTDETextInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewHost.h"
#include "Classes/DesignEditor/Inspector/KTDEPointFieldRow.h"
#include "Classes/DesignEditor/Inspector/KTDETextDirectionButtons.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/Extensions/FontPopupButton/FontStylePopUpButton.h"
#include "Classes/Util/KTColorWell.h"
#include "Classes/Util/KTControllUtil.h"
#include "Classes/Util/KTFontListProvider.h"
#include "Classes/Util/KTFontUtil.h"
#include "Platform/Foundation/UndoManager.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

using Self = KTDETextInspectorController;

namespace {

// Builds the form for text items, turns its input into changes of their rich text, and fills it
// again from the items. Alignment, font, size, kerning and line spacing go through applyToItems,
// which changes a copy of each text over targetReplaceRange, gives it back and calls updateView;
// direction, colour and boilerplate text have loops of their own. updateView uses showSingle for
// exactly one item and showSeveral otherwise. m_settingControls is true while controls are filled,
// so that this is not taken for input. m_stepperRunKey carries the stepper behind a number change
// from its row to applyToItems.
constexpr double kDefaultSize = 12;
constexpr double kMinFontSize = 1, kMaxFontSize = 500;
constexpr double kKernLimit = 100;
constexpr double kLineMarginLimit = 500;

template <typename Read>
bool allSame(const QList<KTDETextArea *> &list, Read read)
{
    // Compares each item with the first. For an empty list the lambda is not run and the result is
    // true, so callers must test for a first item themselves.
    return std::all_of(list.begin(), list.end(), [&](KTDETextArea *t) { return read(t) == read(list.first()); });
}

// The number of a field's text; -0 is 0. Nothing for a blank or unreadable text.
std::optional<double> typedValue(const QString &text, double low, double high)
{
    if (KTDEInspectorNumber::isBlank(text))
        return std::nullopt;
    std::optional<double> v = KTDEInspectorNumber::typedNumber(text, {low, high});
    if (v && *v == 0)
        v = 0.0;
    return v;
}


} // namespace

Self::KTDETextInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDETabbedInspector(host, QStringLiteral("テキスト"), parent)
{
    setObjectName(QStringLiteral("KTDETextInspector"));
    QWidget *page = newPage();
    auto *formHolder = new QWidget(page);
    auto *form = new QFormLayout(formHolder);
    form->setContentsMargins(0, 0, 0, 0);
    page->layout()->addWidget(formHolder);

    auto *direction = new QWidget(formHolder);
    direction->setLayout(new QHBoxLayout);
    direction->layout()->setContentsMargins(0, 0, 0, 0);
    m_direction = KTDETextDirectionButtons::addDirectionButtons(direction);
    m_direction->setOnValue([this](qint64 d) { textDirectionClicked(d); });
    form->addRow(QStringLiteral("方向"), direction);

    auto *alignment = new QWidget(formHolder);
    alignment->setLayout(new QHBoxLayout);
    alignment->layout()->setContentsMargins(0, 0, 0, 0);
    m_alignment = KTDETextDirectionButtons::addAlignmentButtons(alignment);
    m_alignment->setOnValue([this](qint64 a) { textAlignmentClicked(a); });
    form->addRow(QStringLiteral("揃え"), alignment);

    m_fontName = new FontPopUpButton(formHolder);
    m_fontName->setObjectName(QStringLiteral("fontNamePopupButton_"));
    m_fontName->setFontListProvider(std::make_shared<KTSortedFontListProvider>());
    form->addRow(QStringLiteral("フォント"), m_fontName);
    m_fontStyle = new FontStylePopUpButton(formHolder);
    m_fontStyle->setObjectName(QStringLiteral("fontStylePopUpButton_"));
    form->addRow(QStringLiteral("スタイル"), m_fontStyle);
    // QComboBox::activated is emitted for a user's choice and not for setCurrentIndex, so the
    // pop-ups need no m_settingControls check.
    connect(m_fontName, &QComboBox::activated, this, [this] { fontPopupButtonChanged(); });
    connect(m_fontStyle, &QComboBox::activated, this, [this] { fontStylePopUpButtonChanged(); });

    // Builds one number field with its stepper. The row gets m_settingControls as a callback, so
    // it reads the flag at the time of a change, not the value it has here.
    const auto numberRow = [&](const QString &title, const char *fieldName, KTDEPointField &controls,
                               const char *stepperName, double low, double high, void (Self::*changed)(const QString &)) {
        form->addRow(title, KTDEPointFieldRow::newRow(
                                formHolder, {fieldName, stepperName}, low, high, &controls.field, &controls.stepper,
                                [this] { return m_settingControls; }, [this, changed](const QString &t, const void *run) {
                                    // The key is set just for the length of the handler. Left in
                                    // place, it would reach changeItemsInRun with a later edit
                                    // that has nothing to do with this stepper, such as an
                                    // alignment click.
                                    m_stepperRunKey = run;
                                    (this->*changed)(t);
                                    m_stepperRunKey = nullptr;
                                }));
    };
    numberRow(QStringLiteral("サイズ（pt）"), "fontSize_", m_fontSize, "fontSizeStepper_",
              kMinFontSize, kMaxFontSize, &Self::fontSizeChanged);
    numberRow(QStringLiteral("字間"), "kern_", m_kern, "kernStepper_", -kKernLimit, kKernLimit,
              &Self::kernChanged);
    numberRow(QStringLiteral("行間"), "lineMargin_", m_lineMargin, "lineMarginStepper_",
              -kLineMarginLimit, kLineMarginLimit, &Self::lineMarginChanged);

    m_fontColorWell = new KTColorWell(formHolder);
    m_fontColorWell->setObjectName(QStringLiteral("fontColorWell_"));
    form->addRow(QStringLiteral("色"), m_fontColorWell);
    // updateView also sets the well's colour. Without the check, a colour signalled during that
    // filling would be written into the texts.
    connect(m_fontColorWell, &KTColorWell::colorChanged, this, [this](const QColor &c) {
        if (!m_settingControls)
            fontColorChanged(vp::Color::fromQColor(c));
    });

    // The buttons must exist before the first updateView, because showSingle and showSeveral use
    // boilerPlateButton() without a null test.
    form->addRow(QString(), m_pickers.buildButtons(formHolder));

    addTab(QStringLiteral("テキスト"), page);
    m_settingObserver = vp::ScopedObserver(QStringLiteral("KTCMSettingDidChange"), nullptr,
                                           [this](const vp::Notification &) { m_fontName->updateFontList(); });

    // Set-up: the system font of 12 points, left aligned, no kerning or spacing.
    m_settingControls = true;
    showFontName(KTDEFonts::systemFontOfSize(kDefaultSize).postScriptName());
    showNumber(m_fontSize, kDefaultSize);
    showDirection(false);
    m_alignment->show(kLeft);
    showNumber(m_kern, 0.0);
    showNumber(m_lineMargin, 0.0);
    m_settingControls = false;
}

Self::~KTDETextInspectorController() = default;

bool Self::acceptsItem(KTDEObject *item)
{
    return KTDEItemKinds::isKindOf<KTDETextArea>(item);
}

bool Self::isSameTextAlignment(int a, int b)
{
    // Both sides are mapped before the comparison: Natural against Left is equal, Natural against
    // Right is not.
    const auto norm = [](int v) { return v == int(vp::TextAlignment::Natural) ? int(vp::TextAlignment::Left) : v; };
    return norm(a) == norm(b);
}

QList<KTDETextArea *> Self::textAreas() const
{
    QList<KTDETextArea *> out;
    // Keeps the order of items() and drops what is not a text area, so the list can be empty and
    // its first entry is the one showSeveral reads from.
    for (KTDEObject *o : items())
        if (auto *t = dynamic_cast<KTDETextArea *>(o))
            out.append(t);
    return out;
}

bool Self::isAnyItemEditing() const
{
    const QList<KTDETextArea *> list = textAreas();
    // One open editor is enough. The answer then holds for all items, so targetReplaceRange and
    // targetShowRange use the editor's selection for the other texts too.
    return std::any_of(list.begin(), list.end(), [](KTDETextArea *t) { return t->textView() != nullptr; });
}

vp::TextRange Self::selectedTextRange() const
{
    vp::TextRange range;
    for (KTDETextArea *t : textAreas())
        if (t->textView())
            range = t->textView()->selectedRange();
    return range;
}

void Self::setSelectedTextRange(vp::TextRange range)
{
    for (KTDETextArea *t : textAreas())
        if (KTDETextAreaEditor *editor = t->textView()) {
            // The location is clamped first and the length then to what is left after it. In a
            // text of 5 characters {4, 3} becomes {4, 1}, and {9, 2} becomes {5, 0}. An editor
            // without a storage counts as length 0. Each open editor gets the range, cut to its
            // own text.
            const qsizetype length = editor->textStorage() ? editor->textStorage()->length() : 0;
            const qsizetype location = std::clamp<qsizetype>(range.location, 0, length);
            editor->setSelectedRange({location, std::clamp<qsizetype>(range.length, 0, length - location)});
        }
}

vp::TextRange Self::targetReplaceRange(const KTDETextStorage &text) const
{
    if (!isAnyItemEditing())
        return text.wholeRange();
    // The editor's selection, kept inside this text.
    const vp::TextRange s = selectedTextRange();
    // The selection may come from another item's editor and reach past this text. For {2, 4}, a
    // text of 3 characters gives {2, 1} and a text of 1 character gives {1, 0}.
    const qsizetype location = std::clamp<qsizetype>(s.location, 0, text.length());
    return {location, std::clamp<qsizetype>(s.length, 0, text.length() - location)};
}

vp::TextRange Self::targetShowRange(const KTDETextStorage &text) const
{
    if (!isAnyItemEditing())
        return text.wholeRange();
    const vp::TextRange s = selectedTextRange();
    const qsizetype location = std::clamp<qsizetype>(s.location, 0, text.length());
    const vp::TextRange clipped{location, std::clamp<qsizetype>(s.length, 0, text.length() - location)};
    const QString &string = text.string();
    // The test for location 0 must come first, since it keeps at(location - 1) from reading index
    // -1. In the same way the size test in the next line guards the read at the end of the text.
    const bool startsParagraph = location == 0 || string.at(location - 1) == QLatin1Char('\n');
    const bool paragraphEmpty = location >= string.size() || string.at(location) == QLatin1Char('\n');
    // At the start of a paragraph with text, the caret shows the character after it. In "ab\ncd" a
    // caret at 3 stays {3, 0}, while carets at 2 and 5 become {1, 0} and {4, 0}. In "ab\n" a caret
    // at 3 stands in an empty paragraph and becomes {2, 0}, the line break before it.
    if (startsParagraph && !paragraphEmpty)
        return clipped;
    // The attributes of the character before the caret.
    if (clipped.length == 0 && location > 0)
        return {location - 1, 0};
    return clipped;
}

void Self::applyToItems(const QString &undoKey, const TypingChange &typing, const RangeChange &change,
                        const RangeTest &unchanged)
{
    // Typing attributes are set for each item, even for one whose text is then left alone, so that
    // the next typed character gets the value. The text is edited as a copy and reaches the item
    // through setContents alone.
    changeItemsInRun(m_stepperRunKey, undoKey, [&] {
        for (KTDETextArea *t : textAreas()) {
            typing(t);
            auto copy = std::make_shared<KTDETextStorage>(t->contents()->attributedString());
            KTDETextStorageHelper helper(copy);
            // Read before setContents and put back after it, as replacing the contents may move
            // the editor's selection. It is read anew for each item.
            const vp::TextRange selection = selectedTextRange();
            const vp::TextRange target = targetReplaceRange(*copy);
            // An empty function is false, so a caller that passes no test has its change made in
            // each item.
            if (unchanged && unchanged(helper, target))
                continue;
            change(helper, target);
            t->setContents(copy);
            setSelectedTextRange(selection);
        }
    });
    // Runs after the loop, so the controls show the finished state of all items and not one in
    // between.
    updateView();
}

void Self::textDirectionClicked(qint64 direction)
{
    // Values other than 0 and 1 are dropped, among them the -1 that stands for no chosen button.
    if ((direction != 0 && direction != 1) || textAreas().isEmpty())
        return;
    const bool vertical = direction == 1;
    const bool editing = isAnyItemEditing();
    KTDEInspectorUndo::changeAsOneStep(undoManager(), editing ? QString() : QStringLiteral("Set Direction"), [&] {
        for (KTDETextArea *t : textAreas()) {
            // For an item being edited, the change goes to the editor's layout orientation and is
            // announced with didChangeText; the item's own flag and bounds are not touched here.
            if (KTDETextAreaEditor *editor = t->textView()) {
                editor->setLayoutOrientation(vertical ? 1 : 0);
                editor->didChangeText();
                continue;
            }
            // The old direction is read before it is overwritten. The bounds are flipped just when
            // it differs, so a click on the direction already set does not turn the box. With one
            // horizontal and one vertical item, choosing vertical flips the first alone.
            const bool was = t->isVertical();
            t->setVertical(vertical);
            if (was != vertical)
                t->flipBounds();
        }
    });
    updateView();
}

void Self::textAlignmentClicked(qint64 paragraphAlignment)
{
    // Keeps the cast below to the four button values 0 to 3; -1 or 4 changes nothing.
    if (paragraphAlignment < kLeft || paragraphAlignment > kJustified || textAreas().isEmpty())
        return;
    const auto a = vp::TextAlignment(paragraphAlignment);
    applyToItems(
        QStringLiteral("Set Align"), [&](KTDETextArea *t) { t->attributes().applyTextAlignmentFotTextView(a); },
        [&](KTDETextStorageHelper &h, vp::TextRange r) { h.applyTextAlignment(a, r); });
}

void Self::applyFontName(const QString &fontName)
{
    // An empty name means that no font is selected in the pop-up. Leaving here also spares the
    // items an undo step.
    if (fontName.isEmpty())
        return;
    applyToItems(
        QString(), [&](KTDETextArea *t) { t->attributes().applyFontNameForTextView(fontName); },
        [&](KTDETextStorageHelper &h, vp::TextRange r) { h.applyFontName(fontName, r); });
}

void Self::fontPopupButtonChanged()
{
    // The face pop-up follows the chosen family; its font is what is applied.
    const QString family = KTFontUtil::familyNameFromLocalizedFamilyName(m_fontName->currentText());
    if (!family.isEmpty()) {
        KTFontUtil::saveUserDefaultRecentlyUsedFontListWithFontName(family);
        // Must come before selectedFontName below, which is to read a face of the new family.
        m_fontStyle->setFontFamilyName(family);
    }
    const QString face = m_fontStyle->selectedFontName();
    // When the face pop-up yields no font, the font of the family pop-up is applied instead.
    applyFontName(face.isEmpty() ? m_fontName->selectedFontName() : face);
}

void Self::fontStylePopUpButtonChanged()
{
    applyFontName(m_fontStyle->selectedFontName());
}

// The caller must stop when nothing comes back. By then updateView has already replaced the
// unreadable text with the items' values.
std::optional<double> Self::takeNumber(const QString &text, double low, double high, const KTDEPointField &controls)
{
    const std::optional<double> value = typedValue(text, low, high);
    if (!value) {
        updateView();
        return value;
    }
    // Writing the number back would otherwise look like a new change and start the handler again.
    // The flag is then set to false and not to its former value, so this must not be called from
    // within updateView's filling.
    m_settingControls = true;
    showNumber(controls, *value);
    m_settingControls = false;
    return value;
}

void Self::fontSizeChanged(const QString &text)
{
    const std::optional<double> size = takeNumber(text, kMinFontSize, kMaxFontSize, m_fontSize);
    if (!size)
        return;
    // The test compares the size in the range with the new one: 12 typed over text that is 12
    // throughout keeps the text. A caret has length 0 and does not count as unchanged, so the
    // change still runs. Kerning and line spacing use the same test.
    applyToItems(
        QString(), [&](KTDETextArea *t) { t->attributes().applyFontSizeForTextView(*size); },
        [&](KTDETextStorageHelper &h, vp::TextRange r) { h.applyFontSize(*size, r); },
        [&](const KTDETextStorageHelper &h, vp::TextRange r) { return r.length > 0 && h.fontSizeInRange(r) == *size; });
}

void Self::kernChanged(const QString &text)
{
    const std::optional<double> kern = takeNumber(text, -kKernLimit, kKernLimit, m_kern);
    if (!kern)
        return;
    applyToItems(
        QStringLiteral("Set Kerning"), [&](KTDETextArea *t) { t->attributes().applyKernForTextView(*kern); },
        [&](KTDETextStorageHelper &h, vp::TextRange r) { h.applyKern(*kern, r); },
        [&](const KTDETextStorageHelper &h, vp::TextRange r) { return r.length > 0 && h.kernInRange(r) == *kern; });
}

void Self::lineMarginChanged(const QString &text)
{
    const std::optional<double> spacing = takeNumber(text, -kLineMarginLimit, kLineMarginLimit, m_lineMargin);
    if (!spacing)
        return;
    applyToItems(
        QStringLiteral("Set LineMargin"),
        [&](KTDETextArea *t) {
            KTDETextAreaEditor *editor = t->textView();
            if (!editor)
                return;
            // Line spacing is one part of the paragraph style, so the style is read, changed and
            // set as a whole. Starting from a new style would lose the alignment and other
            // settings already chosen for typing; a default style is used just when there is none.
            vp::TextAttributes typing = editor->typingAttributes();
            vp::ParagraphStyle p = typing.paragraphStyle.value_or(vp::ParagraphStyle());
            p.lineSpacing = *spacing;
            typing.paragraphStyle = p;
            editor->setTypingAttributes(typing);
        },
        [&](KTDETextStorageHelper &h, vp::TextRange r) { h.applyLineMargin(*spacing, r); },
        [&](const KTDETextStorageHelper &h, vp::TextRange r) {
            return r.length > 0 && h.lineSpacingInRange(r) == *spacing;
        });
}

void Self::fontColorChanged(const vp::Color &color)
{
    vp::UndoManager *um = undoManager();
    // While undo or redo runs, items with an open editor are passed over and the others still take
    // the colour.
    const bool undoing = um && (um->isUndoing() || um->isRedoing());
    KTDEInspectorUndo::changeAsOneStep(um, QString(), [&] {
        for (KTDETextArea *t : textAreas()) {
            if (t->textView() && undoing)
                continue;
            // These are the steps of applyToItems without its run key, its test for unchanged text
            // and its updateView, so a colour change does not refill the controls.
            t->attributes().applyFontColorForTextView(color);
            auto copy = std::make_shared<KTDETextStorage>(t->contents()->attributedString());
            KTDETextStorageHelper helper(copy);
            const vp::TextRange selection = selectedTextRange();
            helper.applyFontColor(color, targetReplaceRange(*copy));
            t->setContents(copy);
            setSelectedTextRange(selection);
        }
    });
}

void Self::doAddObservers()
{
    KTDETabbedInspector::doAddObservers();
    // A font change made on the canvas must not reach the colour well.
    vp::NotificationCenter &center = vp::NotificationCenter::defaultCenter();
    // One observer is added per text item that has a design view, so items sharing a view each add
    // one. The cast to const void * gives the address of the complete object, whichever base class
    // the interface pointer refers to; the notification's sender has to be that same address.
    for (KTDETextArea *t : textAreas())
        if (KTDEDesignViewInterface *view = t->link().designView())
            m_viewObservers.push_back(center.observe(QStringLiteral("KTDEDesignViewFontAttributesWillChangeNotification"),
                                                     dynamic_cast<const void *>(view),
                                                     [this](const vp::Notification &) { m_fontColorWell->deactivate(); }));
}

void Self::doRemoveObservers()
{
    // Undoes doAddObservers in reverse order: first the observers of the views, then those of the
    // base class.
    m_viewObservers.clear();
    KTDETabbedInspector::doRemoveObservers();
}

void Self::insertString(const QString &text)
{
    if (text.isEmpty())
        return;
    KTDEInspectorUndo::changeAsOneStep(undoManager(), QStringLiteral("Read Template"), [&] {
        for (KTDETextArea *t : textAreas()) {
            KTDETextAreaEditor *editor = t->textView();
            // An empty text has no characters to take attributes from. The new text gets the
            // editor's typing attributes, or default ones when the item is not being edited.
            if (t->contents()->isEmpty()) {
                t->setContents(vp::AttributedString(text, editor ? editor->typingAttributes() : vp::TextAttributes()));
                continue;
            }
            auto copy = std::make_shared<KTDETextStorage>(t->contents()->attributedString());
            KTDETextStorageHelper helper(copy);
            if (!editor) {
                // Without an editor the boilerplate takes the place of the whole text, even if
                // another item is being edited.
                helper.replaceText(text, copy->wholeRange());
            } else {
                const vp::TextRange s = targetReplaceRange(*copy);
                // A caret at the very end appends: {5, 0} in a text of 5 characters. {2, 3}
                // replaces three characters, and {2, 0} replaces none and so inserts at the caret.
                if (s.length == 0 && s.location == copy->length())
                    helper.appendText(text, s);
                else
                    helper.replaceText(text, s);
            }
            t->setContents(copy);
        }
    });
    updateView();
}

void Self::showFontName(const QString &fontName)
{
    // No name means no common font: neither pop-up is to keep showing the font of an earlier
    // selection.
    if (fontName.isEmpty()) {
        m_fontName->setCurrentIndex(-1);
        m_fontStyle->updatePopUpMenuFromFontName(QString());
        return;
    }
    m_fontName->setSelectedFamilyNameFromFontName(fontName);
    // Takes back the disabling that showSeveral does when the items' fonts differ.
    m_fontStyle->setEnabled(true);
    m_fontStyle->updatePopUpMenuFromFontName(fontName);
}

void Self::showNumber(const KTDEPointField &controls, std::optional<double> value)
{
    // A missing value and MixedValue are treated alike: the field goes blank and the stepper is
    // disabled, since it has no number to count from.
    const bool shown = value && *value != KTDETextStorageHelper::MixedValue;
    KTControllUtil::enableToTextFieldWithStringValue(controls.field,
                                                     shown ? KTDEInspectorNumber::format(*value) : QString());
    if (shown)
        KTControllUtil::enableToStepperWithFloatValue(controls.stepper, *value);
    else
        KTControllUtil::disableToStepper(controls.stepper);
}

void Self::showDirection(bool vertical)
{
    // The look of the alignment buttons depends on the direction, so both are set together.
    m_direction->show(vertical ? 1 : 0);
    KTDETextDirectionButtons::showAlignmentLooks(*m_alignment, vertical);
}

void Self::showSingle(KTDETextArea *item)
{
    showDirection(item->isVertical());
    const KTDETextStorageRef &text = item->contents();
    KTDETextStorageHelper helper(text);
    // Without a valid helper the editor's typing attributes are shown. If there is no editor
    // either, font, size, colour and the numbers stay as they were.
    if (helper.isValid()) {
        const vp::TextRange r = targetShowRange(*text);
        showFontName(helper.fontNameInRange(r));
        showNumber(m_fontSize, helper.fontSizeInRange(r));
        // A range with several colours shows the one at its start.
        m_fontColorWell->setColor(helper.fontColorAt(r.location, vp::Color::black()).toQColor());
        // Differing alignments choose no button. A value above kJustified has no button and shows
        // as left: 4 gives 0, while 0 to 3 pass unchanged.
        m_alignment->show(helper.hasMultiTextAglignmentInRange(r) ? -1 : helper.textAlignment(r) > kJustified
                              ? kLeft
                              : helper.textAlignment(r));
        showNumber(m_kern, helper.kernInRange(r));
        showNumber(m_lineMargin, helper.lineSpacingInRange(r));
    } else if (KTDETextAreaEditor *editor = item->textView()) {
        // An empty item shows what will be typed next.
        const vp::TextAttributes typing = editor->typingAttributes();
        showFontName(typing.font ? typing.font->postScriptName() : QString());
        showNumber(m_fontSize,
                   typing.font ? std::optional<double>(typing.font->pointSize()) : std::nullopt);
        m_fontColorWell->setColor(typing.foregroundColor.value_or(vp::Color::black()).toQColor());
        const vp::ParagraphStyle p = typing.paragraphStyle.value_or(vp::ParagraphStyle());
        m_alignment->show(int(p.alignment) > kJustified ? kLeft : int(p.alignment));
        showNumber(m_kern, typing.kern.value_or(0));
        showNumber(m_lineMargin, p.lineSpacing);
    }
    m_pickers.boilerPlateButton()->setEnabled(true);
}

void Self::showSeveral(const QList<KTDETextArea *> &list)
{
    // The list is empty when no text item is selected. As allSame is true for an empty list, each
    // test below asks for first as well.
    KTDETextArea *first = list.isEmpty() ? nullptr : list.first();
    KTDETextStorageHelper helper(first ? first->contents() : KTDETextStorageRef());
    const vp::TextRange r = first ? targetShowRange(*first->contents()) : vp::TextRange();
    // Compares the items' attributes, not their character ranges. An empty name counts as no
    // common font, even if all items share it.
    const bool named = first && !first->attributes().fontName().isEmpty() && allSame(list, [](KTDETextArea *t) { return t->attributes().fontName(); });
    if (named) {
        showFontName(first->attributes().fontName());
    } else {
        m_fontName->setCurrentIndex(-1);
        m_fontStyle->setCurrentIndex(-1);
        m_fontStyle->setEnabled(false);
    }
    if (first && allSame(list, [](KTDETextArea *t) { return t->attributes().fontSize(); }) && first->attributes().fontSize()) {
        showNumber(m_fontSize, first->attributes().fontSize());
    } else {
        // Unlike showNumber with no value, this leaves the stepper enabled. The field is blank and
        // the stepper starts from 12, so a click can give differing items one size.
        m_fontSize.field->clear();
        m_fontSize.stepper->setEnabled(true);
        m_fontSize.stepper->setValue(kDefaultSize);
    }
    const bool sameColour = first && allSame(list, [](KTDETextArea *t) { return t->attributes().fontColor(); });
    // Equal colours are shown as found at the first item's range; differing ones, or no readable
    // text, show black.
    m_fontColorWell->setColor(
        (sameColour && helper.isValid() ? helper.fontColorAt(r.location, vp::Color::black()) : vp::Color::black())
            .toQColor());
    if (first && allSame(list, [](KTDETextArea *t) { return t->isVertical(); })) {
        showDirection(first->isVertical());
        // A button is chosen when each text has a single alignment and all agree, with Natural
        // equal to Left. Otherwise show is not called and the -1 set by updateView stands.
        const bool oneEach = std::all_of(list.begin(), list.end(), [](KTDETextArea *t) {
            return !KTDETextStorageHelper(t->contents()).hasMultiTextAglignmentInRange(t->contents()->wholeRange());
        });
        const int a = first->attributes().textAlingnment();
        const bool equal = std::all_of(list.begin(), list.end(),
                                       [&](KTDETextArea *t) { return isSameTextAlignment(t->attributes().textAlingnment(), a); });
        if (oneEach && equal)
            m_alignment->show(a > kJustified ? kLeft : a);
    } else {
        // The call sets a direction button as well as the alignment looks, so show(-1) has to
        // follow it to leave no direction chosen.
        showDirection(true);
        m_direction->show(-1);
        m_alignment->show(-1);
        m_alignment->setEnabled(false);
    }
    const auto sharedNumber = [&](const KTDEPointField &controls, double (KTDETextAreaAttributes::*read)() const,
                                  double (KTDETextStorageHelper::*inRange)(vp::TextRange) const) {
        // The items' attributes decide whether there is a common value, but the number shown is
        // read from the first item's range. A mix within that range gives a blank field and a
        // disabled stepper; a difference between items gives a blank field and a stepper enabled
        // at 0.
        if (first && allSame(list, [&](KTDETextArea *t) { return (t->attributes().*read)(); })) {
            showNumber(controls, (helper.*inRange)(r));
        } else {
            controls.field->clear();
            controls.stepper->setEnabled(true);
            controls.stepper->setValue(0);
        }
    };
    sharedNumber(m_kern, &KTDETextAreaAttributes::kern, &KTDETextStorageHelper::kernInRange);
    sharedNumber(m_lineMargin, &KTDETextAreaAttributes::lineMargin, &KTDETextStorageHelper::lineSpacingInRange);
    // Boilerplate can be picked for exactly one item; showSingle enables the button again.
    m_pickers.boilerPlateButton()->setEnabled(false);
}

void Self::updateView()
{
    // Leaves before anything is touched, so the controls keep their values during a rotation and
    // need another call after it.
    if (isAnyItemRotating())
        return;
    const QList<KTDETextArea *> list = textAreas();
    m_settingControls = true;
    // Clears both groups first, because the branches below do not choose a button in each case.
    m_direction->show(-1);
    m_alignment->show(-1);
    if (list.size() == 1)
        showSingle(list.first());
    else
        showSeveral(list);
    if (!list.isEmpty())
        m_fontColorWell->setTargetObject(this);
    // Cleared before updatePlacement, so the flag covers the text controls and not the placement
    // pane.
    m_settingControls = false;
    updatePlacement();
}
