/*
 * Keeps Ed.OpenFileList and its stored values in step, treating the text before an entry's first
 * "*" as the file's identity. Loading fills the list and the capacity; inserting and removing
 * change only the list in memory and emit OpenFileListChanged, so the store follows when one of
 * the two writing functions runs. Values must stay numbered from 0 without a gap, because loading
 * stops at the first one it misses.
 */
#include "editor/RecentFiles.h"

#include "core/CodePages.h"
#include "core/FileRoutines.h"
#include "core/RegistryRoutines.h"
#include "core/TextItems.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "editor/Options.h"

#include <QFileInfo>

namespace {

QString ValueName(int Index)
{
    return QStringLiteral("SubTitleFile") + QString::number(Index);
}

QString EntryPath(const QString& Entry)
{
    return GetStrItem(Entry, QStringLiteral("*"), 0);
}

} // namespace

QString RecentFilePath(const QString& Entry)
{
    return EntryPath(Entry);
}

// Paths are compared exactly, case included. The signal goes out only when the size shows that
// something was dropped.
void RemoveRecentFile(Editor& Ed, const QString& FileName)
{
    const qsizetype before = Ed.OpenFileList.size();
    Ed.OpenFileList.removeIf([&](const QString& Entry) { return EntryPath(Entry) == FileName; });
    if (Ed.OpenFileList.size() != before)
        Q_EMIT Ed.OpenFileListChanged();
}

void WriteRecentFileList(const Editor& Ed)
{
    // One pick from the list writes the settings file once.
    RegistryBatch batch;
    Registry reg;
    if (!reg.OpenKey(kOpenFilesKey, true))
        return;
    // The larger of the two counts clears leftovers of a longer list: with capacity 10 and 3
    // entries, values 0 to 9 are deleted and 0 to 2 written.
    const int capacity = qMax(Ed.Settings.ReOpenListCount, int(Ed.OpenFileList.size()));
    for (int i = 0; i < capacity; ++i)
        reg.DeleteValue(ValueName(i));
    for (int i = 0; i < Ed.OpenFileList.size(); ++i)
        reg.WriteString(ValueName(i), Ed.OpenFileList.at(i));
}

void LoadRecentFiles(Editor& Ed)
{
    ProgramSettings& S = Ed.Settings;
    const OptionDef& count = opt::ReOpenListCount;
    const int capacity = RegReadInt(kOpenFilesKey, QLatin1String(count.Name), count.Number);
    // A capacity out of range falls back to the option's default.
    S.ReOpenListCount = OptionInRange(count, capacity) ? capacity : count.Number;
    S.ReOpenIniCount = S.ReOpenListCount;
    QStringList list;
    int stored = 0; // the values up to the first missing or empty one
    Registry reg;
    if (reg.OpenKeyReadOnly(kOpenFilesKey)) {
        for (;; ++stored) {
            const QString name = ValueName(stored);
            if (!reg.ValueExists(name))
                break;
            const QString entry = reg.ReadString(name);
            if (entry.isEmpty())
                break;
            // Entries past the capacity are not kept but still counted, so that the clean-up below
            // reaches them.
            if (stored < S.ReOpenListCount)
                list.append(entry);
        }
    }
    // Files that are gone leave the list; the rest move up.
    list.removeIf([](const QString& Entry) { return !QFileInfo::exists(EntryPath(Entry)); });
    Ed.OpenFileList = list;
    // The store follows in one save (the disk is not asked about files
    // meanwhile): the values beyond the capacity and the gone files' go.
    if (list.size() < stored) {
        RegistryBatch batch;
        if (reg.OpenKey(kOpenFilesKey, false)) {
            // With capacity 5, 8 stored values and one of the first five files gone, values 4 to 7
            // are deleted and 0 to 3 rewritten.
            for (int i = int(list.size()); i < stored; ++i)
                reg.DeleteValue(ValueName(i));
            for (int i = 0; i < list.size(); ++i)
                reg.WriteString(ValueName(i), list.at(i));
        }
    }
    Q_EMIT Ed.OpenFileListChanged();
}

void SaveRecentFiles(const Editor& Ed)
{
    Registry reg;
    if (!reg.OpenKey(kOpenFilesKey, true))
        return;
    // A capacity changed during this run is stored here and takes effect at the next load.
    reg.WriteInteger(QLatin1String(opt::ReOpenListCount.Name), Ed.Settings.ReOpenIniCount);
    for (int i = 0; i < Ed.OpenFileList.size(); ++i)
        reg.WriteString(ValueName(i), Ed.OpenFileList.at(i));
}

void InsertOpenFileItem(Editor& Ed)
{
    const Document& doc = Ed.Doc;
    QStringList list;
    // Leaving out the document's old entry moves a reopened file to the top instead of listing it
    // twice.
    for (const QString& entry : Ed.OpenFileList)
        if (EntryPath(entry) != doc.SourceFileName)
            list.append(entry);
    const TFileProperties& fp = doc.SubTitleFileProperties;
    list.prepend(doc.SourceFileName + u'*' + QString::number(fp.CodePage) + u'*' + fp.EncodingName + u'*' +
                 fp.SubtitleName);
    // A negative length would make mid return the whole list; 0 empties it.
    Ed.OpenFileList = list.mid(0, qMax(0, Ed.Settings.ReOpenListCount));
    Q_EMIT Ed.OpenFileListChanged();
}

QString RecentFileCaption(int Index, const QString& Entry)
{
    // The "&" makes the first digit the access key, so entry 10 shares the 1 of entry 1.
    return u'&' + QString::number(Index) + u'.' + ShortenPath(EntryPath(Entry));
}

QString RecentFileHint(const QString& Entry)
{
    const QString star = QStringLiteral("*");
    QString encoding = GetStrItem(Entry, star, 2);
    if (encoding == QLatin1String("ANSI"))
        encoding = GetCodePageName(StrToIntRoundDef(GetStrItem(Entry, star, 1), GetAnsiCodePage()));
    return QStringLiteral("该文件为 ") + encoding + QStringLiteral(" 编码的 ") + GetStrItem(Entry, star, 3) +
           QStringLiteral(" 字幕文件。");
}
