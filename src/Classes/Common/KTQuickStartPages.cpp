/*
 * Builds the wizard's pages in code and leaves the controls in public pointers for the wizard to
 * connect. The pages enter the stack in the order start, address, completion, which gives them the
 * indexes 0, 1 and 2. Widgets belong to the window through their parents, while the two button
 * groups belong to groupOwner. All pointers are null until setupUi has run, and it is meant to run
 * once per window, since another call would overwrite them.
 */
#include "KTQuickStartPages.h"

#include "Classes/ContactManager/MainWindow/KTCMContactsSync.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

void KTQuickStartPages::setupUi(QWidget *window, QObject *groupOwner)
{
    auto *layout = new QVBoxLayout(window);
    pages = new QStackedWidget(window);
    layout->addWidget(pages);

    // Start page.
    auto *start = new QWidget;
    auto *sl = new QVBoxLayout(start);
    sl->addWidget(new QLabel(QStringLiteral("VarnoPellik へようこそ。差出人と最初の住所録を設定します。"), start));
    auto *startButtons = new QHBoxLayout;
    startSkip = new QPushButton(QStringLiteral("設定をとばす"), start);
    startNext = new QPushButton(QStringLiteral("次へ"), start);
    startNext->setObjectName(QStringLiteral("startNext"));
    startSkip->setObjectName(QStringLiteral("startSkip"));
    startButtons->addWidget(startSkip);
    startButtons->addStretch();
    startButtons->addWidget(startNext);
    sl->addLayout(startButtons);
    // The page was made without a parent; the stack takes ownership of it here, as it does of the
    // other two below.
    pages->addWidget(start);

    // Address page.
    auto *address = new QWidget;
    auto *al = new QVBoxLayout(address);
    al->addWidget(new QLabel(QStringLiteral("最初の住所録を用意します。"), address));
    actions = new QButtonGroup(groupOwner);
    actions->setExclusive(true);
    const struct {
        int tag;
        const char *title;
        bool enabled;
    } ways[] = {{1, "既存の住所録を開く", true},
                {2, "連絡先から住所録を作る", bool(KTCMContactsSync::quickStartRunner())},
                {3, "新しい住所録を作る", true}};
    for (const auto &way : ways) {
        auto *radio = new QRadioButton(QString::fromUtf8(way.title), address);
        radio->setObjectName(QStringLiteral("action%1").arg(way.tag));
        radio->setEnabled(way.enabled);
        if (!way.enabled)
            radio->setToolTip(QStringLiteral("「連絡先」との同期は、まだこの版にはありません。"));
        // The tag becomes the button's id, so checkedId() returns 1, 2 or 3. No button is checked
        // here, and until one is, checkedId() returns -1.
        actions->addButton(radio, way.tag);
        al->addWidget(radio);
    }
    // Holds every backup control, so hiding or disabling this one widget reaches them all.
    backupView = new QWidget(address);
    auto *bl = new QVBoxLayout(backupView);
    backup = new QCheckBox(QStringLiteral("保存時にバックアップを作る"), backupView);
    backup->setChecked(true);
    // Checked means no limit, the reverse of what the name suggests; it starts unchecked.
    backupLimit = new QCheckBox(QStringLiteral("バックアップの数を制限しない"), backupView);
    // A group of its own, so choosing a folder option does not uncheck the chosen way to the
    // address book.
    location = new QButtonGroup(groupOwner);
    auto *row0 = new QRadioButton(QStringLiteral("書類フォルダに保存"), backupView);
    auto *row1 = new QRadioButton(QStringLiteral("フォルダを選ぶ"), backupView);
    location->addButton(row0, 0);
    location->addButton(row1, 1);
    row0->setChecked(true);
    directoryField = new QLineEdit(backupView);
    // The user cannot type a path; text gets in only through code.
    directoryField->setReadOnly(true);
    selectDirectory = new QPushButton(QStringLiteral("選択…"), backupView);
    // The casts give the braced list one element type; with mixed pointer types the loop would not
    // compile.
    for (QWidget *c : {static_cast<QWidget *>(backup), static_cast<QWidget *>(backupLimit), static_cast<QWidget *>(row0),
                       static_cast<QWidget *>(row1), static_cast<QWidget *>(directoryField), static_cast<QWidget *>(selectDirectory)})
        bl->addWidget(c);
    al->addWidget(backupView);
    auto *addressButtons = new QHBoxLayout;
    addressBack = new QPushButton(QStringLiteral("戻る"), address);
    addressBack->setObjectName(QStringLiteral("addressBack"));
    addressSkip = new QPushButton(QStringLiteral("設定をとばす"), address);
    addressSkip->setObjectName(QStringLiteral("addressSkip"));
    next = new QPushButton(QStringLiteral("次へ"), address);
    // The object name differs from the member's: look it up as "addressNext", not "next".
    next->setObjectName(QStringLiteral("addressNext"));
    addressButtons->addWidget(addressBack);
    addressButtons->addStretch();
    addressButtons->addWidget(addressSkip);
    addressButtons->addWidget(next);
    al->addLayout(addressButtons);
    pages->addWidget(address);

    // Completion page.
    auto *complete = new QWidget;
    auto *cl = new QVBoxLayout(complete);
    cl->addWidget(new QLabel(QStringLiteral("設定が終わりました。"), complete));
    completeButton = new QPushButton(QStringLiteral("完了"), complete);
    completeButton->setObjectName(QStringLiteral("completeButton"));
    cl->addWidget(completeButton);
    pages->addWidget(complete);
}
