// The reverse panel of the postal look-up: candidates of an address or of an
// office name.
#include "Classes/JapaneseText/UI/PostalLUReverse.h"

#include "PostalPanelSupport.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Puts a modal dialog over the reverse search. window() builds the dialog once and ends in
// windowDidLoad, which fills the fields; showWindow then searches with their texts, and
// candidatesChanged reloads the table and selects its first row. Buttons, double clicks and keys
// lead to doAction or closeReversePanel, and the latter sets m_closeRequested, which keeps a
// closed panel from being shown or run.
LUReverse::LUReverse() = default;

LUReverse::~LUReverse()
{
    // Takes along the child widgets and the connections whose lambdas capture this panel.
    delete m_window;
}

void LUReverse::setAddrOfficeDic(const QString &addr, const QString &office, LUDic *service)
{
    LUReverseSearch::setAddrOfficeDic(addr, office, service);
    // Both fields are created together, so one test covers the two. Before the window exists
    // nothing is set here; windowDidLoad fills the fields later from m_inputAddr and
    // m_inputOffice.
    if (r_addr) {
        r_addr->setText(addr);
        r_office->setText(office);
    }
}

void LUReverse::candidatesChanged()
{
    if (m_array.isEmpty() && m_window && m_window->isVisible())
        postal::runAlert(postal::text("zipcode dic DicErrorButton"), postal::text("zipcode dic CityNotFoundErrorMsg"),
                         postal::text("zipcode dic CityNotFoundErrorInfo"));
    reloadTable();
}

int LUReverse::selectedRow() const
{
    return postal::selectedRow(r_table);
}

QDialog *LUReverse::window()
{
    if (m_window)
        return m_window;
    m_window = new postal::PanelDialog();
    m_window->setObjectName(QStringLiteral("LURevPanel"));
    m_window->setWindowTitle(QStringLiteral("住所から郵便番号を入力"));
    auto *layout = new QVBoxLayout(m_window);
    auto *form = new QFormLayout();
    r_addr = new QLineEdit(m_window);
    r_office = new QLineEdit(m_window);
    r_addr->setObjectName(QStringLiteral("addressField"));
    r_office->setObjectName(QStringLiteral("officeField"));
    form->addRow(QStringLiteral("住所"), r_addr);
    form->addRow(QStringLiteral("事業所名"), r_office);
    layout->addLayout(form);
    auto *searchRow = new QHBoxLayout();
    r_officeOnlyCheck = new QCheckBox(QStringLiteral("事業所名だけで検索する"), m_window);
    m_resetButton = new QPushButton(QStringLiteral("元に戻す"), m_window);
    m_searchButton = new QPushButton(QStringLiteral("検索"), m_window);
    r_officeOnlyCheck->setObjectName(QStringLiteral("officeOnlyCheck"));
    m_resetButton->setObjectName(QStringLiteral("resetButton"));
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    searchRow->addWidget(r_officeOnlyCheck);
    searchRow->addStretch();
    searchRow->addWidget(m_resetButton);
    searchRow->addWidget(m_searchButton);
    layout->addLayout(searchRow);

    // The table pulls its rows from the search through these callbacks. m_model is set by this
    // call, and until then reloadTable returns at once.
    r_table = postal::candidateTable(
        m_window, [this] { return numberOfRowsInTableView(); },
        [this](const QString &column, int row) { return tableViewObjectValueForTableColumnRow(column, row); },
        &m_model);
    layout->addWidget(r_table);

    const postal::PanelButtons buttons = postal::addCancelOkButtons(m_window, layout, false);
    m_cancelButton = buttons.cancel;
    r_okButton = buttons.ok;

    QObject::connect(r_okButton, &QPushButton::clicked, m_window, [this] { closeReversePanel(1); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, m_window, [this] { closeReversePanel(-1); });
    QObject::connect(r_table, &QTableView::doubleClicked, m_window, [this] { closeReversePanel(1); });
    QObject::connect(m_searchButton, &QPushButton::clicked, m_window, [this] { doAction(100); });
    QObject::connect(m_resetButton, &QPushButton::clicked, m_window, [this] { doAction(200); });
    // Uses clicked, which setChecked does not emit, so setting the box in windowDidLoad writes
    // nothing back to the service.
    QObject::connect(r_officeOnlyCheck, &QCheckBox::clicked, m_window, [this](bool on) {
        if (m_dic)
            m_dic->setOfficeOnlySearch(on);
    });
    // Return in a field searches; elsewhere it closes the panel as with OK.
    m_window->onReturn = [this] {
        if (r_addr->hasFocus() || r_office->hasFocus())
            doAction(100);
        else
            closeReversePanel(1);
    };
    m_window->onCancel = [this] { closeReversePanel(-1); };
    m_window->onFlagsChanged = [this] { reloadTable(); };
    // Has to come last: it uses the fields and may already close the panel.
    windowDidLoad();
    return m_window;
}

void LUReverse::windowDidLoad()
{
    postal::limitCharacters(r_addr, 120);
    postal::limitCharacters(r_office, 30);
    r_officeOnlyCheck->setChecked(m_dic && m_dic->officeOnlySearch());
    r_addr->setText(m_inputAddr);
    r_office->setText(m_inputOffice);
    // A dictionary error closes the panel before it was ever shown; showWindow and runModal
    // therefore test m_closeRequested right after window().
    if (LUDic::dicError(false)) {
        m_revStatus = -1;
        closeReversePanel(1);
    }
}

void LUReverse::reloadTable()
{
    if (!m_model)
        return;
    m_model->reload();
    if (numberOfRowsInTableView() > 0) {
        // Gives OK and Return a candidate to take without a click in the table.
        r_table->selectRow(0);
        r_table->scrollTo(m_model->index(0, 0));
    }
}

void LUReverse::showWindow()
{
    window();
    if (m_closeRequested)
        return;
    // Shown before the search, because candidatesChanged raises its alert for an empty result only
    // while the window is visible.
    m_window->show();
    lookupReverseOffice(r_addr->text(), r_office->text());
}

void LUReverse::runModal()
{
    window();
    if (m_closeRequested)
        return;
    // Set before the window is shown, as Qt ignores a change of modality on a visible window.
    m_window->setWindowModality(Qt::ApplicationModal);
    showWindow();
    // Tested again because the panel may have been closed during showWindow, for instance while an
    // alert was up; exec() would show it once more and block.
    if (!m_closeRequested)
        m_window->exec();
}

void LUReverse::closeReversePanel(int senderTag)
{
    // Tag 1 keeps the status as it stands, including a -1 set by the caller just before; only -1
    // overwrites it.
    if (senderTag == -1)
        m_revStatus = -1;
    // Nothing resets this flag, so one object serves one run.
    m_closeRequested = true;
    // Ends exec() and hides the dialog without deleting it, so the selected row can still be read
    // afterwards.
    if (m_window)
        m_window->done(0);
}

void LUReverse::doAction(int tag)
{
    if (!m_window)
        return;
    // Restores the texts only; the candidates stay until the next search.
    if (tag == 200) {
        r_addr->setText(m_inputAddr);
        r_office->setText(m_inputOffice);
    } else if (tag == 100) {
        if (LUDic::dicError(false)) {
            m_revStatus = -1;
            closeReversePanel(1);
            return;
        }
        if (numberOfRowsInTableView() > 0)
            r_table->selectRow(0);
        lookupReverseOffice(r_addr->text(), r_office->text());
    }
}
