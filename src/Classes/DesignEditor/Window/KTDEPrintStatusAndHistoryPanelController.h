// The dialog after a spooled print: whether the printed contacts get the
// print status printed, and whether their greeting-history item of a year
// and category is marked sent (or mourning, for New Year categories).
#pragma once
#include "Classes/DesignEditor/Window/KTDEPrintStatusAndHistorySetter.h"

#include <QDate>
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
namespace vp {
class ManagedObjectContext;
}

class KTDEPrintStatusAndHistoryPanelController : public QDialog {
    Q_OBJECT
public:
    explicit KTDEPrintStatusAndHistoryPanelController(QWidget *parent = nullptr);
    static KTDEPrintStatusAndHistoryPanelController *sharedPrintStatusAndHistoryPanelController();

    // The offered years, top first (no year before 1990), and the one chosen
    // at first: the current year from January to September, else the coming one.
    static QList<int> yearsToShow(int topYear, int numberOfYearsToShow);
    static int initialYearIndex(int startMonth);
    // 0 New Year, 1 summer greeting, 2 any other category.
    static int historyKindOfCategoryName(const QString &name);
    static bool canEnabledHistoryKind(int kind, bool historyOn, int startMonth);

    // Fills the controls from the book and runs; 1 OK, 0 Cancel.
    int runModal(vp::ManagedObjectContext *book);
    int dialogResult() const { return m_dialogResult; }
    bool isDialogResultOK() const { return m_dialogResult == 1; }
    bool isDialogResultCancel() const { return m_dialogResult == 0; }

    bool isSetPrintStatusPrinted() const;
    bool isSetHistory() const;
    int selectedYear() const;
    int selectedHistoryKind() const;
    int selectedHistoryValue() const;
    QString selectedCategoryName() const;
    KTDEPrintMarkChoice choice() const;

    // The state of the application's start (month and year), for tests.
    static void setStartDate(const QDate &date);

    QCheckBox *changePrintStatusPrintedCheckButton() const { return m_statusCheck; }
    QCheckBox *markHistoryCheckButton() const { return m_historyCheck; }
    QComboBox *yearDropDownButton() const { return m_years; }
    QComboBox *historyGreetingCategoryPopUpButton() const { return m_categories; }
    QComboBox *historyDropDownButton() const { return m_states; }

    // Fills the controls (runModal does it; tests call it alone).
    void setupControls(vp::ManagedObjectContext *book);
    void ClickHistoryKindButton();

private:
    void updateCategoryEnabling();

    QCheckBox *m_statusCheck;
    QCheckBox *m_historyCheck;
    QComboBox *m_years;
    QComboBox *m_categories;
    QComboBox *m_states;
    int m_dialogResult = 1;
};
