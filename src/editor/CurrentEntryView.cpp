#include "editor/CurrentEntryView.h"

#include "core/Document.h"
#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "script/DialogFields.h"
#include "editor/EntryListRows.h"

QString TextViewCaption(int Current, int Selected, int Count)
{
    return QStringLiteral(" 字幕浏览(本条为第%1条 所选%2条 共%3条)").arg(Current + 1).arg(Selected).arg(Count);
}

QStringList DialogGridRow(const QString& ScriptDialog)
{
    auto field = [&](int Number) { return GetScriptDialogFiled(ScriptDialog, Number); };
    return {field(dfStyle),
            KeepDigits(field(dfLayer)),
            ZeroPad(field(dfMarginL), 4),
            ZeroPad(field(dfMarginR), 4),
            ZeroPad(field(dfMarginV), 4),
            field(dfName),
            field(dfEffect)};
}

CurrentEntryView LoadCurrentEntry(Document& Doc)
{
    CurrentEntryView view;
    view.ItemIndexOverlap = GetItemIndexOverlap(Doc);
    const int index = Doc.Selection.ItemIndex();
    if (Doc.Count() == 0 || index < 0 || index >= Doc.Count())
        return view;

    view.Empty = false;
    view.Index = index;
    const QString item = Doc.Items().value(index);
    view.EntryText = DeleteNullLine(item, false);
    if (view.EntryText != item)
        Doc.SetItem(index, view.EntryText);
    view.EditorText = QString(view.EntryText).replace(kHardBreak, QStringLiteral("\n"));

    const QString& line = Doc.TimeList().at(index);
    view.FromTime = GetStartTime(line);
    view.ToTime = GetEndTime(line);
    view.Duration = MsToTimeStr(TimeStrDiff(view.ToTime, view.FromTime));
    view.LastPos = GetTextPos(view.EntryText);
    view.GridRow = DialogGridRow(Doc.ScriptDialogList().value(index));
    view.Caption =
        InterfaceText(TextViewCaption(index, Doc.Selection.SelCount(), Doc.Count()));
    return view;
}
