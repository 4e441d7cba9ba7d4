// Style, dash-line, bilingual and rescaling services that reading and writing
// files call on a document: installed by the parts of the program that own
// them. Each acts on the document it is given (a read works on a scratch
// copy). An unset service does nothing (and answers no).
#pragma once

#include "script/ScriptHead.h"
#include "script/Style.h"

#include <QString>
#include <QStringList>

#include <functional>

class Document;

struct DocumentServices {
    // Adds Style as a "Style:" line of Doc's head (nothing for an identical
    // line); answers a name mapping "old,new" or ''.
    std::function<QString(Document& Doc, const TStyle& Style, bool ReName, bool StyleEdit)>
        InsertScriptStyleRecord;
    // Fills StyleList with the style names entries use but the head lacks;
    // true when there is one. While a read is under way the entries' texts
    // are Doc.SubTitleTextList.
    std::function<bool(const Document& Doc, QStringList& StyleList)> GetNoDefinedStyleNames;
    // Style moved from its own resolution to PlayResX x PlayResY (borders and
    // shadows as Doc's head says).
    std::function<TStyle(const Document& Doc, const TStyle& Style, int PlayResX, int PlayResY)>
        ScaleStyle;
    // Lays a two-speaker Text of entry Index out left-aligned (only while that
    // command is checked): changes Text, sets MarginL, true.
    std::function<bool(const Document& Doc, QString& Text, int& MarginL, const TScriptHead& ScriptHead,
                       int Index)>
        CheckDialog;
    // True when entry Index has exactly one bilingual partner on the same
    // time line; Index becomes the partner.
    std::function<bool(const Document& Doc, int& Index)> IsDoubleLanguageLineD;
    // The SRT writer: the entry's style (StyleName) carried into Text as
    // override codes relative to the player's default style, and the override
    // tags of a text rescaled.
    std::function<QString(const Document& Doc, const QString& Text, const QString& StyleName)>
        EquivalentStyleText;
    std::function<QString(const Document& Doc, const QString& Text, float XScale, float YScale)>
        ScaleSubTitleTags;
};

// The services of the script layer: InsertScriptStyleRecord,
// GetNoDefinedStyleNames, ScaleStyle and ScaleSubTitleTags. The others are
// left unset.
DocumentServices ScriptStyleServices();
