// The section index strip.
#include "KTCMIndexStrip.h"

#include "KTCMListMetrics.h"
#include "KTCMSectioningUtil.h"

#include "Classes/JapaneseText/KTTextConversion.h"

#include <QToolButton>
#include <QVBoxLayout>

// Keeps a column of letter buttons in step with the sections of a list. updateSections filters the
// fixed strip order by the letters it is given, compares the result with the titles kept from last
// time, and rebuilds the buttons only when they differ. Each button emits indexChosen with its own
// letter.
KTCMIndexStrip::KTCMIndexStrip(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(2, 0, 2, 0);
    m_layout->setSpacing(KTCMListMetrics::indexCellHeight - KTCMListMetrics::indexButtonSize);
    // This stretch must stay the last layout item: the rebuild inserts buttons before it and
    // clears down to it.
    m_layout->addStretch();
    setFixedWidth(KTCMListMetrics::indexCellWidth);
}

void KTCMIndexStrip::updateSections(const QStringList &indexLetters)
{
    // The letters in strip order, each once; "＃" last.
    QStringList titles;
    for (const QString &group : KTCMSectioningUtil::indexBarItemCharsArray()) {
        const QString letter = group.left(1);
        if (indexLetters.contains(letter))
            titles << letter;
    }
    if (indexLetters.contains(u"＃"_qs))
        titles << u"＃"_qs;
    if (titles == m_titles)
        return;
    m_titles = titles;
    // Stops at one item so that the trailing stretch survives and buttons stay packed at the top.
    while (m_layout->count() > 1) {
        QLayoutItem *item = m_layout->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < titles.size(); ++i) {
        auto *b = new QToolButton(this);
        b->setText(KTTextConversion::ktZenkakuValue(titles[i]));
        b->setFixedSize(KTCMListMetrics::indexButtonSize, KTCMListMetrics::indexButtonSize);
        b->setAutoRaise(true);
        b->setObjectName(titles[i]);
        const QString letter = titles[i];
        connect(b, &QToolButton::clicked, this, [this, letter] { emit indexChosen(letter); });
        m_layout->insertWidget(i, b);
    }
}
