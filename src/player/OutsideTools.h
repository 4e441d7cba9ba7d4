// The outside programs the editor starts and does not contain: ffmpeg
// (found on the search path, or at the path the setting "ffmpegExe" names)
// and the SUP exporter (our "lumetra-sup" beside the program, or a program
// that takes the same switches named by the setting "Spp2PgsExe"). Both are
// run with ConsoleRunner
// (core/ConsoleRunner.h): argument lists, never a shell line.
#pragma once

#include <QString>
#include <QStringList>

class QObject;

// Where the two program paths are kept ("Software\Lumetra\Settings").
inline const QString kOutsideToolsKey = QStringLiteral("Software\\Lumetra\\Settings");
inline const QString kFfmpegExeValue = QStringLiteral("ffmpegExe");
inline const QString kSpp2PgsExeValue = QStringLiteral("Spp2PgsExe");

// The ffmpeg program: Configured when it names an executable file, else
// "ffmpeg" on the search path; '' when neither exists.
QString FindFfmpeg(const QString& Configured);
// The ffmpeg program by the stored setting (see FindFfmpeg).
QString ReadFfmpegExe();
// The SUP exporter built with the program.
inline const QString kSupExporterName = QStringLiteral("lumetra-sup");
// The SUP exporter: Configured when set, else kSupExporterName in
// ProgramDir when it is there; '' otherwise.
QString FindSpp2PgsExe(const QString& Configured, const QString& ProgramDir);
// The SUP exporter by the stored setting and this program's folder.
QString ReadSpp2PgsExe();

// True when Program names an executable file: the ffmpeg commands are
// enabled only then.
bool OutsideProgramExists(const QString& Program);

// The SUP exporter's arguments: "-i" Input, "-s" FormatCode, "-r" RateCode,
// Output, "-v63" (codes counted from 1, as the SUP export dialog lists them;
// both files as absolute paths).
QStringList Spp2PgsArguments(const QString& Input, int FormatCode, int RateCode, const QString& Output);

// Before a SUP export: true when Spp2PgsExe names an executable file. False
// after telling the user (a message box over Owner, caption Caption) that no
// exporter is set, or that the one set is not there.
bool CheckSpp2PgsExe(QObject* Owner, const QString& Caption, const QString& Spp2PgsExe);
