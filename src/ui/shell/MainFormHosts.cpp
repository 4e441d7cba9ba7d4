// What the commands and the ui areas ask of the main window (its host
// interfaces): the shell's dialogs, the window's own state, the time
// dialogs, its panes and the film's play tab.
#include "ui/shell/MainForm.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/RecentFiles.h"
#include "shell/ProgramSession.h"
#include "shell/ShortCutSets.h"
#include "ui/common/SettingLook.h"
#include "ui/common/WindowFocus.h"
#include "ui/file/LrcIDtagsForm.h"
#include "ui/player/PlayTab.h"
#include "ui/shell/AboutBox.h"
#include "ui/shell/EntryEditorPane.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/EntryTextEdit.h"
#include "ui/shell/HelpWindow.h"
#include "ui/shell/MainStatusBar.h"
#include "ui/shell/OptionsCommand.h"
#include "ui/time/AddTimeForm.h"
#include "ui/time/InputTimeForm.h"
#include "ui/time/SetDelayForm.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

// ---- the shell's dialogs ----------------------------------------------------

EntryEditorHost& TMainForm::EntryEditor()
{
    // Dereferenced without a test although editorPane_ starts out null, so this may be called only
    // once the pane has been created.
    return *editorPane_;
}

void TMainForm::ShowOptionsDialog()
{
    Action_OptionExecute(*this);
}

bool TMainForm::PickFont(FontSetting& Font, const QString& Title)
{
    return ChooseFontSetting(this, Font, InterfaceText(Title));
}

bool TMainForm::PickColor(int& Color, const QString& Title)
{
    const QColor system = palette().color(QPalette::Base);
    const QColor chosen = QColorDialog::getColor(SettingColor(Color, system), this, InterfaceText(Title));
    // QColorDialog returns an invalid color when the user cancels. Leaving before the assignment
    // keeps the caller's Color as it was.
    if (!chosen.isValid())
        return false;
    Color = ColorSetting(chosen);
    return true;
}

bool TMainForm::EditLrcIDtags(LrcIDtagsFields& Fields)
{
    return TLrcIDtagsForm::Execute(this, Fields);
}

void TMainForm::ShowAbout()
{
    TAbouTForm::Execute(this, editor().Paths.MPlayerCommand);
}

// ---- the window -------------------------------------------------------------

ProgressDisplay* TMainForm::Progress()
{
    return statusBar_;
}

bool TMainForm::VideoAdvMenuEnabled() const
{
    return session_->VideoMenuEnabled;
}

void TMainForm::NewSrtDocument()
{
    editor().Actions.Execute(ActionId::Action_NewSrt);
}

// The leading :: is needed: inside the class the plain name finds this member, which takes no
// argument, and the call would not compile.
void TMainForm::InsertOpenFileItem()
{
    ::InsertOpenFileItem(editor());
}

void TMainForm::CloseMainWindow()
{
    // The close is queued to the event loop, so the command that asked for it returns before
    // closeEvent runs. With the window as context object, the call is dropped if the window is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { close(); });
}

bool TMainForm::ToolWindowExists(quintptr Handle) const
{
    // The handle is the widget's address as a number, not a native window id. toolWindow_ is a
    // QPointer and turns null when the widget is deleted, so the answer is then false for every
    // handle, 0 included.
    return toolWindow_ && quintptr(toolWindow_.data()) == Handle;
}

void TMainForm::FlashToolWindow(quintptr Handle)
{
    if (ToolWindowExists(Handle))
        FlashWindowAndFocus(toolWindow_);
}

void TMainForm::OpenHelpFile(const QString& FileName)
{
    // With HelpInBrowser off the test stops at once and the desktop is not asked at all; with it
    // on, a false result from openUrl falls through to the help window.
    if (parts_.HelpInBrowser && QDesktopServices::openUrl(QUrl::fromLocalFile(FileName)))
        return;
    // No browser could be started: the pages in a window of our own.
    if (!helpWindow_)
        helpWindow_ = new HelpWindow(this);
    // One help window serves repeated calls. If it has been deleted, the QPointer is null and the
    // next call makes a new one.
    helpWindow_->ShowPage(FileName);
}

bool TMainForm::OtherPageShown() const
{
    // Anything but the first page counts, including the -1 that a tab widget without pages
    // reports.
    return PageControl->currentIndex() != 0;
}

// ---- the time dialogs -------------------------------------------------------

bool TMainForm::AddTimeDialog(AddTimeQuery& Query)
{
    // The time fields take the playing position with the start-time key.
    const QKeySequence stampKey(TextToShortCut(ShowTimeShortCut(editor().Actions)));
    return TAddTimeForm::Execute(this, Query, stampKey, &editor());
}

bool TMainForm::InputTimeDialog(TwoTimeQuery& Query)
{
    // The key is looked up in the action table at each call and not kept, so the dialog gets the
    // shortcut in force when it opens.
    const QKeySequence stampKey(TextToShortCut(ShowTimeShortCut(editor().Actions)));
    return TInputTimeForm::Execute(this, &editor(), Query, stampKey);
}

bool TMainForm::SetDelayDialog(SetDelayQuery& Query)
{
    return TSetDelayForm::Execute(this, Query);
}

// ---- the panes --------------------------------------------------------------

bool TMainForm::EntryListFocused() const
{
    // True only while the list itself holds the keyboard focus; an editor opened inside it, or
    // another active window, makes this false.
    return SubTitleBrowListBox && SubTitleBrowListBox->hasFocus();
}

void TMainForm::FocusEntryList()
{
    if (SubTitleBrowListBox)
        SubTitleBrowListBox->setFocus();
}

QAbstractItemView* TMainForm::EntryList() const
{
    return SubTitleBrowListBox;
}

QTextEdit* TMainForm::EntryTextEditor() const
{
    return SubTitleRichEdit;
}

QString TMainForm::SelectedEntryText() const
{
    if (!SubTitleRichEdit)
        return QString();
    // Start and Length index into EditorText(), so both calls must count characters, line breaks
    // included, in the same way. With the text "one two", Start 4 and Length 3 give "two"; Length
    // 0 gives an empty string.
    const TextSelection sel = SubTitleRichEdit->Selection();
    return SubTitleRichEdit->EditorText().mid(sel.Start, sel.Length);
}

// ---- the film ---------------------------------------------------------------

bool TMainForm::PlayerWindowOpen() const
{
    // parts_.Play is null until SetParts hands it over. Until then the film queries here answer
    // false and PlayExecute does nothing, so commands may call them early.
    return parts_.Play && parts_.Play->PlayerWindowOpen();
}

bool TMainForm::OpenPreviewVideo()
{
    // Without a player the preview opens the document's film, else the
    // preview video; the film opens later.
    return parts_.Play && parts_.Play->OpenMediaFile(QStringLiteral("PREVIEW"), false);
}

bool TMainForm::PlayerStarting() const
{
    return parts_.Play && parts_.Play->Starting();
}

bool TMainForm::PlayMediaFile(const QString& FileName)
{
    return parts_.Play && parts_.Play->PlayMediaFile(FileName, false);
}

void TMainForm::PlayExecute()
{
    if (parts_.Play)
        parts_.Play->OpenMediaFile(QString(), false);
}
