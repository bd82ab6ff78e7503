// The preset row of the display-item editor: the label, the pop-up of the
// print setting's presets with "プリセットとして保存…" after them, the button
// that removes the user's preset, and the sheet that asks a new preset's
// name. The editor owns it and decides what choosing or removing does.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class KTCMContactListPrintSetting;
class QComboBox;
class QHBoxLayout;
class QInputDialog;
class QLabel;
class QPushButton;
class QWidget;

class KTCMDispItemPresetBar {
public:
    // The pop-up's tag of "プリセットとして保存…".
    static constexpr int SaveToPresetTag = -2;

    // Makes the row's widgets as children of editor, laid out in the returned row.
    explicit KTCMDispItemPresetBar(QWidget *editor);
    QHBoxLayout *row() const { return m_row; }

    QComboBox *popUp() const { return m_popUp; }
    QPushButton *removeButton() const { return m_remove; }

    void setShown(bool shown);
    // The label and pop-up take part; the remove button only while the
    // selected preset is the user's (setRemovable).
    void setEnabled(bool enabled);
    void setRemovable(bool removable);

    // The presets of a setting as pop-up items (their index as data, a
    // separator for a separator preset), then a separator and a command item;
    // the selected preset is chosen.
    static void fillPresetPopUp(QComboBox *popUp, const KTCMContactListPrintSetting &setting,
                                const QString &commandTitle, int commandTag);
    // The pop-up again from the setting (empty without one).
    void rebuild(const KTCMContactListPrintSetting *setting);
    // Chooses the item of the preset at an index, when there is one.
    void choosePreset(qsizetype presetIndex);

    // Asks the name of a new preset (the names in use given) by the runner
    // or the name sheet; none for Cancel.
    std::optional<QString> askName(const QStringList &names);
    bool isAskingName() const { return m_asking; }
    // Closes an open name sheet as Cancel would.
    void cancelNameSheet();
    // The name a new preset gets, none for Cancel; replaces the name sheet
    // (tests answer it).
    using NameRunner = std::function<std::optional<QString>(const QStringList &names)>;
    static void setNameRunner(NameRunner runner);
    // A runner answers (no person to tell why a name was refused).
    static bool hasNameRunner();

private:
    QWidget *m_editor;
    QHBoxLayout *m_row;
    QLabel *m_label;
    QComboBox *m_popUp;
    QPushButton *m_remove;
    bool m_removable = false;
    bool m_asking = false;
    QInputDialog *m_sheet = nullptr;
};
