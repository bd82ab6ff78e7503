// The inspector of one single-field item.
#include "Classes/DesignEditor/Inspector/KTDEItemInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"
#include "Classes/DesignEditor/Inspector/KTDEPointFieldRow.h"
#include "Classes/DesignEditor/Inspector/KTDETextDirectionButtons.h"
#include "Classes/DesignEditor/Layout/KTDESubitem.h"
#include "Classes/DesignEditor/Layout/KTDESubitemText.h"
#include "Classes/Util/KTDETextUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include <tuple>

using Self = KTDEItemInspectorController;

namespace {

// Shows and edits the settings of one KTDESubitem on pages for the field, its options, its text
// and its font. updateControls() fills the controls from the item, and user changes go back
// through writeItem(), which names the undo step. The category box and field list both index the
// list from subitems(), so the order of these names must match the order of the categories there
// and the identifier thousands used by categoryOfField(). m_settingControls mutes controls that
// signal while being filled, and m_stepperRunKey carries the stepper behind an edit to
// writeItem().
const char *const kCategories[] = {"氏名", "連名", "会社", "その他宛名", "住所", "連絡先", "メモ・その他の情報"};

bool in(qint64 v, qint64 lo, qint64 hi)
{
    return v >= lo && v <= hi;
}

// Adds a titled box of radio buttons to the page, which must already have a layout. The title
// spans row 0 and the buttons fill the rows below from left to right: with two columns, the third
// button (i = 2) lands in row 2, column 0. Each button stands for its listed value, not its
// position, so buttons can be reordered without changing what is stored.
std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup>
radioGroup(QWidget *page, const QString &title, const char *boxName,
           std::initializer_list<std::tuple<qint64, const char *, const char *>> buttons, int columns)
{
    auto *box = new QWidget(page);
    box->setObjectName(QString::fromLatin1(boxName));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 2, 0, 2);
    grid->addWidget(new QLabel(title, box), 0, 0, 1, columns);
    auto group = std::make_unique<KTDEInspectorMultipleValues::RadioGroup>(box);
    int i = 0;
    for (const auto &[value, text, name] : buttons) {
        auto *b = new QRadioButton(QString::fromUtf8(text), box);
        b->setObjectName(QString::fromLatin1(name));
        grid->addWidget(b, 1 + i / columns, i % columns);
        group->add(b, value);
        ++i;
    }
    page->layout()->addWidget(box);
    return group;
}

} // namespace

Self::KTDEItemInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDEAutoItemPane(host, QStringLiteral("項目"), parent)
{
    setObjectName(QStringLiteral("KTDEItemInspector"));
    QWidget *page = newPage();
    m_itemType = new QComboBox(page);
    m_itemType->setObjectName(QStringLiteral("itemType_"));
    for (const char *c : kCategories)
        m_itemType->addItem(QString::fromUtf8(c));
    page->layout()->addWidget(m_itemType);
    // activated comes only from the user, so updateControls() can set the index without choosing a
    // new field for the item.
    connect(m_itemType, &QComboBox::activated, this, [this](int c) { itemTypeSelected(c); });
    m_itemList = new QListWidget(page);
    m_itemList->setObjectName(QStringLiteral("itemList_"));
    page->layout()->addWidget(m_itemList);
    // Unlike activated, currentRowChanged also comes when code fills the list or moves the row, so
    // the flag has to be checked here.
    connect(m_itemList, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!m_settingControls)
            itemSelected(r);
    });
    addTab(QStringLiteral("項目"), page);

    QWidget *options = newPage();
    // A check box's write of one notation option.
    const auto notation = [](bool KTDESubitemNotations::*member) {
        return [member](KTDESubitem &s, bool on) { s.setNotation(member, on); };
    };
    // Makes a check box that writes one option to the item. The click handler copies box and write
    // because it outlives this constructor. It listens to clicked, which setChecked() does not
    // emit, so updateOptions() can tick boxes without writing to the item.
    const auto addBox = [&](Option o, const char *title, const char *name, auto write) {
        auto *box = new QCheckBox(QString::fromUtf8(title), options);
        box->setObjectName(QString::fromLatin1(name));
        options->layout()->addWidget(box);
        m_boxes[o] = box;
        connect(box, &QCheckBox::clicked, this, [this, box, write] {
            const bool on = box->isChecked();
            writeItem(QStringLiteral("Set Property"), [write, on](KTDESubitem &s) { write(s, on); });
        });
    };
    addBox(AutoHonorific, "敬称を自動で付ける", "autoHono_", notation(&KTDESubitemNotations::isAutoHonorific));
    addBox(LastLineHidden, "最終行と同じなら表示しない", "lastLineHidden_",
           notation(&KTDESubitemNotations::isDisableLastLine));
    addBox(OnlyOfficeName, "会社宛てのときだけ表示", "onlyOfficeName_", notation(&KTDESubitemNotations::isOnlyCompany));
    addBox(ConvertOfficeName, "株式会社などを変換", "convertOfficeName_",
           notation(&KTDESubitemNotations::isOrganizationNameConvert));
    // The notations as the field item prints them: digits 0 kanji with
    // 十, 1 as entered, 2 kanji digit by digit; hyphens 0 の, 1 ノ, 2 〜,
    // 3 as entered.
    m_convertNumber = radioGroup(options, QStringLiteral("数字"), "convertNumber_",
                                 {{1, "そのまま", "convertNumberNotConvert"},
                                  {0, "漢数字（十）", "convertNumberKanjiTen"},
                                  {2, "漢数字（〇）", "convertNumberKanjiDigits"}},
                                 3);
    // Receives the value paired with the button, so the first button stores 1 here, not 0.
    m_convertNumber->setOnValue([this](qint64 v) {
        writeItem(QStringLiteral("Set Property"), [v](KTDESubitem &s) { s.setNotation(&KTDESubitemNotations::numberConvertType, v); });
    });
    m_convertHyphen = radioGroup(options, QStringLiteral("ハイフン"), "convertHyphen_",
                                 {{3, "そのまま", "convertHyphenNotConvert"},
                                  {0, "の", "convertHyphenHiragana"},
                                  {1, "ノ", "convertHyphenKatakana"},
                                  {2, "〜", "convertHyphenWavyLine"}},
                                 4);
    m_convertHyphen->setOnValue([this](qint64 v) {
        writeItem(QStringLiteral("Set Property"), [v](KTDESubitem &s) { s.setNotation(&KTDESubitemNotations::hyphenConvertType, v); });
    });
    addBox(AddItemName, "項目名を付ける", "addItemName_", [](KTDESubitem &s, bool on) { s.setIsAddSubitemName(on); });
    m_itemName = new QLineEdit(options);
    m_itemName->setObjectName(QStringLiteral("itemName_"));
    options->layout()->addWidget(m_itemName);
    // This comes on Enter and also when the field loses focus, so itemNameChanged() has to cope
    // with text nobody changed.
    connect(m_itemName, &QLineEdit::editingFinished, this, [this] { itemNameChanged(m_itemName->text()); });
    static_cast<QVBoxLayout *>(options->layout())->addStretch(1);
    addTab(QStringLiteral("オプション"), options);

    QWidget *text = newPage();
    m_fontSizeType = radioGroup(text, QStringLiteral("文字サイズ"), "fontSize_",
                                {{0, "指定サイズで折り返す", "fontSizeFixed"},
                                 {1, "指定サイズから縮めて1行に", "fontSizeShrink"},
                                 {2, "枠に合わせる", "fontSizeFromFrame"}},
                                1);
    m_fontSizeType->setOnValue([this](qint64 v) {
        writeItem(QStringLiteral("Set Font"), [v](KTDESubitem &s) { s.setFontSizeType(v); });
    });
    m_direction = radioGroup(text, QStringLiteral("方向"), "textDirection",
                             {{0, "横書き", "textDirectionHorizontalRadioButton"},
                              {1, "縦書き", "textDirectionVerticalRadioButton"}},
                             2);
    m_direction->setOnValue([this](qint64 v) {
        writeItem(QStringLiteral("Set Direction"), [v](KTDESubitem &s) { s.setVertical(v == 1); });
    });
    const auto newRow = [text](const QString &title) { return KTDEPointFieldRow::newTitledRow(text, title); };
    QWidget *alignRow = newRow(QStringLiteral("揃え"));
    m_alignment = KTDETextDirectionButtons::addAlignmentButtons(alignRow);
    m_alignment->setOnValue([this](qint64 a) { alignmentClicked(a); });
    // Builds the field and stepper for one number that may run from -limit to limit. The kerning
    // and line spacing rows differ only in their limit, their controls and the method that takes
    // the text.
    const auto numberRow = [&](const QString &title, const char *fieldName, const char *stepperName, double limit,
                               QLineEdit **field, QDoubleSpinBox **stepper, void (Self::*changed)(const QString &)) {
        QWidget *row = newRow(title);
        static_cast<QHBoxLayout *>(row->layout())
            ->addLayout(KTDEPointFieldRow::newRow(
                row, {fieldName, stepperName}, -limit, limit, field, stepper, [this] { return m_settingControls; },
                [this, changed](const QString &t, const void *run) {
                    // The key is set just for the length of this call, where writeItem() picks it
                    // up. Clearing it afterwards keeps a later edit from another control from
                    // being counted with the stepper's run.
                    m_stepperRunKey = run;
                    (this->*changed)(t);
                    m_stepperRunKey = nullptr;
                }));
    };
    numberRow(QStringLiteral("字間"), "kern_", "kernStepper_", KTDESubitemStyle::kKernLimit, &m_kern, &m_kernStepper,
              &Self::kernChanged);
    numberRow(QStringLiteral("行間"), "lineMargin_", "lineMarginStepper_", KTDESubitemStyle::kLineSpacingLimit, &m_lineMargin,
              &m_lineMarginStepper, &Self::lineMarginChanged);
    static_cast<QVBoxLayout *>(text->layout())->addStretch(1);
    addTab(QStringLiteral("文字"), text);
    addFontTab(KTDEMultipleTextTypesInspectorFontSettingsController::SizePointFields);
}

Self::~KTDEItemInspectorController() = default;

bool Self::acceptsItem(KTDEObject *item)
{
    return KTDEItemKinds::isKindOf<KTDESubitem>(item);
}

// The plist is read on the first call and the result kept until the program ends. A missing or
// unreadable file gives an empty list; value() on it then yields an empty QVariant, so the callers
// show no fields and choose none.
const QVariantList &Self::subitems()
{
    static const QVariantList list = [] {
        const QString path = vp::Bundle::mainBundle().pathForResource(QStringLiteral("subitems"), QStringLiteral("plist"));
        if (path.isEmpty())
            return QVariantList();
        const vp::Result<QVariant> root = vp::PropertyList::readFile(path);
        return root ? root.value().toList() : QVariantList();
    }();
    return list;
}

// Integer division turns the thousands into a box index: 1000 gives 0, 3005 gives 2 and 7999 gives
// 6. 8000 is outside and gives -1.
int Self::categoryOfField(qint64 identifier)
{
    return in(identifier, 1000, 7999) ? int(identifier / 1000 - 1) : -1;
}

// Decides from the field identifier and its category alone, except for ItemName, which also needs
// addItemNameOn. Callers asking about another option may pass false for it. A new option without a
// case here stays disabled.
bool Self::isOptionEnabled(Option option, qint64 f, int c, bool addItemNameOn)
{
    // The number and hyphen notations apply to the whole of category 5 (identifiers 6000 to 6999)
    // and to four blocks of four identifiers in the 5000s. With category 4, 5004 qualifies but
    // 5008 does not.
    const bool numbered = c == 5 || in(f, 5003, 5006) || in(f, 5010, 5013) || in(f, 5017, 5020) || in(f, 5024, 5027);
    switch (option) {
    case AutoHonorific: return KTDESubitemText::isAutoHonorificID(f);
    case LastLineHidden: return in(f, 1001, 1004) || in(f, 1010, 1012) || f == 1014 || f == 3000 || in(f, 3002, 3016);
    case OnlyOfficeName: return c == 2;
    case ConvertOfficeName: return f == 3000 || f == 3005 || f == 3006 || f == 3007 || f == 3009 || f == 3010;
    case ConvertNumber:
    case ConvertHyphen: return numbered;
    case AddItemName: return f != 4000 && f != 4001 && f != 7013;
    // The name can be edited only where the field may carry one and its box is ticked. Field 4000
    // therefore stays disabled even with addItemNameOn true.
    case ItemName: return isOptionEnabled(AddItemName, f, c, addItemNameOn) && addItemNameOn;
    default: return false;
    }
}

// Gives null for ConvertNumber, ConvertHyphen and ItemName as well as for values out of range,
// because those three options have no check box.
QCheckBox *Self::optionBox(Option option) const
{
    return option >= 0 && option < OptionCount ? m_boxes[option] : nullptr;
}

KTDESubitem *Self::subitem() const
{
    return dynamic_cast<KTDESubitem *>(firstItem());
}

// The controls' edits of the item pass through here. Without a subitem nothing is written and no
// undo step is started. A non-null m_stepperRunKey marks the edit as part of that stepper's run;
// typed values and the other controls pass nullptr.
void Self::writeItem(const QString &undoKey, const std::function<void(KTDESubitem &)> &write)
{
    KTDESubitem *s = subitem();
    if (!s)
        return;
    changeItemsInRun(m_stepperRunKey, undoKey, [&] { write(*s); });
}

void Self::fillItemList(int category)
{
    // Clearing and refilling can move the current row, which would otherwise choose a field for
    // the item.
    m_settingControls = true;
    m_itemList->clear();
    for (const QVariant &f : subitems().value(category).toList())
        m_itemList->addItem(f.toMap().value(QStringLiteral("name")).toString());
    // The flag is cleared, not put back to its former value. A caller that goes on to move the row
    // must set it again after this call, as itemTypeSelected() and updateControls() do.
    m_settingControls = false;
}

void Self::chooseField(const QVariantMap &field)
{
    // An empty map stands for no row, a missing category or an unread field list, and leaves the
    // item as it is.
    if (field.isEmpty())
        return;
    // The identifier and the title are written in one change so that they belong to the same undo
    // step. The title is stored in the item, while the list shows the entry's name.
    writeItem(QStringLiteral("Set Property"), [&](KTDESubitem &s) {
        s.setItemType(field.value(QStringLiteral("id")).toLongLong());
        s.setSubitemName(field.value(QStringLiteral("title")).toString());
    });
}

// Picking a category also picks its first field. The row is moved with the signal muted and
// chooseField() is then called once; with the signal live, itemSelected() would write the same
// field a second time. A category without fields clears the row and leaves the item alone.
void Self::itemTypeSelected(int category)
{
    const QVariantList fields = subitems().value(category).toList();
    fillItemList(category);
    m_settingControls = true;
    m_itemList->setCurrentRow(fields.isEmpty() ? -1 : 0);
    m_settingControls = false;
    if (!fields.isEmpty())
        chooseField(fields.first().toMap());
}

// Row -1, sent when no row is current, finds no entry and ends as an empty map that chooseField()
// ignores.
void Self::itemSelected(int row)
{
    chooseField(subitems().value(m_itemType->currentIndex()).toList().value(row).toMap());
}

void Self::itemNameChanged(const QString &text)
{
    KTDESubitem *s = subitem();
    if (!s)
        return;
    // The name is cut before it is compared, so characters added past the sixth to an unchanged
    // six-character name make no undo step.
    const QString name = KTDETextUtil::substringWithNumOfChars(text, kItemNameLength);
    if (name != s->subitemName())
        writeItem(QStringLiteral("Set Property"), [&](KTDESubitem &item) { item.setSubitemName(name); });
    // Shows what the item now holds, so characters that were cut off also vanish from the field.
    m_itemName->setText(s->subitemName());
}

void Self::showNumber(QLineEdit *field, QDoubleSpinBox *stepper, double value)
{
    // The former flag value is put back, not simply cleared, so this can be called while a caller
    // is already filling controls. The flag is what the rows built by numberRow ask before
    // reporting a change, and setValue() on the stepper signals one.
    const bool was = m_settingControls;
    m_settingControls = true;
    field->clear();
    field->setText(KTDEInspectorNumber::format(value));
    stepper->setValue(value);
    m_settingControls = was;
}

// Reads the typed number and shows it in the field and the stepper in its standard form. It runs
// before the callers decide whether to write, so the text is tidied even when the value turns out
// to be the old one.
std::optional<double> Self::takeNumber(const QString &text, double limit, QLineEdit *field, QDoubleSpinBox *stepper)
{
    // An empty or refused text is not taken: the field shows the item's value again.
    const std::optional<double> v = KTDEInspectorNumber::typedNumber(text, {-limit, limit});
    if (!v) {
        updateView();
        return std::nullopt;
    }
    showNumber(field, stepper, *v);
    return v;
}

void Self::kernChanged(const QString &text)
{
    KTDESubitem *s = subitem();
    const std::optional<double> v = takeNumber(text, KTDESubitemStyle::kKernLimit, m_kern, m_kernStepper);
    // A value equal to the item's makes no undo step, which matters because a field can report its
    // text without a real change.
    if (!s || !v || *v == s->textKern())
        return;
    writeItem(QStringLiteral("Set Kernning"), [&](KTDESubitem &item) { item.setTextKern(*v); });
}

void Self::lineMarginChanged(const QString &text)
{
    // Works like kernChanged(), with the line spacing's own limit and controls.
    KTDESubitem *s = subitem();
    const std::optional<double> v = takeNumber(text, KTDESubitemStyle::kLineSpacingLimit, m_lineMargin, m_lineMarginStepper);
    if (!s || !v || *v == s->lineSpacing())
        return;
    writeItem(QStringLiteral("Set LineMargin"), [&](KTDESubitem &item) { item.setLineSpacing(*v); });
}

void Self::alignmentClicked(qint64 alignment)
{
    // Only the four alignments that have a button are accepted. Natural alignment, stored as 4,
    // can be shown by updateControls() but not chosen here.
    if (alignment < 0 || alignment > 3)
        return;
    writeItem(QStringLiteral("Set Align"), [alignment](KTDESubitem &item) { item.setTextAlignment(alignment); });
}

void Self::updateOptions(const KTDESubitem &item)
{
    const qint64 f = item.subitemType();
    const int c = categoryOfField(f);
    const KTDESubitemNotations n = item.notations();
    // The values are picked by enumerator, so this order must follow AutoHonorific to
    // ConvertOfficeName, the first four entries of Option. Inserting an option before or among
    // them would show the wrong states.
    const bool values[] = {n.isAutoHonorific, n.isDisableLastLine, n.isOnlyCompany, n.isOrganizationNameConvert};
    for (Option o : {AutoHonorific, LastLineHidden, OnlyOfficeName, ConvertOfficeName}) {
        m_boxes[o]->setChecked(values[o]);
        m_boxes[o]->setEnabled(isOptionEnabled(o, f, c, item.isAddSubitemName()));
    }
    m_boxes[AddItemName]->setChecked(item.isAddSubitemName());
    // The box's own state is passed along, but only the ItemName question further down depends on
    // it.
    m_boxes[AddItemName]->setEnabled(isOptionEnabled(AddItemName, f, c, item.isAddSubitemName()));
    m_itemName->setText(item.subitemName());
    m_itemName->setEnabled(isOptionEnabled(ItemName, f, c, item.isAddSubitemName()));
    m_convertNumber->show(n.numberConvertType);
    m_convertNumber->setEnabled(isOptionEnabled(ConvertNumber, f, c, false));
    m_convertHyphen->show(n.hyphenConvertType);
    m_convertHyphen->setEnabled(isOptionEnabled(ConvertHyphen, f, c, false));
}

void Self::updateControls(KTDEObject *object)
{
    auto *item = dynamic_cast<KTDESubitem *>(object);
    if (!item)
        return;
    const qint64 f = item->subitemType();
    const int c = categoryOfField(f);
    // An identifier outside 1000 to 7999 has category -1 and leaves the box where it was. The list
    // is then filled for that old category.
    if (c >= 0 && c < m_itemType->count())
        m_itemType->setCurrentIndex(c);
    // The list must hold this category's fields before a row can be selected in it. The call also
    // leaves m_settingControls false, so the flag is set again below before the row is moved.
    fillItemList(m_itemType->currentIndex());
    const QVariantList fields = subitems().value(m_itemType->currentIndex()).toList();
    int row = -1;
    // Stops at the first entry with the item's identifier. Without a match row stays -1, which
    // clears the selection and skips the scrolling.
    for (int r = 0; r < fields.size() && row < 0; ++r)
        if (fields.at(r).toMap().value(QStringLiteral("id")).toLongLong() == f)
            row = r;
    m_settingControls = true;
    m_itemList->setCurrentRow(row);
    if (row >= 0)
        m_itemList->scrollToItem(m_itemList->item(row));
    m_settingControls = false;
    m_fontSizeType->show(item->fontSizeType());
    m_direction->show(item->isVertical() ? 1 : 0);
    KTDETextDirectionButtons::showAlignmentLooks(*m_alignment, item->isVertical());
    // Natural alignment shows as left.
    m_alignment->show(item->textAlignment() == 4 ? 0 : item->textAlignment());
    showNumber(m_kern, m_kernStepper, item->textKern());
    showNumber(m_lineMargin, m_lineMarginStepper, item->lineSpacing());
    updateOptions(*item);
}
