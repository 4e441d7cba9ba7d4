// Dialogue-field find and replace (see ScriptFieldSearch.h).
#include "commands/find/ScriptFieldSearch.h"

#include "core/MsgBox.h"
#include "core/Progress.h"
#include "core/TextItems.h"
#include "core/UndoRecorder.h"
#include "effects/Stereo3dLine.h"
#include "script/DialogFields.h"
#include "editor/CurrentEntryView.h"
#include "editor/Editor.h"
#include "commands/find/FindCommands.h"

#include <QRegularExpression>

namespace {

using C = DialogGridColumn;

bool IsMargin(C Column)
{
    return Column == C::MarginL || Column == C::MarginR || Column == C::MarginV;
}

// "\r" + Name as a whole reset tag: the name ends at a backslash or "}".
QRegularExpression ResetPattern(const QString& Name)
{
    return QRegularExpression(QStringLiteral("\\\\r") + QRegularExpression::escape(Name) +
                              QStringLiteral("(?=[\\\\}])"));
}

QString ReplaceResets(const QString& Text, const QString& From, const QString& To)
{
    QString out;
    qsizetype last = 0;
    auto it = ResetPattern(From).globalMatch(Text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += Text.mid(last, m.capturedStart() - last) + QStringLiteral("\\r") + To;
        last = m.capturedEnd();
    }
    return out + Text.mid(last);
}

const char16_t* const kFoundPhrases[kDialogGridColumns] = {
    u"使用了样式“", u"层次为“", u"左边距为“", u"右边距为“", u"纵边距为“", u"角色名为“", u"滚动效果中含“",
};
const char16_t* const kReplacedPhrases[kDialogGridColumns] = {
    u" 条字幕字体样式已从“",         u" 条字幕对话行层次字段已从“",   u" 条字幕对话行左边距字段已从“",
    u" 条字幕对话行右边距字段已从“", u" 条字幕对话行纵边距字段已从“", u" 条字幕对话行角色名字段已从“",
    u" 条字幕对话行滚动效果字段已从“",
};

} // namespace

TSearchScriptParams SearchScriptDefaults(const Editor& Ed)
{
    TSearchScriptParams p;
    const int i = Ed.Doc.Selection.ItemIndex();
    if (i < 0 || i >= Ed.Doc.Count())
        return p;
    const QStringList row = DialogGridRow(Ed.Doc.ScriptDialogList()[i]);
    for (int c = 0; c < kDialogGridColumns && c < row.size(); ++c)
        p.Fields[c].Search = row[c];
    return p;
}

QString SearchScriptFoundStr(const TSearchScriptParams& Params, bool Ass)
{
    const QString scope = Params.AllFields ? QStringLiteral("”和") : QStringLiteral("”或");
    QStringList parts;
    for (int c = 0; c < kDialogGridColumns; ++c) {
        if (!Params.Fields[c].Check)
            continue;
        const QString phrase = (c == int(C::Layer) && !Ass) ? QStringLiteral("标记等于“")
                                                             : QString::fromUtf16(kFoundPhrases[c]);
        parts << phrase + Params.Fields[c].Search;
    }
    return parts.isEmpty() ? QString() : parts.join(scope) + QStringLiteral("”");
}

QString SearchScriptReplacedStr(const TSearchScriptParams& Params, const TSearchScriptResult& Result, bool Ass)
{
    QString s;
    for (int c = 0; c < kDialogGridColumns; ++c) {
        if (Result.Counts[c] <= 0)
            continue;
        QString phrase = QString::fromUtf16(kReplacedPhrases[c]);
        QString from = Params.Fields[c].Search;
        QString to = Params.Fields[c].ReplaceWith;
        if (c == int(C::Layer) && !Ass) {
            phrase = QStringLiteral(" 条字幕对话行标记字段已从“");
            from.prepend(QStringLiteral("Marked="));
            to.prepend(QStringLiteral("Marked="));
        }
        s += QStringLiteral("有 ") + QString::number(Result.Counts[c]) + phrase + from + QStringLiteral("”替换为“") +
             to + QStringLiteral("”; \r\n");
    }
    if (!s.isEmpty())
        s.prepend(QStringLiteral("且:\r\n"));
    return s;
}

QString SearchScriptRefusal(const TSearchScriptParams& Params)
{
    for (const TFieldCriterion& f : Params.Fields)
        if (f.Check && f.Replace && f.ReplaceWith.contains(QLatin1Char(',')))
            return QStringLiteral("替换内容中不能含有逗号“,”，逗号会打乱对话行的各个字段！");
    return QString();
}

TSearchScriptResult SearchScriptRun(Editor& Ed, const TSearchScriptParams& Params, const QString& Caption)
{
    TSearchScriptResult result;
    const QString refusal = SearchScriptRefusal(Params);
    if (!refusal.isEmpty()) {
        MsgBox(Ed.Host().MessageOwner(), Caption, MB_ICONWARNING, refusal);
        result.Found = -1;
        return result;
    }
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const bool ass = doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ass;
    const SearchScopeInfo scope = SearchScope(Ed);
    ProgressDisplay* progress = Ed.Host().Progress();
    bool recorded = false;
    {
        EntryListLock lock(sel);
        const int keep = sel.ItemIndex();
        doc.SearchList.clear();
        if (progress)
            progress->ShowProgressBar();
        const int n = doc.ScriptDialogList().size();
        int shown = 0;
        int first = -1;
        for (int i = 0; i < n; ++i) {
            const int percent = int(qint64(i) * 100 / n);
            if (progress && percent > shown) {
                shown = percent;
                progress->SetPosition(percent);
            }
            if (scope.InSelected && !sel.Selected(i))
                continue;
            sel.SetSelected(i, false);

            const QString line = doc.ScriptDialogList()[i];
            const QString text = doc.Items()[i];
            std::array<bool, kDialogGridColumns> match{};
            std::array<bool, kDialogGridColumns> replace{};
            bool styleField = false, styleReset = false;
            int checked = 0, matched = 0;
            for (int c = 0; c < kDialogGridColumns; ++c) {
                const TFieldCriterion& f = Params.Fields[c];
                if (!f.Check)
                    continue;
                ++checked;
                const QString field = GetScriptDialogFiled(line, DialogGridField(C(c)));
                bool differs = f.Search != f.ReplaceWith;
                switch (C(c)) {
                case C::Style:
                    styleField = field == f.Search;
                    styleReset = !f.Search.isEmpty() && text.contains(ResetPattern(f.Search));
                    match[c] = styleField || styleReset;
                    break;
                case C::Effect:
                    match[c] = !f.Search.isEmpty() && field.toLower().contains(f.Search.toLower());
                    break;
                case C::Layer:
                case C::Name:
                    match[c] = field == f.Search;
                    break;
                default: // margins compare as numbers
                    match[c] = ZeroPad(field, 4) == ZeroPad(f.Search, 4);
                    differs = ZeroPad(f.Search, 4) != ZeroPad(f.ReplaceWith, 4);
                    break;
                }
                if (match[c])
                    ++matched;
                // Only a field that matched its own condition is replaced.
                replace[c] = f.Replace && differs && match[c];
            }
            const bool found = checked > 0 && (Params.AllFields ? matched == checked : matched > 0);
            if (!found)
                continue;

            int partner = i;
            if (!Is3dLine(doc, partner, Ed.Batch()).Is3D)
                partner = i;
            QString newLine = line;
            QString newText = text;
            QString partnerText = partner != i ? doc.Items()[partner] : QString();
            for (int c = 0; c < kDialogGridColumns; ++c) {
                if (!replace[c])
                    continue;
                const TFieldCriterion& f = Params.Fields[c];
                const int fieldNo = DialogGridField(C(c));
                if (C(c) == C::Style) {
                    if (styleField)
                        newLine = SetScriptDialogFiled(newLine, f.ReplaceWith, fieldNo);
                    if (styleReset) {
                        newText = ReplaceResets(newText, f.Search, f.ReplaceWith);
                        if (partner != i)
                            partnerText = ReplaceResets(partnerText, f.Search, f.ReplaceWith);
                    }
                } else {
                    newLine = SetScriptDialogFiled(newLine, IsMargin(C(c)) ? ZeroPad(f.ReplaceWith, 4) : f.ReplaceWith,
                                                   fieldNo);
                }
                ++result.Counts[c];
            }
            const bool changes = newLine != line || newText != text ||
                                 (partner != i && (newLine != doc.ScriptDialogList()[partner] ||
                                                   partnerText != doc.Items()[partner]));
            if (changes && !recorded) {
                Ed.UndoCommand(QStringLiteral("替换对话行字段"), kUndoSnapshot, UndoItemKind::Snapshot);
                recorded = true;
            }
            if (newLine != line) {
                doc.SetScriptDialog(i, newLine);
                if (partner != i)
                    doc.SetScriptDialog(partner, newLine);
            }
            if (newText != text)
                doc.SetItem(i, newText);
            if (partner != i && partnerText != doc.Items()[partner])
                doc.SetItem(partner, partnerText);

            sel.SetSelected(i, true);
            doc.SearchList.append(QString::number(i));
            if (first < 0)
                first = i;
        }
        sel.SetItemIndex(first >= 0 ? first : keep);
    }
    if (recorded)
        doc.ModifySaved = false;

    const QString foundStr = SearchScriptFoundStr(Params, ass);
    result.Found = sel.SelCount();
    if (result.Found > 0) {
        doc.SearchTitle = InterfaceText(QStringLiteral("找到符合指定条件的字幕"));
        MsgBox(scope.Owner, Caption, MB_ICONINFORMATION,
               scope.SearchRangeStr + QStringLiteral("中共找到 ") + QString::number(result.Found) +
                   QStringLiteral(" 条") + foundStr + QStringLiteral(" 的字幕！") +
                   SearchScriptReplacedStr(Params, result, ass),
               IDYES);
    } else {
        doc.SearchTitle.clear();
        MsgBox(scope.Owner, Caption, MB_ICONINFORMATION,
               scope.SearchRangeStr + QStringLiteral("中没有找到 ") + foundStr + QStringLiteral(" 的字幕！"), IDYES);
    }
    doc.RequestCurrentEntryRefresh();
    if (progress)
        progress->HideProgressBar();
    return result;
}
