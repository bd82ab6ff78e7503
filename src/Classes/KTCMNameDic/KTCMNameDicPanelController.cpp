// The name-dictionary panel.
#include "KTCMNameDicPanelController.h"

#include "KTCMNameDicKanjiSelecter.h"
#include "KTCMTextInsertion.h"

#include "Classes/JapaneseText/NameReadingSearch.h"
#include "Platform/Foundation/Paths.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The person-name font the variants are drawn in; without it the variant
// area is off (its characters could not be told apart).
const QString kGaijiFontFamily = QStringLiteral("MorvekSansL1-M");

// Works on Unicode code points rather than QChars, so a kanji stored as a surrogate pair stays one
// entry: a pair followed by an ordinary kanji has size() 3 but gives two strings.
QStringList codePoints(const QString &text)
{
    QStringList out;
    for (const char32_t c : text.toUcs4())
        out << QString::fromUcs4(&c, 1);
    return out;
}

} // namespace

// The signals are connected only after the widgets and both data files are in place, so no slot
// meets a half-built panel. m_list is made in the initializer list because the slots and
// candidates() dereference it unchecked.
KTCMNameDicPanelController::KTCMNameDicPanelController(QWidget *parent)
    : KTCMFloatingPalette(parent)
    , m_list(std::make_unique<QList<RupeloItem>>())
{
    setObjectName(QStringLiteral("KTCMNameDicPanel"));
    setWindowTitle(QStringLiteral("姓名辞書"));
    auto *column = new QVBoxLayout(this);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("inputField"));
    m_input->setPlaceholderText(QStringLiteral("よみ"));
    m_table = new QTableWidget(0, 2, this);
    m_table->setObjectName(QStringLiteral("nameTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("名前"), QStringLiteral("よみ")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_nameField = new KTCMNameDicKanjiSelecter(6, this);
    m_nameField->setObjectName(QStringLiteral("nameField"));
    m_sampleBox = new QWidget(this);
    auto *sampleColumn = new QVBoxLayout(m_sampleBox);
    m_sample = new KTCMNameDicKanjiSelecter(6, m_sampleBox);
    m_sample->setObjectName(QStringLiteral("sampleTextView"));
    sampleColumn->addWidget(m_sample);
    auto *buttons = new QHBoxLayout;
    m_gaiji = new QPushButton(QStringLiteral("異体字"), this);
    m_gaiji->setCheckable(true);
    m_insert = new QPushButton(QStringLiteral("入力"), this);
    buttons->addWidget(m_gaiji);
    buttons->addStretch();
    buttons->addWidget(m_insert);
    column->addWidget(m_input);
    column->addWidget(m_table, 1);
    column->addWidget(m_nameField);
    column->addWidget(m_sampleBox);
    column->addLayout(buttons);

    // Without this file m_itaiji stays empty and picking a character shows no variants; the search
    // by reading does not depend on it.
    QFile list(vp::Paths::findResource(QStringLiteral("ItaijiIchiran.txt")));
    if (list.open(QIODevice::ReadOnly))
        m_itaiji = makeDictionary(QString::fromUtf8(list.readAll()));
    m_db = std::make_unique<NameSearch>();
    // m_db is kept only when a dictionary is really open. A null m_db is how searchRupelo knows
    // that there is nothing to search.
    const QString dictionary = vp::Paths::findResource(QStringLiteral("seimei.dic"));
    if (dictionary.isEmpty() || m_db->open(dictionary) != NameSearch::OpenOK)
        m_db.reset();

    // The name field is emptied before the search because searchRupelo fills it again only on a
    // hit. Emptied afterwards, it would lose the first candidate; not emptied, a reading without
    // hits would leave the former name standing.
    connect(m_input, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_nameField->setText(QString());
        searchRupelo(text);
        m_sample->setText(QString());
    });
    connect(m_input, &QLineEdit::editingFinished, this, [this] {
        // The keyboard goes back to the window whose field is being edited.
        allowKeyWin(false);
        comeBackPalette();
    });
    // The row is -1 when the table loses its current cell, for instance when it is emptied;
    // selectCandidate ignores that.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) { selectCandidate(row); });
    // A double click sends the name as the dictionary has it, without variants swapped in the name
    // field; sendText is the way to send those.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (row >= 0 && row < m_list->size())
            sendNameString(m_list->at(row).name());
    });
    connect(m_nameField, &KTCMNameDicKanjiSelecter::characterSelected, this,
            &KTCMNameDicPanelController::selectKanjiAtNameField);
    connect(m_sample, &KTCMNameDicKanjiSelecter::characterSelected, this,
            &KTCMNameDicPanelController::selectKanjiAtItaiji);
    connect(m_gaiji, &QPushButton::toggled, this, &KTCMNameDicPanelController::showSampleView);
    connect(m_insert, &QPushButton::clicked, this, &KTCMNameDicPanelController::sendText);
    // Called by hand once, since a button that starts unchecked emits no toggled signal to hide
    // the box.
    showSampleView(false);
}

// Defined here, where NameSearch and RupeloItem are complete types, because the unique_ptr members
// cannot delete types that are only forward declared.
KTCMNameDicPanelController::~KTCMNameDicPanelController() = default;

KTCMNameDicPanelController *KTCMNameDicPanelController::nameDicPanelController()
{
    // The panel has no parent. Should it be destroyed, the QPointer turns null and the next call
    // makes a new one instead of returning a dangling pointer.
    static QPointer<KTCMNameDicPanelController> panel;
    if (!panel)
        panel = new KTCMNameDicPanelController();
    return panel;
}

void KTCMNameDicPanelController::installCommand()
{
    KTCMTextInsertion::installPanelCommand(QStringLiteral("performNameDictionary:"), [](QWidget *edited) {
        // Runs each time the command is performed. If the panel itself is the active window the
        // target becomes null, and targetWindow falls back on the remembered window.
        KTCMNameDicPanelController *panel = nameDicPanelController();
        // The window being edited stays the one that gets the names.
        panel->setTargetWindow(edited != panel ? edited : nullptr);
        return panel;
    });
}

QHash<QString, QString> KTCMNameDicPanelController::makeDictionary(const QString &text)
{
    // A line "ABC" is stored as "A" with the value "BC". Blank lines are skipped, a single
    // character gets an empty value, and of two lines with the same first character the later one
    // wins.
    QHash<QString, QString> out;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        const QStringList chars = codePoints(line.trimmed());
        if (chars.isEmpty())
            continue;
        // Keyed by the first whole character, so a first character outside
        // the basic plane keys its group too.
        out.insert(chars.first(), chars.mid(1).join(QString()));
    }
    return out;
}

QString KTCMNameDicPanelController::searchItaiji(const QString &character) const
{
    if (character.isEmpty())
        return QString(QLatin1String(""));
    // With the group "ABC", asking for "A" hits the key at once and asking for "B" finds it
    // through the scan below; both give "ABC".
    const auto it = m_itaiji.constFind(character);
    if (it != m_itaiji.cend())
        return character + *it;
    // The first group (in key order) holding the character among its variants.
    QStringList keys = m_itaiji.keys();
    // QHash has no dependable order, so without sorting a character listed in several groups could
    // get a different group from one run to the next.
    std::sort(keys.begin(), keys.end());
    for (const QString &key : keys)
        if (codePoints(m_itaiji.value(key)).contains(character))
            return key + m_itaiji.value(key);
    return QString(QLatin1String(""));
}

int KTCMNameDicPanelController::searchRupelo(const QString &reading)
{
    // Emptied before the table, so that a row change emitted meanwhile finds no candidate, and
    // before the m_db test, so that old hits go even without a dictionary.
    m_list->clear();
    m_table->setRowCount(0);
    if (!m_db)
        return 0;
    m_searchYomi = reading;
    if (const auto found = m_db->searchName(reading))
        *m_list = *found;
    // Table rows and m_list indexes must stay the same: selectCandidate and the double click use
    // the row as an index, so sorting the table alone would pick wrong names.
    m_table->setRowCount(int(m_list->size()));
    for (int row = 0; row < m_list->size(); ++row) {
        m_table->setItem(row, 0, new QTableWidgetItem(m_list->at(row).name()));
        m_table->setItem(row, 1, new QTableWidgetItem(m_list->at(row).yomi()));
    }
    if (!m_list->isEmpty()) {
        m_table->setCurrentCell(0, 0);
        selectCandidate(0);
        m_table->scrollToTop();
    }
    return int(m_list->size());
}

void KTCMNameDicPanelController::selectCandidate(int row)
{
    if (row < 0 || row >= m_list->size())
        return;
    m_nameField->setText(m_list->at(row).name());
    // The variants shown belonged to a character of the former name.
    m_sample->setText(QString());
}

void KTCMNameDicPanelController::selectKanjiAtNameField(int index)
{
    if (m_itaiji.isEmpty() || index < 0)
        return;
    m_sample->setText(searchItaiji(m_nameField->characters().value(index)));
}

void KTCMNameDicPanelController::selectKanjiAtItaiji(int index)
{
    const QString variant = m_sample->characters().value(index);
    // A variant can only replace a character that is picked in the name field. As the group holds
    // every form, its key included, a swap can be undone by picking the former character.
    if (variant.isEmpty() || m_nameField->selectedIndex() < 0)
        return;
    m_nameField->replaceSelectedCharacter(variant);
}

void KTCMNameDicPanelController::sendText()
{
    allowKeyWin(false);
    comeBackPalette();
    sendNameString(m_nameField->text());
}

QWidget *KTCMNameDicPanelController::targetWindow() const
{
    // The target set explicitly comes first, then the remembered window, then the active one
    // unless it is this panel. m_target turns null by itself when its window is destroyed. A null
    // result makes insertText do nothing.
    if (m_target)
        return m_target;
    if (QWidget *remembered = rememberedKeyWindow())
        return remembered;
    QWidget *active = QApplication::activeWindow();
    return active == this ? nullptr : active;
}

void KTCMNameDicPanelController::sendNameString(const QString &text)
{
    KTCMTextInsertion::insertText(targetWindow(), text);
}

void KTCMNameDicPanelController::showSampleView(bool show)
{
    m_sampleBox->setVisible(show);
    // Keeps the button in step when the call comes from code. setChecked then calls back through
    // toggled, and that second call finds the states equal and stops.
    if (m_gaiji->isChecked() != show)
        m_gaiji->setChecked(show);
}

bool KTCMNameDicPanelController::isSampleViewShown() const
{
    // isVisible() would be false whenever the panel itself is off screen; isHidden() tells the
    // state of the box alone.
    return !m_sampleBox->isHidden();
}

void KTCMNameDicPanelController::showEvent(QShowEvent *event)
{
    // The person-name font may have been installed since the last showing.
    const bool hasFont = QFontDatabase::families().contains(kGaijiFontFamily);
    QFont font = hasFont ? QFont(kGaijiFontFamily) : this->font();
    font.setPointSize(24);
    m_nameField->setCellFont(font);
    m_sample->setCellFont(font);
    m_gaiji->setEnabled(hasFont);
    if (!hasFont)
        showSampleView(false);
    KTCMFloatingPalette::showEvent(event);
}
