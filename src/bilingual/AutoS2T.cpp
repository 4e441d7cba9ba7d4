/*
 * Turns simplified Chinese interface texts into traditional Chinese as they are shown, and handles
 * the menu choices that set the language. Once Install has hooked AutoS2T in, a text passes the
 * language test, the cache, the character converter and then the term pairs. The language and the
 * converter pointer are atomics, while the cache and its line list change together under one
 * mutex.
 */
#include "bilingual/AutoS2T.h"

#include "bilingual/ChineseConvert.h"
#include "core/CodePages.h"
#include "core/MsgBox.h"

#include <QDir>
#include <QMutexLocker>

// Built on the first call, which C++ makes thread-safe, and kept until the program ends, so
// callers may hold the reference.
const QList<QPair<QString, QString>>& TerminologyPairs()
{
    // Longer terms come before the terms they contain; "文檔" is turned into
    // "文件" after "文件" itself was replaced, so that word stays.
    static const QList<QPair<QString, QString>> pairs = {
        {u"覽框"_qs, u"覽方塊"_qs},     {u"剪貼板"_qs, u"剪貼簿"_qs},   {u"服務器"_qs, u"伺服器"_qs},
        {u"編輯框"_qs, u"編輯方塊"_qs}, {u"對話框"_qs, u"對話窗"_qs},   {u"輸入框"_qs, u"輸入方塊"_qs},
        {u"校準框"_qs, u"校準方塊"_qs}, {u"時間框"_qs, u"時間方塊"_qs}, {u"提示框"_qs, u"提示方塊"_qs},
        {u"目標文件"_qs, u"目的檔"_qs}, {u"源文件"_qs, u"來源檔"_qs},   {u"另存為"_qs, u"另存新檔"_qs},
        {u"工具欄"_qs, u"工具列"_qs},   {u"狀態欄"_qs, u"狀態列"_qs},   {u"標題欄"_qs, u"標題列"_qs},
        {u"菜單欄"_qs, u"選單條"_qs},   {u"文件夾"_qs, u"資料夾"_qs},   {u"語言包"_qs, u"語系檔"_qs},
        {u"代碼頁"_qs, u"字元集"_qs},   {u"字符串"_qs, u"字串"_qs},     {u"自定義"_qs, u"自訂"_qs},
        {u"操作"_qs, u"作業"_qs},       {u"菜單"_qs, u"選單"_qs},       {u"新建"_qs, u"開新檔"_qs},
        {u"打開"_qs, u"開啓"_qs},       {u"文件"_qs, u"檔案"_qs},       {u"文本"_qs, u"文字"_qs},
        {u"查找"_qs, u"尋找"_qs},       {u"替換"_qs, u"取代"_qs},       {u"視圖"_qs, u"檢視"_qs},
        {u"剪切"_qs, u"剪下"_qs},       {u"粘貼"_qs, u"貼上"_qs},       {u"窗口"_qs, u"視窗"_qs},
        {u"程序"_qs, u"程式"_qs},       {u"保存"_qs, u"存檔"_qs},       {u"默認"_qs, u"預設"_qs},
        {u"字節"_qs, u"字元"_qs},       {u"字符"_qs, u"字元"_qs},       {u"字體"_qs, u"字型"_qs},
        {u"應用"_qs, u"套用"_qs},       {u"撤銷"_qs, u"復原"_qs},       {u"重複"_qs, u"重做"_qs},
        {u"退出"_qs, u"結束"_qs},       {u"選定"_qs, u"選取"_qs},       {u"屬性"_qs, u"内容"_qs},
        {u"檢測"_qs, u"偵測"_qs},       {u"幫助"_qs, u"説明"_qs},       {u"目標"_qs, u"標的"_qs},
        {u"鼠標"_qs, u"滑鼠"_qs},       {u"空格"_qs, u"空白"_qs},       {u"運行"_qs, u"執行"_qs},
        {u"列表"_qs, u"清單"_qs},       {u"硬件"_qs, u"硬體"_qs},       {u"軟件"_qs, u"軟體"_qs},
        {u"消息"_qs, u"訊息"_qs},       {u"設置"_qs, u"設定"_qs},       {u"示例"_qs, u"範例"_qs},
        {u"音頻"_qs, u"音訊"_qs},       {u"視頻"_qs, u"視訊"_qs},       {u"設備"_qs, u"裝置"_qs},
        {u"高級"_qs, u"進階"_qs},       {u"文檔"_qs, u"文件"_qs},       {u"選項"_qs, u"設定"_qs},
        {u"信息"_qs, u"資訊"_qs},       {u"支持"_qs, u"支援"_qs},       {u"圖標"_qs, u"圖示"_qs},
        {u"查看"_qs, u"檢視"_qs},       {u"西里爾"_qs, u"斯拉夫"_qs},
    };
    return pairs;
}

InterfaceLanguage::InterfaceLanguage(const ChineseConverter* Converter) : FConverter(Converter) {}

InterfaceLanguage::~InterfaceLanguage()
{
    // The installed function holds this object's address, so it must go before the object does. An
    // object that never installed leaves the current one alone.
    if (FInstalled)
        SetInterfaceTextConverter({});
}

void InterfaceLanguage::SetConverter(const ChineseConverter* Converter)
{
    FConverter.store(Converter);
}

bool InterfaceLanguage::IsTraditional() const
{
    const int language = Language();
    // One read of the language serves both tests, so a change from another thread cannot mix two
    // settings. An explicit 0x0804 wins even when the system language is 0x0404.
    return language == 0x0404 || (language == 0 && GetUILangID() == 0x0404);
}

QString InterfaceLanguage::AutoS2T(const QString& Str, bool UseBuffer)
{
    if (!IsTraditional())
        return Str;
    if (UseBuffer) {
        // The lock covers only the lookup, so a slow conversion does not hold up other threads.
        QMutexLocker lock(&FCacheLock);
        const auto it = FCache.constFind(Str);
        if (it != FCache.cend())
            return *it;
    }
    // The conversion itself only reads the tables: no lock needed.
    const ChineseConverter* converter = FConverter.load();
    // UseBuffer goes on as DelCmd: override tags are stripped before converting and put back from
    // Str afterwards.
    QString w = converter ? converter->S2TW(Str, UseBuffer).WStr : Str;
    // Each pair works on the result of those before it: "打開文件" becomes "開啓文件", then "開啓檔案".
    for (const auto& [from, to] : TerminologyPairs())
        w.replace(from, to);
    if (UseBuffer) {
        QMutexLocker lock(&FCacheLock);
        // Two threads may both have missed the same text and converted it; the second look keeps
        // the list at one line per text.
        if (!FCache.contains(Str)) {
            FCache.insert(Str, w);
            const QString crlf = QStringLiteral("\r\n");
            const QString mark(QChar(2));
            FBufferList.append(QString(Str).replace(crlf, mark) + QChar(1)
                               + QString(w).replace(crlf, mark));
        }
    }
    return w;
}

QStringList InterfaceLanguage::AutoS2TBufferList() const
{
    // The copy is made under the lock, as AutoS2T may be appending on another thread.
    QMutexLocker lock(&FCacheLock);
    return FBufferList;
}

void InterfaceLanguage::Install()
{
    SetInterfaceTextConverter(
        [this](const QString& text, bool buffered) { return AutoS2T(text, buffered); });
    FInstalled = true;
}

InterfaceLanguage::MenuChecks InterfaceLanguage::LanguageMenuChecks() const
{
    // A value other than these three leaves all the items unchecked.
    const int language = Language();
    return {language == 0, language == 0x0804, language == 0x0404};
}

void InterfaceLanguage::DefaultSubClick(QObject* Owner, const QString& UserAppDataDir)
{
    // Set before the box opens, since AutoS2T reads the language at the moment a text is shown.
    SetLanguage(0);
    MsgBox(Owner, QStringLiteral("提示"), MB_ICONINFORMATION,
           QStringLiteral("您已将操作界面指定为根据操作系统语言自动选择汉字简繁体, 重新启动本程序生效"),
           IDYES);
    // An empty path would make QDir mean the current directory, and an "HTML" folder there would
    // be deleted.
    if (UserAppDataDir.isEmpty())
        return;
    QDir html(QDir(UserAppDataDir).filePath(QStringLiteral("HTML")));
    if (html.exists())
        html.removeRecursively();
}

void InterfaceLanguage::ChineseSimSubClick(QObject* Owner)
{
    SetLanguage(0x0804);
    MsgBox(Owner, QStringLiteral("提示"), MB_ICONINFORMATION,
           QStringLiteral("您已将操作界面指定为简体汉字, 重新启动本程序生效"), IDYES);
}

void InterfaceLanguage::ChineseTraSubClick(QObject* Owner)
{
    SetLanguage(0x0404);
    MsgBox(Owner, QStringLiteral("提示"), MB_ICONINFORMATION,
           QStringLiteral("您已将操作界面指定为繁体汉字, 重新启动本程序生效"), IDYES);
}
