// The searched forms of an entry text: their texts agree with the program's
// stripping and folding routines, and every character leads back to the
// stored characters it stands for, so a run found in one form is the same
// run in another.
#include "core/EntryText.h"
#include "editing/EntryTextForm.h"
#include "script/TagFolding.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

const QStringList kTexts = {
    QStringLiteral("plain text"),
    QStringLiteral("two\\Nlines"),
    QStringLiteral("  blanks around  "),
    QStringLiteral("{\\b1}bold{\\b0} and <i>angle</i>"),
    QStringLiteral("  {\\an8}  top\\Nline  "),
    QStringLiteral("{\\p1}m 0 0 l 10 0 10 10{\\p0}after"),
    QStringLiteral("{\\b1}x{\\p1}m 0 0 l 1 1{\\p0}y"),
    QStringLiteral("never {closed block"),
    QStringLiteral("soft\\nbreak\\Nhard"),
    QStringLiteral("a{\\i1}\\N{\\i0}b"),
    QStringLiteral("\u202Aplaceholder {\\b1}kept"),
    QString(),
};

// Each character of a form stands for its stored run.
void ExpectLeadsBack(const QString& Stored, const EntryTextForm& F)
{
    ASSERT_EQ(F.From.size(), F.Text.size());
    ASSERT_EQ(F.To.size(), F.Text.size());
    for (int i = 0; i < F.Text.size(); ++i) {
        const QString run = Stored.mid(F.From[i], F.To[i] - F.From[i]);
        if (F.Text[i] == FormLineBreak) {
            EXPECT_EQ(run, QStringLiteral("\\N")) << i;
        } else if (F.Text[i] == FoldPlaceholder && run.size() > 1) {
            EXPECT_TRUE(run.startsWith(u'{') || run.endsWith(u'}')) << i;
        } else {
            EXPECT_EQ(run, QString(F.Text[i])) << i;
        }
        if (i > 0) {
            EXPECT_LE(F.To[i - 1], F.From[i]) << i;
        }
    }
}

TEST(EntryTextForm, FormsAgreeWithStripAndFoldAndLeadBack)
{
    for (const QString& s : kTexts) {
        SCOPED_TRACE(s.toStdString());
        const EntryTextForm raw = MakeEntryTextForm(s, TextFormKind::Raw);
        EXPECT_EQ(raw.Text, ToFormBreaks(s));
        ExpectLeadsBack(s, raw);

        const EntryTextForm stripped = MakeEntryTextForm(s, TextFormKind::Stripped);
        EXPECT_EQ(stripped.Text, ToFormBreaks(StripTags(s)));
        ExpectLeadsBack(s, stripped);

        FoldList folds;
        const EntryTextForm folded = MakeEntryTextForm(s, TextFormKind::Folded);
        EXPECT_EQ(folded.Text, ToFormBreaks(FoldTags(s, false, folds)));
        ExpectLeadsBack(s, folded);
    }
}

TEST(EntryTextForm, RunsMapBetweenForms)
{
    // "x" twice, each behind a block; a line break between.
    const QString s = QStringLiteral("{\\b1}ax\\N{\\i1}bx");
    const EntryTextForm stripped = MakeEntryTextForm(s, TextFormKind::Stripped);
    ASSERT_EQ(stripped.Text, QStringLiteral("ax\u0001bx"));
    // The second "x": form position 4, stored position 15.
    EXPECT_EQ(stripped.StoredFrom(4), 15);
    EXPECT_EQ(stripped.StoredTo(4, 1), 16);
    // A run over the line break covers the hidden block after it.
    EXPECT_EQ(stripped.StoredFrom(1), 6);
    EXPECT_EQ(stripped.StoredTo(1, 3), 15);
    EXPECT_EQ(stripped.HiddenWithin(s, 1, 3), QStringLiteral("{\\i1}"));
    EXPECT_EQ(stripped.HiddenWithin(s, 4, 1), QString());

    // The same stored run in the editor's form with codes hidden.
    const EntryTextForm folded = MakeEntryTextForm(s, TextFormKind::Folded);
    ASSERT_EQ(folded.Text, QStringLiteral("\u202Aax\u0001\u202Abx"));
    EXPECT_EQ(folded.FormPos(15), 6);
    EXPECT_EQ(folded.FormPos(16), 7);
    // Past the end, and an empty run at the end.
    EXPECT_EQ(stripped.StoredFrom(5), 16);
    EXPECT_EQ(stripped.StoredTo(5, 0), 16);
}

} // namespace
