// Mixed values over several items and the controls that show them.
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>

namespace KTDEInspectorMultipleValues {

void writeEachItem(const QList<KTDEObject *> &items, const std::function<void(bool)> &setUpdating, const std::function<void(KTDEObject *)> &write)
{
    const QList<KTDEObject *> snapshot = items;
    setUpdating(true);
    for (qsizetype i = 0; i < snapshot.size(); ++i) {
        if (i == snapshot.size() - 1)
            setUpdating(false);
        write(snapshot.at(i));
    }
    setUpdating(false);
}

RadioGroup::RadioGroup(QWidget *parent) : m_group(new QButtonGroup(parent))
{
    QObject::connect(m_group, &QButtonGroup::idClicked, m_group, [this](int id) {
        if (m_onValue)
            m_onValue(id);
    });
}

QAbstractButton *RadioGroup::add(QAbstractButton *button, qint64 value)
{
    button->setCheckable(true);
    m_group->addButton(button, int(value));
    return button;
}

void RadioGroup::show(qint64 value)
{
    // An exclusive group keeps one button on; lift that while all go off.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(m_group->id(b) == value);
    m_group->setExclusive(true);
}

qint64 RadioGroup::shownValue() const
{
    QAbstractButton *on = m_group->checkedButton();
    return on ? m_group->id(on) : kMixed;
}

QAbstractButton *RadioGroup::button(qint64 value) const
{
    return m_group->button(int(value));
}

QList<QAbstractButton *> RadioGroup::buttons() const
{
    return m_group->buttons();
}

void RadioGroup::setEnabled(bool on)
{
    for (QAbstractButton *b : m_group->buttons())
        b->setEnabled(on);
}

void showTriState(QCheckBox *box, qint64 value)
{
    const QSignalBlocker blocker(box);
    // The mixed state makes the box three-state; the others leave that.
    box->setCheckState(value == 1 ? Qt::Checked : value == kMixed ? Qt::PartiallyChecked : Qt::Unchecked);
    if (value != kMixed)
        box->setTristate(false);
}

qint64 clickedValue(QCheckBox *box)
{
    if (box->checkState() == Qt::PartiallyChecked) {
        const QSignalBlocker blocker(box);
        box->setCheckState(Qt::Checked);
    }
    box->setTristate(false);
    return box->checkState() == Qt::Checked ? 1 : 0;
}

QCheckBox *newTriStateBox(const QString &title, const char *name, QWidget *parent, std::function<void(qint64)> onValue)
{
    auto *box = new QCheckBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    // Not tristate: a click from mixed goes to on, never back to mixed.
    box->setTristate(false);
    QObject::connect(box, &QCheckBox::clicked, box, [box, onValue] { onValue(clickedValue(box)); });
    return box;
}

} // namespace KTDEInspectorMultipleValues
