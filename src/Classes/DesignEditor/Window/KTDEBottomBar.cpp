// The bottom bar's widgets and their filling.
#include "Classes/DesignEditor/Window/KTDEBottomBar.h"

#include "Platform/Foundation/Bundle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

KTDEBottomBar::KTDEBottomBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KTDEBottomBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    m_books = new QComboBox(this);
    m_books->setObjectName(QStringLiteral("addressBookPopUp"));
    m_books->setMinimumContentsLength(16);
    layout->addWidget(m_books);
    connect(m_books, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        if (i >= 0 && i < m_sources.size() && m_sources.at(i))
            emit addressBookChosen(m_sources.at(i));
    });
    layout->addStretch(1);
    const char *arrows[4] = {"⏮", "◀", "▶", "⏭"};
    for (int i = 0; i < 4; ++i) {
        m_move[i] = new QToolButton(this);
        m_move[i]->setText(QString::fromUtf8(arrows[i]));
        connect(m_move[i], &QToolButton::clicked, this, [this, i] { emit moveRecord(i); });
        layout->addWidget(m_move[i]);
        if (i == 1) {
            m_counter = new QLabel(this);
            m_counter->setObjectName(QStringLiteral("counter"));
            layout->addWidget(m_counter);
        }
    }
}

void KTDEBottomBar::update(const QList<KTDEContactListSource *> &sources, const KTDEContactListAccessor &bound)
{
    const QSignalBlocker block(m_books);
    m_books->clear();
    m_sources.clear();
    for (KTDEContactListSource *s : sources) {
        m_sources.append(s);
        m_books->addItem(s->displayName());
        if (s == bound.source())
            m_books->setCurrentIndex(m_books->count() - 1);
    }
    if (!bound.hasContactList())
        m_books->setCurrentIndex(-1);
    m_books->setEnabled(!sources.isEmpty());
    const int n = int(bound.arrangedObjects().size());
    m_counter->setText(bound.hasContactList() ? QStringLiteral("%1 / %2").arg(bound.displayingContactIndex()).arg(n)
                                              : QString());
    const KTDEContactListAccessor::MoveButtonState state = bound.moveButtonState();
    for (int i = 0; i < 4; ++i)
        m_move[i]->setEnabled(state.enabled && state.segments[i]);
}
