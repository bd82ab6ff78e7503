// The magnifier menu of the window's search field: four search options (which
// fields the text is searched in) and two switches (exact matching, company
// titles as written). The field's placeholder names the chosen option.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>

class QLineEdit;

class KTCMSearchOptionMenuController : public QObject {
    Q_OBJECT
public:
    enum Tag { FirstOptionTag = 2001, LastOptionTag = 2004, CaseSensitiveTag = 2007, CompanyCaseSensitiveTag = 2008 };

    explicit KTCMSearchOptionMenuController(QObject *parent = nullptr);
    ~KTCMSearchOptionMenuController() override;

    // Puts the menu behind the field's magnifier and writes the placeholder.
    void setSearchField(QLineEdit *field);
    QMenu *menuTemplate() const { return m_menu; }
    // The menu entry with a tag (its "tag" property).
    QAction *actionWithTag(int tag) const;

    int searchOption() const { return m_option; }
    void setSearchOption(int option);
    bool isCaseSensitive() const { return m_caseSensitive; }
    void setIsCaseSensitive(bool on) { m_caseSensitive = on; }
    bool isCompanyCaseSensitive() const { return m_companyCaseSensitive; }
    void setIsCompanyCaseSensitive(bool on) { m_companyCaseSensitive = on; }
    void updatePlaceholderString();

private:
    void validateMenu();

    QMenu *m_menu;
    QPointer<QLineEdit> m_field;
    int m_option = 0;
    bool m_caseSensitive = false;
    bool m_companyCaseSensitive = false;
};
