// The controls of a set of numbered options on an inspector page: radio
// groups whose buttons stand for the option's values and check boxes with
// a mixed state. A click hands the option and its value to one writer; the
// refresh shows a value per option (-1 or a value no control stands for
// shows no button on, or the mixed box).
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QWidget;

class KTDEOptionControls {
public:
    using Write = std::function<void(int option, qint64 value)>;
    struct Button {
        const char *name;
        const char *title;
        // The value the button stands for; by default its place in the group.
        qint64 value = -1;
    };

    KTDEOptionControls(QWidget *page, Write write) : m_page(page), m_write(std::move(write)) {}

    // The page further controls are added to.
    void setPage(QWidget *page) { m_page = page; }
    // A titled group whose buttons stand for 0, 1, 2 ... in order.
    void addRadioGroup(int option, const QString &title, const char *boxName, std::initializer_list<Button> buttons,
                       int columns = 2);
    void addCheckBox(int option, const QString &title, const char *name);

    void show(int option, qint64 value);
    KTDEInspectorMultipleValues::RadioGroup *group(int option) const;
    QCheckBox *checkBox(int option) const;

private:
    QWidget *m_page;
    Write m_write;
    std::map<int, std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup>> m_groups;
    std::map<int, QCheckBox *> m_boxes;
};

// The address options' controls (number notation of lines 1 to 3, hyphen
// notation, size of lines 2 and 3, compound-number hyphens, prefecture).
std::unique_ptr<KTDEOptionControls> newAddressOptionControls(QWidget *page, KTDEOptionControls::Write write);
// The name-block options' controls on the current page: the company
// options (without the length threshold) and the joint-name options.
void addCompanyOptionControls(KTDEOptionControls &controls);
void addJointNameOptionControls(KTDEOptionControls &controls);
// The row of the company-type length threshold (a text field and a
// stepper of 0 to 99) added to the page; both hand their text to changed,
// with whether it came from the stepper.
void addThresholdRow(QWidget *page, const char *fieldName, const char *stepperName, QLineEdit **field,
                     QSpinBox **stepper, const std::function<void(const QString &, bool fromStepper)> &changed);
