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
#include "Classes/DesignEditor/Inspector/KTDETabbedInspector.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/Window/KTDEBoilerPlateViewController.h"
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
class QPushButton;

class KTDETextInspectorController : public KTDETabbedInspector, public KTDEBoilerPlateDelegate {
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
    void templateButtonClicked();
    // Shows the shared font panel of the canvas.
    void fontPanelButtonClicked();
    // Shows the character palette; what is chosen there goes to the caret
    // of the text being edited in this window.
    void emojiButtonClicked();
    // Inserts a boilerplate text into every item (one "Read Template" step).
    void insertString(const QString &text);
    void didSubmitString(const QString &text) override;
    void didCancel() override;

    KTDEInspectorMultipleValues::RadioGroup *directionButtons() const { return m_direction.get(); }
    KTDEInspectorMultipleValues::RadioGroup *alignmentButtons() const { return m_alignment.get(); }
    FontPopUpButton *fontNamePopupButton() const { return m_fontName; }
    FontStylePopUpButton *fontStylePopUpButton() const { return m_fontStyle; }
    QLineEdit *fontSizeField() const { return m_fontSize; }
    QDoubleSpinBox *fontSizeStepper() const { return m_fontSizeStepper; }
    QLineEdit *kernField() const { return m_kern; }
    QDoubleSpinBox *kernStepper() const { return m_kernStepper; }
    QLineEdit *lineMarginField() const { return m_lineMargin; }
    QDoubleSpinBox *lineMarginStepper() const { return m_lineMarginStepper; }
    KTColorWell *fontColorWell() const { return m_fontColorWell; }
    QPushButton *boilerPlateButton() const { return m_boilerPlate; }
    QPushButton *emojiButton() const { return m_emojiButton; }
    QWidget *boilerPlatePopover() const { return m_boilerPlatePopover; }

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
    std::optional<double> takeNumber(const QString &text, double low, double high, QLineEdit *field,
                                     QDoubleSpinBox *stepper);
    void showFontName(const QString &fontName);
    void showNumber(QLineEdit *field, QDoubleSpinBox *stepper, std::optional<double> value);
    void showDirection(bool vertical);
    void showSingle(KTDETextArea *item);
    void showSeveral(const QList<KTDETextArea *> &list);

    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_direction;
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_alignment;
    FontPopUpButton *m_fontName = nullptr;
    FontStylePopUpButton *m_fontStyle = nullptr;
    QLineEdit *m_fontSize = nullptr;
    QDoubleSpinBox *m_fontSizeStepper = nullptr;
    QLineEdit *m_kern = nullptr;
    QDoubleSpinBox *m_kernStepper = nullptr;
    QLineEdit *m_lineMargin = nullptr;
    QDoubleSpinBox *m_lineMarginStepper = nullptr;
    KTColorWell *m_fontColorWell = nullptr;
    QPushButton *m_boilerPlate = nullptr;
    QPushButton *m_fontPanelButton = nullptr;
    QPushButton *m_emojiButton = nullptr;
    std::vector<vp::ScopedObserver> m_viewObservers;
    QPointer<QWidget> m_boilerPlatePopover;
    vp::ScopedObserver m_settingObserver;
    bool m_settingControls = false;
};
