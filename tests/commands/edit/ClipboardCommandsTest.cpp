// Copy, cut and the three paste modes between two editors sharing one
// clipboard: styles renamed where the target has a different style of the
// same name, override tags rescaled to the target's resolution, times or
// texts replaced from the current entry on, and the failures of a clipboard
// without the program's data.
#include "commands/edit/ClipboardCommands.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedFileHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "formats/ClipboardFormat.h"
#include "script/ScriptHead.h"
#include "editor/Editor.h"
#include "shell/Composition.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using testsupport::ScriptedFileHost;
using testsupport::ScriptedMsgBox;

namespace {

const QString kFormat = QStringLiteral(
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding");

QString StyleLine(const char* Name, int Size)
{
    return QStringLiteral("Style: ") + QLatin1String(Name) + QStringLiteral(",Arial,") + QString::number(Size) +
           QStringLiteral(",&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,0,2,10,10,10,1");
}

QStringList Head(int ResX, int ResY, const QStringList& Styles)
{
    return QStringList{QStringLiteral("[Script Info]"), QStringLiteral("ScriptType: v4.00+"),
                       QStringLiteral("PlayResX: ") + QString::number(ResX),
                       QStringLiteral("PlayResY: ") + QString::number(ResY), QString(),
                       QStringLiteral("[V4+ Styles]"), kFormat} +
           Styles;
}

QString Prefix(const char* Style)
{
    return QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,") + QLatin1String(Style) +
           QStringLiteral(",,0000,0000,0000,");
}

QString Time(int Second)
{
    const QString s = QString::number(Second).rightJustified(2, u'0');
    return QStringLiteral("00:00:") + s + QStringLiteral(",000 --> 00:00:") + s + QStringLiteral(",500");
}

// Counts the calls of the editor's own style services (the real ones)
// while passing every call through.
struct StyleServices {
    int Inserted = 0;
    QList<QPair<float, float>> TagScales;
    int ScaledTo = 0;

    void Install(Editor& Ed)
    {
        auto insert = Ed.ScriptServices.InsertScriptStyleRecord;
        Ed.ScriptServices.InsertScriptStyleRecord = [this, insert](Document& Doc, const TStyle& Style, bool ReName,
                                                                   bool Batch) {
            ++Inserted;
            return insert(Doc, Style, ReName, Batch);
        };
        auto scale = Ed.ScriptServices.ScaleStyle;
        Ed.ScriptServices.ScaleStyle = [this, scale](const Document& Doc, const TStyle& S, int X, int Y) {
            ++ScaledTo;
            return scale(Doc, S, X, Y);
        };
        auto tags = Ed.ScriptServices.ScaleSubTitleTags;
        Ed.ScriptServices.ScaleSubTitleTags = [this, tags](const Document& Doc, const QString& Text, float X, float Y) {
            TagScales.append({X, Y});
            return tags(Doc, Text, X, Y);
        };
    }
};

class ClipboardCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = std::make_unique<ComposedEditor>(tempA.path());
        target = std::make_unique<ComposedEditor>(tempB.path());
        source->SetHosts(testsupport::HostsOf(hostA));
        target->SetHosts(testsupport::HostsOf(hostB));
        services.Install(*target);
        // Source: Default (20) and Sign at 384 x 288.
        Fill(*source, Head(384, 288, {StyleLine("Default", 20), StyleLine("Sign", 30)}),
             {{U("第一条"), Time(1), Prefix("Default")},
              {U("{\\rdefault\\pos(10,20)}第二条"), Time(2), Prefix("Sign")},
              {U("第三条"), Time(3), Prefix("Default")}});
        // Target: its own, different Default at the same resolution.
        Fill(*target, Head(384, 288, {StyleLine("Default", 40)}),
             {{U("甲"), Time(11), Prefix("Default")},
              {U("乙"), Time(12), Prefix("Default")},
              {U("丙"), Time(13), Prefix("Default")}});
    }
    struct Entry {
        QString Text, TimeLine, Dialog;
    };
    static void Fill(Editor& Ed, const QStringList& HeadLines, const QList<Entry>& Entries)
    {
        Ed.Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
        Ed.Doc.SetScriptHeadList(HeadLines);
        for (int i = 0; i < Entries.size(); ++i)
            Ed.Doc.InsertEntry(i, Entries[i].Text, Entries[i].TimeLine, Entries[i].Dialog);
        Ed.Doc.Selection.SetItemIndex(0);
    }
    // The first two entries of the source go to the clipboard.
    void CopyFirstTwo()
    {
        source->Doc.Selection.ClearListBoxSelect();
        source->Doc.Selection.SetSelected(0, true);
        source->Doc.Selection.SetSelected(1, true);
        ASSERT_TRUE(source->Actions.Execute(QStringLiteral("Action_Copy")));
        hostB.Clipboard = hostA.Clipboard;
        hostB.ClipboardHolds = hostA.ClipboardHolds;
    }

    QTemporaryDir tempA, tempB;
    ScriptedFileHost hostA, hostB;
    StyleServices services;
    std::unique_ptr<Editor> source, target;
};

TEST_F(ClipboardCommandsTest, PasteRenamesAClashingStyleAndSelectsThePastedEntries)
{
    CopyFirstTwo();
    target->Doc.Selection.SetItemIndex(1);
    testsupport::ExpectReversible(*target, [&] {
        ASSERT_TRUE(target->Actions.Execute(QStringLiteral("Action_Paste")));
    });
    const Document& doc = target->Doc;
    ASSERT_EQ(doc.Count(), 5);
    // In front of the current entry, in copy order.
    EXPECT_EQ(doc.Items(), (QStringList{U("甲"), U("第一条"), U("{\\rDefault[1]\\pos(10,20)}第二条"), U("乙"), U("丙")}));
    EXPECT_EQ(doc.TimeList().mid(1, 2), (QStringList{Time(1), Time(2)}));
    // Default differs from the target's own: it came in under a new name,
    // and its prefix and reset tag (whatever their letter case) follow it.
    EXPECT_EQ(doc.ScriptDialogList().at(1), Prefix("Default[1]"));
    EXPECT_EQ(doc.ScriptDialogList().at(2), Prefix("Sign"));
    const QString head = doc.ScriptHeadList().join(u'\n');
    EXPECT_TRUE(head.contains(QStringLiteral("Style: Default[1],Arial,20,"))) << head.toStdString();
    EXPECT_TRUE(head.contains(QStringLiteral("Style: Default,Arial,40,")));
    EXPECT_TRUE(head.contains(QStringLiteral("Style: Sign,")));
    // The pasted entries are selected, the first of them current.
    EXPECT_EQ(doc.Selection.SelectedIndexes(), (QList<int>{1, 2}));
    EXPECT_EQ(doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(target->Undo.LastUndoTitle, U("粘贴字幕"));
    EXPECT_FALSE(doc.ModifySaved);
    // Same resolution: no tag was rescaled.
    EXPECT_TRUE(services.TagScales.isEmpty());
}

// Styles follow the resets of blocks: a "\r" and a style name in the
// visible text neither take that style along nor are renamed.
TEST_F(ClipboardCommandsTest, PasteLeavesResetsSpeltInTheVisibleTextAlone)
{
    source->Doc.SetItem(0, U(R"(第一条 \rSign\x)"));
    source->Doc.SetItem(1, U(R"({\rdefault\pos(10,20)}第二条 \rDefault\x)"));
    source->Doc.SetScriptDialog(1, Prefix("Default"));
    CopyFirstTwo();
    target->Doc.Selection.SetItemIndex(1);
    ASSERT_TRUE(target->Actions.Execute(QStringLiteral("Action_Paste")));
    const Document& doc = target->Doc;
    ASSERT_EQ(doc.Count(), 5);
    EXPECT_EQ(doc.Items().mid(1, 2),
              (QStringList{U(R"(第一条 \rSign\x)"), U(R"({\rDefault[1]\pos(10,20)}第二条 \rDefault\x)")}));
    EXPECT_FALSE(doc.ScriptHeadList().join(u'\n').contains(QStringLiteral("Style: Sign,")));
}

TEST_F(ClipboardCommandsTest, PasteIntoTwiceTheResolutionScalesStylesAndTags)
{
    CopyFirstTwo();
    // The target's Default is the source's rescaled to twice the lines: the
    // size and the margins double (the outline stays, as rescaling leaves it).
    target->Doc.SetScriptHeadList(
        Head(768, 576, {QStringLiteral("Style: Default,Arial,40,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,"
                                       "100,100,0,0,1,2,0,2,20,20,20,1")}));
    PasteFromClipboard(*target, PasteMode::Entries);
    ASSERT_EQ(services.TagScales.size(), 2);
    EXPECT_EQ(services.TagScales.first(), qMakePair(2.0f, 2.0f));
    EXPECT_EQ(services.ScaledTo, 2);
    // The pasted Default rescaled from 288 to 576 lines is identical to the
    // target's own, so nothing is renamed.
    EXPECT_EQ(target->Doc.Items().at(1), U("{\\rdefault\\pos(20,40)}第二条"));
    EXPECT_EQ(target->Doc.ScriptDialogList().at(0), Prefix("Default"));
    EXPECT_FALSE(target->Doc.ScriptHeadList().join(u'\n').contains(QStringLiteral("Default[1]")));
}

TEST_F(ClipboardCommandsTest, TimeLinesAndTextsReplaceFromTheCurrentEntryOnAsFarAsTheDocumentGoes)
{
    source->Doc.Selection.SelectAll();
    ASSERT_TRUE(CopyToClipboard(*source));
    hostB.Clipboard = hostA.Clipboard;
    hostB.ClipboardHolds = true;
    const QStringList texts = target->Doc.Items();
    const QStringList head = target->Doc.ScriptHeadList();

    // Three time lines on the last but one entry: two replaced, one dropped.
    target->Doc.Selection.SetItemIndex(1);
    testsupport::ExpectReversible(*target, [&] { PasteFromClipboard(*target, PasteMode::TimeLines); });
    EXPECT_EQ(target->Doc.TimeList(), (QStringList{Time(11), Time(1), Time(2)}));
    EXPECT_EQ(target->Doc.Items(), texts);
    EXPECT_EQ(target->Doc.ScriptHeadList(), head);
    EXPECT_EQ(services.Inserted, 0);
    EXPECT_EQ(target->Undo.LastUndoTitle, U("粘贴时间轴"));

    // Texts and prefixes from the first entry on; times stay.
    target->Doc.Selection.SetItemIndex(0);
    PasteFromClipboard(*target, PasteMode::Texts);
    EXPECT_EQ(target->Doc.Items(), (QStringList{U("第一条"), U("{\\rDefault[1]\\pos(10,20)}第二条"), U("第三条")}));
    EXPECT_EQ(target->Doc.ScriptDialogList().at(2), Prefix("Default[1]"));
    EXPECT_EQ(target->Doc.TimeList(), (QStringList{Time(11), Time(1), Time(2)}));
    EXPECT_EQ(target->Undo.LastUndoTitle, U("粘贴字幕文本"));
}

TEST_F(ClipboardCommandsTest, CutCopiesThenErasesUnderOneStep)
{
    source->Doc.Selection.ClearListBoxSelect();
    source->Doc.Selection.SetSelected(1, true);
    testsupport::ExpectReversible(*source, [&] { ASSERT_TRUE(source->Actions.Execute(QStringLiteral("Action_Cut"))); });
    EXPECT_EQ(source->Doc.Count(), 2);
    EXPECT_EQ(source->Undo.LastUndoTitle, U("剪切所选条"));
    ClipboardContent p;
    ASSERT_TRUE(ParseClipboardData(DecodeClipboardData(hostA.Clipboard), p));
    ASSERT_EQ(p.Entries.size(), 1);
    EXPECT_EQ(p.Entries[0].Text, U("{\\rdefault\\pos(10,20)}第二条"));
    // Default is named only in lower case: reset tags match it exactly.
    EXPECT_EQ(p.Styles.size(), 1);

    // A clipboard that takes nothing: the failure is told and nothing is cut.
    hostA.ClipboardRefuses = true;
    ScriptedMsgBox boxes;
    source->Doc.Selection.SetSelected(0, true);
    EXPECT_FALSE(source->Actions.Execute(QStringLiteral("Action_Cut")));
    EXPECT_EQ(source->Doc.Count(), 2);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, U("剪贴板写入出错！"));
}

TEST_F(ClipboardCommandsTest, AClipboardWithoutReadableDataIsReportedAndChangesNothing)
{
    const QStringList items = target->Doc.Items();
    struct Case {
        bool Holds;
        QByteArray Bytes;
    };
    const Case cases[] = {
        {false, QByteArray()},                                                 // another program's data
        {true, EncodeClipboardData({QStringLiteral("two"), QStringLiteral("x")})},    // no count
        {true, EncodeClipboardData({QStringLiteral("2"), QStringLiteral("only one")})}, // styles missing
        {true, EncodeClipboardData({QStringLiteral("0"), QStringLiteral("not a time line"), Prefix("Default"),
                                    QStringLiteral("x")})},
    };
    for (const Case& c : cases) {
        hostB.ClipboardHolds = c.Holds;
        hostB.Clipboard = c.Bytes;
        ScriptedMsgBox boxes;
        PasteFromClipboard(*target, PasteMode::Entries);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("错误"));
        EXPECT_EQ(boxes.shown()[0].text, U("剪贴板读取出错！"));
        EXPECT_EQ(target->Doc.Items(), items);
        EXPECT_TRUE(target->Undo.UndoStackList.isEmpty());
    }
    // The paste commands are offered only while the clipboard holds the data.
    hostB.ClipboardHolds = false;
    target->Actions.Update(QStringLiteral("Action_Paste"));
    EXPECT_FALSE(target->Actions.Find(QStringLiteral("Action_Paste"))->Enabled);
    hostB.ClipboardHolds = true;
    target->Actions.Update(QStringLiteral("Action_PasteTime"));
    EXPECT_TRUE(target->Actions.Find(QStringLiteral("Action_PasteTime"))->Enabled);
}

TEST_F(ClipboardCommandsTest, EntriesCopiedWithoutAnyStyleStillPaste)
{
    // Entries whose style the head does not define carry no style line.
    hostB.ClipboardHolds = true;
    hostB.Clipboard = EncodeClipboardData({QStringLiteral("0"), Time(7), Prefix("Elsewhere"), U("无样式")});
    ScriptedMsgBox boxes;
    PasteFromClipboard(*target, PasteMode::Entries);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(target->Doc.Items().first(), U("无样式"));
    EXPECT_EQ(target->Doc.ScriptDialogList().first(), Prefix("Elsewhere"));
    EXPECT_TRUE(services.TagScales.isEmpty());
}

} // namespace
