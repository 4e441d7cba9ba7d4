// ASS templates headless: a template made from one document and applied to
// a second with a bilingual entry, import with the header check, the view
// dialog's normalised choices, a template whose choices cannot be read, the
// export of what is no template and a current template that is no file.
#include "core/FileProperties.h"
#include "core/MsgBox.h"
#include "core/TextFile.h"
#include "core/TimeCode.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "commands/script/TemplateCommands.h"

#include "common/FullDisk.h"
#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace {

using testsupport::ExpectReversible;
using testsupport::ScriptedMsgBox;

// The 23 column names match, in order, the 23 values of the style lines that Head writes. A column
// added or moved here needs the same change there, or the values land under other names.
const QString kFormat = QStringLiteral(
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
    "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
    "Alignment, MarginL, MarginR, MarginV, Encoding");

// Builds a minimal ASS head with the play resolution X by Y and one style line for each name,
// alike but for that name. Names go in unchanged, so a trailing blank as in "CN " survives, which
// the prefix test relies on. The first style stands at index 7.
QStringList Head(int X, int Y, const QStringList& Styles)
{
    QStringList h{"[Script Info]", "ScriptType: v4.00+", QStringLiteral("PlayResX: %1").arg(X),
                  QStringLiteral("PlayResY: %1").arg(Y), "", "[V4+ Styles]", kFormat};
    for (const QString& s : Styles)
        h << QStringLiteral("Style: %1,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,"
                            "10,10,10,1")
                 .arg(s);
    return h;
}

// Load starts entries 1000 ms apart and this makes them 900 ms long, so they do not overlap: entry
// 1 runs from 1000 to 1900 ms.
QString Line(int StartMs)
{
    return MsToTimeStr(StartMs) + kTimeLineArrow + MsToTimeStr(StartMs + 900);
}

// Field 0 is the layer and field 3 the style. Layer 5 and the style Old differ from what the
// templates here set, so a check can tell a value that was written from one left alone.
const QString kPrefix = QStringLiteral("Dialogue: 5,0:00:00.00,0:00:00.00,Old,,0000,0000,0000,");

class TemplateCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        // No file stands here until a test writes one, so the first Action_MakeTemplate shows a
        // single box and does not first ask about exporting an existing template.
        ed->Paths.TemplateFileName = tmp.filePath(QStringLiteral("StyleTemplate.template"));
    }
    // Replaces the whole document: kind, head and entries. Kind is the number of a SubtitleKind;
    // the tests pass 3 for ASS and 2 for SSA. A failed assertion in here leaves this helper but
    // not the calling test.
    void Load(int Kind, const QStringList& HeadList, const QStringList& Texts, QStringList Dialogs = {})
    {
        TFileProperties p;
        p.Subtitles = SubtitleKind(Kind);
        ed->Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
        ed->Doc.SetScriptHeadList(HeadList);
        QStringList times;
        for (int i = 0; i < Texts.size(); ++i)
            times << Line(i * 1000);
        // An empty list means the default prefix for each text, so a test that wants other
        // prefixes has to pass one for every text.
        if (Dialogs.isEmpty())
            Dialogs = QStringList(Texts.size(), kPrefix);
        ASSERT_TRUE(ed->Doc.SetEntries(Texts, times, Dialogs));
        ed->Doc.Selection.SetItemIndex(0);
    }
    QStringList TemplateLines()
    {
        QStringList lines;
        QString error;
        EXPECT_TRUE(ReadTemplateFile(ed->Paths.TemplateFileName, lines, error)) << error.toStdString();
        return lines;
    }
    void Run(const char* Name) { ed->Actions.Execute(QString::fromLatin1(Name)); }

    // Members are destroyed in reverse order, so the editor goes first, while the host it was
    // given and its folder still exist. Keep ed after both.
    QTemporaryDir tmp;
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
};

// Follows a template from the dialog through the file to a second document, so the choices have to
// survive being written and read back. The second document differs in resolution, styles and
// languages, which makes each conversion visible.
TEST_F(TemplateCommandsTest, MadeFromOneDocumentAndAppliedToAnother)
{
    const QStringList modelHead = Head(1920, 1080, {"Default", "CN", "EN"});
    Load(3, modelHead, {"样本"});
    TemplateDialogState shown;
    host.OnTemplateDialog = [&](TemplateDialogState& S) {
        // Copied before the edits below, so the checks see what the dialog was offered.
        shown = S;
        S.Choices = {QStringLiteral("CN"), QStringLiteral("EN"), false, QStringLiteral("1"), QStringLiteral("2")};
        S.Lines = WithChoices(S.Lines, S.Choices);
        return true;
    };
    {
        // The inner block ends this script before the next ScriptedMsgBox starts, so the box
        // counts of making and applying stay apart.
        ScriptedMsgBox boxes({IDOK});
        Run("Action_MakeTemplate");
        ASSERT_EQ(boxes.shown().size(), 1u);
    }
    // For a new template both languages start on the head's first style, with the flag off and
    // both layers 0.
    EXPECT_EQ(shown.Lines.value(1), QStringLiteral("Default,Default,0,0,0"));
    EXPECT_EQ(shown.StyleNames, QStringList({"Default", "CN", "EN"}));
    EXPECT_TRUE(testsupport::ReadBytes(ed->Paths.TemplateFileName)
                    .startsWith("\xEF\xBB\xBFLumetra 9.1 Template Style\r\nCN,EN,0,1,2\r\n[Script Info]\r\n"));

    // The second document: 384 x 288, a Chinese, an English and a bilingual
    // entry whose upper line is English.
    Load(3, Head(384, 288, {"Old"}), {"{\\pos(100,100)}中文字幕", "English only", "Hello\\N你好"});
    ScriptedMsgBox boxes({IDOK, IDOK});
    // The checks below read the applied result, so ExpectReversible has to leave the change in
    // place when it returns.
    ExpectReversible(*ed, [&] { Run("Action_ApplyTemplate"); });
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("ASS模板的风格样式已成功地应用到当前字幕文件。"));

    EXPECT_EQ(ed->Doc.ScriptHeadList(), modelHead);
    const QStringList items = ed->Doc.Items();
    const QStringList dialogs = ed->Doc.ScriptDialogList();
    // Positions are scaled to the template's resolution: 100 * 1920 / 384 = 500 across and 100 *
    // 1080 / 288 = 375 down.
    EXPECT_EQ(items[0], QStringLiteral("{\\pos(500,375)}中文字幕"));
    EXPECT_EQ(GetScriptDialogFiled(dialogs[0], 3), QStringLiteral("CN"));
    EXPECT_EQ(GetScriptDialogFiled(dialogs[0], 0), QStringLiteral("1"));
    EXPECT_EQ(items[1], QStringLiteral("English only"));
    EXPECT_EQ(GetScriptDialogFiled(dialogs[1], 3), QStringLiteral("EN"));
    EXPECT_EQ(GetScriptDialogFiled(dialogs[1], 0), QStringLiteral("2"));
    // The upper line decides the style of a bilingual entry, here EN. The lower line, being in the
    // other language, gets a reset to CN at its start.
    EXPECT_EQ(items[2], QStringLiteral("Hello\\N{\\rCN}你好"));
    EXPECT_EQ(GetScriptDialogFiled(dialogs[2], 3), QStringLiteral("EN"));
    // A bilingual entry keeps its own layer, 5 from kPrefix; layers 1 and 2 went to the entries in
    // one language.
    EXPECT_EQ(GetScriptDialogFiled(dialogs[2], 0), QStringLiteral("5"));
}

// Applying a template to an SSA document also changes the document's kind, and that change belongs
// to the same undo step. The true among the choices removes override tags, so "{\b1}中文" ends as
// "中文".
TEST_F(TemplateCommandsTest, SsaDocumentBecomesAssAndUndoBringsItBack)
{
    QString error;
    ASSERT_TRUE(WriteTemplateFile(ed->Paths.TemplateFileName,
                                  NewTemplateLines(Head(384, 288, {"CN", "EN"}),
                                                   {QStringLiteral("CN"), QStringLiteral("EN"), true, {}, {}}),
                                  error));
    Load(2, Head(384, 288, {"Old"}), {"{\\b1}中文", "Text"},
         QStringList(2, QStringLiteral("Dialogue: Marked=0,0:00:00.00,0:00:00.00,Old,,0000,0000,0000,")));
    const TFileProperties before = ed->Doc.SubTitleFileProperties;
    ScriptedMsgBox boxes({IDOK, IDOK});
    // Only a batch over files reaches an SSA document through the action.
    ExpectReversible(*ed, [&] { Action_ApplyTemplateExecute(*ed); });
    ASSERT_EQ(boxes.shown().size(), 2u);
    // The first box is the question before the change, and for an SSA document it also announces
    // the conversion to ASS.
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("当前字幕文件将从 SSA 格式被转换为 ASS 格式, 且")));
    EXPECT_EQ(ed->Doc.SubTitleFileProperties.Subtitles, SubtitleKind::Ass);
    EXPECT_EQ(ed->Doc.Items(), QStringList({"中文", "Text"}));
    // The empty layer choice counts as 0, and that value takes the place of "Marked=0" in the
    // first field.
    EXPECT_EQ(GetScriptDialogFiled(ed->Doc.ScriptDialogList()[0], 0), QStringLiteral("0"));
    EXPECT_EQ(GetScriptDialogFiled(ed->Doc.ScriptDialogList()[1], 3), QStringLiteral("EN"));
    ASSERT_TRUE(ed->Undo.UndoExecute());
    EXPECT_EQ(ed->Doc.SubTitleFileProperties.Subtitles, before.Subtitles);
}

// Works on one entry without a document. The reset already in the lower line is renamed from Old
// to EN inside its own block, so the \i1 after it stays and no second block is added.
TEST_F(TemplateCommandsTest, BilingualLowerLineKeepsItsTagsWhenTheResetIsRenamed)
{
    const TemplateChoices c{QStringLiteral("CN"), QStringLiteral("EN"), false, QStringLiteral("0"), QStringLiteral("0")};
    const TemplatedEntry e = ApplyTemplateToEntry(kPrefix, QStringLiteral("你好\\N{\\rOld\\i1}Hello"), c);
    EXPECT_EQ(e.Text, QStringLiteral("你好\\N{\\rEN\\i1}Hello"));
    EXPECT_EQ(GetScriptDialogFiled(e.Dialog, 3), QStringLiteral("CN"));
    // The same letters in the visible text are text.
    EXPECT_EQ(ApplyTemplateToEntry(kPrefix, QStringLiteral("你好\\N{\\rOld}Hello \\rOld\\x"), c).Text,
              QStringLiteral("你好\\N{\\rEN}Hello \\rOld\\x"));
}

// Each entry's prefix is split once for all its steps (Name and Effect
// trimmed, the style and the layer set) and must read as when each step
// split the prefix the one before gave: a blank that a step leaves at the
// end of the line is gone for the next step, not after the last one.
TEST_F(TemplateCommandsTest, EntryPrefixReadsAsAfterEachStepOnItsOwn)
{
    // Styles end in a blank here. With "English" after a prefix ending in Old, the style step
    // leaves "EN " last and the layer step then drops the blank: "EN". With "\N你好" no layer is
    // set, so "CN " keeps it. A prefix without "Dialogue:" comes out one field short, with EN in
    // the place of the empty name. An empty prefix has no style field to fill and gets just the
    // layer: "Dialogue: 1".
    const struct {
        const char* Dialog;
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"Dialogue: 0,0:00:00.00,0:00:01.00,Old,  Bob ,0000,0000,0000, fx ,", "中文",
         "Dialogue: 1,0:00:00.00,0:00:01.00,CN ,Bob,0000,0000,0000,fx,"},
        {"Dialogue: Marked=0,0:00:00.00,0:00:01.00,Old,NTP,0,0,0,!Effect", "Hello\\N你好",
         "Dialogue: Marked=0,0:00:00.00,0:00:01.00,EN ,NTP,0,0,0,!Effect"},
        {"Dialogue: 0,0:00:00.00,0:00:01.00,Old", "English", "Dialogue: 2,0:00:00.00,0:00:01.00,EN"},
        {"Dialogue: 0,0:00:00.00,0:00:01.00,Old", "\\N你好", "Dialogue: 0,0:00:00.00,0:00:01.00,CN "},
        {"Dialogue: 0,0:00:00.00,0:00:01.00,Old ,Bob", "English", "Dialogue: 2,0:00:00.00,0:00:01.00,EN ,Bob"},
        {"0,0:00:00.00,0:00:01.00,Old,,0,0,0,", "English", "Dialogue: 2,0:00:01.00,Old,EN ,0,0,0,"},
        {"", "中文", "Dialogue: 1"},
    };
    QStringList texts, dialogs, expected;
    for (const auto& k : cases) {
        dialogs << QString::fromUtf8(k.Dialog);
        texts << QString::fromUtf8(k.Text);
        expected << QString::fromUtf8(k.Expected);
    }
    const QStringList head = Head(384, 288, {"CN ", "EN "});
    Load(3, head, texts, dialogs);
    // The choices line is written by hand so that the blanks after CN and EN match the style names
    // in the head.
    QStringList lines{kTemplateHeader, QStringLiteral("CN ,EN ,0,1,2")};
    lines << head;
    QString error;
    ASSERT_TRUE(ApplyTemplate(*ed, lines, QStringLiteral("应用ASS模板"), error)) << error.toStdString();
    const QStringList got = ed->Doc.ScriptDialogList();
    // Has to stop the test on a mismatch, as the loop below uses the same index for got, expected
    // and cases.
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << cases[i].Dialog;
}

// The minor version may differ, so 9.2 passes as well as 9.1, but the rest of the header has to
// match, down to single blanks.
TEST_F(TemplateCommandsTest, ImportChecksTheHeader)
{
    struct Case {
        const char* what;
        QString header;
        bool accepted;
    } cases[] = {
        {"same", kTemplateHeader, true},
        {"other minor version", QStringLiteral("Lumetra 9.2 Template Style"), true},
        {"doubled blank", QStringLiteral("Lumetra 9.1  Template Style"), false},
        {"other product word", QStringLiteral("Lumetra 9.1 Template Xtyle"), false},
        {"no header", QStringLiteral("[Script Info]"), false},
    };
    const QString file = tmp.filePath(QStringLiteral("in.template"));
    host.OnOpenTemplateFile = [&](const QString&, const QString&) { return file; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the case before imported, so that a file found at the end of this pass
        // comes from this pass.
        QFile::remove(ed->Paths.TemplateFileName);
        QString error;
        // The writer does not check the header, which lets the refused cases be written with it
        // too.
        ASSERT_TRUE(WriteTemplateFile(file, {c.header, "A,A,0,0,0", "[Script Info]"}, error));
        ScriptedMsgBox boxes({IDOK});
        Run("Action_LoadTemplate");
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(QFile::exists(ed->Paths.TemplateFileName), c.accepted);
        EXPECT_EQ(boxes.shown()[0].text,
                  c.accepted ? QStringLiteral("ASS模板导入成功！") : NotTemplateMessage(file));
    }
}

// Applying and viewing treat the same bad line differently: applying leaves the document and its
// undo list alone, while viewing replaces what it cannot use.
TEST_F(TemplateCommandsTest, UnreadableChoicesChangeNothingAndViewNormalisesThem)
{
    QString error;
    const QStringList lines = NewTemplateLines(Head(1920, 1080, {"CN"}), {});
    ASSERT_TRUE(WriteTemplateFile(ed->Paths.TemplateFileName, WithChoices(lines, {}), error));
    QStringList bad = lines;
    // Gone is not a style in the head, "maybe" is no flag, 12 is no layer and the last layer is
    // empty. The layers alone would not stop the apply, since LayersOutsideZeroToNineAreZero
    // applies such values as 0; the style or the flag does.
    bad[1] = QStringLiteral("CN,Gone,maybe,12,");
    ASSERT_TRUE(WriteTemplateFile(ed->Paths.TemplateFileName, bad, error));

    Load(3, Head(384, 288, {"Old"}), {"{\\pos(1,1)}中文"});
    const auto before = testsupport::CaptureState(ed->Doc);
    {
        ScriptedMsgBox boxes({IDOK, IDOK});
        Run("Action_ApplyTemplate");
        ASSERT_EQ(boxes.shown().size(), 2u);
    }
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
    EXPECT_FALSE(ed->Undo.UndoEnabled(false));

    const TemplateDialogState s = TemplateStateOfLines(bad);
    // The unknown style falls back to the head's first one, CN, and the flag and both layers to 0.
    EXPECT_EQ(s.Lines[1], QStringLiteral("CN,CN,0,0,0"));
}

// The export copies the current template as it is; what stands at the
// template's name instead of one is no template, as when none exists:
// nothing is copied, at once and in bounded memory.
TEST_F(TemplateCommandsTest, ExportCopiesTheTemplateAndNothingElse)
{
    const QString out = tmp.filePath(QStringLiteral("out.template"));
    host.OnSaveTemplateFile = [&](const QString&, const QString&) { return out; };
    QString error;
    ASSERT_TRUE(WriteTemplateFile(ed->Paths.TemplateFileName, NewTemplateLines(Head(384, 288, {"CN"}), {}), error));
    Run("Action_SaveAsTemplate");
    EXPECT_EQ(testsupport::ReadBytes(out), testsupport::ReadBytes(ed->Paths.TemplateFileName));

    for (const testsupport::PickedFile& f : testsupport::FilesNotToRead(tmp.path(), qint64(1) << 30)) {
        SCOPED_TRACE(f.what);
        ASSERT_FALSE(f.name.isEmpty());
        // The copy from the export above, or from an earlier pass, must be gone, or it would be
        // counted as copied in this one.
        ASSERT_TRUE(!QFile::exists(out) || QFile::remove(out));
        ed->Paths.TemplateFileName = f.name;
        // The result comes back as one byte string holding the number of boxes and whether a copy
        // exists, so a single comparison covers both. "0 boxes" means that nothing was shown and
        // nothing copied.
        const QByteArray answer = testsupport::WithBoundedMemory([&] {
            ScriptedMsgBox boxes;
            Run("Action_SaveAsTemplate");
            return QByteArray::number(boxes.shown().size()) + (QFile::exists(out) ? " boxes, copied" : " boxes");
        });
        EXPECT_EQ(QString::fromUtf8(answer), QStringLiteral("0 boxes"));
    }
}

// An export the writer refuses (a named pipe at the chosen name) says why
// and leaves the pipe as it is.
TEST_F(TemplateCommandsTest, AnExportThatCannotBeWrittenSaysWhy)
{
    const QString pipe = tmp.filePath(QStringLiteral("pipe.template"));
    // Opening a named pipe for writing normally waits until something reads from it, so a writer
    // that simply opened this path would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    host.OnSaveTemplateFile = [&](const QString&, const QString&) { return pipe; };
    QString error;
    ASSERT_TRUE(WriteTemplateFile(ed->Paths.TemplateFileName, NewTemplateLines(Head(384, 288, {"CN"}), {}), error));
    // No answer is scripted, yet a box that appears is still recorded and can be checked.
    ScriptedMsgBox boxes;
    Run("Action_SaveAsTemplate");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("导出 ASS 模板"));
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("无法写入 ") + ShortenPath(pipe) + QStringLiteral(": 不是普通文件"));
    // The message alone would not show whether the pipe had been replaced by an ordinary file, so
    // its type is read again from the disk.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// What stands at the current template's name instead of one is told by its
// name: 修改ASS模板 says why it was not read and shows no empty template; a
// template made or imported onto a named pipe is refused, naming it. The
// pipe stays what it was.
TEST_F(TemplateCommandsTest, ACurrentTemplateThatIsNoFileIsToldByItsName)
{
    Load(3, Head(384, 288, {"CN"}), {"中文"});
    int dialogs = 0;
    // Counts the dialogs for the view checks, and returns true so that Action_MakeTemplate goes on
    // to the write that is refused.
    host.OnTemplateDialog = [&](TemplateDialogState&) {
        ++dialogs;
        return true;
    };
    for (const testsupport::PickedFile& f : testsupport::FilesNotToRead(tmp.path(), qint64(1) << 30)) {
        SCOPED_TRACE(f.what);
        ASSERT_FALSE(f.name.isEmpty());
        ed->Paths.TemplateFileName = f.name;
        dialogs = 0;
        ScriptedMsgBox boxes;
        Run("Action_ViewTemplate");
        ASSERT_EQ(boxes.shown().size(), 1u);
        // A file over the 16 MB limit has its own reason; the other kinds are told as not being
        // regular files.
        EXPECT_EQ(boxes.shown()[0].text,
                  QStringLiteral("无法读取 ") + ShortenPath(f.name) +
                      (qstrcmp(f.what, "too large") == 0 ? QStringLiteral(": 文件大于 16 MB")
                                                         : QStringLiteral(": 不是普通文件")));
        EXPECT_EQ(dialogs, 0);
    }

    const QString pipe = tmp.filePath(QStringLiteral("current.template"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ed->Paths.TemplateFileName = pipe;
    const QString imported = tmp.filePath(QStringLiteral("in.template"));
    QString error;
    ASSERT_TRUE(WriteTemplateFile(imported, NewTemplateLines(Head(384, 288, {"CN"}), {}), error));
    host.OnOpenTemplateFile = [&](const QString&, const QString&) { return imported; };
    const QString refused = QStringLiteral("无法写入 ") + ShortenPath(pipe) + QStringLiteral(": 不是普通文件");
    // Making one first asks whether to export the one there (no).
    for (const char* action : {"Action_MakeTemplate", "Action_LoadTemplate"}) {
        SCOPED_TRACE(action);
        // One script serves both actions, although they may ask a different number of questions:
        // the check below compares the last box and not the count.
        ScriptedMsgBox boxes({IDNO, IDOK});
        Run(action);
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(boxes.shown().back().text, refused);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
}

TEST_F(TemplateCommandsTest, LayersOutsideZeroToNineAreZero)
{
    // A layer that is no number or lies outside 0 to 9 becomes 0: "2a", "12", "-1", "x" and the
    // empty one. A leading blank is accepted, so " 3" gives 3, and 1.5 is rounded to 2.
    const struct {
        const char* Layers;
        const char* Cn;
        const char* En;
    } cases[] = {{"2a,12", "0", "0"}, {"-1, 3", "0", "3"}, {"9,x", "9", "0"}, {"1.5,", "2", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Layers);
        QStringList lines = NewTemplateLines(Head(384, 288, {"CN", "EN"}), {});
        lines[1] = QStringLiteral("CN,EN,0,") + QLatin1String(c.Layers);
        QString error;
        ASSERT_TRUE(WriteTemplateFile(ed->Paths.TemplateFileName, lines, error));
        // Loaded anew in each pass, which puts layer 5 back, so an expected 0 shows that the layer
        // was written. The Chinese entry takes the first layer and the English one the second.
        Load(3, Head(384, 288, {"Old"}), {"中文字幕", "English only"});
        ScriptedMsgBox boxes({IDOK, IDOK});
        Run("Action_ApplyTemplate");
        const QStringList dialogs = ed->Doc.ScriptDialogList();
        EXPECT_EQ(GetScriptDialogFiled(dialogs[0], 0), QLatin1String(c.Cn));
        EXPECT_EQ(GetScriptDialogFiled(dialogs[1], 0), QLatin1String(c.En));
        // The dialog has to show the same layers that applying used, so both readings of the line
        // are held to the same expected values.
        const TemplateChoices shown = TemplateStateOfLines(lines).Choices;
        EXPECT_EQ(shown.CnLayer, QLatin1String(c.Cn));
        EXPECT_EQ(shown.EnLayer, QLatin1String(c.En));
    }
}

} // namespace
