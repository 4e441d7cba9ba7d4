// The effective look of a line (its style changed by the override tags of
// its text) and the way back: the shortest tag block that turns one look into
// another; the karaoke block of a whole entry.
#pragma once

#include "script/Style.h"

#include <QString>
#include <QStringList>

class Document;

// What the look of a line depends on besides its text: the document and, for
// the current entry (Index -1), the state of the panes as it stands.
struct ViewState {
    const Document* Doc = nullptr;
    // Style cell of the dialogue-fields grid (the current entry's style).
    QString GridStyle;
    // Items of the style box, in order (the script's styles).
    QStringList StyleBoxItems;
    // Exactly one entry selected in the entry list.
    bool OneEntrySelected = false;
    // The line editor's text, its selection start (0-based) and length.
    QString EditorText;
    int SelStart = 0;
    int SelLength = 0;
    // Set while the override-code editor edits the tags of a transform:
    // every tag counts, also those inside transforms.
    bool TransformEditMode = false;
    bool Batch = false;
};

// The result of GetSubtitleCmdStr.
struct TScriptStr {
    QString ScriptStr;        // tags reproducing the look against DefStyle; '' when none differs
    QString ActiveStyleName;  // style of the text's first reset (SSA/ASS only)
};

// Base applied: the tags of ViewCmdStr (blocks only, transforms left out,
// unless TransformEditMode: then the whole text without braces) set the
// fields they name; names of other tags gather in OtherCmd. Never fails.
TStyle ApplyViewTags(const TStyle& Base, const QString& ViewCmdStr, bool TransformEditMode);

// The base look of entry Index (-1: the current entry) for a text whose first
// reset names ResetStyle: SSA/ASS take the script's style of that name (the
// reset's, else the grid cell's for -1, else the entry's Style field; a
// style chosen by a reset before the line editor's selection wins), an
// unknown name the player's default style; SRT and LRC the player's default
// style. Plain text and documents of no kind also get the player's default.
TStyle GetViewBaseStyle(const ViewState& State, const QString& ResetStyle, int Index);

// The effective look of ViewCmdStr, the text of entry Index (-1: current).
TStyle GetSubTitleView(const ViewState& State, const QString& ViewCmdStr, int Index);

// "{" + the tags that turn DefStyle into Style, in a fixed order, + "}";
// '' when nothing differs. Font names are compared and written in the
// language FontLcid.
QString GetViewCmdStr(const TStyle& Style, const TStyle& DefStyle, int FontLcid);

// The override block of the look that the first block of SubTitle gives
// (for a one-entry bilingual text of its Chinese part for Range 0, the other
// for 1, the upper for 2) against DefStyle, and the part's first reset's
// style for SSA/ASS documents. The look starts from the style of that reset.
TScriptStr GetSubtitleCmdStr(const ViewState& State, const QString& SubTitle, const TStyle& DefStyle, int Range,
                             int FontLcid);

// SubTitleText with its karaoke tags replaced by one "\K" lasting the whole
// time line TimeLine (in centiseconds).
QString GetKalaOkCmdStr(const QString& SubTitleText, const QString& TimeLine);

// Caption of the karaoke layout command: editing when both layout styles are
// among StyleBoxItems, setting up otherwise (before interface conversion).
QString KalaOkStyleCaption(const QStringList& StyleBoxItems);

// The SRT writer's form of an entry: Text with the look of its style
// (StyleName) and of its last reset written as override codes against the
// player's default style.
QString EquivalentStyleText(const ViewState& State, const QString& Text, const QString& StyleName, int FontLcid);
