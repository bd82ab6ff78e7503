// The pane of one customer barcode.
#include "Classes/DesignEditor/Inspector/KTDEAutoCustomerBarcodeInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Layout/KTDEAutoCustomerBarcode.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the pane of one customer barcode, with two direction buttons and a box of thickness
// steps, and no font tab. Both controls write the first item through writeFirstItem with an empty
// key, so the change runs directly, without a named step or a refresh of this pane. The base's
// updateView calls updateControls to show the item's direction and thickness.
KTDEAutoCustomerBarcodeInspectorController::KTDEAutoCustomerBarcodeInspectorController(KTDESettingViewHost *host,
                                                                                       QWidget *parent)
    : KTDEAutoItemPane(host, QStringLiteral("カスタマバーコード"), parent)
{
    setObjectName(QStringLiteral("KTDEAutoCustomerBarcodeInspector"));
    QWidget *page = newPage();
    auto *direction = new QWidget(page);
    direction->setObjectName(QStringLiteral("direction_"));
    auto *row = new QHBoxLayout(direction);
    row->setContentsMargins(0, 0, 0, 0);
    m_direction = std::make_unique<KTDEInspectorMultipleValues::RadioGroup>(direction);
    for (const auto &[value, title, name] :
         {std::tuple{0, "横向き", "horizontalBarsButton"}, {1, "縦向き", "verticalBarsButton"}}) {
        auto *b = new QRadioButton(QString::fromUtf8(title), direction);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        m_direction->add(b, value);
    }
    // The column is written without comparing it with the item's present direction, so a repeated
    // value reaches setVertical again.
    m_direction->setOnValue([this](qint64 column) {
        writeFirstItem({}, [column](KTDEObject *o) { static_cast<KTDEAutoCustomerBarcode *>(o)->setVertical(column == 1); });
    });
    page->layout()->addWidget(direction);
    auto *form = new QFormLayout;
    m_thick = new QComboBox(page);
    m_thick->setObjectName(QStringLiteral("thick_"));
    // Steps 1 to 7 give bar weights 0.45 to 0.75.
    for (int step = 1; step <= 7; ++step)
        m_thick->addItem(step == 4 ? QStringLiteral("%1（標準）").arg(step) : QString::number(step), step);
    form->addRow(QStringLiteral("太さ"), m_thick);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // showing an item's thickness never writes it back.
    connect(m_thick, &QComboBox::activated, this, [this](int index) {
        // The step is read from the item data because the index is one lower: the entry at index 3
        // holds step 4.
        const qint64 step = m_thick->itemData(index).toLongLong();
        // The step is captured by value, and the cast relies on the pane being shown only for
        // items that acceptsItem lets through.
        writeFirstItem({}, [step](KTDEObject *o) { static_cast<KTDEAutoCustomerBarcode *>(o)->setBarCodeWidth(step); });
    });
    static_cast<QVBoxLayout *>(page->layout())->addLayout(form);
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    addTab(QStringLiteral("バーコード"), page);
}

KTDEAutoCustomerBarcodeInspectorController::~KTDEAutoCustomerBarcodeInspectorController() = default;

bool KTDEAutoCustomerBarcodeInspectorController::acceptsItem(KTDEObject *item)
{
    return KTDEItemKinds::isKindOf<KTDEAutoCustomerBarcode>(item);
}

void KTDEAutoCustomerBarcodeInspectorController::updateControls(KTDEObject *item)
{
    auto *code = dynamic_cast<KTDEAutoCustomerBarcode *>(item);
    if (!code)
        return;
    m_direction->show(code->isVertical() ? 1 : 0);
    // Keeps the box silent until the end of the method while its index is set from the item.
    const QSignalBlocker blocker(m_thick);
    // A width of 4 selects index 3; a width outside 1 to 7 is not found, and the resulting -1
    // leaves the box with no selection.
    m_thick->setCurrentIndex(m_thick->findData(code->barCodeWidth()));
}
