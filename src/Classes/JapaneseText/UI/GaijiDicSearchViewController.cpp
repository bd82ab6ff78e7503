// Search-view controller of the rare-kanji panel.
#include "Classes/JapaneseText/UI/GaijiDicSearchViewController.h"

#include <QComboBox>
#include <QWidget>

// Ties a dictionary reader, which it owns, to widgets it only watches: they are held in QPointers,
// which become null when a widget is destroyed, so setHidden and initSearch test them before use.
// loadDic loads on demand and then fills the menu from the reader's keys, and findData passes the
// query on to the reader.
GaijiDicSearchViewController::GaijiDicSearchViewController(QWidget *view, std::unique_ptr<GaijiDicParser> parser,
                                                           QWidget *resultView, QComboBox *selectButton,
                                                           QObject *parent)
    : QObject(parent), m_View(view), m_GaijiDic(std::move(parser)), m_resultView(resultView),
      m_subSelect(selectButton)
{
}

GaijiDicSearchViewController::~GaijiDicSearchViewController() = default;

int GaijiDicSearchViewController::loadDic(long long dicNo)
{
    if (!m_GaijiDic)
        return 0;
    // Once the reader is loaded, a different dicNo changes nothing here; while isLoaded() stays
    // false, each call tries again.
    if (!m_GaijiDic->isLoaded()) {
        m_GaijiDic->loadDic(dicNo);
        initSearch(dicNo);
    }
    return m_GaijiDic->count();
}

void GaijiDicSearchViewController::initSearch(long long)
{
    if (!m_subSelect || !m_GaijiDic)
        return;
    // addItems appends, so without clearing a second call would list the keys twice.
    m_subSelect->clear();
    m_subSelect->addItems(m_GaijiDic->keyArray());
}

QString GaijiDicSearchViewController::findData(const QString &key) const
{
    return m_GaijiDic ? m_GaijiDic->findData(key) : QStringLiteral("");
}

void GaijiDicSearchViewController::setHidden(bool hidden)
{
    if (m_View)
        m_View->setHidden(hidden);
}

void GaijiDicSearchViewController::setView(QWidget *view)
{
    m_View = view;
}

QWidget *GaijiDicSearchViewController::view() const
{
    return m_View.data();
}

QWidget *GaijiDicSearchViewController::resultView() const
{
    return m_resultView.data();
}

QComboBox *GaijiDicSearchViewController::subSelect() const
{
    return m_subSelect.data();
}
