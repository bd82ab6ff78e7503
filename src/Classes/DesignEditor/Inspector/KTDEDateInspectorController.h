// The inspector of date items, one or several: writing direction, alignment
// (the buttons stand for the paragraph alignment that is set: left, centre,
// right, justified), kanji numerals or digits, the format chosen from a
// list of today's date in every format, kerning, the font settings and the
// placement pane. The dates name their own undo steps.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"
#include "Classes/DesignEditor/Inspector/KTDETabbedInspector.h"
#include "Classes/Util/KTDateFormatter.h"

#include <memory>

class KTDEDate;
class KTDEMultipleTextTypesInspectorFontSettingsController;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;

class KTDEDateInspectorController : public KTDETabbedInspector {
    Q_OBJECT
public:
    // Paragraph alignments of the buttons.
    static constexpr qint64 kLeft = 0, kRight = 1, kCenter = 2, kJustified = 3;

    explicit KTDEDateInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDEDateInspectorController() override;
    static bool acceptsItem(KTDEObject *item);
    // The paragraph alignment of a date's button index (0 left, 1 centre,
    // 2 right, 3 justified); 4 (natural) above 3.
    static qint64 paragraphAlignmentOfIndex(qint64 index);

    void updateView() override;
    void textDirectionClicked(qint64 direction);
    void textAlignmentClicked(qint64 paragraphAlignment);
    void dateNumberFormatClicked(qint64 column);
    void formatSelected(int row);
    void kernChanged(const QString &text);

    KTDEInspectorMultipleValues::RadioGroup *directionButtons() const { return m_direction.get(); }
    KTDEInspectorMultipleValues::RadioGroup *alignmentButtons() const { return m_alignment.get(); }
    KTDEInspectorMultipleValues::RadioGroup *dateNumberFormat() const { return m_numerals.get(); }
    QListWidget *formatTable() const { return m_formatTable; }
    QList<KTDateFormatter> dateFormatList() const { return m_dateFormatList; }
    QLineEdit *kernField() const { return m_kernField; }
    QDoubleSpinBox *kernStepper() const { return m_kernStepper; }
    KTDEMultipleTextTypesInspectorFontSettingsController *fontSettings() const { return m_fontSettings; }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }

private:
    QList<KTDEDate *> dates() const;
    void updateFormatTable(const QList<KTDateFormatter> &list, bool selectCommonType);

    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_direction;
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_alignment;
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_numerals;
    QListWidget *m_formatTable = nullptr;
    QList<KTDateFormatter> m_dateFormatList;
    QLineEdit *m_kernField = nullptr;
    QDoubleSpinBox *m_kernStepper = nullptr;
    KTDEMultipleTextTypesInspectorFontSettingsController *m_fontSettings = nullptr;
    bool m_settingControls = false;
};
