// The override-code editor without its window: which mode it is in and what
// it loads for the entry editor's selection or the selected entries, the
// range of the whole-entry mode, the transform being edited, and every apply.
// A run of the editor (Begin to End) is one undo step: the steps inside it are
// the editor's own, and its first step stays as the whole run's. The form
// shows what this holds and hands it the texts of its controls; a test drives
// it with no window.
#pragma once

#include "editing/EditorPaneText.h"
#include "effects/LineScaleMove.h"
#include "effects/TagEditorModel.h"
#include "script/ScriptHead.h"
#include "script/TransformTags.h"

#include <QList>
#include <QString>

#include <optional>

class Editor;

class TagEditorSession {
public:
    // What the editor works on.
    enum class Mode { TextSelection, WholeEntries, ScaleMove, TagCode };

    explicit TagEditorSession(Editor& Ed);

    Editor& Ed() const { return ed_; }
    TagEditorModel Model;

    Mode CurrentMode() const { return mode_; }
    // The mode a reload enters: scale and move for its range, else the text
    // selection while the entry editor has one, else the whole entries.
    Mode ModeFor(bool HasSelection) const;
    void SetMode(Mode M) { mode_ = M; }
    // The window title of the mode ("" for the tag-code mode: its caller names it).
    QString Caption() const;

    // The range of the whole-entry mode: 0 Chinese, 1 foreign, 2 whole, 3
    // scale and move.
    int Range() const { return range_; }
    // Another range. One half of a two-entry bilingual pair: the range names
    // the entry, which becomes the current one (its style is the baseline of
    // a script's code).
    void SetRange(int Index);

    // Transform editing on or off; Prefix: the code of the controls when it began.
    bool TransformEditing() const { return transform_; }
    void SetTransformEditing(bool On, const QString& Prefix);
    // The karaoke count-down lines are edited.
    bool CountDown() const { return countDown_; }
    void SetCountDown(bool On) { countDown_ = On; }

    // What a text selection shows.
    struct SelectionView {
        QString Label;     // the selected text without codes, or what a code-only selection stands before
        bool Valid = false; // the range can take codes
        QString Suffix;    // the code that brings back the look after the selection
        QString ViewCode;  // the codes the controls show
    };
    // Loads the selection Sel of the entry editor's text Text ("\n" between
    // lines); a selection ending in a line break ends before it.
    SelectionView LoadTextSelection(const QString& Text, TextSelection Sel);
    // Loads the transform selected (SelectedText at Sel): its times, and the
    // codes the controls show ('' when none).
    struct TransformView {
        TtCmdParam Param;
        QString ViewCode;
    };
    TransformView LoadTransform(TextSelection Sel, const QString& SelectedText);
    // Loads the current entry's code of the range (a text of one language
    // has no parts: the range becomes the whole entry). The prefix code.
    QString LoadWholeEntries();
    // Loads the tag-code mode's own Code.
    void LoadTagCode(const QString& Code);
    // The script head the controls are measured in (resolution, sizes).
    TScriptHead Head() const;
    // What the prefix is built against; EditorSelText: the entry editor's
    // selected text.
    PrefixContext Context(const QString& EditorSelText) const;
    // The current entry's anchor seen with the code Prefix: its position,
    // else the default place of that look.
    TSinglePoint EntryAnchorFor(const QString& Prefix) const;
    // The default place of the look of Prefix.
    TSinglePoint DefaultPosFor(const QString& Prefix) const;
    // The player's default style becomes the look of Values (the character
    // set the font names first).
    void SaveDefaultStyle(const TagEditorValues& Values);

    // The prefix and suffix as loaded: an apply of the same writes nothing.
    void SetLoaded(const QString& Prefix, const QString& Suffix);
    TextSelection Selection() const { return sel_; }

    // What an apply takes from the controls.
    struct ApplyInput {
        QString Title;      // the undo step's title
        QString Text;       // the entry editor's text ("\n" between lines)
        TextSelection Sel;  // its selection now
        QString Prefix;
        QString Suffix;
        // The position the user set (both empty: none).
        QString X;
        QString Y;
        bool WholeLineKaraoke = false;
        LineScaleMoveTexts ScaleMove;
        TtCmdParam Times;   // the transform's times (its code comes from the text)
    };
    // What an apply leaves: the entry editor's new selection when it wrote
    // the current entry, or the error the user is told.
    struct ApplyResult {
        std::optional<TextSelection> Sel;
        QString Error;
    };
    // Writes the code of the mode when it changed, one undo step.
    ApplyResult Apply(const ApplyInput& In);

    // The code buttons of the transform panel: the selected code moved a tag
    // back or forward, replaced by Str, or put into / taken out of a
    // transform. The new selection; nothing when nothing was written.
    std::optional<TextSelection> MoveSelCode(const QString& Text, TextSelection Sel, bool Back);
    TextSelection ReplaceSelCode(const QString& Text, TextSelection Sel, const QString& Title, const QString& Str);
    // A selection of one tag becomes a transform of it (with Times), a
    // selected transform becomes its tags. A selection taking in braces is
    // first narrowed to the tags inside. Error names what cannot be done.
    ApplyResult ToggleTransform(const QString& Title, const QString& Text, TextSelection Sel, const TtCmdParam& Times);
    // The selection snapped to whole codes (in transform editing, one tag or
    // one transform, never the braces of its block).
    TextSelection SnapSelection(const QString& Text, TextSelection Sel) const;

    // SelectedList := the selected entries; only the current entry (and its
    // 3D partner) stays selected. The former selection count.
    int SaveSelected();
    // SelectedList selected again; with ItemIndexInSel a current entry not
    // among them moves to the nearest one.
    void LoadSelected(bool ItemIndexInSel);
    QList<int> SelectedList;

    // The film previews the choice Play (0 全文, 1 本条, 2 所选): outside the
    // code mode 本条 and 所选 have the working copy hold only the entries
    // played (本条: the current entry and its 3D partner), written again and
    // reloaded, then played. Nothing when no film shows or can be opened.
    void Preview(int Play);
    // The current entry or the selection is not the one last previewed (or
    // found when NotePreviewed was called as the editor opened).
    bool PreviewMoved() const;
    void NotePreviewed();

    // While the editor is open undo and redo reach only its own steps and
    // tracing the film is off; End gives both back (once, after a Begin),
    // with the run's steps made one: the stacks as they stood right after
    // its first step.
    void Begin();
    void End();

private:
    std::optional<TextSelection> applyTextRange(const ApplyInput& In);
    void applyEntries(const ApplyInput& In);
    QString applyScaleMove(const ApplyInput& In);
    std::optional<TextSelection> applyTransform(const ApplyInput& In);
    std::optional<TextSelection> writeCurrent(const QString& Title, const EditorTextChange& Change);
    // No step of the run recorded yet: the next one stands for the whole run.
    bool firstStep() const { return begun_ && !parked_; }
    // Parks the stacks once the run's first step is recorded (the undo
    // stack grew from DepthBefore records).
    void parkAfterFirstStep(qsizetype DepthBefore);

    Editor& ed_;
    Mode mode_ = Mode::WholeEntries;
    int range_ = 2;
    TextSelection sel_;
    QString loadedPrefix_;
    QString loadedSuffix_;
    // The style of the entry of a two-entry bilingual pair the range moved to.
    QString pairStyle_;
    bool transform_ = false;
    // Transform editing: the prefix when it began and as last loaded or applied.
    QString t1Prefix_;
    QString lastPrefix_;
    bool countDown_ = false;
    bool begun_ = false;
    bool parked_ = false;
    bool traceWas_ = false;
    // The current entry and the selection the film last previewed.
    int previewedIndex_ = -1;
    QList<int> previewedSelection_;
};
