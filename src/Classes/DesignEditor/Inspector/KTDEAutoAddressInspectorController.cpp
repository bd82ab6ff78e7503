// The pane of one recipient address.
#include "Classes/DesignEditor/Inspector/KTDEAutoAddressInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEAddressOptions.h"
#include "Classes/DesignEditor/Inspector/KTDEOptionControls.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace KTDEAddressOptions;

// Builds the pane of one recipient address and keeps it in step with the item. Clicks on the
// direction buttons and the option controls go through writeFirstItem of the base, which makes
// each change one undo step; in the other direction the base's updateView calls updateControls to
// show the item's values. Both click handlers drop a value the item already has, so such a click
// starts no undo step.
KTDEAutoAddressInspectorController::KTDEAutoAddressInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDEAutoItemPane(host, QStringLiteral("宛名住所"), parent)
{
    setObjectName(QStringLiteral("KTDEAutoAddressInspector"));
    QWidget *page = newPage();
    auto *direction = new QWidget(page);
    direction->setObjectName(QStringLiteral("vertical_"));
    auto *row = new QHBoxLayout(direction);
    row->setContentsMargins(0, 0, 0, 0);
    m_vertical = std::make_unique<KTDEInspectorMultipleValues::RadioGroup>(direction);
    for (const auto &[value, title, name] : {std::tuple{0, "横書き", "horizontalButton"}, {1, "縦書き", "verticalButton"}}) {
        auto *b = new QRadioButton(QString::fromUtf8(title), direction);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        // The number added with the button is the one the group reports on a click and takes in
        // show, so it must match the 0 and 1 used in updateControls.
        m_vertical->add(b, value);
    }
    m_vertical->setOnValue([this](qint64 column) {
        auto *address = dynamic_cast<KTDEAutoAddress *>(firstItem());
        // Column 1 means vertical: on a vertical item, column 1 returns here, while column 0 goes
        // on and writes setVertical(false).
        if (!address || address->isVertical() == (column == 1))
            return;
        writeFirstItem(QStringLiteral("Set Property"),
                       [column](KTDEObject *o) { static_cast<KTDEAutoAddress *>(o)->setVertical(column == 1); });
    });
    page->layout()->addWidget(direction);
    m_options = newAddressOptionControls(page, [this](int o, qint64 value) {
        const Option option = Option(o);
        // A mixed value is only a display state and is never written to the item.
        if (value == KTDEInspectorMultipleValues::kMixed || firstItem() == nullptr
            || valueFromItem(option, firstItem()) == value)
            return;
        writeFirstItem(QStringLiteral("Set Property"), [option, value](KTDEObject *o) { setValueForItem(option, o, value); });
    });
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    addTab(QStringLiteral("住所"), page);
    addFontTab();
}

// Defined here because the header only forward-declares KTDEOptionControls, and the unique_ptr
// needs the complete type to delete it.
KTDEAutoAddressInspectorController::~KTDEAutoAddressInspectorController() = default;

bool KTDEAutoAddressInspectorController::acceptsItem(KTDEObject *item)
{
    return KTDEItemKinds::isKindOf<KTDEAutoAddress>(item);
}

void KTDEAutoAddressInspectorController::updateControls(KTDEObject *item)
{
    auto *address = dynamic_cast<KTDEAutoAddress *>(item);
    // Any other kind of item, or null, leaves the controls as they were.
    if (!address)
        return;
    m_vertical->show(address->isVertical() ? 1 : 0);
    for (int o = 0; o < OptionCount; ++o)
        m_options->show(o, valueFromItem(Option(o), address));
}
