// The look without a window: the table of window styles, what choosing one
// does to the menu and toolbar looks and the text colors, the start-up
// rule, the palettes (dark styles dark, light styles light, readable text),
// the menu and toolbar style sheets, the opacity items and the fade, the
// toolbar separators and the pane sizes.
#include "commands/view/PaneLayout.h"
#include "shell/Settings.h"
#include "shell/ToolBarLayout.h"
#include "shell/WindowOpacity.h"
#include "shell/WindowStyles.h"

#include "core/WindowRoutines.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Checks the rules for window styles, opacity, toolbars and pane sizes as plain calls on settings
// and values, with no window made. A style name leads to a table row, and the row gives the menu
// and toolbar looks, the text colors and the palette, so the tests check each step and that the
// steps agree. The opacity tests go from a menu item to its stored value, then to the fade a timer
// tick chooses and the alpha at a given moment of it. The remaining tests cover separators between
// hidden buttons and the limits on pane heights.
int Brightness(quint32 Rgb)
{
    // The table's colors carry no alpha, so full alpha is added before the brightness is taken.
    return ColorBrightness(Rgb | 0xFF000000u);
}

// The difference in brightness that keeps text readable on a surface.
constexpr int kReadable = 100;

TEST(WindowStyles, TableOfFortyNamesInTheOptionsOrder)
{
    const QStringList names = WindowStyleNames();
    ASSERT_EQ(names.size(), 40);
    EXPECT_EQ(names.first(), QStringLiteral("Windows"));
    EXPECT_EQ(names.at(20), QStringLiteral("Charcoal Dark Slate"));
    EXPECT_EQ(names.last(), QStringLiteral("Glossy"));
    // A set drops duplicates, so a size of 40 shows that no name appears twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 40);

    struct Case {
        const char* Name;
        int Menu, ToolBar;
        bool SilverTMS, SilverList;
        quint32 Select;
    };
    // Menu and ToolBar are indexes into two different lists, which is why a pair such as 13 and 14
    // can mean one look.
    const Case cases[] = {
        {"Windows", 20, 20, false, false, 0xB6CAEA},
        {"Aqua Light Slate", 15, 16, false, false, 0xA6D4EF},
        {"Glow", 13, 14, true, true, 0x35BDBB},
        {"Windows10 Blue", 20, 20, true, false, 0x3399FF},
        {"Luna", 8, 9, false, false, 0xFFDF6D},
        {"Metropolis UI Blue", 8, 9, true, false, 0xE86625},
        {"Metropolis UI Black", 13, 14, true, false, 0x1373A9},
        {"Ruby Graphite", 13, 14, true, true, 0xFF0C0C},
        {"Turquoise Gray", 20, 20, false, false, 0x3DC8EC},
    };
    for (const Case& c : cases) {
        const WindowStyleRow* r = FindWindowStyle(QString::fromLatin1(c.Name));
        // The row is read through the pointer below, so a missing name has to end the test here.
        ASSERT_NE(r, nullptr) << c.Name;
        EXPECT_EQ(r->MenuStyle, c.Menu) << c.Name;
        EXPECT_EQ(r->ToolBarStyle, c.ToolBar) << c.Name;
        EXPECT_EQ(r->SilverTMSText, c.SilverTMS) << c.Name;
        EXPECT_EQ(r->SilverListText, c.SilverList) << c.Name;
        EXPECT_EQ(r->SelectColor, c.Select) << c.Name;
    }
    // The program's tables compare exactly; the style manager ignores case.
    EXPECT_EQ(FindWindowStyle(QStringLiteral("glow")), nullptr);
    EXPECT_EQ(FindWindowStyle(QStringLiteral("Glow ")), nullptr);
    ASSERT_NE(FindWindowStyleLook(QStringLiteral("glow")), nullptr);
    // The lookup that ignores case gives back the table's own spelling.
    EXPECT_EQ(FindWindowStyleLook(QStringLiteral("glow"))->Name, QStringLiteral("Glow"));
    // The select color is looked up by exact name: lower-case glow misses its row, which holds
    // 0x35BDBB, and gets the color of the Windows row instead.
    EXPECT_EQ(GetSelectColor(QStringLiteral("glow")), 0xB6CAEAu);
    EXPECT_EQ(GetSelectColor(QStringLiteral("Auric")), 0xFFD93Au);
}

TEST(WindowStyles, MenuAndToolbarListsDiffer)
{
    ASSERT_EQ(MenuStyleNames().size(), 23);
    ASSERT_EQ(ToolBarStyleNames().size(), 25);
    EXPECT_EQ(MenuStyleName(13), QStringLiteral("Office2016Black"));
    // The same look sits at 13 in the menu list and at 14 in the toolbar list, so an index must
    // not be carried from one list to the other.
    EXPECT_EQ(ToolBarStyleName(14), QStringLiteral("Office2016Black"));
    EXPECT_EQ(MenuStyleName(18), QStringLiteral("WindowsVista"));
    EXPECT_EQ(ToolBarStyleName(23), QStringLiteral("WindowsVista"));
    EXPECT_EQ(ToolBarStyleName(24), QStringLiteral("WindowsXP"));
    // With 23 names the last menu index is 22, so 23 is just past the end; such an index and a
    // negative one give an empty name.
    EXPECT_EQ(MenuStyleName(23), QString());
    EXPECT_EQ(ToolBarStyleName(-1), QString());
    // The two sync columns of the table name the same look in each list.
    for (const WindowStyleRow& r : WindowStyleTable())
        EXPECT_EQ(MenuStyleName(r.MenuStyle), ToolBarStyleName(r.ToolBarStyle)) << r.Name.toStdString();
}

TEST(WindowStyles, ChoosingAStyleSetsLooksAndColors)
{
    struct Case {
        const char* Name;
        bool Sync;
        int Menu, ToolBar;          // after
        MSTextKind TMS;
        quint32 ListText;
        bool Flat;
    };
    const Case cases[] = {
        // A first run: the dark default with the Office 2016 Black looks.
        {"Charcoal Dark Slate", true, 13, 14, MSTextKind::Silver, kSilverColor, false},
        // Without synchronising the stored looks stay; the colors follow the style.
        {"Windows10 Blue", false, 3, 5, MSTextKind::Silver, kBlackColor, true},
        {"Luna", true, 8, 9, MSTextKind::WindowText, kBlackColor, true},
        {"Light", true, 20, 20, MSTextKind::WindowText, kBlackColor, true},
        {"Glow", false, 3, 5, MSTextKind::Silver, kSilverColor, true},
        // A name outside the table: no look changes, the tag-editor color
        // stays, list text black.
        {"Nonesuch", true, 3, 5, MSTextKind::Unchanged, kBlackColor, true},
        {"glow", true, 3, 5, MSTextKind::Unchanged, kBlackColor, true},
    };
    for (const Case& c : cases) {
        ProgramSettings s;
        // The starting indexes 3 and 5 differ from every synchronised result in the table, so a
        // look that was left alone can be told from one that was set.
        s.AdvMenuStyleIndex = 3;
        s.AdvToolBarStyleIndex = 5;
        s.ViewFont.Color = 0x123456;
        const WindowStyleChange change = SetWindowStyleSettings(s, QString::fromLatin1(c.Name), c.Sync);
        EXPECT_EQ(s.AdvMenuStyleIndex, c.Menu) << c.Name;
        EXPECT_EQ(s.AdvToolBarStyleIndex, c.ToolBar) << c.Name;
        EXPECT_EQ(change.TMSText, c.TMS) << c.Name;
        EXPECT_EQ(change.ListTextColor, c.ListText) << c.Name;
        // The list text color is written to the view font and the edit font alike, whether or not
        // the looks are synchronised.
        EXPECT_EQ(s.ViewFont.Color, int(c.ListText)) << c.Name;
        EXPECT_EQ(s.EditFont.Color, int(c.ListText)) << c.Name;
        EXPECT_EQ(change.ToolButtonsFlat, c.Flat) << c.Name;
        EXPECT_EQ(s.WindowStyle, QString()) << c.Name; // the caller's to store
    }
    // Raised buttons under either Office 2016 Black look.
    EXPECT_FALSE(ToolButtonsFlat(13, 20));
    EXPECT_FALSE(ToolButtonsFlat(20, 14));
    // The same two numbers swapped give flat buttons, because each index is compared within its
    // own list: menu first, toolbar second.
    EXPECT_TRUE(ToolButtonsFlat(14, 13));
}

TEST(WindowStyles, StartUpStoresTheDefaultOnAFirstRunOnly)
{
    // Fresh settings have no style name, and that is what counts as a first run; the result tells
    // whether the default was stored.
    ProgramSettings first;
    EXPECT_TRUE(StartupWindowStyle(first));
    EXPECT_EQ(first.WindowStyle, QStringLiteral("Charcoal Dark Slate"));
    ProgramSettings later;
    later.WindowStyle = QStringLiteral("Sky");
    EXPECT_FALSE(StartupWindowStyle(later));
    EXPECT_EQ(later.WindowStyle, QStringLiteral("Sky"));
}

TEST(WindowStyles, DarkStylesDarkLightStylesLightAndTextReadable)
{
    for (const WindowStyleRow& r : WindowStyleTable()) {
        if (r.Name == kSystemWindowStyle)
            continue; // the platform's own palette
        const std::string name = r.Name.toStdString();
        const StylePaletteColors p = StylePalette(r);
        // Silver text belongs on dark surfaces, black on light ones.
        EXPECT_EQ(p.DarkWindow, r.SilverTMSText) << name;
        // The list surface is judged by its own column, apart from the window surface, with 128 as
        // the border between dark and light.
        EXPECT_EQ(Brightness(p.Base) < 128, r.SilverListText) << name;
        EXPECT_GE(std::abs(Brightness(p.Window) - Brightness(p.WindowText)), kReadable) << name;
        EXPECT_GE(std::abs(Brightness(p.Button) - Brightness(p.ButtonText)), kReadable) << name;
        EXPECT_GE(std::abs(Brightness(p.Base) - Brightness(p.Text)), kReadable) << name;
        // This is the color that choosing the style gives the list fonts. It is drawn on the
        // palette's base, so it must be readable there as well as the palette's own text.
        const quint32 listText = r.SilverListText ? kSilverColor : kBlackColor;
        EXPECT_GE(std::abs(Brightness(p.Base) - Brightness(listText)), kReadable) << name;
        // The highlight is fixed to the table's select color, as the next check shows, so only the
        // text on it can be picked for contrast; a difference of 70 is enough here.
        EXPECT_GE(std::abs(Brightness(p.Highlight) - Brightness(p.HighlightedText)), 70) << name;
        EXPECT_EQ(p.Highlight, r.SelectColor) << name;
    }
}

TEST(WindowStyles, MenuAndToolbarSheets)
{
    // Office 2016 Black: dark bar, light text, in both lists.
    const std::optional<QString> menu = MenuStyleSheet(13);
    // The sheet is optional and is read through the pointer syntax below, so it must hold a value
    // first.
    ASSERT_TRUE(menu.has_value());
    EXPECT_TRUE(menu->contains(QStringLiteral("QMenuBar { background: #262626; color: #f0f0f0; }")));
    EXPECT_TRUE(menu->contains(QStringLiteral("QMenu { background: #363636;")));
    const std::optional<QString> bar = ToolBarStyleSheet(14);
    ASSERT_TRUE(bar.has_value());
    EXPECT_TRUE(bar->contains(QStringLiteral("QToolBar { background: #262626;")));
    // The sheet also styles buttons that are not auto-raised, which this look needs because its
    // tool buttons are not flat.
    EXPECT_TRUE(bar->contains(QStringLiteral("[autoRaise=\"false\"]")));
    // Custom: the window style's own colors; outside the list: unchanged.
    EXPECT_EQ(MenuStyleSheet(0), QString());
    EXPECT_EQ(ToolBarStyleSheet(0), QString());
    EXPECT_FALSE(MenuStyleSheet(23).has_value());
    EXPECT_FALSE(ToolBarStyleSheet(-1).has_value());
    // Every other name of both lists has a look.
    for (const QStringList* list : {&MenuStyleNames(), &ToolBarStyleNames()})
        for (int i = 1; i < list->size(); ++i)
            EXPECT_TRUE(BarLook(list->at(i)).has_value()) << list->at(i).toStdString();
}

TEST(WindowOpacity, ItemsValuesAndChecks)
{
    // The items are steps of 51: item 0 is 51, item 2 is 3 * 51 = 153 and item 4 is 255, fully
    // opaque.
    EXPECT_EQ(PelItemValue(0), 51);
    EXPECT_EQ(PelItemValue(2), 153);
    EXPECT_EQ(PelItemValue(4), 255);
    // A value between two items checks the lower one: 100 is short of 102 and checks item 0, and
    // 200 is short of 204 and checks item 2.
    const std::pair<int, int> checks[] = {{51, 0}, {100, 0}, {102, 1}, {153, 2}, {200, 2}, {204, 3}, {255, 4}};
    for (const auto& [pel, item] : checks)
        EXPECT_EQ(PelCheckedItem(pel), item) << pel;
    EXPECT_TRUE(PelBlending(204));
    EXPECT_FALSE(PelBlending(255));
    // Start-up limits stored values.
    EXPECT_EQ(LimitPel(205), 255);
    // A value below the first item is raised to it, so the window can't start nearly invisible.
    // 205 is already above the last see-through item and becomes opaque, while 120 stays although
    // no item has that value.
    EXPECT_EQ(LimitPel(20), 51);
    EXPECT_EQ(LimitPel(120), 120);

    ProgramSettings s;
    // The last argument picks the window: true sets the main form and false the sub form, and each
    // click leaves the other value as it was.
    EXPECT_EQ(PelItemClick(s, 2, true), 153);
    EXPECT_EQ(s.MainFormPel, 153);
    EXPECT_EQ(s.SubFormPel, 255);
    EXPECT_EQ(PelItemClick(s, 1, false), 102);
    EXPECT_EQ(s.SubFormPel, 102);
    EXPECT_EQ(s.MainFormPel, 153);
}

TEST(WindowOpacity, FadeTicks)
{
    // The base state has blending on and a chosen alpha of 102. On its own it fades in with the
    // pointer inside at 102 and fades out with the pointer outside at 255.
    auto state = [](bool Inside, int Alpha) {
        PelState s;
        s.Blending = true;
        s.PointerInside = Inside;
        s.Alpha = Alpha;
        s.MainFormPel = 102;
        return s;
    };
    struct Case {
        const char* What;
        PelState State;
        PelFade Fade;
        int From, To;
        bool TimerStays;
    };
    // The off, menu and dialog states each start from one that would fade and change a single
    // flag, so that flag alone must stop the fade.
    PelState off = state(true, 102);
    off.Blending = false;
    PelState menu = state(true, 102);
    menu.MenuPopUp = true;
    PelState dialog = state(false, 255);
    dialog.DialogShow = true;
    // An open player doesn't stop the fade out; it only keeps the timer running afterwards.
    PelState player = state(false, 255);
    player.PlayerOpen = true;
    const Case cases[] = {
        {"blending off", off, PelFade::None, 255, 255, true},
        {"menu open", menu, PelFade::None, 255, 255, true},
        {"dialog open", dialog, PelFade::None, 255, 255, true},
        {"inside, opaque", state(true, 255), PelFade::None, 255, 255, true},
        {"inside, see-through", state(true, 102), PelFade::In, 102, 255, true},
        {"outside, at its alpha", state(false, 102), PelFade::None, 255, 255, true},
        {"outside, opaque", state(false, 255), PelFade::Out, 255, 102, false},
        {"outside, player open", player, PelFade::Out, 255, 102, true},
    };
    for (const Case& c : cases) {
        const PelTick t = PelTimerTick(c.State);
        EXPECT_EQ(t.Fade, c.Fade) << c.What;
        // Without a fade the other results are not compared, so the last three columns of those
        // rows carry no meaning.
        if (c.Fade == PelFade::None)
            continue;
        EXPECT_EQ(t.From, c.From) << c.What;
        EXPECT_EQ(t.To, c.To) << c.What;
        EXPECT_EQ(t.TimerStays, c.TimerStays) << c.What;
    }
}

TEST(WindowOpacity, FadeValuesOverAQuarterSecond)
{
    EXPECT_EQ(PelFadeValue(51, 255, 0), 51);
    // Halfway through the 250 ms the alpha is 51 + 204 / 2 = 153.
    EXPECT_EQ(PelFadeValue(51, 255, 125), 153);
    EXPECT_EQ(PelFadeValue(51, 255, 250), 255);
    EXPECT_EQ(PelFadeValue(51, 255, 400), 255);
    // Fading down, half of the 51 steps gives 229.5, which comes out as 230.
    EXPECT_EQ(PelFadeValue(255, 204, 125), 230);
    // Times outside the fade are held to its ends: -5 gives the start value, as 400 gives the end
    // value above.
    EXPECT_EQ(PelFadeValue(255, 204, -5), 255);
    int last = 51;
    // Steps of 7 ms land between the round times, and the alpha may stay equal from one to the
    // next but must not drop.
    for (int t = 0; t <= kPelFadeMs; t += 7) {
        const int v = PelFadeValue(51, 255, t);
        EXPECT_GE(v, last);
        last = v;
    }
}

TEST(ToolBars, SixToolbarsAndTheirItems)
{
    EXPECT_EQ(AdvToolBarNameList(),
              (QStringList{QStringLiteral("MenuAdvToolBar"), QStringLiteral("FileAdvToolBar"),
                           QStringLiteral("EditAdvToolBar"), QStringLiteral("GetTimeAdvToolBar"),
                           QStringLiteral("MovieAdvToolBar"), QStringLiteral("EditorAdvToolBar")}));
    // The hint is made from the toolbar's name, set into a fixed sentence.
    EXPECT_EQ(ToolBarItemHint(QStringLiteral("文件")), QStringLiteral("【选项】 是否显示文件工具栏"));
}

TEST(ToolBars, SeparatorsAreTidied)
{
    // B = shown button, b = hidden button, | = separator.
    auto controls = [](const char* Pattern) {
        // The first flag marks a separator and the second a shown button. A separator enters as
        // not shown, and the tidying decides whether it appears.
        QList<ToolBarControl> r;
        for (const char* p = Pattern; *p; ++p)
            r.append({*p == '|', *p == 'B'});
        return r;
    };
    auto shown = [&](const char* Pattern) {
        QString out;
        // The result has one flag for each control in the same order, so the index also finds the
        // character in the pattern.
        const QList<bool> s = TidySeparators(controls(Pattern));
        for (int i = 0; s.size() > i; ++i)
            if (s.at(i))
                out += QLatin1Char(Pattern[i] == '|' ? '|' : 'B');
        return out;
    };
    EXPECT_EQ(shown("BB|BB|B"), QStringLiteral("BB|BB|B"));
    EXPECT_EQ(shown("bb|bb|b"), QString());           // nothing shown, no separator
    EXPECT_EQ(shown("BB|bb|B"), QStringLiteral("BB|B")); // an empty group leaves one separator
    EXPECT_EQ(shown("BB|BB|b"), QStringLiteral("BB|BB")); // none at the end
    EXPECT_EQ(shown("|B||B|"), QStringLiteral("B|B"));    // none at the start, none doubled
    // Nothing shown follows the separator, so it goes although a shown button stands before it.
    EXPECT_EQ(shown("bB|b"), QStringLiteral("B"));
}

TEST(PaneLayout, TheVideoKeepsItsHeightAndThePlayPageItsMinimums)
{
    TWindowSize w;
    w.MovieEditorSplitterY = 300;
    // The lower part keeps 150: 400 - 150 = 250, so a splitter at 300 is pulled back, and the new
    // value is stored in the sizes too.
    EXPECT_EQ(ClampMovieEditorSplitterY(w, 400), 250);
    EXPECT_EQ(w.MovieEditorSplitterY, 250);
    w.MovieEditorSplitterY = 100;
    EXPECT_EQ(ClampMovieEditorSplitterY(w, 400), 100);
    // A height of 120 is less than the 150 to be kept, so the result stops at 0 and does not go
    // negative.
    EXPECT_EQ(ClampMovieEditorSplitterY(w, 120), 0);

    w.SplitterX = 320;
    w.SplitterY = 210;
    // The flag chooses which splitter holds the size: true reads SplitterX and false reads
    // SplitterY.
    EXPECT_EQ(PageControlStoredSize(w, true), 320);
    EXPECT_EQ(PageControlStoredSize(w, false), 210);

    // A page of 200 is raised to 255 and its panel from 90 to 105. At 500 a panel of 150 is kept,
    // while one of 60 is raised to 100.
    const PlayPageHeights a = PageControlResizeHeights(200, 100, 90);
    EXPECT_EQ(a.PageControl, 255);
    EXPECT_EQ(a.EditorPanel, 105);
    const PlayPageHeights b = PageControlResizeHeights(500, 300, 150);
    EXPECT_EQ(b.PageControl, 500);
    EXPECT_EQ(b.EditorPanel, 150);
    const PlayPageHeights c = PageControlResizeHeights(500, 300, 60);
    EXPECT_EQ(c.EditorPanel, 100);
}

} // namespace
