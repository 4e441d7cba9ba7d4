// The automatic bilingual merge and the calibration of what stays
// unmatched: the pairing of two tracks by start time, a merge of an English
// SRT file into a Chinese ASS document that keeps the document's
// attachments, a cancelled merge, and calibration passes answered through
// the prompt.
#include "commands/bilingual/AutoBilingual.h"
#include "commands/bilingual/Calibration.h"
#include "core/FileProperties.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "shell/Composition.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedFileHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

using testsupport::ExpectReversible;
using testsupport::ScriptedMsgBox;

// A track of entries named by their text, each {start, end}.
SubtitleTrack Track(const char* Name, const std::vector<std::pair<int, int>>& Times)
{
    // Track("D", {{1000, 2000}}) gives one entry with the dialogue "D" and the text "D1000". A
    // result can thus be read as the track and start time each entry came from.
    SubtitleTrack t;
    for (const auto& [start, end] : Times)
        t.Append(TimeLine(start, end), QLatin1String(Name), QLatin1String(Name) + QString::number(start));
    return t;
}

TEST(AutoBilingualPairingTest, NearestStartWithinTheToleranceInDrivingOrder)
{
    // Each case lists the starts and ends of both tracks, the tolerance in milliseconds and the
    // texts expected in the two result tracks. A pair shows up as two neighbouring texts, the
    // driving one first.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> document, other;
        int diffTime;
        QStringList paired;    // texts in order
        QStringList unmatched; // texts in order
    } cases[] = {
        {"a start exactly the tolerance away pairs", {{1000, 2000}}, {{1500, 2500}}, 500, {"D1000", "O1500"}, {}},
        {"one millisecond more does not", {{1000, 2000}}, {{1501, 2500}}, 500, {}, {"D1000", "O1501"}},
        {"tolerance 0 pairs equal starts only", {{1000, 2000}}, {{1001, 2000}, {1000, 2000}}, 0, {"D1000", "O1000"},
         {"O1001"}},
        {"equally near: the first candidate, the other stays free", {{1000, 2000}, {1300, 2000}},
         {{800, 900}, {1200, 1900}}, 500, {"D1000", "O800", "D1300", "O1200"}, {}},
        {"the earlier driving entry takes the nearest candidate", {{1000, 2000}, {1100, 2000}},
         {{1050, 1500}, {1500, 2000}}, 500, {"D1000", "O1050", "D1100", "O1500"}, {}},
        {"a later one left without a candidate in reach", {{1000, 2000}, {1100, 2000}},
         {{1050, 1500}, {1500, 2000}}, 300, {"D1000", "O1050"}, {"D1100", "O1500"}},
        {"leftovers sorted by time, driving and other together", {{5000, 6000}, {1000, 2000}},
         {{3000, 4000}}, 100, {}, {"D1000", "O3000", "D5000"}},
    };
    // With a tolerance of 500, D1000 is 200 away from both O800 and O1200 and takes the first,
    // which leaves O1200 for D1300. In the next case D1100 is as near to O1050 as D1000 is, but
    // finds it taken and goes on to O1500, 400 away. A tolerance of 300 puts that out of reach.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AutoBilingualOptions o;
        o.DiffTime = c.diffTime;
        // Match 2 lets the document drive whatever the lengths of the tracks, as the next test
        // shows, so the cases can rely on D coming first.
        o.Match = 2;
        const TrackPairing r = PairTracks(Track("D", c.document), Track("O", c.other), o);
        EXPECT_EQ(r.Paired.Texts, c.paired);
        EXPECT_EQ(r.Unmatched.Texts, c.unmatched);
        // The three lists of a track run in parallel, so a missing time line or dialogue would
        // shift all the entries after it.
        EXPECT_EQ(r.Paired.Times.size(), r.Paired.Texts.size());
        EXPECT_EQ(r.Paired.Dialogs.size(), r.Paired.Texts.size());
    }
}

TEST(AutoBilingualPairingTest, TheDrivingTrackAndTheTimeLineRules)
{
    // Who drives: the pair's first entry is the driving one.
    const struct {
        // With match 0 the shorter track drives and the document wins a tie. With 1 the longer
        // track drives, and with 2 the document does in either case.
        int match;
        int documentCount, otherCount;
        const char* first;
    } drivers[] = {
        {0, 3, 2, "O"}, {0, 2, 3, "D"}, {0, 2, 2, "D"}, {1, 3, 2, "D"}, {1, 2, 3, "O"}, {2, 3, 2, "D"}, {2, 2, 3, "D"},
    };
    for (const auto& d : drivers) {
        SCOPED_TRACE(d.match * 100 + d.documentCount * 10 + d.otherCount);
        // Both tracks start their entries at 0, 10000, 20000 and so on, so partners have equal
        // starts and pair under whatever tolerance is the default. Only the order within a pair is
        // left to tell who drives.
        std::vector<std::pair<int, int>> document, other;
        for (int i = 0; i < d.documentCount; ++i)
            document.push_back({i * 10000, i * 10000 + 1000});
        for (int i = 0; i < d.otherCount; ++i)
            other.push_back({i * 10000, i * 10000 + 1000});
        AutoBilingualOptions o;
        o.Match = d.match;
        const TrackPairing r = PairTracks(Track("D", document), Track("O", other), o);
        ASSERT_FALSE(r.Paired.Texts.isEmpty());
        EXPECT_TRUE(r.Paired.Texts.first().startsWith(QLatin1String(d.first)));
        EXPECT_EQ(r.Paired.Dialogs.first(), QLatin1String(d.first));
    }

    // The pair's time line by rule, whichever track drives.
    const struct {
        // Rule 0 takes the document's time line, 1 that of the other file, 2 runs from the earlier
        // start to the later end, and 3 from the later start to the earlier end. For 1000 to 2000
        // and 1400 to 3000, rule 3 gives 1400 to 2000. For the entries that lie apart it would
        // start at 1300 and end at 1200, so the result is blank.
        std::pair<int, int> document, other;
        int rule;
        QString time;
    } rules[] = {
        {{1000, 2000}, {1400, 3000}, 0, TimeLine(1000, 2000)},
        {{1000, 2000}, {1400, 3000}, 1, TimeLine(1400, 3000)},
        {{1000, 2000}, {1400, 3000}, 2, TimeLine(1000, 3000)},
        {{1000, 2000}, {1400, 3000}, 3, TimeLine(1400, 2000)},
        // Apart: the union still covers both, the intersection is blank.
        {{1000, 1200}, {1300, 1400}, 2, TimeLine(1000, 1400)},
        {{1000, 1200}, {1300, 1400}, 3, kBlankTimeLine},
    };
    for (const auto& r : rules) {
        for (const int match : {1, 2}) { // the other file drives with 1 here
            SCOPED_TRACE(r.rule * 10 + match);
            AutoBilingualOptions o;
            o.Rule = r.rule;
            o.Match = match;
            // The document's entry at 50000 finds no partner and only makes that track the longer
            // one. DiffTime keeps its default, which has to reach the 400 ms between the starts
            // for the pair to form.
            const TrackPairing p = PairTracks(Track("D", {r.document, {50000, 51000}}), Track("O", {r.other}), o);
            // A pair takes up two places in the result, and both must carry the same time line.
            ASSERT_EQ(p.Paired.Times.size(), 2);
            EXPECT_EQ(p.Paired.Times[0], r.time);
            EXPECT_EQ(p.Paired.Times[1], r.time);
        }
    }
}

const QStringList kMergeHead = {
    "[Script Info]", "ScriptType: v4.00+", "PlayResX: 1920", "PlayResY: 1080", "",
    "[V4+ Styles]",
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
    "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
    "Alignment, MarginL, MarginR, MarginV, Encoding",
    "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1",
};
// Gives each test a Chinese ASS document whose dialogs are answered by the scripted host. Load
// fills in the entries and OfferEnglish lines up the file that the open dialog will return.
class BilingualMergeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        TFileProperties p;
        p.Subtitles = SubtitleKind::Ass;
        ed->Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
        ed->Doc.SetScriptHeadList(kMergeHead);
        // These lists have nothing to do with pairing. They are filled so that a merge which
        // rebuilt the document and forgot one of them would show up as a difference.
        ed->Doc.SetAnnexList({"[Fonts]", "fontname: a_0.ttf", "M1AB"});
        ed->Doc.SetFontsList({"a_0.ttf"});
        ed->Doc.SetGraphicsList({"logo.png"});
        ed->Doc.SetLrcIDtagsList({"[ar:Someone]"});
    }
    // The editor lets go of the scripted host before it is destroyed, so nothing it does on its
    // way out can reach the host.
    void TearDown() override
    {
        ed->SetHosts({});
        ed.reset();
    }
    // Texts and Times need the same length, while the dialogue prefixes are filled in to match.
    // The undo state is set up last, so loading does not count as a step.
    void Load(const QStringList& Texts, const QStringList& Times)
    {
        ASSERT_TRUE(ed->Doc.SetEntries(Texts, Times, QStringList(Texts.size(), kDialoguePrefix)));
        ed->Doc.Selection.SetItemIndex(0);
        ed->Undo.InitUndoState();
    }
    // The other file: an English SRT.
    void OfferEnglish()
    {
        // The first two entries start 200 and 100 ms after entries of the document used below. The
        // third, at 9 seconds, has nothing near it.
        const QString file = tmp.filePath(QStringLiteral("english.srt"));
        ASSERT_TRUE(testsupport::WriteBytes(file, "1\r\n00:00:01,200 --> 00:00:02,500\r\nOne\r\n\r\n"
                                                  "2\r\n00:00:03,100 --> 00:00:04,000\r\nTwo\r\n\r\n"
                                                  "3\r\n00:00:09,000 --> 00:00:10,000\r\nNine\r\n\r\n"));
        // Queues a single answer, enough for one open dialog.
        host.OpenAnswers << testsupport::ScriptedFileHost::OpenAnswer{file, file, -1};
    }

    QTemporaryDir tmp;
    testsupport::ScriptedFileHost host;
    std::unique_ptr<Editor> ed;
};

TEST_F(BilingualMergeTest, AnEnglishSrtMergedIntoAChineseAssKeepsTheAttachments)
{
    Load({U("中文一"), U("中文二"), U("中文三")}, {TimeLine(1000, 2000), TimeLine(3000, 4000), TimeLine(6000, 7000)});
    OfferEnglish();
    // Stands in for the options dialog. Returning true goes on with the merge, and false, as in
    // the next test, cancels it.
    host.OnAutoBilingual = [](AutoBilingualOptions& O) {
        O.CheckDL = false;
        return true;
    };
    ScriptedMsgBox boxes;
    const testsupport::DocumentState before = testsupport::CaptureState(ed->Doc);
    const testsupport::DocumentState after = ExpectReversible(*ed, [&] {
        Action_AutoBilingualExecute(*ed);
        // Rows 2 and 3 are the entries without a partner, and row 0, a merged one, is selected
        // along with them.
        EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>({0, 2, 3}));
    });
    // 1000 pairs with 1200 and 3000 with 3100, and the pairs keep the document's time lines. The
    // entry at 6000 and the one at 9000 have no partner and follow behind the pairs in order of
    // time.
    EXPECT_EQ(after.Items, QStringList({U("中文一\\NOne"), U("中文二\\NTwo"), U("中文三"), "Nine"}));
    EXPECT_EQ(after.TimeList,
              QStringList({TimeLine(1000, 2000), TimeLine(3000, 4000), TimeLine(6000, 7000), TimeLine(9000, 10000)}));
    EXPECT_EQ(after.AnnexList, before.AnnexList);
    EXPECT_EQ(after.FontsList, before.FontsList);
    EXPECT_EQ(after.GraphicsList, before.GraphicsList);
    EXPECT_EQ(after.LrcIDtagsList, before.LrcIDtagsList);
    // The document stays ASS although an SRT file was merged into it.
    EXPECT_EQ(after.SubTitleFileProperties, before.SubTitleFileProperties);
    EXPECT_EQ(ed->Undo.UndoHint(false), U("撤销 自动合成双语字幕"));
    ASSERT_FALSE(boxes.shown().empty());
    // The report is taken from the last box, whatever was shown before it.
    EXPECT_EQ(boxes.shown().back().text,
              U("　　已成功合成了 2 条双语字幕。还有未能成功合成的 2 条非双语字幕，在文件最后以所选行标识。"));
    ASSERT_EQ(host.OpenQueries.size(), 1);
    EXPECT_EQ(host.OpenQueries[0].Title, U("打开其它语言的字幕文件"));
}

TEST_F(BilingualMergeTest, ACancelledMergeChangesNothing)
{
    Load({U("中文一"), U("中文二")}, {TimeLine(1000, 2000), TimeLine(3000, 4000)});
    // Load has put the current entry at 0. Moving both positions to 1 makes it visible if a
    // cancelled merge resets them.
    ed->Doc.Selection.SetTopIndex(1);
    ed->Doc.Selection.SetItemIndex(1);
    OfferEnglish();
    bool asked = false;
    // The file has been picked by now and the cancel comes at the options. The flag proves that
    // the command got this far and did not stop earlier for another reason.
    host.OnAutoBilingual = [&](AutoBilingualOptions&) {
        asked = true;
        return false;
    };
    const testsupport::DocumentState before = testsupport::CaptureState(ed->Doc);
    Action_AutoBilingualExecute(*ed);
    EXPECT_TRUE(asked);
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(ed->Doc.Selection.TopIndex(), 1);
    // A cancelled merge must not leave an empty step behind, which would make the next undo seem
    // to do nothing.
    EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
}

// Matched entries (enough for a single-entry bilingual document) and four
// unmatched ones, each overlapping a neighbour; the matched tail is the same
// in every case.
const QStringList kTailTexts = {U("中文十\\NTen"), U("十一\\NEleven"), U("十二\\NTwelve"), U("十三\\NThirteen")};
// A second lies between each of these and the next, so no tail entry overlaps a neighbour and none
// should cause a prompt.
const QStringList kTailTimes = {TimeLine(14000, 15000), TimeLine(16000, 17000), TimeLine(18000, 19000), TimeLine(20000, 21000)};

class CalibrationTest : public BilingualMergeTest {
protected:
    // "中文二" and "Two" overlap from 3500 to 4000, and "Eight" and "中文八" from 10400 to 11000.
    // Entries elsewhere have gaps between them, so these two pairs are what a pass has to ask
    // about.
    void LoadUnmatched()
    {
        Load(QStringList({U("中文一\\NOne"), U("中文二"), "Two", U("中文三\\NThree"), U("中文四\\NFour"), "Eight",
                          U("中文八"), U("中文九\\NNine")}) +
                 kTailTexts,
             QStringList({TimeLine(1000, 2000), TimeLine(3000, 4000), TimeLine(3500, 4500), TimeLine(6000, 7000), TimeLine(8000, 9000),
                          TimeLine(10000, 11000), TimeLine(10400, 11500), TimeLine(12000, 13000)}) +
                 kTailTimes);
    }
};

TEST_F(CalibrationTest, EachUnmatchedEntryIsMergedAsThePromptAnswers)
{
    const struct {
        const char* name;
        // The first two fields are left empty because they are not answers. Sel is 0 to skip, 1
        // for the entry before and 2 for the one after. CnTime picks the Chinese time line,
        // AutoSel settles the rest without asking, and Res is 1 to go on or 2 to leave.
        std::vector<CalibrationPrompt> answers; // Res, Sel, CnTime, AutoSel as answered
        int prompts;
        QStringList texts;
        // An empty list means that the time lines are not compared in that case.
        QStringList times;
        const char* message; // '' for none
    } cases[] = {
        {"both suggestions taken, Chinese time basis",
         {{{}, {}, 2, true, false, 1}, {{}, {}, 2, true, false, 1}},
         2,
         {U("中文一\\NOne"), U("中文二\\NTwo"), U("中文三\\NThree"), U("中文四\\NFour"), U("中文八\\NEight"),
          U("中文九\\NNine")},
         {TimeLine(1000, 2000), TimeLine(3000, 4000), TimeLine(6000, 7000), TimeLine(8000, 9000), TimeLine(10400, 11500),
          TimeLine(12000, 13000)},
         "有 2 条可匹配的单条双语字幕得到处理!"},
        {"automatic after the first, foreign time basis",
         {{{}, {}, 2, false, true, 1}},
         1,
         {U("中文一\\NOne"), U("中文二\\NTwo"), U("中文三\\NThree"), U("中文四\\NFour"), U("中文八\\NEight"),
          U("中文九\\NNine")},
         {TimeLine(1000, 2000), TimeLine(3500, 4500), TimeLine(6000, 7000), TimeLine(8000, 9000), TimeLine(10000, 11000),
          TimeLine(12000, 13000)},
         "有 2 条可匹配的单条双语字幕得到处理!"},
        {"skipped, then exit: no report",
         {{{}, {}, 0, true, false, 1}, {{}, {}, 1, true, false, 2}},
         2,
         {U("中文一\\NOne"), U("中文二"), "Two", U("中文三\\NThree"), U("中文四\\NFour"), "Eight", U("中文八"),
          U("中文九\\NNine")},
         {},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadUnmatched();
        std::size_t next = 0;
        QList<int> suggestions;
        QStringList shown;
        host.OnManMage = [&](CalibrationPrompt& P) {
            // The text and the suggestion are noted before the answer overwrites Sel, so they are
            // what the pass itself proposed.
            shown << P.Text;
            suggestions << P.Sel;
            // Once the answers run out, the pass is told to stop. An unexpected prompt then shows
            // up in the count below instead of reading past the end of the answers.
            if (next >= c.answers.size()) {
                P.Res = 2;
                return;
            }
            const CalibrationPrompt& a = c.answers[next++];
            P.Sel = a.Sel;
            P.CnTime = a.CnTime;
            P.AutoSel = a.AutoSel;
            P.Res = a.Res;
        };
        ScriptedMsgBox boxes;
        CheckDoubleLanguage(*ed, true);
        EXPECT_EQ(int(shown.size()), c.prompts);
        // The Chinese entry overlaps only its successor; after it was
        // skipped, "Two" overlaps only its predecessor.
        EXPECT_EQ(shown.value(0), U("中文二"));
        // 2 stands for the following entry. "中文二" begins at 3000, after its predecessor ended at
        // 2000, and runs into "Two" at 3500.
        EXPECT_EQ(suggestions.value(0), 2);
        // This holds only in the case that skips. Where the first suggestion was taken, "Two" has
        // already been merged and the second prompt is about the next overlapping pair.
        if (c.prompts > 1 && c.answers[0].Sel == 0) {
            EXPECT_EQ(shown.value(1), QStringLiteral("Two"));
            EXPECT_EQ(suggestions.value(1), 1);
        }
        EXPECT_EQ(ed->Doc.Items(), c.texts + kTailTexts);
        if (!c.times.isEmpty()) {
            // For the first pair, the Chinese basis gives 3000 to 4000 and the foreign one 3500 to
            // 4500. The second pair gives 10400 to 11500 or 10000 to 11000 in the same way.
            EXPECT_EQ(ed->Doc.TimeList(), c.times + kTailTimes);
        }
        if (*c.message) {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, U(c.message));
            EXPECT_EQ(boxes.shown()[0].caption, U("校准未匹配双语字幕"));
        } else {
            EXPECT_TRUE(boxes.shown().empty());
        }
        EXPECT_EQ(int(ed->Undo.UndoStackList.size()), 1);
    }
}

TEST_F(CalibrationTest, ACalibrationIsOneStepAndAMatchedDocumentNeedsNoPrompt)
{
    LoadUnmatched();
    // Sel is left as it came, so the suggestion is taken, and AutoSel lets the pass finish the
    // second pair without another prompt.
    host.OnManMage = [](CalibrationPrompt& P) {
        P.AutoSel = true;
        P.Res = 1;
    };
    {
        ScriptedMsgBox boxes;
        ExpectReversible(*ed, [&] { EXPECT_EQ(CheckDoubleLanguage(*ed, true), 2); });
    }
    int prompts = 0;
    // Replaces the accepting answer before the second pass. Should a prompt still come, it is
    // counted and the pass is left at once.
    host.OnManMage = [&](CalibrationPrompt& P) {
        ++prompts;
        P.Res = 2;
    };
    ScriptedMsgBox boxes;
    // The first pass has merged both pairs, so this one finds nothing to do, returns 0 and reports
    // that the merge is complete.
    EXPECT_EQ(CheckDoubleLanguage(*ed, true), 0);
    EXPECT_EQ(prompts, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, U("单条双语字幕合成已完成!"));
}

// A double-entry document (Chinese and foreign entries sharing time lines)
// with three unmatched entries: one becomes a pair with its neighbour, one
// joins the foreign half of the next pair, one joins the Chinese half of the
// pair before it. Each prompt finds the list showing the merges made so far,
// the entry asked about current.
TEST_F(CalibrationTest, DoubleEntryPassMergesIntoPairsAndShowsEachEntryWhereItStands)
{
    Load({U("中文一"), "One", U("中文二"), "Two", U("中文三"), "Three", U("中文四"), "Four", "Extra", U("中文五"),
          "Five", U("中文六"), "Six", U("中文六续"), U("中文七"), "Seven", U("中文八"), "Eight"},
         {TimeLine(1000, 2000), TimeLine(1000, 2000), TimeLine(3000, 4000), TimeLine(3500, 4500), TimeLine(6000, 7000),
          TimeLine(6000, 7000), TimeLine(8000, 9000), TimeLine(8000, 9000), TimeLine(9500, 10600), TimeLine(10500, 11500),
          TimeLine(10500, 11500), TimeLine(12000, 13000), TimeLine(12000, 13000), TimeLine(12800, 13500), TimeLine(16000, 17000),
          TimeLine(16000, 17000), TimeLine(18000, 19000), TimeLine(18000, 19000)});
    // The counts follow the merges. Making a pair of "中文二" and "Two" only evens out their times,
    // so there are still 18 entries. "Extra" then joins "Five", which leaves 17 and moves "中文六续"
    // from row 13 to row 12.
    const struct {
        const char* text; // asked about
        int suggestion;
        int current; // the entry current in the list
        int count;   // entries in the document then
        bool cnTime; // the answer's time basis; the suggestion is taken
    } prompts[] = {
        {"中文二", 2, 2, 18, true},
        {"Extra", 2, 8, 18, false},
        {"中文六续", 1, 12, 17, true},
    };
    std::size_t next = 0;
    host.OnManMage = [&](CalibrationPrompt& P) {
        // Guards the table. A fourth prompt fails here and leaves the function before prompts is
        // read past its end.
        ASSERT_LT(next, std::size(prompts));
        const auto& want = prompts[next++];
        EXPECT_EQ(P.Text, U(want.text));
        EXPECT_EQ(P.Sel, want.suggestion);
        // Checked during the prompt, because the person answering sees the list at that moment. A
        // pass that updated the document only at the end would still show the old rows.
        EXPECT_EQ(ed->Doc.Selection.ItemIndex(), want.current);
        EXPECT_EQ(ed->Doc.Count(), want.count);
        EXPECT_EQ(ed->Doc.Items().value(want.current), U(want.text));
        P.CnTime = want.cnTime;
        P.Res = 1;
    };
    ScriptedMsgBox boxes;
    EXPECT_EQ(CheckDoubleLanguage(*ed, true), 3);
    // Makes sure that all three prompts came, as the checks inside the function say nothing about
    // one that is missing.
    EXPECT_EQ(next, std::size(prompts));
    // Merged halves keep the order in which they stood: "Extra" came before "Five", and "中文六续"
    // after "中文六".
    EXPECT_EQ(ed->Doc.Items(),
              QStringList({U("中文一"), "One", U("中文二"), "Two", U("中文三"), "Three", U("中文四"), "Four",
                           U("中文五"), "Extra\\NFive", U("中文六\\N中文六续"), "Six", U("中文七"), "Seven",
                           U("中文八"), "Eight"}));
    // Both entries of a pair get the chosen time line. "中文二" gives 3000 to 4000, "Extra" as the
    // foreign side gives 9500 to 10600, and "中文六续" as the Chinese side gives 12800 to 13500, even
    // though it was the entry being merged in.
    EXPECT_EQ(ed->Doc.TimeList(),
              QStringList({TimeLine(1000, 2000), TimeLine(1000, 2000), TimeLine(3000, 4000), TimeLine(3000, 4000),
                           TimeLine(6000, 7000), TimeLine(6000, 7000), TimeLine(8000, 9000), TimeLine(8000, 9000),
                           TimeLine(9500, 10600), TimeLine(9500, 10600), TimeLine(12800, 13500), TimeLine(12800, 13500),
                           TimeLine(16000, 17000), TimeLine(16000, 17000), TimeLine(18000, 19000), TimeLine(18000, 19000)}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, U("有 3 条可匹配的双条双语字幕得到处理!"));
    // Three prompts and three merges, yet a single undo takes the whole pass back.
    EXPECT_EQ(int(ed->Undo.UndoStackList.size()), 1);
}

} // namespace
