// The paper list and size fields of a card design.
#include "Classes/DesignEditor/Inspector/KTDEPaperSelectViewController.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorNumberField.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewHost.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/Util/KTTableView.h"
#include "Platform/Foundation/UndoManager.h"

#include <QApplication>
#include <QFormLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {
// Keeps a list of paper sizes and two millimetre fields in step with the layout size held by the
// document. A chosen row goes through chooseRow and a typed number through sizeEdited; both end in
// the static setLayoutSize, which writes the document, refreshes the view from it and registers
// the way back for undo. The document is the source of truth, so updateView reads from it and
// never from the controls. m_updating marks changes made by the code itself, so that they don't
// come back as user input.
struct Paper {
    const char *name;
    double height, width;
};
// The position in this table is the row number in the list, so the order here decides what
// chooseRow and rowForSize mean by a row. Height stands before width, the reverse of QSizeF's
// order.
const Paper kPapers[] = {
    {"はがき - 縦（縦148mm × 横100mm）", 148, 100},    {"はがき - 横（縦100mm × 横148mm）", 100, 148},
    {"長３封筒 - 縦（縦235mm × 横120mm）", 235, 120},  {"長３封筒 - 横（縦120mm × 横235mm）", 120, 235},
    {"長４封筒 - 縦（縦205mm × 横90mm）", 205, 90},    {"長４封筒 - 横（縦90mm × 横205mm）", 90, 205},
    {"洋１封筒 - 縦（縦176mm × 横120mm）", 176, 120},  {"洋１封筒 - 横（縦120mm × 横176mm）", 120, 176},
    {"洋２封筒 - 縦（縦162mm × 横114mm）", 162, 114},  {"洋２封筒 - 横（縦114mm × 横162mm）", 114, 162},
    {"角２封筒 - 縦（縦332mm × 横240mm）", 332, 240},  {"角２封筒 - 横（縦240mm × 横332mm）", 240, 332},
    {"角３封筒 - 縦（縦277mm × 横216mm）", 277, 216},  {"角３封筒 - 横（縦216mm × 横277mm）", 216, 277},
    {"Ａ３用紙 - 縦（縦420mm × 横297mm）", 420, 297},  {"Ａ３用紙 - 横（縦297mm × 横420mm）", 297, 420},
    {"Ａ４用紙 - 縦（縦297mm × 横210mm）", 297, 210},  {"Ａ４用紙 - 横（縦210mm × 横297mm）", 210, 297},
    {"Ｂ４用紙 - 縦（縦364mm × 横257mm）", 364, 257},  {"Ｂ４用紙 - 横（縦257mm × 横364mm）", 257, 364},
    {"Ｂ５用紙 - 縦（縦257mm × 横182mm）", 257, 182},  {"Ｂ５用紙 - 横（縦182mm × 横257mm）", 182, 257},
};
// The row just past the table, 22 with the present 11 formats in two directions. It grows with the
// table, and paperNames appends the matching name last.
constexpr int kFreeRow = int(std::size(kPapers));

// The paper names; typing selects no row by its name (the list's keyboard
// search finds nothing).
class KTDEPaperListModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    QModelIndexList match(const QModelIndex &, int, const QVariant &, int, Qt::MatchFlags) const override
    {
        return {};
    }
};
} // namespace

KTDEPaperSelectViewController::KTDEPaperSelectViewController(KTDEDocument *document, KTDESettingViewHost *host,
                                                             QWidget *parent)
    : KTDEAbstractSettingViewController(document, host, parent)
{
    setObjectName(QStringLiteral("KTDEPaperSelectView"));
    m_list = new KTTableView(this);
    m_list->setObjectName(QStringLiteral("LayoutSizeList"));
    // The model has to be set before selectionModel() is used below: setModel gives the view a new
    // selection model, and a connection to an earlier one would miss the user's choices.
    m_list->setModel(new KTDEPaperListModel(paperNames(), m_list));
    // One column of names that moves only up and down.
    m_list->setIsIgnoreRightAndLeftArrowFunctionKey(true);
    m_list->horizontalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->hide();
    m_list->setShowGrid(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *height = new KTDEInspectorLengthField(this);
    height->setObjectName(QStringLiteral("HeightField"));
    auto *width = new KTDEInspectorLengthField(this);
    width->setObjectName(QStringLiteral("WidthField"));
    // Range and decimals are set before the connection. Raising the minimum to 1 moves a spin box
    // off its initial 0, and a sizeEdited call at that point would read m_width and m_height
    // before they are assigned.
    for (KTDEInspectorLengthField *f : {height, width}) {
        f->setRange(1, 2000);
        f->setDecimals(1);
        f->onRefused = [](const QString &) { QApplication::beep(); };
        connect(f, &QDoubleSpinBox::valueChanged, this, [this] { sizeEdited(); });
    }
    m_height = height;
    m_width = width;
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("高さ (mm)"), m_height);
    fields->addRow(QStringLiteral("幅 (mm)"), m_width);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(fields);
    // Fires for keyboard and mouse moves and also for selectRow calls in this class; m_updating
    // filters out the latter. A cleared current index has row -1 and is ignored.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_updating && current.row() >= 0)
                    chooseRow(current.row());
            });
    updateView();
}

QStringList KTDEPaperSelectViewController::paperNames()
{
    QStringList names;
    for (const Paper &p : kPapers)
        names.append(QString::fromUtf8(p.name));
    names.append(QStringLiteral("フリー"));
    return names;
}

// Swaps the table's order into QSizeF's: row 0 is stored as 148, 100 and comes back as width 100,
// height 148. Row 22 or a negative row gives an invalid size, for which isEmpty() is true.
QSizeF KTDEPaperSelectViewController::paperSizeOfRow(int row)
{
    return row >= 0 && row < kFreeRow ? QSizeF(kPapers[row].width, kPapers[row].height) : QSizeF();
}

// Compares exactly, which works because the table holds whole millimetres. Height 297 and width
// 210 finds upright A4, while 297 by 210.5 falls through to row 22.
int KTDEPaperSelectViewController::rowForSize(QSizeF mm)
{
    for (int i = 0; i < kFreeRow; ++i)
        if (kPapers[i].height == mm.height() && kPapers[i].width == mm.width())
            return i;
    return kFreeRow;
}

void KTDEPaperSelectViewController::updateView()
{
    if (!document())
        return;
    m_updating = true;
    const QSizeF size = document()->layoutSize();
    {
        // Without the blockers, setting the height first would report a size made of the new
        // height and the old width.
        const QSignalBlocker h(m_height), w(m_width);
        m_height->setValue(size.height());
        m_width->setValue(size.width());
    }
    const int row = rowForSize(size);
    m_list->selectRow(row);
    m_list->scrollTo(m_list->model()->index(row, 0));
    m_updating = false;
}

QString KTDEPaperSelectViewController::selectedPaperType() const
{
    return m_list->currentIndex().isValid() ? m_list->currentIndex().data().toString() : QString();
}

void KTDEPaperSelectViewController::chooseRow(int row)
{
    if (!document())
        return;
    // The free row yields an empty size, so the document is left as it is and no undo step arises.
    const QSizeF size = paperSizeOfRow(row);
    if (!size.isEmpty()) {
        if (host())
            host()->setDoScroll(false);
        applySize(size);
        if (host())
            host()->setDoScroll(true);
    }
    // "フリー" keeps the size and stays chosen, so that a size can be typed.
    if (host())
        host()->setPaperType(paperNames().value(rowForSize(document()->layoutSize())));
    // When the call doesn't come from the list, the list may still show the row that fits the
    // size. The flag keeps this selection from calling chooseRow again.
    if (row == kFreeRow) {
        m_updating = true;
        m_list->selectRow(kFreeRow);
        m_updating = false;
    }
}

void KTDEPaperSelectViewController::sizeEdited()
{
    if (m_updating || !document())
        return;
    // Both fields are read, whichever was edited, since the document takes the size as one value.
    const QSizeF size(m_width->value(), m_height->value());
    if (size != document()->layoutSize())
        applySize(size);
}

void KTDEPaperSelectViewController::applySize(QSizeF mm) { setLayoutSize(document(), mm, this); }

// Static, so that an undo step can run without a view; the QPointer turns null once the view is
// destroyed. The document is changed before updateView, which reads the new size from it.
void KTDEPaperSelectViewController::setLayoutSize(KTDEDocument *d, QSizeF mm, QPointer<KTDEPaperSelectViewController> view)
{
    const QSizeF old = d->layoutSize();
    if (old == mm)
        return;
    d->setLayoutSize(mm);
    vp::UndoManager *um = d->undoManager();
    if (view) {
        view->updateView();
        if (view->host()) {
            view->host()->updateEnablePrintSegmentedControl();
            // A direct choice skips changePaperSize; it is called just when the size comes back
            // through undo or redo.
            if (um && (um->isUndoing() || um->isRedoing()))
                view->host()->changePaperSize();
        }
    }
    // Undo runs the same step back, also when the view is gone.
    if (um)
        um->registerUndo(d, [d, old, view] { setLayoutSize(d, old, view); });
}
