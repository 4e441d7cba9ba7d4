// The LRC ID-tag dialog's model: how a tag list is sorted into the dialog's
// fields and made again from them on OK, and the command that puts the
// result into the document as one undo step.
#include "commands/file/LrcCommands.h"

#include "common/ReversibleCommand.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "shell/Composition.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The values index LrcIDtagsFields::Values, so their order has to match the order of the fields
// there. The enum is unscoped, which lets f.Values[ar] compile without a cast.
enum Tag { ar, ti, al, by, offset, length, genre, date };

TEST(LrcIDtagsModel, LinesAreSortedIntoTheDialogsFields)
{
    // The samples vary the blanks round a value, the case of a name and the presence of a value;
    // [ar: appears twice so that one of the two has to give way.
    const QStringList list = {U("[ar: 歌手]"),     U("[ti:Song ]"),   U("[re: Lumetra 9.1]"), U("[mine:own tag]"),
                              U("[AR: Later]"),    U("[offset: 200]"), U("no tag line"),       U("[length:]"),
                              U("[date: 2024-05]")};
    const LrcIDtagsFields f = SplitLrcIDtags(list);
    // Names in any letter case; a later line of the same name wins.
    EXPECT_EQ(f.Values[ar], U("Later"));
    EXPECT_EQ(f.Values[ti], U("Song"));
    EXPECT_EQ(f.Values[offset], U("200"));
    // A tag without a value ends up the same as a tag that is absent, like al below: both leave an
    // empty field.
    EXPECT_EQ(f.Values[length], U(""));
    EXPECT_EQ(f.Values[date], U("2024-05"));
    EXPECT_TRUE(f.Values[al].isEmpty());
    // The program's own tag is not shown; other lines stay as they are.
    EXPECT_EQ(f.SelfIDtags, (QStringList{U("[mine:own tag]"), U("no tag line")}));
}

TEST(LrcIDtagsModel, OkMakesTheListFromTheFields)
{
    struct Case {
        const char* name;
        QStringList before;
        // Stands for what the user types between the split of the old list and the join on OK.
        std::function<void(LrcIDtagsFields&)> edit;
        QStringList after;
    };
    // The result follows the order of the fields, not of the old list: ti before ar comes out as
    // ar, ti. The user's own lines follow after them.
    const Case cases[] = {
        {"unchanged fields give the standard form, re dropped",
         {U("[ti:Song]"), U("[ar:Singer]"), U("[re: Lumetra 9.1]"), U("[x:1]")},
         [](LrcIDtagsFields&) {},
         {U("[ar: Singer]"), U("[ti: Song]"), U("[x:1]")}},
        {"an emptied field removes its tag, typed blanks are trimmed",
         {U("[ar:Singer]"), U("[al:Album]")},
         [](LrcIDtagsFields& f) {
             f.Values[al] = U("   ");
             f.Values[genre] = U("  Pop ");
         },
         {U("[ar: Singer]"), U("[genre: Pop]")}},
        {"user lines: malformed ones dropped, a later one of a name replaces the earlier",
         {},
         [](LrcIDtagsFields& f) {
             f.Values[ti] = U("T");
             // "[y 2]" has no colon and is dropped like the plain text. "[ x: 3 ]" replaces "[x:
             // 1]" and loses its extra blanks, while the user's ti line overrides the field's "T"
             // and takes its place at the front.
             f.SelfIDtags = {U("[x: 1]"), U("not a tag"), U("[y 2]"), U("  [ x: 3 ] "), U("[ti: from user]")};
         },
         {U("[ti: from user]"), U("[x: 3]")}},
        {"names that differ in letter case are two tags",
         {},
         [](LrcIDtagsFields& f) { f.SelfIDtags = {U("[Mine:a]"), U("[mine:b]")}; },
         {U("[Mine:a]"), U("[mine:b]")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LrcIDtagsFields f = SplitLrcIDtags(c.before);
        c.edit(f);
        EXPECT_EQ(JoinLrcIDtags(f), c.after);
    }
}

class LrcCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        Document& doc = ed->Doc;
        doc.SubTitleFileProperties.Subtitles = SubtitleKind::Lrc;
        ASSERT_TRUE(doc.SetEntries({U("第一句")}, {MsToTimeStr(1000) + kTimeLineArrow + MsToTimeStr(2000)},
                                   {QString()}));
        doc.SetLrcIDtagsList({U("[ar:Singer]"), U("[re: Lumetra 9.1]"), U("[own:x]")});
    }
    // Declared before the editor, so the directory is destroyed after the editor that was built on
    // its path.
    QTemporaryDir tmp;
    std::unique_ptr<Editor> ed;
};

TEST_F(LrcCommandsTest, OkIsOneUndoStep)
{
    LrcIDtagsFields f = LrcIDtagsDialogFields(*ed);
    EXPECT_EQ(f.Values[ar], U("Singer"));
    f.Values[ar].clear();
    f.Values[ti] = U("Title");
    const auto after = testsupport::ExpectReversible(*ed, [&] { SetLrcIDtagsFromDialog(*ed, f); });
    EXPECT_EQ(after.LrcIDtagsList, (QStringList{U("[ti: Title]"), U("[own:x]")}));
    // Clearing one field and filling another still makes a single step, and the set-up must not
    // have left a step of its own on the stack.
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 1);
}

TEST_F(LrcCommandsTest, TheLrcCommandsServeOnlyLrcDocuments)
{
    // Runs through the kinds by number; 4 is the one value that must enable the command. A fresh
    // Action each round keeps the previous result from carrying over.
    for (int kind = 1; kind <= 5; ++kind) {
        ed->Doc.SubTitleFileProperties.Subtitles = SubtitleKind(kind);
        Action a;
        Action_LrcIDtagsUpdate(*ed, a);
        EXPECT_EQ(a.Enabled, kind == 4) << kind;
    }
}

} // namespace
