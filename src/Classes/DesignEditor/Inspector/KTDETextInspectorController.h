// The inspector of free text items, one or several: writing direction,
// paragraph alignment, font family and face, size, colour, kerning, line
// spacing, boilerplate texts from the picker, and the placement pane.
//
// A text item holds rich text, so the inspector works on character ranges:
// while an item is edited in place a change goes to the editor's selection
// and typing attributes, otherwise to the whole text of every item. The
// controls show the range the user looks at (the character before the caret
// for an empty selection), or the common value of several items, and show
// nothing where the attribute differs.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"
#include "Classes/DesignEditor/Inspector/KTDEPointFieldRow.h"
#include "Classes/DesignEditor/Inspector/KTDETabbedInspector.h"
#include "Classes/DesignEditor/Inspector/KTDETextInspectorPickers.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <functional>
#include <memory>
#include <vector>

class FontPopUpButton;
class FontStylePopUpButton;
class KTColorWell;
class KTDETextArea;
class QDoubleSpinBox;
class QLineEdit;

class KTDETextInspectorController : public KTDETabbedInspector {
    Q_OBJECT
public:
    // Paragraph alignments of the buttons.
    static constexpr qint64 kLeft = 0, kRight = 1, kCenter = 2, kJustified = 3;

    explicit KTDETextInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDETextInspectorController() override;
    static bool acceptsItem(KTDEObject *item);
    // Natural counts as left when alignments are compared.
    static bool isSameTextAlignment(int a, int b);

    // The selection of the in-place editor (the last one when several items
    // are edited); {0, 0} when none is edited.
    vp::TextRange selectedTextRange() const;
    void setSelectedTextRange(vp::TextRange range);
    // The range a change goes to and the range the controls show, for one text.
    vp::TextRange targetReplaceRange(const KTDETextStorage &text) const;
    vp::TextRange targetShowRange(const KTDETextStorage &text) const;

    void updateView() override;
    void textDirectionClicked(qint64 direction);
    void textAlignmentClicked(qint64 paragraphAlignment);
    void fontPopupButtonChanged();
    void fontStylePopUpButtonChanged();
    void fontSizeChanged(const QString &text);
    void kernChanged(const QString &text);
    void lineMarginChanged(const QString &text);
    void fontColorChanged(const vp::Color &color);
    // Inserts a boilerplate text into every item (one "Read Template" step).
    void insertString(const QString &text);
    // The boilerplate, font panel and character palette buttons.
    KTDETextInspectorPickers &pickers() { return m_pickers; }

    KTDEInspectorMultipleValues::RadioGroup *directionButtons() const { return m_direction.get(); }
    KTDEInspectorMultipleValues::RadioGroup *alignmentButtons() const { return m_alignment.get(); }
    FontPopUpButton *fontNamePopupButton() const { return m_fontName; }
    FontStylePopUpButton *fontStylePopUpButton() const { return m_fontStyle; }
    // The size, kerning and line-spacing fields with their steppers.
    const KTDEPointField &fontSizeControls() const { return m_fontSize; }
    const KTDEPointField &kernControls() const { return m_kern; }
    const KTDEPointField &lineMarginControls() const { return m_lineMargin; }
    KTColorWell *fontColorWell() const { return m_fontColorWell; }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }
    void doAddObservers() override;
    void doRemoveObservers() override;

private:
    using TypingChange = std::function<void(KTDETextArea *)>;
    using RangeChange = std::function<void(KTDETextStorageHelper &, vp::TextRange)>;
    using RangeTest = std::function<bool(const KTDETextStorageHelper &, vp::TextRange)>;

    QList<KTDETextArea *> textAreas() const;
    bool isAnyItemEditing() const;
    // The shared steps of an attribute change: the editor's typing
    // attributes, then the range to change of a copy of the text, given back
    // to the item with the selection kept. An item whose text already holds
    // the value (unchanged) keeps its text.
    void applyToItems(const QString &undoKey, const TypingChange &typing, const RangeChange &change,
                      const RangeTest &unchanged = {});
    void applyFontName(const QString &fontName);
    // The number typed into a field, shown in it and its stepper; none (and
    // the items' values shown again) for a blank or unreadable text.
    std::optional<double> takeNumber(const QString &text, double low, double high, const KTDEPointField &controls);
    void showFontName(const QString &fontName);
    void showNumber(const KTDEPointField &controls, std::optional<double> value);
    void showDirection(bool vertical);
    void showSingle(KTDETextArea *item);
    void showSeveral(const QList<KTDETextArea *> &list);

    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_direction;
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_alignment;
    FontPopUpButton *m_fontName = nullptr;
    FontStylePopUpButton *m_fontStyle = nullptr;
    KTDEPointField m_fontSize;
    KTDEPointField m_kern;
    KTDEPointField m_lineMargin;
    KTColorWell *m_fontColorWell = nullptr;
    KTDETextInspectorPickers m_pickers{*this, host()};
    std::vector<vp::ScopedObserver> m_viewObservers;
    vp::ScopedObserver m_settingObserver;
    bool m_settingControls = false;
    // The stepper whose click is being applied (nullptr for a typed value).
    const void *m_stepperRunKey = nullptr;
};
