/*
 * Turns the entry editor's selection, or the selected entries, into codes for the controls, and
 * writes the edited codes back into the document. A load fills Model and keeps what the later
 * apply works from: the selection, the prefix and suffix as loaded, and the prefix a transform
 * began with. Apply then picks the writer by mode and transform state, and each writer records its
 * undo step before it touches an entry. Between Begin and End the first recorded step parks the
 * undo stacks, and End goes back to that parked state. The preview borrows the list selection for
 * a moment and puts it back before it notes what was played.
 */
#include "commands/effects/TagEditorSession.h"

#include "bilingual/DoubleLanguageStatus.h"
#include "commands/effects/TagEditorApply.h"
#include "core/ChineseText.h"
#include "core/CodePages.h"
#include "core/EntrySelection.h"
#include "core/EntryText.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "editor/EditorViewState.h"
#include "editor/PlayerControl.h"
#include "effects/Stereo3dLine.h"
#include "effects/TagEditorSlider.h"
#include "player/PlayerDefaultStyle.h"
#include "script/DialogFields.h"
#include "script/EffectiveStyle.h"
#include "script/FontNameTable.h"
#include "script/OverrideTags.h"
#include "script/ResetTags.h"
#include "script/ScriptHead.h"

namespace {

const QString kCaptionText = QStringLiteral("风格覆盖代码编辑器 - 编辑本条所选文字");
const QString kCaptionEntries = QStringLiteral("风格覆盖代码编辑器 - 整条编辑所选字幕");
const QString kCaptionScale = QStringLiteral("风格覆盖代码编辑器 - 所选行整体缩放及移动");
const QString kCaptionCountDown = QStringLiteral("风格覆盖代码编辑器 - 编辑卡拉OK演唱提示行");
const QString kCaptionTransform = QStringLiteral("风格覆盖代码编辑器 - 编辑所选风格渐变代码");

// A selection that takes in the braces of its block, narrowed to the codes
// inside them.
TextSelection InsideBraces(const QString& Text, TextSelection Sel)
{
    // Each brace is tested alone, so a selection holding just one of them is narrowed too.
    // "{\fs40}" at start 0, length 7 becomes start 1, length 5. A lone "{" shrinks to length 0,
    // which the next test must check before it looks at the last character.
    if (Sel.Length > 0 && Text.at(Sel.Start) == u'{') {
        ++Sel.Start;
        --Sel.Length;
    }
    if (Sel.Length > 0 && Text.at(Sel.Start + Sel.Length - 1) == u'}')
        --Sel.Length;
    return Sel;
}

} // namespace

TagEditorSession::TagEditorSession(Editor& Ed)
    : ed_(Ed)
{
}

TagEditorSession::Mode TagEditorSession::ModeFor(bool HasSelection) const
{
    // Range 3 is tested first, so it wins over both a selection and transform editing.
    if (range_ == 3)
        return Mode::ScaleMove;
    // Transform editing stays with the text even when nothing is selected, because the code it
    // edits lies in the current entry.
    return transform_ || HasSelection ? Mode::TextSelection : Mode::WholeEntries;
}

QString TagEditorSession::Caption() const
{
    switch (mode_) {
    case Mode::TextSelection:
        return transform_ ? kCaptionTransform : kCaptionText;
    case Mode::WholeEntries:
        return countDown_ ? kCaptionCountDown : kCaptionEntries;
    case Mode::ScaleMove:
        return kCaptionScale;
    case Mode::TagCode:
        break;
    }
    return QString();
}

void TagEditorSession::SetRange(int Index)
{
    // Stored before the early return below, so the range also holds for an entry that is no half
    // of a pair. The pair style is cleared there too, or LoadWholeEntries would go on using the
    // style of a pair left behind.
    range_ = Index;
    Document& doc = ed_.Doc;
    const int current = doc.Selection.ItemIndex();
    int partner = current;
    pairStyle_.clear();
    if (current < 0 || !IsDoubleLanguageLineD(doc, partner, ed_.Batch()))
        return;
    const bool currentChinese = IsChineseText(doc.Items().value(current));
    const int chinese = currentChinese ? current : partner;
    const int foreign = currentChinese ? partner : current;
    // With the foreign entry 4 current and its Chinese partner 5, index 0 goes to 5, while 1 and 2
    // stay on 4.
    const int target = Index == 0 ? chinese : Index == 1 ? foreign : Index == 2 ? current : partner;
    // The list selection is replaced only when the current entry really moves; otherwise a
    // selection of several entries is kept for the apply.
    if (target != current) {
        doc.Selection.ClearListBoxSelect();
        doc.Selection.SetItemIndex(target);
        doc.Selection.SetSelected(target, true);
    }
    const SubtitleKind kind = doc.SubTitleFileProperties.Subtitles;
    // Script kinds alone have dialog lines with a style field. The target's style is kept here
    // because LoadWholeEntries prefers it to the style found in the entry's code.
    if (kind == SubtitleKind::Ssa || kind == SubtitleKind::Ass)
        pairStyle_ = GetScriptDialogFiled(doc.ScriptDialogList().value(target), 3);
}

void TagEditorSession::SetTransformEditing(bool On, const QString& Prefix)
{
    transform_ = On;
    if (!On)
        return;
    // The look and the prefix are fixed at the moment editing begins. LoadTransform merges each
    // transform's codes onto this prefix, so this must run before the first transform is loaded.
    // Switching off leaves both values in place.
    ViewState state = EditorViewState(ed_);
    Model.T1Style = GetSubTitleView(state, Prefix, -1);
    t1Prefix_ = Prefix;
}

TagEditorSession::SelectionView TagEditorSession::LoadTextSelection(const QString& Text, TextSelection Sel)
{
    sel_ = Sel;
    // A selection reaching over a line break ends before it: the codes stay
    // on the selected line. Taken from the editor's selection each time, so
    // it is never shortened twice.
    if (sel_.Length > 0 && Text.at(sel_.Start + sel_.Length - 1) == u'\n')
        --sel_.Length;
    const QString sel = Text.mid(sel_.Start, sel_.Length);
    // The text mode writes the current entry and not the list selection, so the list is reduced to
    // that one entry.
    ed_.Doc.Selection.ClearListBoxSelect();
    ed_.Doc.Selection.SetSelected(ed_.Doc.Selection.ItemIndex(), true);
    ViewState state = EditorViewState(ed_);
    SelectionView v;
    v.Label = StripTags(sel);
    // The range must not lie inside a code block, and no brace may be left once the codes are
    // stripped: a leftover brace means that an edge of the selection cuts through a block.
    v.Valid = !InScriptCmd(Text, {sel_.Start, sel_.Length}, false) && !v.Label.contains(u'{') &&
              !v.Label.contains(u'}');
    // A valid selection with no text left holds codes alone. It gets a prefix and no suffix, since
    // there is no selected text after which the old look would have to return.
    Model.OnlyPrefix = v.Valid && v.Label.isEmpty();
    if (Model.OnlyPrefix) {
        QString after = Text.mid(sel_.Start + sel_.Length);
        // The label then names the text the codes act on, up to the next reset. With "{\b1}"
        // selected in "{\b1}Hello{\r}World" the label is "Hello".
        const qsizetype reset = after.indexOf(QStringLiteral("{\\r"));
        if (reset >= 0)
            after = after.left(reset);
        v.Label = StripTags(after).trimmed().replace(u'\n', QStringLiteral("║"));
    }
    const QString active = Model.OnlyPrefix ? QString() : GetActiveTags(Text, sel_.Start, true);
    // Karaoke tags are taken out of the suffix: their durations add up along the line, so
    // repeating one after the selection would shift the timing of what follows.
    v.Suffix = SetTag(SetTag(active, QStringLiteral("\\k"), QString()), QStringLiteral("\\K"), QString());
    Model.suffix = v.Suffix;
    Model.ActiveStyleName.clear();
    Model.Prefix.clear();
    // A selection without a block of its own looks as the codes in force at its start make it
    // look, so the controls begin from the suffix.
    v.ViewCode = (sel.contains(u'{') ? GetTagBlock(sel, 2, true) : v.Suffix) + GetTagBlock(sel, 1, true);
    // The baseline is the entry's look with the suffix codes on, as the text around the selection
    // already has them. Measured against the bare style, those codes would count as changes.
    Model.DefaultVobsubStyle = GetSubTitleView(state, v.Suffix, -1);
    return v;
}

TagEditorSession::TransformView TagEditorSession::LoadTransform(TextSelection Sel, const QString& SelectedText)
{
    sel_ = Sel;
    TransformView v;
    v.Param = ParseTransform(SelectedText);
    // The transform's own codes are laid over the prefix kept by SetTransformEditing, so the
    // controls show the look the transform leads to and not just the few tags inside it.
    v.ViewCode = MergeTagSets(t1Prefix_, v.Param.ScriptCode);
    return v;
}

QString TagEditorSession::LoadWholeEntries()
{
    // Whole entries have no text range, so the one from an earlier text selection is dropped.
    sel_ = {};
    Model.OnlyPrefix = false;
    ViewState state = EditorViewState(ed_);
    Model.DefaultVobsubStyle = GetSubTitleView(state, QString(), -1);
    const QString text = ed_.Doc.Items().value(ed_.Doc.Selection.ItemIndex());
    // A text of one language has no parts: the whole entry is edited.
    if (!GetDoubleLanguageStatus(text).IsDoubleLanguage && range_ != 2 && range_ != 3)
        range_ = 2;
    const TScriptStr code = GetSubtitleCmdStr(state, text, Model.DefaultVobsubStyle, range_, ed_.UseEnFontName);
    Model.ActiveStyleName = pairStyle_.isEmpty() ? code.ActiveStyleName : pairStyle_;
    Model.Prefix = code.ScriptStr;
    Model.suffix.clear();
    return code.ScriptStr;
}

void TagEditorSession::LoadTagCode(const QString& Code)
{
    // No entry is read, so the baseline is the default style. In this mode Apply returns at once,
    // which leaves the writing of the code to whoever opened the editor.
    mode_ = Mode::TagCode;
    Model.DefaultVobsubStyle = DefaultStyle();
    Model.ActiveStyleName.clear();
    Model.OnlyPrefix = false;
    Model.Prefix = Code;
}

void TagEditorSession::SetLoaded(const QString& Prefix, const QString& Suffix)
{
    // The trimmed copies serve the comparison in Apply, where blanks at the ends must not count as
    // an edit. The last prefix is kept as given for the tag comparison of the transform. Clearing
    // StyleChanged comes with it, so filling the controls does not pass for a change by the user.
    loadedPrefix_ = Prefix.trimmed();
    loadedSuffix_ = Suffix.trimmed();
    lastPrefix_ = Prefix;
    Model.StyleChanged = false;
}

// ---- applying ---------------------------------------------------------------

TagEditorSession::ApplyResult TagEditorSession::Apply(const ApplyInput& In)
{
    ApplyResult r;
    if (!Model.StyleChanged || mode_ == Mode::TagCode)
        return r;
    // The depth is taken before any writer runs, as parkAfterFirstStep tells from its growth
    // whether a step was recorded.
    const qsizetype depth = ed_.Undo.UndoStackList.size();
    // A position travels apart from the prefix, so it has to let an apply through even when prefix
    // and suffix still equal the loaded ones.
    const bool positioned = !In.X.isEmpty() || !In.Y.isEmpty();
    if (mode_ == Mode::ScaleMove)
        r.Error = applyScaleMove(In);
    else if (transform_)
        r.Sel = applyTransform(In);
    else if (In.Prefix.trimmed() != loadedPrefix_ || In.Suffix.trimmed() != loadedSuffix_ || positioned) {
        if (mode_ == Mode::TextSelection)
            r.Sel = applyTextRange(In);
        else
            applyEntries(In);
    }
    parkAfterFirstStep(depth);
    // Cleared whatever the outcome, so a second apply with no new change in between does nothing.
    Model.StyleChanged = false;
    return r;
}

std::optional<TextSelection> TagEditorSession::applyTextRange(const ApplyInput& In)
{
    const int current = ed_.Doc.Selection.ItemIndex();
    if (current < 0 || current >= ed_.Doc.Count())
        return std::nullopt;
    const QString prefix = In.Prefix.trimmed();
    // With no code put in there is nothing to end after the selection, so an empty prefix drops
    // the suffix too.
    const QString suffix = prefix.isEmpty() ? QString() : In.Suffix;
    // The range is the one kept by LoadTextSelection, already shortened before a line break, and
    // not the editor's present selection in In.Sel.
    const TextRangeCode r = ApplyCodeToTextRange(In.Text, sel_.Start, sel_.Length, prefix, suffix);
    // A 3D pair changes both its entries: the whole document is recorded.
    // So is the run's first step, which is to undo every entry the run goes
    // on to change.
    int partner = current;
    if (Is3dLine(ed_.Doc, partner, ed_.Batch()).Is3D)
        ed_.UndoCommand(In.Title + QStringLiteral("[3D]"), kUndoSnapshot, UndoItemKind::Snapshot);
    else if (firstStep())
        ed_.UndoCommand(In.Title, kUndoSnapshot, UndoItemKind::Snapshot);
    else
        ed_.UndoCommand(In.Title, ed_.Doc.Items().value(current), UndoItemKind::EntryText);
    // Entries store a line break as kHardBreak while the editor's text has "\n". The selection
    // returned below counts in the editor's text, so it must come from the result before this
    // replacement.
    Sync3DLine(ed_.Doc, QString(r.Text).replace(u'\n', kHardBreak), current, nullptr, ed_.Batch());
    ed_.Doc.ModifySaved = false;
    return TextSelection{r.Start, r.Length};
}

void TagEditorSession::applyEntries(const ApplyInput& In)
{
    EntryCode code;
    code.Prefix = In.Prefix.trimmed();
    code.Suffix = code.Prefix.isEmpty() ? QString() : In.Suffix.trimmed();
    // Bounded because the enum has no value for range 3: 3 becomes 2, the whole entry.
    code.Range = EntryCodeRange(qBound(0, range_, 2));
    // The order of the languages is read from the current entry once and handed over for the whole
    // selection.
    code.DL = GetDoubleLanguageStatus(ed_.Doc.Items().value(ed_.Doc.Selection.ItemIndex()));
    ApplyCodeToSelectedEntries(ed_, code, In.Title, In.X, In.Y, In.WholeLineKaraoke);
}

QString TagEditorSession::applyScaleMove(const ApplyInput& In)
{
    const TScriptHead head = GetScriptStyleRecord(ed_.Doc.ScriptHeadList(), 0, ed_.Doc.SubTitleFileProperties.Subtitles,
                                                  ed_.Batch());
    ViewState state = EditorViewState(ed_);
    // The default place is worked out from the current entry's look without any prefix, in the
    // script's own resolution.
    const TSinglePoint p = GetDefaultPos(GetSubTitleView(state, QString(), -1), head.PlayResX, head.PlayResY);
    QString error;
    if (!ScaleMoveSelectedLines(ed_.Doc, &ed_, In.Title, In.ScaleMove, p, error, ed_.Batch()))
        return error;
    return QString();
}

std::optional<TextSelection> TagEditorSession::applyTransform(const ApplyInput& In)
{
    // Here the editor's present selection counts. Without a transform in it nothing is written,
    // and the last prefix stays as it was, so the change is still picked up by a later apply.
    const QString sel = GetTransform(In.Text.mid(In.Sel.Start, In.Sel.Length), 1);
    if (sel.isEmpty())
        return std::nullopt;
    TtCmdParam p = ParseTransform(sel);
    p.Time1 = In.Times.Time1;
    p.Time2 = In.Times.Time2;
    p.AccSpeed = In.Times.AccSpeed;
    // The tags the user changed take their new values in the transform.
    const QString changed = DiffTagSets(lastPrefix_, In.Prefix);
    p.ScriptCode = DiffTagSets(p.ScriptCode, changed);
    // Moves on with each apply, so the next one sees just the tags changed since. After \fs40 was
    // applied as \fs50, size counts as changed again only when it leaves 50.
    lastPrefix_ = In.Prefix;
    return ReplaceSelCode(In.Text, In.Sel, QStringLiteral("编辑风格渐变代码"), TransformToStr(p));
}

std::optional<TextSelection> TagEditorSession::writeCurrent(const QString& Title, const EditorTextChange& Change)
{
    const int current = ed_.Doc.Selection.ItemIndex();
    if (current < 0 || current >= ed_.Doc.Count())
        return std::nullopt;
    const qsizetype depth = ed_.Undo.UndoStackList.size();
    // The snapshot has to be taken while the entry still holds its old text.
    ed_.UndoCommand(Title, kUndoSnapshot, UndoItemKind::Snapshot);
    ed_.Doc.SetItem(current, QString(Change.Text).replace(u'\n', kHardBreak));
    // The code buttons reach this without going through Apply, so the parking is done here as
    // well. When Apply did call, its own attempt afterwards finds the stacks parked and does
    // nothing.
    parkAfterFirstStep(depth);
    return Change.Sel;
}

std::optional<TextSelection> TagEditorSession::MoveSelCode(const QString& Text, TextSelection Sel, bool Back)
{
    const std::optional<EditorTextChange> r = MoveSelText(Text, Sel, Back);
    // A code that cannot be moved leaves no undo step behind.
    if (!r)
        return std::nullopt;
    return writeCurrent(Back ? QStringLiteral("后移代码") : QStringLiteral("前移代码"), *r);
}

TextSelection TagEditorSession::ReplaceSelCode(const QString& Text, TextSelection Sel, const QString& Title,
                                               const QString& Str)
{
    const EditorTextChange r = ReplaceSelText(Text, Sel, Str);
    // With no current entry nothing is written, and the caller gets its own selection back.
    return writeCurrent(Title, r).value_or(Sel);
}

TagEditorSession::ApplyResult TagEditorSession::ToggleTransform(const QString& Title, const QString& Text,
                                                                TextSelection Sel, const TtCmdParam& Times)
{
    ApplyResult r;
    Sel = InsideBraces(Text, Sel);
    const QString selected = Text.mid(Sel.Start, Sel.Length);
    // Only tags inside one block make a transform.
    if (selected.trimmed().isEmpty() || !selected.startsWith(u'\\') || selected.contains(u'{') ||
        selected.contains(u'}')) {
        r.Error = QStringLiteral("请在文本编辑框中选择一个风格覆盖代码（如 \\fs40）或一个风格渐变代码。");
        return r;
    }
    const TtCmdParam found = ParseTransform(GetTransform(selected, 1));
    // With times 0 and 500, "\fs40" is put into a transform, while a selected "\t(0,500,\fs40)" is
    // replaced by "\fs40".
    if (found.InTCmd) {
        r.Sel = ReplaceSelCode(Text, Sel, Title, found.ScriptCode);
        return r;
    }
    TtCmdParam p = Times;
    p.ScriptCode = selected;
    r.Sel = ReplaceSelCode(Text, Sel, Title, TransformToStr(p));
    return r;
}

TextSelection TagEditorSession::SnapSelection(const QString& Text, TextSelection Sel) const
{
    if (transform_)
        Sel = InsideBraces(Text, Sel);
    return SelScriptSelection(Text, Sel, transform_);
}

// ---- the selection and the opening -------------------------------------------

int TagEditorSession::SaveSelected()
{
    EntrySelection& sel = ed_.Doc.Selection;
    // Counted before the selection is narrowed. With 2, 5 and 7 selected and 5 current, the list
    // keeps all three, 3 is returned, and 5 stays selected.
    const int count = sel.SelCount();
    SelectedList.clear();
    for (int i = 0; i < ed_.Doc.Count(); ++i)
        if (sel.Selected(i))
            SelectedList << i;
    EntryListLock lock(sel);
    sel.ClearListBoxSelect();
    if (sel.ItemIndex() >= 0)
        sel.SetSelected(sel.ItemIndex(), true);
    // Works from the selection just narrowed, so the partner is added for the current entry alone.
    Selecte3DLines(ed_.Doc, ed_.Batch());
    return count;
}

void TagEditorSession::Preview(int Play)
{
    PlayerControl& pc = ed_.Player();
    // Set before the working copy is rewritten, since it decides whether that copy is limited to
    // the selected entries.
    pc.ModifySelect = Play > 0 && mode_ != Mode::TagCode;
    // A player that is still starting ends the preview here without a second attempt to open the
    // film.
    if (!ed_.Host().PlayerWindowOpen() && (ed_.Host().PlayerStarting() || !ed_.Host().OpenPreviewVideo()))
        return;
    // 本条: the current entry (and its 3D partner) alone is selected while
    // the copy is taken.
    if (Play == 1)
        SaveSelected();
    pc.ReWriteWorkingCopy();
    if (Play == 1)
        LoadSelected(false);
    // Noted after the selection is back. Taken earlier, it would hold the narrowed one, and
    // PreviewMoved would report a move the user never made.
    NotePreviewed();
    pc.MPCPlayThis(Play);
}

bool TagEditorSession::PreviewMoved() const
{
    const EntrySelection& sel = ed_.Doc.Selection;
    return sel.ItemIndex() != previewedIndex_ || sel.SelectedIndexes() != previewedSelection_;
}

void TagEditorSession::NotePreviewed()
{
    previewedIndex_ = ed_.Doc.Selection.ItemIndex();
    previewedSelection_ = ed_.Doc.Selection.SelectedIndexes();
}

void TagEditorSession::LoadSelected(bool ItemIndexInSel)
{
    EntrySelection& sel = ed_.Doc.Selection;
    {
        EntryListLock lock(sel);
        const int current = sel.ItemIndex();
        const int top = sel.TopIndex();
        sel.ClearListBoxSelect();
        // The list holds row numbers, so it fits only as long as no entry is added or removed
        // after SaveSelected.
        for (int i : SelectedList)
            sel.SetSelected(i, true);
        if (ItemIndexInSel)
            sel.SetItemIndex(NearestSelectedIndex(SelectedList, current));
        // Put back last, because selecting entries or moving the current one may scroll the list.
        sel.SetTopIndex(top);
    }
}

void TagEditorSession::Begin()
{
    begun_ = true;
    parked_ = false;
    // Redo stays off until the editor's own first step: the steps undone
    // before it opened are not its own.
    ed_.Undo.UndoEOF = int(ed_.Undo.UndoStackList.size());
    ed_.Undo.CanRedo = false;
    Action* trace = ed_.Actions.Find(ActionId::Action_TraceTime);
    // A missing action counts as off, and End looks it up again before restoring its state.
    traceWas_ = trace && trace->Enabled;
    if (trace)
        trace->Enabled = false;
}

void TagEditorSession::parkAfterFirstStep(qsizetype DepthBefore)
{
    // Tried once a run: a stack that cannot be parked is told once, and the
    // run's steps then stay apart.
    if (!begun_ || parked_ || ed_.Undo.UndoStackList.size() <= DepthBefore)
        return;
    parked_ = true;
    ed_.Undo.SaveUndoState();
}

void TagEditorSession::End()
{
    // The guard makes a second End harmless; without it the undo state would be loaded again and
    // the trace action set from an old value.
    if (!begun_)
        return;
    begun_ = false;
    if (Action* t = ed_.Actions.Find(ActionId::Action_TraceTime))
        t->Enabled = traceWas_;
    // The steps after the first go; the first undoes the whole run.
    ed_.Undo.LoadUndoState();
    parked_ = false;
    ed_.Undo.UndoEOF = -1;
    ed_.Undo.CanRedo = true;
    // A preview of some entries is over: the film shows them all again.
    PlayerControl& player = ed_.Player();
    if (player.ModifySelect) {
        // Cleared first, so that the copy written next holds the whole document again.
        player.ModifySelect = false;
        player.ReWriteWorkingCopy();
    }
}

TScriptHead TagEditorSession::Head() const
{
    return GetScriptStyleRecord(ed_.Doc.ScriptHeadList(), 0, ed_.Doc.SubTitleFileProperties.Subtitles, ed_.Batch());
}

PrefixContext TagEditorSession::Context(const QString& EditorSelText) const
{
    PrefixContext c;
    c.TransformEditing = transform_;
    c.EditorSelText = EditorSelText;
    ViewState state = EditorViewState(ed_);
    c.EntryStyle = GetSubTitleView(state, QString(), -1);
    c.HeadList = ed_.Doc.ScriptHeadList();
    c.UseEnFontName = ed_.UseEnFontName;
    const QString line = ed_.Doc.TimeList().value(ed_.Doc.Selection.ItemIndex());
    // An end time before the start gives 0 and not a negative duration; 1000 to 3500 ms gives
    // 2500.
    c.EntryDurationMs = qMax(0, TimeStrToMs(GetEndTime(line)) - TimeStrToMs(GetStartTime(line)));
    return c;
}

TSinglePoint TagEditorSession::EntryAnchorFor(const QString& Prefix) const
{
    const TScriptHead head = Head();
    ViewState state = EditorViewState(ed_);
    return EntryAnchor(ed_.Doc.Items().value(ed_.Doc.Selection.ItemIndex()), GetSubTitleView(state, Prefix, -1),
                       head.PlayResX, head.PlayResY);
}

TSinglePoint TagEditorSession::DefaultPosFor(const QString& Prefix) const
{
    const TScriptHead head = Head();
    ViewState state = EditorViewState(ed_);
    // Only the look counts here: unlike EntryAnchorFor, the entry's text is not passed on, so a
    // position tag in it has no effect.
    return GetDefaultPos(GetSubTitleView(state, Prefix, -1), head.PlayResX, head.PlayResY);
}

void TagEditorSession::SaveDefaultStyle(const TagEditorValues& Values)
{
    TStyle style = GetStyle(Values, Model.DefaultVobsubStyle, ed_.UseEnFontName, 0);
    // Replaces the character set GetStyle gave, so it must follow that call. A font that lists
    // none yields an empty name, which is passed on as it is.
    style.Charset = IdentToCharsetDef(GetFontCharsets(style.FontName, GetFontLcids(style.FontName)).value(0));
    SetPlayerDefaultStyle(ed_, style);
}
