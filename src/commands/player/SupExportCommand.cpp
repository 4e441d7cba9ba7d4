/*
 * Exports the document as a SUP file through an outside program. A SupChoice holds two list
 * positions, which are read from and written to the registry, or derived from the playing film by
 * SupChoiceForFilm. ExportSup saves the working copy, starts the exporter on it with those
 * positions and waits for its end. The order of both lists is therefore part of the stored data
 * and of the exporter's arguments.
 */
#include "commands/player/SupExportCommand.h"

#include "batch/BatchParams.h"
#include "core/ConsoleRunner.h"
#include "core/RegistryRoutines.h"
#include "editor/Editor.h"
#include "editor/ShellCommands.h"
#include "platform/Registry.h"
#include "player/OutsideTools.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace {

const QString kFramFormat = QStringLiteral("FramFormat");
const QString kFramRate = QStringLiteral("FramRate");

} // namespace

QString Spp2PgsKey()
{
    return ParamKey(QStringLiteral("Spp2Pgs"));
}

const QStringList& SupFormatItems()
{
    static const QStringList items = {QStringLiteral("480i"),  QStringLiteral("576i"),  QStringLiteral("480p"),
                                      QStringLiteral("1080i"), QStringLiteral("720p"),  QStringLiteral("1080p"),
                                      QStringLiteral("576p")};
    return items;
}

const QStringList& SupRateItems()
{
    static const QStringList items = {QStringLiteral("23.976"), QStringLiteral("24.0"),  QStringLiteral("25.0"),
                                      QStringLiteral("29.97"),  QStringLiteral("30.0"),  QStringLiteral("50.0"),
                                      QStringLiteral("59.94"),  QStringLiteral("60.0")};
    return items;
}

SupChoice ReadSupChoice()
{
    // The defaults in c serve as fallback for a missing value, and each position is checked by
    // itself: a stored format of 9 reads as 5 while a valid rate is kept.
    SupChoice c;
    const int format = RegReadInt(Spp2PgsKey(), kFramFormat, c.FramFormat);
    const int rate = RegReadInt(Spp2PgsKey(), kFramRate, c.FramRate);
    if (format >= 0 && format < SupFormatItems().size())
        c.FramFormat = format;
    if (rate >= 0 && rate < SupRateItems().size())
        c.FramRate = rate;
    return c;
}

void WriteSupChoice(const SupChoice& Choice)
{
    Registry reg(HKEY_CURRENT_USER);
    // If the key cannot be opened, the choice is dropped without a message.
    if (!reg.OpenKey(Spp2PgsKey(), true))
        return;
    reg.WriteInteger(kFramFormat, Choice.FramFormat);
    reg.WriteInteger(kFramRate, Choice.FramRate);
}

int GetFramComBoxItemIndex(const QStringList& Items, double Para)
{
    static const QRegularExpression letters(QStringLiteral("[iIpP]"));
    for (qsizetype i = 0; i < Items.size(); ++i) {
        bool ok = false;
        const double v = QString(Items[i]).remove(letters).toDouble(&ok);
        // The small addition keeps a difference of exactly 0.001 inside despite floating-point
        // error. The first match wins: 1080 stops at "1080i", position 3, and 23.976 and 24.0 stay
        // apart.
        if (ok && std::abs(v - Para) < 0.001 + 1e-9)
            return int(i);
    }
    return -1;
}

SupChoice SupChoiceForFilm(const Editor& Ed, const SupChoice& Stored)
{
    if (!Ed.Host().PlayerWindowOpen())
        return Stored;
    SupChoice c;
    const int format = GetFramComBoxItemIndex(SupFormatItems(), Ed.PlayMedia.PlayResY);
    const int rate = GetFramComBoxItemIndex(SupRateItems(), double(Ed.PlayMedia.Fps));
    // -1 must not get through, as ExportSup would turn it into argument 0, below the exporter's
    // first number.
    c.FramFormat = format < 0 ? 5 : format;
    c.FramRate = rate < 0 ? 0 : rate;
    return c;
}

bool ExportSup(Editor& Ed, const QString& Exporter, const SupChoice& Choice, const QString& Output,
               ConsoleRunner& Runner)
{
    Document& doc = Ed.Doc;
    const bool sourceSaved = doc.SourceSaved;
    const bool modifySaved = doc.ModifySaved;
    const bool written = SaveModifyFile(Ed, false);
    // Both saved marks are put back before the result is tested, so a failed write leaves them
    // unchanged too.
    doc.SourceSaved = sourceSaved;
    doc.ModifySaved = modifySaved;
    if (!written)
        return false;
    // The exporter counts from 1, so the default positions 5 and 0 are passed as 6 and 1.
    if (!Runner.Start(Exporter, Spp2PgsArguments(doc.ModifyFileName, Choice.FramFormat + 1, Choice.FramRate + 1,
                                                 Output)))
        return false;
    if (!Runner.WaitForEnd().Succeeded())
        return false;
    // A successful end is not enough; a missing or empty output still counts as failure.
    const QFileInfo made(Output);
    return made.isFile() && made.size() > 0;
}
