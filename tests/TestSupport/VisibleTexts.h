// The texts a user sees in a window: titles, labels, buttons, pop-up items,
// placeholders, tab and column titles, menus and their items, tooltips. And
// the check that none of them is a raw key (a camelCase identifier, a dotted
// key, a command selector), Latin-only text where Japanese belongs, or
// mojibake. Genuine Latin texts (format names, units, font names) are
// allowed.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QWidget>

#include <functional>

namespace visible_texts {

struct Text {
    QString where; // the widget's class and object name
    QString text;
};

inline QString nameOf(const QObject *o)
{
    return QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('#') + o->objectName();
}

inline void addText(QList<Text> &out, const QObject *o, const QString &text)
{
    if (!text.trimmed().isEmpty())
        out.append({nameOf(o), text});
}

inline void collectMenu(QList<Text> &out, const QMenu *menu, int depth = 0)
{
    if (depth > 4)
        return;
    addText(out, menu, menu->title());
    for (QAction *a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        addText(out, menu, QString(a->text()).remove(QLatin1Char('&')));
        if (menu->toolTipsVisible() && a->toolTip() != a->text())
            addText(out, menu, a->toolTip());
        if (a->menu())
            collectMenu(out, a->menu(), depth + 1);
    }
}

// Every text a user can see in the window and its visible widgets.
inline QList<Text> collect(QWidget *window)
{
    QList<Text> out;
    addText(out, window, window->windowTitle());
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(window) && w != window)
            continue;
        if (qobject_cast<QMenu *>(w))
            continue; // menus are walked from their bar
        if (!w->toolTip().isEmpty())
            addText(out, w, w->toolTip());
        if (auto *l = qobject_cast<QLabel *>(w))
            addText(out, w, l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())
                                ? QString(l->text()).remove(QRegularExpression(QStringLiteral("<[^>]*>")))
                                : l->text());
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            addText(out, w, QString(b->text()).remove(QLatin1Char('&')));
        else if (auto *c = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < c->count(); ++i)
                addText(out, w, c->itemText(i));
        } else if (auto *e = qobject_cast<QLineEdit *>(w))
            addText(out, w, e->placeholderText());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            addText(out, w, g->title());
        else if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                addText(out, w, t->tabText(i));
        } else if (auto *h = qobject_cast<QHeaderView *>(w)) {
            if (h->model() && h->orientation() == Qt::Horizontal)
                for (int s = 0; s < h->count(); ++s)
                    if (!h->isSectionHidden(s))
                        addText(out, w, h->model()->headerData(s, Qt::Horizontal).toString());
        } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            for (QAction *a : bar->actions())
                if (a->isVisible() && a->menu())
                    collectMenu(out, a->menu());
        } else if (auto *tb = qobject_cast<QToolBar *>(w)) {
            for (QAction *a : tb->actions())
                if (a->isVisible() && !a->isSeparator()) {
                    addText(out, w, QString(a->text()).remove(QLatin1Char('&')));
                    addText(out, w, a->toolTip());
                }
        }
    }
    return out;
}

// Why a text may not stand where a user looks, or empty when it may.
inline QString fault(const QString &text)
{
    static const QRegularExpression camel(QStringLiteral("^[a-z]+[A-Z][A-Za-z0-9]*$"));
    static const QRegularExpression dotted(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z0-9_]+)+$"));
    static const QRegularExpression selector(QStringLiteral("^[a-z][A-Za-z0-9]*:$"));
    static const QRegularExpression mojibake(QStringLiteral("[\\x{FFFD}\\x{0080}-\\x{009F}]|â€|Ã.|ã[\\x{0080}-\\x{00BF}]"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression japanese(QStringLiteral("[\\p{Han}\\p{Hiragana}\\p{Katakana}\\x{3000}-\\x{303F}\\x{FF01}-\\x{FF60}]"));
    // Names and units that are Latin in Japanese too.
    static const QSet<QString> genuine = {
        QStringLiteral("OK"), QStringLiteral("PDF"), QStringLiteral("CSV"), QStringLiteral("vCard"),
        QStringLiteral("XML"), QStringLiteral("JPEG"), QStringLiteral("VarnoPellik"), QStringLiteral("URL"),
        QStringLiteral("FAX"), QStringLiteral("Fax"), QStringLiteral("fax"), QStringLiteral("E-mail"),
        QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("pt"), QStringLiteral("px"), QStringLiteral("inch"),
        QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("O"), QStringLiteral("AB"), QStringLiteral("ID"),
        QStringLiteral("Shift_JIS"), QStringLiteral("UTF-8"), QStringLiteral("UTF-16"), QStringLiteral("EUC-JP"),
        QStringLiteral("ISO-2022-JP"), QStringLiteral("Unicode"), QStringLiteral("ASCII"),
        QStringLiteral("ContactXML"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("W"),
        QStringLiteral("H"), QStringLiteral("LF"), QStringLiteral("CR"), QStringLiteral("CR+LF"),
    };
    const QString t = text.trimmed();
    if (mojibake.match(t).hasMatch())
        return QStringLiteral("mojibake");
    if (genuine.contains(t))
        return {};
    if (camel.match(t).hasMatch() || dotted.match(t).hasMatch() || selector.match(t).hasMatch())
        return QStringLiteral("raw key");
    if (!latin.match(t).hasMatch() || japanese.match(t).hasMatch())
        return {};
    // Latin only: every word must be a genuine one (or a font's name or one
    // of its faces: "Regular", "Bold", as the font files name them).
    static const QSet<QString> families = [] {
        QSet<QString> names;
        for (const QString &family : QFontDatabase::families()) {
            names.insert(family);
            for (const QString &style : QFontDatabase::styles(family))
                names.insert(style);
        }
        return names;
    }();
    if (genuine.contains(t) || families.contains(t))
        return {};
    static const QRegularExpression words(QStringLiteral("[A-Za-z][A-Za-z0-9_\\-]*"));
    for (auto it = words.globalMatch(t); it.hasNext();) {
        const QString w = it.next().captured();
        static const QRegularExpression paper(QStringLiteral("^[ABC][0-9]+$")); // A4, B5
        if (!genuine.contains(w) && !families.contains(w) && !paper.match(w).hasMatch())
            return QStringLiteral("Latin only");
    }
    return {};
}

// The faulty texts of a window, one line each ("where: text (why)").
inline QStringList faults(QWidget *window, const std::function<bool(const Text &)> &skip = {})
{
    QStringList out;
    for (const Text &t : collect(window)) {
        if (skip && skip(t))
            continue;
        if (const QString why = fault(t.text); !why.isEmpty())
            out << QStringLiteral("%1: 「%2」 (%3)").arg(t.where, t.text, why);
    }
    out.removeDuplicates();
    return out;
}

} // namespace visible_texts
