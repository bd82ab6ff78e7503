// The gaiji panel.
#include "KTCMGaijiPanelController.h"

#include "KTCMNameDicKanjiSelecter.h"
#include "KTCMTextInsertion.h"

#include "Classes/JapaneseText/GaijiBusyuParser.h"
#include "Classes/JapaneseText/GaijiDicParser.h"
#include "Classes/JapaneseText/UI/GaijiDicSearchViewController.h"
#include "Classes/JapaneseText/GaijiItaijiParser.h"
#include "Classes/JapaneseText/GaimgDataSource.h"
#include "Classes/JapaneseText/KanaConv.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Runs a floating palette that finds a kanji in one of five ways and sends it to a text field.
// selectSearchType is the hub: it shows the mode's controls, has the mode's view controller load
// its dictionary, and starts or clears the search. Each search turns a key into a string of
// characters and hands it to setSearchResult, which fills the one grid shared by the modes. A
// double-click there leads to sendText. The mode number indexes the titles, the control pages and
// m_viewCtrl alike, so all three must keep the order of Mode.
const QString kGaijiFontFamily = QStringLiteral("MorvekSansL1-M");

} // namespace

KTCMGaijiPanelController::KTCMGaijiPanelController(QWidget *parent)
    : KTCMFloatingPalette(parent)
{
    setObjectName(QStringLiteral("KTCMGaijiPanel"));
    setWindowTitle(QStringLiteral("人名外字"));
    auto *column = new QVBoxLayout(this);
    m_searchType = new QComboBox(this);
    m_searchType->setObjectName(QStringLiteral("searchType"));
    const char *titles[5] = {"すべて", "読み", "部首", "総画数", "異体字"};
    for (int mode = 0; mode < 5; ++mode)
        m_searchType->addItem(QString::fromUtf8(titles[mode]), mode);
    column->addWidget(m_searchType);

    // Pages are found by position, so they have to be added in the order of Mode; even the mode
    // without controls needs its empty page to keep the later ones in place.
    m_controls = new QStackedWidget(this);
    m_controls->addWidget(new QWidget(m_controls));   // all: no controls
    m_yomi = new QLineEdit(m_controls);
    m_yomi->setObjectName(QStringLiteral("yomiField"));
    m_controls->addWidget(m_yomi);
    auto *busyu = new QWidget(m_controls);
    auto *busyuColumn = new QVBoxLayout(busyu);
    m_busyuKakusu = new QComboBox(busyu);
    m_busyuKakusu->setObjectName(QStringLiteral("busyuKakusuSelect"));
    m_busyuList = new QTableView(busyu);
    m_busyuList->setObjectName(QStringLiteral("busyuList"));
    m_busyuList->horizontalHeader()->hide();
    m_busyuList->verticalHeader()->hide();
    m_busyuList->setSelectionMode(QAbstractItemView::SingleSelection);
    busyuColumn->addWidget(m_busyuKakusu);
    busyuColumn->addWidget(m_busyuList);
    m_controls->addWidget(busyu);
    m_kakusu = new QComboBox(m_controls);
    m_kakusu->setObjectName(QStringLiteral("kakusuSelect"));
    m_controls->addWidget(m_kakusu);
    m_itaijiYomi = new QLineEdit(m_controls);
    m_itaijiYomi->setObjectName(QStringLiteral("ItaijiYomiField"));
    m_controls->addWidget(m_itaijiYomi);
    column->addWidget(m_controls);

    m_sample = new KTCMNameDicKanjiSelecter(8, this);
    m_sample->setObjectName(QStringLiteral("sampleView"));
    m_sample->setSelectedInsertion(true);   // the arrow keys move the pick
    column->addWidget(m_sample, 1);

    // One search view controller per mode, each with its reader.
    auto busyuParser = std::make_unique<GaijiBusyuParser>();
    // The pointer is taken before the parser moves into its view controller below. The panel keeps
    // it because the radical list needs calls that don't go through the controller.
    m_busyu = busyuParser.get();
    m_viewCtrl[All] = std::make_unique<GaijiDicSearchViewController>(m_controls->widget(All),
                                                                      std::make_unique<GaijiDicParser>(), m_sample);
    m_viewCtrl[Yomi] = std::make_unique<GaijiDicSearchViewController>(m_yomi, std::make_unique<GaijiDicParser>(), m_sample);
    m_viewCtrl[Busyu] = std::make_unique<GaijiDicSearchViewController>(busyu, std::move(busyuParser), m_sample, m_busyuKakusu);
    m_viewCtrl[Kakusu] = std::make_unique<GaijiDicSearchViewController>(m_kakusu, std::make_unique<GaijiDicParser>(),
                                                                         m_sample, m_kakusu);
    m_viewCtrl[Itaiji] = std::make_unique<GaijiDicSearchViewController>(m_itaijiYomi,
                                                                         std::make_unique<GaijiItaijiParser>(), m_sample);
    // The list shows the parser's own rows, so m_busyu->selectKakusu() determines what it
    // displays.
    m_busyuList->setModel(m_busyu->gaijiDataSource());

    // activated reports only the user's choices, so the setCurrentIndex() in selectSearchType
    // doesn't call back into it.
    connect(m_searchType, &QComboBox::activated, this,
            [this](int index) { selectSearchType(m_searchType->itemData(index).toInt()); });
    connect(m_yomi, &QLineEdit::returnPressed, this, &KTCMGaijiPanelController::searchYomi);
    connect(m_itaijiYomi, &QLineEdit::returnPressed, this, &KTCMGaijiPanelController::searchItaiji);
    connect(m_kakusu, &QComboBox::activated, this, &KTCMGaijiPanelController::selectKakusu);
    connect(m_busyuKakusu, &QComboBox::activated, this, &KTCMGaijiPanelController::selectBusyuKakusu);
    connect(m_busyuList, &QTableView::clicked, this, [this](const QModelIndex &i) { searchBusyuList(i.row()); });
    // The index in the signal isn't needed: the first press of the double-click has already picked
    // the cell, and sendText reads that pick.
    connect(m_sample, &KTCMNameDicKanjiSelecter::characterDoubleClicked, this, [this] {
        comeBackPalette();
        sendText();
    });

    const bool hasFont = QFontDatabase::families().contains(kGaijiFontFamily);
    // Without the gaiji font the panel's own font is used. The this-> is needed because the new
    // local variable already hides the method's name in its own initializer.
    QFont font = hasFont ? QFont(kGaijiFontFamily) : this->font();
    font.setPointSize(24);
    m_sample->setCellFont(font);
    allowKeyWin(false);
    // Comes last since it needs the controls, the controllers and the grid. m_viewNo is still -1,
    // so All isn't mistaken for the current mode and the full list is loaded.
    selectSearchType(All);
}

KTCMGaijiPanelController::~KTCMGaijiPanelController() = default;

KTCMGaijiPanelController *KTCMGaijiPanelController::gaijiPanelController()
{
    // The QPointer turns null if the panel is destroyed, and the next call then makes a new one
    // instead of returning a dangling pointer.
    static QPointer<KTCMGaijiPanelController> panel;
    if (!panel)
        panel = new KTCMGaijiPanelController();
    return panel;
}

void KTCMGaijiPanelController::installCommand()
{
    KTCMTextInsertion::installPanelCommand(QStringLiteral("performStringPalette:"), [](QWidget *edited) {
        KTCMGaijiPanelController *panel = gaijiPanelController();
        // The panel must not be its own target. When the edited widget is the panel, the target is
        // cleared and sendText falls back to the remembered key window.
        panel->setTargetWindow(edited != panel ? edited : nullptr);
        return panel;
    });
}

QString KTCMGaijiPanelController::find(int mode, const QString &key) const
{
    // The mode must be between All and Itaiji, because controller() indexes its array without a
    // check.
    GaijiDicSearchViewController *c = controller(mode);
    return c ? c->findData(key) : QString();
}

void KTCMGaijiPanelController::selectSearchType(int mode)
{
    if (mode < 0)
        mode = All;
    // Choosing the current mode again does nothing, so its results and pick stay. Numbers above
    // Itaiji are ignored, while negative ones have already become All.
    if (mode > Itaiji || mode == m_viewNo)
        return;
    m_viewNo = mode;
    m_controls->setCurrentIndex(mode);
    m_searchType->setCurrentIndex(m_searchType->findData(mode));
    // The dictionary of a mode is read the first time it is chosen; the
    // stroke-count modes fill their pop-up from it.
    controller(mode)->loadDic(mode);
    if (mode == All) {
        searchAll();
        return;
    }
    // The results of the previous mode are cleared first. The two stroke-count modes then search
    // at once with the pop-up's current entry, which is why loadDic has to run earlier; the two
    // reading modes only take the focus and wait for Return.
    setSearchResult(QString());
    if (mode == Kakusu)
        selectKakusu();
    else if (mode == Busyu)
        selectBusyuKakusu();
    else if (mode == Yomi)
        m_yomi->setFocus();
    else
        m_itaijiYomi->setFocus();
}

void KTCMGaijiPanelController::searchAll()
{
    // The fixed key stands in for the typed or chosen key of the other modes.
    setSearchResult(find(All, QStringLiteral("$ALL$")));
}

void KTCMGaijiPanelController::searchYomi()
{
    // The reading is converted before the look-up, whereas searchItaiji only trims its text.
    setSearchResult(find(Yomi, KanaConv::convert(m_yomi->text())));
    m_yomi->setFocus();
}

void KTCMGaijiPanelController::selectKakusu()
{
    setSearchResult(find(Kakusu, m_kakusu->currentText()));
}

void KTCMGaijiPanelController::selectBusyuKakusu()
{
    // The parser has to switch to the new stroke count first, since the row count and the codes
    // read below come from it.
    m_busyu->selectKakusu(m_busyuKakusu->currentText());
    m_busyuList->clearSelection();
    if (m_busyu->gaijiDataSource()->rowCount() > 0) {
        m_busyuList->selectRow(0);
        // Selecting a row in code doesn't emit clicked, so the search for the first radical is
        // started explicitly.
        searchBusyuList(0);
        m_busyuList->scrollToTop();
    } else {
        setSearchResult(QString());
    }
}

bool KTCMGaijiPanelController::searchBusyuList(int row)
{
    const QString code = m_busyu->busyuCode(row);
    // A row without a code leaves the characters on show untouched and reports false.
    if (code.isEmpty())
        return false;
    setSearchResult(m_busyu->findData(code));
    return true;
}

void KTCMGaijiPanelController::searchItaiji()
{
    setSearchResult(find(Itaiji, m_itaijiYomi->text().trimmed()));
    m_itaijiYomi->setFocus();
}

void KTCMGaijiPanelController::setSearchResult(const QString &text)
{
    // setText() drops the pick, so the first character is picked only afterwards. A double-click
    // aside, sendText therefore has a character as soon as a search finds something.
    m_sample->setText(text);
    if (!text.isEmpty())
        m_sample->setSelectedIndex(0);
}

void KTCMGaijiPanelController::sendText()
{
    // An explicit target wins. m_target becomes null when its window is destroyed, and the
    // remembered key window takes over.
    QWidget *window = m_target ? m_target.data() : rememberedKeyWindow();
    KTCMTextInsertion::insertText(window, m_sample->selectedCharacter());
}
