/*
 * Shows the keywords as a grid of toggle buttons of which at most one is on, and tells the
 * delegate when the user changes the choice. The choice is not stored apart: selectedKeyword reads
 * it from the buttons' checked states. A new keyword list replaces the buttons and lays them out
 * again, which also fixes the size of the scroll area. Each click settles the buttons and the
 * clear button first and calls the delegate last, so the delegate sees the finished state.
 */
#include "KTKeywordListViewController.h"

#include "KTKeywordButton.h"
#include "Platform/Foundation/Bundle.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The room the popover gives the list: four buttons a row, and at most eight
// rows before the list scrolls.
constexpr int kListWidth = 480;
constexpr int kVisibleRows = 8;

} // namespace

KTKeywordListViewController::KTKeywordListViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KTKeywordListView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_keywordListScrollView = new QScrollArea(this);
    m_keywordListScrollView->setObjectName(QStringLiteral("keywordListScrollView"));
    // The document view keeps the size layoutButtons gives it; a resizable one would be stretched
    // to the scroll area.
    m_keywordListScrollView->setWidgetResizable(false);
    m_keywordListScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_keywordListScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_keywordListScrollView->setFrameShape(QFrame::NoFrame);
    m_documentView = new QWidget;
    m_documentView->setObjectName(QStringLiteral("keywordListDocumentView"));
    m_keywordListScrollView->setWidget(m_documentView);
    layout->addWidget(m_keywordListScrollView, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    m_clearButton = new QPushButton(vp::localizedString(QStringLiteral("KTKeywordListClear")), this);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    m_clearButton->setFocusPolicy(Qt::NoFocus);
    connect(m_clearButton, &QPushButton::clicked, this, &KTKeywordListViewController::clearButtonAction);
    bottom->addWidget(m_clearButton);
    layout->addLayout(bottom);
    // Must come before layoutButtons, which reads the width from the document view and derives the
    // columns from it.
    m_documentView->resize(kListWidth, 0);
    layoutButtons();
    updateClearButtonEnabled();
}

void KTKeywordListViewController::setKeywordList(const QStringList &keywords)
{
    m_keywordList = keywords;
    // The order is QString's plain comparison by character code, not by locale: "Zoo" comes before
    // "apple". Equal keywords are kept and get a button each.
    std::sort(m_keywordList.begin(), m_keywordList.end());
    initView();
}

void KTKeywordListViewController::initView()
{
    for (KTKeywordButton *button : m_keywordButtons)
        delete button;
    m_keywordButtons.clear();
    for (const QString &keyword : m_keywordList) {
        KTKeywordButton *button = KTKeywordButton::initWithTitleTargetAction(
            keyword, m_documentView, [this](KTKeywordButton *sender) { keywordButtonAction(sender); });
        // A child added to a parent that is already on screen stays hidden until it is shown.
        button->show();
        m_keywordButtons.push_back(button);
    }
    layoutButtons();
}

void KTKeywordListViewController::layoutButtons()
{
    const int width = m_documentView->width();
    const int buttonWidth = width / kColumns;
    // The buttons fill the grid row by row. With four columns in a width of 480, button 5 goes to
    // column 1 of row 1, at x 120.
    for (size_t n = 0; n < m_keywordButtons.size(); ++n)
        m_keywordButtons[n]->setGeometry(int(n % kColumns) * width / kColumns, int(n / kColumns) * kRowHeight,
                                         buttonWidth, kRowHeight);
    // The height of the rows; none without keywords.
    const int rows = int((m_keywordButtons.size() + kColumns - 1) / kColumns);
    // The row count is rounded up: nine keywords in four columns make three rows, the last with a
    // single button.
    m_documentView->resize(width, rows * kRowHeight);
    // The popover is as high as the rows, up to kVisibleRows; beyond that
    // the list scrolls.
    const int scrollBar = m_keywordListScrollView->verticalScrollBar()->sizeHint().width();
    // The scroll bar's width is added whether or not it shows, so it does not cover the last
    // column. An empty list still takes the height of one row, and twelve rows take the height of
    // eight.
    m_keywordListScrollView->setFixedSize(width + scrollBar, std::clamp(rows, 1, kVisibleRows) * kRowHeight);
}

QString KTKeywordListViewController::selectedKeyword() const
{
    for (const KTKeywordButton *button : m_keywordButtons)
        if (button->isChecked())
            return button->text();
    return QString();
}

// Clears the choice without telling the delegate, unlike clearButtonAction, so a caller has to
// update its own filter.
void KTKeywordListViewController::clearSelected()
{
    for (KTKeywordButton *button : m_keywordButtons)
        button->setChecked(false);
    updateClearButtonEnabled();
}

void KTKeywordListViewController::updateClearButtonEnabled()
{
    m_clearButton->setEnabled(!selectedKeyword().isEmpty());
}

void KTKeywordListViewController::keywordButtonAction(KTKeywordButton *sender)
{
    // The click has toggled the sender already: it alone keeps that state.
    const bool state = sender->isChecked();
    for (KTKeywordButton *button : m_keywordButtons)
        button->setChecked(false);
    // Clicking the chosen keyword again arrives here with state false, so no button stays on and
    // the delegate gets an empty string. setChecked does not emit clicked, so these changes do not
    // call this method again.
    sender->setChecked(state);
    updateClearButtonEnabled();
    if (m_delegate)
        m_delegate->keywordListView_didChangedKeyword(this, selectedKeyword());
}

void KTKeywordListViewController::clearButtonAction()
{
    for (KTKeywordButton *button : m_keywordButtons)
        button->setChecked(false);
    updateClearButtonEnabled();
    // The empty string means that no keyword is chosen, the same as when a keyword is clicked off.
    if (m_delegate)
        m_delegate->keywordListView_didChangedKeyword(this, QString());
}
