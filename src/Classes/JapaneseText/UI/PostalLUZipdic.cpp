// The code panel of the postal look-up: candidates of a postal code.
#include "Classes/JapaneseText/UI/PostalLUZipdic.h"

#include "PostalPanelSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds and runs the modal window in which one candidate of a postal code is picked. window()
// creates the widgets once and fills them; the table pulls its rows through callbacks into the
// inherited search. A click on an option goes to doAction, which writes it to m_dic, repeats the
// search where the option calls for it, and reloads the table. OK, Cancel, double-click, Return
// and Escape all end in closeZipPanel, and a cancel is told from a choice by m_lookupStatus, not
// by the dialog's result.
QButtonGroup *radioGroup(QWidget *parent, QHBoxLayout *row, const QString &name, const QString &title,
                         const QList<QPair<int, QString>> &cells)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (const auto &[tag, label] : cells) {
        auto *b = new QRadioButton(label, box);
        b->setObjectName(name + QString::number(tag));
        // The tag becomes the button's id, so checkedId() gives the very value doAction stores and
        // button(tag) finds the one windowDidLoad checks.
        group->addButton(b, tag);
        layout->addWidget(b);
    }
    row->addWidget(box);
    return group;
}

} // namespace

LUZipdic::LUZipdic() = default;

LUZipdic::~LUZipdic()
{
    // The dialog is made without a parent, so it must be deleted here; its child widgets and the
    // model go with it.
    delete m_window;
}

QDialog *LUZipdic::window()
{
    if (m_window)
        return m_window;
    m_window = new postal::PanelDialog();
    m_window->setObjectName(QStringLiteral("LUZipPanel"));
    m_window->setWindowTitle(QStringLiteral("郵便番号から住所を入力"));
    auto *layout = new QVBoxLayout(m_window);
    auto *options = new QHBoxLayout();
    r_fkenRadio = radioGroup(m_window, options, QStringLiteral("fuken"), QStringLiteral("都道府県名"),
                             {{0, QStringLiteral("表示する")}, {1, QStringLiteral("表示しない")},
                              {2, QStringLiteral("政令指定都市では表示しない")}});
    r_buildingRadio = radioGroup(m_window, options, QStringLiteral("building"), QStringLiteral("高層ビルの階"),
                                 {{0, QStringLiteral("表示する")}, {1, QStringLiteral("表示しない")}});
    r_majorOfficeRadio = radioGroup(m_window, options, QStringLiteral("majorOffice"), QStringLiteral("大口事業所"),
                                    {{0, QStringLiteral("表示する")}, {1, QStringLiteral("表示しない")}});
    layout->addLayout(options);
    r_outOfficeCheck = new QCheckBox(QStringLiteral("事業所名を会社名に入力する"), m_window);
    r_outOfficeCheck->setObjectName(QStringLiteral("outOfficeCheck"));
    layout->addWidget(r_outOfficeCheck);

    // Both callbacks capture this, so the table must not outlive the panel object. The call also
    // sets m_model, which reloadTable needs.
    r_table = postal::candidateTable(
        m_window, [this] { return numberOfRowsInTableView(); },
        [this](const QString &column, int row) { return tableViewObjectValueForTableColumnRow(column, row); },
        &m_model);
    layout->addWidget(r_table);

    const postal::PanelButtons buttons = postal::addCancelOkButtons(m_window, layout, true);
    m_cancelButton = buttons.cancel;
    r_okButton = buttons.ok;

    QObject::connect(r_okButton, &QPushButton::clicked, m_window, [this] { closeZipPanel(1); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, m_window, [this] { closeZipPanel(-1); });
    QObject::connect(r_table, &QTableView::doubleClicked, m_window, [this] { closeZipPanel(1); });
    // idClicked, like clicked below, reports user clicks only, so the setChecked calls in
    // windowDidLoad start no search. The group itself is passed on, because doAction compares its
    // sender with the groups.
    for (QButtonGroup *g : {r_fkenRadio, r_buildingRadio, r_majorOfficeRadio})
        QObject::connect(g, &QButtonGroup::idClicked, m_window, [this, g](int) { doAction(g); });
    QObject::connect(r_outOfficeCheck, &QCheckBox::clicked, m_window, [this] { doAction(r_outOfficeCheck); });
    m_window->onReturn = [this] { keyDown(); };
    m_window->onCancel = [this] { closeZipPanel(-1); };
    m_window->onFlagsChanged = [this] { flagsChanged(); };
    windowDidLoad();
    reloadTable();
    return m_window;
}

void LUZipdic::windowDidLoad()
{
    if (!m_dic)
        return;
    // A stored value without a button falls back to the first one: a tag of 5 checks button 0.
    auto select = [](QButtonGroup *g, int tag) {
        if (QAbstractButton *b = g->button(tag))
            b->setChecked(true);
        else if (QAbstractButton *first = g->button(0))
            first->setChecked(true);
    };
    select(r_fkenRadio, m_dic->showFuken());
    // Anything but 1 selects button 0 here, while on the next line anything but 0 selects button
    // 1.
    select(r_buildingRadio, m_dic->showBuilding() == 1 ? 1 : 0);
    select(r_majorOfficeRadio, m_dic->showMajorOffice() == 0 ? 0 : 1);
    r_outOfficeCheck->setChecked(m_dic->outMajorOffice());
}

void LUZipdic::doAction(QObject *sender)
{
    if (!m_dic)
        return;
    if (sender == r_fkenRadio) {
        m_dic->setShowFuken(r_fkenRadio->checkedId());
    } else if (sender == r_buildingRadio || sender == r_majorOfficeRadio) {
        // The dictionary is checked before the option is stored. On an error the status is set
        // here by hand, since closeZipPanel(1) leaves it alone.
        if (LUDic::dicError(false)) {
            m_lookupStatus = -1;
            closeZipPanel(1);
            return;
        }
        if (sender == r_buildingRadio)
            m_dic->setShowBuilding(r_buildingRadio->checkedId());
        else
            m_dic->setShowMajorOffice(r_majorOfficeRadio->checkedId());
        // The old candidates are dropped before the same postal code is handed in again; the
        // reloadTable below then shows the new rows.
        m_array.clear();
        setZipDic(m_inputZip, m_dic);
    } else if (sender == r_outOfficeCheck) {
        m_dic->setOutMajorOffice(r_outOfficeCheck->isChecked());
    }
    reloadTable();
}

int LUZipdic::selectedRow() const
{
    return postal::selectedRow(r_table);
}

void LUZipdic::reloadTable()
{
    if (!m_model)
        return;
    // The row is read first because resetting the model clears the selection.
    const int previous = selectedRow();
    m_model->reload();
    const int rows = numberOfRowsInTableView();
    // Besides having nothing to select, an empty table would give std::clamp an upper bound of -1,
    // below its lower bound.
    if (rows == 0)
        return;
    // Keeps the user's place where possible: row 7 of a list that shrank to 3 rows becomes row 2,
    // and no selection (-1) becomes row 0.
    const int row = std::clamp(previous < 0 ? 0 : previous, 0, rows - 1);
    r_table->selectRow(row);
    r_table->scrollTo(m_model->index(row, 0));
}

void LUZipdic::runModal()
{
    window();
    // A window kept from an earlier run still shows the old rows, so they are read again before it
    // opens.
    reloadTable();
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->exec();
}

void LUZipdic::closeZipPanel(int senderTag)
{
    // Only a cancel writes the status; with other tags the value already there stands.
    if (senderTag == -1)
        m_lookupStatus = -1;
    if (m_window)
        m_window->done(0);
}

void LUZipdic::keyDown()
{
    closeZipPanel(1);
}

void LUZipdic::flagsChanged()
{
    reloadTable();
}
