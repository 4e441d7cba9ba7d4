// The program's look as data: the 40 window styles by name with what
// choosing one does to the menu and toolbar styles and the text colors,
// the colors each style is drawn in, the menu-style and toolbar-style
// lists, and the style sheets of the menu and toolbar looks. The window
// turns these into a palette and a style sheet; nothing here needs a widget.
// Color numbers here are 0xRRGGBB unless said otherwise.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct ProgramSettings;

// The style of a first run, and the system's own look.
inline const QString kDefaultWindowStyle = QStringLiteral("Charcoal Dark Slate");
inline const QString kSystemWindowStyle = QStringLiteral("Windows");

// Text colors the style rows name.
inline constexpr quint32 kSilverColor = 0xC0C0C0;
inline constexpr quint32 kBlackColor = 0x000000;
// The selection color of a name outside the table.
inline constexpr quint32 kDefaultSelectColor = 0xB6CAEA; // 182, 202, 234

// Menu and toolbar style indexes of the Office 2016 Black look.
inline constexpr int kOffice2016BlackMenuStyle = 13;
inline constexpr int kOffice2016BlackToolBarStyle = 14;

struct WindowStyleRow {
    QString Name;
    int MenuStyle = 20;         // the menu and toolbar styles a synchronised choice sets
    int ToolBarStyle = 20;
    bool SilverTMSText = false;  // tag-editor controls: silver, else the system's window text
    bool SilverListText = false; // entry list and text editor: silver, else black
    quint32 SelectColor = kDefaultSelectColor;
    // How this program draws the style: the window's own surfaces and the
    // background of lists and edit fields. The system's look ("Windows")
    // has none (the platform's palette is kept).
    quint32 WindowColor = 0;
    quint32 BaseColor = 0;
};

// The 40 styles in the order the options dialog lists them.
const QList<WindowStyleRow>& WindowStyleTable();
QStringList WindowStyleNames();
// The row of Name, compared exactly (letter case and blanks included);
// nullptr for any other name.
const WindowStyleRow* FindWindowStyle(const QString& Name);
// The look the style manager loads for Name: found regardless of letter
// case; nullptr when it holds no such style.
const WindowStyleRow* FindWindowStyleLook(const QString& Name);

// The menu-style list (23 names) and the toolbar-style list (25 names), in
// the options dialog's order; an index means a style only in its own list.
const QStringList& MenuStyleNames();
const QStringList& ToolBarStyleNames();
// The name at Index, empty outside the list.
QString MenuStyleName(int Index);
QString ToolBarStyleName(int Index);

// The selection color that suits the style Name (the table's, or
// 182, 202, 234 for a name outside it).
quint32 GetSelectColor(const QString& Name);

// Toolbar buttons are drawn flat except under the Office 2016 Black menu or
// toolbar look.
bool ToolButtonsFlat(int MenuStyleIndex, int ToolBarStyleIndex);

// What choosing a window style changes besides the style itself.
enum class MSTextKind { Unchanged, WindowText, Silver };
struct WindowStyleChange {
    quint32 ListTextColor = kBlackColor; // entry list and text editor
    MSTextKind TMSText = MSTextKind::Unchanged;
    bool ToolButtonsFlat = true;
    bool MenuStylesSet = false; // the synchronised pair was taken
};
// The settings side of applying the style Name: with SyncMenuToolbar the
// menu and toolbar style indexes take the style's pair; the list and editor
// font colors become black, or silver for the styles marked so. A name
// outside the table changes no index and leaves the tag-editor color.
// Settings.WindowStyle itself is the caller's (the options dialog stores
// the chosen name before applying it).
WindowStyleChange SetWindowStyleSettings(ProgramSettings& S, const QString& Name, bool SyncMenuToolbar);

// Start-up: the stored style, or on a first run "Charcoal Dark Slate"
// stored in Settings.WindowStyle and applied with synchronising. Returns
// whether to synchronise the menu and toolbar styles.
bool StartupWindowStyle(ProgramSettings& S);

// The colors of one palette, derived from a style row (0xRRGGBB each).
struct StylePaletteColors {
    quint32 Window, WindowText, Base, AlternateBase, Text, Button, ButtonText, Highlight, HighlightedText,
        ToolTipBase, ToolTipText, Light, Mid, Dark, DisabledText, Link, PlaceholderText;
    bool DarkWindow;
};
StylePaletteColors StylePalette(const WindowStyleRow& Row);

// The colors of a menu or toolbar look.
struct BarLookRecord {
    quint32 Bar;       // menu bar and toolbar background
    quint32 BarText;
    quint32 Menu;      // drop-down menu background
    quint32 MenuText;
    quint32 Hover;     // item under the mouse, pressed button
    quint32 HoverText;
    quint32 Border;
};
// The look of a menu or toolbar styler style by its name; none for "Custom"
// (the window style's own colors) and for unknown names.
std::optional<BarLookRecord> BarLook(const QString& StyleName);
// The style sheet of the menu look at Index (menu bar and drop-down menus)
// and of the toolbar look at Index (toolbars, their buttons; buttons that
// are not flat are drawn raised). Empty for "Custom"; nullopt outside the
// list (the look then stays as it is).
std::optional<QString> MenuStyleSheet(int MenuStyleIndex);
std::optional<QString> ToolBarStyleSheet(int ToolBarStyleIndex);
