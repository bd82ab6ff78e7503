// list-render: prints the contact list of an address book into a PDF file,
// with the stored print options and print setting of the user and the book,
// through the same layout and print run as the print preview, without a
// window.
//
//   list-render BOOK OUT.pdf [--preset N] [--group NAME] [--orientation portrait|landscape]
//
// --preset takes the 0-based index of a print preset, --group a group's name
// in the sidebar (all contacts by default). Exit status 0 on success, 1 for a file that cannot be read
// or written or a layout that fails, 2 for wrong arguments.
#include "Classes/ContactManager/ContactList/KTCMContactListSections.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/ListPrint/KTCMListPrintSetup.h"
#include "Platform/Foundation/UserDefaults.h"
#include "RenderTool.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

const vp::CommandLineUsage kUsage{
    "list-render",
    "BOOK OUT.pdf [--preset N] [--group NAME] [--orientation portrait|landscape]",
    "住所録の連絡先一覧を、保存された印刷オプションと印刷設定で PDF ファイルに印刷する。\n"
    "レイアウトは印刷プレビューと同じ。",
    "  --preset N          0 から数えて N 番目の印刷プリセット\n"
    "  --group NAME        サイドバーのグループ（既定はすべての連絡先）\n"
    "  --orientation ORI   portrait（縦、既定）または landscape（横）\n",
    "  0  印刷した;  1  ファイルを読めない・書けない、またはレイアウトに失敗した;  2  引数の誤り\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    RenderTool tool(argc, argv, kUsage);
    // Greeting columns and sections read what the window's list reads.
    registerContactListSections();

    QString group, orientation = QStringLiteral("portrait");
    qint64 preset = -1;
    const QList<RenderTool::Option> options{
        {QStringLiteral("--preset"), [&](const QString &value) {
             bool ok = false;
             preset = value.toLongLong(&ok);
             return !ok || preset < 0 ? QStringLiteral("--preset には 0 以上の数を指定してください（「%1」は数ではありません）").arg(value)
                                      : QString();
         }},
        {QStringLiteral("--group"), [&](const QString &value) {
             group = value;
             return QString();
         }},
        {QStringLiteral("--orientation"), [&](const QString &value) {
             if (value != QLatin1String("portrait") && value != QLatin1String("landscape"))
                 return QStringLiteral("--orientation は portrait か landscape です（「%1」ではありません）").arg(value);
             orientation = value;
             return QString();
         }},
    };
    if (const std::optional<int> stop = tool.parseArguments(options))
        return *stop;
    const QStringList &positional = tool.positional();
    if (positional.size() != 2)
        return tool.usage(QString());
    const QString bookPath = positional.at(0), outputPath = positional.at(1);
    if (!QFileInfo::exists(bookPath))
        return tool.failure(QStringLiteral("住所録「%1」が見つかりません").arg(bookPath));

    KTCMAddressBook book;
    vp::Error error;
    if (!book.readFromFile(bookPath, QStringLiteral("VarnoPellik 住所録"), &error))
        return tool.failure(QStringLiteral("住所録「%1」を開けません: %2").arg(bookPath, error.localizedDescription()));
    book.setupAfterLoad();
    if (!book.loadContacts(&error))
        return tool.failure(QStringLiteral("住所録「%1」を開けません: %2").arg(bookPath, error.localizedDescription()));

    KTCMContactListPrintSetting setting = KTCMListPrintSetup::printSettingForBook(&book);
    if (preset >= 0) {
        if (preset >= setting.presets().size() || !setting.presets().at(preset).isSelectable())
            return tool.usage(QStringLiteral("プリセット %1 はありません（設定にあるのは %2 個です）").arg(preset).arg(setting.presets().size()));
        KTCMListPrintSetup::selectPreset(setting, qsizetype(preset));
    }
    // All contacts unless a group is named (not the group the book was last showing).
    GroupInfItem *target =
        KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, book.managedObjectContext());
    if (!group.isEmpty()) {
        target = KTCMListPrintSetup::groupNamed(&book, group);
        if (!target)
            return tool.failure(QStringLiteral("住所録に「%1」という名前のグループはありません").arg(group));
    }
    const vp::PrintInfo info = KTCMListPrintSetup::printInfoForOrientation(
        orientation == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait);
    KTCMPrintOption option;
    option.load(vp::UserDefaults::standard());
    option.updatePaperInfo(info);
    auto document = KTCMListPrintSetup::prepareDocument(&book, option, setting, target, info, &error);
    if (!document)
        return tool.failure(QStringLiteral("リストをレイアウトできません: %1").arg(error.localizedDescription()));
    int pages = 0;
    if (!KTCMListPrintSetup::printToPdf(document, outputPath, &error, &pages))
        return tool.failure(QStringLiteral("「%1」に印刷できません: %2").arg(outputPath, error.localizedDescription()));
    QTextStream(stdout) << pages << " pages for " << document->contactsToPrint().size() << " contacts written to "
                        << outputPath << "\n";
    return 0;
}
