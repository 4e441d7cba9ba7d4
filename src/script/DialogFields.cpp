// Dialogue prefixes and the column indexes of Format lines.
#include "script/DialogFields.h"

#include "core/Document.h"
#include "core/TextItems.h"
#include "script/ScriptHead.h"

#include <algorithm>
#include <utility>

namespace {

const QString kComma = QStringLiteral(",");
const QString kDialoguePrefix = QStringLiteral("Dialogue: ");

// The text after the first ":", trimmed (the whole text trimmed without one).
QString DialogBody(const QString& DialogStr)
{
    // Without a colon indexOf gives -1, so mid starts at 0 and the whole text stays. Only the
    // first colon counts, which keeps those of the times: "Dialogue: 0,0:00:01.00" gives
    // "0,0:00:01.00". A body passed without its "Dialogue:" would lose everything up to the first
    // time's colon instead.
    return DialogStr.mid(DialogStr.indexOf(QLatin1Char(':')) + 1).trimmed();
}

} // namespace

QString GetScriptDialogFiled(const QString& DialogStr, int FiledNum)
{
    // Blanks around the single item go here, whereas GetScriptDialogFileds keeps the blanks inside
    // the body as they stand.
    return GetStrItem(DialogBody(DialogStr), kComma, FiledNum).trimmed();
}

QString SetScriptDialogFiled(const QString& DialogStr, const QString& Value, int FiledNum)
{
    // Splits, replaces and joins again, so whatever stood before the first colon comes back as
    // "Dialogue: ". Value goes in as it is: a comma in it would shift the fields behind it at the
    // next split.
    QStringList items = GetScriptDialogFileds(DialogStr);
    SetDialogFiled(items, Value, FiledNum);
    return JoinScriptDialogFileds(items);
}

void SetDialogFiled(QStringList& Fileds, const QString& Value, int FiledNum)
{
    // The list keeps its length: a number below 0 or past the end is ignored, and a short prefix
    // gets no new fields.
    if (FiledNum >= 0 && FiledNum < Fileds.size())
        Fileds[FiledNum] = Value;
}

QStringList GetScriptDialogFileds(const QString& DialogStr)
{
    // As split(','), with the list sized first: every entry's prefix passes
    // here when a command sets its fields.
    const QString body = DialogBody(DialogStr);
    QStringList fields;
    // n commas make n + 1 fields, so even an empty body gives one empty field and the result is
    // never an empty list.
    fields.reserve(body.count(QLatin1Char(',')) + 1);
    qsizetype from = 0;
    for (qsizetype comma; (comma = body.indexOf(QLatin1Char(','), from)) >= 0; from = comma + 1)
        fields.append(body.sliced(from, comma - from));
    // After a closing comma, from equals the body's size, and sliced then gives an empty text. The
    // default ASS prefix relies on this: its 8 commas give 9 fields, the last being the empty
    // Effect.
    fields.append(body.sliced(from));
    return fields;
}

QString JoinScriptDialogFileds(const QStringList& Fileds)
{
    // Built in one piece of its final size.
    qsizetype size = kDialoguePrefix.size() + Fileds.size();
    // Adds the letters to the prefix and one comma per field, which is one character more than the
    // n - 1 commas written below. Being only a reservation, this does not show in the result.
    for (const QString& field : Fileds)
        size += field.size();
    QString prefix;
    prefix.reserve(size);
    prefix += kDialoguePrefix;
    for (qsizetype i = 0; i < Fileds.size(); ++i) {
        if (i > 0)
            prefix += QLatin1Char(',');
        prefix += Fileds.at(i);
    }
    return prefix;
}

void ReadBackDialogFileds(QStringList& Fileds)
{
    // Joined and read again, only the blanks at either end of the whole go:
    // split again only when there are some.
    if (Fileds.isEmpty())
        return;
    // The list is not empty here, as first() and last() require. Looking at the two outer ends is
    // enough because DialogBody trims the body as a whole: {" 0", " x", "b "} comes back as {"0",
    // " x", "b"}, with the inner blank kept.
    const QString& first = Fileds.first();
    const QString& last = Fileds.last();
    if ((!first.isEmpty() && first.front().isSpace()) || (!last.isEmpty() && last.back().isSpace()))
        Fileds = GetScriptDialogFileds(JoinScriptDialogFileds(Fileds));
}

QString SetScriptDialogLine(const QString& DialogStr)
{
    QStringList items = GetScriptDialogFileds(DialogStr);
    TrimDialogNameAndEffect(items);
    return JoinScriptDialogFileds(items);
}

void TrimDialogNameAndEffect(QStringList& Fileds)
{
    // Both in one split: neither is the first field, and trimmed neither
    // ends the line with a blank, so the line reads the same as after
    // setting them one at a time.
    for (const int field : {int(dfName), int(dfEffect)}) {
        // A prefix too short to have the field is left as it is, with nothing appended.
        if (field < Fileds.size())
            Fileds[field] = Fileds[field].trimmed();
    }
}

QString GetDefaultScriptDialog(const QStringList& HeadList, bool IsSsa)
{
    const QString prefix = IsSsa ? kSsaDefaultDialog : kAssDefaultDialog;
    // The constants already hold "Default" in their Style field, so they fit unchanged when the
    // head has that style.
    if (GetScriptStyleRecordIndex(HeadList, QStringLiteral("Default")) >= 0)
        return prefix;
    // With a first style "Main" the ASS form becomes "Dialogue:
    // 0,0:00:00.00,0:00:00.00,Main,,0000,0000,0000,". The empty Effect behind the last comma
    // survives the split and join, so entry text can be put straight after it.
    return SetScriptDialogFiled(prefix, GetScriptStyleRecord(HeadList, 0).Style.Name, dfStyle);
}

QString DefaultScriptDialog(const Document& Doc)
{
    // Every kind other than SSA, script or not, gets the ASS form.
    return GetDefaultScriptDialog(Doc.ScriptHeadList(), Doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ssa);
}

namespace {

// The key of an event line (the text before its first ":", trimmed,
// lower-cased); '' without a ":".
QString EventKey(const QString& Line)
{
    const int colon = Line.indexOf(QLatin1Char(':'));
    // A blank before the colon does no harm: "Dialogue : 0" gives "dialogue". The empty key of a
    // line without a colon matches none of the kinds the callers compare with.
    return colon < 0 ? QString() : Line.left(colon).trimmed().toLower();
}

// The nine fields of an event line's Body in the program's order, each as
// the line holds it ('' beyond its end); a column the Format line lacks
// gives the value the program puts there.
QStringList OrderedEventFields(const QString& Body, const TDialogFormat& F)
{
    const QString noTime = QStringLiteral("0:00:00.00");
    // The rows must stand in the order of DialogField, since FormatScriptDialog indexes the result
    // with dfLayer, dfStyle and so on. The absent value is used only for a column missing from the
    // Format line; a column that exists but lies past the end of the line gives an empty text.
    const struct {
        int column;
        QString absent;
    } columns[] = {
        {F.Layer, QStringLiteral("0")},     {F.Start, noTime},
        {F.Stop, noTime},                   {F.Style, QStringLiteral("Default")},
        {F.Name, QString()},                {F.MarginL, QStringLiteral("0")},
        {F.MarginR, QStringLiteral("0")},   {F.MarginV, QStringLiteral("0")},
        {F.Effect, QString()},
    };
    QStringList fields;
    for (const auto& c : columns)
        fields << (c.column >= 0 ? GetStrItem(Body, kComma, c.column) : c.absent);
    return fields;
}

} // namespace

QString FormatScriptDialog(const QString& ScriptDialog, const TDialogFormat& DialogFormat)
{
    if (EventKey(ScriptDialog) != QLatin1String("dialogue"))
        return ScriptDialog;
    const QString body = DialogBody(ScriptDialog);
    const TDialogFormat& f = DialogFormat;
    QStringList fields = OrderedEventFields(body, f);

    // SSA writes this column as "Marked=1", which becomes "1". Lower-casing comes before the
    // removal, so the spelling of "Marked" does not matter, and an empty field turns into "0".
    QString layer = fields[dfLayer].trimmed();
    if (layer.isEmpty())
        layer = QStringLiteral("0");
    fields[dfLayer] = layer.toLower().remove(QStringLiteral("marked=")).trimmed();

    // A reference into fields, so the changes below land in the list itself. Leading asterisks are
    // dropped: "*Main" becomes "Main", and a name made of nothing but asterisks ends up as
    // "Default".
    QString& style = fields[dfStyle];
    qsizetype stars = 0;
    while (stars < style.size() && style.at(stars) == QLatin1Char('*'))
        ++stars;
    style.remove(0, stars);
    if (style.isEmpty())
        style = QStringLiteral("Default");

    // Only margins that have a column go through ZeroPad, with width 4. One the Format line lacks
    // keeps the plain "0" from OrderedEventFields.
    const std::pair<DialogField, int> margins[] = {
        {dfMarginL, f.MarginL}, {dfMarginR, f.MarginR}, {dfMarginV, f.MarginV}};
    for (const auto& [field, column] : margins) {
        if (column >= 0)
            fields[field] = ZeroPad(fields[field], 4);
    }
    // The extra comma closes the Effect field, so the text becomes the tenth item even when Effect
    // is empty. The text is taken from its column to the end of the body and may hold commas,
    // which presumes that Text is the last column.
    QString built = fields.join(kComma) + kComma;
    if (f.Text >= 0)
        built += RightStrItems(body, kComma, f.Text);
    return kDialoguePrefix + built.trimmed();
}

QString FormatScriptEvent(const QString& Line, const TDialogFormat& DialogFormat)
{
    // Every kind of event line carries the columns the Format line names.
    static const QStringList kinds = {QStringLiteral("comment"), QStringLiteral("picture"), QStringLiteral("sound"),
                                      QStringLiteral("movie"), QStringLiteral("command")};
    const TDialogFormat& f = DialogFormat;
    // Nothing is to be done when the columns already have the program's order, and nothing can be
    // done without a Text column. "dialogue" is missing from kinds on purpose of the split in
    // work: FormatScriptDialog handles those lines.
    if (f == kSystemDialogFormat || f.Text < 0 || !kinds.contains(EventKey(Line)))
        return Line;
    // A line short of the Format line's columns lacks its last ones: they
    // read as empty, as in a dialogue line.
    const QString body = DialogBody(Line);
    // Unlike a dialogue line, the values are not normalised. With the columns Start, End, Text,
    // "Comment: 0:00:01.00,0:00:02.00,Hi, you" becomes "Comment:
    // 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi, you".
    const QString built = OrderedEventFields(body, f).join(kComma) + kComma + RightStrItems(body, kComma, f.Text);
    // The keyword keeps its own case. The colon is certain to exist, since EventKey found a kind
    // in front of it.
    return Line.left(Line.indexOf(QLatin1Char(':'))).trimmed() + QStringLiteral(": ") + built.trimmed();
}

TDialogFormat GetDialogFormat(const QStringList& HeadList)
{
    TDialogFormat f;
    QString key, value;
    bool inEvents = false;
    QStringList columns;
    bool found = false;
    for (const QString& line : HeadList) {
        if (!SplitHeadLine(line, key, value))
            continue;
        // Only a Format line of the events section describes the events:
        // a script may put its styles after them.
        if (key.startsWith(QLatin1Char('['))) {
            // Any other section header sets this back to false, so a Format line of a later styles
            // section is passed over.
            inEvents = key == QLatin1String("[events]");
        } else if (inEvents && key == QLatin1String("format")) {
            columns = FormatLineColumns(line);
            found = true;
            break;
        }
    }
    if (!found)
        return f;
    // j counts unknown names too, which keeps the columns after them right. Columns "start",
    // "end", "text" give Start 0, Stop 1 and Text 2, with -1 for the rest; a name that occurs
    // twice keeps its last position.
    for (int j = 0; j < columns.size(); ++j) {
        const QString& c = columns.at(j);
        if (c == QLatin1String("layer") || c == QLatin1String("marked"))
            f.Layer = j;
        else if (c == QLatin1String("start"))
            f.Start = j;
        else if (c == QLatin1String("end"))
            f.Stop = j;
        else if (c == QLatin1String("style"))
            f.Style = j;
        else if (c == QLatin1String("name"))
            f.Name = j;
        else if (c == QLatin1String("marginl"))
            f.MarginL = j;
        else if (c == QLatin1String("marginr"))
            f.MarginR = j;
        else if (c == QLatin1String("marginv"))
            f.MarginV = j;
        else if (c == QLatin1String("effect"))
            f.Effect = j;
        else if (c == QLatin1String("text"))
            f.Text = j;
    }
    return f;
}

TSsaStyleFormat GetSsaStyleFormat(const QString& SsaStyleFormat)
{
    TSsaStyleFormat f;
    // Pairs each column name with the member it fills, so a new column needs only a row here and a
    // member in the struct. The names are in lower case and are compared exactly.
    const struct {
        const char* name;
        int TSsaStyleFormat::*field;
    } map[] = {
        {"name", &TSsaStyleFormat::Name},
        {"fontname", &TSsaStyleFormat::FontName},
        {"fontsize", &TSsaStyleFormat::FontSize},
        {"primarycolour", &TSsaStyleFormat::PrimaryColour},
        {"secondarycolour", &TSsaStyleFormat::SecondaryColour},
        {"tertiarycolour", &TSsaStyleFormat::TertiaryColour},
        {"backcolour", &TSsaStyleFormat::BackColour},
        {"bold", &TSsaStyleFormat::Bold},
        {"italic", &TSsaStyleFormat::Italic},
        {"borderstyle", &TSsaStyleFormat::BorderStyle},
        {"outline", &TSsaStyleFormat::Outline},
        {"shadow", &TSsaStyleFormat::Shadow},
        {"alignment", &TSsaStyleFormat::Alignment},
        {"marginl", &TSsaStyleFormat::MarginL},
        {"marginr", &TSsaStyleFormat::MarginR},
        {"marginv", &TSsaStyleFormat::MarginV},
        {"alphalevel", &TSsaStyleFormat::AlphaLevel},
        {"encoding", &TSsaStyleFormat::Encoding},
    };
    const QStringList columns = FormatLineColumns(SsaStyleFormat);
    for (int j = 0; j < columns.size(); ++j) {
        for (const auto& m : map) {
            if (columns.at(j) == QLatin1String(m.name))
                f.*(m.field) = j;
        }
    }
    return f;
}

TAssStyleFormat GetAssStyleFormat(const QString& AssStyleFormat)
{
    TAssStyleFormat f;
    // A table apart from the SSA one, as the member pointers belong to another struct and the
    // columns differ: outlinecolour stands in place of tertiarycolour, there is no alphalevel, and
    // underline, strikeout, scale, spacing and angle are added.
    const struct {
        const char* name;
        int TAssStyleFormat::*field;
    } map[] = {
        {"name", &TAssStyleFormat::Name},
        {"fontname", &TAssStyleFormat::FontName},
        {"fontsize", &TAssStyleFormat::FontSize},
        {"primarycolour", &TAssStyleFormat::PrimaryColour},
        {"secondarycolour", &TAssStyleFormat::SecondaryColour},
        {"outlinecolour", &TAssStyleFormat::OutlineColour},
        {"backcolour", &TAssStyleFormat::BackColour},
        {"bold", &TAssStyleFormat::Bold},
        {"italic", &TAssStyleFormat::Italic},
        {"underline", &TAssStyleFormat::Underline},
        {"strikeout", &TAssStyleFormat::Strikeout},
        {"scalex", &TAssStyleFormat::ScaleX},
        {"scaley", &TAssStyleFormat::ScaleY},
        {"spacing", &TAssStyleFormat::Spacing},
        {"angle", &TAssStyleFormat::Angle},
        {"borderstyle", &TAssStyleFormat::BorderStyle},
        {"outline", &TAssStyleFormat::Outline},
        {"shadow", &TAssStyleFormat::Shadow},
        {"alignment", &TAssStyleFormat::Alignment},
        {"marginl", &TAssStyleFormat::MarginL},
        {"marginr", &TAssStyleFormat::MarginR},
        {"marginv", &TAssStyleFormat::MarginV},
        {"encoding", &TAssStyleFormat::Encoding},
    };
    const QStringList columns = FormatLineColumns(AssStyleFormat);
    // As in GetSsaStyleFormat, an unknown column is skipped but still counted, and a column the
    // line lacks stays -1.
    for (int j = 0; j < columns.size(); ++j) {
        for (const auto& m : map) {
            if (columns.at(j) == QLatin1String(m.name))
                f.*(m.field) = j;
        }
    }
    return f;
}
