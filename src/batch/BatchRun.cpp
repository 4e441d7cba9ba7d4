/*
 * Supplies the parts of a batch run that work without an editor: the choice lists, the width of a
 * log title, the target path for a source file and the report file. The choice lists and
 * BatchRunOptions are tied by position, since the options hold indexes into them. A target path is
 * built from the source's base name, renamed, cleared of separators and only then joined to the
 * folder.
 */
#include "batch/BatchRun.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "platform/ReplacingFile.h"

#include <QFile>
#include <QFileInfo>

QStringList BatchTypeItems()
{
    // The position is the meaning: TypeIndex counts from 0 here and kSupTypeIndex is 5, so a new
    // entry in the middle would shift the later choices.
    return {InterfaceText(QStringLiteral("与源文件相同")), QStringLiteral("SubRip(SRT)"),
            QStringLiteral("SubStation Alpha(SSA)"), QStringLiteral("Advanced SubStation Alpha(ASS)"),
            QStringLiteral("Lyric SubTitle(LRC)"), InterfaceText(QStringLiteral("导出为 SUP 字幕"))};
}

QStringList BatchEncodingItems()
{
    return {InterfaceText(QStringLiteral("与源文件相同")), QStringLiteral("ANSI"), QStringLiteral("UTF-16 LE"),
            QStringLiteral("UTF-16 BE"), QStringLiteral("UTF-8 BOM"), QStringLiteral("UTF-8")};
}

int BatchLog::RuleCount(const QString& Title) const
{
    // Without a canvas: a wide (CJK) character is two "=" wide.
    int width = 0;
    // "A批" gives 1 + 2 = 3.
    for (const QChar c : Title)
        width += c.unicode() >= 0x2E80 ? 2 : 1;
    return width;
}

QString BatchTargetName(const BatchRunOptions& Options, const QString& SavePath, const QString& Source,
                        const QString& Extension)
{
    // Only the last suffix is cut: "a.b.srt" gives "a.b".
    QString base = QFileInfo(Source).completeBaseName();
    if (Options.Rename) {
        if (Options.FromStr.isEmpty())
            base += Options.ToStr;
        else
            base.replace(Options.FromStr, Options.ToStr, Qt::CaseInsensitive);
    }
    // The rename texts name a file, never a folder: a separator in them
    // would let the target leave the target folder ("../x", "/tmp/x").
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    base.replace(QLatin1Char('\\'), QLatin1Char('_'));
    // A name that is just one or two dots stands for a folder, so it becomes "_" or "__".
    if (base == QLatin1String("..") || base == QLatin1String("."))
        base.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString target = AddBackslash(SavePath) + base + Extension;
    return Options.Overwrite ? target : GetUniqueFileName(target);
}

QString BatchReportHeader()
{
    return InterfaceText(QStringLiteral("==== Lumetra ") + GetBuildInfo().Version + QStringLiteral(" 批量处理报告 ====="));
}

bool WriteBatchReport(const QString& FileName, const QStringList& Lines, QString& Error)
{
    QByteArray bytes("\xEF\xBB\xBF");
    // The last line gets its CR LF too.
    for (const QString& line : Lines)
        bytes += line.toUtf8() + "\r\n";
    return WriteFileReplacing(FileName, bytes, Error);
}
