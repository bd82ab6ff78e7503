/*
 * Runs the rule sheet from opening to return code. beginSheet loads a rule set into m_Predicate,
 * has the layouter build rows from it and opens the sheet without waiting. Run, save and cancel
 * all meet in end(), which writes the rows back unless cancelled, closes the sheet and calls the
 * handler given to beginSheet. The layouter's buttonStateChanged signal drives the enabling of the
 * buttons while the sheet is open.
 */
#include "KTCMSearchRuleDlgController.h"

#include "KTCMRuleViewLayouter.h"
#include "KTCMSearchItemDlgController.h"

#include "Classes/SearchCore/KTCMSearchMgr.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

KTCMSearchRuleDlgController::KTCMSearchRuleDlgController(QWidget *documentWindow) : QDialog(documentWindow)
{
    setObjectName(QStringLiteral("KTCMSearchRuleDlg"));
    setWindowTitle(vp::localizedString(QStringLiteral("SearchDialog_Title")));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(vp::localizedString(QStringLiteral("SearchDialog_Explanation")), this));
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("contentBox"));
    layout->addWidget(box, 1);
    m_ruleViewLayouter = new KTCMRuleViewLayouter(box, this);
    m_ItemDlgController = new KTCMSearchItemDlgController(this);

    auto *buttons = new QHBoxLayout;
    m_clearButton = new QPushButton(vp::localizedString(QStringLiteral("SearchDialog_ClearButtonTitle")), this);
    m_saveButton = new QPushButton(vp::localizedString(QStringLiteral("SearchDialog_SaveButtonTitle")), this);
    m_cancelButton = new QPushButton(vp::localizedString(QStringLiteral("Cancel")), this);
    // Made without a title, since switchButtonView gives it one that depends on the purpose.
    m_searchButton = new QPushButton(this);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_searchButton->setDefault(true);
    buttons->addWidget(m_clearButton);
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_searchButton);
    layout->addLayout(buttons);
    // The rows' tab chain runs between these two buttons, so both must exist by now.
    m_ruleViewLayouter->setTabEnds(m_clearButton, m_cancelButton);

    connect(m_clearButton, &QPushButton::clicked, this, &KTCMSearchRuleDlgController::removeAllRule);
    connect(m_saveButton, &QPushButton::clicked, this, &KTCMSearchRuleDlgController::saveRule);
    connect(m_cancelButton, &QPushButton::clicked, this, &KTCMSearchRuleDlgController::cancelDlg);
    connect(m_searchButton, &QPushButton::clicked, this, &KTCMSearchRuleDlgController::runSearch);
    connect(m_ruleViewLayouter, &KTCMRuleViewLayouter::buttonStateChanged, this,
            &KTCMSearchRuleDlgController::setButtonState);
}

void KTCMSearchRuleDlgController::beginSheet(int searchType, const std::optional<KTCMPredicate> &ruleSet, int docYear,
                                             std::function<void(KTCMSearchRuleDlgController *, int)> didEnd)
{
    m_didEnd = std::move(didEnd);
    m_buttonViewType = searchType;
    // A docYear of 0 means the current year by the Tokyo calendar.
    m_DocYear = docYear != 0 ? docYear
                             : vp::Clock::now().toTimeZone(QTimeZone(QByteArrayLiteral("Asia/Tokyo"))).date().year();
    if (ruleSet) {
        m_Predicate = *ruleSet;
    } else if (auto last = KTCMSearchMgr::sharedKTCMSearchMgr().getUserDefault(KTCMSearchMgr::Sender::General)) {
        m_Predicate = *last;
    }
    // The parser is given the address of m_Predicate, so the rule set is copied in first; end()
    // closes this edit with endEditing.
    m_PredicateParser.beginEditing(&m_Predicate);
    switchButtonView();
    // The year and the chooser are handed on before any row is made, so they are in place when the
    // layouter builds its rows.
    m_ItemDlgController->setDocYear(m_DocYear);
    m_ruleViewLayouter->setDocYear(m_DocYear);
    m_ruleViewLayouter->setItemDlgController(m_ItemDlgController);
    qsizetype n = m_Predicate.getPredicateUnitCount();
    // A single unit counts only if its search key type is not 0. One unit of type 0 makes n 0 and
    // gives the same blank row as a rule set without units; with two or more units the count
    // stands as it is.
    if (n == 1)
        n = m_Predicate.getPredicateUnitAtIndex(0)->getSearchKeyType();
    if (n == 0 || m_ruleViewLayouter->restoreLayout(m_Predicate) < 0)
        m_ruleViewLayouter->initLayout();
    // Comes after switchButtonView, which sets the save button by purpose alone; the signal sent
    // from here also takes the rows into account.
    m_ruleViewLayouter->checkUseView(true);
    open();
}

void KTCMSearchRuleDlgController::setSearchType(int type)
{
    if (type == m_buttonViewType)
        return;
    m_buttonViewType = type;
    switchButtonView();
}

void KTCMSearchRuleDlgController::switchButtonView()
{
    // Purposes 1 and 2 get the copy title, 0 and 3 the search title.
    const bool copy = m_buttonViewType == NewSmartGroup || m_buttonViewType == EditSmartGroup;
    m_searchButton->setText(vp::localizedString(copy ? QStringLiteral("SearchDialog_CopyButtonTitle")
                                                     : QStringLiteral("SearchDialog_SearchButtonTitle")));
    // Saving keeps the rules (a search as a smart group, a smart group's own
    // rules); while a smart group is being made there is nothing to save yet.
    m_saveButton->setEnabled(m_buttonViewType != NewSmartGroup);
}

void KTCMSearchRuleDlgController::setButtonState(bool anyRowInUse)
{
    // A new smart group keeps saving off even when rows are in use; the other purposes follow the
    // rows.
    m_saveButton->setEnabled(m_buttonViewType == NewSmartGroup ? false : anyRowInUse);
    m_searchButton->setEnabled(anyRowInUse);
    m_clearButton->setEnabled(true);
}

void KTCMSearchRuleDlgController::end(int code)
{
    // Rows are written while the parser's edit is still open, and a cancel leaves m_Predicate as
    // it was loaded.
    if (code != Cancelled)
        m_ruleViewLayouter->setParam2PredicateFromBaseViews(m_Predicate);
    m_PredicateParser.endEditing();
    // QDialog sends accepted for code 1 and rejected for code 0, but for code 2 only finished, so
    // the handler is the way to learn of a save.
    done(code);
    if (m_didEnd) {
        // Moved into a local first: the handler may call beginSheet again, which assigns m_didEnd
        // and would otherwise replace the function while it runs.
        auto didEnd = std::move(m_didEnd);
        didEnd(this, code);
    }
}

void KTCMSearchRuleDlgController::runSearch()
{
    end(RunSearch);
}

void KTCMSearchRuleDlgController::saveRule()
{
    end(SaveRule);
}

void KTCMSearchRuleDlgController::cancelDlg()
{
    // Esc arrives here too, through the reject override.
    end(Cancelled);
}

void KTCMSearchRuleDlgController::removeAllRule()
{
    m_ruleViewLayouter->removeAllRule();
    setButtonState(true);
}
