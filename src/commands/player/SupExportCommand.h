// The SUP export: the video formats and frame rates the exporter takes by
// their position counted from 1, the two stored choices, the choice that
// follows the playing film, and the export itself (the working copy handed
// to the exporter program).
#pragma once

#include <QString>
#include <QStringList>

class ConsoleRunner;
class Editor;

// "Software\Lumetra\DialogsParameter\Spp2Pgs".
QString Spp2PgsKey();
// The format list ("480i" … "576p") and the rate list ("23.976" … "60.0").
const QStringList& SupFormatItems();
const QStringList& SupRateItems();

// The stored choices as list positions counted from 0 (default 5 "1080p",
// 0 "23.976"); a stored position outside the list reads as the default.
struct SupChoice {
    int FramFormat = 5;
    int FramRate = 0;
};
SupChoice ReadSupChoice();
void WriteSupChoice(const SupChoice& Choice);

// The position of the first item of Items within 0.001 of Para, the items
// read as numbers with every "i" and "p" removed; -1 when none.
int GetFramComBoxItemIndex(const QStringList& Items, double Para);

// The choice shown when the dialog opens: Stored, or, while a film plays,
// the format of its picture height (5 when none fits) and the rate of its
// frame rate (0 when none fits).
SupChoice SupChoiceForFilm(const Editor& Ed, const SupChoice& Stored);

// Writes the working copy (the document's file and its saved state stay as
// they were) and runs Exporter on it for Choice into Output through Runner,
// waiting while the event loop runs. True when the exporter ended with
// success and Output is a file that is not empty.
bool ExportSup(Editor& Ed, const QString& Exporter, const SupChoice& Choice, const QString& Output,
               ConsoleRunner& Runner);
