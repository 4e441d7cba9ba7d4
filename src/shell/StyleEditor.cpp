/*
 * Edits the styles in the head of a subtitle script in passes, each of which starts from a copy of
 * the head and ends when changes are applied or an undo or redo runs. The values shown are held
 * apart from the document and reach the head when another style is selected or the changes are
 * applied. Apply, Create, Rename and Delete record their undo step before they change the
 * document, then start a new pass. Ok or Cancel closes the session and gives back the undo state
 * changed by the constructor.
 */
#include "shell/StyleEditor.h"

#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "core/UndoRecorder.h"
#include "editing/UndoEngine.h"
#include "player/PlayerDefaultStyle.h"
#include "script/DialogFields.h"
#include "script/ScriptScaling.h"
#include "script/ScriptStyles.h"
#include "shell/Editor.h"

namespace {

HeadComments commentsOf(const Document& Doc)
{
    return HeadComments{Doc.MusicBeat, Doc.ManualBilingual};
}

}  // namespace

StyleEditController::StyleEditController(Editor& Ed) : ed_(Ed)
{
    // The undo mark is moved to the present end of the undo stack for the session. The old mark is
    // kept, because Ok and Cancel must put it back.
    savedUndoEOF_ = ed_.Undo.UndoEOF;
    ed_.Undo.UndoEOF = ed_.Undo.UndoStackList.size();
    ed_.Undo.CanRedo = false;
    const TScriptHead head = GetScriptStyleRecord(ed_.Doc.ScriptHeadList(), 0);
    resX_ = head.PlayResX;
    resY_ = head.PlayResY;
    startPass();
}

StyleEditController::~StyleEditController()
{
    // A session that was never closed is cancelled, so the undo mark is restored on this path too.
    // Cancel calls StateChanged, so whatever that callback uses must still exist here.
    if (!closed_)
        Cancel();
}

bool StyleEditController::IsAss() const
{
    return ed_.Doc.SubTitleFileProperties.Subtitles == 3;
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
    // The copy is what Cancel goes back to and what the undo steps store as the old head.
    passCopy_ = head;
    names_ = ScriptStyleNames(head);
    reNames_.clear();
    // One entry per style, at the same index as in names_. "Title," means no rename, and Rename
    // fills in the second item, as in "Title,Heading".
    for (const QString& n : names_)
        reNames_.append(n + QLatin1Char(','));
    // With no style shown, Select neither writes the values of the last pass into the new head nor
    // returns early when the index is the same as before.
    lastIndex_ = -1;
    int index = 0;
    if (!styleAdd_) {
        const int item = ed_.Doc.Selection.ItemIndex();
        const QStringList& dialogs = ed_.Doc.ScriptDialogList();
        // An entry that uses an unknown style gives -1, which is raised to 0, the first style.
        if (item >= 0 && item < dialogs.size())
            index = std::max(0, int(names_.indexOf(GetScriptDialogFiled(dialogs[item], dfStyle))));
    }
    styleAdd_ = false;
    styleDelete_ = false;
    if (!names_.isEmpty())
        Select(index);
    changeId_ = 0;
    notify();
}

void StyleEditController::Select(int Index)
{
    if (Index < 0 || Index >= names_.size() || Index == lastIndex_)
        return;
    // The edited values must go into the head before shown_ is overwritten, or changing to another
    // style would lose them.
    writeShown();
    shown_ = GetScriptStyleRecord(ed_.Doc.ScriptHeadList(), Index);
    lastIndex_ = Index;
    notify();
}

// Works on the given head, or on the document's own when Head is null. Callers that pass a head
// can record an undo step before the document changes.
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

void StyleEditController::SetValues(const TStyle& Style)
{
    if (Style == shown_.Style)
        return;
    shown_.Style = Style;
    // Raises the state to at least 1 and never lowers a higher value.
    changeId_ = std::max(changeId_, 1);
    notify();
}

QString StyleEditController::UndoTitle() const
{
    QString title = QStringLiteral("编辑样式：") + ShownName();
    if (styleAdd_)
        title = QStringLiteral("创建新样式：") + ShownName();
    // The deleted style is no longer among the names, so its title uses the name kept by Delete.
    if (styleDelete_)
        title = QStringLiteral("删除样式：") + delName_;
    return InterfaceText(title);
}

void StyleEditController::Apply()
{
    if (changeId_ <= 0 || closed_)
        return;
    // The values shown go into their line; any difference from the head of
    // the pass is one step, whether or not an entry uses the style.
    QStringList head = ed_.Doc.ScriptHeadList();
    writeShown(&head);
    if (head != passCopy_) {
        ed_.UndoCommand(UndoTitle(), ListText(passCopy_), UndoItemKind::ScriptHead);
        ed_.Doc.SetScriptHeadList(head);
    }
    bool renamed = false;
    for (const QString& r : reNames_) {
        const QString newName = GetStrItem(r, QStringLiteral(","), 1).trimmed();
        if (newName.isEmpty())
            continue;
        // All renames of a pass share one snapshot, taken before the first of them changes the
        // document.
        if (!renamed) {
            renamed = true;
            ed_.UndoCommand(InterfaceText(QStringLiteral("样式重命名：") + ShownName()), kUndoSnapshot,
                            UndoItemKind::Snapshot);
        }
        StyleReName(ed_.Doc, GetStrItem(r, QStringLiteral(","), 0), newName);
    }
    changeId_ = 0;
    // The applied state becomes the new starting point, so a later Cancel no longer takes it back.
    startPass();
}

void StyleEditController::Ok()
{
    if (ApplyEnabled())
        Apply();
    else if (ed_.Doc.ScriptHeadList() != passCopy_)
        ed_.Doc.SetScriptHeadList(passCopy_);
    closed_ = true;
    ed_.Undo.UndoEOF = savedUndoEOF_;
    ed_.Undo.CanRedo = true;
    notify();
}

void StyleEditController::Cancel()
{
    if (closed_)
        return;
    // Goes back to the start of the current pass only. What was applied earlier in the session
    // stays and can be undone by its own steps.
    if (ed_.Doc.ScriptHeadList() != passCopy_)
        ed_.Doc.SetScriptHeadList(passCopy_);
    closed_ = true;
    ed_.Undo.UndoEOF = savedUndoEOF_;
    ed_.Undo.CanRedo = true;
    notify();
}

bool StyleEditController::nameRefused(const QString& Name)
{
    QString text;
    // Both tests respect letter case, so "Default" is refused only when a style of exactly that
    // name exists.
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
    // Commas separate the items of a reNames_ entry, so they are taken out of the name: "Tit,le"
    // becomes "Title".
    const QString name = QString(Name).remove(QLatin1Char(',')).trimmed();
    if (name.isEmpty() || nameRefused(name))
        return false;
    // The values shown so far stay in their line.
    QStringList head = ed_.Doc.ScriptHeadList();
    writeShown(&head);
    TStyle style = ScaleStyle(ed_.Doc, GetSPDefaultStyle(), shown_.PlayResX, shown_.PlayResY);
    style.Name = name;
    style.Charset = 1;
    InsertScriptStyleRecord(head, style, true, true);
    // Applied at once; the new style stays shown.
    ed_.UndoCommand(InterfaceText(QStringLiteral("创建新样式：") + name), ListText(passCopy_),
                    UndoItemKind::ScriptHead);
    ed_.Doc.SetScriptHeadList(head);
    // Makes startPass ignore the style of the selected entry. It clears the flag again, and the
    // new style is then selected by name.
    styleAdd_ = true;
    changeId_ = 0;
    startPass();
    Select(names_.indexOf(name));
    return true;
}

bool StyleEditController::Rename(const QString& Name)
{
    const QString name = QString(Name).remove(QLatin1Char(',')).trimmed();
    if (name.isEmpty() || lastIndex_ < 0 || nameRefused(name))
        return false;
    reNames_[lastIndex_] = GetStrItem(reNames_[lastIndex_], QStringLiteral(","), 0) + QLatin1Char(',') + name;
    // Changed before Apply runs, so that the undo title shows the new name.
    names_[lastIndex_] = name;
    changeId_ = 3;
    // Apply starts a new pass, which resets lastIndex_, so the position is kept here to show the
    // renamed style again.
    const int index = lastIndex_;
    Apply();
    Select(index);
    return true;
}

bool StyleEditController::Delete()
{
    if (lastIndex_ < 0)
        return false;
    const QString name = ShownName();
    QObject* owner = ed_.Host().MessageOwner();
    const QString caption = InterfaceText(QStringLiteral("删除样式"));
    const int used = StyleIsUsed(ed_.Doc, name);
    // A style still used by entries is not deleted, as they would be left naming a style that does
    // not exist.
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
    // The values shown are not written first, since their style is about to go. Edits already
    // written for other styles are in this head and become part of the same undo step.
    QStringList head = ed_.Doc.ScriptHeadList();
    if (!DeleteScriptStyleRecord(head, lastIndex_))
        return false;
    delName_ = name;
    // Must be set before UndoTitle is called, which would otherwise name the step as an edit.
    styleDelete_ = true;
    ed_.UndoCommand(UndoTitle(), ListText(passCopy_), UndoItemKind::ScriptHead);
    ed_.Doc.SetScriptHeadList(head);
    changeId_ = 0;
    startPass();
    return true;
}

void StyleEditController::Undo()
{
    ed_.Undo.UndoExecute();
    changeId_ = 0;
    // The head may have other styles now, so names and values are read afresh. Values shown but
    // not yet applied are dropped.
    startPass();
}

void StyleEditController::Redo()
{
    ed_.Undo.RedoExecute();
    changeId_ = 0;
    // As after an undo, the head now in the document becomes the state that Cancel returns to.
    startPass();
}
