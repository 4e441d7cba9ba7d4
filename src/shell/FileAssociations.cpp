/*
 * Makes this program the desktop's opener for the four subtitle extensions, or gives that up. A
 * command only queues its wish, after asking if another program holds the type; ApplyAssociations
 * then carries out the queue, removals before additions. The options choices go through the same
 * commands, so both follow one path. Answers to "is this type ours" are cached for the check
 * marks, and the cache must be emptied whenever associations change.
 */
#include "shell/FileAssociations.h"

#include "core/MsgBox.h"
#include "platform/DesktopAssociations.h"
#include "editor/Editor.h"

#include <QFileInfo>
#include <QHash>

namespace {

DesktopFileType DesktopType(const Editor& Ed, const AssociationType& T)
{
    DesktopFileType d;
    d.Extension = T.Extension;
    d.DesktopId = T.ProgID + QStringLiteral(".desktop");
    d.MimeType = T.MimeType;
    d.Description = T.Description;
    d.SubClassOf = T.SubClassOf;
    // The folder is joined without a separator, so AppExeDir has to end with one.
    const QString icon = Ed.Paths.AppExeDir + QStringLiteral("ico/") + T.ShortName + QStringLiteral(".ico");
    // An empty folder would turn the icon into a relative path that might exist by chance, so it
    // is ruled out first.
    if (!Ed.Paths.AppExeDir.isEmpty() && QFileInfo::exists(icon))
        d.IconFile = icon;
    return d;
}

QString CurrentCommand(const AssociationType& T, QString* DesktopId = nullptr)
{
    return DefaultApplicationCommand(XdgFolders::FromEnvironment(), T.MimeType, DesktopId);
}

// Kept answers of CheckAssociated, by the desktop's folders, the program and
// the extension.
QHash<QString, bool>& KeptChecks()
{
    static QHash<QString, bool> kept;
    return kept;
}

bool KeptCheckAssociated(const Editor& Ed, const QString& FileExt)
{
    const XdgFolders f = XdgFolders::FromEnvironment();
    // The key holds everything the answer depends on apart from the desktop's files, so changed
    // environment folders lead to a new check. A change made by another program goes unnoticed
    // until ForgetAssociationChecks runs.
    const QString key = QStringList{f.DataHome, f.ConfigHome, f.DataDirs.join(u':'), f.ConfigDirs.join(u':'),
                                    f.Desktops.join(u':'), Ed.Paths.AppExeName, FileExt}
                            .join(u'\n');
    auto it = KeptChecks().constFind(key);
    if (it == KeptChecks().constEnd())
        it = KeptChecks().insert(key, CheckAssociated(Ed, FileExt));
    return *it;
}

} // namespace

const QList<AssociationType>& AssociationTypes()
{
    // The order matters: ApplyAssociationChoices matches its four ticks to these entries by index,
    // 0 for .srt, 1 for .ssa, 2 for .ass and 3 for .lrc. Being static, the list also keeps the
    // pointers from FindAssociationType valid.
    static const QList<AssociationType> types = {
        {QStringLiteral(".srt"), QStringLiteral("Lumetra_Srt"), QStringLiteral("SubRip"), QStringLiteral("srt"),
         ActionName(ActionId::Action_SrtAssociated), QStringLiteral("application/x-subrip"), QString()},
        {QStringLiteral(".ssa"), QStringLiteral("Lumetra_Ssa"), QStringLiteral("SubStation Alpha"),
         QStringLiteral("ssa"), ActionName(ActionId::Action_SsaAssociated), QStringLiteral("text/x-ssa"), QString()},
        // The desktop gives .ssa and .ass one type; ours tells them apart.
        {QStringLiteral(".ass"), QStringLiteral("Lumetra_Ass"), QStringLiteral("Advanced SubStation Alpha"),
         QStringLiteral("ass"), ActionName(ActionId::Action_AssAssociated), QStringLiteral("text/x-ass"),
         QStringLiteral("text/x-ssa")},
        {QStringLiteral(".lrc"), QStringLiteral("Lumetra_Lrc"), QStringLiteral("Lyric SubTitle"),
         QStringLiteral("lrc"), ActionName(ActionId::Action_LrcAssociated), QStringLiteral("text/x-lrc"),
         QStringLiteral("text/plain")},
    };
    return types;
}

const AssociationType* FindAssociationType(const QString& FileExt)
{
    // The match is exact, including the dot and lower case: "srt" and ".SRT" both give null.
    for (const AssociationType& t : AssociationTypes())
        if (t.Extension == FileExt)
            return &t;
    return nullptr;
}

void AssociationQueue::Clear()
{
    AssociatedFileExts.clear();
    AssociatedFiletypes.clear();
    UnAssociatedFileExts.clear();
    UnAssociatedFiletypes.clear();
}

bool AssociationQueue::IsEmpty() const
{
    // Looking at the extensions is enough, as each is queued together with its file type.
    return AssociatedFileExts.isEmpty() && UnAssociatedFileExts.isEmpty();
}

QString ProgramOpenCommand(const Editor& Ed)
{
    return DesktopOpenCommand(Ed.Paths.AppExeName);
}

void ForgetAssociationChecks()
{
    KeptChecks().clear();
}

bool CheckAssociated(const Editor& Ed, const QString& FileExt)
{
    const AssociationType* t = FindAssociationType(FileExt);
    // The whole command line is compared, so a copy of the program at another path does not count
    // as this one.
    return t && !Ed.Paths.AppExeName.isEmpty() && CurrentCommand(*t) == ProgramOpenCommand(Ed);
}

void SetAssociated(Editor& Ed, const QString& FileExt, const QString& Filetype)
{
    const AssociationType* t = FindAssociationType(FileExt);
    if (!t || Ed.Paths.AppExeName.isEmpty())
        return;
    const QString cmd = CurrentCommand(*t);
    const QString own = ProgramOpenCommand(Ed);
    if (cmd == own)
        return;
    // A type nobody opens yet is queued without asking.
    if (!cmd.isEmpty()) {
        const QString text = QStringLiteral("\"*") + FileExt + QStringLiteral("\"文件已被指定由以下程序打开:\r\n") + cmd +
                             QStringLiteral("\r\n\n是否改变为由本程序:\r\n\"") + Ed.Paths.AppExeName +
                             QStringLiteral("\"打开?");
        // Only a clear No stops here; any other answer queues the change.
        if (MsgBox(Ed.Host().MessageOwner(), QStringLiteral("文件关联"), MB_YESNO | MB_ICONQUESTION, text, IDYES) ==
            IDNO)
            return;
    }
    Ed.Associations.AssociatedFileExts.append(FileExt);
    Ed.Associations.AssociatedFiletypes.append(Filetype);
}

void CancelAssociated(Editor& Ed, const QString& FileExt)
{
    const AssociationType* t = FindAssociationType(FileExt);
    if (!t || Ed.Paths.AppExeName.isEmpty())
        return;
    QString id;
    // Only a type that currently opens with this program is queued, so another program's
    // association stays. The same call fills id with the desktop entry to remove later.
    if (CurrentCommand(*t, &id) != ProgramOpenCommand(Ed))
        return;
    Ed.Associations.UnAssociatedFileExts.append(FileExt);
    Ed.Associations.UnAssociatedFiletypes.append(id);
}

bool ApplyAssociations(Editor& Ed)
{
    // The queue is not emptied here; ApplyAssociationChoices clears it before filling it again.
    const AssociationQueue& q = Ed.Associations;
    if (q.IsEmpty())
        return true;
    ForgetAssociationChecks();
    const XdgFolders folders = XdgFolders::FromEnvironment();
    bool ok = true;
    // The call stands before "&& ok" here and in the next loop, so one failure does not skip the
    // remaining types but still makes the result false.
    for (int i = 0; i < q.UnAssociatedFileExts.size(); ++i)
        if (const AssociationType* t = FindAssociationType(q.UnAssociatedFileExts.at(i)))
            ok = RemoveDesktopAssociation(folders, DesktopType(Ed, *t), {q.UnAssociatedFiletypes.value(i)}) && ok;
    for (const QString& ext : q.AssociatedFileExts)
        if (const AssociationType* t = FindAssociationType(ext))
            ok = WriteDesktopAssociation(folders, DesktopType(Ed, *t), ProgramOpenCommand(Ed)) && ok;
    RefreshDesktopDatabases(folders);
    return ok;
}

bool ApplyAssociationChoices(Editor& Ed, const std::array<bool, 4>& Ticked)
{
    Ed.Associations.Clear();
    const QList<AssociationType>& types = AssociationTypes();
    for (int i = 0; i < 4; ++i) {
        // Run on the record as set here: the action's own update would
        // first set the mark from the desktop again. A failure is reported
        // where a command starts.
        Action* a = Ed.Actions.Find(types.at(i).ActionName);
        if (a && a->Bound()) {
            // The command flips the mark before acting on it, so it is set to the opposite first.
            // A ticked box starts at false, turns true and queues an association; an unticked one
            // ends at false and queues a removal.
            a->Checked = !Ticked[i];
            Ed.Actions.Execute(a->Name, false);
        }
    }
    const bool ok = ApplyAssociations(Ed);
    // The updates read the desktop's state again, so a tick whose question was answered No loses
    // its mark.
    for (const AssociationType& t : types)
        Ed.Actions.Update(t.ActionName);
    return ok;
}

void RemoveProgramAssociations(const Editor& Ed)
{
    const QString dir = Ed.Paths.AppExeDir;
    if (dir.isEmpty())
        return;
    // The folder as it stands inside a quoted Exec argument.
    QString quoted = DesktopExecArgument(dir);
    // Drops the first and last character, the quotes, so the folder can be found inside a longer
    // command.
    quoted = quoted.mid(1, quoted.size() - 2);
    ForgetAssociationChecks();
    const XdgFolders folders = XdgFolders::FromEnvironment();
    bool removed = false;
    for (const char* progId : {"Lumetra_Srt", "Lumetra_Ass", "Lumetra_Ssa", "Lumetra_Lrc"}) {
        for (const AssociationType& t : AssociationTypes()) {
            if (t.ProgID != QLatin1String(progId))
                continue;
            const DesktopFileType d = DesktopType(Ed, t);
            // The folder is looked for rather than the full command, so entries for any program in
            // it go, while those of a copy installed elsewhere stay.
            if (OwnDesktopFileCommand(folders, d).contains(quoted)) {
                RemoveDesktopAssociation(folders, d);
                removed = true;
            }
        }
    }
    // The databases are refreshed once after all removals, and not at all when nothing was
    // removed.
    if (removed)
        RefreshDesktopDatabases(folders);
}

void RegisterAssociationCommands(Editor& Ed)
{
    for (const AssociationType& t : AssociationTypes()) {
        // The handlers run long after this loop, so they capture copies of the strings; the editor
        // is held by reference and has to outlive them.
        const QString name = t.ActionName;
        const QString ext = t.Extension;
        const QString progId = t.ProgID;
        Ed.Actions.Bind(
            name,
            [&Ed, name, ext, progId] {
                Action* a = Ed.Actions.Find(name);
                // The mark is flipped first and then tells which way to go. It shows the wish
                // until the next update reads the real state.
                a->Checked = !a->Checked;
                if (a->Checked)
                    SetAssociated(Ed, ext, progId);
                else
                    CancelAssociated(Ed, ext);
            },
            [&Ed, ext](Action& A) { A.Checked = KeptCheckAssociated(Ed, ext); });
    }
}
