// The dialogue-fields panel's logic (see DialogFieldPanel.h).
#include "editor/DialogFieldPanel.h"

#include "core/Document.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "core/UndoRecorder.h"
#include "effects/Stereo3dLine.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
#include "editor/ActionTable.h"
#include "editor/Editor.h"

#include <QList>

namespace {

// What one grid column edits: its field in the dialogue prefix, the undo captions for one entry
// and for several, and whether the edit takes in the partner lines of 3D entries.
struct ColumnInfo {
    int Field;
    const char16_t* Single;
    const char16_t* Several;
    bool Partners;
};

const ColumnInfo& Info(DialogGridColumn Column)
{
    // Indexed by the column's number, so the rows must stay in the order of DialogGridColumn; a
    // swapped row would write into another field.
    static const ColumnInfo infos[kDialogGridColumns] = {
        {dfStyle, u"改变本条字体样式", u"改变所选条字体样式", true},
        {dfLayer, u"改变本条字幕层", u"改变所选条字幕层", true},
        {dfMarginL, u"改变本条左边距", u"改变所选条左边距", true},
        {dfMarginR, u"改变本条右边距", u"改变所选右边距", true},
        {dfMarginV, u"改变本条纵边距", u"改变所选纵边距", true},
        {dfName, u"改变本条角色名", u"改变所选角色名", false},
        {dfEffect, u"改变本条字幕滚动效果", u"改变所选条字幕滚动效果", true},
    };
    return infos[int(Column)];
}

} // namespace

int DialogGridField(DialogGridColumn Column)
{
    return Info(Column).Field;
}

bool DialogGroupEnabled(const Document& Doc)
{
    return IsScriptKind(Doc.SubTitleFileProperties.Subtitles);
}

QString DialogGroupCaption(const Document& Doc)
{
    const QString prefix = QStringLiteral(" ") + Doc.SubTitleFileProperties.SubtitleName.right(5);
    if (!DialogGroupEnabled(Doc))
        return prefix + InterfaceText(QStringLiteral("不存在对话行字段 "));
    // No selected entry reads the same as one; the count appears from two on.
    const int n = Doc.Selection.SelCount();
    if (n < 2)
        return prefix + InterfaceText(QStringLiteral("本条对话各字段编辑 "));
    return prefix + InterfaceText(QStringLiteral("所选") + QString::number(n) + QStringLiteral("条对话各字段编辑 "));
}

QString DialogGridHeader(DialogGridColumn Column, const Document& Doc)
{
    static const char16_t* headers[kDialogGridColumns] = {
        u"风格样式\\NStyle", u"字幕层次\\NLayer", u"左边距\\NMarginL", u"右边距\\NMarginR",
        u"纵边距\\NMarginV", u"角色名\\NName", u"字幕滚动效果\\NEffect",
    };
    // The column edits the same field in either case; only its heading depends on the script kind.
    if (Column == DialogGridColumn::Layer && Doc.SubTitleFileProperties.Subtitles != SubtitleKind::Ass)
        return InterfaceText(QStringLiteral("标记\\NMarked"));
    return InterfaceText(QString::fromUtf16(headers[int(Column)]));
}

int DialogGridMaxLength(DialogGridColumn Column, int Shown)
{
    if (Column != DialogGridColumn::Layer)
        return 0;
    // As many characters as the shown number has: 7 allows one, 12 allows two.
    return qMax(1, int(QString::number(Shown).size()));
}

int DialogGridMaximum(DialogGridColumn Column, const Editor& Ed)
{
    switch (Column) {
    case DialogGridColumn::Layer:
        return 9;
    case DialogGridColumn::MarginL:
    case DialogGridColumn::MarginR:
    case DialogGridColumn::MarginV: {
        // The script's own resolution bounds the margins: its height for MarginV, its width for
        // the left and right ones.
        const TScriptHead head = GetScriptStyleRecord(Ed.Doc.ScriptHeadList(), 0,
                                                      Ed.Doc.SubTitleFileProperties.Subtitles, Ed.Batch());
        return Column == DialogGridColumn::MarginV ? head.PlayResY : head.PlayResX;
    }
    default:
        return 0;
    }
}

// Works in a fixed order: settle the selection, compute the new prefixes on a copy, record the
// undo, then write. False means that no prefix was written and no undo recorded, though the
// selection may already have grown.
bool ApplyDialogField(Editor& Ed, DialogGridColumn Column, const QString& Value)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const int current = sel.ItemIndex();
    if (current < 0 || current >= doc.Count())
        return false;
    const ColumnInfo& info = Info(Column);

    QString value = Value;
    if (Column == DialogGridColumn::Effect && value.contains(QLatin1Char(',')))
        return false; // a comma would split the field list
    // A name loses its commas instead of being refused: "A,B" is stored as "AB".
    if (Column == DialogGridColumn::Name)
        value.remove(QLatin1Char(','));
    if (Column == DialogGridColumn::MarginL || Column == DialogGridColumn::MarginR ||
        Column == DialogGridColumn::MarginV)
        value = ZeroPad(value, 4);

    // The current entry is always part of the edit, even if it was not selected. The count is
    // taken before Selecte3DLines runs, so a lone 3D entry has to set several itself.
    sel.SetSelected(current, true);
    bool several = sel.SelCount() != 1;
    if (info.Partners) {
        // Is3dLine gives the partner's index back through this argument, so it gets a copy.
        int partner = current;
        if (Is3dLine(doc, partner, Ed.Batch()).Is3D)
            several = true;
        Selecte3DLines(doc, Ed.Batch());
    }

    // The new prefixes, worked out before anything is written.
    QStringList lines = doc.ScriptDialogList();
    for (int i : sel.SelectedIndexes()) {
        lines[i] = SetScriptDialogFiled(lines[i], value, info.Field);
        if (Column == DialogGridColumn::Style) {
            int partner = i;
            // The partner takes over the whole prefix, not just the style, so its layer, margins,
            // name and effect become those of line i as well.
            if (Is3dLine(doc, partner, Ed.Batch()).Is3D && partner != i)
                lines[partner] = lines[i];
        }
    }
    // Only lines that really differ are written; entering the value already there leaves no undo
    // step.
    QList<int> changed;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i] != doc.ScriptDialogList()[i])
            changed << i;
    if (changed.isEmpty())
        return false;

    // Must come before the writes, as it saves the old state: a snapshot for several lines,
    // otherwise just the current entry's old prefix.
    if (several)
        Ed.UndoCommand(QString::fromUtf16(info.Several), kUndoSnapshot, UndoItemKind::Snapshot);
    else
        Ed.UndoCommand(QString::fromUtf16(info.Single), doc.ScriptDialogList()[current],
                       UndoItemKind::ScriptDialog);
    for (int i : changed)
        doc.SetScriptDialog(i, lines[i]);
    doc.ModifySaved = false;
    return true;
}

void Action_SearchScriptUpdate(Editor& Ed, Action& A)
{
    A.Enabled = DialogGroupEnabled(Ed.Doc);
}

void Action_EffectUpdate(Editor& Ed, Action& A)
{
    // Also needs a selected entry, and stays off while DoNotClose is not zero.
    A.Enabled = DialogGroupEnabled(Ed.Doc) && Ed.Doc.Selection.SelCount() > 0 && Ed.DoNotClose == 0;
}
