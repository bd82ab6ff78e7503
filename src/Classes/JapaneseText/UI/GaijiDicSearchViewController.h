// Pairs one search view of the rare-kanji panel with its dictionary reader,
// and fills the view's pop-up menu of keys (stroke counts) from the reader.
#pragma once

#include "Classes/JapaneseText/GaijiDicParser.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QComboBox;
class QWidget;

class GaijiDicSearchViewController : public QObject {
    Q_OBJECT
public:
    // The controller owns the reader.
    GaijiDicSearchViewController(QWidget *view, std::unique_ptr<GaijiDicParser> parser, QWidget *resultView,
                                 QComboBox *selectButton = nullptr, QObject *parent = nullptr);
    ~GaijiDicSearchViewController() override;

    // Loads the dictionary when nothing is loaded yet and fills the pop-up;
    // answers the reader's count.
    int loadDic(long long dicNo);
    // Replaces the pop-up's items by the reader's key list.
    void initSearch(long long dicNo);
    QString findData(const QString &key) const;
    void setHidden(bool hidden);
    // The search itself is driven by the panel.
    bool search() { return true; }

    void setView(QWidget *view);
    QWidget *view() const;
    void setDicParser(std::unique_ptr<GaijiDicParser> parser) { m_GaijiDic = std::move(parser); }
    GaijiDicParser *dicParser() const { return m_GaijiDic.get(); }
    QWidget *resultView() const;
    QComboBox *subSelect() const;

private:
    QPointer<QWidget> m_View;
    std::unique_ptr<GaijiDicParser> m_GaijiDic;
    QPointer<QWidget> m_resultView;
    QPointer<QComboBox> m_subSelect;
};
