// The style editor's logic on a headless editor: values into the head as one
// titled step, Cancel restoring the head of the pass, create and rename with
// their name checks, delete refused while in use, undo and redo inside.
#include "core/CodePages.h"
#include "core/FileProperties.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "platform/FontEnumerator.h"
#include "platform/Registry.h"
#include "script/DialogFields.h"
#include "script/FontNameTable.h"
#include "script/ScriptStyles.h"
#include "script/StyleValues.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/ActionTable.h"
#include "editor/FileCommands.h"
#include "editor/ShellCommands.h"
#include "editor/UndoCommands.h"
#include "commands/script/StyleEditor.h"
#include "commands/script/UserStyles.h"
#include "commands/file/FileMenuCommands.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedFileHost.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ExpectReversible;

// Drives StyleEditController, the logic behind the style editor, on a script with two styles and
// three entries, where the entries use Default and none uses Sign. Opening a controller starts a
// pass on the current entry's style. Values are taken from Shown, altered and given back by
// SetValues; Select writes them into the head without an undo step, Apply records a step and
// begins the next pass, Ok records and closes, and Cancel puts back the head of the current pass.
// The font name table, its default language and the ANSI code page are shared by the whole
// process, so tests that set them put them back at the end.
const QStringList kStyleHead = {
    "[Script Info]", "ScriptType: v4.00+", "PlayResX: 1280", "PlayResY: 720", "",
    "[V4+ Styles]",
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
    "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
    "Alignment, MarginL, MarginR, MarginV, Encoding",
    "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1",
    "Style: Sign,Arial,18,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,8,10,10,10,1",
};

class StyleEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        TFileProperties p;
        p.Subtitles = SubtitleKind::Ass;
        ed->Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
        ed->Doc.SetScriptHeadList(kStyleHead);
        const QString t = MsToTimeStr(0) + kTimeLineArrow + MsToTimeStr(900);
        ASSERT_TRUE(ed->Doc.SetEntries({"One", "Two", "Three"}, {t, t, t}, QStringList(3, kDialoguePrefix)));
        // Makes the first entry the current one; a controller opens on that entry's style.
        ed->Doc.Selection.SetItemIndex(0);
    }
    // Destroys the editor while the registry folder and the host it was given still exist.
    void TearDown() override { ed.reset(); }
    int Steps() const { return int(ed->Undo.UndoStackList.size()); }

    QTemporaryDir tmp;
    QTemporaryDir config;
    // Built from config and so declared after it. Its folder is not the editor's tmp, which keeps
    // stored settings apart from working files.
    RegistryFolderScope store{config.path()};
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
};

TEST_F(StyleEditorTest, OpensOnTheCurrentEntrysStyleAtTheScriptResolution)
{
    // Adds a second selected entry so that the test can see the controller narrow the selection to
    // the current one.
    ed->Doc.Selection.SetSelected(2, true);
    StyleEditController c(*ed);
    EXPECT_TRUE(ed->Doc.Selection.Selected(0));
    EXPECT_FALSE(ed->Doc.Selection.Selected(2));
    EXPECT_EQ(c.Names(), (QStringList{"Default", "Sign"}));
    EXPECT_EQ(c.ShownName(), "Default");
    EXPECT_EQ(c.Shown().Style.FontSize, 20);
    EXPECT_EQ(c.PlayResX(), 1280);
    EXPECT_EQ(c.PlayResY(), 720);
    // Opening alone is no change; Apply is offered once values have been set.
    EXPECT_FALSE(c.ApplyEnabled());
}

TEST_F(StyleEditorTest, OkRecordsOneTitledStepForEveryChangedStyle)
{
    // "Sign" is used by no entry: its change is a step all the same, which
    // undoes like any other.
    for (const QString& name : {QStringLiteral("Default"), QStringLiteral("Sign")}) {
        const int before = Steps();
        ExpectReversible(*ed, [&] {
            StyleEditController c(*ed);
            // Select takes a position in Names, so the name is looked up on each turn instead of
            // relying on a fixed order.
            c.Select(c.Names().indexOf(name));
            TStyle s = c.Shown().Style;
            s.Outline = 4.5f;
            c.SetValues(s);
            EXPECT_TRUE(c.ApplyEnabled());
            // Ok runs inside the lambda, because the step it records is what ExpectReversible is
            // meant to measure.
            c.Ok();
            EXPECT_TRUE(c.Closed());
        });
        // Exactly one step per pass, whether or not an entry uses the style.
        EXPECT_EQ(Steps(), before + 1);
        EXPECT_EQ(ed->Undo.LastUndoTitle, QString::fromUtf8("编辑样式：") + name);
    }
}

TEST_F(StyleEditorTest, CancelAfterEditingTwoStylesRestoresTheHeadWithoutAStep)
{
    StyleEditController c(*ed);
    TStyle s = c.Shown().Style;
    s.FontSize = 40;
    c.SetValues(s);
    c.Select(1);  // writes Default's new values into the head
    // The head has changed already although no step exists, so Cancel cannot rely on undo and has
    // to keep a copy of the head itself.
    EXPECT_NE(ed->Doc.ScriptHeadList(), kStyleHead);
    s = c.Shown().Style;
    s.Bold = true;
    c.SetValues(s);
    c.Cancel();
    // Both edits are gone: Default's, which was in the head, and Sign's, which was only set in the
    // controller.
    EXPECT_EQ(ed->Doc.ScriptHeadList(), kStyleHead);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(StyleEditorTest, OkWithNothingChangedMakesNoStep)
{
    StyleEditController c(*ed);
    // Moving to another style passes through the code that writes values; unchanged values must
    // leave the head exactly as it was.
    c.Select(1);
    c.Ok();
    EXPECT_EQ(ed->Doc.ScriptHeadList(), kStyleHead);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(StyleEditorTest, CreateChecksTheNameAndPutsTheStyleFirst)
{
    StyleEditController c(*ed);
    {
        testsupport::ScriptedMsgBox box({IDOK, IDOK});
        EXPECT_FALSE(c.Create("Sign"));
        // "default" is turned down by a rule of its own, with its own message: it is the name of
        // the player's default style, whatever the script defines.
        EXPECT_FALSE(c.Create("default"));
        ASSERT_EQ(box.shown().size(), 2u);
        EXPECT_EQ(box.shown()[0].text, QString::fromUtf8("样式名“Sign”已经存在，请另外命名。"));
        EXPECT_EQ(box.shown()[1].text, QString::fromUtf8("样式名“default”是播放器默认样式，请另外命名。"));
    }
    // The comma is dropped from the name, since commas part the fields of a Style line; "New,Name"
    // would otherwise spill into the font name field.
    ExpectReversible(*ed, [&] { EXPECT_TRUE(c.Create("New,Name")); });
    // The new style goes in front of the others and becomes the one shown.
    EXPECT_EQ(c.Names(), (QStringList{"NewName", "Default", "Sign"}));
    EXPECT_EQ(c.ShownName(), "NewName");
    EXPECT_EQ(ed->Undo.LastUndoTitle, QString::fromUtf8("创建新样式：NewName"));
    c.Ok();
}

TEST_F(StyleEditorTest, RenameIsOneSnapshotStepAndReachesTheEntries)
{
    StyleEditController c(*ed);
    ExpectReversible(*ed, [&] { EXPECT_TRUE(c.Rename("Body")); });
    EXPECT_EQ(ed->Undo.LastUndoTitle, QString::fromUtf8("样式重命名：Body"));
    // The renamed style keeps its place in the list and stays the one shown.
    EXPECT_EQ(c.Names(), (QStringList{"Body", "Sign"}));
    EXPECT_EQ(c.ShownName(), "Body");
    // Each entry refers to its style by name, so a rename in the head alone would leave the three
    // entries pointing at a style that no longer exists.
    for (const QString& d : ed->Doc.ScriptDialogList())
        EXPECT_EQ(GetScriptDialogFiled(d, dfStyle), "Body");
    c.Ok();
}

TEST_F(StyleEditorTest, DeleteIsRefusedWhileInUseAndAskedOtherwise)
{
    StyleEditController c(*ed);
    {
        testsupport::ScriptedMsgBox box({IDOK});
        // Default is in use by the three entries, so the box only tells the reason and OK does not
        // delete it.
        EXPECT_FALSE(c.Delete());
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_TRUE(box.shown()[0].text.contains(QString::fromUtf8("有 3 条字幕使用了该样式定义")));
    }
    EXPECT_EQ(ed->Doc.ScriptHeadList(), kStyleHead);
    c.Select(1);
    {
        // Sign is unused, so here the box is a question, and Cancel keeps the style.
        testsupport::ScriptedMsgBox box({IDCANCEL});
        EXPECT_FALSE(c.Delete());
    }
    EXPECT_EQ(c.Names().size(), 2);
    // Declared only now so that its single OK goes to the confirmed deletion.
    testsupport::ScriptedMsgBox box({IDOK});
    ExpectReversible(*ed, [&] { EXPECT_TRUE(c.Delete()); });
    EXPECT_EQ(ed->Undo.LastUndoTitle, QString::fromUtf8("删除样式：Sign"));
    c.Ok();
}

TEST_F(StyleEditorTest, UndoAndRedoInsideTheEditorReachOnlyItsSteps)
{
    // A step from before the editor was opened; the editor's own undo must not reach it.
    ed->UndoCommand("earlier", ed->Doc.ScriptDialogList()[0], UndoItemKind::ScriptDialog);
    const int outside = Steps();
    StyleEditController c(*ed);
    // UndoEOF holds the number of steps that existed at opening, here 1, and marks where undo
    // inside the editor ends. After Ok it is back at -1, which means no limit.
    EXPECT_EQ(ed->Undo.UndoEOF, outside);
    TStyle s = c.Shown().Style;
    s.FontSize = 50;
    c.SetValues(s);
    c.Apply();
    // Unlike Ok, Apply leaves the controller open, and the undo and redo below act on the step it
    // recorded.
    EXPECT_FALSE(c.Closed());
    EXPECT_EQ(c.Shown().Style.FontSize, 50);
    const QStringList changed = ed->Doc.ScriptHeadList();
    c.Undo();
    EXPECT_EQ(ed->Doc.ScriptHeadList(), kStyleHead);
    // Undo also has to refresh the values shown; otherwise the next Apply would write the undone
    // size of 50 back.
    EXPECT_EQ(c.Shown().Style.FontSize, 20);
    EXPECT_FALSE(ed->Undo.UndoEnabled(true) && Steps() > outside);
    c.Redo();
    EXPECT_EQ(ed->Doc.ScriptHeadList(), changed);
    EXPECT_EQ(c.Shown().Style.FontSize, 50);
    c.Ok();
    EXPECT_EQ(ed->Undo.UndoEOF, -1);
}

TEST_F(StyleEditorTest, LibraryPutKeepsItSortedAndNumbersAClash)
{
    TStyle b = BuiltInDefaultStyle();
    b.Name = "B";
    TStyle cc = b;
    cc.Name = "C";
    // Handed over as C before B, so the sorted names below cannot come from the order of input.
    QStringList lib{StyleToStr(cc, 0), StyleToStr(b, 0)};
    ASSERT_TRUE(SaveUserStyles(lib));
    StyleEditController c(*ed);
    // The style is renamed to "A" so that its sorted place is the front, away from the end where
    // an appended line would show up.
    c.Rename("A");
    {
        testsupport::ScriptedMsgBox box({IDOK});
        EXPECT_EQ(c.PutIntoLibrary(), "A");
    }
    EXPECT_EQ(UserStyleNames(LoadUserStyles()), (QStringList{"A", "B", "C"}));
    const TStyle stored = StrToStyle(LoadUserStyles()[0]);
    // The library entry carries the script's resolution; without it the style could not be
    // rescaled for a script of another size.
    EXPECT_EQ(stored.PlayResX, 1280);
    EXPECT_EQ(stored.PlayResY, 720);
    {
        // OK answers the first box and No the question about the name that is already taken. No
        // means keep both: the new one is stored as "A[1]" and the old "A" stays.
        testsupport::ScriptedMsgBox box({IDOK, IDNO});
        EXPECT_EQ(c.PutIntoLibrary(), "A[1]");
        ASSERT_EQ(box.shown().size(), 2u);
        EXPECT_TRUE(box.shown()[1].text.contains(QString::fromUtf8("改名为“A[1]”")));
    }
    EXPECT_EQ(UserStyleNames(LoadUserStyles()), (QStringList{"A", "A[1]", "B", "C"}));
    {
        testsupport::ScriptedMsgBox box({IDOK});
        // The name has to match in full: deleting "A" leaves "A[1]" in place.
        EXPECT_TRUE(c.DeleteFromLibrary("A"));
    }
    EXPECT_EQ(UserStyleNames(LoadUserStyles()), (QStringList{"A[1]", "B", "C"}));
    c.Ok();
}

TEST_F(StyleEditorTest, LibraryStyleIntoTheScriptRescaledReplacedOrNumbered)
{
    TStyle d = BuiltInDefaultStyle();
    d.Name = "Default";
    d.FontName = "Arial";
    d.FontSize = 30;
    // Half the script's 1280 x 720 each way, so a style taken over is enlarged by 2: font size 30
    // becomes 60.
    d.PlayResX = 640;
    d.PlayResY = 360;
    QStringList lib{StyleToStr(d, 0)};
    ASSERT_TRUE(SaveUserStyles(lib));
    StyleEditController c(*ed);
    {
        // The second answer decides the clash with the script's own Default: No adds a numbered
        // copy at the front, Yes further down replaces the existing style.
        testsupport::ScriptedMsgBox box({IDOK, IDNO});
        ExpectReversible(*ed, [&] { EXPECT_TRUE(c.UseFromLibrary("Default")); });
    }
    EXPECT_EQ(ed->Undo.LastUndoTitle, QString::fromUtf8("从样式库增加样式：Default"));
    EXPECT_EQ(c.Names(), (QStringList{"Default[1]", "Default", "Sign"}));
    EXPECT_EQ(c.ShownName(), "Default[1]");
    EXPECT_EQ(c.Shown().Style.FontSize, 60);
    {
        testsupport::ScriptedMsgBox box({IDOK, IDYES});
        ExpectReversible(*ed, [&] { EXPECT_TRUE(c.UseFromLibrary("Default")); });
    }
    EXPECT_EQ(ed->Undo.LastUndoTitle, QString::fromUtf8("从样式库替换样式：Default"));
    // Replacing happens in place: the list is the same as before, and only the values of Default
    // change.
    EXPECT_EQ(c.Names(), (QStringList{"Default[1]", "Default", "Sign"}));
    EXPECT_EQ(c.ShownName(), "Default");
    // 60 is the library's 30 after rescaling; the script's own Default had 20, so the values
    // really came from the library.
    EXPECT_EQ(c.Shown().Style.FontSize, 60);
    c.Ok();
}

TEST_F(StyleEditorTest, ThePartOfTheEntryTravelsWithTheUndoSteps)
{
    // A bilingual entry whose lower language has its own style.
    QStringList items = ed->Doc.Items();
    // \N begins the second line and \rSign resets it to the style Sign, so the one entry shows two
    // styles: part 0 is the upper line in Default, part 1 the lower line in Sign.
    items[0] = QString::fromUtf8("中文一行\\N{\\rSign}English line");
    ASSERT_TRUE(ed->Doc.SetEntries(items, ed->Doc.TimeList(), ed->Doc.ScriptDialogList()));
    ed->Doc.Selection.SetItemIndex(0);
    StyleEditController c(*ed);
    EXPECT_EQ(c.ShownName(), "Default");
    EXPECT_EQ(c.StyleChangedIndex(), 0);
    // OtherParameter keeps the part as text in the undo state, which is how the part can return
    // together with a step.
    EXPECT_EQ(ed->Undo.OtherParameter, "0");

    // The lower part shows its reset style; the entry holds "\rSign", so
    // the part stays the lower one.
    c.StyleChangedRadioGroupClick(1);
    EXPECT_EQ(c.ShownName(), "Sign");
    EXPECT_EQ(c.StyleChangedIndex(), 1);
    TStyle s = c.Shown().Style;
    s.FontSize = 44;
    c.SetValues(s);
    c.Apply();  // the next pass starts on the lower part
    // The new pass begins on part 1, so the style shown stays Sign instead of jumping back to the
    // entry's main style.
    EXPECT_EQ(ed->Undo.OtherParameter, "1");
    EXPECT_EQ(c.ShownName(), "Sign");

    c.StyleChangedRadioGroupClick(0);
    EXPECT_EQ(c.ShownName(), "Default");
    EXPECT_EQ(c.StyleChangedIndex(), 0);
    s = c.Shown().Style;
    s.FontSize = 55;
    c.SetValues(s);
    c.Apply();  // recorded in the pass that began on the lower part
    EXPECT_EQ(ed->Undo.OtherParameter, "0");

    // Undo and redo read the part back from the step they restore.
    for (int i = 0; i < 2; ++i) {
        if (i == 0)
            c.Undo();
        else
            c.Redo();
        // The index shown and the parameter are compared in both directions after each move:
        // undoing the second Apply gives part 1, redoing it gives part 0.
        EXPECT_EQ(c.StyleChangedIndex(), StrToIntRoundDef(ed->Undo.OtherParameter, 0));
        EXPECT_EQ(ed->Undo.OtherParameter, QString::number(c.StyleChangedIndex()));
    }
    // Takes the second Apply back once more. That pass began on the lower part, so the editor
    // returns to part 1 and to Sign.
    c.Undo();
    EXPECT_EQ(c.StyleChangedIndex(), 1);
    EXPECT_EQ(c.ShownName(), "Sign");
    c.Ok();
}

TEST_F(StyleEditorTest, ClearingEnglishFontNamesAsksForAnAnsiDocument)
{
    struct Case {
        int encoding;
        int answer;  // 0: no box expected
        bool expectChecked;
    } cases[] = {{0, IDNO, true}, {0, IDYES, false}, {1, 0, false}};
    for (const Case& k : cases) {
        ed->Doc.SubTitleFileProperties.Encoding = TextEncoding(k.encoding);
        // 1033 is the language id of US English and stands for a ticked box; 0 is a cleared one.
        // It is set again on each turn because the turn before may have cleared it.
        ed->UseEnFontName = 1033;
        StyleEditController c(*ed);
        // With encoding 1 the list of answers is empty, as clearing the box must not ask there.
        testsupport::ScriptedMsgBox box(k.answer ? std::vector<int>{k.answer} : std::vector<int>{});
        // The call returns the state the box has to show afterwards: after No it is still ticked,
        // so the caller has to take the result and not its own click.
        EXPECT_EQ(c.UseEnFontNameClick(false), k.expectChecked) << k.encoding << " " << k.answer;
        EXPECT_EQ(ed->UseEnFontName, k.expectChecked ? 1033 : 0);
        ASSERT_EQ(box.shown().size(), k.answer ? 1u : 0u);
        if (k.answer) {
            EXPECT_EQ(box.shown()[0].caption, QString::fromUtf8("提示"));
            EXPECT_TRUE(box.shown()[0].text.endsWith(QString::fromUtf8("\r\n\n　　你确定要取消强制使用字体的英文名称吗？")));
        }
        // Holds for the refused clearing too: the click itself enables Apply.
        EXPECT_TRUE(c.ApplyEnabled());
        EXPECT_TRUE(c.UseEnFontNameClick(true));
        EXPECT_EQ(ed->UseEnFontName, 1033);
        c.Cancel();
    }
}

// The box decides the family names a save writes: clearing it on a UTF-8
// script is a change of the document (one step, the file to be saved) that
// a save writes with the system's names. The head keeps its names: undo
// gives it back as it was, and the document still differs from its file
// while the box stays cleared. Cleared and ticked again is no change.
TEST_F(StyleEditorTest, ClearingEnglishFontNamesIsAStepThatTheSaveWrites)
{
    // The table is shared by the process, so a copy is kept and put back at the end.
    const QStringList savedTable = TtfNameTable();
    // One font with two names, each after its language id: Alpha in English (1033) and 阿尔法 in
    // Simplified Chinese (2052).
    TtfNameTable() = {QStringLiteral("1033,Alpha;2052,阿尔法;")};
    // Makes Chinese the language of names wherever English is not asked for.
    SetFontNameDefaultLcid(2052);
    const QString file = tmp.filePath(QStringLiteral("cn.ass"));
    const QByteArray text =
        "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\n"
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
        "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
        "MarginL, MarginR, MarginV, Encoding\r\n"
        "Style: Cn,Alpha,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1\r\n"
        "\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
        "Dialogue: 0,0:00:01.00,0:00:02.00,Cn,,0,0,0,,one\r\n";
    enum class Leave { Apply, Ok, TickedAgain };
    for (const Leave leave : {Leave::Apply, Leave::Ok, Leave::TickedAgain}) {
        SCOPED_TRACE(int(leave));
        // Written anew on each turn, because the turns that save leave the file with the Chinese
        // name.
        ASSERT_TRUE(testsupport::WriteBytes(file, text));
        ed->UseEnFontName = 1033;
        ASSERT_TRUE(OpenSourceFile(*ed, file, 0, 0, -1));
        MarkDocumentSaved(*ed);
        // Empties the undo list, so that the counts below start from the freshly opened document.
        ed->Undo.InitUndoState();
        ASSERT_EQ(ed->Doc.SubTitleFileProperties.Encoding, TextEncoding::Utf8);
        const QStringList head = ed->Doc.ScriptHeadList();
        // The file says Alpha and the box is ticked, yet the head holds 阿尔法: the head uses the
        // system's names, and the box matters when the file is written.
        ASSERT_TRUE(head.contains(QStringLiteral(
            "Style: Cn,阿尔法,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1")));
        ASSERT_FALSE(DocumentChanged(*ed));
        const int before = Steps();
        {
            testsupport::ScriptedMsgBox none;
            StyleEditController c(*ed);
            EXPECT_FALSE(c.UseEnFontNameClick(false));
            EXPECT_TRUE(none.shown().empty()) << "a UTF-8 script asks nothing";
            EXPECT_TRUE(c.ApplyEnabled());
            switch (leave) {
            case Leave::Apply:
                c.Apply();
                // This Cancel reaches only the pass that began after Apply; the step already
                // recorded stays, as the count below shows.
                c.Cancel();
                break;
            case Leave::Ok:
                c.Ok();
                break;
            case Leave::TickedAgain:
                EXPECT_TRUE(c.UseEnFontNameClick(true));
                c.Ok();
                break;
            }
        }
        // In all three ways out the head is the same, so a comparison of heads alone would miss
        // the change.
        EXPECT_EQ(ed->Doc.ScriptHeadList(), head);
        if (leave == Leave::TickedAgain) {
            EXPECT_EQ(Steps(), before);
            EXPECT_FALSE(DocumentChanged(*ed));
            continue;
        }
        EXPECT_EQ(ed->UseEnFontName, 0);
        // The step exists although the head did not change; it stands for the changed option.
        EXPECT_EQ(Steps(), before + 1);
        EXPECT_EQ(ed->Undo.LastUndoTitle, QString::fromUtf8("编辑样式：Cn"));
        EXPECT_TRUE(DocumentChanged(*ed)) << "未修改 after the box was cleared";

        Action_UndoExecute(*ed);
        EXPECT_EQ(Steps(), before);
        EXPECT_EQ(ed->Doc.ScriptHeadList(), head);
        // Undo gives back the head but not the option. The file still says Alpha, while a save
        // would write 阿尔法.
        EXPECT_TRUE(DocumentChanged(*ed)) << "the box is still cleared";
        Action_RedoExecute(*ed);
        EXPECT_EQ(Steps(), before + 1);
        EXPECT_EQ(ed->Doc.ScriptHeadList(), head);
        EXPECT_TRUE(DocumentChanged(*ed)) << "redone";

        EXPECT_TRUE(SaveModifyFile(*ed, true));
        const QString written = QString::fromUtf8(testsupport::ReadBytes(file));
        EXPECT_TRUE(written.contains(QStringLiteral("\r\nStyle: Cn,阿尔法,20,"))) << qPrintable(written);
        EXPECT_FALSE(written.contains(QStringLiteral("Alpha")));
        // After the save the file and the option agree again, so nothing is left to be saved.
        EXPECT_FALSE(DocumentChanged(*ed));
    }
    TtfNameTable() = savedTable;
    SetFontNameDefaultLcid(0);
}

// The file holds its font names in one language, whatever the box said
// when it was opened: the box is a change where a save would write the
// names in the other language, and none where it writes what the file
// holds or where no font is named otherwise in English.
TEST_F(StyleEditorTest, TheEnglishFontNamesBoxIsAChangeWhereTheFileHoldsOtherNames)
{
    const QStringList savedTable = TtfNameTable();
    TtfNameTable() = {QStringLiteral("1033,Alpha;2052,阿尔法;")};
    SetFontNameDefaultLcid(2052);
    // Not in the editor's temporary folder, where its working copy goes.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("names.ass"));
    // Builds the same script for any font name; %1 stands in the font field of its only style.
    const auto script = [](const QString& Font) {
        return QStringLiteral(
                   "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\n"
                   "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
                   "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
                   "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
                   "Style: Cn,%1,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,"
                   "10,10,1\r\n\r\n[Events]\r\n"
                   "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
                   "Dialogue: 0,0:00:01.00,0:00:02.00,Cn,,0,0,0,,一行字幕\r\n")
            .arg(Font);
    };
    // Each case compares the name in the file with the name a save would write. With 阿尔法 in the
    // file, a cleared box writes the same name, which is no change, and a ticked one writes Alpha,
    // which is a change. With Alpha in the file it is the other way round, whether the box was
    // ticked or cleared at opening. Arial is not in the table, has no other name, and so is never
    // a change.
    const struct {
        QString Font;       // as the file names it
        int OpenedUnder;    // the box's language when the file was opened
        bool ClearedFirst;  // the first click clears the box, the second ticks it
        bool AfterFirst;    // changed after each click
        bool AfterSecond;
        QString SavedFont;  // the name in the file saved at the end
    } cases[] = {
        {QStringLiteral("阿尔法"), 1033, true, false, true, QStringLiteral("Alpha")},
        {QStringLiteral("Alpha"), 0, false, false, true, QStringLiteral("阿尔法")},
        {QStringLiteral("Alpha"), 1033, true, true, false, QStringLiteral("Alpha")},
        {QStringLiteral("Arial"), 1033, true, false, false, QStringLiteral("Arial")},
    };
    testsupport::ScriptedFileHost files;
    ed->SetHosts(testsupport::HostsOf(files));
    // Marks the fixture's document as saved before Action_OpenExecute puts another in its place.
    ed->Doc.ModifySaved = true;
    ed->Doc.SourceSaved = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Font.toStdString() + " " + std::to_string(c.OpenedUnder));
        // An ANSI script in the Chinese code page.
        ASSERT_TRUE(testsupport::WriteBytes(file, UnicodeToAnsi(script(c.Font), 936)));
        ed->UseEnFontName = c.OpenedUnder;
        // The scripted open dialog answers with the file and the code page 936 it was written in;
        // another code page would garble the Chinese name.
        files.OpenAnswers = {{file, file, 936}};
        ASSERT_TRUE(Action_OpenExecute(*ed));
        ASSERT_EQ(ed->Doc.SubTitleFileProperties.Encoding, TextEncoding::Ansi);
        // Opening is no change in itself, even in the first case, where the box asks for English
        // and the file holds the Chinese name.
        ASSERT_FALSE(DocumentChanged(*ed));
        // The two clicks are opposites, so every case sees the box both ticked and cleared.
        const bool ticks[] = {!c.ClearedFirst, c.ClearedFirst};
        const bool changed[] = {c.AfterFirst, c.AfterSecond};
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(ticks[k] ? "ticked" : "cleared");
            // Clearing the box on an ANSI script asks for confirmation, and Yes lets it through.
            testsupport::ScriptedMsgBox yes({IDYES});
            // Ok closes a controller, so each click gets a new one.
            StyleEditController s(*ed);
            EXPECT_EQ(s.UseEnFontNameClick(ticks[k]), ticks[k]);
            s.Ok();
            EXPECT_EQ(ed->UseEnFontName, ticks[k] ? 1033 : 0);
            EXPECT_EQ(DocumentChanged(*ed), changed[k]);
        }
        EXPECT_TRUE(SaveModifyFile(*ed, true));
        EXPECT_FALSE(DocumentChanged(*ed));
        // Decoded with the code page it was written in, so that the font name can be compared as
        // text.
        const QString written = AnsiToUnicode(testsupport::ReadBytes(file), 936);
        EXPECT_TRUE(written.contains(QStringLiteral("\r\nStyle: Cn,") + c.SavedFont + QLatin1Char(',')))
            << qPrintable(written);
    }
    TtfNameTable() = savedTable;
    SetFontNameDefaultLcid(0);
}

TEST_F(StyleEditorTest, FontDialogTakesNameSizeStylesAndColorButNotTheCharset)
{
    StyleEditController c(*ed);
    // The size typed in the field is rounded, 33.6 to 34, and text that is no number falls back to
    // the 12 passed in.
    EXPECT_EQ(c.FontDialogInput("33.6", 12).Size, 34);
    EXPECT_EQ(c.FontDialogInput("big", 12).Size, 12);
    StyleFontChoice f = c.FontDialogInput("20", 12);
    EXPECT_EQ(f.Name, "Arial");
    EXPECT_EQ(f.Color, 0xFFFFFF);
    EXPECT_EQ(f.Charset, 1);
    f.Name = "Noto Sans";
    f.Size = 40;
    f.Bold = true;
    f.Strikeout = true;
    f.Color = 0x123456;
    // Set to a value other than the style's 1, so that the check below can tell a kept charset
    // from a copied one.
    f.Charset = 134;
    ExpectReversible(*ed, [&] {
        // Taking the dialog's values is only an edit, like SetValues; the step is recorded by
        // Apply.
        c.TakeFontDialog(f);
        EXPECT_TRUE(c.ApplyEnabled());
        c.Apply();
    });
    const TStyle shown = c.Shown().Style;
    EXPECT_EQ(shown.FontName, "Noto Sans");
    EXPECT_EQ(shown.FontSize, 40);
    EXPECT_TRUE(shown.Bold);
    EXPECT_TRUE(shown.Strikeout);
    // Italic was left alone in the choice, which shows that the flags are taken over one by one.
    EXPECT_FALSE(shown.Italic);
    EXPECT_EQ(shown.PrimaryColour, 0x123456);
    EXPECT_EQ(shown.Charset, 1);
    EXPECT_EQ(ed->Undo.LastUndoTitle, QString::fromUtf8("编辑样式：Default"));
    c.Ok();
}

TEST_F(StyleEditorTest, FontNamesWithChineseFamiliesKeepTheirForm)
{
    const QStringList savedTable = TtfNameTable();
    TtfNameTable() = {QStringLiteral("1033,Alpha;2052,阿尔法;")};
    SetFontNameDefaultLcid(2052);
    QStringList head = kStyleHead;
    // Index 7 is the line of Default: five lines of script info, the section header and the Format
    // line come before it.
    head[7].replace(QStringLiteral("Default,Arial,"), QStringLiteral("Default,阿尔法,"));
    ed->Doc.SetScriptHeadList(head);
    {
        StyleEditController c(*ed);
        // The dialog gets the style's own name (the window finds it among
        // the dialog's fonts); OK with nothing touched keeps it.
        const StyleFontChoice f = c.FontDialogInput("20", 12);
        EXPECT_EQ(f.Name, QStringLiteral("阿尔法"));
        // The dialog's answer goes back untouched. If the name were translated on the way, OK
        // without an edit would turn 阿尔法 into Alpha.
        c.TakeFontDialog(f);
        EXPECT_EQ(c.Shown().Style.FontName, QStringLiteral("阿尔法"));
        // The library takes the name in the language the option asks for.
        const struct {
            int Lcid;
            const char* Font;
        } cases[] = {{1033, "Alpha"}, {0, "阿尔法"}};
        for (const auto& k : cases) {
            ed->UseEnFontName = k.Lcid;
            QStringList none;
            // Empties the library for each language, so that storing Default twice raises no
            // question about a name already taken.
            ASSERT_TRUE(SaveUserStyles(none));
            testsupport::ScriptedMsgBox box({IDOK});
            ASSERT_EQ(c.PutIntoLibrary(), QStringLiteral("Default"));
            EXPECT_EQ(GetStrItem(LoadUserStyles().value(0), QStringLiteral(","), 1), QString::fromUtf8(k.Font))
                << k.Lcid;
        }
        c.Cancel();
    }
    TtfNameTable() = savedTable;
    SetFontNameDefaultLcid(0);
}

TEST_F(StyleEditorTest, NewStylesTakeTheCharsetOfTheAnsiCodePage)
{
    struct Case {
        int codePage;
        int charset;
    } cases[] = {{936, 134}, {1252, 0}, {950, 136}};
    for (const Case& k : cases) {
        // The code page is process-wide; it is set before the controller is made and returned to
        // 936 after the loop.
        SetAnsiCodePage(k.codePage);
        EXPECT_EQ(ScreenCharset(), k.charset) << k.codePage;
        StyleEditController c(*ed);
        // The name carries the code page because the styles of earlier turns stay in the script,
        // and an equal name would be refused.
        ASSERT_TRUE(c.Create(QStringLiteral("New%1").arg(k.codePage)));
        EXPECT_EQ(c.Shown().Style.Charset, k.charset) << k.codePage;
        c.Ok();
    }
    SetAnsiCodePage(936);
}

TEST(StyleNumberKeys, OnlyDigitsPointAndBackspacePass)
{
    // Backspace belongs to the accepted keys, or a typed number could not be corrected.
    for (QChar k : QString("0123456789.\b"))
        EXPECT_TRUE(StyleNumberKeyAccepted(k)) << int(k.unicode());
    // The last character is a full-width digit one, so a general test for Unicode digits would
    // wrongly let it in. Sign, comma, blank and exponent letters are refused as well.
    for (QChar k : QString::fromUtf8("-,+ eE\x16\x03aＯ１"))
        EXPECT_FALSE(StyleNumberKeyAccepted(k)) << int(k.unicode());
}

TEST_F(StyleEditorTest, PreviewHooksSeeUnusedStylesAndOkStillRecordsTheChange)
{
    // Declared before the controller, so the lists outlive the hooks that write into them by
    // reference.
    QStringList gone, lent, restored;
    StyleEditController c(*ed);
    c.GotoStyleLine = [&](const QString& Name) {
        if (Name != "Default")
            gone << Name;
        // Plays a preview in which only Default has an entry to go to; false tells the controller
        // that the style is unused.
        return Name == "Default";
    };
    c.LendCurrentEntry = [&](const QString& Name, int Part) {
        lent << Name;
        // Hands the part back unchanged, so that lending an entry does not move the editor to the
        // other part.
        return Part;
    };
    c.RestoreLentEntries = [&](const QString& Name) { restored << Name; };
    c.Select(1);
    // Follows from the hook's false for Sign; selecting Default further down clears it again.
    EXPECT_TRUE(c.StyleNoUse());
    EXPECT_EQ(gone, QStringList{"Sign"});
    TStyle s = c.Shown().Style;
    s.Outline = 3;
    c.SetValues(s);
    // Counted after SetValues, which records nothing; the one new step belongs to Apply.
    const int before = Steps();
    c.Apply();
    // The unused style is lent to the current entry and its change is a step.
    EXPECT_EQ(lent, QStringList{"Sign"});
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(ed->Undo.LastUndoTitle, QString::fromUtf8("编辑样式：Sign"));
    // The next pass stays on the lent style.
    EXPECT_EQ(c.ShownName(), "Sign");
    c.Undo();
    // Undo asks for the lent entries back with an empty name, while Delete further down passes the
    // name of the style concerned.
    EXPECT_EQ(restored, QStringList{QString()});
    c.Select(0);
    EXPECT_FALSE(c.StyleNoUse());
    {
        testsupport::ScriptedMsgBox box({IDOK});
        EXPECT_FALSE(c.Delete());  // Default is used by the entries themselves
    }
    // Delete gives back the lent entries of Default before it refuses, so that only entries with
    // the style of their own count as using it.
    EXPECT_EQ(restored, (QStringList{QString(), "Default"}));
    c.Ok();
}

TEST(StyleFontCharsets, DefaultFirstThenTheFontsOwn)
{
    const QStringList latin = StyleFontCharsets(QStringLiteral("DejaVu Sans"));
    ASSERT_FALSE(latin.isEmpty());
    EXPECT_EQ(latin.first(), "DEFAULT_CHARSET");
    // The default charset is put in front once and not repeated among the font's own.
    EXPECT_EQ(latin.count("DEFAULT_CHARSET"), 1);
    // Only the check below needs the CJK font; those above have already run when the test is
    // skipped here.
    if (!InstalledFontFamilies().contains(QStringLiteral("Noto Sans CJK SC")))
        GTEST_SKIP() << "no CJK font installed";
    EXPECT_TRUE(StyleFontCharsets(QStringLiteral("Noto Sans CJK SC")).contains("GB2312_CHARSET"));
}

// The style editor's command is offered for SSA and ASS only, and not while
// a tool window is open; its caption names the kind.
TEST(StyleEditorCommand, OfferedForScriptsWithoutAToolWindow)
{
    QTemporaryDir tmp;
    ComposedEditor ed(tmp.path());
    // Each case gives a subtitle kind, an open tool window (0 for none) and the expected menu
    // entry. Kind 3 appears with and without a tool window, so that the window alone makes the
    // difference.
    const struct {
        int kind;
        quintptr tool;
        bool enabled;
        const char* caption;
    } cases[] = {
        {1, 0, false, "ASS 样式编辑(&M)..."}, {2, 0, true, "SSA 样式编辑(&M)..."},
        {3, 0, true, "ASS 样式编辑(&M)..."},  {3, 7, false, "ASS 样式编辑(&M)..."},
        {4, 0, false, "ASS 样式编辑(&M)..."}, {5, 0, false, "ASS 样式编辑(&M)..."},
    };
    for (const auto& c : cases) {
        ed.Doc.SubTitleFileProperties.Subtitles = SubtitleKind(c.kind);
        ed.DoNotClose = c.tool;
        Action a;
        // Only the update handler runs, on a fresh Action; the command itself is not executed.
        Action_ScriptCmdUpdate(ed, a);
        EXPECT_EQ(a.Enabled, c.enabled) << c.kind << " " << c.tool;
        // Compared in disabled cases too: kind 2 alone reads SSA, and the other kinds read ASS
        // even where the command is not offered.
        EXPECT_EQ(a.Caption, InterfaceText(QString::fromUtf8(c.caption))) << c.kind;
    }
}

}  // namespace
