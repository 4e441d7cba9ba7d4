/*
 * Runs an editing session over the style lines in a script document's head, without a window of
 * its own. Each pass starts in startPass, which copies the head into passCopy_ and has Select load
 * one style into shown_. Setters change only shown_, until writeShown puts it into its line.
 * Apply, Create, Delete and UseFromLibrary record passCopy_ as the old state for undo, store the
 * new head and begin another pass, while Cancel stores passCopy_ again. A changeId_ above zero
 * means Apply has work to do. After close, the undo limit found at the start is in force again.
 */
#include "commands/script/StyleEditor.h"

#include "core/CodePages.h"
#include "core/DoubleLanguage.h"
#include "core/MsgBox.h"
#include "editor/ActionTable.h"
#include "core/TextItems.h"
#include "core/UndoRecorder.h"
#include "editing/UndoEngine.h"
#include "player/PlayerDefaultStyle.h"
#include "script/DialogFields.h"
#include "script/FontNameTable.h"
#include "script/OverrideTags.h"
#include "script/ResetTags.h"
#include "script/ScriptScaling.h"
#include "script/ScriptStyles.h"
#include "editor/Editor.h"
#include "editor/UndoCommands.h"
#include "commands/script/UserStyles.h"

#include <cmath>

namespace {

// Gathers the two document settings that go along with writing a style record, so that both
// callers pass the same ones.
HeadComments commentsOf(const Document& Doc)
{
    return HeadComments{Doc.MusicBeat, Doc.ManualBilingual};
}

}  // namespace

QStringList StyleFontCharsets(const QString& FontName)
{
    return GetFontCharsets(FontName, GetFontLcids(FontName));
}

int ScreenCharset()
{
    const QString ident = CodePageToCharsetIdent(GetAnsiCodePage());
    return ident.isEmpty() ? 1 : IdentToCharsetDef(ident);
}

StyleEditController::StyleEditController(Editor& Ed, const std::function<void(StyleEditController&)>& Plug)
    : ed_(Ed)
{
    // Plug runs first because startPass below already reaches GotoStyleLine through Select; a hook
    // set later would miss the first style shown.
    if (Plug)
        Plug(*this);
    // The old limit is kept for close. Taking the present stack size as the new limit puts earlier
    // steps out of reach: with 7 steps on the stack, undo in here stops at 7.
    savedUndoEOF_ = ed_.Undo.UndoEOF;
    ed_.Undo.UndoEOF = ed_.Undo.UndoStackList.size();
    ed_.Undo.CanRedo = false;
    const TScriptHead head = GetScriptStyleRecord(ed_.Doc.ScriptHeadList(), 0);
    resX_ = head.PlayResX;
    resY_ = head.PlayResY;
    // Only the current entry stays selected.
    const int item = ed_.Doc.Selection.ItemIndex();
    if (item >= 0 && item < ed_.Doc.Count()) {
        ed_.Doc.Selection.ClearListBoxSelect();
        ed_.Doc.Selection.SetSelected(item, true);
    }
    startPass();
}

// Ends like Cancel when nothing has closed the editor yet. After Forget closed_ is already true,
// so ed_ is not touched here, which matters when the Editor is going away.
StyleEditController::~StyleEditController()
{
    if (!closed_)
        Cancel();
}

bool StyleEditController::IsAss() const
{
    return ed_.Doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ass;
}

QString StyleEditController::ShownName() const
{
    return lastIndex_ >= 0 && lastIndex_ < names_.size() ? names_[lastIndex_] : QString();
}

void StyleEditController::notify()
{
    if (StateChanged)
        StateChanged();
}

void StyleEditController::startPass()
{
    const QStringList& head = ed_.Doc.ScriptHeadList();
    // The baseline of the pass: Apply compares the head with it, undo steps carry it as the old
    // state, and Cancel puts it back.
    passCopy_ = head;
    passEnFontName_ = ed_.UseEnFontName;
    names_ = ScriptStyleNames(head);
    reNames_.clear();
    // The trailing comma leaves the second item empty, which Apply reads as not renamed; Rename
    // turns "Main," into "Main,Title".
    for (const QString& n : names_)
        reNames_.append(n + QLatin1Char(','));
    // Forgetting the shown position does two things: Select cannot return early for an unchanged
    // index, and its writeShown cannot put values of the last pass into the fresh head.
    lastIndex_ = -1;
    // The position can be stale after a deletion, so it is clamped: an applyIndex_ of 4 in a head
    // left with 4 styles becomes 3.
    if (!names_.isEmpty())
        Select(std::clamp(syncIndex(), 0, int(names_.size()) - 1));
    // The flags are cleared only after Select, since syncIndex reads styleAdd_ and styleLoad_.
    // changeId_ is also set after it, because Select leaves it at 2.
    styleDelete_ = false;
    // A style just made or taken from the library goes on the current entry
    // with one more Apply.
    changeId_ = styleAdd_ || styleLoad_ ? 2 : 0;
    styleAdd_ = false;
    styleLoad_ = false;
    // Every undo step of this pass carries the part the style applies to.
    ed_.Undo.OtherParameter = QString::number(radioIndex_);
    notify();
}

// Finds the style to show at the start of a pass or after a choice of part: an unused style keeps
// its place, one just added is taken at position 0, and otherwise the current entry decides.
int StyleEditController::syncIndex() const
{
    if (styleNoUse_)
        return applyIndex_;
    if (styleAdd_ || styleLoad_)
        return 0;
    const int item = ed_.Doc.Selection.ItemIndex();
    if (item < 0 || item >= ed_.Doc.Count())
        return 0;
    // indexOf gives -1 for a style the head does not define, which the last line turns into 0.
    // With the lower language chosen, a reset style there wins over the field: an entry of style
    // Main whose lower line resets to Note gives Note.
    int index = names_.indexOf(GetScriptDialogFiled(ed_.Doc.ScriptDialogList()[item], dfStyle));
    if (radioIndex_ == 1) {
        const QString reset = GetResetStyle(DoubleLanguageDownLine(ed_.Doc.Items()[item]));
        if (!reset.isEmpty() && names_.contains(reset))
            index = names_.indexOf(reset);
    }
    return std::max(0, index);
}

void StyleEditController::Select(int Index)
{
    if (Index < 0 || Index >= names_.size() || Index == lastIndex_)
        return;
    // Must run before shown_ and lastIndex_ change, as it saves the values of the style being
    // left. It writes to the document without an undo step; Apply later records the whole
    // difference from passCopy_.
    writeShown();
    shown_ = GetScriptStyleRecord(ed_.Doc.ScriptHeadList(), Index);
    lastIndex_ = Index;
    changeId_ = 2;
    const QString name = names_[Index];
    // Without the hook the style counts as used. The hook may move the current entry, so the item
    // index is read only after this call.
    const bool used = !GotoStyleLine || GotoStyleLine(name);
    styleNoUse_ = !used;
    if (used)
        radioIndex_ = 0;
    // An entry that names the style in a reset tag, such as \rNote, uses it for the lower
    // language, which overrides the 0 set above. For an unused style without such a tag
    // radioIndex_ keeps its value.
    const int item = ed_.Doc.Selection.ItemIndex();
    if (item >= 0 && item < ed_.Doc.Count() &&
        IndexOfInBlocks(ed_.Doc.Items()[item], QStringLiteral("\\r") + name) >= 0)
        radioIndex_ = 1;
    applyIndex_ = Index;
    notify();
}

void StyleEditController::StyleChangedRadioGroupClick(int Index)
{
    if (styleNoUse_ || closed_ || Index < 0 || Index > 1)
        return;
    // Set first because syncIndex reads it. Select returns early when both parts share one style,
    // so notify is still called here; when it does switch, it may set radioIndex_ anew from the
    // entry.
    radioIndex_ = Index;
    Select(syncIndex());
    notify();
}

bool StyleEditController::UseEnFontNameClick(bool Checked)
{
    // The leading :: picks the free function, which the member of the same name hides. Its answer
    // can differ from the click, so it is passed back for the box to show.
    Checked = ::UseEnFontNameClick(ed_, Checked, ed_.Host().MessageOwner());
    // Marked as pending even if the language ends up as it was; Apply then finds no difference
    // from passEnFontName_ and records no step for it.
    changeId_ = 1;
    notify();
    return Checked;
}

bool StyleEditController::UseEnFontName() const
{
    return ed_.UseEnFontName == 1033;
}

StyleFontChoice StyleEditController::FontDialogInput(const QString& SizeText, int DialogSize) const
{
    const TStyle& s = shown_.Style;
    StyleFontChoice f;
    // The style's own name: the window finds it among the dialog's fonts.
    f.Name = s.FontName;
    bool ok = false;
    const double size = SizeText.trimmed().toDouble(&ok);
    // Halves round away from zero, so "12.5" gives 13. Text that is empty or no number falls back
    // to DialogSize, and so does "inf", which parses well but has no integer for lround to return.
    f.Size = ok && std::isfinite(size) ? int(std::lround(size)) : DialogSize;
    f.Color = s.PrimaryColour;
    f.Charset = s.Charset;
    f.Bold = s.Bold;
    f.Italic = s.Italic;
    f.Underline = s.Underline;
    f.Strikeout = s.Strikeout;
    return f;
}

void StyleEditController::TakeFontDialog(const StyleFontChoice& Font)
{
    TStyle& s = shown_.Style;
    // Inside the document a font goes by its name in the system's language;
    // a font left as it was keeps the name the style wrote.
    if (Font.Name != s.FontName)
        s.FontName = GetFontName(Font.Name, 0);
    // A size of 0, the default in StyleFontChoice, or less keeps the style's present size.
    if (Font.Size > 0)
        s.FontSize = Font.Size;
    s.Bold = Font.Bold;
    s.Italic = Font.Italic;
    s.Underline = Font.Underline;
    s.Strikeout = Font.Strikeout;
    s.PrimaryColour = Font.Color;
    changeId_ = 1;
    notify();
}

// Works on a copy and hands it back through Head when given, so a caller can build the new head
// first and store it once, after recording the undo step. Without Head the result goes straight
// into the document.
void StyleEditController::writeShown(QStringList* Head)
{
    QStringList head = Head ? *Head : ed_.Doc.ScriptHeadList();
    // Only a changed style is written: the writer also tidies the head.
    if (lastIndex_ < 0 || GetScriptStyleRecord(head, lastIndex_).Style == shown_.Style)
        return;
    SetScriptStyleRecord(head, shown_, lastIndex_, commentsOf(ed_.Doc));
    if (Head)
        *Head = head;
    else
        ed_.Doc.SetScriptHeadList(head);
}

// Equal values return without marking a change, so a window that echoes its fields back after
// notify neither enables Apply nor starts a loop.
void StyleEditController::SetValues(const TStyle& Style)
{
    if (Style == shown_.Style)
        return;
    shown_.Style = Style;
    changeId_ = 1;
    notify();
}

// Later checks win over earlier ones. startPass clears the flags, so a caller must set its flag,
// and delName_ for a deletion, before asking for the title.
QString StyleEditController::UndoTitle() const
{
    QString title = QStringLiteral("编辑样式：") + ShownName();
    if (styleLoad_)
        title = QStringLiteral("从样式库增加样式：") + ShownName();
    if (styleAdd_)
        title = QStringLiteral("创建新样式：") + ShownName();
    if (styleDelete_)
        title = QStringLiteral("删除样式：") + delName_;
    return InterfaceText(title);
}

// Can record two steps: one for the head, then one snapshot for renames, which work on the whole
// document. The lending between them is a preview and is not recorded.
void StyleEditController::Apply()
{
    if (changeId_ <= 0 || closed_)
        return;
    applyIndex_ = std::max(0, lastIndex_);
    // The values shown go into their line; any difference from the head of
    // the pass is one step, whether or not an entry uses the style. So is
    // another language for the font names: the head keeps the system's
    // names, but a save writes the family names in that language.
    QStringList head = ed_.Doc.ScriptHeadList();
    writeShown(&head);
    if (head != passCopy_ || ed_.UseEnFontName != passEnFontName_) {
        // passCopy_ is given as the old state because the document's head may already hold edits
        // that Select wrote; one undo then takes back those and the values written here.
        ed_.UndoCommand(UndoTitle(), ListText(passCopy_), UndoItemKind::ScriptHead);
        if (head != passCopy_)
            ed_.Doc.SetScriptHeadList(head);
    }
    // A style no entry uses is seen on the current entry, lent to it.
    if ((changeId_ == 2 || styleNoUse_) && LendCurrentEntry && lastIndex_ >= 0) {
        const int part = LendCurrentEntry(ShownName(), radioIndex_);
        if (part >= 0)
            radioIndex_ = part;
    }
    bool renamed = false;
    // The snapshot is taken once, ahead of the first rename, so that all of them undo together. An
    // item "old,new" is carried out; "old," has no new name and is skipped.
    for (const QString& r : reNames_) {
        const QString newName = GetStrItem(r, QStringLiteral(","), 1).trimmed();
        if (newName.isEmpty())
            continue;
        if (!renamed) {
            renamed = true;
            ed_.UndoCommand(InterfaceText(QStringLiteral("样式重命名：") + ShownName()), kUndoSnapshot,
                            UndoItemKind::Snapshot);
        }
        StyleReName(ed_.Doc, GetStrItem(r, QStringLiteral(","), 0), newName);
    }
    changeId_ = 0;
    startPass();
    // The main window's style list and fields show the new head.
}

void StyleEditController::Ok()
{
    if (ApplyEnabled())
        Apply();
    else if (ed_.Doc.ScriptHeadList() != passCopy_)
        ed_.Doc.SetScriptHeadList(passCopy_);
    close();
}

// closed_ is set first, so Apply, Cancel and the choice of a part do nothing from here on, even
// when a hook or StateChanged calls back.
void StyleEditController::close()
{
    closed_ = true;
    // The entries lent to the preview are the document's own again.
    if (RestoreLentEntries)
        RestoreLentEntries(QString());
    ed_.Undo.UndoEOF = savedUndoEOF_;
    ed_.Undo.CanRedo = true;
    notify();
}

void StyleEditController::Cancel()
{
    if (closed_)
        return;
    if (ed_.Doc.ScriptHeadList() != passCopy_)
        ed_.Doc.SetScriptHeadList(passCopy_);
    close();
}

// Shows the reason and returns true when the name is refused. Both comparisons mind case, so
// Default is refused only if the head already has a style of that name.
bool StyleEditController::nameRefused(const QString& Name)
{
    QString text;
    if (names_.contains(Name))
        text = QStringLiteral("样式名“") + Name + QStringLiteral("”已经存在，请另外命名。");
    else if (Name == QLatin1String("default"))
        text = QStringLiteral("样式名“") + Name + QStringLiteral("”是播放器默认样式，请另外命名。");
    if (text.isEmpty())
        return false;
    MsgBox(ed_.Host().MessageOwner(), InterfaceText(QStringLiteral("新样式")), MB_OK | MB_ICONERROR,
           InterfaceText(text));
    return true;
}

bool StyleEditController::Create(const QString& Name)
{
    // Commas separate the items of reNames_ and the fields of a style line, so they are dropped:
    // "A,B" becomes "AB". A name of nothing but commas and blanks ends up empty and fails without
    // a message.
    const QString name = QString(Name).remove(QLatin1Char(',')).trimmed();
    if (name.isEmpty() || nameRefused(name))
        return false;
    // The values shown so far stay in their line.
    QStringList head = ed_.Doc.ScriptHeadList();
    writeShown(&head);
    TStyle style = ScaleStyle(ed_.Doc, GetSPDefaultStyle(), shown_.PlayResX, shown_.PlayResY);
    style.Name = name;
    style.Charset = ScreenCharset();
    InsertScriptStyleRecord(head, style, true, true);
    // Applied at once; the new style stays shown.
    ed_.UndoCommand(InterfaceText(QStringLiteral("创建新样式：") + name), ListText(passCopy_),
                    UndoItemKind::ScriptHead);
    // The head is stored once, with the pending edits and the new line together; as the old state
    // is passCopy_, one undo removes both.
    ed_.Doc.SetScriptHeadList(head);
    styleAdd_ = true;
    startPass();
    return true;
}

bool StyleEditController::Rename(const QString& Name)
{
    const QString name = QString(Name).remove(QLatin1Char(',')).trimmed();
    if (name.isEmpty() || lastIndex_ < 0 || nameRefused(name))
        return false;
    // A lent entry would keep the new name, or get the old one back when
    // it is put back later: the entries are the document's own first, and
    // a style that is then unused is lent again by the Apply below.
    if (RestoreLentEntries) {
        RestoreLentEntries(QString());
        // Asks under the old name, which the entries still carry; names_ changes only below.
        if (GotoStyleLine)
            styleNoUse_ = !GotoStyleLine(names_[lastIndex_]);
    }
    // Item 0 stays as it is, since Apply needs the old name to find what to rename. names_ changes
    // too, so that ShownName gives the new name for the undo title.
    reNames_[lastIndex_] = GetStrItem(reNames_[lastIndex_], QStringLiteral(","), 0) + QLatin1Char(',') + name;
    names_[lastIndex_] = name;
    // Above 0 so that Apply runs, but not 2, so that a style in use is not put on the current
    // entry as well.
    changeId_ = 3;
    const int index = lastIndex_;
    Apply();
    // The renamed style stays shown.
    if (index != lastIndex_) {
        // startPass went to the style of the current entry, which can be another one. Select marks
        // a change of its own, so changeId_ is cleared again: nothing is left to apply.
        Select(index);
        changeId_ = 0;
        notify();
    }
    return true;
}

bool StyleEditController::Delete()
{
    if (lastIndex_ < 0)
        return false;
    const QString name = ShownName();
    QObject* owner = ed_.Host().MessageOwner();
    const QString caption = InterfaceText(QStringLiteral("删除样式"));
    int used = StyleIsUsed(ed_.Doc, name);
    if (used > 0 && RestoreLentEntries) {
        // Entries lent to it for the preview do not count.
        RestoreLentEntries(name);
        used = StyleIsUsed(ed_.Doc, name);
    }
    if (used > 0) {
        MsgBox(owner, caption, MB_OK | MB_ICONWARNING,
               InterfaceText(QStringLiteral("当前编辑的字幕文件中有 %1 条字幕使用了该样式定义, 不能被删除!  ")
                                 .arg(used)));
        return false;
    }
    if (MsgBox(owner, caption, MB_OKCANCEL | MB_ICONWARNING,
               InterfaceText(QStringLiteral("你确定要从当前编辑的字幕文件中删除字体样式 “") + name +
                             QStringLiteral("” 吗?  ")),
               IDOK) != IDOK)
        return false;
    QStringList head = ed_.Doc.ScriptHeadList();
    // Works on a local copy, so a failure leaves the document's head and the undo stack alone. The
    // values in shown_ are not written first, as their line is about to go.
    if (!DeleteScriptStyleRecord(head, lastIndex_))
        return false;
    delName_ = name;
    styleDelete_ = true;
    ed_.UndoCommand(UndoTitle(), ListText(passCopy_), UndoItemKind::ScriptHead);
    ed_.Doc.SetScriptHeadList(head);
    changeId_ = 0;
    startPass();
    return true;
}

// Lent entries go back first, so that the step meets the entries' own values. The part is read
// before startPass, which needs it in syncIndex and then overwrites OtherParameter; text that is
// no number gives 0. Values not yet written from shown_ are dropped.
void StyleEditController::Undo()
{
    if (RestoreLentEntries)
        RestoreLentEntries(QString());
    Action_UndoExecute(ed_);
    radioIndex_ = StrToIntRoundDef(ed_.Undo.OtherParameter, 0);
    changeId_ = 0;
    startPass();
}

// Keeps the order of Undo: entries back, then the step, then its part, then the new pass.
void StyleEditController::Redo()
{
    if (RestoreLentEntries)
        RestoreLentEntries(QString());
    Action_RedoExecute(ed_);
    radioIndex_ = StrToIntRoundDef(ed_.Undo.OtherParameter, 0);
    changeId_ = 0;
    startPass();
}

QString StyleEditController::PutIntoLibrary()
{
    if (lastIndex_ < 0)
        return QString();
    QObject* owner = ed_.Host().MessageOwner();
    QString name = ShownName();
    if (MsgBox(owner, InterfaceText(QStringLiteral("当前样式入库")), MB_OKCANCEL | MB_ICONQUESTION,
               InterfaceText(QStringLiteral("确定要将正在编辑的样式 “") + name +
                             QStringLiteral("” 加入自定义样式库中吗?")),
               IDOK) != IDOK)
        return QString();
    // Takes the values as shown, applied or not. The script's resolution is stored with them, so
    // that UseFromLibrary can scale the style to another script.
    TStyle style = shown_.Style;
    style.PlayResX = shown_.PlayResX;
    style.PlayResY = shown_.PlayResY;
    style.Name = name;
    QStringList library = LoadUserStyles();
    // The position found among the names is used as a position in library, so the two lists must
    // run in parallel.
    const int at = UserStyleNames(library).indexOf(name);
    if (at >= 0) {
        const QString u = GetUniqueItemName(name, library);
        const int answer = MsgBox(
            owner, InterfaceText(QStringLiteral("样式入库")), MB_YESNOCANCEL | MB_ICONWARNING,
            InterfaceText(QStringLiteral("样式 “") + name + QStringLiteral("” 在自定义样式库中有同名样式，") +
                          QStringLiteral("覆盖它吗?") + QStringLiteral("\r\n") +
                          QStringLiteral("按 “是” 覆盖；按 “否” 改名为“") + u +
                          QStringLiteral("”后追加；按 “取消” 退出")),
            IDCANCEL);
        if (answer == IDCANCEL)
            return QString();
        if (answer == IDYES) {
            library[at] = StyleToStr(style, ed_.UseEnFontName);
            if (!SaveUserStyles(library))
                return QString();
            return name;
        }
        name = u;
        style.Name = u;
    }
    library.append(StyleToStr(style, ed_.UseEnFontName));
    if (!SaveUserStyles(library))
        return QString();
    return name;
}

bool StyleEditController::DeleteFromLibrary(const QString& Name)
{
    QStringList library = LoadUserStyles();
    const int at = UserStyleNames(library).indexOf(Name);
    if (at < 0)
        return false;
    if (MsgBox(ed_.Host().MessageOwner(), InterfaceText(QStringLiteral("删除自定义样式")),
               MB_OKCANCEL | MB_ICONQUESTION,
               InterfaceText(QStringLiteral("所选的字体样式 “") + Name +
                             QStringLiteral("” 将从自定义样式库中永久删除。确定吗？")),
               IDOK) != IDOK)
        return false;
    // Only the stored library changes: no undo step is made, and the script's head is not touched.
    library.removeAt(at);
    return SaveUserStyles(library);
}

bool StyleEditController::UseFromLibrary(const QString& Name)
{
    const QStringList library = LoadUserStyles();
    const int at = UserStyleNames(library).indexOf(Name);
    if (at < 0)
        return false;
    QObject* owner = ed_.Host().MessageOwner();
    if (MsgBox(owner, InterfaceText(QStringLiteral("加入新样式")), MB_OKCANCEL | MB_ICONQUESTION,
               InterfaceText(QStringLiteral("确定要将自定义样式库中的样式 “") + Name +
                             QStringLiteral("” 加入当前字幕文件中吗?")),
               IDOK) != IDOK)
        return false;
    TStyle style = ScaleStyle(ed_.Doc, StrToStyle(library[at]), resX_, resY_);
    style.Name = Name;
    QStringList head = ed_.Doc.ScriptHeadList();
    // Carries pending edits into the local head, so they are stored together with the library
    // style. Cancelling the question below leaves the document as it was.
    writeShown(&head);
    const QString u = GetUniqueItemName(Name, names_);
    if (u != Name) {
        const int answer = MsgBox(
            owner, InterfaceText(QStringLiteral("警告")), MB_YESNOCANCEL | MB_ICONWARNING,
            InterfaceText(QStringLiteral("当前编辑的字幕文件中样式 “") + Name +
                          QStringLiteral("” 已存在, 要替换它吗? \r\n\r\n　　按“是(Y)”将替换当前同名样式；\r\n"
                                         "　　按“否(N)”将新样式重命名为“") +
                          u + QStringLiteral("”;\r\n　　按“取消”则放弃当前操作。")),
            IDCANCEL);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES) {
            // Replacing keeps the line's position and the rest of its record, including the old
            // name that entries refer to. If the name is not found in head, the code goes on and
            // adds the style as u.
            const int index = GetScriptStyleRecordIndex(head, Name);
            if (index >= 0) {
                TScriptHead record = GetScriptStyleRecord(head, index);
                record.Style = style;
                SetScriptStyleRecord(head, record, index, commentsOf(ed_.Doc));
                ed_.UndoCommand(InterfaceText(QStringLiteral("从样式库替换样式：") + Name), ListText(passCopy_),
                                UndoItemKind::ScriptHead);
                ed_.Doc.SetScriptHeadList(head);
                changeId_ = 0;
                startPass();
                // The new pass shows the style of the current entry, so the replaced one is chosen
                // by name. The change that Select marks is cleared because the style is already
                // stored.
                Select(names_.indexOf(Name));
                changeId_ = 0;
                notify();
                return true;
            }
        }
        style.Name = u;
    }
    style.Charset = ScreenCharset();
    InsertScriptStyleRecord(head, style, true, true);
    ed_.UndoCommand(InterfaceText(QStringLiteral("从样式库增加样式：") + Name), ListText(passCopy_),
                    UndoItemKind::ScriptHead);
    ed_.Doc.SetScriptHeadList(head);
    styleLoad_ = true;
    // If the style shown before was unused, syncIndex would return applyIndex_; with this cleared
    // it returns 0 for the style just added.
    styleNoUse_ = false;
    startPass();
    return true;
}

bool UseEnFontNameClick(Editor& Ed, bool Checked, QObject* Owner)
{
    if (!Checked && Ed.Doc.SubTitleFileProperties.Encoding == TextEncoding::Ansi &&
        MsgBox(Owner, QStringLiteral("提示"), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION,
               QStringLiteral("　　在以 ANSI 编码保存的字幕文件中使用字体的中文名称，在一些播放器中可能无效，"
                              "建议强制使用字体的英文名称或保存为 Unicode、UTF-8 等编码的字幕文件。\r\n\n"
                              "　　你确定要取消强制使用字体的英文名称吗？"),
               IDYES) != IDYES)
        Checked = true;
    const int lcid = Checked ? 1033 : 0;
    // The option is no list of the document: the saved state compares the
    // language with the one the file holds its names in.
    Ed.Doc.ModifySaved = Ed.Doc.ModifySaved && lcid == Ed.UseEnFontName;
    Ed.UseEnFontName = lcid;
    return Checked;
}

void Action_ScriptCmdUpdate(const Editor& Ed, Action& A)
{
    const SubtitleKind kind = Ed.Doc.SubTitleFileProperties.Subtitles;
    A.Enabled = IsScriptKind(kind) && Ed.DoNotClose == 0;
    // Kinds other than SSA get the ASS caption, also while the command is disabled for them.
    A.Caption = InterfaceText(kind == SubtitleKind::Ssa ? QStringLiteral("SSA 样式编辑(&M)...") : QStringLiteral("ASS 样式编辑(&M)..."));
}
