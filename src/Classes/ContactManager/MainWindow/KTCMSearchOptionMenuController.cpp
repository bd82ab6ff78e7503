// The menu's actions are checkable, tagged with their option; choosing one
// stores the option and renames the field's placeholder; validating the menu
// checks the chosen option and the two switches as they are set.

#include "KTCMSearchOptionMenuController.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QLineEdit>
#include <QStyle>

namespace {

// The constructor writes tags under this property name and actionWithTag() reads them back, so
// both go through the one constant.
const char *TagProperty = "tag";

} // namespace

KTCMSearchOptionMenuController::KTCMSearchOptionMenuController(QObject *parent)
    : QObject(parent), m_menu(new QMenu)
{
    m_menu->setObjectName(QStringLiteral("KTCMSearchOptionMenu"));
    // A QActionGroup is exclusive by default, so checking one search option clears the other
    // three. The two switches added further down stay out of it and can be on together.
    auto *options = new QActionGroup(m_menu);
    const char *titles[] = {"名前・よみ・会社名で検索", "名前とよみで検索", "会社・部署・役職で検索", "メモ・趣味で検索"};
    for (int i = 0; i < 4; ++i) {
        QAction *a = m_menu->addAction(QString::fromUtf8(titles[i]));
        // Tags are the option's index plus 2001: the third title has index 2 and tag 2003.
        // setSearchOption() takes the bare index, actionWithTag() the tag.
        a->setProperty(TagProperty, FirstOptionTag + i);
        a->setCheckable(true);
        options->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { setSearchOption(i); });
    }
    m_menu->addSeparator();
    QAction *exact = m_menu->addAction(QStringLiteral("完全一致"));
    exact->setProperty(TagProperty, int(CaseSensitiveTag));
    exact->setCheckable(true);
    // Only the flag is changed here. The check mark is set again from the flag by validateMenu()
    // when the menu next opens, so a change through setIsCaseSensitive() shows up as well.
    connect(exact, &QAction::triggered, this, [this] { m_caseSensitive = !m_caseSensitive; });
    QAction *company = m_menu->addAction(QStringLiteral("法人格を区別"));
    company->setProperty(TagProperty, int(CompanyCaseSensitiveTag));
    company->setCheckable(true);
    connect(company, &QAction::triggered, this, [this] { m_companyCaseSensitive = !m_companyCaseSensitive; });
    // The entries show the controller's state each time the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, &KTCMSearchOptionMenuController::validateMenu);
}

KTCMSearchOptionMenuController::~KTCMSearchOptionMenuController()
{
    // A QMenu cannot be the child of a plain QObject, so it has no parent to delete it. Its
    // actions and the option group are its children and go with it.
    delete m_menu;
}

QAction *KTCMSearchOptionMenuController::actionWithTag(int tag) const
{
    // A separator has no tag property and reads as 0, which matches no value of the Tag enum.
    for (QAction *a : m_menu->actions())
        if (a->property(TagProperty).toInt() == tag)
            return a;
    return nullptr;
}

void KTCMSearchOptionMenuController::setSearchField(QLineEdit *field)
{
    m_field = field;
    if (field) {
        QAction *magnifier = field->addAction(field->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                              QLineEdit::LeadingPosition);
        magnifier->setObjectName(QStringLiteral("SearchOptionMenuButton"));
        magnifier->setMenu(m_menu);
        // The action belongs to the field, so this connection ends with it and the captured
        // pointer is not used after the field is gone.
        connect(magnifier, &QAction::triggered, this, [this, field] {
            m_menu->popup(field->mapToGlobal(QPoint(0, field->height())));
        });
    }
    updatePlaceholderString();
}

void KTCMSearchOptionMenuController::setSearchOption(int option)
{
    // Valid options are 0 to 3 (2004 - 2001). Any other value leaves the current option and
    // placeholder as they are.
    if (option < 0 || option > LastOptionTag - FirstOptionTag)
        return;
    m_option = option;
    updatePlaceholderString();
}

void KTCMSearchOptionMenuController::updatePlaceholderString()
{
    if (QAction *a = actionWithTag(FirstOptionTag + m_option); a && m_field)
        m_field->setPlaceholderText(a->text());
}

void KTCMSearchOptionMenuController::validateMenu()
{
    // With m_option 2 the entry tagged 2003 is checked and 2001, 2002 and 2004 are cleared.
    for (int tag = FirstOptionTag; tag <= LastOptionTag; ++tag)
        if (QAction *a = actionWithTag(tag))
            a->setChecked(tag - FirstOptionTag == m_option);
    if (QAction *a = actionWithTag(CaseSensitiveTag))
        a->setChecked(m_caseSensitive);
    if (QAction *a = actionWithTag(CompanyCaseSensitiveTag))
        a->setChecked(m_companyCaseSensitive);
}
