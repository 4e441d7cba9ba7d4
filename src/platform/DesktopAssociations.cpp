/*
 * Registers a file type with the desktop under the freedesktop.org rules, and finds the command
 * that now opens a type. Folders come from an XdgFolders value, so every function works on
 * whatever tree its caller passes in. Lookup goes from the mimeapps.list files to desktop ids,
 * from an id to its desktop file, and from there to the Exec value. Writing creates a desktop file
 * and a MIME package in the user's data folder, then puts the id first among the user's defaults;
 * removal takes the same three things back. Neither refreshes the desktop's caches, which is a
 * separate call to make afterwards.
 */
#include "platform/DesktopAssociations.h"

#include "platform/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>

namespace {

const QString kDefaultGroup = QStringLiteral("[Default Applications]");

QStringList EnvList(const char* Name, const QStringList& Default)
{
    // Empty parts are dropped, so an unset variable and one of bare colons both give Default, and
    // "/a::/b" gives two folders.
    const QStringList list = qEnvironmentVariable(Name).split(u':', Qt::SkipEmptyParts);
    return list.isEmpty() ? Default : list;
}

QString EnvFolder(const char* Name, const QString& Default)
{
    const QString value = qEnvironmentVariable(Name);
    // The rules allow only absolute paths here.
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : Default;
}

// A desktop id names a file in an applications folder: no folders, no
// hidden or parent names.
bool ValidDesktopId(const QString& Id)
{
    // ".desktop" is 8 characters long, so a longer id leaves at least one character for the
    // package name once the suffix is chopped off.
    return Id.endsWith(QLatin1String(".desktop")) && Id.size() > 8 && !Id.startsWith(u'.') &&
           !Id.contains(u'/') && !Id.contains(u'\\');
}

QString PackageFile(const XdgFolders& F, const DesktopFileType& T)
{
    QString name = T.DesktopId;
    name.chop(8); // ".desktop"
    return F.DataHome + QStringLiteral("/mime/packages/") + name + QStringLiteral(".xml");
}

QString OwnDesktopFile(const XdgFolders& F, const DesktopFileType& T)
{
    return F.DataHome + QStringLiteral("/applications/") + T.DesktopId;
}

QStringList ReadLines(const QString& FileName)
{
    QFile f(FileName);
    // An unreadable file gives no lines at all, whereas text that ends in a newline gives an empty
    // last line, which EditUserDefault has to take off.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Small text files; a damaged one only yields no entries.
    QStringList lines = QString::fromUtf8(f.read(1 << 20)).split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

bool WriteText(const QString& FileName, const QString& Text)
{
    // On a new account the applications, mime/packages or config folder may not exist yet, so the
    // whole path is made first.
    if (!QDir().mkpath(QFileInfo(FileName).absolutePath()))
        return false;
    QString error;
    return WriteFileReplacing(FileName, Text.toUtf8(), error);
}

// Undoes the escapes of a desktop-file string value.
QString UnescapeString(const QString& Value)
{
    QString out;
    out.reserve(Value.size());
    for (int i = 0; i < Value.size(); ++i) {
        const QChar c = Value.at(i);
        // A backslash at the very end has nothing to escape and stays as it is.
        if (c != u'\\' || i + 1 == Value.size()) {
            out.append(c);
            continue;
        }
        // Stepping past the escaped character keeps it from being read twice: two backslashes and
        // an "n" give one backslash and an "n", not a line break.
        const QChar n = Value.at(++i);
        switch (n.unicode()) {
        case 's': out.append(u' '); break;
        case 'n': out.append(u'\n'); break;
        case 't': out.append(u'\t'); break;
        case 'r': out.append(u'\r'); break;
        case '\\': out.append(u'\\'); break;
        default:
            // An unknown escape keeps its backslash, so "\;" comes out unchanged.
            out.append(u'\\');
            out.append(n);
        }
    }
    return out;
}

QString EscapeString(const QString& Value)
{
    QString out;
    out.reserve(Value.size() + 8);
    // Line breaks must not reach the file raw, or the rest of the value would be read as a new
    // line of the entry. UnescapeString turns all four escapes back.
    for (const QChar c : Value) {
        switch (c.unicode()) {
        case '\\': out.append(QLatin1String("\\\\")); break;
        case '\n': out.append(QLatin1String("\\n")); break;
        case '\t': out.append(QLatin1String("\\t")); break;
        case '\r': out.append(QLatin1String("\\r")); break;
        default: out.append(c);
        }
    }
    return out;
}

// The value of Key in the [Desktop Entry] group of a desktop file.
QString DesktopEntryValue(const QStringList& Lines, const QString& Key)
{
    bool inEntry = false;
    for (const QString& line : Lines) {
        // Other groups, such as desktop actions, may have an Exec of their own; leaving the entry
        // group at each new header keeps those out.
        if (line.startsWith(u'[')) {
            inEntry = line.trimmed() == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        const int eq = line.indexOf(u'=');
        // The first match wins. The whole key is compared, so "Name[de]" does not answer for
        // "Name", nor a commented "#Exec" for "Exec".
        if (eq > 0 && line.left(eq).trimmed() == Key)
            return UnescapeString(line.mid(eq + 1).trimmed());
    }
    return QString();
}

QString ExecOfFile(const QString& FileName)
{
    return DesktopEntryValue(ReadLines(FileName), QStringLiteral("Exec"));
}

// The mimeapps.list files in the order the rules consult them.
QStringList MimeAppsFiles(const XdgFolders& F)
{
    QStringList files;
    // In each folder the desktop's own lists precede the common one: with the desktops "ubuntu"
    // and "gnome" the order is ubuntu-mimeapps.list, gnome-mimeapps.list, mimeapps.list.
    auto add = [&files, &F](const QString& Folder) {
        for (const QString& desktop : F.Desktops)
            files.append(Folder + u'/' + desktop + QStringLiteral("-mimeapps.list"));
        files.append(Folder + QStringLiteral("/mimeapps.list"));
    };
    add(F.ConfigHome);
    for (const QString& dir : F.ConfigDirs)
        add(dir);
    add(F.DataHome + QStringLiteral("/applications"));
    for (const QString& dir : F.DataDirs)
        add(dir + QStringLiteral("/applications"));
    return files;
}

QStringList IdList(const QString& Value)
{
    QStringList ids;
    // Blank parts are skipped, so "a.desktop; ;b.desktop;" gives two ids.
    for (const QString& id : Value.split(u';', Qt::SkipEmptyParts))
        if (!id.trimmed().isEmpty())
            ids.append(id.trimmed());
    return ids;
}

// The desktop ids a mimeapps.list names as the default for MimeType.
QStringList DefaultIds(const QStringList& Lines, const QString& MimeType)
{
    bool inGroup = false;
    for (const QString& line : Lines) {
        if (line.startsWith(u'[')) {
            inGroup = line.trimmed() == kDefaultGroup;
            continue;
        }
        const int eq = line.indexOf(u'=');
        // The first entry for the type settles the answer for this file; later ones are not merged
        // in.
        if (inGroup && eq > 0 && line.left(eq).trimmed() == MimeType)
            return IdList(line.mid(eq + 1));
    }
    return {};
}

// Rewrites the user's default for MimeType: Change gets the present ids and
// returns the new ones (none: the entry goes).
template <class Change>
bool EditUserDefault(const XdgFolders& F, const QString& MimeType, Change change)
{
    // Works on the list of lines, so that other groups, comments and blank lines go back in their
    // places.
    const QString fileName = F.ConfigHome + QStringLiteral("/mimeapps.list");
    const bool existed = QFileInfo::exists(fileName);
    QStringList lines = ReadLines(fileName);
    // The final newline is added again when writing; without this step each edit would leave one
    // more blank line at the end.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    int group = -1;
    int entry = -1;
    // While groupEnd equals the number of lines, the group is still open; the next header of any
    // kind closes it. A second group of the same name is therefore not searched.
    int groupEnd = lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(u'[')) {
            if (group >= 0 && groupEnd == lines.size())
                groupEnd = i;
            if (lines[i].trimmed() == kDefaultGroup && group < 0)
                group = i;
            continue;
        }
        const int eq = lines[i].indexOf(u'=');
        if (group >= 0 && groupEnd == lines.size() && entry < 0 && eq > 0 &&
            lines[i].left(eq).trimmed() == MimeType)
            entry = i;
    }
    const QStringList before = entry < 0 ? QStringList() : IdList(lines[entry].mid(lines[entry].indexOf(u'=') + 1));
    const QStringList after = change(before);
    // Registering again what is already first changes nothing, and the file is then left
    // unwritten.
    if (after == before && (entry >= 0 || after.isEmpty()))
        return true;
    const QString line = MimeType + u'=' + after.join(u';') + u';';
    if (entry >= 0) {
        if (after.isEmpty())
            lines.removeAt(entry);
        else
            lines[entry] = line;
    } else if (group >= 0) {
        // After the group's last entry, ahead of the blank lines before the next group.
        int at = groupEnd;
        // The header's own line is the limit. With the header at 0, an entry at 1, a blank at 2
        // and the next header at 3, the new line goes in at 2; in a group without entries it goes
        // right below the header.
        while (at > group + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, line);
    } else {
        // Sets the new group off by one blank line, unless the file is empty or already ends in
        // one.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(kDefaultGroup);
        lines.append(line);
    }
    if (!existed && after.isEmpty())
        return true;
    return WriteText(fileName, lines.join(u'\n') + u'\n');
}

void RunTool(const QString& Tool, const QString& Folder)
{
    // The tools are optional: when one is not installed, or its folder does not exist, the step is
    // skipped without a report.
    const QString program = QStandardPaths::findExecutable(Tool);
    if (program.isEmpty() || !QFileInfo(Folder).isDir())
        return;
    QProcess p;
    p.setProgram(program);
    p.setArguments({Folder});
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    // The caller is blocked meanwhile, so a tool that hangs is killed after 30 seconds. The short
    // second wait lets it end before the QProcess is destroyed.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(1000);
    }
}

} // namespace

XdgFolders XdgFolders::FromEnvironment()
{
    XdgFolders f;
    const QString home = QDir::homePath();
    f.DataHome = EnvFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    f.ConfigHome = EnvFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    f.DataDirs = EnvList("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    f.ConfigDirs = EnvList("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
    // The order of the names is kept, as it is the order in which their lists are consulted. They
    // are lowered because the list files are named so: "GNOME" leads to gnome-mimeapps.list.
    for (const QString& d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        // Only plain names make file names.
        if (!d.contains(u'/') && !d.startsWith(u'.'))
            f.Desktops.append(d.toLower());
    return f;
}

QString DesktopExecArgument(const QString& Argument)
{
    // This is the quoting of the Exec key alone; the escaping of string values comes on top when
    // the file is written. The argument 5%$x becomes "5%%\$x" here, quotes included, and its
    // backslash is doubled in the file.
    QString out = QStringLiteral("\"");
    for (const QChar c : Argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out.append(u'\\');
        else if (c == u'%')
            out.append(u'%');
        out.append(c);
    }
    out.append(u'"');
    return out;
}

QString DesktopOpenCommand(const QString& Program)
{
    // The field code stays outside the quoted argument, where its percent sign would be doubled
    // and lose its meaning.
    return DesktopExecArgument(Program) + QStringLiteral(" %f");
}

QString DesktopFileCommand(const XdgFolders& Folders, const QString& DesktopId)
{
    if (!ValidDesktopId(DesktopId))
        return QString();
    // The user's folder comes first, so a desktop file there hides a system one with the same id.
    // The search ends at the first file found, even if that one has no Exec and the result is
    // empty.
    QStringList dirs{Folders.DataHome};
    dirs.append(Folders.DataDirs);
    for (const QString& dir : dirs) {
        const QString file = dir + QStringLiteral("/applications/") + DesktopId;
        if (QFileInfo(file).isFile())
            return ExecOfFile(file);
    }
    return QString();
}

QString DefaultApplicationCommand(const XdgFolders& Folders, const QString& MimeType, QString* DesktopId)
{
    for (const QString& file : MimeAppsFiles(Folders)) {
        if (!QFileInfo(file).isFile())
            continue;
        for (const QString& raw : DefaultIds(ReadLines(file), MimeType)) {
            const QString id = raw.trimmed();
            const QString command = DesktopFileCommand(Folders, id);
            // An id whose desktop file is gone or has no command is passed over for the next id,
            // and then for the next list. When none is left, *DesktopId keeps the value it had.
            if (command.isEmpty())
                continue;
            if (DesktopId)
                *DesktopId = id;
            return command;
        }
    }
    return QString();
}

QString OwnDesktopFileCommand(const XdgFolders& Folders, const DesktopFileType& Type)
{
    const QString file = OwnDesktopFile(Folders, Type);
    // Looks in the user's data folder alone, unlike DesktopFileCommand, so a system-wide file with
    // the same id does not count.
    return ValidDesktopId(Type.DesktopId) && QFileInfo(file).isFile() ? ExecOfFile(file) : QString();
}

bool WriteDesktopAssociation(const XdgFolders& Folders, const DesktopFileType& Type, const QString& OpenCommand)
{
    if (!ValidDesktopId(Type.DesktopId))
        return false;
    QString desktop = QStringLiteral("[Desktop Entry]\nType=Application\nName=Lumetra\n");
    desktop += QStringLiteral("Comment=") + EscapeString(Type.Description) + u'\n';
    desktop += QStringLiteral("Exec=") + EscapeString(OpenCommand) + u'\n';
    desktop += QStringLiteral("MimeType=") + Type.MimeType + QStringLiteral(";\n");
    if (!Type.IconFile.isEmpty())
        desktop += QStringLiteral("Icon=") + EscapeString(Type.IconFile) + u'\n';
    // NoDisplay keeps the entry out of the application menus while it can still open files.
    desktop += QStringLiteral("NoDisplay=true\nTerminal=false\n");

    QString package;
    QXmlStreamWriter xml(&package);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("mime-info"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    xml.writeStartElement(QStringLiteral("mime-type"));
    xml.writeAttribute(QStringLiteral("type"), Type.MimeType);
    xml.writeTextElement(QStringLiteral("comment"), Type.Description);
    if (!Type.SubClassOf.isEmpty()) {
        // Attributes written next belong to this empty element, so each one must directly follow
        // its element.
        xml.writeEmptyElement(QStringLiteral("sub-class-of"));
        xml.writeAttribute(QStringLiteral("type"), Type.SubClassOf);
    }
    xml.writeEmptyElement(QStringLiteral("glob"));
    // Extension has to bring its own dot: ".abc" gives the pattern "*.abc".
    xml.writeAttribute(QStringLiteral("pattern"), u'*' + Type.Extension);
    // Ahead of the system's types that claim the same extension.
    xml.writeAttribute(QStringLiteral("weight"), QStringLiteral("60"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();

    // Both files are written before the default is touched, so the default does not come to name
    // an id that has no desktop file.
    if (!WriteText(OwnDesktopFile(Folders, Type), desktop) || !WriteText(PackageFile(Folders, Type), package))
        return false;
    return EditUserDefault(Folders, Type.MimeType, [&Type](QStringList Ids) {
        // Removing the id before putting it in front avoids a duplicate and keeps the other
        // programs as later choices: "a.desktop;own.desktop" becomes "own.desktop;a.desktop".
        Ids.removeAll(Type.DesktopId);
        Ids.prepend(Type.DesktopId);
        return Ids;
    });
}

bool RemoveDesktopAssociation(const XdgFolders& Folders, const DesktopFileType& Type, const QStringList& AlsoDrop)
{
    // The id becomes part of the paths deleted below; one with a slash could lead out of the
    // applications folder.
    if (!ValidDesktopId(Type.DesktopId))
        return false;
    bool ok = true;
    for (const QString& file : {OwnDesktopFile(Folders, Type), PackageFile(Folders, Type)}) {
        const QFileInfo info(file);
        // exists() follows links and is false for a dangling one, hence the separate question. A
        // file that is already gone is no failure.
        if ((info.exists() || info.isSymLink()) && !QFile::remove(file))
            ok = false;
    }
    QStringList drop = AlsoDrop;
    drop.append(Type.DesktopId);
    // The edit stands ahead of ok so that it runs even when a file could not be removed; the
    // result is true only if both went well. The ids of AlsoDrop leave the user's default too, but
    // their files stay.
    return EditUserDefault(Folders, Type.MimeType, [&drop](QStringList Ids) {
               for (const QString& id : drop)
                   Ids.removeAll(id);
               return Ids;
           }) &&
           ok;
}

void RefreshDesktopDatabases(const XdgFolders& Folders)
{
    // To be called after an association is written or removed. Each tool rebuilds its cache from
    // the folder given, and a failure is not passed on.
    RunTool(QStringLiteral("update-mime-database"), Folders.DataHome + QStringLiteral("/mime"));
    RunTool(QStringLiteral("update-desktop-database"), Folders.DataHome + QStringLiteral("/applications"));
}
