// The options dialog ("选项") without its widgets: which value of the main
// window each control edits, when a change is taken over (by Apply, at once
// or when the dialog closes), the pending-changes state of "应用(&A)", the
// rules of the window-style controls, the preview video, the association
// boxes, the reset of all settings and the three shortcut pages. The dialog
// window copies Values into its controls, writes what the user changes back
// into Values and reports it with Changed(); it reads the enabling states
// from here.
#pragma once

#include "shell/WindowStyles.h"
#include "player/PreviewVideo.h"

#include "script/ScriptHead.h"
#include "editor/Settings.h"
#include "shell/ShortCutPages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Editor;
class QObject;

// The pages in the order of the tree: the node text, its level (0 top, 1
// under the node before), and the page caption shown above the page.
struct OptionsTreeNode {
    QString Text;
    int Level = 0;
    QString Caption;
};
const QList<OptionsTreeNode>& OptionsTreeNodes();

// The lists of the style page are the window styles' (WindowStyles.h).
// The default encodings of new files: the name of the system's ANSI code
// page (in the interface language), "UTF-16 LE", "UTF-16 BE", "UTF-8 BOM",
// "UTF-8"; the index is the encoding code.
QStringList DefaultEncodeItems();
// "SRT", "SSA", "ASS", "LRC".
const QStringList& FileTypeItems();
// The five opacity buttons "20%" .. "100%": button i stands for (i + 1) × 51.
const QStringList& PelButtonTexts();
// The button of an opacity value: (value div 51) - 1, kept within 0..4.
int PelButton(int Pel);
// The preview video's lists: lengths "30" .. "480" (minutes; index + 1
// half hours), resolutions, frame rates; line spacings "0" .. "9". The
// script editor's resolution box and the frame-rate dialog offer the same
// resolutions and rates.
QStringList PreviewLengthItems();
const QStringList& PreviewPixelItems();
const QStringList& PreviewFpsItems();
// The resolution box follows the script head's rules (script/ScriptHead.h):
// at least kMinPlayResX by kMinPlayResY ("1280x720"; text without "x"
// fails), and typing accepts backspace, digits and one "x" after at least
// one character.
inline bool PreviewPixelValid(const QString& Text)
{
    int x = 0, y = 0;
    ReadResolutionText(Text, x, y);
    return ResolutionAllowed(x, y);
}
inline bool PreviewPixelKeyAccepted(const QString& Text, QChar Key)
{
    return ResolutionKeyAccepted(Text, Key);
}
// Text shown for the blank preview video instead of its path.
QString BlankPreviewText();

// The values of the controls of the first five pages; the model fills them
// from the editor when it opens.
struct OptionValues {
    // "文件操作设置"
    bool Associated[4] = {}; // *.srt, *.ssa, *.ass, *.lrc
    bool OpenCheckStyle{};
    bool OpenCheckAnnex{};
    bool SaveCheckStyle{};
    bool SaveCheckAnnex{};
    bool OldOpenDialogBox{};
    bool EquivalentStyle{};
    bool LrcBlankLine{};
    bool LrcMultiTags{};
    bool AutoChkUpdate{};
    int CheckUpdateDays{};
    bool EnableDefaultEncode{};
    int DefaultEncodeIndex{};
    int DefaultType{};
    int ReOpenIniCount{};
    int CheckCount{};
    // "窗口风格"
    int MenuStyleIndex{};
    int ToolBarStyleIndex{};
    bool ToolbarAsMenuStyle{};
    int MainPelButton{};
    int SubPelButton{};
    QString WindowStyle;
    bool SyncMenuStyle{};
    // "主窗口字体"
    FontSetting ViewFont;
    int ViewBackColor{};
    int TabLineColor{};
    int LineSpacing{};
    int ViewScriptColor{};
    FontSetting EditFont;
    int EditBackColor{};
    int EditScriptColor{};
    // "预览视频及指定"
    QString PreviewFileName;
    int PreviewLengthIndex{};
    QString PreviewPixel;
    int PreviewColor{};
    QString PreviewFps;
    // "播放时间控制"
    int TimeStep{};
    int GoToBeforeDelay{};
    int ShowPressDelay{};
    int HidePressDelay{};
    int OpenVideoWait{};
    int OpenDVDWait{};
    int SkipStep{};
    int BackStep{};
};

// The controls (or groups of like controls) whose change the dialog reports.
enum class OptionControl {
    // taken over by Apply
    OpenCheckStyle, OpenCheckAnnex, SaveCheckStyle, SaveCheckAnnex, OldOpenDialogBox,
    AutoChkUpdate, CheckUpdateDays, EnableDefaultEncode, DefaultEncodeIndex, DefaultType,
    ReOpenIniCount, CheckCount, Associated,
    MenuStyle, ToolBarStyle, ToolbarAsMenuStyle, SyncMenuStyle, WindowStyle, MainPel, SubPel,
    ViewFont, ViewFontColor, ViewBackColor, TabLineColor, EditFont, EditFontColor, EditBackColor,
    TimeValue, // any of the eight values of the timing page
    // taken over at once
    EquivalentStyle, LrcBlankLine, LrcMultiTags, LineSpacing, ViewScriptColor, EditScriptColor,
    PreviewColor,
};

// What the dialog asks of the program around it.
struct OptionsServices {
    // The file chooser of "...": a video file picked and checked, '' when
    // none (cancelled, or refused with a message).
    std::function<QString(const QString& Current)> PickPreviewFile;
    // Makes the blank preview video FileName; a failure or a cancel has
    // been reported.
    std::function<PreviewMade(const QString& FileName, const TPreViewVideo& Video)> MakePreviewMovie;
};

class OptionsModel {
public:
    // Opening: the association boxes from their actions, every other
    // control from the editor's values, the three shortcut pages from the
    // actions; "应用(&A)" disabled.
    explicit OptionsModel(Editor& Ed, OptionsServices Services = {});
    ~OptionsModel();
    OptionsModel(const OptionsModel&) = delete;
    OptionsModel& operator=(const OptionsModel&) = delete;

    // The controls' values.
    OptionValues Values;
    // The control C changed (by the user or by the dialog itself): Apply
    // becomes enabled, an at-once value is stored, the style rules run.
    void Changed(OptionControl C);

    // "应用(&A)" is enabled: changes wait to be applied.
    bool ApplyEnabled() const { return applyEnabled_; }
    // Enabling of the controls that depend on others.
    bool MenuListEnabled() const;
    bool ToolBarListEnabled() const;
    bool UpdateDaysEnabled() const { return Values.AutoChkUpdate; }
    bool EncodeListEnabled() const { return Values.EnableDefaultEncode; }
    // The association boxes differ from their state at opening / the last Apply.
    bool AssociatedChange() const;
    // "确定" and "应用(&A)" carry the elevation shield.
    bool ShieldShown() const;

    // The preview page: the text of the read-only path box, whether the
    // button "重置预览影片为空白预览视频" is enabled, and its four buttons.
    QString PreviewEditText() const;
    bool ResetPreviewEnabled() const;
    void PickPreview();                  // "..."
    void ResetPreview(QObject* Owner);   // "重置预览影片为空白预览视频"
    // The resolution box holds a size the blank video may have. Every road
    // that takes the size asks this: leaving the box, "确定", the making.
    bool PreviewPixelAllowed() const { return PreviewPixelValid(Values.PreviewPixel); }
    // "生成空白预览视频": false, with nothing stored or made, when the
    // resolution is refused (the caller says why).
    bool MakePreview();
    bool ResetAndMakePreview();          // "重置空白预览视频"

    // The shortcut pages.
    ShortCutPage& Page(ActionList List);
    // A drop-down of row Row changed (Column 1 the modifiers, 2 the key);
    // false when the row was refused with a warning.
    bool EditShortCut(ActionList List, int Row, int Column, const QString& Text, QObject* Owner);

    // "应用(&A)": every pending value into the editor, the associations
    // written, the shortcuts given to the actions; the window is told to
    // show the new look (Editor::OptionsApplied).
    void Apply();
    // "确定": Apply when changes wait.
    void Ok();
    // "恢复默认参数": asks; on "确定" every setting is deleted at exit, the
    // options command stays disabled, and true: the dialog closes without
    // Apply.
    bool ResetAll(QObject* Owner);
    // The dialog closes, whatever closed it, with page PageIndex selected.
    void Close(int PageIndex);

private:
    void Load();
    void LoadAssociations();
    void TakeAtOnce(OptionControl C);
    void MenuStyleSelected();
    void ToolbarAsMenuClicked();
    int AssociatedMask() const;

    Editor& ed_;
    OptionsServices services_;
    bool applyEnabled_ = false;
    bool windowStyleChanged_ = false; // the window-style list's change marker
    int associatedCheckBox_ = 0;      // the boxes' mask at opening / last Apply
    std::unique_ptr<ShortCutPage> pages_[3];
};

// The options command is disabled after a reset of all settings (until the
// program starts again).
void Action_OptionUpdate(const Editor& Ed, Action& A);
// Binds the options command (Action_Option): the window's options dialog.
void RegisterOptionsCommands(Editor& Ed);
