/*
 * Carries out the commands that make, view, import, export and apply an ASS template. A template
 * is a text file: a header line, a parameter line with two styles, a tag-stripping flag and two
 * layers, then a script head. The commands share one stored template at Ed.Paths.TemplateFileName.
 * View and Apply first call CheckTemplate, which can run Make or Import when no template exists.
 * Apply hands the lines to ApplyTemplate, which checks the parameter line and resolution before it
 * changes the document, then rewrites head, prefixes and texts after taking one undo snapshot.
 */
#include "commands/script/TemplateCommands.h"

#include "core/ChineseText.h"
#include "core/DoubleLanguage.h"
#include "core/EntryText.h"
#include "core/FileProperties.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TextFile.h"
#include "core/TextItems.h"
#include "formats/FileDetect.h"
#include "script/DialogFields.h"
#include "script/OverrideTags.h"
#include "script/ScriptHead.h"
#include "script/ScriptScaling.h"
#include "script/ScriptStyles.h"
#include "script/TextPosition.h"
#include "editor/Editor.h"
#include "editor/ScriptToolHost.h"

#include <QFile>
#include <QRegularExpression>

// Accepts an integer, where any value but 0 is true, or the words true and false in any case. "-1"
// and " 1 " give true, "0" gives false. For other text, the empty one included, it returns false
// and leaves Value alone, so a caller's default survives.
bool ReadBoolText(const QString& S, bool& Value)
{
    const QString t = S.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok) {
        Value = n != 0;
        return true;
    }
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        Value = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        Value = false;
        return true;
    }
    return false;
}

// The field order is the file format and must match the item numbers in ReadTemplateParamLine and
// TemplateStateOfLines. Styles Cn and En with stripping on and layers 0 and 1 give "Cn,En,-1,0,1".
QString TemplateParamLine(const TemplateChoices& C)
{
    return C.CnStyle + QLatin1Char(',') + C.EnStyle + QLatin1Char(',') +
           (C.DelScript ? QStringLiteral("-1") : QStringLiteral("0")) + QLatin1Char(',') + C.CnLayer +
           QLatin1Char(',') + C.EnLayer;
}

QString TemplateLayer(const QString& Item)
{
    // Only a single digit is a valid layer here; "3" stays "3", while "12", "-1" and text that is
    // no number become "0".
    const int n = StrToIntRoundDef(Item.trimmed(), 0);
    return n >= 0 && n <= 9 ? QString::number(n) : QStringLiteral("0");
}

bool ReadTemplateParamLine(const QString& Line, TemplateChoices& C)
{
    const QString comma = QStringLiteral(",");
    bool del = false;
    // The flag is the only field that can make the line fail. It is tested before the first
    // assignment to C, so a refused line leaves the caller's choices unchanged.
    if (!ReadBoolText(GetStrItem(Line, comma, 2), del))
        return false;
    C.CnStyle = GetStrItem(Line, comma, 0);
    C.EnStyle = GetStrItem(Line, comma, 1);
    C.DelScript = del;
    C.CnLayer = GetStrItem(Line, comma, 3);
    C.EnLayer = GetStrItem(Line, comma, 4);
    return true;
}

QStringList TemplateStyleNames(const QStringList& Lines)
{
    // Names keep the order of the lines and duplicates stay in; TemplateStateOfLines relies on the
    // order when it falls back to the first name.
    QStringList names;
    for (const QString& line : Lines) {
        if (!line.trimmed().toLower().startsWith(QLatin1String("style:")))
            continue;
        const QString name = GetStyleNameOfLine(line);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QStringList NewTemplateLines(const QStringList& HeadList, const TemplateChoices& C)
{
    QStringList lines{kTemplateHeader, TemplateParamLine(C)};
    lines << HeadList;
    return lines;
}

QStringList WithChoices(QStringList Lines, const TemplateChoices& C)
{
    // Padding makes sure index 1 exists before it is assigned. An empty list becomes an empty
    // header line followed by the parameter line.
    while (Lines.size() < 2)
        Lines << QString();
    Lines[1] = TemplateParamLine(C);
    return Lines;
}

namespace {

// A template holds a script head: a few dozen lines, far below this.
constexpr qint64 kMaxTemplateBytes = 16 * 1024 * 1024;

} // namespace

bool ReadTemplateFile(const QString& FileName, QStringList& Lines, QString& Error)
{
    // What is not read (no regular file, too large) is read as nothing: the
    // header check then says it is no template.
    QString reason;
    if (ReadUserTextLines(FileName, kMaxTemplateBytes, Lines, reason) != UserFileRead::Unreadable)
        return true;
    Error = FileFailureText(QStringLiteral("无法读取"), FileName, reason);
    return false;
}

bool ReadCurrentTemplate(const QString& FileName, QStringList& Lines, QString& Error)
{
    // Stricter than ReadTemplateFile: anything but a complete read fails here with its own reason,
    // so the view command can name the cause instead of showing an empty template.
    QString reason;
    switch (ReadUserTextLines(FileName, kMaxTemplateBytes, Lines, reason)) {
    case UserFileRead::Done:
        return true;
    case UserFileRead::NotRegular:
        reason = QStringLiteral("不是普通文件");
        break;
    case UserFileRead::TooLarge:
        // The shift by 20 turns bytes into MB, so the message follows the constant: 16 * 1024 *
        // 1024 >> 20 is 16.
        reason = QStringLiteral("文件大于 %1 MB").arg(kMaxTemplateBytes >> 20);
        break;
    // The reason filled in by ReadUserTextLines is kept as it is.
    case UserFileRead::Unreadable:
        break;
    }
    Error = FileFailureText(QStringLiteral("无法读取"), FileName, reason);
    return false;
}

bool WriteTemplateFile(const QString& FileName, const QStringList& Lines, QString& Error)
{
    QString reason;
    if (WriteSubtitleLines(FileName, Lines, TextEncoding::Utf8Bom, 65001, reason) == WriteResult::Written)
        return true;
    Error = FileFailureText(InterfaceText(QStringLiteral("无法写入")), FileName, reason);
    return false;
}

bool IsTemplateHeader(const QStringList& Lines)
{
    return !Lines.isEmpty() && SameFileHeader(Lines.first(), kTemplateHeader);
}

QString NotTemplateMessage(const QString& FileName)
{
    return ShortenPath(FileName) + QStringLiteral(" 不是 ") + QStringLiteral("Lumetra 9.1") +
           QStringLiteral(" ASS模版文件!");
}

// Gives one entry its template style. An entry in one language gets the style and layer of that
// language. A bilingual entry gets the upper line's style in its prefix and the lower line's as a
// reset tag in the text; its layer stays. With styles Cn and En, a Chinese upper line 你好 and a
// lower line Hi become prefix style Cn and text 你好\N{\rEn}Hi.
TemplatedEntry ApplyTemplateToEntry(const QString& Dialog, const QString& Text, const TemplateChoices& C)
{
    // The prefix is split once and joined once: each field is set as
    // SetScriptDialogFiled would set it on the prefix the step before gave.
    QStringList fields = GetScriptDialogFileds(Dialog);
    TrimDialogNameAndEffect(fields);
    const auto set = [&fields](const QString& Value, int Field) {
        ReadBackDialogFileds(fields);
        SetDialogFiled(fields, Value, Field);
    };
    TemplatedEntry r{QString(), Text};
    // The status is taken from the text as it arrives, so any stripping or scaling has to come
    // before this call, as it does in ApplyTemplate.
    const TDoubleLanguage dl = GetDoubleLanguageStatus(Text);
    if (!dl.IsDoubleLanguage) {
        const bool cn = IsChineseText(Text);
        const QString layer = cn ? C.CnLayer : C.EnLayer;
        set(cn ? C.CnStyle : C.EnStyle, dfStyle);
        set(layer.isEmpty() ? QStringLiteral("0") : layer, dfLayer);
        r.Dialog = JoinScriptDialogFileds(fields);
        return r;
    }
    // IsChinese decides which language is on top here; the lower line gets the other style.
    const QString upStyle = dl.IsChinese ? C.CnStyle : C.EnStyle;
    const QString lowStyle = dl.IsChinese ? C.EnStyle : C.CnStyle;
    set(upStyle, dfStyle);
    QString up, low;
    DoubleLanguageLines(Text, dl, up, low);
    if (!low.isEmpty()) {
        // The lower line already opens with a reset, so its style name is swapped in place instead
        // of a second tag being put in front.
        if (low.startsWith(QLatin1String("{\\r"))) {
            // The old reset ends at the next backslash or closing brace, whichever comes first. In
            // {\rEng\b1}Hi the backslash at 6 wins, and mid(1, 5) gives \rEng without the opening
            // brace. The searches start at 2 to pass the backslash of the reset itself.
            qsizetype end = low.size();
            const qsizetype brace = low.indexOf(QLatin1Char('}'), 2);
            const qsizetype slash = low.indexOf(QLatin1Char('\\'), 2);
            if (brace >= 0)
                end = brace;
            if (slash >= 0 && slash < end)
                end = slash;
            const QString oldReset = low.mid(1, end - 1);
            // Replacing goes through the tag blocks so that a later block of the lower line which
            // resets to the same old style follows along.
            low = MapTagBlocks(low, [&](QString Block) {
                return Block.replace(oldReset, QStringLiteral("\\r") + lowStyle, Qt::CaseInsensitive);
            });
        } else if (!up.isEmpty()) {
            low = QStringLiteral("{\\r") + lowStyle + QLatin1Char('}') + low;
        }
        // A reset in a block that closes the upper line has no text of that line after it, so it
        // is dropped; the lower line brings its own.
        if (up.endsWith(QLatin1Char('}')))
            up = RemoveTagFromLastBlock(up, QStringLiteral("\\r"));
        // The line break is put back only between two lines. With no upper line, the prefix style
        // set earlier is replaced by the lower line's, as that is the only text left.
        if (!up.isEmpty())
            low = QStringLiteral("\\N") + low;
        else
            set(lowStyle, dfStyle);
    }
    r.Dialog = JoinScriptDialogFileds(fields);
    r.Text = up + low;
    return r;
}

// Works in two phases. Up to the resolution check it only reads, so a refused template leaves
// document and undo list as they were. After that there is no early return, which keeps
// BrowBoxBeginUpdate and BrowBoxEndUpdate paired.
bool ApplyTemplate(Editor& Ed, const QStringList& TemplateLines, const QString& UndoTitle, QString& Error)
{
    Document& doc = Ed.Doc;
    TemplateChoices c;
    if (TemplateLines.size() < 2 || !ReadTemplateParamLine(TemplateLines[1], c)) {
        Error = QStringLiteral("ASS 模板的参数行无法识别，字幕未作改变。");
        return false;
    }
    // Layers come from a file that may have been edited by hand, so they are brought into 0 to 9
    // before they reach a prefix.
    c.CnLayer = TemplateLayer(c.CnLayer);
    c.EnLayer = TemplateLayer(c.EnLayer);

    // The old resolution has to be read now, because SetScriptHeadList below replaces the head it
    // comes from.
    const TScriptHead old = GetScriptStyleRecord(doc.ScriptHeadList(), 0, doc.SubTitleFileProperties.Subtitles,
                                                 Ed.Batch());
    const QStringList head = TemplateLines.mid(2);
    // A template that doesn't state a resolution, or states one that is no number, keeps the
    // document's. If a key occurs twice, the last line wins.
    int newX = old.PlayResX;
    int newY = old.PlayResY;
    for (const QString& line : head) {
        const QString low = line.toLower();
        if (low.contains(QLatin1String("playresx:")))
            newX = StrToIntRoundDef(GetStrItem(line, QStringLiteral(":"), 1).trimmed(), old.PlayResX);
        if (low.contains(QLatin1String("playresy:")))
            newY = StrToIntRoundDef(GetStrItem(line, QStringLiteral(":"), 1).trimmed(), old.PlayResY);
    }
    // Zero or negative sizes would make the scale factors below zero or negative and ruin the
    // coordinates.
    if (newX <= 0 || newY <= 0) {
        Error = QStringLiteral("ASS 模板的参考分辨率无效，字幕未作改变。");
        return false;
    }

    // The snapshot must come before the first change, since one undo has to bring back head,
    // properties, prefixes and texts together.
    Ed.UndoCommand(UndoTitle, kUndoSnapshot, UndoItemKind::Snapshot);
    const int top = doc.Selection.TopIndex();
    const int current = doc.Selection.ItemIndex();
    doc.Selection.BrowBoxBeginUpdate();
    // The prefixes are edited in this local copy and stored only after the loop over the entries.
    QStringList dialogs = doc.ScriptDialogList();
    // SSA prefixes start with Marked=0 where ASS has a bare layer number; removing the key turns
    // Marked=0 into 0. The test has to run before the properties below are switched to ASS.
    if (doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ssa) {
        static const QRegularExpression marked(QStringLiteral("Marked="),
                                               QRegularExpression::CaseInsensitiveOption);
        for (QString& d : dialogs)
            d.remove(marked);
    }
    // The file properties are looked up again by the ASS name, so the other fields agree with it.
    TFileProperties p = doc.SubTitleFileProperties;
    p.SubtitleName = QStringLiteral("Advanced SubStation Alpha(ASS)");
    doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::SubtitleName, p);
    doc.SetScriptHeadList(head);

    // Stripped texts hold no tag coordinates, so scaling is needed only when the tags stay and the
    // resolution differs. Going from 384 x 288 to 1920 x 1080 gives the factors 5 and 3.75. The
    // cast to double keeps the division from being done in integers.
    if (c.DelScript) {
        QStringList items = doc.Items();
        for (QString& t : items)
            t = StripTags(t);
        doc.SetItems(items);
    } else if (newX != old.PlayResX || newY != old.PlayResY) {
        ScriptCmdScale(doc, float(double(newX) / old.PlayResX), float(double(newY) / old.PlayResY));
    }

    // The texts are fetched again because the step above may have stored new ones in the document;
    // an earlier copy would undo it.
    QStringList items = doc.Items();
    // Both sizes bound the loop, so lists of unequal length are never read past the shorter one.
    for (int i = 0; i < items.size() && i < dialogs.size(); ++i) {
        const TemplatedEntry e = ApplyTemplateToEntry(dialogs[i], items[i], c);
        dialogs[i] = e.Dialog;
        items[i] = e.Text;
    }
    doc.SetScriptDialogList(dialogs);
    doc.SetItems(items);
    doc.ModifySaved = false;
    doc.Selection.BrowBoxEndUpdate();
    // Scroll position and current entry are put back after the lists were replaced. With no
    // current entry (-1) nothing is selected.
    doc.Selection.SetTopIndex(top);
    doc.Selection.ClearListBoxSelect();
    doc.Selection.SetItemIndex(current);
    if (current >= 0)
        doc.Selection.SetSelected(current, true);
    return true;
}

// Builds the dialog's state and, unlike ReadTemplateParamLine, repairs a bad parameter line
// instead of refusing it. With styles Cn and Eng, the line "Old,Eng,-1,12,1" is shown as Cn, Eng,
// stripping on, layers 0 and 1.
TemplateDialogState TemplateStateOfLines(const QStringList& Lines)
{
    TemplateDialogState s;
    s.Lines = Lines;
    s.StyleNames = TemplateStyleNames(Lines);
    // value() yields an empty string when there is no second line, so a short list falls through
    // to the defaults.
    const QString line = Lines.value(1);
    const QString comma = QStringLiteral(",");
    TemplateChoices read{GetStrItem(line, comma, 0), GetStrItem(line, comma, 1), false, GetStrItem(line, comma, 3),
                         GetStrItem(line, comma, 4)};
    const bool ok = ReadBoolText(GetStrItem(line, comma, 2), read.DelScript);
    const QString first = s.StyleNames.value(0);
    // A style the template doesn't define falls back to the first one, or to an empty name when it
    // defines none.
    auto pick = [&](const QString& Name) { return s.StyleNames.contains(Name) ? Name : first; };
    s.Choices.CnStyle = pick(read.CnStyle);
    s.Choices.EnStyle = pick(read.EnStyle);
    s.Choices.DelScript = ok && read.DelScript;
    s.Choices.CnLayer = TemplateLayer(read.CnLayer);
    s.Choices.EnLayer = TemplateLayer(read.EnLayer);
    // The parameter line is rewritten so that the lines shown and later saved agree with the
    // repaired choices.
    s.Lines = WithChoices(Lines, s.Choices);
    return s;
}

namespace {

QObject* Owner(Editor& Ed)
{
    return Ed.Host().MessageOwner();
}

bool TemplateExists(const Editor& Ed)
{
    return !Ed.Paths.TemplateFileName.isEmpty() && QFile::exists(Ed.Paths.TemplateFileName);
}

bool IsAss(const Editor& Ed)
{
    return Ed.Doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ass;
}

// Shows the dialog on State and saves its lines as the current template on OK.
bool RunTemplateDialog(Editor& Ed, TemplateDialogState& State)
{
    // The dialog works on State itself, so State.Lines holds the user's edits when it returns
    // true. False covers both a cancelled dialog and a failed save, which has been reported by
    // then; callers announce success only on true.
    if (!Ed.ScriptTools().TemplateDialog(State))
        return false;
    QString error;
    if (!WriteTemplateFile(Ed.Paths.TemplateFileName, State.Lines, error)) {
        MsgBox(Owner(Ed), State.Caption, MB_OK | MB_ICONWARNING, error, IDOK);
        return false;
    }
    return true;
}

} // namespace

// Makes sure a stored template exists, offering to create or import one. Only an ASS document can
// serve as a source, so other formats are offered the import alone.
bool CheckTemplate(Editor& Ed, const QString& Title)
{
    if (TemplateExists(Ed))
        return true;
    if (IsAss(Ed)) {
        const int r = MsgBox(Owner(Ed), Title, MB_YESNOCANCEL | MB_ICONINFORMATION,
                             QStringLiteral("当前未导入 ASS 模板。要生成模板吗?\r\n按“是”用当前 ASS 字幕文件生成模板;\r\n"
                                            "按“否”将打开 ASS 模板文件导入模板;\r\n按“取消”退出。"),
                             IDCANCEL);
        if (r == IDYES)
            Action_MakeTemplateExecute(Ed);
        else if (r == IDNO)
            Action_LoadTemplateExecute(Ed);
        else
            return false;
    } else {
        const int r = MsgBox(Owner(Ed), Title, MB_OKCANCEL | MB_ICONINFORMATION,
                             QStringLiteral("当前尚无 ASS 模板。按“确定”将打开 ASS 模板文件导入模板。"), IDCANCEL);
        if (r != IDOK)
            return false;
        Action_LoadTemplateExecute(Ed);
    }
    // The commands above return nothing and can be cancelled or fail, so the file itself is tested
    // again.
    return TemplateExists(Ed);
}

void Action_MakeTemplateExecute(Editor& Ed)
{
    const QString caption = Ed.Actions.CaptionOf(ActionId::Action_MakeTemplate);
    if (!IsAss(Ed)) {
        MsgBox(Owner(Ed), caption, MB_OK | MB_ICONINFORMATION, QStringLiteral("只有ASS字幕文件才能生成ASS模板。"),
               IDOK);
        return;
    }
    // The export has to run before the dialog, because confirming the dialog writes over the same
    // stored file.
    if (TemplateExists(Ed) &&
        MsgBox(Owner(Ed), caption, MB_YESNO | MB_ICONINFORMATION,
               QStringLiteral("　　当前已存在导入的ASS模板，生成新模板会将它覆盖。\r\n　　需要导出它保存为模板文件吗?"),
               IDNO) == IDYES)
        Action_SaveAsTemplateExecute(Ed);
    TemplateDialogState s;
    s.Caption = caption;
    s.Title = QStringLiteral("根据当前 ASS 字幕文件将生成并导入如下 ASS 模板：");
    s.StyleNames = ScriptStyleNames(Ed.Doc.ScriptHeadList());
    // Both languages start on the first style of the document; value(0) gives an empty name when
    // it has none.
    s.Choices.CnStyle = s.StyleNames.value(0);
    s.Choices.EnStyle = s.StyleNames.value(0);
    s.Lines = NewTemplateLines(Ed.Doc.ScriptHeadList(), s.Choices);
    if (!RunTemplateDialog(Ed, s))
        return;
    MsgBox(Owner(Ed), caption, MB_OK | MB_ICONINFORMATION,
           QStringLiteral("　　已将当前 ASS 字幕文件风格脚本生成为 ASS 模板。以后对其他 ASS 字幕文件进行“应用 ASS "
                          "模板”操作时，该文件的风格样式将被替换为本模板的风格样式。"),
           IDOK);
}

void Action_ViewTemplateExecute(Editor& Ed)
{
    const QString caption = Ed.Actions.CaptionOf(ActionId::Action_ViewTemplate);
    if (!CheckTemplate(Ed, caption))
        return;
    QStringList lines;
    QString error;
    if (!ReadCurrentTemplate(Ed.Paths.TemplateFileName, lines, error)) {
        MsgBox(Owner(Ed), caption, MB_OK | MB_ICONWARNING, error, IDOK);
        return;
    }
    TemplateDialogState s = TemplateStateOfLines(lines);
    s.Caption = caption;
    s.Title = QStringLiteral("当前已导入的 ASS 模板：");
    if (RunTemplateDialog(Ed, s))
        MsgBox(Owner(Ed), caption, MB_OK | MB_ICONINFORMATION, QStringLiteral("当前 ASS 模板修改结果已保存。"), IDOK);
}

void Action_LoadTemplateExecute(Editor& Ed)
{
    // An import needs the user to pick a file, so a batch run does nothing here, and CheckTemplate
    // then finds no template and returns false.
    if (Ed.Batch())
        return;
    const QString title = QStringLiteral("导入ASS模板");
    const QString file =
        Ed.ScriptTools().OpenTemplateFile(InterfaceText(title), QStringLiteral("ASS模板文件(*.template)|*.template"));
    if (file.isEmpty())
        return;
    QStringList lines;
    QString error;
    // Reading and the header check come before the write, so a wrong file leaves the stored
    // template in place. Writing the lines out again, not copying the file, stores every import as
    // UTF-8 with a BOM.
    if (!ReadTemplateFile(file, lines, error)) {
        MsgBox(Owner(Ed), title, MB_OK | MB_ICONWARNING, error, IDOK);
        return;
    }
    if (!IsTemplateHeader(lines)) {
        MsgBox(Owner(Ed), title, MB_OK | MB_ICONINFORMATION, NotTemplateMessage(file), IDOK);
        return;
    }
    if (!WriteTemplateFile(Ed.Paths.TemplateFileName, lines, error)) {
        MsgBox(Owner(Ed), title, MB_OK | MB_ICONWARNING, error, IDOK);
        return;
    }
    MsgBox(Owner(Ed), title, MB_OK | MB_ICONINFORMATION, QStringLiteral("ASS模板导入成功！"), IDOK);
}

void Action_SaveAsTemplateExecute(Editor& Ed)
{
    const QString title = InterfaceText(QStringLiteral("导出 ASS 模板"));
    const QString file = Ed.ScriptTools().SaveTemplateFile(
        title,
        InterfaceText(QStringLiteral("ASS模板(")) + QStringLiteral("*.template)|*.template"));
    if (file.isEmpty())
        return;
    // A template that is no regular file or far too large is no template:
    // as when none exists, nothing is copied.
    QByteArray bytes;
    QString error;
    // The export copies raw bytes, so the file written matches the stored template byte for byte.
    if (ReadUserFile(Ed.Paths.TemplateFileName, kMaxTemplateBytes, bytes, error) != UserFileRead::Done)
        return;
    if (!WriteFileReplacing(file, bytes, error))
        MsgBox(Owner(Ed), title, MB_OK | MB_ICONERROR, FileFailureText(InterfaceText(QStringLiteral("无法写入")), file, error));
}

void Action_ApplyTemplateExecute(Editor& Ed)
{
    const QString title = QStringLiteral("应用 ASS 模板");
    if (!CheckTemplate(Ed, title))
        return;
    QStringList lines;
    QString error;
    if (!ReadTemplateFile(Ed.Paths.TemplateFileName, lines, error)) {
        MsgBox(Owner(Ed), title, MB_OK | MB_ICONWARNING, error, IDOK);
        return;
    }
    // ReadTemplateFile reports success for a file it did not take in as text, so this check is
    // what stops such a file before ApplyTemplate.
    if (!IsTemplateHeader(lines)) {
        MsgBox(Owner(Ed), title, MB_OK | MB_ICONINFORMATION, NotTemplateMessage(Ed.Paths.TemplateFileName), IDOK);
        return;
    }
    QString text;
    if (!IsAss(Ed)) {
        // The short format name stands in brackets at the end of the long one: a name ending in
        // "(SSA)" gives these five characters, and mid(1, 3) leaves SSA.
        const QString name = Ed.Doc.SubTitleFileProperties.SubtitleName.right(5).mid(1, 3);
        text = QStringLiteral("当前字幕文件将从 ") + name + QStringLiteral(" 格式被转换为 ASS 格式, 且");
    }
    text += QStringLiteral("当前字幕的所有样式将被 ASS 模板样式取代、风格覆盖代码中的有关座标、尺寸的参数也会随新的"
                           "字幕参考分辨率按比例改变。\r\n确定要应用 ASS 模板吗?");
    // Nothing has been changed up to this question; declining it leaves document and undo list
    // alone.
    if (MsgBox(Owner(Ed), title, MB_OKCANCEL | MB_ICONINFORMATION, text, IDOK) != IDOK)
        return;
    if (!ApplyTemplate(Ed, lines, Ed.Actions.CaptionOf(ActionId::Action_ApplyTemplate), error)) {
        MsgBox(Owner(Ed), title, MB_OK | MB_ICONWARNING, error, IDOK);
        return;
    }
    MsgBox(Owner(Ed), QStringLiteral("应用ASS模板"), MB_OK | MB_ICONINFORMATION,
           QStringLiteral("ASS模板的风格样式已成功地应用到当前字幕文件。"), IDOK);
}

// The handlers hold a reference to Ed, so the editor must outlive its action table's use of them.
void RegisterTemplateCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    t.Bind(ActionId::Action_MakeTemplate, [&Ed] { Action_MakeTemplateExecute(Ed); });
    t.Bind(ActionId::Action_ViewTemplate, [&Ed] { Action_ViewTemplateExecute(Ed); });
    t.Bind(ActionId::Action_LoadTemplate, [&Ed] { Action_LoadTemplateExecute(Ed); });
    t.Bind(ActionId::Action_SaveAsTemplate, [&Ed] { Action_SaveAsTemplateExecute(Ed); });
    t.Bind(ActionId::Action_ApplyTemplate, [&Ed] { Action_ApplyTemplateExecute(Ed); },
           [&Ed](Action& A) {
               // Apply is enabled for an ASS document, or in a batch that isn't limited by
               // OnlyBatchCmd, provided DoNotClose is 0. A sender of BatchSender::Option enables
               // it regardless of format and DoNotClose.
               A.Enabled = ((Ed.Doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ass ||
                             (Ed.Batch() && !Ed.BatchCtx.OnlyBatchCmd)) &&
                            Ed.DoNotClose == 0) ||
                           Ed.BatchCtx.ActionSender == BatchSender::Option;
           });
}
