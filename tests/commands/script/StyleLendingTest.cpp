// The style preview on the document: which entry shows a style, lending the
// current entry (Style field, lower bilingual line, 3D partner) and putting
// it back, the lent entry followed through inserts, deletes, undo and redo,
// saves that write the real styles, and the margins of a pick on the video.
#include "core/DoubleLanguage.h"
#include "formats/ClipboardFormat.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "script/DialogFields.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "commands/edit/ClipboardCommands.h"
#include "commands/edit/EntryCommands.h"
#include "editor/FileCommands.h"
#include "commands/script/StyleLending.h"
#include "editor/UndoCommands.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedFileHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "common/EntryStyles.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ExpectReversible;

// The fixture: 0 "One" (Default), 1 a Chinese-English entry, 2 and 3 a
// side-by-side 3D pair, 4 "Four" (Sign); styles Default, Sign and Preview
// (used by no entry); 1280 x 720.
class StyleLendingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("work"))));
        ed = std::make_unique<ComposedEditor>(tmp.filePath(QStringLiteral("work")));
        const QString source = tmp.filePath(QStringLiteral("lend.ass"));
        ASSERT_TRUE(testsupport::WriteBytes(
            source, testsupport::ReadBytes(testsupport::FixturePath(QStringLiteral("style_lending.ass")))));
        ASSERT_TRUE(OpenSourceFile(*ed, source, 0, 0, -1));
        ASSERT_EQ(ed->Doc.Count(), 5);
        if (ed->Doc.ModifyFileName.isEmpty())
            ed->Doc.ModifyFileName = ed->ModifyName(source);
        before = testsupport::CaptureState(ed->Doc);
    }
    void TearDown() override { ed.reset(); }
    void Current(int I)
    {
        ed->Doc.Selection.ClearListBoxSelect();
        ed->Doc.Selection.SetItemIndex(I);
        ed->Doc.Selection.SetSelected(I, true);
    }
    QString Saved(const QString& Name)
    {
        TFileProperties fp = ed->Doc.SubTitleFileProperties;
        const QString path = Name.isEmpty() ? ed->Doc.ModifyFileName : tmp.filePath(Name);
        EXPECT_TRUE(SaveObjectFile(*ed, path, fp, false).Saved);
        return QString::fromUtf8(testsupport::ReadBytes(path));
    }

    QTemporaryDir tmp;
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    testsupport::ScriptedMsgBox boxes;
    std::unique_ptr<Editor> ed;
    testsupport::DocumentState before;
};

TEST(StyleIndexTest, ShowsTheCurrentEntryItsTimeLineTwinThenTheNextUser)
{
    // 50 entries; "X" is the Style field of 10 and 40, "Y" the reset style of
    // entry 24's text, "Z" only of entry 3.
    const QString d = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,%1,,0,0,0,");
    QStringList texts, times, dialogs;
    for (int i = 0; i < 50; ++i) {
        texts << QStringLiteral("t%1").arg(i);
        times << MsToTimeStr(i * 1000) + kTimeLineArrow + MsToTimeStr(i * 1000 + 900);
        dialogs << d.arg(i == 10 || i == 40 ? QStringLiteral("X") : i == 3 ? QStringLiteral("Z") : QStringLiteral("Default"));
    }
    texts[24] = QStringLiteral("{\\rY}t24");
    texts[30] = QStringLiteral("{\\rY}t30");
    times[24] = times[25];
    Document doc;
    ASSERT_TRUE(doc.SetEntries(texts, times, dialogs));
    const struct {
        const char* name;
        int index;
        int want;
    } cases[] = {
        {"X", 25, 40},       // the first user after the current entry
        {"X", 10, 10},       // the current entry itself
        {"X", 45, 40},       // none after: the nearest before
        {"Y", 25, 24},       // same time line as the current entry: before it, still first
        {"Z", 25, 3},
        {"Default", 10, 11},
        {"Unused", 25, -1},
        {"X", 99, 40},       // an index past the end uses no style
        {"X", -1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " @" + std::to_string(c.index));
        EXPECT_EQ(GetStyleIndex(doc, QString::fromLatin1(c.name), c.index), c.want);
    }
}

TEST_F(StyleLendingTest, GoingToAStyleMovesTheListOrInvitesLending)
{
    Current(0);
    StyleLineChoice c = GotoStyleLine(*ed, QStringLiteral("Sign"));
    EXPECT_FALSE(c.StyleNoUse);
    EXPECT_EQ(c.Target, 4);
    EXPECT_EQ(c.RadioIndex, 0);
    EXPECT_TRUE(c.RenameVisible);
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 4);
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>{4});

    c = GotoStyleLine(*ed, QStringLiteral("Preview"));
    EXPECT_TRUE(c.StyleNoUse);
    EXPECT_EQ(c.Target, 4);
    EXPECT_FALSE(c.RenameVisible);
    EXPECT_EQ(c.RadioIndex, -1);
    EXPECT_EQ(c.RadioCaption, U(" 样式名未被使用,按“应用修改”可暂借本条字幕以下部分预览效果 "));
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 4);

    // A lower line reset to the style: the radio group goes to the lower language.
    ed->Doc.SetItem(1, U("你好\\N{\\rSign}Hello"));
    Current(1);
    c = GotoStyleLine(*ed, QStringLiteral("Sign"));
    EXPECT_EQ(c.Target, 1);
    EXPECT_EQ(c.RadioIndex, 1);
}

TEST_F(StyleLendingTest, BilingualLinesSplitIntoUpperAndLowerLanguage)
{
    EXPECT_EQ(DoubleLanguageUpLine(U("你好\\NHello")), U("你好"));
    EXPECT_EQ(DoubleLanguageDownLine(U("你好\\NHello")), U("Hello"));
    EXPECT_EQ(DoubleLanguageUpLine(U("Hello\\N你好")), U("Hello"));
    EXPECT_EQ(DoubleLanguageDownLine(U("Hello\\N你好")), U("你好"));
    EXPECT_EQ(DoubleLanguageUpLine(U("One\\NTwo")), U("One\\NTwo"));
    EXPECT_EQ(DoubleLanguageDownLine(U("One\\NTwo")), QString());
}

TEST_F(StyleLendingTest, LendingAndPuttingBackEachPartOfAnEntry)
{
    // Style field; the lower line of a bilingual entry; the lower line asked
    // of an entry that is not bilingual falls back to the Style field; a 3D
    // entry lends its partner the same way.
    Current(0);
    {
        StyleLending lend(*ed);
        ed->Doc.ModifySaved = true;
        EXPECT_EQ(lend.Lend(QStringLiteral("Preview"), 0), 0);
        EXPECT_EQ(StyleOf(ed->Doc, 0), QStringLiteral("Preview"));
        EXPECT_FALSE(ed->Doc.ModifySaved);
        EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty()); // lending is no undo step
        EXPECT_TRUE(lend.RestoreFromBorrowList());
        EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
        EXPECT_FALSE(lend.RestoreFromBorrowList());
    }
    {
        StyleLending lend(*ed);
        EXPECT_EQ(lend.Lend(QStringLiteral("Preview"), 1), 0);
        EXPECT_EQ(StyleOf(ed->Doc, 0), QStringLiteral("Preview"));
        EXPECT_EQ(ed->Doc.Items().at(0), QStringLiteral("One"));
        lend.RestoreFromBorrowList();
        EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
    }
    Current(1);
    {
        StyleLending lend(*ed);
        EXPECT_EQ(lend.Lend(QStringLiteral("Preview"), 1), 1);
        EXPECT_EQ(ed->Doc.Items().at(1), U("你好\\N{\\rPreview}Hello"));
        EXPECT_EQ(StyleOf(ed->Doc, 1), QStringLiteral("Default"));
        // Back to the entry's own style: the lower line needs no reset.
        EXPECT_EQ(lend.Lend(QStringLiteral("Default"), 1), 1);
        EXPECT_EQ(ed->Doc.Items().at(1), U("你好\\NHello"));
        lend.RestoreFromBorrowList();
        EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
    }
    Current(2);
    {
        StyleLending lend(*ed);
        EXPECT_EQ(lend.Lend(QStringLiteral("Preview"), 0), 0);
        EXPECT_EQ(StyleOf(ed->Doc, 2), QStringLiteral("Preview"));
        EXPECT_EQ(ed->Doc.ScriptDialogList().at(3), ed->Doc.ScriptDialogList().at(2));
        EXPECT_EQ(lend.BorrowList().size(), 2);
        lend.RestoreFromBorrowList();
        EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
    }
}

TEST_F(StyleLendingTest, LendingTwiceKeepsTheFirstValuesAndTheLastName)
{
    Current(0);
    StyleLending lend(*ed);
    lend.Lend(QStringLiteral("Preview"), 0);
    lend.Lend(QStringLiteral("Sign"), 0);
    ASSERT_EQ(lend.BorrowList().size(), 1);
    EXPECT_EQ(lend.BorrowList().at(0).Name, QStringLiteral("Sign"));
    EXPECT_TRUE(lend.IndexInBorrowList(0));
    EXPECT_FALSE(lend.IndexInBorrowList(1));
    EXPECT_EQ(StyleOf(ed->Doc, 0), QStringLiteral("Sign"));
    lend.RestoreFromBorrowList();
    EXPECT_EQ(StyleOf(ed->Doc, 0), QStringLiteral("Default"));
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
}

TEST_F(StyleLendingTest, DeletingALentStylePutsBackOnlyItsEntries)
{
    StyleLending lend(*ed);
    Current(0);
    lend.Lend(QStringLiteral("Preview"), 0);
    Current(4);
    lend.Lend(QStringLiteral("Default"), 0);
    EXPECT_EQ(lend.RestoreStyleFromBorrowList(QStringLiteral(" Preview ")), 1);
    EXPECT_EQ(StyleOf(ed->Doc, 0), QStringLiteral("Default"));
    EXPECT_EQ(StyleOf(ed->Doc, 4), QStringLiteral("Default"));
    ASSERT_EQ(lend.BorrowList().size(), 1);
    EXPECT_EQ(lend.BorrowList().at(0).Index, 4);
    lend.RestoreFromBorrowList();
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
}

TEST_F(StyleLendingTest, TheLentEntryIsFollowedThroughInsertsDeletesUndoAndRedo)
{
    StyleLending lend(*ed);
    Current(1);
    lend.Lend(QStringLiteral("Preview"), 0);

    // An entry inserted before it: undo and redo keep the preview where it
    // was and the records never see it.
    Current(0);
    ExpectReversible(*ed, [&] { Action_InsertExecute(*ed); });
    ASSERT_EQ(ed->Doc.Count(), 6);
    EXPECT_EQ(StyleOf(ed->Doc, 2), QStringLiteral("Preview"));
    EXPECT_EQ(lend.BorrowList().at(0).Index, 2);

    // An entry deleted before it.
    Current(0);
    ExpectReversible(*ed, [&] { EraseExecute(*ed); });
    ASSERT_EQ(ed->Doc.Count(), 5);
    EXPECT_EQ(StyleOf(ed->Doc, 1), QStringLiteral("Preview"));
    EXPECT_EQ(lend.BorrowList().at(0).Index, 1);

    // Every undo step holds the real style: undoing all gives the file as read.
    lend.RestoreFromBorrowList();
    EXPECT_EQ(StyleOf(ed->Doc, 1), QStringLiteral("Default"));
    EXPECT_EQ(StyleOf(ed->Doc, 0), QStringLiteral("Default"));
    Action_UndoExecute(*ed);
    Action_UndoExecute(*ed);
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
    Action_RedoExecute(*ed);
    Action_RedoExecute(*ed);
    for (int i = 0; i < ed->Doc.Count(); ++i)
        EXPECT_NE(StyleOf(ed->Doc, i), QStringLiteral("Preview")) << i;
}

TEST_F(StyleLendingTest, AChangeMadeMeanwhileStaysWhenTheEntryIsPutBack)
{
    // The text of a lent entry emptied by a command: undo and redo keep the
    // preview, and putting back restores only the lent Style field.
    StyleLending lend(*ed);
    Current(0);
    lend.Lend(QStringLiteral("Preview"), 0);
    ExpectReversible(*ed, [&] { ClearSelAll(*ed, QStringLiteral("清除文本"), true); });
    EXPECT_EQ(ed->Doc.Items().at(0), QString());
    EXPECT_EQ(StyleOf(ed->Doc, 0), QStringLiteral("Preview"));
    lend.RestoreFromBorrowList();
    EXPECT_EQ(ed->Doc.Items().at(0), QString());
    EXPECT_EQ(ed->Doc.ScriptDialogList(), before.ScriptDialogList);
}

TEST_F(StyleLendingTest, ADeletedLentEntryEndsItsRecordAndComesBackReal)
{
    StyleLending lend(*ed);
    Current(1);
    lend.Lend(QStringLiteral("Preview"), 0);
    EraseExecute(*ed);
    EXPECT_TRUE(lend.BorrowList().isEmpty());
    EXPECT_EQ(ed->Doc.Items().at(1), QStringLiteral("{\\fscx50\\pos(320,650)}Deep"));
    // Its undo brings the entry back as it really is.
    Action_UndoExecute(*ed);
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
    EXPECT_FALSE(lend.RestoreFromBorrowList());
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
}

TEST_F(StyleLendingTest, TheEditorsUndoAfterPuttingBackReachesOnlyRealValues)
{
    // The editor's own steps: lend, a change of the head as one step; its
    // undo runs after the put-back, its redo gives the change without the
    // lent style.
    StyleLending lend(*ed);
    Current(0);
    lend.Lend(QStringLiteral("Preview"), 0);
    const QStringList head = ed->Doc.ScriptHeadList();
    QStringList changed = head;
    changed.replace(changed.indexOf(QRegularExpression(QStringLiteral("^Style: Preview,.*"))),
                    QStringLiteral("Style: Preview,Arial,70,&H00FF00FF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,"
                                   "100,0,0,1,2,1,2,20,20,30,1"));
    ed->UndoCommand(QStringLiteral("编辑样式：Preview"), ListText(head), UndoItemKind::ScriptHead);
    ed->Doc.SetScriptHeadList(changed);

    EXPECT_TRUE(lend.RestoreFromBorrowList());
    Action_UndoExecute(*ed);
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
    Action_RedoExecute(*ed);
    EXPECT_EQ(ed->Doc.ScriptHeadList(), changed);
    EXPECT_EQ(ed->Doc.ScriptDialogList(), before.ScriptDialogList);
    EXPECT_EQ(ed->Doc.Items(), before.Items);
}

TEST_F(StyleLendingTest, ASaveWritesTheRealStylesWhileTheWorkingCopyShowsTheLentOne)
{
    StyleLending lend(*ed);
    Current(0);
    lend.Lend(QStringLiteral("Preview"), 0);
    Current(1);
    lend.Lend(QStringLiteral("Sign"), 1);
    const testsupport::DocumentState lent = testsupport::CaptureState(ed->Doc);

    const QString file = Saved(QStringLiteral("saved.ass"));
    EXPECT_TRUE(file.contains(QStringLiteral(",Default,,0000,0000,0000,,One\r\n"))) << file.toStdString();
    EXPECT_TRUE(file.contains(U(",Default,,0000,0000,0000,,你好\\NHello\r\n")));
    EXPECT_FALSE(file.contains(QStringLiteral(",Preview,,")));
    EXPECT_FALSE(file.contains(QStringLiteral("{\\rSign}")));
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), lent);

    const QString work = Saved(QString());
    EXPECT_TRUE(work.contains(QStringLiteral(",Preview,,0000,0000,0000,,One\r\n"))) << work.toStdString();
    EXPECT_TRUE(work.contains(U("你好\\N{\\rSign}Hello\r\n")));

    lend.RestoreFromBorrowList();
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
}

TEST_F(StyleLendingTest, CopiedEntriesCarryTheirRealStyles)
{
    testsupport::ScriptedFileHost host;
    ed->SetHosts(testsupport::HostsOf(host));
    StyleLending lend(*ed);
    Current(0);
    lend.Lend(QStringLiteral("Preview"), 0);
    const testsupport::DocumentState lent = testsupport::CaptureState(ed->Doc);
    ASSERT_TRUE(CopyToClipboard(*ed));
    ClipboardContent copied;
    ASSERT_TRUE(ParseClipboardData(DecodeClipboardData(host.Clipboard), copied));
    ASSERT_EQ(copied.Entries.size(), 1);
    EXPECT_EQ(copied.Entries[0].Dialog, before.ScriptDialogList[0]);
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), lent) << "the preview stays on the entry";
    lend.RestoreFromBorrowList();
    ed->SetHosts({});
}

TEST(MarginPickTest, APickSetsTheMarginsOfTheAlignmentAndTheFocus)
{
    // A pick at (100, 650) on a 1280 x 720 script; "-" leaves the edit.
    const struct {
        int alignment;
        const char* l;
        const char* r;
        const char* v;
        MarginEdit focus;
    } cases[] = {
        {0, "100", "-", "650", MarginEdit::MarginV},  {1, "100", "-", "-", MarginEdit::MarginL},
        {2, "100", "-", "70", MarginEdit::MarginV},   {3, "-", "-", "650", MarginEdit::MarginV},
        {4, "-", "-", "-", MarginEdit::MarginV},      {5, "-", "-", "70", MarginEdit::MarginV},
        {6, "-", "1180", "650", MarginEdit::MarginV}, {7, "-", "1180", "-", MarginEdit::MarginR},
        {8, "-", "1180", "70", MarginEdit::MarginV},
    };
    auto text = [](const std::optional<QString>& v) { return v ? *v : QStringLiteral("-"); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        TCoordinate pick;
        pick.X = 100;
        pick.Y = 650;
        pick.Enabled = true;
        const auto m = ScreenToPos(pick, true, c.alignment, 1280, 720);
        ASSERT_TRUE(m.has_value()); // alignment 4 changes nothing but still applies
        EXPECT_EQ(text(m->MarginL), QString::fromLatin1(c.l));
        EXPECT_EQ(text(m->MarginR), QString::fromLatin1(c.r));
        EXPECT_EQ(text(m->MarginV), QString::fromLatin1(c.v));
        EXPECT_EQ(m->Focus, c.focus);
        EXPECT_FALSE(pick.Enabled);
    }

    // Fractions keep three decimals; a pick waits while the option is off.
    TCoordinate pick;
    pick.X = 100.25f;
    pick.Y = 0.5f;
    pick.Enabled = true;
    EXPECT_FALSE(ScreenToPos(pick, false, 0, 1280, 720).has_value());
    EXPECT_TRUE(pick.Enabled);
    const auto m = ScreenToPos(pick, true, 0, 1280, 720);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(*m->MarginL, QStringLiteral("100.25"));
    EXPECT_EQ(*m->MarginV, QStringLiteral("0.5"));
    EXPECT_FALSE(ScreenToPos(pick, true, 0, 1280, 720).has_value()); // used up
}

TEST(MarginPickTest, TheAnchorPointFollowsTheMarginsAndTheAlignment)
{
    // Margins L 100, R 50, V 30 on 1280 x 720.
    const struct {
        int alignment;
        float x, y;
        bool lineX, lineY;
    } cases[] = {
        {0, 100, 30, false, false},   {1, 100, 360, true, false},  {2, 100, 690, false, false},
        {3, 640, 30, false, true},    {4, 640, 360, true, true},   {5, 640, 690, false, true},
        {6, 1230, 30, false, false},  {7, 1230, 360, true, false}, {8, 1230, 690, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        TCoordinate a;
        MarginChanged(a, QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("30"), c.alignment, 1280, 720);
        EXPECT_FLOAT_EQ(a.X, c.x);
        EXPECT_FLOAT_EQ(a.Y, c.y);
        EXPECT_EQ(a.LineX, c.lineX);
        EXPECT_EQ(a.LineY, c.lineY);
    }
    // Not a number: 20. An odd size halves without rounding.
    TCoordinate a;
    MarginChanged(a, QStringLiteral("abc"), QString(), QStringLiteral("x"), 2, 1281, 721);
    EXPECT_FLOAT_EQ(a.X, 20);
    EXPECT_FLOAT_EQ(a.Y, 701);
    MarginChanged(a, QString(), QString(), QString(), 4, 1281, 721);
    EXPECT_FLOAT_EQ(a.X, 640.5f);
    EXPECT_FLOAT_EQ(a.Y, 360.5f);
    MarginChanged(a, QString(), QStringLiteral("?"), QString(), 8, 1280, 720);
    EXPECT_FLOAT_EQ(a.X, 1260);
}

} // namespace
