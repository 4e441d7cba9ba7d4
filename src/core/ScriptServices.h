// Style and dash-line services that reading and writing SSA/ASS scripts call
// on the main window's document: installed by the parts of the program that
// own them. An unset service does nothing (and answers no).
#pragma once

#include "script/ScriptHead.h"
#include "script/Style.h"

#include <QString>
#include <QStringList>

#include <functional>

struct TScriptServices {
    // Adds Style as a "Style:" line of the document's head (nothing for an
    // identical line); answers a name mapping "old,new" or ''.
    std::function<QString(const TStyle& Style, bool ReName, bool StyleEdit)> InsertScriptStyleRecord;
    // Fills StyleList with the style names entries use but the head lacks;
    // true when there is one.
    std::function<bool(QStringList& StyleList)> GetNoDefinedStyleNames;
    // Style moved from its own resolution to PlayResX x PlayResY.
    std::function<TStyle(const TStyle& Style, int PlayResX, int PlayResY)> ScaleStyle;
    // Lays a two-speaker Text of entry Index out left-aligned (only while that
    // command is checked): changes Text, sets MarginL, true.
    std::function<bool(QString& Text, int& MarginL, const TScriptHead& ScriptHead, int Index)> CheckDialog;
    // True when entry Index has exactly one bilingual partner on the same
    // time line; Index becomes the partner.
    std::function<bool(int& Index)> IsDoubleLanguageLineD;
};
