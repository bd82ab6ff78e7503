// The paper step's buttons.
#include "KTNetPrint/KTNetPrintPaperSelectViewController.h"

#include "KTNetPrint/KTNetPrintConfig.h"
#include "KTNetPrint/KTNetPrintStrings.h"

#include "KTLog/KTLog.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

KTNetPrintPaperSelectViewController::KTNetPrintPaperSelectViewController(QWidget *parent) : KTNPStepView(parent)
{
    setObjectName(QStringLiteral("KTNetPrintPaperSelectViewController"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(KTNetPrintText("KTPaperSelectDescription"), this);
    title->setWordWrap(true);
    layout->addWidget(title);
    auto *papers = new QGridLayout;
    const struct {
        const char *name, *title;
    } buttons[] = {{"PhotoNewYearsCardButton", "KTPaperPhotoNewYearsCard"},
                   {"NewYearsCardButton", "KTPaperNewYearsCard"},
                   {"NomalPostcardButton", "KTPaperNomalPostcard"}};
    int column = 0;
    for (const auto &b : buttons) {
        auto *button = new QPushButton(KTNetPrintText(b.title), this);
        const QString name = QString::fromLatin1(b.name);
        button->setObjectName(name);
        button->setMinimumSize(160, 110);
        connect(button, &QPushButton::clicked, this, [this, name] { didReceiveScriptMessage(name, QString()); });
        papers->addWidget(button, 0, column++);
    }
    layout->addLayout(papers, 1);
    const QString guide = KTNetPrintConfig::stringValue(PaperGuidePageKey);
    auto *link = new QPushButton(KTNetPrintText("KTPaperSelectLink"), this);
    link->setObjectName(QStringLiteral("Link"));
    link->setFlat(true);
    connect(link, &QPushButton::clicked, this, [this, guide] { didReceiveScriptMessage(QStringLiteral("Link"), guide); });
    layout->addWidget(link, 0, Qt::AlignLeft);
    auto *row = new QHBoxLayout;
    auto *back = new QPushButton(KTNetPrintText("KTNetPrintBackButtonName"), this);
    back->setObjectName(QStringLiteral("BackButton"));
    connect(back, &QPushButton::clicked, this, [this] { didReceiveScriptMessage(QStringLiteral("BackButton"), QString()); });
    row->addWidget(back);
    row->addStretch(1);
    layout->addLayout(row);
}

void KTNetPrintPaperSelectViewController::didReceiveScriptMessage(const QString &name, const QString &body)
{
    static const QHash<QString, qint64> codes{{QStringLiteral("PhotoNewYearsCardButton"), PAPERSELECT_CLICK_PHOTONEWYEARSCARD},
                                              {QStringLiteral("NewYearsCardButton"), PAPERSELECT_CLICK_NEWYEARSCARD},
                                              {QStringLiteral("NomalPostcardButton"), PAPERSELECT_CLICK_NOMALPOSTCARD},
                                              {QStringLiteral("BackButton"), PAPERSELECT_CLICK_BACK}};
    if (name == QLatin1String("Link")) {
        // Only a web page of its own opens in the browser.
        const QUrl url(body, QUrl::StrictMode);
        if (url.isValid() && url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
        return;
    }
    const auto code = codes.constFind(name);
    if (code != codes.constEnd() && delegate)
        delegate->selectButtonOfPaperSelectView(*code);
}
