#include "ui/shell/OptionsCommand.h"

#include "core/MsgBox.h"
#include "player/PlayerVersion.h"
#include "editor/Editor.h"
#include "shell/OptionsModel.h"
#include "shell/Settings.h"
#include "shell/ShortCutSets.h"
#include "shell/WindowStyles.h"
#include "ui/time/TimeCheckGroupBox.h"
#include "ui/player/PreviewVideoWindow.h"
#include "ui/common/DialogFrame.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/MainToolBars.h"
#include "ui/shell/WindowLook.h"
#include "ui/shell/WindowPel.h"
#include "ui/shell/OptionsForm.h"
#include "ui/common/SettingLook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTextEdit>

namespace {

// The time fields stamp the playing position with the time commands' keys.
void SetStampKeys(TMainForm& Form)
{
    const ActionTable& actions = Form.editor().Actions;
    if (auto* panel = Form.findChild<TimeCheckGroupBox*>())
        panel->SetStampKeys(QKeySequence(TextToShortCut(ShowTimeShortCut(actions))),
                            QKeySequence(TextToShortCut(HideTimeShortCut(actions))));
}

// The window shows the values the dialog applied; WindowStyleChanged: a
// window style was chosen anew.
void ShowAppliedOptions(TMainForm& Form, bool WindowStyleChanged)
{
    Editor& ed = Form.editor();
    const ProgramSettings& s = ed.Settings;
    // The looks at once, not at the next start: the menu and toolbar styles
    // unless the window style sets them, then the window style.
    Form.toolBars().SetToolButtonFlat(ToolButtonsFlat(s.AdvMenuStyleIndex, s.AdvToolBarStyleIndex));
    if (!s.SyncMenuStyle)
        Form.look().SetOfficeStyle(s.AdvMenuStyleIndex, s.AdvToolBarStyleIndex);
    if (WindowStyleChanged)
        Form.look().SetWindowStyle(s.WindowStyle, s.SyncMenuStyle);
    if (auto* list = Form.findChild<QAbstractItemView*>(QStringLiteral("SubTitleBrowListBox"))) {
        ApplyFont(list, s.ViewFont, s.ViewBackColor);
        list->viewport()->update();
    }
    if (auto* grid = Form.findChild<QAbstractItemView*>(QStringLiteral("DialogStringGrid"))) {
        QPalette p = grid->palette();
        p.setColor(QPalette::Base, SettingColor(s.ViewBackColor, p.color(QPalette::Base)));
        SetPanePalette(grid, p);
    }
    if (auto* edit = Form.findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit"))) {
        ApplyFont(edit, s.EditFont, s.EditBackColor);
        edit->viewport()->update();
    }
    Form.look().ApplyListAndEditorColors();
    // The window's opacity goes through the fade's own routine, which also
    // decides whether the window fades with the mouse.
    WindowPel& pel = Form.pel();
    const int mainPel = LimitPel(s.MainFormPel);
    pel.SetWindowPel(&Form, mainPel);
    pel.SetFloatAdvToolbarsPel(mainPel);
    pel.FormMouseEnter();
    Form.dialogFrame().SubFormPel = LimitPel(s.SubFormPel);
    SetStampKeys(Form);
}

} // namespace

void Action_OptionExecute(TMainForm& Form)
{
    Editor& ed = Form.editor();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OptionsServices services;
    services.PickPreviewFile = [&Form](const QString& Current) {
        return PickPreviewFile(&Form, Form.editor().Settings.MediaFileExts, Current);
    };
    services.MakePreviewMovie = [&Form](const QString& FileName, const TPreViewVideo& V) {
        return MakePreviewVideo(Form.editor(), &Form, FileName, V);
    };
    TOptionsForm form(ed, services, &Form);
    form.SetPlayerVersion(QString(), QString());
    AskPlayerVersion(ed.Paths.MPlayerCommand, &form,
                     [&form](const PlayerVersion& V) { form.SetPlayerVersion(V.Version, V.ExtVersion); });
    QApplication::restoreOverrideCursor();
    form.exec();
}

void InstallOptionsCommand(TMainForm& Form)
{
    Editor& ed = Form.editor();
    QObject::connect(&ed, &Editor::OptionsApplied, &Form,
                     [&Form](bool WindowStyleChanged) { ShowAppliedOptions(Form, WindowStyleChanged); });
    SetStampKeys(Form);
}
