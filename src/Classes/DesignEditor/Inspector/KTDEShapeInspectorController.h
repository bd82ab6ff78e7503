// The inspector of vector shapes and of the mask shape of a mask group: line
// type, dash style, width (millimetres; shapes keep points) and colour, fill
// type and colour, the lock check box, and the placement pane below.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEPlacementHostingInspector.h"

class KTColorWell;
class KTDEPathObject;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QStackedWidget;

class KTDEShapeInspectorController : public KTDEPlacementHostingInspector {
    Q_OBJECT
public:
    explicit KTDEShapeInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);

    // Shapes, and mask groups whose mask shape or whole group is edited.
    static bool acceptsItem(KTDEObject *item);
    // The line widths offered, in millimetres.
    static const QList<double> &lineWidths();

    void updateView() override;

    // The shapes edited: the selected items with each mask group replaced by
    // its mask shape.
    QList<KTDEPathObject *> shapes() const;

    QComboBox *lineTypePopUpButton() const { return m_lineType; }
    QComboBox *lineStylePopUpButton() const { return m_lineStyle; }
    QComboBox *lineWidthComboBox() const { return m_lineWidth; }
    KTColorWell *lineColorWell() const { return m_lineColor; }
    QComboBox *fillTypePopUpButton() const { return m_fillType; }
    KTColorWell *fillColorWell() const { return m_fillColor; }
    QCheckBox *lockCheckBox() const { return m_lockCheckBox; }
    QStackedWidget *lineTabView() const { return m_lineTab; }
    QStackedWidget *fillTypeTabView() const { return m_fillTab; }
    QWidget *fillBox() const { return m_fillBox; }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }
    // Besides the items, the first item's canvas: the end of the pen tool
    // refreshes the pane, a font change there lets go of the colour wells.
    void doAddObservers() override;
    void doRemoveObservers() override;

private:
    // The mask inspector runs this inspector's hooks before its own.
    friend class KTDEMaskInspectorController;

    void buildControls();
    bool prv_isItemCreatingPath() const;
    bool prv_hasItemLineSegment() const;
    bool hasMaskGroup() const;
    void prv_updateLineControls(const QList<KTDEPathObject *> &shapes);
    void prv_updateFillControls(const QList<KTDEPathObject *> &shapes);
    void prv_updateLockState();
    void showLineTab(qint64 lineType);
    void showFillTab(qint64 fillType);
    void lineWidthEntered();
    void lockStatusChanged();
    void changeShapes(const QString &undoKey, const std::function<void(KTDEPathObject *)> &change);

    QCheckBox *m_lockCheckBox = nullptr;
    QLabel *m_shapeCaption = nullptr;
    QFrame *m_separatorBetweenLockAndLine = nullptr;
    QFrame *m_separatorBetweenLineAndFill = nullptr;
    QComboBox *m_lineType = nullptr;
    QStackedWidget *m_lineTab = nullptr;
    QComboBox *m_lineStyle = nullptr;
    QComboBox *m_lineWidth = nullptr;
    KTColorWell *m_lineColor = nullptr;
    QWidget *m_fillBox = nullptr;
    QLabel *m_fillLabel = nullptr;
    QComboBox *m_fillType = nullptr;
    QStackedWidget *m_fillTab = nullptr;
    KTColorWell *m_fillColor = nullptr;
    bool m_settingControls = false;
    std::vector<vp::ScopedObserver> m_viewObservers;
};
