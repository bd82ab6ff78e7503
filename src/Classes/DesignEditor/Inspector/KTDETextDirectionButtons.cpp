// The writing-direction and alignment buttons the text inspectors share.
#include "Classes/DesignEditor/Inspector/KTDETextDirectionButtons.h"

#include <QLayout>
#include <QRadioButton>
#include <QToolButton>

#include <tuple>

namespace KTDETextDirectionButtons {

std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> addDirectionButtons(QWidget *row)
{
    auto group = std::make_unique<KTDEInspectorMultipleValues::RadioGroup>(row);
    for (const auto &[value, title, name] : {std::tuple{0, "横書き", "textDirectionHorizontalRadioButton"},
                                             {1, "縦書き", "textDirectionVerticalRadioButton"}}) {
        auto *b = new QRadioButton(QString::fromUtf8(title), row);
        b->setObjectName(QString::fromLatin1(name));
        row->layout()->addWidget(b);
        group->add(b, value);
    }
    return group;
}

std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> addAlignmentButtons(QWidget *row)
{
    auto group = std::make_unique<KTDEInspectorMultipleValues::RadioGroup>(row);
    for (const auto &[value, title, name] : {std::tuple{0, "左", "textAlignmentLeftSquareButton"},
                                             {2, "中央", "textAlignmentCenterSquareButton"},
                                             {1, "右", "textAlignmentRightSquareButton"},
                                             {3, "均等", "textAlignmentJustifiedSquareButton"}}) {
        auto *b = new QToolButton(row);
        b->setText(QString::fromUtf8(title));
        b->setObjectName(QString::fromLatin1(name));
        row->layout()->addWidget(b);
        group->add(b, value);
    }
    return group;
}

} // namespace KTDETextDirectionButtons
