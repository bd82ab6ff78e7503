// The clip-art browser's search field: typing lists the items whose title
// or a keyword begins with the text, across all categories, and offers the
// titles and keywords that complete it; emptying or cancelling the search
// returns to the tree node selected before.
#pragma once

#include <QStringList>

class KTNewIBWindowController;
class QCompleter;
class QLineEdit;
class QStringListModel;

class KTIBSearch {
public:
    // The field is a child of window.
    explicit KTIBSearch(KTNewIBWindowController &window);

    QLineEdit *imageSearchField() const { return m_imageSearchField; }
    QStringList completeList() const { return m_completeList; }
    // A completion chosen is filtering again (the list does not open again).
    bool completePosting() const { return m_completePosting; }

    void controlTextDidChange(const QString &text);
    void filteringForSearchString(const QString &text);
    void setupCompleteList(const QString &text);
    void cancelButtonAction();
    // Empties the field for a tree node chosen, which is no cancelled search.
    void clearWithoutCancelling();

private:
    KTNewIBWindowController &m_window;
    QLineEdit *m_imageSearchField;
    QCompleter *m_completer;
    QStringListModel *m_completionModel;
    QStringList m_completeList;
    bool m_completePosting = false;
    bool m_selectingCategory = false;
};
