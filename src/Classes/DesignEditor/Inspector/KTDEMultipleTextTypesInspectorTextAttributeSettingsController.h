// The text attribute controls of inspectors whose selection mixes kinds of
// text items: writing direction (items without one are skipped when the
// direction is compared), alignment (the buttons follow the direction and
// are off while it is mixed) and kerning. Each change is one named step over
// every item; items of kinds without the attribute are left alone.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QList>
#include <QWidget>

#include <limits>
#include <memory>

class QAbstractButton;
class QDoubleSpinBox;
class QLineEdit;
namespace vp {
class UndoManager;
}

class KTDEMultipleTextTypesInspectorTextAttributeSettingsController : public QWidget {
    Q_OBJECT
public:
    using Items = QList<KTDEObject *>;
    static constexpr qint64 kAlignmentLeft = 0, kAlignmentRight = 1, kAlignmentCenter = 2, kAlignmentJustified = 3,
                            kAlignmentNatural = 4;
    static constexpr double kMixedKern = std::numeric_limits<double>::lowest();
    // Kerning the controls write, in points.
    static constexpr double kMinKern = -100;
    static constexpr double kMaxKern = 100;

    explicit KTDEMultipleTextTypesInspectorTextAttributeSettingsController(QWidget *parent = nullptr);
    ~KTDEMultipleTextTypesInspectorTextAttributeSettingsController() override;

    void setItems(const Items &items) { m_items = items; }
    Items items() const { return m_items; }
    void setUndoManager(vp::UndoManager *undoManager) { m_undoManager = undoManager; }

    qint64 textDirection() const;
    qint64 textAlignment() const;
    double textKern() const;
    static qint64 textDirectionFromItem(const KTDEObject *item);
    static qint64 textAlignmentFromItem(const KTDEObject *item);
    static double textKernFromItem(const KTDEObject *item);
    void setTextDirectionForItems(qint64 direction);
    void setTextAlignmentForItems(qint64 alignment);
    void setKernForItems(double kern);
    static void setTextDirectionForItem(KTDEObject *item, qint64 direction);
    static void setTextAlignmentForItem(KTDEObject *item, qint64 alignment);
    static void setKernForItem(KTDEObject *item, double kern);

    void updateControls();

    KTDEInspectorMultipleValues::RadioGroup *textDirectionButtons() const { return m_direction.get(); }
    KTDEInspectorMultipleValues::RadioGroup *textAlignmentButtons() const { return m_alignment.get(); }
    QLineEdit *textKernTextField() const { return m_kernField; }
    QDoubleSpinBox *textKernStepper() const { return m_kernStepper; }

    void textAlignmentSquareButtonAction(qint64 alignment);
    void textKernTextFieldAction();
    void textKernStepperAction();

private:
    void writeEach(const QString &undoKey, const std::function<void(KTDEObject *)> &write);

    Items m_items;
    vp::UndoManager *m_undoManager = nullptr;
    bool m_isUpdatingItemsTextAttribute = false;
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_direction;
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_alignment;
    QLineEdit *m_kernField = nullptr;
    QDoubleSpinBox *m_kernStepper = nullptr;
};
