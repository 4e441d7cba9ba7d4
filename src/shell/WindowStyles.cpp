/*
 * Keeps the window styles and the menu and toolbar looks as constant tables and derives settings,
 * palettes and style sheets from them. A style row is found by name; SetWindowStyleSettings takes
 * the menu and toolbar numbers and the text colors from it, and StylePalette works out a full
 * palette from its window, base and selection colors. The menu and toolbar numbers are positions
 * in two separate name lists, and a name leads through BarLook to the colors of a style sheet.
 * Both lists must keep their order, since the rows and the settings hold positions in them.
 */
#include "shell/WindowStyles.h"

#include "core/WindowRoutines.h"
#include "editor/Settings.h"

namespace {

// Channels must lie in 0..255: nothing is masked, so a larger one would spill into its neighbour.
// The top byte stays 0.
quint32 Rgb(int R, int G, int B)
{
    return (quint32(R) << 16) | (quint32(G) << 8) | quint32(B);
}

// 0..255 brightness of an 0xRRGGBB color.
int Brightness(quint32 C)
{
    return ColorBrightness(C | 0xFF000000u);
}

int Channel(quint32 C, int Shift)
{
    return int((C >> Shift) & 0xFF);
}

// C mixed with Other: Percent of Other.
quint32 Mix(quint32 C, quint32 Other, int Percent)
{
    // A weighted average for one channel; the 50 rounds to the nearest value. 0xF0 with 3 percent
    // of black gives (240 * 97 + 50) / 100 = 233. Percent has to stay within 0..100, or Rgb could
    // get a channel out of range.
    auto m = [&](int Shift) {
        return (Channel(C, Shift) * (100 - Percent) + Channel(Other, Shift) * Percent + 50) / 100;
    };
    return Rgb(m(16), m(8), m(0));
}

QString Css(quint32 C)
{
    // Padded to six digits: 0x000080 must become "#000080", as "#80" is no color a style sheet can
    // read.
    return QStringLiteral("#%1").arg(C, 6, 16, QLatin1Char('0'));
}

// One style in compact form, which WindowStyleTable turns into a WindowStyleRow. kRows fills the
// fields by position, so their order here must match the columns there.
struct Row {
    const char* Name;
    // Positions in MenuStyleNames and ToolBarStyleNames. The lists differ, so one look can have
    // two numbers: 13 and 14 both stand for "Office2016Black", while 20 is "Windows10" in both.
    int Menu, ToolBar;
    bool SilverTMS, SilverList;
    int R, G, B;             // selection color
    quint32 Window, Base;    // our drawing of the style
};

// clang-format off
const Row kRows[] = {
    {"Windows",             20, 20, false, false, 182, 202, 234, 0,        0},
    {"Aqua Light Slate",    15, 16, false, false, 166, 212, 239, 0xE3E9EF, 0xFFFFFF},
    {"Glow",                13, 14, true,  true,   53, 189, 187, 0x2A2C2E, 0x1D1F21},
    {"Iceberg Classico",    20, 20, false, false, 240, 216, 116, 0xDCE6F0, 0xFFFFFF},
    {"Lavender Classico",   20, 20, false, false, 243, 217, 112, 0xE4DEF0, 0xFFFFFF},
    {"Sky",                 20, 20, false, false, 161, 210, 234, 0xD5E8F5, 0xFFFFFF},
    {"Slate Classico",      20, 20, false, false, 243, 218, 113, 0xD8DCE2, 0xFFFFFF},
    {"Tablet Dark",         13, 14, true,  true,   26, 188, 156, 0x2D2D30, 0x232325},
    {"Tablet Light",        20, 20, false, false,  61, 132, 221, 0xF3F3F3, 0xFFFFFF},
    {"Windows10",           20, 20, false, false, 145, 194, 234, 0xF0F0F0, 0xFFFFFF},
    {"Windows10 Blue",      20, 20, true,  false,  51, 153, 255, 0x1F4E8C, 0xFFFFFF},
    {"Windows10 Dark",      13, 14, true,  true,    0,  98, 177, 0x2B2B2B, 0x1E1E1E},
    {"Windows10 Green",     20, 20, true,  false, 101, 165, 158, 0x2F5E57, 0xFFFFFF},
    {"Windows10 Purple",    20, 20, true,  false, 163,  86, 158, 0x5C3159, 0xFFFFFF},
    {"Windows10 SlateGray", 13, 14, true,  true,  125, 172, 168, 0x3A4550, 0x2D353E},
    {"Amakrits",            13, 14, true,  true,  101, 247, 226, 0x2A2F33, 0x1E2225},
    {"Amethyst Kamri",      20, 20, false, false, 239, 118,  68, 0xE6E0EC, 0xFFFFFF},
    {"Aqua Graphite",       13, 14, true,  true,   10, 139, 204, 0x393C40, 0x2B2D30},
    {"Auric",               13, 14, true,  true,  255, 217,  58, 0x2F2B25, 0x22201B},
    {"Carbon",              13, 14, true,  true,   38,  90, 114, 0x333333, 0x262626},
    {"Charcoal Dark Slate", 13, 14, true,  true,   95,  95,  95, 0x3A3E41, 0x2C2F32},
    {"Cobalt XEMedia",      13, 14, true,  true,  113, 139, 163, 0x2C3440, 0x212830},
    {"Cyan Dusk",           20, 20, false, false, 185, 220, 237, 0xCDDEE6, 0xFFFFFF},
    {"Cyan Night",          20, 20, false, false, 132, 156, 208, 0xBAC6D8, 0xFFFFFF},
    {"Emerald Light Slate", 20, 20, false, false, 198, 250, 176, 0xDCE8D9, 0xFFFFFF},
    {"Golden Graphite",     13, 14, true,  true,  205, 137,  10, 0x35332F, 0x292724},
    {"Light",               20, 20, false, false, 213, 225, 243, 0xF6F6F6, 0xFFFFFF},
    {"Luna",                 8,  9, false, false, 255, 223, 109, 0xD6E4F5, 0xFFFFFF},
    {"Metropolis UI Black", 13, 14, true,  false,  19, 115, 169, 0x1F1F1F, 0xFFFFFF},
    {"Metropolis UI Blue",   8,  9, true,  false, 232, 102,  37, 0x1D5A9E, 0xFFFFFF},
    {"Metropolis UI Dark",  13, 14, true,  false, 128, 128, 128, 0x3C3C3C, 0xFFFFFF},
    {"Metropolis UI Green", 13, 14, true,  false, 239, 149,  19, 0x2D4F2D, 0xFFFFFF},
    {"Obsidian",            13, 14, true,  false, 255, 215,  77, 0x2E3033, 0xFAFAFA},
    {"Onyx Blue",           13, 14, true,  true,   68, 117, 157, 0x2B3A4A, 0x212E3B},
    {"Ruby Graphite",       13, 14, true,  true,  255,  12,  12, 0x3A3536, 0x2C2829},
    {"Sapphire Kamri",      20, 20, false, false, 239, 118,  68, 0xDDE4EE, 0xFFFFFF},
    {"Silver",              20, 20, false, false, 255, 215,  77, 0xE1E1E1, 0xFFFFFF},
    {"Smokey Quartz Kamri", 20, 20, false, false, 238, 117,  67, 0xE3DED9, 0xFFFFFF},
    {"Turquoise Gray",      20, 20, false, false,  61, 200, 236, 0xDDE3E4, 0xFFFFFF},
    {"Glossy",              13, 14, true,  true,   48, 126, 222, 0x2A2D33, 0x1F2227},
};

// The menu and toolbar looks, by the styler's style names. Custom has none.
struct Look {
    const char* Name;
    BarLookRecord Colors;
};
// Searched by name, so the order of the rows is free. A listed name without a row here gets an
// empty style sheet, as "Custom" does.
const Look kLooks[] = {
    //                       bar       bar text  menu      menu text hover     hover text border
    {"Office2003Blue",      {0xC4DAFA, 0x000000, 0xF6F6F6, 0x000000, 0xFFEEC2, 0x000000, 0x000080}},
    {"Office2003Classic",   {0xD4D0C8, 0x000000, 0xF9F8F7, 0x000000, 0xB6BDD2, 0x000000, 0x0A246A}},
    {"Office2003Olive",     {0xD9D9A7, 0x000000, 0xF4F4EE, 0x000000, 0xFFEEC2, 0x000000, 0x3F5D38}},
    {"Office2003Silver",    {0xE0DFE3, 0x000000, 0xF8F8F9, 0x000000, 0xFFEEC2, 0x000000, 0x4B4B6F}},
    {"Office2007Luna",      {0xBFDBFF, 0x15428B, 0xFAFAFA, 0x000000, 0xFFE7A2, 0x000000, 0xFFBD69}},
    {"Office2007Obsidian",  {0x535353, 0xFFFFFF, 0xFAFAFA, 0x000000, 0xFFE7A2, 0x000000, 0xFFBD69}},
    {"Office2007Silver",    {0xD0D4DD, 0x000000, 0xFAFAFA, 0x000000, 0xFFE7A2, 0x000000, 0xFFBD69}},
    {"Office2010Black",     {0x3B3B3B, 0xFFFFFF, 0xF5F5F5, 0x000000, 0xFCE4A0, 0x000000, 0xF2C867}},
    {"Office2010Blue",      {0xCFDDEE, 0x1E395B, 0xFAFAFA, 0x000000, 0xFCE4A0, 0x000000, 0xF2C867}},
    {"Office2010Silver",    {0xE9EDF1, 0x000000, 0xFAFAFA, 0x000000, 0xFCE4A0, 0x000000, 0xF2C867}},
    {"Office2013Gray",      {0xDEDEDE, 0x262626, 0xFFFFFF, 0x262626, 0xC5C5C5, 0x262626, 0xABABAB}},
    {"Office2013LightGray", {0xF3F3F3, 0x262626, 0xFFFFFF, 0x262626, 0xDADADA, 0x262626, 0xC6C6C6}},
    {"Office2013White",     {0xFFFFFF, 0x262626, 0xFFFFFF, 0x262626, 0xD5E1F2, 0x262626, 0xA3BDE3}},
    {"Office2016Black",     {0x262626, 0xF0F0F0, 0x363636, 0xF0F0F0, 0x505050, 0xFFFFFF, 0x444444}},
    {"Office2016Gray",      {0x666666, 0xFFFFFF, 0xE6E6E6, 0x262626, 0xC5C5C5, 0x000000, 0x9A9A9A}},
    {"Office2016White",     {0xFFFFFF, 0x262626, 0xFFFFFF, 0x262626, 0xC5C5C5, 0x000000, 0xD4D4D4}},
    {"OfficeXP",            {0xD4D0C8, 0x000000, 0xF9F8F7, 0x000000, 0xB6BDD2, 0x000000, 0x0A246A}},
    {"Terminal",            {0x000000, 0x00E000, 0x000000, 0x00E000, 0x005000, 0x80FF80, 0x00A000}},
    {"WindowsVista",        {0xF0F0F0, 0x000000, 0xF0F0F0, 0x000000, 0xD9EBF9, 0x000000, 0xA8D8EB}},
    {"WhidbeyStyle",        {0xF5F4EF, 0x000000, 0xFCFCF9, 0x000000, 0xC1D2EE, 0x000000, 0x316AC5}},
    {"Windows10",           {0xFFFFFF, 0x000000, 0xF2F2F2, 0x000000, 0xCCE8FF, 0x000000, 0x99D1FF}},
    {"Windows7",            {0xF0F0F0, 0x000000, 0xF0F0F0, 0x000000, 0xE5F3FB, 0x000000, 0x7DA2CE}},
    {"Windows8",            {0xF5F6F7, 0x000000, 0xF0F0F0, 0x000000, 0xD5E7F8, 0x000000, 0x7AB1E8}},
    {"WindowsXP",           {0xECE9D8, 0x000000, 0xFFFFFF, 0x000000, 0x316AC5, 0xFFFFFF, 0x316AC5}},
};
// clang-format on

QStringList Names(std::initializer_list<const char*> List)
{
    QStringList r;
    for (const char* s : List)
        r.append(QString::fromLatin1(s));
    return r;
}

QString BarSheetPart(const BarLookRecord& L)
{
    // Later rules win over earlier ones that match as closely, so hover, pressed and disabled come
    // after the plain button rules. %6 and %7 are mixed from bar and text: for "Office2013White",
    // 12 percent of 0x262626 in white gives #e5e5e5, and 45 percent, for disabled buttons, gives
    // #9d9d9d.
    return QStringLiteral("QToolBar { background: %1; color: %2; border: 1px solid %3; spacing: 1px; }\n"
                          "QToolBar::separator { background: %3; width: 1px; height: 1px; margin: 3px; }\n"
                          "QToolBar QToolButton { color: %2; background: transparent; border: 1px solid transparent;"
                          " border-radius: 2px; padding: 2px; }\n"
                          "QToolBar QToolButton[autoRaise=\"false\"] { background: %6; border: 1px solid %3; }\n"
                          "QToolBar QToolButton:hover, QToolBar QToolButton:checked { background: %4; color: %5;"
                          " border: 1px solid %3; }\n"
                          "QToolBar QToolButton:pressed { background: %3; color: %5; }\n"
                          "QToolBar QToolButton:disabled { color: %7; }\n")
        .arg(Css(L.Bar), Css(L.BarText), Css(L.Border), Css(L.Hover), Css(L.HoverText),
             Css(Mix(L.Bar, L.BarText, 12)), Css(Mix(L.Bar, L.BarText, 45)));
}

} // namespace

const QList<WindowStyleRow>& WindowStyleTable()
{
    // Built once, on the first call, and constant from then on, so the row pointers that the find
    // functions hand out stay valid while the program runs.
    static const QList<WindowStyleRow> table = [] {
        QList<WindowStyleRow> t;
        for (const Row& r : kRows) {
            WindowStyleRow w;
            w.Name = QString::fromLatin1(r.Name);
            w.MenuStyle = r.Menu;
            w.ToolBarStyle = r.ToolBar;
            w.SilverTMSText = r.SilverTMS;
            w.SilverListText = r.SilverList;
            w.SelectColor = Rgb(r.R, r.G, r.B);
            w.WindowColor = r.Window;
            w.BaseColor = r.Base;
            t.append(w);
        }
        return t;
    }();
    return table;
}

QStringList WindowStyleNames()
{
    QStringList names;
    for (const WindowStyleRow& r : WindowStyleTable())
        names.append(r.Name);
    return names;
}

// Case matters here: "sky" finds nothing. The result points into the static table, so it is not
// the caller's to delete, and it is null for an unknown name.
const WindowStyleRow* FindWindowStyle(const QString& Name)
{
    for (const WindowStyleRow& r : WindowStyleTable())
        if (r.Name == Name)
            return &r;
    return nullptr;
}

// The same search without regard to case, so "sky" finds the row "Sky".
const WindowStyleRow* FindWindowStyleLook(const QString& Name)
{
    for (const WindowStyleRow& r : WindowStyleTable())
        if (r.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

const QStringList& MenuStyleNames()
{
    // The numbers in kRows and in AdvMenuStyleIndex count from "Custom" at 0. Inserting or moving
    // a name shifts the numbers behind it, and ToolButtonsFlat compares such a number too.
    static const QStringList names = Names(
        {"Custom", "Office2003Blue", "Office2003Olive", "Office2003Silver", "Office2007Luna", "Office2007Obsidian",
         "Office2007Silver", "Office2010Black", "Office2010Blue", "Office2010Silver", "Office2013Gray",
         "Office2013LightGray", "Office2013White", "Office2016Black", "Office2016Gray", "Office2016White",
         "OfficeXP", "Terminal", "WindowsVista", "WhidbeyStyle", "Windows10", "Windows7", "Windows8"});
    return names;
}

const QStringList& ToolBarStyleNames()
{
    // This is not the menu list with extras at the end: "Office2003Classic" stands at 2 and moves
    // the names after it, and "WindowsVista" is 23 here but 18 there. A number from one list must
    // not be used with the other.
    static const QStringList names = Names(
        {"Custom", "Office2003Blue", "Office2003Classic", "Office2003Olive", "Office2003Silver", "Office2007Luna",
         "Office2007Obsidian", "Office2007Silver", "Office2010Black", "Office2010Blue", "Office2010Silver",
         "Office2013Gray", "Office2013LightGray", "Office2013White", "Office2016Black", "Office2016Gray",
         "Office2016White", "OfficeXP", "Terminal", "WhidbeyStyle", "Windows10", "Windows7", "Windows8",
         "WindowsVista", "WindowsXP"});
    return names;
}

QString MenuStyleName(int Index)
{
    return MenuStyleNames().value(Index);
}

QString ToolBarStyleName(int Index)
{
    return ToolBarStyleNames().value(Index);
}

quint32 GetSelectColor(const QString& Name)
{
    const WindowStyleRow* r = FindWindowStyle(Name);
    return r ? r->SelectColor : kDefaultSelectColor;
}

bool ToolButtonsFlat(int MenuStyleIndex, int ToolBarStyleIndex)
{
    return MenuStyleIndex != kOffice2016BlackMenuStyle && ToolBarStyleIndex != kOffice2016BlackToolBarStyle;
}

// An unknown name leaves the menu and toolbar numbers as they are but still sets both font colors
// to black. S.WindowStyle is not written here.
WindowStyleChange SetWindowStyleSettings(ProgramSettings& S, const QString& Name, bool SyncMenuToolbar)
{
    WindowStyleChange c;
    quint32 text = kBlackColor;
    if (const WindowStyleRow* r = FindWindowStyle(Name)) {
        // Without SyncMenuToolbar the menu and toolbar looks in S stay as they were; with it,
        // "Tablet Dark" sets 13 and 14.
        if (SyncMenuToolbar) {
            S.AdvMenuStyleIndex = r->MenuStyle;
            S.AdvToolBarStyleIndex = r->ToolBarStyle;
            c.MenuStylesSet = true;
        }
        c.TMSText = r->SilverTMSText ? MSTextKind::Silver : MSTextKind::WindowText;
        if (r->SilverListText)
            text = kSilverColor;
    }
    c.ListTextColor = text;
    // Grey levels read the same as color numbers (0x00BBGGRR).
    S.ViewFont.Color = int(text);
    S.EditFont.Color = int(text);
    // Taken from S after the numbers above were set, so that it answers for the new looks.
    c.ToolButtonsFlat = ToolButtonsFlat(S.AdvMenuStyleIndex, S.AdvToolBarStyleIndex);
    return c;
}

bool StartupWindowStyle(ProgramSettings& S)
{
    // A style already stored is kept; true tells the caller that the default was filled in.
    if (!S.WindowStyle.isEmpty())
        return false;
    S.WindowStyle = kDefaultWindowStyle;
    return true;
}

StylePaletteColors StylePalette(const WindowStyleRow& Row)
{
    StylePaletteColors p{};
    // Window and base are judged apart, since a style may join a dark window to a light base:
    // "Obsidian" has 0x2E3033 and 0xFAFAFA, so its WindowText is light while its Text is black.
    const bool darkWindow = Brightness(Row.WindowColor) < 128;
    const bool darkBase = Brightness(Row.BaseColor) < 128;
    p.DarkWindow = darkWindow;
    p.Window = Row.WindowColor;
    p.WindowText = darkWindow ? 0xE6E6E6 : 0x000000;
    p.Base = Row.BaseColor;
    p.AlternateBase = Mix(Row.BaseColor, darkBase ? 0xFFFFFF : 0x000000, 4);
    p.Text = darkBase ? 0xE6E6E6 : 0x000000;
    // Moves away from the window color so that buttons stand out: 0x3C3C3C goes 10 percent toward
    // white, to 0x505050, and 0xF6F6F6 goes 3 percent toward black, to 0xEFEFEF. Light, Mid and
    // Dark below are mixed from it, so it has to be set first.
    p.Button = Mix(Row.WindowColor, darkWindow ? 0xFFFFFF : 0x000000, darkWindow ? 10 : 3);
    p.ButtonText = p.WindowText;
    p.Highlight = Row.SelectColor;
    // The switch lies at 140, not at 128 as for window and base, so a selection color of
    // brightness 128 to 139 still gets white text.
    p.HighlightedText = Brightness(Row.SelectColor) >= 140 ? 0x000000 : 0xFFFFFF;
    p.ToolTipBase = darkWindow ? 0x3C3C3C : 0xFFFFE1;
    p.ToolTipText = darkWindow ? 0xE6E6E6 : 0x000000;
    p.Light = Mix(p.Button, 0xFFFFFF, darkWindow ? 20 : 60);
    // On a dark window Mid goes lighter than the button while Dark goes darker; on a light one
    // both go darker, by 20 and 35 percent.
    p.Mid = Mix(p.Button, darkWindow ? 0xFFFFFF : 0x000000, 20);
    p.Dark = Mix(p.Button, 0x000000, darkWindow ? 45 : 35);
    p.DisabledText = Mix(p.WindowText, p.Window, 55);
    // One link color serves both window and base, so the light blue is taken as soon as either is
    // dark.
    p.Link = darkWindow || darkBase ? 0x6CB4FF : 0x0050C8;
    p.PlaceholderText = Mix(p.Text, p.Base, 50);
    return p;
}

std::optional<BarLookRecord> BarLook(const QString& StyleName)
{
    for (const Look& l : kLooks)
        if (StyleName == QLatin1String(l.Name))
            return l.Colors;
    return std::nullopt;
}

// There are three outcomes: nullopt for a number outside the list, an empty sheet for a style
// without colors (0, "Custom"), and otherwise the full rules. Callers can tell a bad number from a
// style that sets nothing.
std::optional<QString> MenuStyleSheet(int MenuStyleIndex)
{
    if (MenuStyleIndex < 0 || MenuStyleIndex >= MenuStyleNames().size())
        return std::nullopt;
    const std::optional<BarLookRecord> look = BarLook(MenuStyleName(MenuStyleIndex));
    if (!look)
        return QString();
    const BarLookRecord& L = *look;
    // The nine texts go in with one arg call, by place number. %8 and %9 are both disabled text,
    // but %8 is mixed from the bar pair and %9 from the menu pair, because the two stand on
    // different backgrounds.
    return QStringLiteral("QMenuBar { background: %1; color: %2; }\n"
                          "QMenuBar::item { background: transparent; padding: 3px 6px; }\n"
                          "QMenuBar::item:selected, QMenuBar::item:pressed { background: %5; color: %6;"
                          " border: 1px solid %7; }\n"
                          "QMenuBar::item:disabled { color: %8; }\n"
                          "QMenu { background: %3; color: %4; border: 1px solid %7; }\n"
                          "QMenu::item { padding: 3px 24px 3px 22px; border: 1px solid transparent; }\n"
                          "QMenu::item:selected { background: %5; color: %6; border: 1px solid %7; }\n"
                          "QMenu::item:disabled { color: %9; }\n"
                          "QMenu::separator { height: 1px; background: %7; margin: 3px 6px; }\n")
        .arg(Css(L.Bar), Css(L.BarText), Css(L.Menu), Css(L.MenuText), Css(L.Hover), Css(L.HoverText),
             Css(L.Border), Css(Mix(L.Bar, L.BarText, 45)), Css(Mix(L.Menu, L.MenuText, 45)));
}

// Same outcomes as MenuStyleSheet, but counted in the toolbar list: 18 is "Terminal" here and
// "WindowsVista" there.
std::optional<QString> ToolBarStyleSheet(int ToolBarStyleIndex)
{
    if (ToolBarStyleIndex < 0 || ToolBarStyleIndex >= ToolBarStyleNames().size())
        return std::nullopt;
    const std::optional<BarLookRecord> look = BarLook(ToolBarStyleName(ToolBarStyleIndex));
    if (!look)
        return QString();
    return BarSheetPart(*look);
}
