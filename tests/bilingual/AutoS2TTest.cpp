// Interface texts in the interface language: conversion with the term
// pairs, the cache, the automatic choice and the language menu.
#include "bilingual/AutoS2T.h"

#include "bilingual/ChineseConvert.h"
#include "common/ShippedConverter.h"
#include "common/TestSupport.h"
#include "core/CodePages.h"
#include "core/MsgBox.h"

#include <QDir>
#include <QTemporaryDir>

#include <thread>

#include <gtest/gtest.h>

namespace {

using testsupport::Shipped;

// Checks that interface texts come out in the language chosen or, with language 0, in the one the
// system suggests. A text given to AutoS2T is returned as written in simplified mode. In
// traditional mode it is looked up in the cache or converted with the tables and the term pairs,
// and stored if the second argument is true. Message boxes take the same path while an
// InterfaceLanguage is installed. The system language is shared by the whole process, so tests
// that change it put it back.
TEST(AutoS2T, InterfaceTextsInTraditionalMode)
{
    InterfaceLanguage lang(&Shipped());
    lang.SetLanguage(0x0404);
    // The term pairs go further than the plain conversion: 西里尔字母 becomes 斯拉夫字母 here, while S2TW
    // alone gives 西里爾字母.
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"打开文件", u"開啓檔案"},
        {u"另存为...", u"另存新檔..."},
        {u"目标文件已存在", u"目的檔已存在"},        // not the pairs of its halves
        {u"文档", u"文件"},                          // runs after "文件" was replaced
        {u"新建文件夹", u"開新檔資料夾"},
        {u"默认字体设置", u"預設字型設定"},
        {u"剪贴板中的字符串", u"剪貼簿中的字串"},
        {u"西里尔字母", u"斯拉夫字母"},
        {u"保存字幕后退出程序", u"存檔字幕後結束程式"},
        {u"{\\fn黑体}视频", u"{\\fn黑体}視訊"},     // override codes set aside
        {u"Video (*.mp4)", u"Video (*.mp4)"},       // no Chinese: as written
    };
    for (const auto& c : cases)
        EXPECT_EQ(lang.AutoS2T(QString::fromUtf16(c.in), true), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

TEST(AutoS2T, EffectiveLanguage)
{
    // The checks in the loop are EXPECT, not ASSERT, so a failure still reaches the line that
    // restores this value.
    const int savedLcid = GetSystemDefaultLCID();
    InterfaceLanguage lang(&Shipped());
    // A language other than 0 wins over the system. 0x0409, English, therefore stays untouched
    // even on a system set to 0x0404.
    const struct {
        int language;
        int systemLcid;
        bool traditional;
    } cases[] = {
        {0x0404, 0x0804, true},  {0x0804, 0x0404, false}, {0, 0x0C04, true},  // Hong Kong
        {0, 0x0404, true},       {0, 0x0804, false},      {0, 0x1004, false},  // Singapore
        {0x0409, 0x0404, false},
    };
    for (const auto& c : cases) {
        SetSystemDefaultLCID(c.systemLcid);
        lang.SetLanguage(c.language);
        EXPECT_EQ(lang.IsTraditional(), c.traditional) << c.language << " " << c.systemLcid;
        // The same text and object in each case: the traditional result of an earlier case must
        // not be handed out once the language is simplified.
        EXPECT_EQ(lang.AutoS2T(QStringLiteral("设置"), true),
                  c.traditional ? QStringLiteral("設定") : QStringLiteral("设置"));
    }
    SetSystemDefaultLCID(savedLcid);
}

TEST(AutoS2T, CacheKeepsLineBreaksAndSkipsUnbufferedTexts)
{
    InterfaceLanguage lang(&Shipped());
    lang.SetLanguage(0x0804);
    lang.AutoS2T(QStringLiteral("文件"), true);
    EXPECT_TRUE(lang.AutoS2TBufferList().isEmpty());  // simplified: cache unused

    lang.SetLanguage(0x0404);
    const QString text = QStringLiteral("打开文件\r\n保存文件");
    const QString expected = QStringLiteral("開啓檔案\r\n存檔檔案");
    EXPECT_EQ(lang.AutoS2T(text, true), expected);
    // An entry is the source, character 1 and the result. Each \r\n is stored as character 2, so
    // an entry stays on one line, and is turned back when the text is found.
    EXPECT_EQ(lang.AutoS2TBufferList(),
              QStringList{QStringLiteral("打开文件\x02保存文件\x01開啓檔案\x02存檔檔案")});

    // Found again without converting: the tables are gone, the result stays.
    lang.SetConverter(nullptr);
    EXPECT_EQ(lang.AutoS2T(text, true), expected);
    // Not in the cache and no tables to convert with, so the text comes back as written.
    EXPECT_EQ(lang.AutoS2T(QStringLiteral("视频"), false), QStringLiteral("视频"));
    lang.SetConverter(&Shipped());
    EXPECT_EQ(lang.AutoS2T(QStringLiteral("视频"), false), QStringLiteral("視訊"));
    // Still the one entry: with false as second argument 视频 was converted but not stored.
    EXPECT_EQ(lang.AutoS2TBufferList().size(), 1);
}

TEST(AutoS2T, MessageBoxesGoThroughIt)
{
    // Declared outside the block so that it outlives the language object and records the second
    // box too.
    testsupport::ScriptedMsgBox box({IDOK});
    {
        InterfaceLanguage lang(&Shipped());
        lang.SetLanguage(0x0404);
        lang.Install();
        MsgBox(nullptr, QStringLiteral("提示"), MB_OK, QStringLiteral("无法打开文件"), IDOK);
    }
    // Uninstalled with the object: shown as written.
    MsgBox(nullptr, QStringLiteral("提示"), MB_OK, QStringLiteral("无法打开文件"), IDOK);
    ASSERT_EQ(box.shown().size(), 2u);
    EXPECT_EQ(box.shown()[0].text, QStringLiteral("無法開啓檔案"));
    EXPECT_EQ(box.shown()[1].text, QStringLiteral("无法打开文件"));
}

TEST(AutoS2T, LanguageMenu)
{
    testsupport::ScriptedMsgBox box({IDOK, IDOK, IDOK});
    QTemporaryDir data;
    // A file two folders deep, so that removing HTML has to clear a whole tree and not just an
    // empty folder.
    ASSERT_TRUE(testsupport::WriteBytes(data.filePath("HTML/sub/page.htm"), "x"));
    InterfaceLanguage lang(&Shipped());
    lang.Install();
    lang.SetLanguage(0x0404);

    lang.ChineseSimSubClick(nullptr);
    EXPECT_EQ(lang.Language(), 0x0804);
    auto checks = lang.LanguageMenuChecks();
    EXPECT_TRUE(!checks.DefaultSub && checks.ChineseSimSub && !checks.ChineseTraSub);

    lang.ChineseTraSubClick(nullptr);
    checks = lang.LanguageMenuChecks();
    EXPECT_TRUE(!checks.DefaultSub && !checks.ChineseSimSub && checks.ChineseTraSub);
    EXPECT_TRUE(QDir(data.filePath("HTML")).exists());

    const int savedLcid = GetSystemDefaultLCID();
    // With the default choice the system decides, and a simplified system makes the third
    // confirmation simplified whatever machine runs the test.
    SetSystemDefaultLCID(0x0804);
    lang.DefaultSubClick(nullptr, data.path() + "/");
    SetSystemDefaultLCID(savedLcid);
    EXPECT_TRUE(lang.LanguageMenuChecks().DefaultSub);
    EXPECT_FALSE(QDir(data.filePath("HTML")).exists());

    // Every confirmation is shown in the language just chosen.
    ASSERT_EQ(box.shown().size(), 3u);
    EXPECT_EQ(box.shown()[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(box.shown()[0].text, QStringLiteral("您已将操作界面指定为简体汉字, 重新启动本程序生效"));
    // The low byte holds the buttons and the icon. Equality thus also means a lone OK button,
    // whose value is 0.
    EXPECT_EQ(box.shown()[0].flags & 0xFF, MB_ICONINFORMATION);
    EXPECT_EQ(box.shown()[1].text, QStringLiteral("您已將作業界面指定為繁體漢字, 重新啟動本程式生效"));
    EXPECT_EQ(box.shown()[2].text,
              QStringLiteral("您已将操作界面指定为根据操作系统语言自动选择汉字简繁体, 重新启动本程序生效"));
}

TEST(AutoS2T, CacheSharedByTwoThreads)
{
    InterfaceLanguage lang(&Shipped());
    lang.SetLanguage(0x0404);
    QStringList texts;
    for (int i = 0; i < 2000; ++i)
        texts << QStringLiteral("第%1个文件已保存").arg(i);
    // Each thread fills a list of its own, so the language object is all they both change.
    QStringList fromWorker, fromMain;
    std::thread worker([&] {
        for (const QString& t : texts)
            fromWorker << lang.AutoS2T(t, true);
    });
    for (const QString& t : texts)
        fromMain << lang.AutoS2T(t, true);
    // The worker's list may be read only after the join.
    worker.join();

    EXPECT_EQ(fromWorker, fromMain);
    EXPECT_EQ(fromMain.first(), QStringLiteral("第0個檔案已存檔"));
    // Each text cached once, whichever thread converted it first.
    const QStringList cache = lang.AutoS2TBufferList();
    EXPECT_EQ(cache.size(), texts.size());
    QStringList keys;
    // The part before character 1 is the source text.
    for (const QString& line : cache)
        keys << line.section(QChar(1), 0, 0);
    // The order of the entries depends on how the threads took turns, so both sides are sorted.
    // Equal lists then mean that no text is missing and none is stored twice.
    keys.sort();
    QStringList sorted = texts;
    sorted.sort();
    EXPECT_EQ(keys, sorted);
}

}  // namespace
