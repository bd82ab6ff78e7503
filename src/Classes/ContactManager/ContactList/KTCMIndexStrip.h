// The section index strip beside the list: one button per index letter of
// the sections shown, in strip order; a click asks the list to scroll the
// first section of that letter to the top.
#pragma once

#include <QStringList>
#include <QWidget>

class QVBoxLayout;

class KTCMIndexStrip : public QWidget {
    Q_OBJECT
public:
    explicit KTCMIndexStrip(QWidget *parent = nullptr);
    // The index letters of the sections, in list order (repeats allowed).
    void updateSections(const QStringList &indexLetters);
    QStringList titles() const { return m_titles; }

signals:
    void indexChosen(const QString &letter);

private:
    QVBoxLayout *m_layout;
    QStringList m_titles;
};
