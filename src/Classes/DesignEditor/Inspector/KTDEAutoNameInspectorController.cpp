// The pane of one recipient name.
#include "Classes/DesignEditor/Inspector/KTDEAutoNameInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDEOptionControls.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using Self = KTDEAutoNameInspectorController;
using S = KTDEAutoName;

// Builds the pane of one recipient name on a company tab, a joint-name tab and a font tab, and
// carries values between controls and item. One KTDEOptionControls object serves the first two
// tabs and sends every click to setOption with an option number and a value. The threshold row has
// its own handler, orgNameThresholdChanged, which writes the item directly. Values come back
// through updateControls, which the base calls from updateView.
Self::KTDEAutoNameInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDEAutoItemPane(host, QStringLiteral("宛名氏名"), parent)
{
    setObjectName(QStringLiteral("KTDEAutoNameInspector"));
    QWidget *company = newPage();
    m_options = std::make_unique<KTDEOptionControls>(company, [this](int o, qint64 v) { setOption(o, v); });
    KTDEOptionControls &c = *m_options;
    // The direction is not one of the item's settings, so it goes by kVerticalOption (100).
    // SettingCount must not grow past 100, or a setting would share that number.
    c.addRadioGroup(kVerticalOption, QStringLiteral("方向"), "vertical_",
                    {{"horizontalButton", "横書き"}, {"verticalButton", "縦書き"}});
    c.addRadioGroup(S::IsOrganizationSizeSmall, QStringLiteral("会社名の大きさ"), "orgaSize_",
                    {{"orgaSizeSame", "氏名と同じ"}, {"orgaSizeSmaller", "氏名より小さく"}});
    c.addRadioGroup(S::IsOrganizationNameConvert, QStringLiteral("株式会社などの表記"), "orgNameConvert_",
                    {{"orgNameConvertFull", "そのまま"}, {"orgNameConvertAbbreviated", "略して（㈱など）"}});
    // The row's builder fills in the field and stepper pointers, which updateControls uses without
    // a null check. The handler takes the text alone and ignores the second argument.
    addThresholdRow(company, "orgNameThreshold_", "orgNameThresholdStepper_", &m_thresholdField, &m_thresholdStepper,
                    [this](const QString &text, bool) { orgNameThresholdChanged(text); });
    c.addRadioGroup(S::IsDepartmentSizeSmall, QStringLiteral("部署名の大きさ"), "departmentSize_",
                    {{"departmentSizeSame", "会社名と同じ"}, {"departmentSizeSmaller", "会社名より小さく"}});
    c.addRadioGroup(S::DepertmentArrangement, QStringLiteral("部署名"), "depertmentArrangement_",
                    {{"depertmentArrangement0", "会社名の下に配置"},
                     {"depertmentArrangement1", "会社名に続けて配置"},
                     {"depertmentArrangement2", "会社名の上に配置"},
                     {"depertmentArrangement3", "配置しない"}},
                    1);
    c.addRadioGroup(S::PositionNameArrangement, QStringLiteral("役職"), "positionNameArrangement",
                    {{"arrangeOnNameHeadOneLineRadioButton", "氏名の頭に1行で"},
                     {"arrangeOnNameHeadTwoLineRadioButton", "氏名の頭に2行で"},
                     {"arrangeOnNameShoulderRadioButton", "氏名の肩に"},
                     {"notArrangeRadioButton", "配置しない"}});
    static_cast<QVBoxLayout *>(company->layout())->addStretch(1);
    addTab(QStringLiteral("会社"), company);

    QWidget *names = newPage();
    // Groups added from here on land on the second tab but stay in the same controls object, so
    // one handler and one loop in updateControls cover both tabs.
    c.setPage(names);
    c.addRadioGroup(S::IsHonorificTitleSizeSmall, QStringLiteral("敬称の大きさ"), "honorificTitleSize_",
                    {{"honorificTitleSizeSame", "氏名と同じ"}, {"honorificTitleSizeSmaller", "氏名より小さく"}});
    // Column 0 turns the name honorific on.
    c.addRadioGroup(S::IsNameHonorific, QStringLiteral("敬称の位置"), "nameHonorific_",
                    {{"nameHonorificOn", "氏名に続けて", 1}, {"nameHonorificOff", "連名ごとに揃える", 0}});
    c.addRadioGroup(S::NameArangement, QStringLiteral("氏名と連名の行数"), "nameArangement_",
                    {{"nameArangement0", "4行以内"}, {"nameArangement1", "3行以内"}, {"nameArangement2", "2行以内"}}, 3);
    c.addCheckBox(S::IsJointNameJoinSingleLine, QStringLiteral("連名を1行にまとめる"), "jointNameJoinSingleLine_");
    c.addRadioGroup(S::JointNameSingleSize, QStringLiteral("1行の連名の大きさ"), "jointNameSingleSize_",
                    {{"jointNameSingleSizeSame", "前の行と同じ"}, {"jointNameSingleSizeSmaller", "前の行より小さく"}});
    c.addRadioGroup(S::JointNamejoinSize, QStringLiteral("まとめた連名の大きさ"), "jointNamejoinSize_",
                    {{"jointNamejoinSizeSame", "前の行と同じ"}, {"jointNamejoinSizeSmaller", "前の行より小さく"}});
    c.addRadioGroup(S::NameAlignment, QStringLiteral("連名の揃え"), "nameAlignment_",
                    {{"nameAlignment0", "上（左）揃え"},
                     {"nameAlignment1", "中央揃え"},
                     {"nameAlignment2", "下（右）揃え"},
                     {"nameAlignment3", "均等配置"}});
    c.addRadioGroup(S::NameAlignmentOnlyLastName, QStringLiteral("姓だけの揃え"), "nameAlignmentOnlyLastName",
                    {{"topAlignmentOnlyLastNameRadioButton", "上（左）揃え"},
                     {"distributeOnlyLastNameRadioButton", "均等配置"}});
    static_cast<QVBoxLayout *>(names->layout())->addStretch(1);
    addTab(QStringLiteral("連名"), names);
    addFontTab();
}

// Placed here because KTDEOptionControls is only forward-declared in the header and must be
// complete where the unique_ptr deletes it.
Self::~KTDEAutoNameInspectorController() = default;

bool Self::acceptsItem(KTDEObject *item)
{
    return KTDEItemKinds::isKindOf<KTDEAutoName>(item);
}

// Writes one option as a named undo step, but only when it changes the item, so clicking the
// button that is already on adds no step.
void Self::setOption(int option, qint64 value)
{
    auto *name = dynamic_cast<KTDEAutoName *>(firstItem());
    // Negative values, among them the -1 that stands for mixed, are not settings and are dropped.
    if (!name || value < 0)
        return;
    // The direction has to be handled before the range check below, which would take 100 for an
    // unknown setting and drop it.
    if (option == kVerticalOption) {
        if (name->isVertical() != (value == 1))
            writeFirstItem(QStringLiteral("Set Property"),
                           [value](KTDEObject *o) { static_cast<KTDEAutoName *>(o)->setVertical(value == 1); });
        return;
    }
    // The range check comes first in the condition, so setting() is never asked for a number
    // outside the enum.
    if (option < 0 || option >= S::SettingCount || name->setting(S::Setting(option)) == value)
        return;
    // Option and value are captured by copy, so the write does not depend on this call's
    // arguments. The cast holds because the first item was checked above.
    writeFirstItem(QStringLiteral("Set Property"), [option, value](KTDEObject *o) {
        static_cast<KTDEAutoName *>(o)->setSetting(S::Setting(option), value);
    });
}

// Stores a typed or stepped threshold. It calls setSetting directly and not through
// writeFirstItem, so the change gets no step name here.
void Self::orgNameThresholdChanged(const QString &text)
{
    auto *name = dynamic_cast<KTDEAutoName *>(firstItem());
    if (!name)
        return;
    // A leading integer of 120 is stored as 99 and one of -3 as 0.
    const qint64 v = std::clamp<qint64>(KTDEInspectorNumber::leadingInteger(text), 0, 99);
    // An unchanged threshold is not written, so leaving the field as it was does not touch the
    // item.
    if (v != name->setting(S::OrganizationNameThreshold))
        name->setSetting(S::OrganizationNameThreshold, v);
    // Runs even when nothing was written: with 99 stored and 120 typed, the item stays the same
    // but the field has to go back to 99.
    updateView();
}

void Self::updateControls(KTDEObject *item)
{
    auto *name = dynamic_cast<KTDEAutoName *>(item);
    if (!name)
        return;
    m_options->show(kVerticalOption, name->isVertical() ? 1 : 0);
    // Goes through every setting number, including the threshold, which has no button group and
    // gets its own controls below.
    for (int s = 0; s < S::SettingCount; ++s)
        m_options->show(s, name->setting(S::Setting(s)));
    const qint64 threshold = name->setting(S::OrganizationNameThreshold);
    {
        // setValue would otherwise emit valueChanged and the refresh could be taken for an edit;
        // the inner block ends the silence right after it.
        const QSignalBlocker blocker(m_thresholdStepper);
        m_thresholdStepper->setValue(int(threshold));
    }
    m_thresholdField->setText(QString::number(threshold));
    // The threshold matters only while company types are abbreviated (setting 1). In the other
    // state both controls still show the stored number but cannot be used.
    const bool abbreviated = name->setting(S::IsOrganizationNameConvert) == 1;
    m_thresholdField->setEnabled(abbreviated);
    m_thresholdStepper->setEnabled(abbreviated);
}
