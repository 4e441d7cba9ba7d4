/*
 * Settles which outside programs can be run and builds the SUP exporter's argument list. The Read
 * functions fetch a trimmed setting and pass it to the matching Find function, which gets its
 * input as parameters and reads no settings itself. Nothing is kept here between calls.
 */
#include "player/OutsideTools.h"

#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString FindFfmpeg(const QString& Configured)
{
    if (OutsideProgramExists(Configured))
        return QFileInfo(Configured).absoluteFilePath();
    // A configured path that fails the test falls through to here without a message;
    // findExecutable returns an empty string when it finds nothing.
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

QString ReadFfmpegExe()
{
    return FindFfmpeg(RegReadStr(kOutsideToolsKey, kFfmpegExeValue, QString()).trimmed());
}

QString FindSpp2PgsExe(const QString& Configured, const QString& ProgramDir)
{
    // Returned untested: a wrong path does not give way to the program beside, so CheckSpp2PgsExe
    // can name it in its message.
    if (!Configured.isEmpty())
        return Configured;
    const QString beside = QDir(ProgramDir).filePath(kSupExporterName);
    return OutsideProgramExists(beside) ? beside : QString();
}

QString ReadSpp2PgsExe()
{
    return FindSpp2PgsExe(RegReadStr(kOutsideToolsKey, kSpp2PgsExeValue, QString()).trimmed(),
                          QCoreApplication::applicationDirPath());
}

bool OutsideProgramExists(const QString& Program)
{
    if (Program.isEmpty())
        return false;
    const QFileInfo info(Program);
    // A directory can carry the execute permission too, hence isFile as well.
    return info.isFile() && info.isExecutable();
}

QStringList Spp2PgsArguments(const QString& Input, int FormatCode, int RateCode, const QString& Output)
{
    // Absolute paths: a file name that begins with "-" is no switch then.
    return {QStringLiteral("-i"), QFileInfo(Input).absoluteFilePath(),
            QStringLiteral("-s"), QString::number(FormatCode),
            QStringLiteral("-r"), QString::number(RateCode),
            QFileInfo(Output).absoluteFilePath(), QStringLiteral("-v63")};
}

bool CheckSpp2PgsExe(QObject* Owner, const QString& Caption, const QString& Spp2PgsExe)
{
    if (OutsideProgramExists(Spp2PgsExe))
        return true;
    const QString text = Spp2PgsExe.isEmpty()
        ? QStringLiteral("没有指定 SUP 字幕导出程序 (Spp2Pgs)，不能导出 SUP 字幕。\n"
                         "请在设置 Spp2PgsExe 中填写该程序的路径。")
        : QStringLiteral("找不到 SUP 字幕导出程序：\n") + Spp2PgsExe +
              QStringLiteral("\n请检查设置 Spp2PgsExe 中的路径。");
    MsgBox(Owner, Caption, MB_ICONERROR, text, IDOK);
    return false;
}
