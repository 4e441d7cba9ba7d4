// The override-code editor without its window: the values its controls hold,
// the table that ties each control to a style field and a tag, the look the
// controls describe, the prefix code that turns a baseline look into it, the
// anchor point of a line, and the font and size lists the editor offers.
#pragma once

#include "script/Style.h"
#include "script/TextPosition.h"

#include <QString>
#include <QStringList>

#include <vector>

// What the editor's controls hold. Numbers stay the texts typed into the
// controls: a text that does not read as a number takes the baseline's value.
struct TagEditorValues {
    QString FontName;
    QString FontSize;
    int PrimaryColour = 0;  // 0xBBGGRR
    int SecondaryColour = 0;
    int OutlineColour = 0;
    int BackColour = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikeout = false;
    QString ScaleX;
    QString ScaleY;
    QString Spacing;
    QString fax;
    QString fay;
    QString AlphaLevel;
    QString PrimaryAlpha;
    QString SecondaryAlpha;
    QString Outline;
    QString xbord;
    QString ybord;
    QString OutlineAlpha;
    QString Shadow;
    QString xshad;
    QString yshad;
    QString ShadowAlpha;
    QString be;
    QString blur;
    QString X;
    QString Y;
    QString AngleX;
    QString AngleY;
    QString AngleZ;
    int Alignment = 5;  // 3 x 3 grid index, column by column from the top left
    QString FadeinTime;
    QString FadeoutTime;
    QString KalaOK;
    // One karaoke tag lasting the whole entry goes after the prefix.
    bool WholeLineKaraoke = false;
};

// Which keys a numeric control takes besides digits, "." and Backspace.
enum class TagEditFilter {
    None,      // any text (a drop-down's own editing)
    Unsigned,  // no minus sign
    Signed,    // a minus sign too
};

// One numeric control of the editor: its name, the text it holds, the style
// field it sets and the tag written for that field.
struct TagEditorField {
    const char* Control;
    QString TagEditorValues::*Text;
    float TStyle::*FloatField;  // set for fields shown with decimals
    int TStyle::*IntField;      // set for whole-number fields
    const char* Tag;
    TagEditFilter Filter;
};
// Every numeric control, in the editor's order.
const std::vector<TagEditorField>& TagEditorFields();
// True when a numeric control with Filter takes the typed character C.
bool TagEditKeyAccepted(TagEditFilter Filter, QChar C);

// The controls showing Style: the font name in the system's language, floats
// with up to three decimals, whole numbers in decimal.
TagEditorValues TagEditorValuesOf(const TStyle& Style);
// The look the controls describe, starting from the player's default style:
// texts that do not read as numbers take DefStyle's values (a size with a
// decimal point is rounded); a blank font name is DefStyle's. The font name
// is written in the language UseEnFontName (1033 English, 0 the system's).
// EntryDurationMs: the entry's display time, the length of the whole-line
// karaoke tag (in centiseconds) when that is on.
TStyle GetStyle(const TagEditorValues& Values, const TStyle& DefStyle, int UseEnFontName, int EntryDurationMs);

// What the prefix is built against besides the controls.
struct PrefixContext {
    // Transform editing: the editor's selected text, whose transform is edited.
    bool TransformEditing = false;
    QString EditorSelText;
    // The current entry's look without codes: the baseline when the edited
    // selection holds codes only.
    TStyle EntryStyle;
    // The document's script head: the record of ActiveStyleName.
    QStringList HeadList;
    int UseEnFontName = 0;
    int EntryDurationMs = 0;
};

// The editor's working state: the prefix code and what it is measured against.
struct TagEditorModel {
    QString Prefix;            // the prefix code as last built or typed
    QString suffix;            // the code that brings back the look before the selection
    QString ActiveStyleName;   // the style record that is the prefix's baseline, '' for DefaultVobsubStyle
    TStyle DefaultVobsubStyle; // the look of the edited text without the codes being edited
    TStyle T1Style;            // the look before the transform being edited
    bool OnlyPrefix = false;   // the selection holds codes only
    bool StyleChanged = false; // the code differs from what was loaded

    // The prefix of the controls' look against the baseline (one block, ''
    // when nothing differs), followed by the whole-line karaoke block when
    // that is on. Prefix takes it; StyleChanged is set when it differs from
    // the previous one (blanks at the ends aside). In transform editing
    // without a transform in the editor's selection nothing changes and
    // false is returned.
    bool SetCmdStr(const TagEditorValues& Values, const PrefixContext& Context);
    // The look the prefix is measured against.
    TStyle Baseline(const PrefixContext& Context) const;
};

// The anchor of a line without a position tag in a W x H script: the
// alignment's corner, edge middle or centre inset by the style's margins.
TSinglePoint GetDefaultPos(const TStyle& DefaultStyle, int W, int H);
// The anchor of entry text Text: its position, the start of its move or the
// first point of its clip; GetDefaultPos of PrefixStyle when it has none.
TSinglePoint EntryAnchor(const QString& Text, const TStyle& PrefixStyle, int W, int H);

// The font names offered: ScreenFonts sorted, then the family names of the
// attached fonts (the font name of each AnnexList line, AnnexRowOf, trimmed,
// empty ones skipped) in list order.
QStringList TagEditorFontList(QStringList ScreenFonts, const QStringList& AnnexList);
// The font sizes offered, scaled from a 384-wide script to PlayResX.
QStringList TagEditorSizeList(int PlayResX);
