// The character palette.
#include "Platform/UI/CharacterPalette.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vp {

namespace {

// The assigned, printable characters of the code point ranges.
QStringList range(std::initializer_list<std::pair<char32_t, char32_t>> ranges)
{
    QStringList out;
    // Both ends of a pair belong to the range: {0x2776, 0x2793} visits 30 code points.
    for (const auto &[first, last] : ranges)
        for (char32_t c = first; c <= last; ++c) {
            const QChar::Category k = QChar::category(c);
            if (k == QChar::Other_NotAssigned || k == QChar::Other_Control || k == QChar::Other_Format
                || k == QChar::Other_Surrogate || k == QChar::Other_PrivateUse || k == QChar::Separator_Space)
                continue;
            // Entries are strings because a code point above 0xFFFF takes two QChars: 0x1F300 is
            // stored as the surrogate pair D83C DF00.
            out.append(QString::fromUcs4(&c, 1));
        }
    return out;
}

QStringList listed(const char *characters)
{
    const QString text = QString::fromUtf8(characters);
    QStringList out;
    // Walking UCS-4 rather than QChars keeps a character outside the basic plane whole. Order and
    // duplicates stay as written.
    for (const uint c : text.toUcs4()) {
        const char32_t code = c;
        out.append(QString::fromUcs4(&code, 1));
    }
    return out;
}

} // namespace

const QList<CharacterPalette::Category> &CharacterPalette::categories()
{
    // Built on the first call and then shared. The order here fixes both the tab order and the
    // index that list() takes.
    static const QList<Category> list = {
        {QStringLiteral("記号"), listed("、。，．・：；？！゛゜´｀¨＾￣＿ヽヾゝゞ〃仝々〆〇ー―‐／＼～∥｜…‥‘’“”（）〔〕［］｛｝〈〉《》「」『』【】"
                                        "＋－±×÷＝≠＜＞≦≧∞∴♂♀°′″℃￥＄￠￡％＃＆＊＠§☆★○●◎◇◆□■△▲▽▼※〒〓♪♭♯†‡¶◯")},
        {QStringLiteral("矢印"), range({{0x2190, 0x21FF}, {0x27F0, 0x27FF}})},
        {QStringLiteral("囲み文字"), range({{0x2460, 0x24FF}, {0x3220, 0x32FF}, {0x2776, 0x2793}})},
        {QStringLiteral("単位"), range({{0x3300, 0x33FF}, {0x2100, 0x214F}})},
        {QStringLiteral("図形"), range({{0x25A0, 0x25FF}, {0x2600, 0x26FF}, {0x2700, 0x27BF}})},
        {QStringLiteral("絵文字"), range({{0x1F300, 0x1F5FF}, {0x1F600, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}})},
    };
    return list;
}

CharacterPalette *CharacterPalette::shared()
{
    // The QPointer turns null if the palette is ever deleted, so the next call makes a new one
    // instead of returning a dangling pointer.
    static QPointer<CharacterPalette> palette;
    if (!palette)
        palette = new CharacterPalette();
    return palette;
}

CharacterPalette::CharacterPalette(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("characterPalette"));
    setWindowTitle(QStringLiteral("記号と絵文字"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    // The tab widget and each list refuse focus as well as the window, since a click on a child
    // that took it could move the focus within the palette.
    m_tabs->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_tabs);
    QFont big = font();
    big.setPointSizeF(font().pointSizeF() * 1.6);
    for (const Category &c : categories()) {
        auto *list = new QListWidget(m_tabs);
        list->setViewMode(QListView::IconMode);
        list->setResizeMode(QListView::Adjust);
        // The view measures one item and reuses its size, which keeps layout quick for lists of
        // hundreds of characters.
        list->setUniformItemSizes(true);
        list->setMovement(QListView::Static);
        list->setFocusPolicy(Qt::NoFocus);
        list->setFont(big);
        list->addItems(c.characters);
        for (int r = 0; r < list->count(); ++r)
            list->item(r)->setTextAlignment(Qt::AlignCenter);
        // One click chooses, as on a keyboard's key.
        connect(list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { chooseCharacter(item->text()); });
        m_tabs->addTab(list, c.title);
        // Appended in step with the tabs, so that list(n) is the page of tab n.
        m_lists.append(list);
    }
    resize(420, 320);
}

QListWidget *CharacterPalette::list(int category) const
{
    // value() gives null for an index out of range.
    return m_lists.value(category);
}

bool CharacterPalette::insertText(QWidget *window, const QString &text)
{
    // A window remembers its focus widget even while it is inactive, so this finds the field
    // without activating the window.
    QWidget *focus = window ? window->focusWidget() : nullptr;
    if (text.isEmpty() || !focus || !focus->isEnabled())
        return false;
    QInputMethodEvent commit;
    commit.setCommitString(text);
    // sendEvent delivers before it returns, so the event can live on the stack.
    QApplication::sendEvent(focus, &commit);
    return true;
}

void CharacterPalette::showForWindow(QWidget *window)
{
    // Any widget inside a window stands for its top-level window. Null or the palette itself
    // clears the target, and choosing then inserts nothing.
    m_target = window && window != this ? window->window() : nullptr;
    show();
    raise();
}

bool CharacterPalette::chooseCharacter(const QString &character)
{
    // A target window destroyed meanwhile reads as null here, and insertText returns false.
    return insertText(m_target, character);
}

} // namespace vp
