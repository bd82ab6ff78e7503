// The greeting category editor, a transient pop-up under the greeting view's
// "表示項目…" button: which categories are shown, user-defined categories
// added, renamed (15 characters, unique, not empty), deleted and reordered,
// and the number of years shown. Clicking outside discards the edits; OK
// writes them as one undo step and tells the views
// ("KTCMHistoryGreetingCategoryChangedNotification", object: the book).
#pragma once

#include <QWidget>

#include <memory>
#include <vector>

class KTCMAddressBook;
class KTCMHistoryGreetingCategoryDataSource;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

class KTCMHistoryGreetingCategoryViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTCMHistoryGreetingCategoryViewController(QWidget *owner);
    ~KTCMHistoryGreetingCategoryViewController() override;

    // A fresh copy of the book's categories (every opening starts from the book).
    void setBook(KTCMAddressBook *book);
    void popUp(QWidget *anchor);

    KTCMHistoryGreetingCategoryDataSource *dataSource() const { return m_dataSource.get(); }
    QTableView *tableView() const { return m_table; }
    QPushButton *addItemButton() const { return m_add; }
    QPushButton *removeItemButton() const { return m_remove; }
    QPushButton *okButton() const { return m_ok; }
    QSpinBox *displayYearsField() const { return m_years; }

    void addItem();
    void deleteSelected();
    void moveUp();
    void moveDown();
    bool canMove(int by) const;
    // Commits and closes; false (and stays open) while a name is refused.
    bool clickOK();
    void updateViews();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::vector<int> selectedRows() const;
    // The name field being typed in, if any.
    QLineEdit *nameEditor() const;
    void selectRows(int first, int count);

    std::unique_ptr<KTCMHistoryGreetingCategoryDataSource> m_dataSource;
    KTCMAddressBook *m_book = nullptr;
    QTableView *m_table = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QPushButton *m_ok = nullptr;
    QSpinBox *m_years = nullptr;
};
