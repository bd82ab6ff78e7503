// Controls of numbered inspector options.
#include "Classes/DesignEditor/Inspector/KTDEOptionControls.h"

#include "Classes/DesignEditor/Inspector/KTDEAddressOptions.h"
#include "Classes/DesignEditor/Inspector/KTDENameOptions.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumberBox.h"
#include "Platform/UI/Stepper.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

// The page must already have a layout, since the finished box is appended to it. The box belongs
// to the page as its child widget, while the RadioGroup belongs to m_groups.
void KTDEOptionControls::addRadioGroup(int option, const QString &title, const char *boxName,
                                       std::initializer_list<Button> buttons, int columns)
{
    auto *box = new QWidget(m_page);
    box->setObjectName(QString::fromLatin1(boxName));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 2, 0, 2);
    // The title takes the whole of row 0, which is why the buttons start at row 1.
    grid->addWidget(new QLabel(title, box), 0, 0, 1, columns);
    auto group = std::make_unique<KTDEInspectorMultipleValues::RadioGroup>(box);
    int value = 0;
    for (const Button &b : buttons) {
        auto *radio = new QRadioButton(QString::fromUtf8(b.title), box);
        radio->setObjectName(QString::fromLatin1(b.name));
        // Buttons fill the grid row by row. With two columns, button 3 goes to row 2, column 1;
        // with three columns, buttons 0 to 2 share row 1.
        grid->addWidget(radio, 1 + value / columns, value % columns);
        // A negative value means that none was given, so the button stands for its position.
        // Reordering such buttons therefore changes what a click stores.
        group->add(radio, b.value >= 0 ? b.value : value);
        ++value;
    }
    // The callback keeps a pointer to this object, so the object must stay at its address for as
    // long as its buttons can be clicked. It has to be set before the group is moved into the map.
    group->setOnValue([this, option](qint64 v) { m_write(option, v); });
    // Adding a second group for the same option replaces the first in the map, and show would then
    // reach only the newer one.
    m_groups[option] = std::move(group);
    m_page->layout()->addWidget(box);
}

void KTDEOptionControls::addCheckBox(int option, const QString &title, const char *name)
{
    QCheckBox *box = KTDEInspectorMultipleValues::newTriStateBox(title, name, m_page,
                                                                 [this, option](qint64 v) { m_write(option, v); });
    // Just a plain pointer for later lookup; the map does not own the check box, which becomes a
    // child of the page through its layout.
    m_boxes[option] = box;
    m_page->layout()->addWidget(box);
}

void KTDEOptionControls::show(int option, qint64 value)
{
    // An option has either a radio group or a check box, and the group is looked up first. An
    // option with neither, such as the name threshold, is silently ignored.
    if (auto g = m_groups.find(option); g != m_groups.end())
        g->second->show(value);
    else if (auto b = m_boxes.find(option); b != m_boxes.end())
        KTDEInspectorMultipleValues::showTriState(b->second, value);
}

// Gives null for an option shown as a check box or not added at all, so a caller must know that
// the group exists before using it.
KTDEInspectorMultipleValues::RadioGroup *KTDEOptionControls::group(int option) const
{
    auto g = m_groups.find(option);
    return g != m_groups.end() ? g->second.get() : nullptr;
}

QCheckBox *KTDEOptionControls::checkBox(int option) const
{
    auto b = m_boxes.find(option);
    // Null for options that have a radio group, the counterpart of group().
    return b != m_boxes.end() ? b->second : nullptr;
}

std::unique_ptr<KTDEOptionControls> newAddressOptionControls(QWidget *page, KTDEOptionControls::Write write)
{
    using namespace KTDEAddressOptions;
    // The writer is moved in and the controls live on the heap, so the pointer held by the click
    // callbacks stays valid when the result is handed to the caller. The caller must keep that
    // result as long as the page is in use.
    auto c = std::make_unique<KTDEOptionControls>(page, std::move(write));
    c->addRadioGroup(ConvertNumberTypeAddress1, QStringLiteral("住所1の数字"), "convertAddress1Box",
                     {{"notConvertAddress1RadioButton", "そのまま"},
                      {"convertKanjiType1Address1RadioButton", "漢数字（十）"},
                      {"convertKanjiType2Address1RadioButton", "漢数字（〇）"},
                      {"convertKumiAddress1RadioButton", "組数字"}});
    c->addRadioGroup(ConvertNumberTypeAddress2, QStringLiteral("住所2の数字"), "convertAddress2Box",
                     {{"notConvertAddress2RadioButton", "そのまま"},
                      {"convertKanjiType1Address2RadioButton", "漢数字（十）"},
                      {"convertKanjiType2Address2RadioButton", "漢数字（〇）"},
                      {"convertKumiAddress2RadioButton", "組数字"}});
    c->addRadioGroup(ConvertNumberTypeAddress3, QStringLiteral("住所3の数字"), "convertAddress3Box",
                     {{"notConvertAddress3RadioButton", "そのまま"},
                      {"convertKanjiType1Address3RadioButton", "漢数字（十）"},
                      {"convertKanjiType2Address3RadioButton", "漢数字（〇）"},
                      {"convertKumiAddress3RadioButton", "組数字"}});
    c->addRadioGroup(ConvertHyphenType, QStringLiteral("ハイフン"), "convertHyphenBox",
                     {{"notConvertHyphenRadioButton", "そのまま"},
                      {"convertHyphenHiraganaRadioButton", "の"},
                      {"convertHyphenKatakanaRadioButton", "ノ"},
                      {"convertHyphenWavyLineRadioButton", "〜"}});
    // Three buttons in two columns: the third, value 2, stands alone in the second button row.
    c->addRadioGroup(Address23SizeType, QStringLiteral("住所2・3の大きさ"), "address23SizeBox",
                     {{"address23SizeSameAddress1RadioButton", "住所1と同じ"},
                      {"address23SizeSmallerAddress1RadioButton", "住所1より小さく"},
                      {"address23SizeAutoRadioButton", "自動"}});
    c->addCheckBox(PlexNumberHyphen, QStringLiteral("複合番地のハイフンも組む"), "plexNumberHyphenCheckButton");
    c->addCheckBox(PrefectureDisplay, QStringLiteral("都道府県名を省略"), "prefectureDisplay");
    return c;
}

void addCompanyOptionControls(KTDEOptionControls &c)
{
    using namespace KTDENameOptions;
    // The first button writes 0 and the second 1, which matches the flag settings behind the size
    // and notation options.
    c.addRadioGroup(CompanyNameSizeType, QStringLiteral("会社名の大きさ"), "companyNameSizeBox",
                             {{"companyNameSizeSameNameSizeRadioButton", "氏名と同じ"},
                              {"companyNameSizeSmallerNameSizeRadioButton", "氏名より小さく"}});
    // The abbreviating button must stay second, because the name inspector looks up button 1 of
    // this group to decide whether the length threshold is enabled.
    c.addRadioGroup(CompanyNameConvertType, QStringLiteral("株式会社などの表記"), "companyNameConvertBox",
                             {{"companyNameConvertNotChangeRadioButton", "そのまま"},
                              {"companyNameConvertNotOmitRadioButton", "略して（㈱など）"}});
    c.addRadioGroup(DepartmentSizeType, QStringLiteral("部署名の大きさ"), "departmentNameSizeBox",
                             {{"departmentNameSizeSameCompanyNameRadioButton", "会社名と同じ"},
                              {"departmentNameSizeSmallerCompanyNameRadioButton", "会社名より小さく"}});
    // The order follows the department conversion in the name options: button 0 is placed and
    // button 1 is not placed, which a recipient name stores as 3.
    c.addRadioGroup(DepartmentArrangementType, QStringLiteral("部署名"), "departmentNameArrangementBox",
                             {{"departmentNameArrangementArrangementRadioButton", "配置する"},
                              {"departmentNameArrangementNotArrangementRadioButton", "配置しない"}});
    // The four places are the stored values 0 to 3. For recipient names they are written without
    // conversion, so the order of the buttons is part of the data.
    c.addRadioGroup(PositionNameArrangementType, QStringLiteral("役職"), "positionNameArrangementBox",
                             {{"positionNameArrangementNameTopOneLineRadioButton", "氏名の頭に1行で"},
                              {"positionNameArrangementNameTopTwoLineRadioButton", "氏名の頭に2行で"},
                              {"positionNameArrangementNameShoulderRadioButton", "氏名の肩に"},
                              {"positionNameArrangementNotArrangementRadioButton", "配置しない"}});
}

void addJointNameOptionControls(KTDEOptionControls &c)
{
    using namespace KTDENameOptions;
    // The choices count down: value 0 allows four lines, 1 three and 2 two. The 3 at the end asks
    // for three columns, so all the buttons fit on one row.
    c.addRadioGroup(NameAndJointNameArrangementType, QStringLiteral("氏名と連名の行数"),
                             "nameAndJointNameArrangementBox",
                             {{"nameAndJointNameArrangementWithinFourLinesRadioButton", "4行以内"},
                              {"nameAndJointNameArrangementWithinThreeLinesRadioButton", "3行以内"},
                              {"nameAndJointNameArrangementWithinTwoLinesRadioButton", "2行以内"}},
                             3);
    // The only name option shown as a check box, so its mixed state appears in the box itself and
    // not as a group without a checked button.
    c.addCheckBox(JoinNameAndJointNameType, QStringLiteral("連名を1行にまとめる"),
                           "joinNameAndJointNameCheckBox");
    c.addRadioGroup(JointNameSingleSizeType, QStringLiteral("1行の連名の大きさ"), "jointNameSingleSizeBox",
                             {{"jointNameSingleSizeSamePreviousLineRadioButton", "前の行と同じ"},
                              {"jointNameSingleSizeSmallerPreviousLineRadioButton", "前の行より小さく"}});
    c.addRadioGroup(JointNameJoinSizeType, QStringLiteral("まとめた連名の大きさ"), "jointNameJoinSizeBox",
                             {{"jointNameJoinSizeSamePreviousLineRadioButton", "前の行と同じ"},
                              {"jointNameJoinsizeSmallerPreviousLineRadioButton", "前の行より小さく"}});
    // Four values, 0 to 3, unlike the last-name group below, where even placement is value 1 and
    // not 3.
    c.addRadioGroup(JointNameAlignmentType, QStringLiteral("連名の揃え"), "jointNameAlignmentBox",
                             {{"jointNameAlignmentTopOrLeftRadioButton", "上（左）揃え"},
                              {"jointNameAlignmentCenterRadioButton", "中央揃え"},
                              {"jointNameAlignmentBottomOrRightRadioButton", "下（右）揃え"},
                              {"jointNameAlignmentEvenPlacementRadioButton", "均等配置"}});
    c.addRadioGroup(NameAndJointNameAlignmentOnlyLastNameType, QStringLiteral("姓だけの揃え"),
                             "nameAndJointNameAlignmentOnlyLastNameBox",
                             {{"nameAndJointNameAlignmentOnlyLastNameTopOrLeftRadioButton", "上（左）揃え"},
                              {"nameAndJointNameAlignmentOnlyLastNameEvenPlacementRadioButton", "均等配置"}});
}

// Both field and stepper must be valid addresses; they receive the new widgets, which belong to
// the row and through it to the page. The caller keeps the two in step, since neither control
// updates the other here.
void addThresholdRow(QWidget *page, const char *fieldName, const char *stepperName, QLineEdit **field,
                     QSpinBox **stepper, const std::function<void(const QString &, bool fromStepper)> &changed)
{
    auto *rowWidget = new QWidget(page);
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("略す会社名の長さ"), rowWidget));
    QLineEdit *f = new QLineEdit(rowWidget);
    f->setObjectName(QString::fromLatin1(fieldName));
    KTDEInspectorNumberBox::handUndoKeysToWindow(f);
    QSpinBox *s = new QSpinBox(rowWidget);
    s->setObjectName(QString::fromLatin1(stepperName));
    // The range is set before the signals are connected, so building the row never calls changed.
    // Later setValue calls outside 0 to 99 are brought into the range by the spin box.
    s->setRange(0, 99);
    vp::makeArrowsStepper(*s);
    row->addWidget(f);
    row->addWidget(s);
    page->layout()->addWidget(rowWidget);
    // Fires on Return or when the field loses focus, not on each keystroke, so half-typed numbers
    // are not written. The callback is copied into the lambda, because the parameter is only a
    // reference. With rowWidget as context, the connection ends with the row.
    QObject::connect(f, &QLineEdit::editingFinished, rowWidget, [f, changed] { changed(f->text(), false); });
    // Also fires when code sets a new value, so a refresh has to block the stepper's signals. The
    // number goes out as text, 12 as "12", so one handler can serve both controls.
    QObject::connect(s, &QSpinBox::valueChanged, rowWidget, [s, changed](int v) {
        if (!s->signalsBlocked())
            changed(QString::number(v), true);
    });
    *field = f;
    *stepper = s;
}
