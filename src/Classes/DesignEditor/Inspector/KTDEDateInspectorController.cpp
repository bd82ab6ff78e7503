// The inspector of date items.
#include "Classes/DesignEditor/Inspector/KTDEDateInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"
#include "Classes/DesignEditor/Inspector/KTDEPointFieldRow.h"
#include "Classes/DesignEditor/Inspector/KTDETextDirectionButtons.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumberBox.h"
#include "Classes/DesignEditor/Items/KTDEDate.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/Stepper.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

using Self = KTDEDateInspectorController;

namespace {

// Edits the direction, alignment, numerals, format and kerning of all selected dates at once, with
// their fonts on a second tab. Each handler checks its input and then writes all dates inside one
// undo step. updateView goes the other way and shows a value where the dates agree and a neutral
// state where they differ. While it fills the controls it holds m_settingControls true, so that
// signals from the format table and the kerning stepper are not taken for edits. This limit bounds
// kerning in both the stepper and the text field.
constexpr double kKernLimit = 100;

// Compares every date with the first one. An empty list counts as the same, so callers test for
// emptiness before they go on to read first().
template <typename Read>
bool allSame(const QList<KTDEDate *> &dates, Read read)
{
    return std::all_of(dates.begin(), dates.end(), [&](KTDEDate *d) { return read(d) == read(dates.first()); });
}

QWidget *row(QWidget *page, const QString &title)
{
    return KTDEPointFieldRow::newTitledRow(page, title);
}

} // namespace

Self::KTDEDateInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDETabbedInspector(host, QStringLiteral("日付"), parent)
{
    setObjectName(QStringLiteral("KTDEDateInspector"));
    QWidget *page = newPage();
    QWidget *direction = row(page, QStringLiteral("方向"));
    m_direction = KTDETextDirectionButtons::addDirectionButtons(direction);
    m_direction->setOnValue([this](qint64 d) { textDirectionClicked(d); });
    QWidget *alignment = row(page, QStringLiteral("揃え"));
    m_alignment = KTDETextDirectionButtons::addAlignmentButtons(alignment);
    m_alignment->setOnValue([this](qint64 a) { textAlignmentClicked(a); });
    QWidget *numerals = row(page, QStringLiteral("数字"));
    numerals->setObjectName(QStringLiteral("dateNumberFormat_"));
    m_numerals = std::make_unique<KTDEInspectorMultipleValues::RadioGroup>(numerals);
    for (const auto &[value, title, name] :
         {std::tuple{0, "漢数字", "dateNumberKanji"}, {1, "算用数字", "dateNumberArabic"}}) {
        auto *b = new QRadioButton(QString::fromUtf8(title), numerals);
        b->setObjectName(QString::fromLatin1(name));
        numerals->layout()->addWidget(b);
        m_numerals->add(b, value);
    }
    m_numerals->setOnValue([this](qint64 c) { dateNumberFormatClicked(c); });
    m_formatTable = new QListWidget(page);
    m_formatTable->setObjectName(QStringLiteral("formatTable_"));
    page->layout()->addWidget(m_formatTable);
    // currentRowChanged also fires when the table is cleared, filled or given a row by code.
    // Without the flag, showing a selection would write a format to its items.
    connect(m_formatTable, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!m_settingControls)
            formatSelected(r);
    });
    QWidget *kern = row(page, QStringLiteral("字間"));
    m_kernField = new QLineEdit(kern);
    m_kernField->setObjectName(QStringLiteral("kern_"));
    KTDEInspectorNumberBox::handUndoKeysToWindow(m_kernField);
    m_kernStepper = new QDoubleSpinBox(kern);
    m_kernStepper->setObjectName(QStringLiteral("kernStepper_"));
    m_kernStepper->setRange(-kKernLimit, kKernLimit);
    vp::makeArrowsStepper(*m_kernStepper);
    kern->layout()->addWidget(m_kernField);
    kern->layout()->addWidget(m_kernStepper);
    // The field needs no such flag, because setText and clear do not emit editingFinished.
    connect(m_kernField, &QLineEdit::editingFinished, this, [this] { kernChanged(m_kernField->text()); });
    // setValue emits this signal as well, hence the flag. A real step is turned into text so that
    // stepper and field share the checks in kernChanged.
    connect(m_kernStepper, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_settingControls)
            kernChanged(QString::number(v));
    });
    addTab(QStringLiteral("日付"), page);
    m_fontSettings = addFontSettingsTab(KTDEMultipleTextTypesInspectorFontSettingsController::SizePointFields,
                                        QStringLiteral("フォント"));
}

Self::~KTDEDateInspectorController() = default;

bool Self::acceptsItem(KTDEObject *item)
{
    return KTDEItemKinds::isKindOf<KTDEDate>(item);
}

// Turns an alignment index into its paragraph constant: 2 gives kRight, and an index outside 0 to
// 3 gives 4.
qint64 Self::paragraphAlignmentOfIndex(qint64 index)
{
    static const qint64 table[] = {kLeft, kCenter, kRight, kJustified};
    return index >= 0 && index <= 3 ? table[index] : 4;
}

// Collects the selected dates afresh on each call, in selection order, and leaves out anything
// that is not a KTDEDate.
QList<KTDEDate *> Self::dates() const
{
    QList<KTDEDate *> out;
    for (KTDEObject *o : items())
        if (auto *d = dynamic_cast<KTDEDate *>(o))
            out.append(d);
    return out;
}

void Self::textDirectionClicked(qint64 direction)
{
    // Only 0 and 1 are directions; the -1 used to show a mixed state must not reach the items.
    if (direction != 0 && direction != 1)
        return;
    KTDEInspectorUndo::changeAsOneStep(undoManager(), QStringLiteral("Set Direction"), [&] {
        for (KTDEDate *d : dates())
            d->setVertical(direction == 1);
    });
}

void Self::textAlignmentClicked(qint64 paragraphAlignment)
{
    // The test depends on kLeft being the lowest and kJustified the highest of the alignment
    // constants.
    if (paragraphAlignment < kLeft || paragraphAlignment > kJustified)
        return;
    KTDEInspectorUndo::changeAsOneStep(undoManager(), QString(), [&] {
        for (KTDEDate *d : dates())
            d->setTextAlignment(int(paragraphAlignment));
    });
    // Shows the alignment the items report after the write.
    updateView();
}

void Self::dateNumberFormatClicked(qint64 column)
{
    if (column != 0 && column != 1)
        return;
    // Column 0 is kanji numerals and column 1 Arabic ones, the same order in which the buttons
    // were added.
    KTDEInspectorUndo::changeAsOneStep(undoManager(), QString(), [&] {
        for (KTDEDate *d : dates())
            d->setIsKanji(column == 0);
    });
}

void Self::formatSelected(int row)
{
    // The table reports -1 when no row is current. Valid rows index m_dateFormatList directly, so
    // list and table must keep the same order.
    if (row < 0 || row >= m_dateFormatList.size())
        return;
    // The type is taken out before any item changes, so the loop does not depend on the list
    // staying as it is.
    const qint64 type = m_dateFormatList.at(row).formatType();
    KTDEInspectorUndo::changeAsOneStep(undoManager(), QString(), [&] {
        for (KTDEDate *d : dates())
            d->setDateFormatType(type);
    });
}

// Writes one kerning value to all dates, whether it was typed or came from the stepper.
void Self::kernChanged(const QString &text)
{
    // An empty text is 0; a text no number can be read from shows the
    // items' kerning again.
    double v = 0;
    if (!KTDEInspectorNumber::isBlank(text)) {
        // The limits of -100 to 100 are handed to the parser, which answers without a value when
        // it can read no number.
        const std::optional<double> typed = KTDEInspectorNumber::typedNumber(text, {-kKernLimit, kKernLimit});
        if (!typed) {
            updateView();
            return;
        }
        // A typed negative zero compares equal to 0 and is replaced by plain 0.0, so no signed
        // zero is stored.
        v = *typed == 0 ? 0.0 : *typed;
    }
    // Dates that already have the value are skipped: with kernings 0, 5 and 5 and a typed 5, only
    // the first date is written.
    KTDEInspectorUndo::changeAsOneStep(undoManager(), QString(), [&] {
        for (KTDEDate *d : dates())
            if (d->kerning() != v)
                d->setKerning(v);
    });
    // Brings field and stepper to the same value, whichever of them was used.
    updateView();
}

// Refills the format table and marks the dates' row. It must run while m_settingControls is true,
// since clearing the table and setting a row both emit signals that lead to formatSelected.
void Self::updateFormatTable(const QList<KTDateFormatter> &list, bool selectCommonType)
{
    // The first date can speak for all, because updateView passes a filled list only when all
    // dates use the same numerals.
    const bool kanji = !dates().isEmpty() && dates().first()->isKanji();
    m_dateFormatList = list;
    m_formatTable->clear();
    for (const KTDateFormatter &f : list)
        m_formatTable->addItem(f.formattedDateWithIsKanji(kanji));
    if (!selectCommonType || dates().isEmpty()) {
        // Without a common format no row is marked, although the formats remain on offer.
        m_formatTable->setCurrentRow(-1);
        return;
    }
    const qint64 type = dates().first()->dateFormatType();
    for (int r = 0; r < list.size(); ++r)
        if (list.at(r).formatType() == type) {
            m_formatTable->setCurrentRow(r);
            return;
        }
    // Reached when the dates' format is not in the list. The first row is marked for display only,
    // and the items keep their format.
    m_formatTable->setCurrentRow(list.isEmpty() ? -1 : 0);
}

void Self::updateView()
{
    if (isAnyItemRotating())
        return;
    const QList<KTDEDate *> list = dates();
    // Stays true until all controls below are filled. An early return in between would leave the
    // format table and the stepper ignoring the user.
    m_settingControls = true;
    // Alignment is shown only when the dates share a direction, because the look of its buttons
    // depends on the direction.
    if (!list.isEmpty() && allSame(list, [](KTDEDate *d) { return d->isVertical(); })) {
        m_direction->show(list.first()->isVertical() ? 1 : 0);
        KTDETextDirectionButtons::showAlignmentLooks(*m_alignment, list.first()->isVertical());
        m_alignment->show(allSame(list, [](KTDEDate *d) { return d->alignment(); })
                              ? paragraphAlignmentOfIndex(list.first()->alignment())
                              : -1);
    } else {
        m_direction->show(-1);
        m_alignment->show(-1);
        m_alignment->setEnabled(false);
    }
    // The list of formats depends on the kind of numerals, so dates with different numerals have
    // no common list and the table is emptied and disabled.
    if (!list.isEmpty() && allSame(list, [](KTDEDate *d) { return d->isKanji(); })) {
        const bool kanji = list.first()->isKanji();
        m_numerals->show(kanji ? 0 : 1);
        m_formatTable->setEnabled(true);
        // The rows are built from the current local time, so each format is shown as a sample of
        // today's date.
        updateFormatTable(KTDateFormatter::createDateFormatArrayWithKanjiType(kanji, vp::Clock::now().toLocalTime()),
                          allSame(list, [](KTDEDate *d) { return d->dateFormatType(); }));
    } else {
        m_numerals->show(-1);
        updateFormatTable({}, false);
        m_formatTable->setEnabled(false);
    }
    if (!list.isEmpty() && allSame(list, [](KTDEDate *d) { return d->kerning(); })) {
        m_kernField->setText(KTDEInspectorNumber::format(list.first()->kerning()));
        m_kernStepper->setValue(list.first()->kerning());
    } else {
        // Dates with different kerning leave the field empty. The stepper's 0 is only a neutral
        // display and, with the flag still on, is not written.
        m_kernField->clear();
        m_kernStepper->setValue(0);
    }
    // Cleared before the font settings and placement are refreshed, as the flag guards only this
    // pane's own format table and stepper.
    m_settingControls = false;
    refreshSettings(m_fontSettings, nullptr);
    updatePlacement();
}
