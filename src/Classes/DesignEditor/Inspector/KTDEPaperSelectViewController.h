// The paper settings of a card design: a list of 22 Japanese postcard,
// envelope and sheet sizes (each upright and turned) and "フリー", and the
// height and width in millimetres. Choosing a row or typing a size sets the
// design's layout size as one undoable step; the list follows the size.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEAbstractSettingViewController.h"

#include <QPointer>

class KTTableView;
class QDoubleSpinBox;

class KTDEPaperSelectViewController : public KTDEAbstractSettingViewController {
    Q_OBJECT
public:
    KTDEPaperSelectViewController(KTDEDocument *document, KTDESettingViewHost *host, QWidget *parent = nullptr);

    // The row names; the last one, "フリー", has no size.
    static QStringList paperNames();
    // The size of a row in millimetres (width, height); empty for "フリー".
    static QSizeF paperSizeOfRow(int row);
    // The first row of that size, else the "フリー" row.
    static int rowForSize(QSizeF mm);

    void updateView() override;
    QString selectedPaperType() const override;
    KTTableView *layoutSizeList() const { return m_list; }
    QDoubleSpinBox *heightField() const { return m_height; }
    QDoubleSpinBox *widthField() const { return m_width; }
    void chooseRow(int row);

private:
    void applySize(QSizeF mm);
    static void setLayoutSize(KTDEDocument *d, QSizeF mm, QPointer<KTDEPaperSelectViewController> view);
    void sizeEdited();

    KTTableView *m_list;
    QDoubleSpinBox *m_height;
    QDoubleSpinBox *m_width;
    bool m_updating = false;
};
