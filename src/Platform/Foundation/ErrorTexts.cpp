// The table of error texts. Codes of the higher layers are written as the
// numbers their headers give them (named in the comments), as this layer
// links none of them.
#include "Platform/Foundation/ErrorTexts.h"

namespace vp {

namespace {

QString filled(const char *text, long code)
{
    const QString t = QString::fromUtf8(text);
    return t.contains(QLatin1String("%1")) ? t.arg(code) : t;
}

constexpr ErrorTextRow Rows[] = {
    // The platform's general domain: files, property lists, archives, the object store.
    {"NSCocoaErrorDomain", 4, "ファイルまたはフォルダが見つからないため、操作を完了できませんでした。"},
    {"NSCocoaErrorDomain", 256, "ファイルを読み込めませんでした。"},
    {"NSCocoaErrorDomain", 257, "ファイルを読み込む権限がないため、開けません。"},
    {"NSCocoaErrorDomain", 259, "ファイルが壊れているか、このアプリケーションで読める形式ではないため、開けません。"},
    {"NSCocoaErrorDomain", 260, "ファイルが見つからないため、開けません。"},
    {"NSCocoaErrorDomain", 263, "ファイルを読み込むためのメモリが足りません。"},
    {"NSCocoaErrorDomain", 264, "ファイルの文字コードを判別できないため、読み込めません。"},
    {"NSCocoaErrorDomain", 512, "ファイルを書き込めませんでした。"},
    {"NSCocoaErrorDomain", 513, "書き込む権限がないため、ファイルを保存できません。"},
    {"NSCocoaErrorDomain", 516, "同じ名前のファイルがすでにあるため、保存できません。"},
    {"NSCocoaErrorDomain", 640, "ディスクの空き容量が足りないため、保存できません。"},
    {"NSCocoaErrorDomain", 1024, "入力された値が正しくないため、保存できません。"},
    {"NSCocoaErrorDomain", 1560, "正しくない値が複数あるため、保存できません。"},
    {"NSCocoaErrorDomain", 1570, "必須の項目が入力されていないため、保存できません。"},
    {"NSCocoaErrorDomain", 1600, "ほかのデータから使われているため、削除できません。"},
    {"NSCocoaErrorDomain", 2048, "入力された値の形式が正しくありません。"},
    {"NSCocoaErrorDomain", 3072, "操作は取り消されました。"},
    {"NSCocoaErrorDomain", 3840, "設定ファイルが壊れているため、読み込めません。"},
    {"NSCocoaErrorDomain", 3851, "保存できない値が含まれているため、書き出せません。"},
    {"NSCocoaErrorDomain", 4864, "データが壊れているため、読み込めません。"},
    {"NSCocoaErrorDomain", 4865, "必要なデータが見つからないため、読み込めません。"},
    {"NSCocoaErrorDomain", 134000, "このアプリケーションでは扱えない種類のファイルです。"},
    {"NSCocoaErrorDomain", 134010, "ファイルの種類が合わないため、開けません。"},
    {"NSCocoaErrorDomain", 134020, "ファイルの形式がこのバージョンと合わないため、開けません。"},
    {"NSCocoaErrorDomain", 134030, "ファイルを保存できませんでした。"},
    {"NSCocoaErrorDomain", 134040, "ファイルを最後まで保存できませんでした。"},
    {"NSCocoaErrorDomain", 134070, "ファイルの操作に失敗しました。"},
    {"NSCocoaErrorDomain", 134080, "ファイルを開けませんでした。"},
    {"NSCocoaErrorDomain", 134090, "ファイルがほかの操作で使われているため、時間内に開けませんでした。"},
    {"NSCocoaErrorDomain", 134100, "新しいバージョンで保存されたファイルのため、開けません。"},
    {"NSCocoaErrorDomain", 134110, "古い形式のファイルを変換できませんでした。"},
    {"NSCocoaErrorDomain", 134140, "アプリケーションのデータ定義が壊れています。再インストールしてください。"},
    {"NSCocoaErrorDomain", AnyErrorCode, "ファイルの操作を完了できませんでした。（エラー %1）"},

    // The system's own error numbers.
    {"NSPOSIXErrorDomain", 1, "操作が許可されていません。"},
    {"NSPOSIXErrorDomain", 2, "ファイルまたはフォルダが見つかりません。"},
    {"NSPOSIXErrorDomain", 5, "ディスクの読み書きに失敗しました。"},
    {"NSPOSIXErrorDomain", 12, "メモリが足りないため、操作を完了できませんでした。"},
    {"NSPOSIXErrorDomain", 13, "アクセスする権限がありません。"},
    {"NSPOSIXErrorDomain", 17, "同じ名前のファイルがすでにあります。"},
    {"NSPOSIXErrorDomain", 28, "ディスクの空き容量が足りません。"},
    {"NSPOSIXErrorDomain", 30, "読み出し専用の場所のため、書き込めません。"},
    {"NSPOSIXErrorDomain", 36, "ファイル名が長すぎます。"},
    {"NSPOSIXErrorDomain", 122, "ディスクの使用量の上限に達しました。"},
    {"NSPOSIXErrorDomain", AnyErrorCode, "システムのエラーのため、操作を完了できませんでした。（エラー %1）"},

    // The program's own domain (KTErrorCode of the document controller, the
    // printing layer, downloads, designs and the address book).
    {"KTErrorDomain", -1, "ほかの操作を実行中のため、書類を開けません。"},
    {"KTErrorDomain", 0, "ファイルを読み込めませんでした。"},
    {"KTErrorDomain", 1, "データの形式が正しくないため、読み込めません。"},
    {"KTErrorDomain", 2, "データを処理できませんでした。"},
    {"KTErrorDomain", 3, "この操作は実行できません。"},
    {"KTErrorDomain", 4, "データを用意できませんでした。"},
    {"KTErrorDomain", 10, "印刷するものがありません。"},
    {"KTErrorDomain", 11, "PDF ファイルを書き出せませんでした。"},
    {"KTErrorDomain", 12, "PDF ファイルを作れませんでした。"},
    {"KTErrorDomain", 13, "PDF ファイルを保存できませんでした。"},
    {"KTErrorDomain", 14, "印刷を始められませんでした。"},
    {"KTErrorDomain", 20, "書き出しに失敗しました。"},
    {"KTErrorDomain", 21, "PDF を書き出せませんでした。"},
    {"KTErrorDomain", 128, "デザインを開くのを取りやめました。"},
    {"KTErrorDomain", 1000, "一覧を印刷できませんでした。"},
    {"KTErrorDomain", 3000, "パスワードが違うため、住所録を開けません。"},
    {"KTErrorDomain", 3001, "新しいバージョンで保存されたファイルのため、開けません。"},
    {"KTErrorDomain", 3072, "操作は取り消されました。"},
    {"KTErrorDomain", 4864, "デザインの部品が壊れているため、読み込めません。"},
    {"KTErrorDomain", AnyErrorCode, "操作を完了できませんでした。（エラー %1）"},

    // Connections (URLErrorCode of the network layer).
    {"NSURLErrorDomain", -1, "通信中に不明なエラーが起きました。"},
    {"NSURLErrorDomain", -999, "通信は取り消されました。"},
    {"NSURLErrorDomain", -1000, "接続先のアドレスが正しくありません。"},
    {"NSURLErrorDomain", -1001, "サーバーからの応答がないため、時間切れになりました。"},
    {"NSURLErrorDomain", -1002, "この種類のアドレスには接続できません。"},
    {"NSURLErrorDomain", -1003, "サーバーが見つかりません。"},
    {"NSURLErrorDomain", -1004, "サーバーに接続できません。"},
    {"NSURLErrorDomain", -1005, "通信中に接続が切れました。"},
    {"NSURLErrorDomain", -1007, "転送先が多すぎるため、接続をやめました。"},
    {"NSURLErrorDomain", -1009, "インターネットに接続されていません。"},
    {"NSURLErrorDomain", -1011, "サーバーから正しくない応答がありました。"},
    {"NSURLErrorDomain", -1016, "受け取ったデータを展開できません。"},
    {"NSURLErrorDomain", -1103, "受け取るデータが大きすぎます。"},
    {"NSURLErrorDomain", -1200, "安全な接続を確立できませんでした。"},
    {"NSURLErrorDomain", -3000, "受け取ったデータを保存するファイルを作れません。"},
    {"NSURLErrorDomain", -3001, "受け取ったデータを保存するファイルを開けません。"},
    {"NSURLErrorDomain", AnyErrorCode, "通信に失敗しました。（エラー %1）"},
    {"kCFErrorDomainCFNetwork", -1100, "サーバーに目的のファイルがありません。"},
    {"kCFErrorDomainCFNetwork", -998, "サーバーから正しくない応答がありました。"},
    {"kCFErrorDomainCFNetwork", AnyErrorCode, "通信に失敗しました。（エラー %1）"},

    // Downloaded contents and messages (KVMTErrorCode of the helpers).
    {"KVMTErrorDomain", 3, "結果を読み取れませんでした。"},
    {"KVMTErrorDomain", 6, "操作は取り消されました。"},
    {"KVMTErrorDomain", 7, "データが正しくないか、ファイルが見つかりません。"},
    {"KVMTErrorDomain", AnyErrorCode, "ダウンロードした内容を扱えませんでした。（エラー %1）"},
    {"KVMTResponseErrorDomain", AnyErrorCode, "サーバーが要求を受け付けませんでした。（エラー %1）"},
    {"KVMTHTTPErrorDomain", AnyErrorCode, "サーバーとの通信に失敗しました。（HTTP %1）"},
    {"NSExceptionDomain", AnyErrorCode, "内部のエラーのため、操作を完了できませんでした。（エラー %1）"},

    // Packed contents (KTArchive::ErrorCode).
    {"KTArchiveErrorDomain", 1, "ダウンロードしたデータの形式が正しくありません。"},
    {"KTArchiveErrorDomain", 2, "ダウンロードしたデータの長さが正しくありません。"},
    {"KTArchiveErrorDomain", 3, "ダウンロードしたデータのバージョンに対応していません。"},
    {"KTArchiveErrorDomain", 4, "ダウンロードしたデータが壊れています。"},
    {"KTArchiveErrorDomain", AnyErrorCode, "ダウンロードしたデータを展開できません。（エラー %1）"},

    // Decryption (KTCryptor::ParamError) and the font installation (KTCryptorUtil).
    {"KTCryptorErrorDomain", -4300, "データを復号できませんでした。"},
    {"KTCryptorErrorDomain", AnyErrorCode, "データを復号できませんでした。（エラー %1）"},
    {"KTCryptorUtilErrorDomain", -10300, "フォントのフォルダを用意できないため、フォントをインストールできません。"},
    {"KTCryptorUtilErrorDomain", -10301, "フォントのパッケージを展開できないため、フォントをインストールできません。"},
    {"KTCryptorUtilErrorDomain", -10302, "フォルダを作れないため、フォントをインストールできません。"},
    {"KTCryptorUtilErrorDomain", -10303, "フォントのパッケージが見つからないため、フォントをインストールできません。"},
    {"KTCryptorUtilErrorDomain", AnyErrorCode, "フォントをインストールできませんでした。（エラー %1）"},

    // The web services (KTRestClient).
    {"KTRestClientErrorDomain", 1, "サーバーと通信できませんでした。"},
    {"KTRestClientErrorDomain", 2, "サーバーがエラーを返しました。"},
    {"KTRestClientErrorDomain", 3, "サーバーが要求を受け付けませんでした。"},
    {"KTRestClientErrorDomain", 4, "サーバーの応答を読み取れませんでした。"},
    {"KTRestClientErrorDomain", AnyErrorCode, "サーバーとの通信に失敗しました。（エラー %1）"},

    // The desktop's address book (ContactsErrorCode).
    {"VPContactsErrorDomain", 1, "デスクトップの連絡先に接続できません。"},
    {"VPContactsErrorDomain", 2, "デスクトップの連絡先のアドレス帳が見つかりません。"},
    {"VPContactsErrorDomain", 3, "デスクトップの連絡先を読み込めませんでした。"},
    {"VPContactsErrorDomain", 4, "デスクトップの連絡先に書き込めませんでした。"},
    {"VPContactsErrorDomain", 5, "デスクトップの連絡先に該当する項目がありません。"},
    {"VPContactsErrorDomain", AnyErrorCode, "デスクトップの連絡先と同期できませんでした。（エラー %1）"},

    // Conditions of downloaded contents (PVQConditionError::Code).
    {"PVQConditionErrorDomain", 1, "条件の指定が正しくありません。"},
    {"PVQConditionErrorDomain", 2, "条件のデータが正しくありません。"},
    {"PVQConditionErrorDomain", AnyErrorCode, "条件を評価できませんでした。（エラー %1）"},
};

// Any other domain (a library's own).
constexpr const char *GeneralText = "操作を完了できませんでした。（エラー %1）";

} // namespace

std::span<const ErrorTextRow> errorTextRows() { return Rows; }

QString errorText(const QString &domain, long code)
{
    const char *general = nullptr;
    for (const ErrorTextRow &row : Rows) {
        if (domain != QLatin1String(row.domain))
            continue;
        if (row.code == code)
            return filled(row.text, code);
        if (row.code == AnyErrorCode)
            general = row.text;
    }
    return filled(general ? general : GeneralText, code);
}

bool isJapaneseText(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Hiragana, katakana (and their phonetic extensions), CJK ideographs,
        // half-width katakana.
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF) || (u >= 0x3400 && u <= 0x4DBF)
            || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF66 && u <= 0xFF9F))
            return true;
    }
    return false;
}

QString presentableDescription(const Error &error)
{
    const QString own = error.userInfo().value(QString::fromLatin1(LocalizedDescriptionKey)).toString();
    if (isJapaneseText(own))
        return own;
    const QString reason = error.localizedFailureReason();
    if (isJapaneseText(reason))
        return reason;
    return errorText(error.domain(), error.code());
}

QString presentableFailureReason(const Error &error)
{
    const QString reason = error.localizedFailureReason();
    return isJapaneseText(reason) && reason != presentableDescription(error) ? reason : QString();
}

} // namespace vp
