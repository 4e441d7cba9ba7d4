// The dialogue-fields panel on a headless editor: caption by kind and
// selection, the apply of one field to the current entry, the selection and
// 3D partners under one undo step, and no step when nothing changes.
#include "core/FileProperties.h"
#include "core/TimeCode.h"
#include "script/DialogFields.h"
#include "editor/DialogFieldPanel.h"
#include "editor/Editor.h"
#include "shell/Composition.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ExpectReversible;

// The width and the height differ so that a margin limit taken from the wrong axis is noticed. Two
// styles are defined so that a style change has a real target. The order of the lines matters,
// because the 3D loader replaces the PlayResX line by its index, 2.
const QStringList kHead = {
    "[Script Info]", "ScriptType: v4.00+", "PlayResX: 1920", "PlayResY: 288", "",
    "[V4+ Styles]",
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
    "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
    "Alignment, MarginL, MarginR, MarginV, Encoding",
    "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1",
    "Style: Sign,Arial,18,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,8,10,10,10,1",
};

class DialogFieldPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        SetKind(3);
        ed->Doc.SetScriptHeadList(kHead);
    }
    // The editor is destroyed before the host and the temporary folder it was given. The member
    // order, with the editor last, gives the same result.
    void TearDown() override { ed.reset(); }
    // The tests below show what the numbers mean: 1 is captioned SRT, 3 ASS and 5 plain text,
    // while 2 is the kind used with the SSA default line.
    void SetKind(int Kind)
    {
        TFileProperties p;
        p.Subtitles = SubtitleKind(Kind);
        ed->Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
    }
    // All entries get the same prefix and start 1000 apart, so any difference between their fields
    // later comes from the edit under test.
    void Load(int Count)
    {
        QStringList texts, times;
        for (int i = 0; i < Count; ++i) {
            texts << QStringLiteral("Line %1").arg(i);
            times << ShortTimeLine(1000 * i);
        }
        ASSERT_TRUE(ed->Doc.SetEntries(texts, times, QStringList(Count, kDialoguePrefix)));
    }
    // Entries 0 and 1 are a side-by-side 3D pair (384 wide script), 2 and 3 plain.
    void Load3d()
    {
        // In a script 384 wide each half is 192, so x = 96 and x = 288 are the centres of the left
        // and right halves. With equal text, equal time and half-width scaling, the first two
        // entries can be recognised as partners.
        QStringList head = kHead;
        head[2] = QStringLiteral("PlayResX: 384");
        ed->Doc.SetScriptHeadList(head);
        const QString t = ShortTimeLine(1000);
        ASSERT_TRUE(ed->Doc.SetEntries({"{\\fscx50\\pos(96,250)}Hi", "{\\fscx50\\pos(288,250)}Hi", "Flat", "More"},
                                       {t, t, ShortTimeLine(3000), ShortTimeLine(5000)}, QStringList(4, kDialoguePrefix)));
    }
    // The old selection is cleared first, so nothing carries over between calls. The current entry
    // is set separately and need not be among the selected ones; an empty list leaves just the
    // current entry as target.
    void Select(std::initializer_list<int> Indexes, int Current)
    {
        ed->Doc.Selection.ClearListBoxSelect();
        for (int i : Indexes)
            ed->Doc.Selection.SetSelected(i, true);
        ed->Doc.Selection.SetItemIndex(Current);
    }
    QString Field(int Index, int Field) const
    {
        return GetScriptDialogFiled(ed->Doc.ScriptDialogList()[Index], Field);
    }
    QString LastUndoTitle() const { return ed->Undo.LastUndoTitle; }
    int Steps() const { return int(ed->Undo.UndoStackList.size()); }

    QTemporaryDir tmp;
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
};

// One selected entry gives the wording for a single line, three give a caption with the number 3.
// The kind is then switched on the same document, which shows that the caption is worked out from
// the present state at each call.
TEST_F(DialogFieldPanelTest, CaptionFollowsKindAndSelection)
{
    Load(5);
    Select({1}, 1);
    EXPECT_EQ(DialogGroupCaption(ed->Doc), QStringLiteral(" (ASS)本条对话各字段编辑 "));
    Select({0, 1, 2}, 1);
    EXPECT_EQ(DialogGroupCaption(ed->Doc), QStringLiteral(" (ASS)所选3条对话各字段编辑 "));
    SetKind(1);
    EXPECT_FALSE(DialogGroupEnabled(ed->Doc));
    EXPECT_EQ(DialogGroupCaption(ed->Doc), QStringLiteral(" (SRT)不存在对话行字段 "));
    SetKind(5);
    EXPECT_EQ(DialogGroupCaption(ed->Doc), QStringLiteral(" Text不存在对话行字段 "));
    SetKind(2);
    // The same column has a different heading for kinds 2 and 3. The expected text contains a
    // backslash followed by N, not a line break.
    EXPECT_EQ(DialogGridHeader(DialogGridColumn::Layer, ed->Doc), QStringLiteral("标记\\NMarked"));
    SetKind(3);
    EXPECT_EQ(DialogGridHeader(DialogGridColumn::Layer, ed->Doc), QStringLiteral("字幕层次\\NLayer"));
}

// No entries are loaded, since the script head alone decides these limits. The left and right
// margins follow the width, the vertical margin follows the height, and the layer limit of 9
// matches neither.
TEST_F(DialogFieldPanelTest, MarginMaximaComeFromTheScriptResolution)
{
    EXPECT_EQ(DialogGridMaximum(DialogGridColumn::MarginL, *ed), 1920);
    EXPECT_EQ(DialogGridMaximum(DialogGridColumn::MarginR, *ed), 1920);
    EXPECT_EQ(DialogGridMaximum(DialogGridColumn::MarginV, *ed), 288);
    EXPECT_EQ(DialogGridMaximum(DialogGridColumn::Layer, *ed), 9);
}

TEST_F(DialogFieldPanelTest, MarginGoesToSelectionAndCurrentUnderOneSnapshot)
{
    Load(8);
    // The current entry, 7, lies outside the selection on purpose: three lines must change, yet
    // only one undo step may be recorded.
    Select({2, 5}, 7);
    const auto after = ExpectReversible(*ed, [&] { EXPECT_TRUE(ApplyDialogField(*ed, DialogGridColumn::MarginL, "10")); });
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastUndoTitle(), QStringLiteral("改变所选条左边距"));
    // The value 10 is stored padded to four digits, and the five entries that were not targets
    // keep 0000.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(GetScriptDialogFiled(after.ScriptDialogList[i], dfMarginL),
                  (i == 2 || i == 5 || i == 7) ? QStringLiteral("0010") : QStringLiteral("0000"))
            << i;
}

TEST_F(DialogFieldPanelTest, OneEntryRecordsItsOldLineAndEachColumnWritesItsField)
{
    struct Case {
        DialogGridColumn column;
        QString value;
        int field;
        QString stored;
        QString title;
    };
    // Margins are rounded and padded, so 12.6 becomes 0013. Text that is not a number counts as 0,
    // which equals the stored 0000 and changes nothing; an empty title marks that case. The name
    // loses its comma because commas separate the fields of a dialogue line, while the semicolons
    // in the effect stay.
    const Case cases[] = {
        {DialogGridColumn::Style, "Sign", dfStyle, "Sign", "改变本条字体样式"},
        {DialogGridColumn::Layer, "2", dfLayer, "2", "改变本条字幕层"},
        {DialogGridColumn::MarginR, "7", dfMarginR, "0007", "改变本条右边距"},
        {DialogGridColumn::MarginV, "12.6", dfMarginV, "0013", "改变本条纵边距"},
        {DialogGridColumn::MarginL, "abc", dfMarginL, "0000", ""}, // unchanged: no step
        {DialogGridColumn::Name, "Tom, Jr", dfName, "Tom Jr", "改变本条角色名"},
        {DialogGridColumn::Effect, "Banner;12;0;30", dfEffect, "Banner;12;0;30", "改变本条字幕滚动效果"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // Reloading gives each case default prefixes again. The undo steps are therefore compared
        // with the count taken just before the edit, not with a fixed number.
        Load(3);
        Select({}, 1);
        const int before = Steps();
        if (c.title.isEmpty()) {
            EXPECT_FALSE(ApplyDialogField(*ed, c.column, c.value));
            EXPECT_EQ(Steps(), before);
            continue;
        }
        ExpectReversible(*ed, [&] { EXPECT_TRUE(ApplyDialogField(*ed, c.column, c.value)); });
        EXPECT_EQ(Field(1, c.field), c.stored);
        // The neighbouring entry must still hold the default, which shows that the edit reached
        // the current line only.
        EXPECT_EQ(Field(0, c.field), GetScriptDialogFiled(kDialoguePrefix, c.field));
        EXPECT_EQ(LastUndoTitle(), c.title);
        EXPECT_EQ(Steps(), before + 1);
    }
}

TEST_F(DialogFieldPanelTest, NothingChangedRecordsNoStepAndACommaInTheEffectIsRefused)
{
    Load(3);
    Select({0, 2}, 1);
    // The flag is raised beforehand because a freshly loaded document might not show the
    // difference: if a call that changes nothing cleared it, the check below would fail.
    ed->Doc.ModifySaved = true;
    // Three ways to end without a step: the style is already set, 0 pads to the stored 0000, and a
    // comma in the effect would split it into two fields.
    EXPECT_FALSE(ApplyDialogField(*ed, DialogGridColumn::Style, "Default"));
    EXPECT_FALSE(ApplyDialogField(*ed, DialogGridColumn::MarginV, "0"));
    EXPECT_FALSE(ApplyDialogField(*ed, DialogGridColumn::Effect, "Scroll up;1,2"));
    EXPECT_EQ(Steps(), 0);
    EXPECT_TRUE(ed->Doc.ModifySaved);
    EXPECT_EQ(ed->Doc.ScriptDialogList(), QStringList(3, kDialoguePrefix));
}

TEST_F(DialogFieldPanelTest, PartnersFollowEveryFieldButTheName)
{
    Load3d();
    // Nothing is selected and only entry 0 is current, so any change in entry 1 comes from the
    // search for its 3D partner.
    Select({}, 0);
    // A style change: snapshot, the partner takes the whole new prefix.
    ExpectReversible(*ed, [&] { ApplyDialogField(*ed, DialogGridColumn::Style, "Sign"); });
    // The title has the wording for several entries although one was edited, because the partner
    // was drawn in.
    EXPECT_EQ(LastUndoTitle(), QStringLiteral("改变所选条字体样式"));
    EXPECT_EQ(ed->Doc.ScriptDialogList()[1], ed->Doc.ScriptDialogList()[0]);
    EXPECT_EQ(Field(1, dfStyle), QStringLiteral("Sign"));
    EXPECT_EQ(Field(2, dfStyle), QStringLiteral("Default"));
    // The partner stays selected after the edit. That is why the selection is reset before each of
    // the next two edits; otherwise entry 1 would be a target in its own right.
    EXPECT_TRUE(ed->Doc.Selection.Selected(1));

    Select({}, 0);
    ExpectReversible(*ed, [&] { ApplyDialogField(*ed, DialogGridColumn::MarginV, "20"); });
    EXPECT_EQ(Field(0, dfMarginV), QStringLiteral("0020"));
    EXPECT_EQ(Field(1, dfMarginV), QStringLiteral("0020"));

    Select({}, 0);
    // The name is the exception: the partner keeps its empty name and the title returns to the
    // wording for a single entry.
    ExpectReversible(*ed, [&] { ApplyDialogField(*ed, DialogGridColumn::Name, "Tom"); });
    EXPECT_EQ(LastUndoTitle(), QStringLiteral("改变本条角色名"));
    EXPECT_EQ(Field(0, dfName), QStringLiteral("Tom"));
    EXPECT_EQ(Field(1, dfName), QString());
}

// The kind is switched before the entry is loaded with the SSA default line. SSA scripts usually
// write this column as Marked=0, and the test settles that an edited value is read back as the
// digit alone.
TEST_F(DialogFieldPanelTest, SsaLayerIsWrittenAsTheBareDigit)
{
    SetKind(2);
    ASSERT_TRUE(ed->Doc.SetEntries({"a"}, {ShortTimeLine(0)}, {kSsaDefaultDialog}));
    Select({}, 0);
    ExpectReversible(*ed, [&] { ApplyDialogField(*ed, DialogGridColumn::Layer, "2"); });
    EXPECT_EQ(Field(0, dfLayer), QStringLiteral("2"));
}

} // namespace
