// The override-code editor without a window: what it loads for a text
// selection and for whole entries, its applies (one undo step each, nothing
// written when the code is what was loaded), the scale-and-move refusal, and
// the transform button on a selected tag, a selected block or a transform.
#include "commands/effects/TagEditorSession.h"

#include "core/EntrySelection.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "shell/Composition.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// These tests drive the override-code editor's session directly, with strings and offsets standing
// in for what a window would supply. SetUp composes an ASS editor and puts a session on it, and
// Load gives the document its entries and selection. A typical test then sets the mode, loads a
// view, records it with SetLoaded, marks the style as changed and calls Apply. What was written is
// judged from the document's entries and the undo stack.
class TagEditorSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        ed->Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
        // Built last because the session works on the editor made above.
        session = std::make_unique<TagEditorSession>(*ed);
    }
    // Replaces entries, selection and undo history but leaves the session as it is, so a test can
    // call it again in a loop.
    void Load(const QStringList& Texts, std::initializer_list<int> Selected, int Current)
    {
        QStringList times;
        for (int i = 0; i < Texts.size(); ++i)
            times << MsToTimeStr(1000 * i) + kTimeLineArrow + MsToTimeStr(1000 * i + 900);
        ASSERT_TRUE(ed->Doc.SetEntries(Texts, times, QStringList(Texts.size(), kDialoguePrefix)));
        ed->Doc.Selection.ClearListBoxSelect();
        for (int i : Selected)
            ed->Doc.Selection.SetSelected(i, true);
        ed->Doc.Selection.SetItemIndex(Current);
        ed->Undo.InitUndoState();
    }
    // The selection of the first Piece in Text.
    static TextSelection Of(const QString& Text, const QString& Piece)
    {
        // Piece must occur in Text, since indexOf gives -1 otherwise. For 路牌 in the first test's
        // text the result is start 5, length 2, because the block before it takes five characters.
        return {int(Text.indexOf(Piece)), int(Piece.size())};
    }
    // The scale-and-move fields are not filled here; the test that needs them sets them on the
    // result.
    TagEditorSession::ApplyInput Input(const QString& Text, TextSelection Sel, const QString& Prefix,
                                       const QString& Suffix = QString())
    {
        TagEditorSession::ApplyInput in;
        in.Title = QStringLiteral("风格覆盖代码");
        in.Text = Text;
        in.Sel = Sel;
        in.Prefix = Prefix;
        in.Suffix = Suffix;
        return in;
    }

    QTemporaryDir tmp;
    testsupport::ScriptedHost host;
    std::unique_ptr<ComposedEditor> ed;
    // Last member, so the session is destroyed before the editor it refers to.
    std::unique_ptr<TagEditorSession> session;
};

TEST_F(TagEditorSessionTest, SelectedWordTakesTheCodeAndTheLookAfterItComesBack)
{
    const QString text = QStringLiteral("{\\b1}路牌{\\b0}文字");
    Load({text, QStringLiteral("二")}, {0}, 0);
    // ModeFor takes whether text is selected: true gives TextSelection here, while false gives
    // WholeEntries or ScaleMove depending on the range.
    session->SetMode(session->ModeFor(true));
    ASSERT_EQ(session->CurrentMode(), TagEditorSession::Mode::TextSelection);
    const auto view = session->LoadTextSelection(text, Of(text, QStringLiteral("路牌")));
    EXPECT_TRUE(view.Valid);
    EXPECT_EQ(view.Label, QStringLiteral("路牌"));
    EXPECT_TRUE(view.ViewCode.contains(QStringLiteral("\\b1"))) << view.ViewCode.toStdString();
    // Records what the editor was loaded with, the state a later Apply is measured against.
    session->SetLoaded(QString(), view.Suffix);
    session->Model.StyleChanged = true;
    TagEditorSession::ApplyResult r;
    const auto after = testsupport::ExpectReversible(*ed, [&] {
        // The result is carried out of the lambda by reference, because ExpectReversible hands
        // back the document state and not what Apply returned.
        r = session->Apply(Input(text, Of(text, QStringLiteral("路牌")), QStringLiteral("{\\fs30}"), view.Suffix));
    });
    EXPECT_TRUE(after.Items.value(0).contains(QStringLiteral("{\\fs30}路牌"))) << after.Items.value(0).toStdString();
    EXPECT_TRUE(after.Items.value(0).endsWith(QStringLiteral("文字")));
    ASSERT_TRUE(r.Sel.has_value());
    EXPECT_EQ(after.Items.value(1), QStringLiteral("二"));
}

TEST_F(TagEditorSessionTest, SelectionInsideABlockCannotTakeCodes)
{
    const QString text = QStringLiteral("{\\b1}路牌");
    Load({text}, {0}, 0);
    // The piece b1 starts at 2 with length 2, which lies between the braces of the block, so there
    // is no visible text to put a code around.
    const auto view = session->LoadTextSelection(text, Of(text, QStringLiteral("b1")));
    EXPECT_FALSE(view.Valid);
}

TEST_F(TagEditorSessionTest, WholeEntriesTakeThePrefixOnlyWhenItChanged)
{
    // Entry 0 is both the current and the first selected one, and its {\fs20} is the code expected
    // from loading; entry 1 has no code at all.
    Load({QStringLiteral("{\\fs20}一"), QStringLiteral("二"), QStringLiteral("三")}, {0, 1}, 0);
    session->SetMode(session->ModeFor(false));
    ASSERT_EQ(session->CurrentMode(), TagEditorSession::Mode::WholeEntries);
    const QString loaded = session->LoadWholeEntries();
    EXPECT_EQ(loaded, QStringLiteral("{\\fs20}"));
    session->SetLoaded(loaded, QString());

    // The code as loaded: nothing is written, no undo step.
    session->Model.StyleChanged = true;
    // StyleChanged is true, yet the prefix equals the loaded one, so the comparison of codes
    // decides that nothing is written. The flag is cleared all the same.
    session->Apply(Input(QString(), {}, loaded));
    EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
    EXPECT_FALSE(session->Model.StyleChanged);

    // The apply above cleared the flag, so it has to be raised again for the real change.
    session->Model.StyleChanged = true;
    const auto after =
        testsupport::ExpectReversible(*ed, [&] { session->Apply(Input(QString(), {}, QStringLiteral("{\\i1}"))); });
    EXPECT_TRUE(after.Items.value(0).contains(QStringLiteral("\\i1"))) << after.Items.value(0).toStdString();
    EXPECT_TRUE(after.Items.value(1).contains(QStringLiteral("\\i1"))) << after.Items.value(1).toStdString();
    EXPECT_EQ(after.Items.value(2), QStringLiteral("三"));
}

TEST_F(TagEditorSessionTest, LanguageRangeOfAOneLanguageEntryBecomesTheWholeEntry)
{
    Load({QStringLiteral("中文一行")}, {0}, 0);
    session->SetRange(1);
    // The range is corrected during loading, so Range() has to be read after this call: 1 goes in
    // and 2 comes out.
    session->LoadWholeEntries();
    EXPECT_EQ(session->Range(), 2);
}

TEST_F(TagEditorSessionTest, ScaleAndMoveRefusesABadNumberAndWritesNothing)
{
    Load({QStringLiteral("一"), QStringLiteral("二")}, {0, 1}, 0);
    session->SetRange(3);
    // The range must be set first: with the same false argument, range 3 leads to ScaleMove where
    // the earlier test got WholeEntries.
    session->SetMode(session->ModeFor(false));
    ASSERT_EQ(session->CurrentMode(), TagEditorSession::Mode::ScaleMove);
    const QStringList before = ed->Doc.Items();
    session->Model.StyleChanged = true;
    auto in = Input(QString(), {}, QString());
    // One field that is not a number is enough to refuse the whole apply, even though the other
    // three are valid.
    in.ScaleMove = {QStringLiteral("abc"), QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("0")};
    const auto r = session->Apply(in);
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_EQ(ed->Doc.Items(), before);
    EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());

    // Raised again so that the second apply does not depend on what the refused one left in the
    // flag.
    session->Model.StyleChanged = true;
    in.ScaleMove = {QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("0")};
    const auto after = testsupport::ExpectReversible(*ed, [&] { EXPECT_TRUE(session->Apply(in).Error.isEmpty()); });
    // Neither entry had a position of its own, so the move has to write one into the text.
    EXPECT_TRUE(after.Items.value(0).contains(QStringLiteral("\\pos("))) << after.Items.value(0).toStdString();
}

// The transform button: a selected tag (braces of its block taken in or not)
// becomes a transform of it; a selected transform becomes its tags again;
// plain text is refused with a word and nothing written.
TEST_F(TagEditorSessionTest, TransformButtonOnTagsBlocksAndTransforms)
{
    struct Case {
        const char* Text;
        const char* Selected;
        const char* Expected;  // nullptr: refused
    };
    // The first two rows differ only in the selection, start 1 length 5 against start 0 length 7,
    // and must give the same text. The third shows that a neighbouring tag stays outside the
    // transform.
    const Case cases[] = {
        {"{\\fs40}空", "\\fs40", "{\\t(0,500,\\fs40)}空"},
        {"{\\fs40}空", "{\\fs40}", "{\\t(0,500,\\fs40)}空"},
        {"{\\b1\\fs40}空", "\\fs40", "{\\b1\\t(0,500,\\fs40)}空"},
        {"{\\t(0,500,\\fs40)}空", "\\t(0,500,\\fs40)", "{\\fs40}空"},
        {"{\\fs40}空", "空", nullptr},
    };
    TtCmdParam times;
    // These two times are the 0 and 500 that appear in the expected transforms.
    times.Time1 = 0;
    times.Time2 = 500;
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        // Reloading empties the undo stack for each case, so the count of one step below belongs
        // to this case alone.
        Load({text}, {0}, 0);
        const auto r = session->ToggleTransform(QStringLiteral("插入风格渐变"), text,
                                                Of(text, QString::fromUtf8(c.Selected)), times);
        if (c.Expected) {
            EXPECT_TRUE(r.Error.isEmpty()) << c.Text << " / " << c.Selected;
            EXPECT_EQ(ed->Doc.Items().value(0), QString::fromUtf8(c.Expected)) << c.Text << " / " << c.Selected;
            EXPECT_EQ(ed->Undo.UndoStackList.size(), 1) << c.Text;
        } else {
            EXPECT_FALSE(r.Error.isEmpty()) << c.Text << " / " << c.Selected;
            EXPECT_EQ(ed->Doc.Items().value(0), text);
            EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
        }
    }
}

// In transform editing a selection snaps to one tag or one transform, never
// to the braces of its block.
TEST_F(TagEditorSessionTest, TransformEditingSnapsToOneTag)
{
    const QString text = QStringLiteral("{\\fs40}空{\\t(0,500,\\fs20)}");
    Load({text}, {0}, 0);
    // Switched on before any snapping, since the snapping to one tag belongs to this mode.
    session->SetTransformEditing(true, QString());
    struct Case {
        const char* Selected;
        const char* Snapped;
    };
    // In offsets, the whole block at 0 with length 7 shrinks to 1 and 5, fs4 at 2 with length 3
    // grows to the same 1 and 5, and 500 at 14 grows to the transform at 9 with length 15.
    const Case cases[] = {
        {"{\\fs40}", "\\fs40"},
        {"fs4", "\\fs40"},
        {"500", "\\t(0,500,\\fs20)"},
    };
    for (const Case& c : cases) {
        const TextSelection sel = session->SnapSelection(text, Of(text, QString::fromUtf8(c.Selected)));
        // Comparing the piece is as strict as comparing offsets here, because both expected pieces
        // occur just once in the text.
        EXPECT_EQ(text.mid(sel.Start, sel.Length), QString::fromUtf8(c.Snapped)) << c.Selected;
    }
}

} // namespace
