/*
 * Keeps subtitle styles as comma-separated lines in numbered registry values and carries them to
 * and from style files. Export runs from LoadUserStyles through StyleFileBytes to the disk. Import
 * runs through ImportStyleFile, which works on a copy of the library, and reaches the registry in
 * SaveUserStyles only when lines were added. The first item of a line is its name and the second
 * its font; duplicates and name clashes are decided by comparing text, not parsed styles.
 */
#include "commands/script/UserStyles.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "core/TextFile.h"
#include "core/TextItems.h"
#include "formats/FileDetect.h"
#include "player/PlayerDefaultStyle.h"
#include "script/FontNameTable.h"
#include "platform/Registry.h"
#include "editor/ActionTable.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/ScriptToolHost.h"

#include <QCollator>

#include <algorithm>

namespace {

// A style line takes a few hundred bytes: a library of tens of thousands
// stays far below this.
constexpr qint64 kMaxStyleFileBytes = 16 * 1024 * 1024;

// Shared by the reader and the writer so that their numbering agrees; it starts at 0, without
// padding.
QString valueName(int I)
{
    return QStringLiteral("Style") + QString::number(I);
}

// The values of a style line without its name: "Kai,SimHei,20" gives "SimHei,20". A line without a
// comma gives an empty string.
QString afterFirstComma(const QString& Line)
{
    const qsizetype p = Line.indexOf(QLatin1Char(','));
    return p < 0 ? QString() : Line.mid(p + 1);
}

// The counterpart of afterFirstComma; a line without a comma counts as a name in full.
QString beforeFirstComma(const QString& Line)
{
    const qsizetype p = Line.indexOf(QLatin1Char(','));
    return p < 0 ? Line : Line.left(p);
}

}  // namespace

// A missing value reads as the empty default, which ends the loop. The numbers must therefore stay
// gapless: with Style0 and Style2 stored but no Style1, only Style0 is returned.
QStringList LoadUserStyles()
{
    QStringList list;
    for (int n = 0;; ++n) {
        const QString line = RegReadStr(QString::fromLatin1(UserStylesKey), valueName(n), QString());
        if (line.isEmpty())
            break;
        list.append(line);
    }
    return list;
}

void SortUserStyles(QStringList& List)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps lines that the collator ranks equal in their previous order, so saving
    // an already sorted library does not reshuffle it.
    std::stable_sort(List.begin(), List.end(),
                     [&collator](const QString& A, const QString& B) { return collator.compare(A, B) < 0; });
}

// List comes back sorted even when the key cannot be opened, because the sort comes first. A
// failed write returns before anything is deleted.
bool SaveUserStyles(QStringList& List)
{
    SortUserStyles(List);
    Registry reg;
    if (!reg.OpenKey(QString::fromLatin1(UserStylesKey), true))
        return false;
    for (int i = 0; i < List.size(); ++i)
        if (!reg.WriteString(valueName(i), List[i]))
            return false;
    // The surplus of a longer library, and anything else under the key.
    const QStringList names = reg.GetValueNames();
    // The names are collected before the first deletion, so deleting does not disturb the listing.
    // With three lines, Style0 to Style2 stay and Style3 goes; an empty List removes every value.
    // The comparison ignores case because registry value names do.
    for (const QString& name : names) {
        bool isLine = false;
        for (int i = 0; i < List.size() && !isLine; ++i)
            isLine = name.compare(valueName(i), Qt::CaseInsensitive) == 0;
        if (!isLine)
            reg.DeleteValue(name);
    }
    return true;
}

// Keeps the order and size of Library, so an index into the names is also an index into the lines.
QStringList UserStyleNames(const QStringList& Library)
{
    QStringList names;
    names.reserve(Library.size());
    for (const QString& line : Library)
        names.append(GetStrItem(line, QStringLiteral(","), 0));
    return names;
}

QByteArray StyleFileBytes(const QStringList& Library, const TStyle& PlayerDefault, int FontLcid)
{
    TStyle def = PlayerDefault;
    // ImportStyleFile recognises the player's style by exactly this name; under another name it
    // would be imported as a library line.
    def.Name = QStringLiteral("default");
    QStringList lines;
    lines << QString::fromLatin1(UserStylesHeader) << StyleToStr(def, FontLcid);
    const QString comma = QStringLiteral(",");
    for (const QString& line : Library)
        lines << SetStrItem(line, GetFontName(GetStrItem(line, comma, 1), FontLcid), comma, 1);
    // Without the mark, ImportStyleFile would fall back to the ANSI code page and misread
    // non-ASCII names.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

// Each line is checked against result.Library, which grows as lines are added, so repeats within
// the file are caught as well. Without a matching header the result holds the old library, zero
// counts and HeaderOk false.
StyleImport ImportStyleFile(const QByteArray& FileBytes, const QStringList& Library)
{
    StyleImport result;
    result.Library = Library;
    const QStringList lines = LoadTextLines(FileBytes, EncodingOfMark(FileBytes, TextEncoding::Ansi));
    if (lines.isEmpty() || !SameFileHeader(lines.first(), QString::fromLatin1(UserStylesHeader)))
        return result;
    result.HeaderOk = true;
    // k is the number of items in a full style line. A line may lack up to two of them; a shorter
    // one is skipped and appears in no count.
    const int k = StrItemCount(StyleToStr(GetSPDefaultStyle(), 0), QStringLiteral(","));
    for (const QString& line : lines) {
        if (StrItemCount(line, QStringLiteral(",")) < k - 2)
            continue;
        const QString name = beforeFirstComma(line);
        // The match is case-sensitive. Such a line stays out of the library and the counts, and if
        // there are several, the last one wins.
        if (name == QLatin1String("default")) {
            result.PlayerDefault = StrToStyle(line);
            continue;
        }
        const QString rest = afterFirstComma(line);
        bool identical = false;
        bool nameTaken = false;
        for (const QString& have : result.Library) {
            // Only the values count here: "A,Arial,20" is identical to a stored "B,Arial,20"
            // although the names differ.
            identical = identical || afterFirstComma(have) == rest;
            nameTaken = nameTaken || beforeFirstComma(have) == name;
        }
        // Tested before the name, so a line that repeats both name and values is skipped rather
        // than added under a new name.
        if (identical) {
            ++result.Identical;
            continue;
        }
        QString added = line;
        if (nameTaken) {
            added = SetStrItem(line, GetUniqueItemName(name, result.Library), QStringLiteral(","), 0);
            // A renamed line is counted in Added too, so the total in StyleImportReport includes
            // it.
            ++result.Renamed;
        }
        result.Library.append(added);
        ++result.Added;
    }
    return result;
}

// The notes on skipped and renamed lines appear only when their counts are above zero; the total
// is shown even when it is 0.
QString StyleImportReport(const StyleImport& Result)
{
    QString text;
    if (Result.Identical > 0)
        text += QStringLiteral("有 %1 条各参数相同的样式未被导入。\r\n").arg(Result.Identical);
    if (Result.Renamed > 0)
        text += QStringLiteral("有 %1 条样式名相同参数不同的样式被改名导入。\r\n").arg(Result.Renamed);
    text += QStringLiteral("总计成功导入 %1 条自定义样式。").arg(Result.Added);
    return text;
}

// Reads the store on every call, so the state of the export command follows changes to the
// library.
bool SaveStylesUpdate(Editor& Ed)
{
    (void)Ed;
    return !LoadUserStyles().isEmpty();
}

// Reports only a failure; a successful export shows no message.
void SaveStylesToFile(Editor& Ed, const QString& FileName)
{
    const QByteArray bytes = StyleFileBytes(LoadUserStyles(), GetSPDefaultStyle(), Ed.UseEnFontName);
    QString error;
    if (!WriteFileReplacing(FileName, bytes, error))
        MsgBox(Ed.Host().MessageOwner(), InterfaceText(QStringLiteral("导出自定义样式")), MB_OK | MB_ICONERROR,
               FileFailureText(InterfaceText(QStringLiteral("无法写入")), FileName, error));
}

void LoadStylesFromFile(Editor& Ed, const QString& FileName)
{
    const QString caption = InterfaceText(QStringLiteral("导入自定义样式"));
    QObject* owner = Ed.Host().MessageOwner();
    // What is not read (no regular file, far too large for a style library)
    // gives no bytes: no style file.
    QByteArray bytes;
    QString unread;
    ReadUserFile(FileName, kMaxStyleFileBytes, bytes, unread);
    QStringList library = LoadUserStyles();
    StyleImport result = ImportStyleFile(bytes, library);
    if (!result.HeaderOk) {
        MsgBox(owner, caption, MB_OK | MB_ICONERROR,
               InterfaceText(QStringLiteral("无法导入 ")) + ShortenPath(FileName) +
                   InterfaceText(QStringLiteral(": 不是 Lumetra 用户自定义样式文件!")));
        return;
    }
    // The player's default style changes only when the user agrees.
    if (result.PlayerDefault) {
        TStyle current = GetSPDefaultStyle();
        TStyle incoming = *result.PlayerDefault;
        // Name and play resolution are taken from the current style so that they do not count as a
        // difference. The file's style is named "default", so without this the question could
        // appear even when the other values agree.
        incoming.Name = current.Name;
        incoming.PlayResX = current.PlayResX;
        incoming.PlayResY = current.PlayResY;
        if (StyleToStr(incoming, 0) != StyleToStr(current, 0) &&
            MsgBox(owner, caption, MB_YESNO | MB_ICONQUESTION,
                   InterfaceText(QStringLiteral("文件中带有播放器的默认字幕样式，要用它替换当前的默认字幕样式吗?")),
                   IDNO) == IDYES)
            SetPlayerDefaultStyle(Ed, *result.PlayerDefault);
    }
    // With nothing added the registry is not written, and the closing report still appears.
    if (result.Added > 0 && !SaveUserStyles(result.Library)) {
        MsgBox(owner, caption, MB_OK | MB_ICONERROR,
               InterfaceText(QStringLiteral("无法保存自定义样式库。")));
        return;
    }
    MsgBox(owner, caption, MB_OK | MB_ICONINFORMATION, InterfaceText(StyleImportReport(result)));
}

// Export is disabled while the library is empty; import is bound without an update handler. An
// empty file name means the chooser was cancelled.
void RegisterUserStyleCommands(Editor& Ed)
{
    Ed.Actions.Bind(
        ActionId::Action_SaveStyles,
        [&Ed] {
            const QString name = Ed.ScriptTools().ChooseStyleFile(true);
            if (!name.isEmpty())
                SaveStylesToFile(Ed, name);
        },
        [&Ed](Action& A) { A.Enabled = SaveStylesUpdate(Ed); });
    Ed.Actions.Bind(ActionId::Action_LoadStyles, [&Ed] {
        const QString name = Ed.ScriptTools().ChooseStyleFile(false);
        if (!name.isEmpty())
            LoadStylesFromFile(Ed, name);
    });
}
