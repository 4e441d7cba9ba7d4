// The effective look of a line: the tag rules, the base style a line starts
// from, the tag block between two looks, the karaoke block of an entry and
// the left-aligned layout of two-speaker lines.
#include "FixedFontTable.h"

#include "core/Document.h"
#include "core/FileProperties.h"
#include "script/DashDialog.h"
#include "script/DialogFields.h"
#include "script/EffectiveStyle.h"
#include "script/ScriptHead.h"
#include "script/TextMetrics.h"
#include "common/TestText.h"
#include "common/VisibleCodes.h"

#include <QHash>

#include <functional>

#include <gtest/gtest.h>

namespace {

using EffectiveStyleTest = FixedFontTable;

TStyle MakeStyle(const QString& Name, int Size, bool Bold = false)
{
    TStyle s = BuiltInDefaultStyle();
    s.Name = Name;
    s.FontName = QStringLiteral("Arial");
    s.FontSize = Size;
    s.Bold = Bold;
    s.ScaleX = 100;
    s.ScaleY = 100;
    s.ScriptBorderStyle = 1;
    return s;
}

// An ASS document of PlayResX x PlayResY whose styles are Default (20) and
// Alt (40, bold), with one entry of style Default per text.
struct AssDoc {
    Document doc;
    explicit AssDoc(const QStringList& Texts = {U("x")}, int ResX = 384, int ResY = 288)
    {
        QStringList head{kFormatHeadMarker};
        CreateScriptHead(head, GetDefaultScriptHead(kAssScriptType, SubtitleKind::Ass, ResX, ResY), HeadComments());
        for (const TStyle& s : {MakeStyle(U("Default"), 20), MakeStyle(U("Alt"), 40, true)})
            head.insert(head.size() - 3, GetScriptStyleStr(s, kAssScriptType, 0));
        doc.SetScriptHeadList(head);
        doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
        QStringList times, dialogs;
        for (int i = 0; i < Texts.size(); ++i) {
            times << U("00:00:01,000 --> 00:00:03,500");
            dialogs << kAssDefaultDialog;
        }
        doc.SetEntries(Texts, times, dialogs);
    }
    ViewState State() const
    {
        ViewState s;
        s.Doc = &doc;
        s.StyleBoxItems = {U("Default"), U("Alt")};
        return s;
    }
};

TEST_F(EffectiveStyleTest, EachTagSetsTheFieldOfTheFirstRuleItMatches)
{
    struct Case {
        const char* tags;
        std::function<bool(const TStyle&)> holds;
    } cases[] = {
        {"{\\bord2.5\\xbord1\\ybord3}", [](const TStyle& s) { return s.Outline == 2.5f && s.xbord == 1 && s.ybord == 3; }},
        {"{\\shad1\\xshad2\\yshad3\\blur4}", [](const TStyle& s) { return s.Shadow == 1 && s.xshad == 2 && s.yshad == 3 && s.blur == 4; }},
        // fscx is a scale, never a font size; frz and fr both turn Z.
        {"{\\fscx120\\fscy80}", [](const TStyle& s) { return s.ScaleX == 120 && s.ScaleY == 80 && s.FontSize == 20; }},
        {"{\\frx1\\fry2\\frz10}", [](const TStyle& s) { return s.AngleX == 1 && s.AngleY == 2 && s.AngleZ == 10; }},
        {"{\\fr15\\fax0.5\\fay-1}", [](const TStyle& s) { return s.AngleZ == 15 && s.fax == 0.5f && s.fay == -1; }},
        {"{\\fsp3\\fs33.6\\fnSong Ti}", [](const TStyle& s) { return s.Spacing == 3 && s.FontSize == 34 && s.FontName == U("Song Ti"); }},
        // A value followed by other characters does not read.
        {"{\\fs60)}", [](const TStyle& s) { return s.FontSize == 0; }},
        {"{\\alpha&H1FF&\\1a&H10&\\4a&HFF}", [](const TStyle& s) { return s.AlphaLevel == 255 && s.PrimaryAlpha == 16 && s.ShadowAlpha == 255; }},
        {"{\\c&H0000FF&\\3c&HFF0000&}", [](const TStyle& s) { return s.PrimaryColour == 255 && s.OutlineColour == 0xFF0000; }},
        {"{\\an8\\be2}", [](const TStyle& s) { return s.Alignment == GetAssRadioGroupItemIndex(8) && s.be == 2; }},
        {"{\\K30\\kf20}", [](const TStyle& s) { return s.KalaOK == 30 && s.duration == 20; }},
        {"{\\b1\\i1\\u1\\s1}", [](const TStyle& s) { return s.Bold && s.Italic && s.Underline && s.Strikeout; }},
        // b700 is no bold switch: it goes to the other tags.
        {"{\\b700\\clip(0,0,1,1)\\org(1,1)\\clip(1,1,2,2)}", [](const TStyle& s) { return !s.Bold && s.OtherCmd == U("\\b,\\clip,\\org,"); }},
        {"{\\pos(10,abc)}", [](const TStyle& s) { return s.Col == 10 && s.Row == 0; }},
        {"{\\pos(,7.5)}", [](const TStyle& s) { return s.Col == 0 && s.Row == 7.5f; }},
        {"{\\fade(200,300)}", [](const TStyle& s) { return s.FadeinTime == 200 && s.FadeoutTime == 300 && s.OtherCmd.isEmpty(); }},
        {"{\\fade(255,0,255,0,100,200,300)}", [](const TStyle& s) { return s.FadeinTime == 0 && s.OtherCmd == U("\\fade,"); }},
        // Tags inside a transform do not count; nor does text between blocks.
        {"{\\fs30\\t(0,500,\\fs60)}A\\bord9", [](const TStyle& s) { return s.FontSize == 30 && s.OtherCmd.isEmpty(); }},
        // A transform that never closes ends the walk.
        {"{\\fs30\\t(0,500,\\fs60}A", [](const TStyle& s) { return s.FontSize == 30; }},
        {"{\\t(\\t(\\fs1}", [](const TStyle& s) { return s.FontSize == 20; }},
    };
    TStyle base = MakeStyle(U("Default"), 20);
    base.ScaleX = base.ScaleY = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags);
        EXPECT_TRUE(c.holds(ApplyViewTags(base, U(c.tags), false)));
    }
    const TStyle inner = ApplyViewTags(base, U("\\fs60\\bord2"), true);
    EXPECT_EQ(inner.FontSize, 60);
    EXPECT_EQ(inner.Outline, 2.0f);
}

TEST_F(EffectiveStyleTest, TheBaseIsTheResetsStyleThenTheGridsOrTheEntrysThenAStyleBoxChoice)
{
    AssDoc a({U("x"), U("y")});
    a.doc.SetScriptDialog(1, SetScriptDialogFiled(a.doc.ScriptDialogList().at(1), U("Alt"), dfStyle));
    ViewState st = a.State();
    struct Case {
        const char* what;
        QString text;
        int index;
        QString grid;
        int size;
        bool bold;
        QString rStyle;
    } cases[] = {
        {"entry's style", U("{\\bord1}y"), 1, U(""), 40, true, U("")},
        {"reset wins", U("{\\rDefault\\fscx50}y"), 1, U(""), 20, false, U("Default")},
        {"reset then tag", U("{\\rAlt\\b0}x"), 0, U(""), 40, false, U("Alt")},
        {"grid cell for the current entry", U(""), -1, U("Alt"), 40, true, U("")},
        {"unknown name: player's default", U("{\\rNone}x"), 0, U(""), DefaultStyle().FontSize, DefaultStyle().Bold, U("None")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        st.GridStyle = c.grid;
        const TStyle v = GetSubTitleView(st, c.text, c.index);
        EXPECT_EQ(v.FontSize, c.size);
        EXPECT_EQ(v.Bold, c.bold);
        EXPECT_EQ(v.rStyle, c.rStyle);
    }

    // One entry selected and text selected after a reset to Alt in the line
    // editor: the style box item Alt is the base.
    st.GridStyle = U("Default");
    st.OneEntrySelected = true;
    st.EditorText = U("{\\rAlt}ab\ncd");
    st.SelStart = 8;
    st.SelLength = 2;
    EXPECT_EQ(GetSubTitleView(st, U("{\\i1}"), -1).FontSize, 40);
    st.SelLength = 0;
    EXPECT_EQ(GetSubTitleView(st, U("{\\i1}"), -1).FontSize, 20);
    st.SelLength = 2;
    st.StyleBoxItems = {U("Default")};
    EXPECT_EQ(GetSubTitleView(st, U("{\\i1}"), -1).FontSize, 20);

    // SRT text starts from the player's default style.
    a.doc.SubTitleFileProperties.Subtitles = SubtitleKind::Srt;
    EXPECT_EQ(GetSubTitleView(a.State(), U("{\\rAlt}x"), 0).FontSize, DefaultStyle().FontSize);
}

TEST_F(EffectiveStyleTest, ViewCmdStrWritesOnlyTheDifferingGroupsInItsFixedOrder)
{
    const TStyle def = MakeStyle(U("Default"), 18);
    EXPECT_EQ(GetViewCmdStr(def, def, 0), QString());
    struct Case {
        const char* expected;
        std::function<void(TStyle&)> change;
    } cases[] = {
        {"{\\fs20\\b1}", [](TStyle& s) { s.FontSize = 20; s.Bold = true; }},
        {"{\\fnAlpha}", [](TStyle& s) { s.FontName = U("阿尔法"); }},
        {"{\\bord1.25\\xbord1\\ybord2\\fax0.1\\fay0.2\\blur3\\be1}",
         [](TStyle& s) { s.Outline = 1.25f; s.xbord = 1; s.ybord = 2; s.fax = 0.1f; s.fay = 0.2f; s.blur = 3; s.be = 1; }},
        {"{\\shad2\\xshad1\\yshad-1\\fsp2}", [](TStyle& s) { s.Shadow = 2; s.xshad = 1; s.yshad = -1; s.Spacing = 2; }},
        // An alpha apart from its color gives only the alpha tag.
        {"{\\alpha&H0A&\\1a&H80&\\4a&HFF&}", [](TStyle& s) { s.AlphaLevel = 10; s.PrimaryAlpha = 0x80; s.ShadowAlpha = 255; }},
        // Position and fade carry both values when one differs.
        {"{\\pos(10.5,0)\\fad(0,300)}", [](TStyle& s) { s.Col = 10.5f; s.FadeoutTime = 300; }},
        {"{\\fscx120\\frz5\\an7}",
         [](TStyle& s) { s.ScaleX = 120; s.AngleZ = 5; s.Alignment = GetAssRadioGroupItemIndex(7); s.ScaleY = 100; s.AngleX = 0; }},
        {"{\\1c&H0000FF&\\4c&H123456&}", [](TStyle& s) { s.PrimaryColour = 0xFF; s.BackColour = 0x123456; }},
        {"{\\i1\\u1\\s1\\K40}", [](TStyle& s) { s.Italic = s.Underline = s.Strikeout = true; s.KalaOK = 40; }},
        // Never compared: names, margins, the karaoke timing and the like.
        {"", [](TStyle& s) { s.Name = U("x"); s.MarginL = 9; s.duration = 3; s.OtherCmd = U("\\clip,"); s.rStyle = U("A"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TStyle s = def;
        s.FontName = def.FontName;
        c.change(s);
        EXPECT_EQ(GetViewCmdStr(s, def, 1033), U(c.expected));
    }
    TStyle bold = def;
    bold.Bold = true;
    EXPECT_EQ(GetViewCmdStr(def, bold, 0), U("{\\b0}"));
}

TEST_F(EffectiveStyleTest, AViewAndItsTagsAgainstTheSameBaseGoRoundTrip)
{
    AssDoc a;
    const TStyle def = DefaultStyle();
    const QString tags = U("{\\fs30\\bord3\\pos(12,34)\\fscx150\\1c&H00FF00&\\i1}");
    a.doc.SubTitleFileProperties.Subtitles = SubtitleKind::Srt;
    const TStyle v = GetSubTitleView(a.State(), tags, 0);
    EXPECT_EQ(GetSubTitleView(a.State(), GetViewCmdStr(v, def, 0), 0), v);
}

// The code of a whole entry is the look of its first block, the one an apply
// rewrites: a later block that sets a tag back, or sets one of its own,
// changes the look only from there on.
TEST_F(EffectiveStyleTest, CodeOfAWholeEntryIsTheLookOfItsFirstBlock)
{
    AssDoc a;
    ViewState st = a.State();
    st.GridStyle = U("Default");
    const TStyle def = MakeStyle(U("Default"), 20);
    const struct {
        const char* text;
        const char* code;
    } cases[] = {
        {"{\\b1\\pos(100,200)}路牌", "{\\pos(100,200)\\b1}"},
        {"{\\b1}路牌{\\i1}文字", "{\\b1}"},
        {"{\\pos(100,200)\\b1}路牌{\\b0}文字", "{\\pos(100,200)\\b1}"},
        {"{\\fs30}{\\i1}路牌{\\fs20\\i0}文字", "{\\fs30\\i1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetSubtitleCmdStr(st, U(c.text), def, 2, 0).ScriptStr, U(c.code));
    }
}

TEST_F(EffectiveStyleTest, SubtitleCmdStrAndTheEquivalentStyleOfAnEntry)
{
    AssDoc a({U("{\\rAlt}中文\\NEnglish")});
    ViewState st = a.State();
    st.GridStyle = U("Default");
    const TStyle def = MakeStyle(U("Default"), 20);
    const TScriptStr whole = GetSubtitleCmdStr(st, U("{\\rAlt}x"), def, 1, 0);
    EXPECT_EQ(whole.ActiveStyleName, U("Alt"));
    EXPECT_EQ(whole.ScriptStr, U("{\\fs40\\b1}"));
    // The foreign half of a bilingual text has no tags of its own.
    EXPECT_EQ(GetSubtitleCmdStr(st, U("{\\fs30}中文\\NEnglish"), def, 1, 0).ScriptStr, QString());
    EXPECT_EQ(GetSubtitleCmdStr(st, U("{\\fs30}中文\\NEnglish"), def, 0, 0).ScriptStr, U("{\\fs30}"));

    // The entry's style and its resets become codes against the player's default.
    TStyle alt = MakeStyle(U("Alt"), 40, true);
    const QString expectedAlt = GetViewCmdStr(alt, DefaultStyle(), 0);
    ASSERT_FALSE(expectedAlt.isEmpty());
    EXPECT_EQ(EquivalentStyleText(a.State(), U("a"), U("Alt"), 0), expectedAlt + U("a"));
    const QString withReset = EquivalentStyleText(a.State(), U("a{\\rAlt}b"), U("Default"), 0);
    EXPECT_FALSE(withReset.contains(U("\\rAlt")));
    EXPECT_TRUE(withReset.endsWith(u'{' + expectedAlt.mid(1, expectedAlt.size() - 2) + U("}b")));
}

// A style's codes are made once and kept; every change they depend on made
// between two calls is seen: the head (also changed in place), the kind, the
// grid's style, the default look and the font names and languages.
TEST_F(EffectiveStyleTest, EquivalentStyleFollowsEveryChangeBetweenCalls)
{
    AssDoc a({U("x")});
    ViewState st = a.State();
    auto direct = [&](const QString& Style, int Lcid) {
        return GetViewCmdStr(GetSubTitleView(st, U("{\\r") + Style + u'}', -1), DefaultStyle(), Lcid) + U("a");
    };
    auto same = [&](const char* Step, const QString& Style, int Lcid) {
        SCOPED_TRACE(Step);
        EXPECT_EQ(EquivalentStyleText(st, U("a"), Style, Lcid), direct(Style, Lcid));
        EXPECT_EQ(EquivalentStyleText(st, U("a"), Style, Lcid), direct(Style, Lcid));
    };
    same("first", U("Alt"), 0);
    same("another style", U("Default"), 0);
    QStringList head = a.doc.ScriptHeadList();
    const qsizetype alt = head.indexOf(GetScriptStyleStr(MakeStyle(U("Alt"), 40, true), kAssScriptType, 0));
    ASSERT_GE(alt, 0);
    head[alt] = GetScriptStyleStr(MakeStyle(U("Alt"), 60, true), kAssScriptType, 0);
    a.doc.SetScriptHeadList(head);
    same("the head changed", U("Alt"), 0);
    EXPECT_TRUE(EquivalentStyleText(st, U("a"), U("Alt"), 0).contains(U("\\fs60")));
    a.doc.SubTitleFileProperties.Subtitles = SubtitleKind::Srt;
    same("an SRT document", U("Alt"), 0);
    a.doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
    st.GridStyle = U("Alt");
    same("the grid's style, no style name", QString(), 0);
    TStyle def = BuiltInDefaultStyle();
    def.FontSize = 60;
    SetDefaultStyleSource([def] { return def; });
    same("the default look", U("Alt"), 0);
    SetDefaultStyleSource(nullptr);
    // The font names, in place, and the languages.
    head[alt] = GetScriptStyleStr(MakeStyle(U("Alt"), 60, true), kAssScriptType, 0).replace(U("Arial"), U("Alpha"));
    a.doc.SetScriptHeadList(head);
    same("a named font", U("Alt"), 0);
    TtfNameTable()[0] = U("1033,Alpha;2052,阿尔法二;");
    same("the name table changed in place", U("Alt"), 0);
    EXPECT_TRUE(EquivalentStyleText(st, U("a"), U("Alt"), 0).contains(U("阿尔法二")));
    same("English names", U("Alt"), kEnglishLcid);
    SetFontNameDefaultLcid(1033);
    same("the default language", U("Alt"), 0);
}

TEST_F(EffectiveStyleTest, KaraokeBlockLastsTheWholeEntry)
{
    const QString line = U("00:00:01,000 --> 00:00:03,500");
    EXPECT_EQ(GetKalaOkCmdStr(U("{\\k50}A{\\k200}B"), line), U("{\\K250}AB"));
    EXPECT_EQ(GetKalaOkCmdStr(U("{\\b1}AB"), line), U("{\\K250\\b1}AB"));
    EXPECT_EQ(KalaOkStyleCaption({U("Default"), U("KalaOkUpLine"), U("KalaOkDownLine")}), U("编辑整体布局..."));
    EXPECT_EQ(KalaOkStyleCaption({U("KalaOkUpLine"), U("Down")}), U("设置整体布局..."));
}

// Fixed figures: the width of a line is given per text (10 per character
// otherwise), the height of every extent is the font size.
class FixedMetrics : public TextMetrics {
public:
    QHash<QString, int> widths;
    int TextWidth96(const QString& Text, const QString&, int, bool) const override
    {
        return widths.value(Text, int(Text.size()) * 10);
    }
    int TextHeight(const QString& Text, const QString&, int Size) const override
    {
        return Text.isEmpty() ? 0 : Size;
    }
};

TEST_F(EffectiveStyleTest, DashLinesAreLaidOutLeftAlignedAndCentredByTheirWidestLine)
{
    FixedMetrics m;
    // 595 x 1.68 rounds to 1000.
    m.widths.insert(U("- Where?"), 595);
    AssDoc a({U("-Where? -Here.")}, 1920, 1080);
    const TScriptHead head = GetScriptStyleRecord(a.doc.ScriptHeadList(), 0);
    QString text = U("-Where? -Here.");
    int marginL = 0;
    ASSERT_TRUE(CheckDialog(a.State(), text, marginL, head, 0, {}, m));
    EXPECT_EQ(text, U("{\\a1}- Where?\\N- Here."));
    EXPECT_EQ(marginL, 738);  // a = 1000 x 1920 div 1080 div 4 = 444

    // Laying out the result again changes nothing.
    QString again = text;
    int marginAgain = 0;
    ASSERT_TRUE(CheckDialog(a.State(), again, marginAgain, head, 0, {}, m));
    EXPECT_EQ(again, text);
    EXPECT_EQ(marginAgain, 738);

    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        // A hyphen inside a word is no speaker break; one after a blank or a
        // Chinese character is.
        {"-Is it well-known? -Yes.", "{\\a1}- Is it well-known?\\N- Yes."},
        {"-你好-再见", "{\\a1}- 你好\\N- 再见"},
        // Foreign first line: the foreign lines come first.
        {"-Hi\\N-你好\\N-Bye\\N-再见", "{\\a1}- Hi\\N- Bye\\N- 你好\\N- 再见"},
        {"—A —B", "{\\a1}- A\\N- B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        QString t = U(c.in);
        int ml = 0;
        ASSERT_TRUE(CheckDialog(a.State(), t, ml, head, 0, {}, m));
        EXPECT_EQ(t, U(c.out));
    }

    QString plain = U("Not a - dash line");
    int untouched = 7;
    EXPECT_FALSE(CheckDialog(a.State(), plain, untouched, head, 0, {}, m));
    EXPECT_EQ(plain, U("Not a - dash line"));
    EXPECT_EQ(untouched, 7);
}

// Codes spelt in the visible text are text: the layout's "\a1" and the scale
// that sets the width are read from blocks only, and a save's equivalent
// codes go into blocks only.
TEST_F(EffectiveStyleTest, DashLinesAndEquivalentStylesWorkOnBlocksOnly)
{
    FixedMetrics m;
    m.widths.insert(U("- Where?"), 595);
    AssDoc a({U("x")}, 1920, 1080);
    const TScriptHead head = GetScriptStyleRecord(a.doc.ScriptHeadList(), 0);
    QString text = U(R"({\a1}-Where? -C:\a1 \fscx50)");
    int marginL = 0;
    ASSERT_TRUE(CheckDialog(a.State(), text, marginL, head, 0, {}, m));
    EXPECT_EQ(text, U(R"({\a1}- Where?\N- C:\a1 \fscx50)"));
    EXPECT_EQ(marginL, 738);

    visiblecodes::ExpectOpaque("EquivalentStyleText", [&a](const QString& S) {
        return EquivalentStyleText(a.State(), S, U("Default"), 0);
    });
    visiblecodes::ExpectOpaque("GetKalaOkCmdStr", [](const QString& S) {
        return GetKalaOkCmdStr(S, U("00:00:01,000 --> 00:00:03,500"));
    });
}

TEST_F(EffectiveStyleTest, DashLineWidthsFollowTheScaleAndA3dLineMovesByItsPosition)
{
    FixedMetrics m;
    m.widths.insert(U("- Where?"), 595);
    AssDoc a({U("x")}, 1920, 1080);
    const TScriptHead head = GetScriptStyleRecord(a.doc.ScriptHeadList(), 0);
    // Half the scale: half the width (500 -> a = 222, MarginL 849).
    QString text = U("{\\fscx50}-Where? -Here.");
    int marginL = 0;
    ASSERT_TRUE(CheckDialog(a.State(), text, marginL, head, 0, {}, m));
    EXPECT_EQ(marginL, 849);

    // Side by side: the scale doubles (1000 x 2 -> a = 888) and the \pos moves.
    QString sbs = U("{\\pos(480,1000)}-Where? -Here.");
    int ml = 5;
    Dash3d d3;
    d3.Is3D = true;
    d3.SideBySide = true;
    ASSERT_TRUE(CheckDialog(a.State(), sbs, ml, head, 0, d3, m));
    EXPECT_EQ(ml, 0);
    // (1920 - 888) / 4 + 480 - 480 = 258
    EXPECT_EQ(sbs, U("{\\a1}{\\pos(258,1000)}- Where?\\N- Here."));
}

} // namespace
