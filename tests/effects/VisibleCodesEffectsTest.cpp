// The karaoke, 3D and line-moving routines read and write codes inside
// blocks only: a "\r", "\pos(", "\fs" ... of the visible text is text.
#include "core/Document.h"
#include "effects/KaraokeCountDown.h"
#include "effects/KaraokeLayout.h"
#include "effects/KaraokeText.h"
#include "effects/LineScaleMove.h"
#include "effects/Stereo3dConvert.h"
#include "effects/Stereo3dLine.h"
#include "common/VisibleCodes.h"

#include <gtest/gtest.h>

namespace {

using visiblecodes::ExpectOpaque;

// Hands each routine to ExpectOpaque as a function from a text to a string holding what the
// routine produced from it. Routines that change their arguments or a document get fresh ones
// inside the lambda, so no call sees the result of another. Where a routine has several outputs
// they are joined into one string, so a change in any of them shows. The 3D cases start from the
// pair that LoadVisiblePair sets up.
const QString kVisibleTime = QStringLiteral("00:00:10,000 --> 00:00:12,000");

// A 1920 x 1080 script holding one side-by-side 3D pair at depth 10.
void LoadVisiblePair(Document& Doc)
{
    Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
    Doc.SetScriptHeadList(
        {"[Script Info]", "ScriptType: v4.00+", "PlayResX: 1920", "PlayResY: 1080", "", "[V4+ Styles]",
         "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
         "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
         "Alignment, MarginL, MarginR, MarginV, Encoding",
         "Style: Default,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,2,30,40,20,1"});
    // The halves are 960 wide, so the right copy sits at 1435 - 960 = 475 within its own half; 485
    // - 475 gives the depth of 10.
    Doc.SetEntries({"{\\fscx50\\pos(485,1060)}x", "{\\fscx50\\pos(1435,1060)}x"}, {kVisibleTime, kVisibleTime},
                   {kDialoguePrefix, kDialoguePrefix});
}

TEST(VisibleCodesEffectsTest, ThreeDKaraokeAndLineRoutinesLeaveTheVisibleTextAlone)
{
    // An edit of one copy of a 3D pair reaches the other, moved into its half.
    ExpectOpaque("Sync3DLine", [](const QString& S) {
        Document doc;
        LoadVisiblePair(doc);
        EXPECT_EQ(Sync3DLine(doc, S, 0, nullptr), 1);
        // The edit goes in at index 0, so the partner at index 1 is the text to look at.
        return doc.Items()[1];
    });
    ExpectOpaque("Stereo3dCopies", [](const QString& S) {
        Document doc;
        LoadVisiblePair(doc);
        // Only the script head of the loaded document matters here; its two entries are not read.
        Stereo3dCopies copies(doc.ScriptHeadList(), 1920, 1080, T3dSubtitle{});
        QString leftTop, rightBottom;
        copies.Make(S, kDialoguePrefix, leftTop, rightBottom);
        return leftTop + u'|' + rightBottom;
    });
    ExpectOpaque("ShiftTagDepth", [](const QString& S) {
        QString text = S;
        // All four tags work on the same string in turn, so each shift starts from what the one
        // before it left.
        for (const char* tag : {"\\pos", "\\move", "\\clip", "\\org"})
            ShiftTagDepth(QString::fromLatin1(tag), text, 10, true);
        return text;
    });
    ExpectOpaque("ScaleMoveLine scaled", [](const QString& S) {
        return ScaleMoveLine(S, LineScaleMove{1.5f, 0.5f, 10, 20}, TSinglePoint{100, 200});
    });
    ExpectOpaque("ScaleMoveLine moved", [](const QString& S) {
        // Scale factors of 1 leave just the move by 10 and 20, a case apart from the scaled one
        // above.
        return ScaleMoveLine(S, LineScaleMove{1, 1, 10, 20}, TSinglePoint{100, 200});
    });
    ExpectOpaque("ChangeKalaOKSecStyle", [](const QString& S) {
        return ChangeKalaOKSecStyle(S, QStringLiteral("\\ko")) + u'|' + ChangeKalaOKSecStyle(S, QStringLiteral("\\K"));
    });
    ExpectOpaque("SetKaraokeLeadIn", [](const QString& S) {
        const KaraokeLine line = SetKaraokeLeadIn({S, kVisibleTime}, 30);
        // The time line is returned too, since a code wrongly read from the visible text could
        // show up there instead of in the text.
        return line.Text + u'|' + line.TimeLine;
    });
    ExpectOpaque("ApplyKaraokeLayout", [](const QString& S) {
        // The three lists run parallel, one item per entry. A real karaoke line stands first and
        // the text under test second, so the layout has a line to work on whatever the second
        // holds.
        KaraokeEntries e;
        e.Texts = QStringList{QStringLiteral("{\\k10}a"), S};
        e.Times = QStringList{QStringLiteral("00:00:05,000 --> 00:00:09,000"), kVisibleTime};
        e.Dialogs = QStringList{kDialoguePrefix, kDialoguePrefix};
        ApplyKaraokeLayout(e, {QStringLiteral("Default"), QStringLiteral("Default")},
                           NewKalaOKSubtitleStyle(1920, 1080, 60, 1500, 3000, 0, 2), true, QStringLiteral("●"));
        return e.Texts.join(u'|') + u'|' + e.Times.join(u'|') + u'|' + e.Dialogs.join(u'|');
    });
    ExpectOpaque("karaoke readers", [](const QString& S) {
        // These routines only read, so their numeric answers stand in for a changed text.
        return QString::number(GetKalaOKSecStyle({S}, 9)) + QString::number(HasKaraokeNumber(S)) +
               QString::number(GetReadyTime(S)) + QString::number(IsFirstLine({U("a"), S + U("●")}, 0, U("●")));
    });
}

} // namespace
