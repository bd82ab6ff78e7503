// Spin boxes reduced to their arrow buttons.
#include "Platform/UI/Stepper.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace vp {

namespace {

// The stepper has no text of its own to undo: Undo and Redo go to the
// window's menu, which takes back the steps the arrows made.
class UndoKeysToTheMenu : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void makeArrowsStepper(QAbstractSpinBox &box)
{
    auto *undoKeys = new UndoKeysToTheMenu(&box);
    box.installEventFilter(undoKeys);
    box.setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    box.setKeyboardTracking(false);
    box.setFrame(false);
    // The spin box's own line edit is its only child of that kind.
    if (auto *edit = box.findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
        edit->hide();
        // The box hands its focus to it: the keys reach it first.
        edit->installEventFilter(undoKeys);
    }
    // The arrows' width as the style lays them out in a wide box.
    QStyleOptionSpinBox option;
    option.initFrom(&box);
    option.frame = false;
    option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.rect = QRect(0, 0, 200, box.sizeHint().height());
    const QRect up = box.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &box);
    const int width = up.isValid() ? option.rect.right() - up.left() + 1 : 16;
    box.setFixedWidth(std::max(width, 12));
    box.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace vp
