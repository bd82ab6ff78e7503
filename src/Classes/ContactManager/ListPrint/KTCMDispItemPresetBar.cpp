// The preset row of the display-item editor and its name sheet.
#include "KTCMDispItemPresetBar.h"

#include "KTCMContactListPrintSetting.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Manages a row of preset widgets inside an editor and asks for the name of a new preset. The
// pop-up is refilled from the print setting, with preset indices as item data and a negative tag
// for the command, so a choice is told apart by its data and not by its row. askName() takes its
// answer from the runner if one is set and otherwise from a modal sheet. The runner is a single
// static object shared by all bars.
KTCMDispItemPresetBar::NameRunner &nameRunner()
{
    static KTCMDispItemPresetBar::NameRunner runner;
    return runner;
}

} // namespace

KTCMDispItemPresetBar::KTCMDispItemPresetBar(QWidget *editor) : m_editor(editor), m_row(new QHBoxLayout)
{
    m_label = new QLabel(QStringLiteral("プリセット:"), editor);
    m_label->setObjectName(QStringLiteral("presetLabel"));
    m_popUp = new QComboBox(editor);
    m_popUp->setObjectName(QStringLiteral("presetPopUpButton"));
    m_popUp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_remove = new QPushButton(QStringLiteral("プリセットを削除"), editor);
    m_remove->setObjectName(QStringLiteral("removePresetButton"));
    m_row->addWidget(m_label);
    m_row->addWidget(m_popUp, 1);
    m_row->addWidget(m_remove);
}

void KTCMDispItemPresetBar::setShown(bool shown)
{
    for (QWidget *w : {static_cast<QWidget *>(m_label), static_cast<QWidget *>(m_popUp),
                       static_cast<QWidget *>(m_remove)})
        w->setVisible(shown);
}

void KTCMDispItemPresetBar::setEnabled(bool enabled)
{
    m_label->setEnabled(enabled);
    m_popUp->setEnabled(enabled);
    // The button needs both conditions. setEnabled() and setRemovable() each work out the result
    // again, so they can be called in either order.
    m_remove->setEnabled(enabled && m_removable);
}

void KTCMDispItemPresetBar::setRemovable(bool removable)
{
    m_removable = removable;
    m_remove->setEnabled(removable && m_popUp->isEnabled());
}

void KTCMDispItemPresetBar::fillPresetPopUp(QComboBox *popUp, const KTCMContactListPrintSetting &setting,
                                            const QString &commandTitle, int commandTag)
{
    // Clearing and filling would emit the pop-up's index signals, which a listener could not tell
    // from a choice by the user.
    const QSignalBlocker block(popUp);
    popUp->clear();
    const auto &presets = setting.presets();
    // Presets A, separator, B give A the data 0 and B the data 2; the separator takes a row but
    // carries no index. A further separator and the command follow.
    for (qsizetype i = 0; i < presets.size(); ++i) {
        if (presets.at(i).isSeparatorPresetType())
            popUp->insertSeparator(popUp->count());
        else
            popUp->addItem(presets.at(i).settingName(), int(i));
    }
    popUp->insertSeparator(popUp->count());
    popUp->addItem(commandTitle, commandTag);
    const int at = popUp->findData(int(setting.selectedPresetIndex()));
    // When the selected index has no item, such as a separator's, the pop-up keeps the row it took
    // while being filled.
    if (at >= 0)
        popUp->setCurrentIndex(at);
}

void KTCMDispItemPresetBar::rebuild(const KTCMContactListPrintSetting *setting)
{
    if (setting)
        fillPresetPopUp(m_popUp, *setting, QStringLiteral("プリセットとして保存…"), SaveToPresetTag);
    else
        m_popUp->clear();
}

void KTCMDispItemPresetBar::choosePreset(qsizetype presetIndex)
{
    // Signals are not blocked here, so a move to another row is announced, unlike the selection
    // made in fillPresetPopUp().
    if (const int at = m_popUp->findData(int(presetIndex)); at >= 0)
        m_popUp->setCurrentIndex(at);
}

std::optional<QString> KTCMDispItemPresetBar::askName(const QStringList &names)
{
    m_asking = true;
    std::optional<QString> typed;
    if (nameRunner()) {
        typed = nameRunner()(names);
    } else {
        // exec() runs its own event loop, in which the editor and with it the sheet can be
        // destroyed; the QPointer then turns null, and the text is not read.
        QPointer<QInputDialog> sheet = new QInputDialog(m_editor);
        // Lets cancelNameSheet() reach the sheet while exec() is still running.
        m_sheet = sheet;
        sheet->setWindowTitle(QStringLiteral("プリセットとして保存"));
        sheet->setLabelText(QStringLiteral("プリセットの名前（10文字まで）:"));
        sheet->setWindowModality(Qt::WindowModal);
        if (sheet->exec() == QDialog::Accepted && sheet)
            typed = sheet->textValue();
        delete sheet.data();
        m_sheet = nullptr;
    }
    m_asking = false;
    return typed;
}

void KTCMDispItemPresetBar::cancelNameSheet()
{
    // Rejecting ends exec(), and askName() returns no name. Without an open sheet this does
    // nothing.
    if (m_sheet)
        m_sheet->reject();
}

void KTCMDispItemPresetBar::setNameRunner(NameRunner runner)
{
    // An empty function brings the name sheet back.
    nameRunner() = std::move(runner);
}

bool KTCMDispItemPresetBar::hasNameRunner()
{
    return bool(nameRunner());
}
