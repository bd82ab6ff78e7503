// The conditions of find-and-replace: the field pop-up (the often used
// entries, "その他の項目…" for the rest) with a detail pop-up for grouped
// entries, which contacts, the find and replacement texts, whether each
// replacement is confirmed, and the options telling character types and
// company types apart. The conditions are kept in "KTCMReplaceSettings".
#pragma once

#include "Classes/SearchCore/KTCMReplaceItem.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class KTCMReplaceOptionsMenu;
class KTCMReplaceWindowDelegate;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class KTCMBeforeReplaceViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTCMBeforeReplaceViewController(KTCMReplaceWindowDelegate *delegate, QWidget *parent = nullptr);
    ~KTCMBeforeReplaceViewController() override;

    void viewWillAppear();
    void setUpReplaceItems();
    void loadControlStateFromUserDefaults();
    void saveControlStateForUserDefaults();
    int selectedReplaceTargetType() const;
    void selectReplaceTargetRadioButton(int target);
    // The field pop-up's entries: the often used items, the given one (or,
    // with none, the one saved last), a separator and "その他の項目…".
    void updateReplacePopUpMenu(const KTCMReplaceItem *item);
    static bool isNeedAddReplacePopupMenuWithReplaceItem(const KTCMReplaceItem &item, const KTCMReplaceItem *selectedItem,
                                                         const QString &savedTitle);
    void selectedReplacePopUpMenu();
    void updateReplacePopUpButton2();
    void showAddReplaceItemWindow();
    void startProgressIndicator();
    void stopProgressIndicator();
    void controlTextDidChange();

    void selectedReplaceButton();
    void selectedCancelButton();
    void selectedResetConditionButton();

    // The options telling character types and company types apart.
    KTCMReplaceOptionsMenu &options() const { return *m_options; }
    QString beforeReplaceText() const;
    QString afterReplaceText() const;
    bool isConfirmEachReplacement() const;
    const QList<KTCMReplaceItem> &replaceItems() const { return m_items; }

    QLineEdit *beforeReplaceSearchField() const { return m_find; }
    QLineEdit *afterReplaceSearchField() const { return m_replacement; }
    QComboBox *replaceItemPopUpButton() const { return m_popup; }
    QComboBox *replaceItemPopUpButton2() const { return m_popup2; }
    QCheckBox *preConfirmCheckButton() const { return m_confirm; }
    QPushButton *replaceButton() const { return m_replaceButton; }
    QRadioButton *targetRadioButton(int tag) const;

    // The chooser of "その他の項目…"; tests answer it (the chosen index into
    // the items, or none for cancel).
    using ItemChooser = std::function<std::optional<int>(QWidget *parent, QList<KTCMReplaceItem> &items)>;
    static void setItemChooser(ItemChooser chooser);

private:
    const KTCMReplaceItem *itemOfEntry(int entry) const;
    int entryOfItemTitle(const QString &title) const;
    void selectEntry(int entry);
    const KTCMReplaceItem *selectedItem() const;

    KTCMReplaceWindowDelegate *m_delegate;
    QList<KTCMReplaceItem> m_items;
    bool m_loaded = false;
    bool m_updating = false;
    int m_preSelectedEntry = -1;
    QString m_savedMenu1;

    QLineEdit *m_find = nullptr;
    QLineEdit *m_replacement = nullptr;
    QButtonGroup *m_targets = nullptr;
    QCheckBox *m_confirm = nullptr;
    QPushButton *m_replaceButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QComboBox *m_popup = nullptr;
    QLabel *m_label2 = nullptr;
    QComboBox *m_popup2 = nullptr;
    std::unique_ptr<KTCMReplaceOptionsMenu> m_options;
    QProgressBar *m_searchIndicator = nullptr;
};
