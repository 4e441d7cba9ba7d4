// Writing SSA and ASS files: the normalised head, the attachment sections,
// the events header, the other events and one "Dialogue:" line per entry.
#include "shell/ScriptWriter.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "script/DashDialog.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
#include "script/TextPosition.h"
#include "shell/Editor.h"
#include "shell/FileCommands.h"

#include <QSet>

namespace {

const QString kComma = QStringLiteral(",");

// The lines of a list's text with blanks and control characters cut from
// both ends of the whole.
QStringList TrimmedLines(const QStringList& List)
{
    const QString text = TrimCtl(List.join(QStringLiteral("\r\n")));
    // Splitting an empty text would give one empty string, and so a stray blank line in the file;
    // an empty list adds nothing.
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

} // namespace

QString DialogTimeStr(const QString& TimeStr)
{
    const QString t = NormalizeTimeStr(TimeStr);
    // The fraction is cut to two digits, not rounded: "01:02:03,456" becomes "1:02:03.45" and
    // "12:00:00,999" becomes "12:00:00.99".
    const QString s = t.left(8) + u'.' + t.mid(9, 2);
    // One hour digit below ten hours; from ten hours on both digits stay.
    return s.startsWith(u'0') ? s.mid(1) : s;
}

QString RestoreDialog(const Document& Doc, int Index, int Subtitles)
{
    const QString timeLine = Doc.WrittenTimeLine(Index);
    QString prefix = SetScriptDialogLine(Doc.ScriptDialogList().at(Index));
    // The layer field depends on the kind written: kind 2 carries "Marked=" before the digits, so
    // "0" becomes "Marked=0", and kind 3 has that mark taken out again. Other kinds keep the field
    // as it is.
    if (Subtitles == 2) {
        prefix = SetScriptDialogFiled(prefix, QStringLiteral("Marked=") + KeepDigits(GetScriptDialogFiled(prefix, dfLayer)),
                                      dfLayer);
    } else if (Subtitles == 3) {
        prefix.remove(QStringLiteral("Marked="));
    }
    prefix = SetScriptDialogFiled(prefix, DialogTimeStr(GetStartTime(timeLine)), dfStart);
    return SetScriptDialogFiled(prefix, DialogTimeStr(GetEndTime(timeLine)), dfEnd);
}

void CheckScriptHead(const Document& Doc, QStringList& List)
{
    QSet<QString> used;
    for (const QString& d : Doc.ScriptDialogList())
        used.insert(GetScriptDialogFiled(d, dfStyle));
    auto isUsed = [&](const QString& Name) {
        if (used.contains(Name))
            return true;
        // A style can also be called from inside an entry's text by a reset tag. The name must be
        // followed by "}" or "\", so "\rTop2" does not count as a use of the style "Top".
        const QString reset = QStringLiteral("\\r") + Name;
        for (const QString& text : Doc.Items()) {
            if (text.contains(reset + u'}') || text.contains(reset + u'\\'))
                return true;
        }
        return false;
    };
    // The index moves on only when a line stays, because a removal shifts the next line into its
    // place. Lines that yield no style name are kept.
    for (qsizetype i = 0; i < List.size();) {
        const QString name = GetStyleNameOfLine(List.at(i));
        if (!name.isEmpty() && !isUsed(name))
            List.removeAt(i);
        else
            ++i;
    }
}

bool BuildScriptLines(Editor& Ed, const QString& FileName, TFileProperties& FileProperties,
                      bool SelectOnly, QStringList& Lines)
{
    Lines.clear();
    Document& Doc = Ed.Doc;
    const int kind = FileProperties.Subtitles;
    const THeadComments comments{Doc.MusicBeat, Doc.ManualBilingual};

    TScriptHead head;
    try {
        // The head is read as the document's present kind, and only then is its script type set to
        // the kind being written. The order matters when a file is saved as the other kind.
        head = GetScriptStyleRecord(Doc.ScriptHeadList(), 0, Doc.SubTitleFileProperties.Subtitles, Ed.Batch());
        head.ScriptType = kind == 2 ? kSsaScriptType : kAssScriptType;
        QStringList headList = Doc.ScriptHeadList();
        if (headList.isEmpty())
            CreateScriptHead(headList, head, comments);
        FormatScriptHead(headList, head, Ed.UseEnFontName, comments);
        // The normalised head goes back into the document, even when only selected entries are
        // written. This is the last step of the try block, so a style that cannot be converted
        // leaves the document's head list as it was and Lines empty. Unused styles are dropped
        // later, from a copy.
        Doc.SetScriptHeadList(headList);
    } catch (const StyleConvertError& e) {
        MsgBox(Ed.Host().MessageOwner(), QStringLiteral("文件保存错误"), MB_ICONERROR,
               ShortenPath(FileName) + QLatin1Char(':') + e.Message(), IDYES);
        return false;
    }

    QStringList copy = Doc.ScriptHeadList();
    if (Ed.SaveCheckStyle)
        CheckScriptHead(Doc, copy);
    // The head must end with the events header and its format line. They are taken off in reverse
    // order so that the attachment sections can go in before them.
    const QString eventsFormat = copy.takeLast();
    const QString eventsHeader = copy.takeLast();
    Lines = copy;

    if (Ed.Batch() && Ed.BatchAnnex) {
        Lines << Ed.BatchAnnexList;
    } else if (FileName == Doc.ModifyFileName && !Ed.ViewEditingFile) {
        Lines << Doc.FontsList();
    } else if (!(Ed.SaveCheckAnnex && !Ed.ViewEditingFile)) {
        Lines << Doc.FontsList() << Doc.GraphicsList();
    }
    Lines << eventsHeader << eventsFormat << TrimmedLines(Doc.OtherEventsList());

    QList<int> written;
    // Maps an entry's index to its line in Lines; -1 marks an entry left out of a selection-only
    // save.
    QList<qsizetype> lineOf(Doc.Count(), -1);
    for (int i = 0; i < Doc.Count(); ++i) {
        if (SelectOnly && !Doc.Selection.Selected(i))
            continue;
        QString prefix = RestoreDialog(Doc, i, kind);
        QString text = SetSoftCr(Ed, Doc.Items().at(i), Ed.Action_MergeDialogChecked);
        int marginL = 0;
        // The service is optional. When it returns true, its left margin replaces the entry's own,
        // padded to four digits: 20 is written as "0020".
        if (Ed.ScriptServices.CheckDialog && Ed.ScriptServices.CheckDialog(Doc, text, marginL, head, i))
            prefix = SetScriptDialogFiled(prefix, ZeroPad(QString::number(marginL), 4), dfMarginL);
        written << i;
        lineOf[i] = Lines.size();
        Lines << prefix + kComma + text;
    }

    // Margins are evened out only after every line is built, because a pair's second line comes
    // later than its first. Fields 0 to 8 are the prefix and the text starts at field 9, so commas
    // within the text survive the rejoining.
    if (Ed.Action_LeftAlignChecked && Ed.ScriptServices.IsDoubleLanguageLineD) {
        auto marginOf = [&](qsizetype Line) {
            return StrToIntRoundDef(GetScriptDialogFiled(LeftStrItems(Lines.at(Line), kComma, 8), dfMarginL), 0);
        };
        auto setMargin = [&](qsizetype Line, int Value) {
            const QString& line = Lines.at(Line);
            Lines[Line] = SetScriptDialogFiled(LeftStrItems(line, kComma, 8), ZeroPad(QString::number(Value), 4),
                                               dfMarginL)
                          + kComma + RightStrItems(line, kComma, 9);
        };
        for (int k : std::as_const(written)) {
            if (!IsDialog(RightStrItems(Lines.at(lineOf[k]), kComma, 9)))
                continue;
            int p = k;
            // The service moves p from k to the partner entry. The range test must come before
            // lineOf[p] is read, and a partner that was not written leaves the line as it is.
            if (!Ed.ScriptServices.IsDoubleLanguageLineD(Doc, p) || p <= k || p >= Doc.Count() || lineOf[p] < 0)
                continue;
            // Both lines of a pair take the smaller margin: 40 and 25 both become "0025".
            const int m = qMin(marginOf(lineOf[k]), marginOf(lineOf[p]));
            setMargin(lineOf[k], m);
            setMargin(lineOf[p], m);
        }
    }
    return true;
}
