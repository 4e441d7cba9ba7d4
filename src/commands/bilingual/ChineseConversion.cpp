/*
 * Rewrites entry texts for Chinese documents: script conversion of the whole document, and width
 * or punctuation changes of the selected entries. The two script directions differ only in the
 * function they hand to ConvertDocument, which collects all new texts from ConvertAll's threads
 * before it touches the document. The selection commands work entry by entry under an
 * EntryListLock, after SelectedWithPartners has widened the selection. On both paths the undo
 * snapshot has to come before the first write, and the top row is read beforehand and put back
 * afterwards.
 */
#include "commands/bilingual/ChineseConversion.h"

#include "bilingual/ChineseConvert.h"
#include "core/ChineseText.h"
#include "core/CodePages.h"
#include "core/Document.h"
#include "core/DoubleLanguage.h"
#include "core/EntrySelection.h"
#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/Progress.h"
#include "core/TextItems.h"
#include "editor/Editor.h"
#include "effects/Stereo3dLine.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// Converts every entry text with Convert, spread over a few threads (the
// converter is only read). Reports whether any text changed and whether any
// held Chinese.
template <typename Convert>
QStringList ConvertAll(const QStringList& Texts, Convert&& Fn, bool& Changed, bool& Chinese)
{
    const qsizetype n = Texts.size();
    QStringList out(n);
    // One worker per 2000 entries, limited to four and to the hardware threads: on a four-thread
    // machine 5000 entries give 2 workers and 1500 give 1. hardware_concurrency may return 0 when
    // the number is unknown, so the inner max keeps the upper bound of clamp from falling below
    // the lower one.
    const int workers = int(std::clamp<qsizetype>(n / 2000, 1, std::max(1u, std::min(4u, std::thread::hardware_concurrency()))));
    // Each worker has its own flag, so no lock is needed. The elements are char because
    // vector<bool> packs flags into shared bytes, and workers writing neighbouring flags would
    // race.
    std::vector<char> changed(workers, 0), chinese(workers, 0);
    auto run = [&](int W) {
        // Workers take interleaved entries: with two of them, worker 0 does 0, 2, 4 and worker 1
        // does 1, 3, 5. No slot of out is written twice, and out already has its full size, so
        // nothing moves while the threads run.
        for (qsizetype k = W; k < n; k += workers) {
            const TWideTransStr r = Fn(Texts[k]);
            changed[W] |= r.Changed || r.WStr != Texts[k];
            chinese[W] |= r.IsChinese;
            out[k] = r.WStr;
        }
    };
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w)
        threads.emplace_back(run, w);
    // The calling thread does share 0 itself, so a small document starts no thread. The flags are
    // read only after every join.
    run(0);
    for (std::thread& t : threads)
        t.join();
    Changed = std::any_of(changed.begin(), changed.end(), [](char c) { return c != 0; });
    Chinese = std::any_of(chinese.begin(), chinese.end(), [](char c) { return c != 0; });
    return out;
}

// The result tells whether Chinese was seen, not whether something changed: a run without any
// write or undo step can still return true.
template <typename Convert>
bool ConvertDocument(Editor& Ed, const QString& Title, bool UndoCmd, Convert&& Fn)
{
    Document& doc = Ed.Doc;
    if (doc.Count() == 0)
        return false;
    EntrySelection& sel = doc.Selection;
    const int current = sel.ItemIndex();
    const int top = sel.TopIndex();
    ProgressDisplay* progress = Ed.Host().Progress();
    if (progress)
        progress->ShowProgressBar();
    bool changed = false;
    bool chinese = false;
    const QStringList texts = ConvertAll(doc.Items(), Fn, changed, chinese);
    if (progress)
        progress->SetPosition(100);
    if (changed) {
        if (UndoCmd)
            Ed.UndoCommand(Title, kUndoSnapshot, UndoItemKind::Snapshot);
        EntryListLock lock(sel);
        doc.SetItems(texts);
        doc.ModifySaved = false;
    }
    sel.SetItemIndex(current);
    sel.SetSelected(current, true);
    sel.SetTopIndex(top);
    if (progress)
        progress->HideProgressBar();
    return chinese;
}

// The selected entries after their 3D partners joined them.
QList<int> SelectedWithPartners(Editor& Ed)
{
    Selecte3DLines(Ed.Doc, Ed.Batch());
    return Ed.Doc.Selection.SelectedIndexes();
}

} // namespace

bool SimToTra(Editor& Ed, const QString& Title, bool UndoCmd)
{
    const ChineseConverter& converter = Ed.Converter;
    return ConvertDocument(Ed, Title, UndoCmd, [&converter](const QString& S) { return converter.S2TW(S, true); });
}

bool TraToSim(Editor& Ed, const QString& Title, bool UndoCmd)
{
    const ChineseConverter& converter = Ed.Converter;
    // Outside a Chinese system the engine needs a blank before each code.
    const bool spaced = (GetUILangID() & 0x3ff) != 0x04;
    return ConvertDocument(Ed, Title, UndoCmd, [&converter, spaced](const QString& S) {
        if (!spaced)
            return converter.T2SW(S);
        QString text = S;
        text.replace(u'\\', QStringLiteral(" \\"));
        TWideTransStr r = converter.T2SW(text);
        // Takes out one blank per backslash, the one added above, so a blank of the entry's own
        // survives: "a \N" went in as "a  \N" and comes back as "a \N".
        r.WStr.replace(QStringLiteral(" \\"), QStringLiteral("\\"));
        // ConvertAll also compares the strings, so an unconverted entry has to return exactly as
        // it came or it would count as changed.
        if (!r.Changed)
            r.WStr = S;
        return r;
    });
}

void Action_T2SExecute(Editor& Ed)
{
    if (TraToSim(Ed, Ed.Actions.CaptionOf(ActionId::Action_T2S), true))
        Ed.Doc.SubTitleFileProperties.CodePage = 936;
}

void WidthConvert(Editor& Ed, bool ToFullWidth)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const QString caption = Ed.Actions.CaptionOf(ToFullWidth ? ActionId::Action_Half2Full : ActionId::Action_Full2Half);
    ProgressDisplay* progress = Ed.Host().Progress();
    if (progress)
        progress->ShowProgressBar();
    {
        EntryListLock lock(sel);
        const int current = sel.ItemIndex();
        const int top = sel.TopIndex();
        const QList<int> selected = SelectedWithPartners(Ed);
        if (!selected.isEmpty())
            Ed.UndoCommand(caption, kUndoSnapshot, UndoItemKind::Snapshot);
        const int n = doc.Count();
        // The bar moves once a percent: each move lets the window turn.
        int shown = -1;
        for (int k : selected) {
            // Ranges from 1 to 100: with 200 entries, index 0 gives 1 and index 199 gives 100. The
            // product is taken in 64 bits so that a large index cannot overflow.
            const int percent = int(qint64(k) * 100 / n) + 1;
            if (progress && percent != shown)
                progress->SetPosition(shown = percent);
            const QString& text = doc.Items().at(k);
            doc.SetItem(k, ToFullWidth ? FormatPunctuation(text, 2) : ToHalfWidth(text));
        }
        if (!selected.isEmpty())
            doc.ModifySaved = false;
        sel.SetItemIndex(current);
        sel.SetTopIndex(top);
    }
    if (progress)
        progress->HideProgressBar();
}

QString QuotationMarks(const QString& Str)
{
    const QChar doubleMark(0xFF02), singleMark(0xFF07);
    if (!Str.contains(doubleMark) && !Str.contains(singleMark))
        return Str;
    const QChar marks[] = {InterfaceText(QStringLiteral("“中")).at(0), InterfaceText(QStringLiteral("”中")).at(0),
                           InterfaceText(QStringLiteral("‘中")).at(0), InterfaceText(QStringLiteral("’中")).at(0)};
    QString out = Str;
    // The two kinds toggle independently, so single marks may nest inside double ones. An unpaired
    // mark turns the direction of all later marks of its kind in the same string; each call starts
    // afresh with an opening mark.
    bool doubleOpen = false;
    bool singleOpen = false;
    for (QChar& c : out) {
        if (c == doubleMark) {
            c = doubleOpen ? marks[1] : marks[0];
            doubleOpen = !doubleOpen;
        } else if (c == singleMark) {
            c = singleOpen ? marks[3] : marks[2];
            singleOpen = !singleOpen;
        }
    }
    return out;
}

int CnMarks(Editor& Ed)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    ProgressDisplay* progress = Ed.Host().Progress();
    if (progress)
        progress->ShowProgressBar();
    const int top = sel.TopIndex();
    int count = 0;
    {
        EntryListLock lock(sel);
        const int n = doc.Count();
        int shown = -1;
        for (int k : SelectedWithPartners(Ed)) {
            const QString& text = doc.Items().at(k);
            if (!IsChineseText(text))
                continue;
            const int percent = int(qint64(k) * 100 / n);
            if (progress && percent != shown)
                progress->SetPosition(shown = percent);
            // The snapshot is taken once, just before the first write. A selection without Chinese
            // text therefore leaves no undo step.
            if (count++ == 0)
                Ed.UndoCommand(Ed.Actions.CaptionOf(ActionId::Action_CnMarks), kUndoSnapshot, UndoItemKind::Snapshot);
            const TDoubleLanguage dl = GetDoubleLanguageStatus(text);
            if (!dl.IsDoubleLanguage) {
                // QuotationMarks replaces only the full-width marks, so it has to run on the
                // result of FormatPunctuation.
                doc.SetItem(k, QuotationMarks(FormatPunctuation(text, 0)));
                continue;
            }
            const QString cn = QuotationMarks(TrimCtl(FormatPunctuation(GetChineseSubtitle(text, dl), 0)));
            const QString fo = TrimCtl(GetNotChineseSubtitle(text, dl));
            // The entry's own status decides which part goes on top, so the order of its languages
            // stays as it was.
            doc.SetItem(k, dl.IsChinese ? cn + kHardBreak + fo : fo + kHardBreak + cn);
        }
        if (count > 0)
            doc.ModifySaved = false;
        sel.SetTopIndex(top);
    }
    static const char* const rules[] = {
        "1.英文字母、数字统一转半角(单词之间的\".\"也保留半角字符，例如网址)",
        "2.单个\".\"号转换为\"。\"；连续两个以上\".\"转换为\"……\"",
        "3.单个\"-\"号转换为\"－\"；连续两个以上\"-\"转换为\"——\"",
        "4.单个半(全)角空格转换为一个半角空格；连续两个以上半(全)角空格转换为一个全角空格。",
        "5.半角单、双引号自动转换为中文对应的前后单、双引号，并允许嵌套。",
        "6.其他标点符号直接半角转全角。",
    };
    QString message = QStringLiteral("已将当前字幕文件所选字幕中的 ") + QString::number(count) +
                      QStringLiteral(" 条中文字幕行作了以下规范：");
    for (const char* rule : rules)
        message += QStringLiteral("\r\n") + QString::fromUtf8(rule);
    MsgBox(Ed.Host().MessageOwner(), QStringLiteral("规范中文字幕"), MB_ICONINFORMATION, message);
    if (progress)
        progress->HideProgressBar();
    return count;
}
