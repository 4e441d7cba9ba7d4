/*
 * Puts a named window style on the whole application and fits the main window's parts to it.
 * SetWindowStyle runs the chain: applyStyleLook sets the Qt style and palette, the settings are
 * updated, then the list, editor, menus, toolbars and dialog grid get colors read from the new
 * palette and those settings. The order matters, since the later steps read what the earlier ones
 * left. The look in force before the first change is kept and put back on destruction. Widgets are
 * looked up under the form, mostly by object name, and absent ones are skipped.
 */
#include "ui/shell/WindowLook.h"

#include "ui/common/SettingLook.h"

#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/Settings.h"
#include "shell/WindowStyles.h"
#include "ui/shell/EntryEditorPane.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/MainToolBars.h"

#include <QApplication>
#include <QGroupBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTableWidget>
#include <QToolBar>

namespace {

// Takes 0xRRGGBB and makes it opaque: 0x336699 becomes 0xFF336699, with red 0x33, green 0x66 and
// blue 0x99.
QColor C(quint32 Rgb)
{
    return QColor::fromRgb(QRgb(Rgb | 0xFF000000u));
}

// Fills all three color groups from one row. The disabled group differs only in its text colors
// and in its highlight, which takes the Mid color so that a selection looks muted.
QPalette PaletteOf(const WindowStyleRow& Row)
{
    const StylePaletteColors s = StylePalette(Row);
    QPalette p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = g == QPalette::Disabled;
        p.setColor(g, QPalette::Window, C(s.Window));
        p.setColor(g, QPalette::WindowText, C(off ? s.DisabledText : s.WindowText));
        p.setColor(g, QPalette::Base, C(s.Base));
        p.setColor(g, QPalette::AlternateBase, C(s.AlternateBase));
        p.setColor(g, QPalette::Text, C(off ? s.PlaceholderText : s.Text));
        p.setColor(g, QPalette::Button, C(s.Button));
        p.setColor(g, QPalette::ButtonText, C(off ? s.DisabledText : s.ButtonText));
        p.setColor(g, QPalette::BrightText, Qt::red);
        p.setColor(g, QPalette::Highlight, off ? C(s.Mid) : C(s.Highlight));
        p.setColor(g, QPalette::HighlightedText, C(s.HighlightedText));
        p.setColor(g, QPalette::ToolTipBase, C(s.ToolTipBase));
        p.setColor(g, QPalette::ToolTipText, C(s.ToolTipText));
        p.setColor(g, QPalette::Light, C(s.Light));
        p.setColor(g, QPalette::Midlight, C(s.Light).darker(105));
        p.setColor(g, QPalette::Mid, C(s.Mid));
        p.setColor(g, QPalette::Dark, C(s.Dark));
        p.setColor(g, QPalette::Shadow, Qt::black);
        p.setColor(g, QPalette::Link, C(s.Link));
        p.setColor(g, QPalette::LinkVisited, C(s.Link).darker(120));
        p.setColor(g, QPalette::PlaceholderText, C(s.PlaceholderText));
    }
    return p;
}

// Leaves a style already in use alone, as setting it again would restyle every widget for nothing.
// create() gives null for a name it does not know, and the current style then stays. The
// application owns the style it is given.
void SetStyleByName(const QString& Name)
{
    if (QApplication::style() && QApplication::style()->name().compare(Name, Qt::CaseInsensitive) == 0)
        return;
    if (QStyle* style = QStyleFactory::create(Name))
        QApplication::setStyle(style);
}

} // namespace

WindowLook::WindowLook(QMainWindow* Form, Editor& Ed, MainToolBars& ToolBars)
    : QObject(Form)
    , form_(Form)
    , ed_(Ed)
    , toolBars_(ToolBars)
{
    TMSTextColor = QApplication::palette().color(QPalette::WindowText);
}

// Without saved_ no style was ever applied here, and there is nothing to put back.
WindowLook::~WindowLook()
{
    if (!saved_)
        return;
    SetStyleByName(savedStyleName_);
    QApplication::setPalette(savedPalette_);
}

// Menus and toolbars are styled from the stored indexes first; SetWindowStyle then reads the
// indexes again after its settings update, so that its result is the one that stays.
void WindowLook::ApplyStartupStyle()
{
    ProgramSettings& s = ed_.Settings;
    SetOfficeStyle(s.AdvMenuStyleIndex, s.AdvToolBarStyleIndex);
    toolBars_.SetToolButtonFlat(ToolButtonsFlat(s.AdvMenuStyleIndex, s.AdvToolBarStyleIndex));
    const bool sync = StartupWindowStyle(s);
    SetWindowStyle(s.WindowStyle, sync);
    RefreshToolbar();
}

void WindowLook::SetWindowStyle(const QString& Name, bool SyncMenuToolbar)
{
    if (ed_.Host().PlayerWindowOpen())
        ed_.Host().PlayExecute();
    // Has to come before the colors below: WindowText, and Base in ApplyListAndEditorColors, are
    // read from the application palette set here.
    applyStyleLook(Name);
    ProgramSettings& s = ed_.Settings;
    const WindowStyleChange change = SetWindowStyleSettings(s, Name, SyncMenuToolbar);
    // A kind other than these two leaves TMSTextColor as it was.
    if (change.TMSText == MSTextKind::Silver)
        TMSTextColor = QColor(192, 192, 192);
    else if (change.TMSText == MSTextKind::WindowText)
        TMSTextColor = QApplication::palette().color(QPalette::WindowText);
    ApplyListAndEditorColors();
    toolBars_.SetToolButtonFlat(change.ToolButtonsFlat);
    SetOfficeStyle(s.AdvMenuStyleIndex, s.AdvToolBarStyleIndex);
    // The grid's color was taken from its box under the old style.
    RefreshToolbar();
}

void WindowLook::applyStyleLook(const QString& Name)
{
    const WindowStyleRow* row = FindWindowStyleLook(Name);
    // An unknown name is reported and changes neither the style, the palette nor applied_.
    if (!row) {
        MsgBox(form_, QStringLiteral("错误"), MB_ICONERROR,
               QStringLiteral("找不到窗口风格 \"") + Name + QStringLiteral("\"。"), IDOK);
        return;
    }
    // Saved once, before the first change. Saving on each call would take Fusion and a row's
    // palette for the system's look from the second call on.
    if (!saved_) {
        saved_ = true;
        savedStyleName_ = QApplication::style()->name();
        // Where no palette was set explicitly, an empty one is kept: setting that later lets the
        // platform's own colors through again, where a copy would freeze today's.
        savedPalette_ = QCoreApplication::testAttribute(Qt::AA_SetPalette) ? QApplication::palette() : QPalette();
    }
    if (row->Name == kSystemWindowStyle) {
        // The system's own look: the platform's style and palette.
        SetStyleByName(savedStyleName_);
        QApplication::setPalette(savedPalette_);
    } else {
        // Fusion draws its controls from the palette, so the row's colors show in full; native
        // styles may ignore many of them.
        SetStyleByName(QStringLiteral("Fusion"));
        QApplication::setPalette(PaletteOf(*row));
    }
    applied_ = row->Name;
}

void WindowLook::SetOfficeStyle(int MenuStyleIndex, int ToolBarStyleIndex)
{
    bool changed = false;
    // An index without a sheet keeps the one stored before. If only the toolbar index gives a new
    // sheet, menuSheet_ stays and both are set again; if neither differs, no widget is touched.
    if (const std::optional<QString> sheet = MenuStyleSheet(MenuStyleIndex)) {
        changed = changed || *sheet != menuSheet_;
        menuSheet_ = *sheet;
    }
    if (const std::optional<QString> sheet = ToolBarStyleSheet(ToolBarStyleIndex)) {
        changed = changed || *sheet != toolBarSheet_;
        toolBarSheet_ = *sheet;
    }
    if (changed)
        applyStyleSheet();
}

// Reaches the menus and bars that exist under the form at this moment, at any depth.
void WindowLook::applyStyleSheet()
{
    // On the menus and toolbars themselves: a sheet for the whole program
    // would take over the palettes of every other widget.
    for (QMenu* menu : form_->findChildren<QMenu*>())
        menu->setStyleSheet(menuSheet_);
    for (QMenuBar* bar : form_->findChildren<QMenuBar*>())
        bar->setStyleSheet(menuSheet_);
    for (QToolBar* bar : form_->findChildren<QToolBar*>())
        bar->setStyleSheet(toolBarSheet_);
}

QColor WindowLook::GetSelectColor() const
{
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no argument.
    return C(::GetSelectColor(ed_.Settings.WindowStyle));
}

void WindowLook::RefreshToolbar()
{
    auto* box = form_->findChild<QGroupBox*>(QStringLiteral("DialogGroupBox"));
    auto* grid = form_->findChild<QTableWidget*>(QStringLiteral("DialogStringGrid"));
    if (!box || !grid)
        return;
    // The box's own color when it has one, else the style's (the box may
    // not have taken a palette just applied yet).
    const QColor back = box->palette().isBrushSet(QPalette::Active, QPalette::Window)
                            ? box->palette().color(QPalette::Window)
                            : QApplication::palette(box).color(QPalette::Window);
    // Starts from the grid's own palette, so that roles other than Base and Window keep their
    // colors.
    QPalette p = grid->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Window, back);
    SetPanePalette(grid, p);
}

void WindowLook::ApplyListAndEditorColors()
{
    const ProgramSettings& s = ed_.Settings;
    // Taken from the application and not from the pane, whose own Base still holds what an earlier
    // call put there.
    const QColor base = QApplication::palette().color(QPalette::Base);
    struct Pane {
        const char* Name;
        int Color;
        int Back;
    };
    for (const Pane& pane : {Pane{"SubTitleBrowListBox", s.ViewFont.Color, s.ViewBackColor},
                             Pane{"SubTitleRichEdit", s.EditFont.Color, s.EditBackColor}}) {
        // The panes are found by object name; after a rename the pane would silently keep its old
        // colors.
        auto* w = form_->findChild<QWidget*>(QLatin1String(pane.Name));
        if (!w)
            continue;
        QPalette p = w->palette();
        p.setColor(QPalette::Text, SettingColor(pane.Color, p.color(QPalette::Text)));
        p.setColor(QPalette::Base, SettingColor(pane.Back, base));
        SetPanePalette(w, p);
    }
    // The list's grid lines, code color and row spacing, and the editor's
    // code color, as the settings hold them.
    if (auto* list = form_->findChild<EntryListView*>()) {
        // Changes a copy of the current options, so that those not named here survive SetOptions.
        EntryListOptions o = list->Options();
        o.TabLineColor = SettingColor(s.TabLineColor, Qt::gray).rgb() & 0xFFFFFF;
        // rgb() carries alpha in its top byte and the mask drops it: red, 0xFFFF0000, is stored as
        // 0xFF0000.
        o.ViewScriptColor = SettingColor(s.ViewScriptColor, Qt::red).rgb() & 0xFFFFFF;
        o.LineOffset = s.SubTitleBrowListLineOffset;
        list->SetOptions(o);
    }
    if (auto* pane = form_->findChild<EntryEditorPane*>()) {
        const QColor code = SettingColor(s.EditScriptColor, Qt::red);
        // The editor's text is formatted again only when the code color really changed.
        if (code != pane->EditScriptColor()) {
            pane->SetEditScriptColor(code);
            pane->FormatEditorCmd(0, 0);
        }
    }
}

#include "moc_WindowLook.cpp"
