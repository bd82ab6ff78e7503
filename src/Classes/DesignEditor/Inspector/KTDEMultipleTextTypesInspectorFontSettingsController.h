// The font controls of inspectors whose selection mixes kinds of text items
// (recipient and sender automatic items, sender blocks, text areas, fields,
// dates): family and face, the size as points (field and stepper) or as a
// ratio inside each item's size range (slider), and the colour. Each item
// kind stores these its own way; a value common to all items is shown, a
// mixed one as no family, an empty size or the slider's middle, and black.
// One item's values are read and written through KTDEItemFont.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/Color.h"

#include <QList>
#include <QWidget>

class FontPopUpButton;
class FontStylePopUpButton;
class KTColorWell;
class QDoubleSpinBox;
class QLineEdit;
class QSlider;
namespace vp {
class UndoManager;
}

class KTDEMultipleTextTypesInspectorFontSettingsController : public QWidget {
    Q_OBJECT
public:
    using Items = QList<KTDEObject *>;
    // Which size controls the host shows. The percent slider is the one of
    // the panes of a single automatic item: its value is the first item's
    // size percentage itself, inside the item kind's range, and moving it
    // writes that percentage to the first item (a step without a name).
    enum SizeControls { SizeRatioSlider = 1, SizePointFields = 2, SizePercentSlider = 4 };
    // The limits of what the controls write are KTDEItemFont's.

    explicit KTDEMultipleTextTypesInspectorFontSettingsController(int sizeControls, QWidget *parent = nullptr);
    ~KTDEMultipleTextTypesInspectorFontSettingsController() override;

    Items items() const { return m_items; }
    void setItems(const Items &items) { m_items = items; }
    void setUndoManager(vp::UndoManager *undoManager) { m_undoManager = undoManager; }
    bool isUpdatingItemsFont() const { return m_isUpdatingItemsFont; }

    // Common values (mixed: "", the fallback size, 50, black).
    QString fontName() const;
    double fontSize() const;
    int fontSizeRatio() const;
    vp::Color fontColor() const;

    void setFontNameForItems(const QString &fontName);
    void setFontSizeForItems(double fontSize);
    void setFontSizeForItemsWithFontSizeRatio(int ratio);
    void setFontColorForItems(const vp::Color &color);

    int sliderValueWithFontSizeRatio(int ratio) const;
    int fontSliderValueRatio() const;

    void updateControls();
    void updateFontList();

    FontPopUpButton *fontPopUpButton() const { return m_fontPopUpButton; }
    FontStylePopUpButton *fontStylePopUpButton() const { return m_fontStylePopUpButton; }
    QSlider *fontSizeSlider() const { return m_fontSizeSlider; }
    QLineEdit *fontSizeTextField() const { return m_fontSizeTextField; }
    QDoubleSpinBox *fontSizeStepper() const { return m_fontSizeStepper; }
    KTColorWell *fontColorWell() const { return m_fontColorWell; }

    void fontPopUpButtonAction();
    void fontStylePopUpButtonAction();
    void fontSizeSliderAction();
    void fontSizeTextFieldAction();
    void fontSizeStepperAction();
    void fontColorWellAction();

private:
    void updateFontPopupButton();
    void updateFontSizeSlider();
    void updateFontSizeControl();
    void updateEnableFontSizeTextFieldAndStepper();
    void updateFontColorWell();
    void fontSizePercentSliderAction();
    void writeEach(const QString &undoKey, const std::function<void(KTDEObject *)> &write);

    Items m_items;
    vp::UndoManager *m_undoManager = nullptr;
    bool m_isUpdatingItemsFont = false;
    FontPopUpButton *m_fontPopUpButton = nullptr;
    FontStylePopUpButton *m_fontStylePopUpButton = nullptr;
    QSlider *m_fontSizeSlider = nullptr;
    QLineEdit *m_fontSizeTextField = nullptr;
    QDoubleSpinBox *m_fontSizeStepper = nullptr;
    KTColorWell *m_fontColorWell = nullptr;
    bool m_sliderIsPercent = false;
    vp::ScopedObserver m_settingObserver;
};
