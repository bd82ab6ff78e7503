// The print-status and greeting-history dialog.
#include "Classes/DesignEditor/Window/KTDEPrintStatusAndHistoryPanelController.h"

#include "ContactXML.h"
#include "HistoryGreetingBase.h"
#include "HistoryGreetingCategoryBase.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/SortDescriptor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPointer>
#include <QStandardItemModel>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {
// Fills a modal dialog from the address book and turns what the user picked into a
// KTDEPrintMarkChoice. runModal refills the controls before each run, and the getters and choice()
// read the widgets directly, so the selections can still be read after the dialog is hidden, until
// the next refill. A start date shared by all instances decides the year picked first and whether
// summer greetings are offered. Categories are told apart by their localized names, and the kind
// found that way decides which states can be chosen.
QString text(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }
std::optional<QDate> g_startDate;
QDate startDate()
{
    // Taken at the first use and then kept, so month and year stay the same for the rest of the
    // process. Tokyo time fixes the day whatever the machine's zone: 20:00 UTC on 31 December
    // already counts as 1 January.
    if (!g_startDate)
        g_startDate = vp::Clock::now().toTimeZone(QTimeZone("Asia/Tokyo")).date();
    return *g_startDate;
}
}

// Replaces a date already taken too, but controls filled earlier keep their contents until
// setupControls runs again.
void KTDEPrintStatusAndHistoryPanelController::setStartDate(const QDate &date) { g_startDate = date; }

KTDEPrintStatusAndHistoryPanelController::KTDEPrintStatusAndHistoryPanelController(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KTDEPrintStatusAndHistoryPanel"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_statusCheck = new QCheckBox(text("PrintStatusPanelSetPrinted"), this);
    m_statusCheck->setChecked(true);
    m_historyCheck = new QCheckBox(text("PrintStatusPanelMarkHistory"), this);
    m_historyCheck->setChecked(true);
    m_years = new QComboBox(this);
    m_categories = new QComboBox(this);
    m_states = new QComboBox(this);
    auto *form = new QFormLayout;
    form->addRow(m_years);
    form->addRow(m_categories);
    form->addRow(m_states);
    layout->addWidget(m_statusCheck);
    layout->addWidget(m_historyCheck);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { m_dialogResult = 1; accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { m_dialogResult = 0; reject(); });
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, which
    // is why setupControls calls ClickHistoryKindButton itself.
    connect(m_categories, QOverload<int>::of(&QComboBox::activated), this, [this] { ClickHistoryKindButton(); });
    connect(m_historyCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_years->setEnabled(on);
        m_categories->setEnabled(on);
        m_states->setEnabled(on);
        updateCategoryEnabling();
    });
}

KTDEPrintStatusAndHistoryPanelController *KTDEPrintStatusAndHistoryPanelController::sharedPrintStatusAndHistoryPanelController()
{
    // The dialog has no parent; should it be deleted, the QPointer turns null and the next call
    // makes a new one.
    static QPointer<KTDEPrintStatusAndHistoryPanelController> shared;
    if (!shared)
        shared = new KTDEPrintStatusAndHistoryPanelController;
    return shared;
}

QList<int> KTDEPrintStatusAndHistoryPanelController::yearsToShow(int topYear, int numberOfYearsToShow)
{
    // The last year offered is 1990: top 1992 with 10 years asked gives 3 entries, 1992, 1991 and
    // 1990. A count of zero or less gives an empty list.
    const int count = std::max(0, std::min(numberOfYearsToShow, topYear - 1989));
    QList<int> years;
    for (int i = 0; i < count; ++i)
        years.append(topYear - i);
    return years;
}

// An index into a list headed by the coming year: with 2026, 2025 and so on, a start in March
// picks index 1, 2025, and a start in October index 0, 2026.
int KTDEPrintStatusAndHistoryPanelController::initialYearIndex(int startMonth) { return startMonth <= 9 ? 1 : 0; }

int KTDEPrintStatusAndHistoryPanelController::historyKindOfCategoryName(const QString &name)
{
    // The names are compared with the texts of the current language, so a renamed category falls
    // through to kind 2.
    if (name == text("HistoryGreetingCategoryNewYearCard") || name == text("HistoryGreetingCategoryNewYearMail"))
        return 0;
    if (name == text("HistoryGreetingCategorySummerGreetingCard") ||
        name == text("HistoryGreetingCategorySummerGreetingMail"))
        return 1;
    return 2;
}

bool KTDEPrintStatusAndHistoryPanelController::canEnabledHistoryKind(int kind, bool historyOn, int startMonth)
{
    if (kind < 0 || kind > 2 || !historyOn)
        return false;
    // Only summer greetings depend on the month: they are open from February to September, while
    // kinds 0 and 2 are open all year.
    return (startMonth >= 2 && startMonth <= 9) || kind != 1;
}

void KTDEPrintStatusAndHistoryPanelController::setupControls(vp::ManagedObjectContext *book)
{
    m_dialogResult = 1;
    // The fallback for a missing book, or one whose root has no current year; otherwise the book's
    // own year plus one heads the list.
    int top = startDate().year() + 1;
    int yearsShown = 0;
    QStringList categories;
    // Without a book both lists stay empty, and choice() then gives year 0 and an empty category
    // name.
    if (book) {
        const auto roots = book->fetch(ContactXML::entityName());
        if (const auto *root = roots.isEmpty() ? nullptr : dynamic_cast<const ContactXML *>(roots.first())) {
            const QVariant now = root->nowYear();
            if (now.isValid() && !now.isNull())
                top = now.toInt() + 1;
        }
        const auto greeting = book->fetch(HistoryGreetingBase::entityName());
        if (const auto *g = greeting.isEmpty() ? nullptr : dynamic_cast<const HistoryGreetingBase *>(greeting.first()))
            yearsShown = g->numberOfYearsToShow().toInt();
        auto cats = book->fetch(HistoryGreetingCategoryBase::entityName(), {},
                                {vp::SortDescriptor(QStringLiteral("orderNumber"), true)});
        for (vp::ManagedObject *c : cats)
            if (const auto *category = dynamic_cast<const HistoryGreetingCategoryBase *>(c))
                categories.append(category->name());
    }
    m_years->clear();
    // The plain year goes along as item data, because selectedYear reads the data and not the
    // label.
    for (int y : yearsToShow(top, yearsShown))
        m_years->addItem(QStringLiteral("%1%2").arg(y).arg(QStringLiteral("年")), y);
    const int yearIndex = initialYearIndex(startDate().month());
    // A list of one year has no index 1 and stays on its first entry.
    if (yearIndex < m_years->count())
        m_years->setCurrentIndex(yearIndex);
    m_categories->clear();
    m_categories->addItems(categories);
    const int newYear = categories.indexOf(text("HistoryGreetingCategoryNewYearCard"));
    if (newYear >= 0)
        m_categories->setCurrentIndex(newYear);
    // Both calls need the filled category list: the first sets the state of each row, the second
    // builds the states for the category now selected.
    updateCategoryEnabling();
    ClickHistoryKindButton();
}

void KTDEPrintStatusAndHistoryPanelController::updateCategoryEnabling()
{
    // Rows can be disabled only through a standard item model, the default of a combo box; with
    // another model they are left as they are.
    auto *model = qobject_cast<QStandardItemModel *>(m_categories->model());
    if (!model)
        return;
    for (int i = 0; i < model->rowCount(); ++i)
        model->item(i)->setEnabled(canEnabledHistoryKind(historyKindOfCategoryName(model->item(i)->text()),
                                                         m_historyCheck->isChecked(), startDate().month()));
}

void KTDEPrintStatusAndHistoryPanelController::ClickHistoryKindButton()
{
    // Rebuilding drops the earlier state and goes back to sent. The item data are the values
    // selectedHistoryValue returns; mourning is offered for New Year categories only, and the
    // blank entry stands for none.
    m_states->clear();
    m_states->addItem(text("HistoryGreetingStateSent"), 2);
    if (selectedHistoryKind() == 0)
        m_states->addItem(text("HistoryGreetingStateMourning"), 3);
    m_states->addItem(QString(), 1);
    m_states->setCurrentIndex(0);
}

int KTDEPrintStatusAndHistoryPanelController::runModal(vp::ManagedObjectContext *book)
{
    setupControls(book);
    exec();
    hide();
    return m_dialogResult;
}

bool KTDEPrintStatusAndHistoryPanelController::isSetPrintStatusPrinted() const { return m_statusCheck->isChecked(); }
bool KTDEPrintStatusAndHistoryPanelController::isSetHistory() const { return m_historyCheck->isChecked(); }
int KTDEPrintStatusAndHistoryPanelController::selectedYear() const { return m_years->currentData().toInt(); }
QString KTDEPrintStatusAndHistoryPanelController::selectedCategoryName() const { return m_categories->currentText(); }
int KTDEPrintStatusAndHistoryPanelController::selectedHistoryKind() const
{
    return historyKindOfCategoryName(selectedCategoryName());
}
int KTDEPrintStatusAndHistoryPanelController::selectedHistoryValue() const
{
    const int v = m_states->currentData().toInt();
    // An empty selection reads as 0 and becomes 1, so the result is always 1, 2 or 3.
    return v == 2 || v == 3 ? v : 1;
}

KTDEPrintMarkChoice KTDEPrintStatusAndHistoryPanelController::choice() const
{
    KTDEPrintMarkChoice c;
    c.isSetPrintStatusPrinted = isSetPrintStatusPrinted();
    c.isSetHistory = isSetHistory();
    c.selectedYear = selectedYear();
    c.selectedCategoryName = selectedCategoryName();
    c.selectedHistoryValue = selectedHistoryValue();
    return c;
}
