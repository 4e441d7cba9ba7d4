// Effective look of a line and the tag block between two looks.
#include "script/EffectiveStyle.h"

#include "core/Document.h"
#include "core/DoubleLanguage.h"
#include "core/RegEx.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "script/DialogFields.h"
#include "script/FontNameTable.h"
#include "script/OverrideTags.h"
#include "script/ResetTags.h"
#include "script/ScriptHead.h"
#include "script/TransformTags.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace {

// A number, 0 when the text does not read as one.
float Num(const QString& S)
{
    bool ok = false;
    const float v = S.toFloat(&ok);
    // Texts such as "inf" or "nan" convert successfully, hence the test for a finite value. A NaN
    // would differ even from itself, and GetViewCmdStr would then write its tag every time.
    return ok && std::isfinite(v) ? v : 0.0f;
}

int HexValue(QString S)
{
    // Takes the number with or without its "&H" and "&": "&HFF8000&" gives 0xFF8000. The mask
    // below keeps the result from going negative in an int, at the cost of the top bit, so
    // "&H80FFFFFF" gives 0x00FFFFFF.
    S.remove(QStringLiteral("&H"), Qt::CaseInsensitive);
    S.remove(u'&');
    bool ok = false;
    const qlonglong v = S.toLongLong(&ok, 16);
    return ok ? int(v & 0x7FFFFFFF) : 0;
}

int Alpha(const QString& S)
{
    // Keeps the low byte, 0 to 255: "&H1FF&" is 511 and gives 255. HexValue never returns a
    // negative number, so the remainder is not negative either.
    return HexValue(S) % 256;
}

// The tag text whose pieces are applied.
QString TagText(const QString& ViewCmdStr, bool TransformEditMode)
{
    // While a transform is being edited, only the braces go and its "\t(" stays in the text that
    // is split into pieces.
    if (TransformEditMode)
        return DelBraces(ViewCmdStr);
    QString tags;
    qsizetype from = 0;
    for (;;) {
        // Collects the insides of the closed blocks and drops the visible text: "{\b1}Hi{\i1}"
        // gives "\b1\i1". A brace that is never closed ends the scan.
        const qsizetype open = ViewCmdStr.indexOf(u'{', from);
        if (open < 0)
            break;
        const qsizetype close = ViewCmdStr.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        tags += ViewCmdStr.mid(open + 1, close - open - 1);
        from = close + 1;
    }
    // Stops on a transform that cannot be taken out.
    while (tags.contains(QStringLiteral("\\t("))) {
        // Transforms must go before the split at backslashes. Otherwise "\t(\fs40)" would fall
        // apart into "t(" and "fs40)", and the animated size would count as the line's own.
        const QString rest = DeleteTransform(tags, 1);
        if (rest == tags)
            break;
        tags = rest;
    }
    return tags;
}

// Splits the argument list of "pos(" / "fad(" pieces. Set(k, item) answers
// false for an item that does not read: the piece then stops.
template <typename Set>
void ApplyPair(const QString& Rest, Set set)
{
    // For "100,200)" the items are "100" and "200)", so the closing bracket is cut from the second
    // one. An empty item leaves its value as it was; when the second does not read, the first has
    // already been set.
    const QStringList items = Rest.split(u',');
    for (int k = 0; k < 2 && k < items.size(); ++k) {
        QString item = items.at(k);
        if (k == 1)
            item.chop(1);
        if (item.isEmpty())
            continue;
        if (!set(k, item))
            return;
    }
}

void ApplyPiece(TStyle& R, QString P)
{
    // A "fade" with just two numbers is renamed to "fad" and handled by that branch below. The
    // longer form does not match and ends up in OtherCmd.
    static const QRegularExpression fadeTwo(
        QStringLiteral("fade\\(\\b[0-9]*\\.*[0-9]+\\b\\,\\b[0-9]*\\.*[0-9]+\\b\\)"));
    if (fadeTwo.match(P).hasMatch())
        P.replace(QStringLiteral("fade"), QStringLiteral("fad"));
    auto starts = [&](const char* Prefix) { return P.startsWith(QLatin1String(Prefix)); };
    auto rest = [&](int From) { return P.mid(From); };
    auto roundDef = [&](int From) { return StrToIntRoundDef(rest(From), 0); };

    // The first matching prefix wins, so a longer name must be tested before a shorter one it
    // begins with: "fsp" and "fscx" before "fs", "frx" before "fr", "kf" before "k". With "fs"
    // first, "fsp2" would be taken for a font size. The comparison is case-sensitive, which is
    // what separates "K" from "k". "c&" includes its ampersand so that "clip(" is not read as a
    // colour, and b, i, u and s must match in full, so "b700" goes to OtherCmd.
    if (starts("bord")) R.Outline = Num(rest(4));
    else if (starts("xbord")) R.xbord = Num(rest(5));
    else if (starts("ybord")) R.ybord = Num(rest(5));
    else if (starts("blur")) R.blur = Num(rest(4));
    else if (starts("shad")) R.Shadow = Num(rest(4));
    else if (starts("xshad")) R.xshad = Num(rest(5));
    else if (starts("yshad")) R.yshad = Num(rest(5));
    else if (starts("fscx")) R.ScaleX = Num(rest(4));
    else if (starts("fscy")) R.ScaleY = Num(rest(4));
    else if (starts("frx")) R.AngleX = Num(rest(3));
    else if (starts("fry")) R.AngleY = Num(rest(3));
    else if (starts("frz")) R.AngleZ = Num(rest(3));
    else if (starts("fax")) R.fax = Num(rest(3));
    else if (starts("fay")) R.fay = Num(rest(3));
    else if (starts("fr")) R.AngleZ = Num(rest(2));
    else if (starts("fsp")) R.Spacing = Num(rest(3));
    else if (starts("fs")) R.FontSize = roundDef(2);
    else if (starts("fn")) R.FontName = rest(2);
    else if (starts("alpha")) R.AlphaLevel = Alpha(rest(5));
    else if (starts("be")) R.be = roundDef(2);
    else if (starts("1a")) R.PrimaryAlpha = Alpha(rest(2));
    else if (starts("2a")) R.SecondaryAlpha = Alpha(rest(2));
    else if (starts("3a")) R.OutlineAlpha = Alpha(rest(2));
    else if (starts("4a")) R.ShadowAlpha = Alpha(rest(2));
    else if (starts("1c")) R.PrimaryColour = HexValue(rest(2));
    else if (starts("c&")) R.PrimaryColour = HexValue(rest(1));
    else if (starts("2c")) R.SecondaryColour = HexValue(rest(2));
    else if (starts("3c")) R.OutlineColour = HexValue(rest(2));
    else if (starts("4c")) R.BackColour = HexValue(rest(2));
    else if (starts("an")) R.Alignment = GetAssRadioGroupItemIndex(roundDef(2));
    else if (starts("K")) R.KalaOK = roundDef(1);
    else if (starts("kt")) R.early = roundDef(2);
    else if (starts("kf") || starts("ko")) R.duration = roundDef(2);
    else if (starts("k")) R.duration = roundDef(1);
    else if (P == QStringLiteral("b1") || P == QStringLiteral("b0")) R.Bold = P[1] == u'1';
    else if (P == QStringLiteral("i1") || P == QStringLiteral("i0")) R.Italic = P[1] == u'1';
    else if (P == QStringLiteral("u1") || P == QStringLiteral("u0")) R.Underline = P[1] == u'1';
    else if (P == QStringLiteral("s1") || P == QStringLiteral("s0")) R.Strikeout = P[1] == u'1';
    else if (starts("pos(")) {
        // "pos(100,200)" sets Col to 100 and Row to 200. Returning false for a text that is no
        // finite number stops the piece.
        ApplyPair(rest(4), [&](int k, const QString& Item) {
            bool ok = false;
            const float v = Item.toFloat(&ok);
            if (!ok || !std::isfinite(v))
                return false;
            (k == 0 ? R.Col : R.Row) = v;
            return true;
        });
    } else if (starts("fad(")) {
        // Takes whole milliseconds, rounded, first for the fade in and then for the fade out.
        ApplyPair(rest(4), [&](int k, const QString& Item) {
            int v = 0;
            if (!TryStrToIntRound(Item, v))
                return false;
            (k == 0 ? R.FadeinTime : R.FadeoutTime) = v;
            return true;
        });
    } else if (starts("r")) R.rStyle = rest(1);
    else {
        // Tags with no branch above are kept by name only, each followed by a comma, and a name
        // already in the list is not added again.
        const QString name = GetTagName(u'\\' + P) + u',';
        if (!R.OtherCmd.contains(name))
            R.OtherCmd += name;
    }
}

} // namespace

TStyle ApplyViewTags(const TStyle& Base, const QString& ViewCmdStr, bool TransformEditMode)
{
    TStyle r = Base;
    if (ViewCmdStr.isEmpty())
        return r;
    // From here on OtherCmd describes ViewCmdStr alone. With an empty ViewCmdStr the return above
    // leaves the list of Base in place.
    r.OtherCmd.clear();
    // Pieces are applied from left to right, so the last of several equal tags holds: "\fs20\fs30"
    // gives size 30.
    const QStringList pieces = TagText(ViewCmdStr, TransformEditMode).split(u'\\', Qt::SkipEmptyParts);
    for (const QString& piece : pieces)
        ApplyPiece(r, piece);
    return r;
}

TStyle GetViewBaseStyle(const ViewState& State, const QString& ResetStyle, int Index)
{
    const Document* doc = State.Doc;
    // A missing document counts as SubtitleKind::None, so it leaves with the default style below
    // before doc is used.
    const SubtitleKind kind = doc ? doc->SubTitleFileProperties.Subtitles : SubtitleKind::None;
    if (!IsScriptKind(kind))
        return DefaultStyle();
    const QStringList& head = doc->ScriptHeadList();
    // The name comes from the reset tag if there is one, else from the grid's style for Index -1,
    // else from the entry's own Style field. An index outside the entries leaves it empty.
    QString name = ResetStyle;
    if (name.isEmpty()) {
        if (Index == -1)
            name = State.GridStyle;
        else if (Index >= 0 && Index < doc->ScriptDialogList().size())
            name = GetScriptDialogFiled(doc->ScriptDialogList().at(Index), dfStyle);
    }
    const int at = GetScriptStyleRecordIndex(head, name);
    TStyle base = at < 0 ? DefaultStyle() : GetScriptStyleRecord(head, at, kind, State.Batch).Style;
    // A selection in the editor overrides the choice above: the last reset tag before SelStart
    // decides. The position is applied to the text without its line breaks, so SelStart has to be
    // counted that way.
    if (State.OneEntrySelected && State.SelLength > 0) {
        QString text = State.EditorText;
        text.remove(u'\n');
        const QString chosen = GetResetStyle(GetLastResetTagBefore(text, State.SelStart, false));
        // The position in StyleBoxItems is used directly as the record number in the head, so the
        // box must list the styles in the head's order. A name the box does not hold leaves base
        // unchanged.
        const int item = chosen.isEmpty() ? -1 : int(State.StyleBoxItems.indexOf(chosen));
        if (item >= 0)
            base = GetScriptStyleRecord(head, item, kind, State.Batch).Style;
    }
    return base;
}

TStyle GetSubTitleView(const ViewState& State, const QString& ViewCmdStr, int Index)
{
    // A reset tag in ViewCmdStr chooses the starting style, and the other tags are then laid over
    // it. The base has to be known first, since each tag only changes single values of it.
    const TStyle base = GetViewBaseStyle(State, GetResetStyle(ViewCmdStr), Index);
    return ApplyViewTags(base, ViewCmdStr, State.TransformEditMode);
}

QString GetViewCmdStr(const TStyle& Style, const TStyle& DefStyle, int FontLcid)
{
    // Collects one tag per value that differs from DefStyle: size 40 against 20 and bold against
    // plain give "{\fs40\b1}". What ApplyPiece puts into rStyle, OtherCmd, duration and early is
    // not written.
    QString t;
    auto num = [](float V) { return FloatToStrTrim(V, 3); };
    auto flt = [&](const char* Tag, float A, float B) {
        if (A != B)
            t += QString(QLatin1String(Tag)) + num(A);
    };
    auto alpha = [&](const char* Tag, int A, int B) {
        if (A != B)
            t += QString(QLatin1String(Tag)) + QStringLiteral("&H") + UpperHex(A, 2) + u'&';
    };
    auto color = [&](const char* Tag, int A, int B) {
        if (A != B)
            t += QString(QLatin1String(Tag)) + QStringLiteral("&H") + UpperHex(A, 6) + u'&';
    };
    // Tags are written only when A and B differ, so the opposite of B is the value of A.
    auto flag = [&](char Tag, bool A, bool B) {
        if (A != B)
            t += QString(u'\\') + QLatin1Char(Tag) + QChar(B ? u'0' : u'1');
    };
    // Both names are first brought to the FontLcid form, so two names that come out the same there
    // give no tag.
    const QString font = GetFontName(Style.FontName, FontLcid);
    if (font != GetFontName(DefStyle.FontName, FontLcid))
        t += QStringLiteral("\\fn") + font;
    if (Style.FontSize != DefStyle.FontSize)
        t += QStringLiteral("\\fs") + QString::number(Style.FontSize);
    flt("\\bord", Style.Outline, DefStyle.Outline);
    flt("\\xbord", Style.xbord, DefStyle.xbord);
    flt("\\ybord", Style.ybord, DefStyle.ybord);
    flt("\\fax", Style.fax, DefStyle.fax);
    flt("\\fay", Style.fay, DefStyle.fay);
    flt("\\blur", Style.blur, DefStyle.blur);
    flt("\\be", float(Style.be), float(DefStyle.be));
    flt("\\shad", Style.Shadow, DefStyle.Shadow);
    flt("\\xshad", Style.xshad, DefStyle.xshad);
    flt("\\yshad", Style.yshad, DefStyle.yshad);
    flt("\\fsp", Style.Spacing, DefStyle.Spacing);
    alpha("\\alpha", Style.AlphaLevel, DefStyle.AlphaLevel);
    alpha("\\1a", Style.PrimaryAlpha, DefStyle.PrimaryAlpha);
    alpha("\\2a", Style.SecondaryAlpha, DefStyle.SecondaryAlpha);
    alpha("\\3a", Style.OutlineAlpha, DefStyle.OutlineAlpha);
    alpha("\\4a", Style.ShadowAlpha, DefStyle.ShadowAlpha);
    // Both coordinates go into one tag, so a change in either writes both. The fade times below
    // work the same way.
    if (Style.Col != DefStyle.Col || Style.Row != DefStyle.Row)
        t += QStringLiteral("\\pos(") + num(Style.Col) + u',' + num(Style.Row) + u')';
    if (Style.FadeinTime != DefStyle.FadeinTime || Style.FadeoutTime != DefStyle.FadeoutTime)
        t += QStringLiteral("\\fad(") + QString::number(Style.FadeinTime) + u',' + QString::number(Style.FadeoutTime) + u')';
    flt("\\fscx", Style.ScaleX, DefStyle.ScaleX);
    flt("\\fscy", Style.ScaleY, DefStyle.ScaleY);
    flt("\\frx", Style.AngleX, DefStyle.AngleX);
    flt("\\fry", Style.AngleY, DefStyle.AngleY);
    flt("\\frz", Style.AngleZ, DefStyle.AngleZ);
    // ApplyPiece stores the alignment as a radio group index, which GetAssAlignment turns back
    // into the tag's number.
    if (Style.Alignment != DefStyle.Alignment)
        t += QStringLiteral("\\an") + QString::number(GetAssAlignment(Style.Alignment));
    color("\\1c", Style.PrimaryColour, DefStyle.PrimaryColour);
    color("\\2c", Style.SecondaryColour, DefStyle.SecondaryColour);
    color("\\3c", Style.OutlineColour, DefStyle.OutlineColour);
    color("\\4c", Style.BackColour, DefStyle.BackColour);
    flag('b', Style.Bold, DefStyle.Bold);
    flag('i', Style.Italic, DefStyle.Italic);
    flag('u', Style.Underline, DefStyle.Underline);
    flag('s', Style.Strikeout, DefStyle.Strikeout);
    if (Style.KalaOK != DefStyle.KalaOK)
        t += QStringLiteral("\\K") + QString::number(Style.KalaOK);
    // No difference gives an empty text rather than an empty pair of braces.
    return t.isEmpty() ? QString() : u'{' + t + u'}';
}

TScriptStr GetSubtitleCmdStr(const ViewState& State, const QString& SubTitle, const TStyle& DefStyle, int Range,
                             int FontLcid)
{
    // A text in one language is used whole, whatever Range says.
    QString part = SubTitle;
    const Document* doc = State.Doc;
    if (GetDoubleLanguageStatus(SubTitle).IsDoubleLanguage) {
        // The document's language order: that of its first bilingual entry
        // (this one when the document has none).
        TDoubleLanguage dl;
        if (doc) {
            for (const QString& item : doc->Items()) {
                dl = GetDoubleLanguageStatus(item);
                if (dl.IsDoubleLanguage)
                    break;
            }
        }
        // After the loop dl may hold the status of the last plain entry, so it is checked again
        // before it is used.
        if (!dl.IsDoubleLanguage)
            dl = GetDoubleLanguageStatus(SubTitle);
        const QString chinese = GetChineseSubtitle(SubTitle, dl).trimmed();
        const QString other = GetNotChineseSubtitle(SubTitle, dl).trimmed();
        // 0 takes the Chinese part, 1 the other one and 2 the one dl.IsChinese points to. Any
        // other value keeps both.
        if (Range == 0)
            part = chinese;
        else if (Range == 1)
            part = other;
        else if (Range == 2)
            part = dl.IsChinese ? chinese : other;
    }
    TScriptStr r;
    const SubtitleKind kind = doc ? doc->SubTitleFileProperties.Subtitles : SubtitleKind::None;
    if (IsScriptKind(kind))
        r.ActiveStyleName = GetResetStyle(part);
    // The code is the look of the part's first block (adjacent blocks taken
    // together): that block is what an apply to whole entries rewrites. A
    // later block changes the look from there on and stays as it is, so it
    // neither hides a code of the first block nor adds its own to it.
    const TStyle base = GetViewBaseStyle(State, GetResetStyle(part), -1);
    // Only the tags of that first block are applied. The base comes from the part's reset style
    // or, as the index is -1, from the grid's style.
    const TStyle look = ApplyViewTags(base, GetTagBlock(part, 1, true), State.TransformEditMode);
    r.ScriptStr = GetViewCmdStr(look, DefStyle, FontLcid);
    return r;
}

QString GetKalaOkCmdStr(const QString& SubTitleText, const QString& TimeLine)
{
    QString text = SubTitleText;
    const RegExOptions opts = RegExOption::IgnoreCase | RegExOption::MultiLine;
    // The karaoke tags of the blocks go; the visible text keeps its letters.
    if (RegExIsMatch(TagBlocksOf(text), QStringLiteral("\\\\K.?\\d+"), RegExOption::IgnoreCase)) {
        text = TrimCtl(MapTagBlocks(text, [&opts](const QString& Block) {
                   // Two passes, because a tag ends either at the next backslash or at the closing
                   // brace, and that character must be put back: "{\K50\b1}" becomes "{\b1}" and
                   // "{\b1\kf20}" becomes "{\b1}". Case is ignored, so \k, \kf, \ko and \kt go as
                   // well.
                   const QString b =
                       RegExReplace(Block, QStringLiteral("\\\\K[f,o,t,0-9]*?\\\\"), QStringLiteral("\\"), opts);
                   return RegExReplace(b, QStringLiteral("\\\\K[f,o,t,0-9]*?}"), QStringLiteral("}"), opts);
               })).trimmed();
    }
    const int ms = TimeStrDiff(GetEndTime(TimeLine), GetStartTime(TimeLine));
    // \K counts hundredths of a second: an entry of 2500 ms gets "{\K250}". The division drops the
    // remainder, so 2509 ms gives 250 too.
    return TidyTagBlocks(QStringLiteral("{\\K") + QString::number(ms / 10) + u'}' + text, false);
}

QString KalaOkStyleCaption(const QStringList& StyleBoxItems)
{
    const QString all = StyleBoxItems.join(QString());
    // Both styles must be present for the "edit" caption; with one or none it is "set". The names
    // are searched in the joined list, so a longer style name that contains one of them counts as
    // well.
    if (all.contains(QStringLiteral("KalaOkUpLine")) && all.contains(QStringLiteral("KalaOkDownLine")))
        return QStringLiteral("编辑整体布局...");
    return QStringLiteral("设置整体布局...");
}

namespace {

// The codes of the look a reset tag gives, GetViewCmdStr of its view against
// Def. A save asks for them once per entry, mostly for the same few styles:
// they are kept while nothing they are made of changes (the document, its
// head and kind, the grid's style, the default look, the font languages and
// names). A head or font table changed in place no longer shares its data
// with the kept copy, so the comparison sees the change.
QString ResetTagCodes(const ViewState& State, const QString& Tag, const TStyle& Def, int FontLcid)
{
    auto make = [&] { return GetViewCmdStr(GetSubTitleView(State, Tag, -1), Def, FontLcid); };
    // A selection in the line editor chooses the look by its own text.
    if (State.OneEntrySelected && State.SelLength > 0)
        return make();
    // Every input of make that can change must be a member here and be part of the comparison
    // below, or old codes would be returned. The editor's text, selection and style box are left
    // out because they matter only with a selection, which has already returned above.
    struct Kept {
        const Document* Doc = nullptr;
        SubtitleKind Kind = SubtitleKind::None;
        QStringList Head;
        QString GridStyle;
        bool Batch = false;
        bool TransformEditMode = false;
        TStyle Def;
        int FontLcid = 0;
        int DefaultLcid = 0;
        QStringList FontTable;
        QHash<QString, QString> Codes;
    };
    // Each thread keeps its own codes, so no lock is needed. The kept document pointer is only
    // compared, never followed.
    thread_local Kept kept;
    const Document* doc = State.Doc;
    const SubtitleKind kind = doc ? doc->SubTitleFileProperties.Subtitles : SubtitleKind::None;
    const QStringList head = doc ? doc->ScriptHeadList() : QStringList();
    const int defaultLcid = FontNameDefaultLcid();
    const QStringList& fontTable = TtfNameTable();
    // A single difference drops all the codes at once. The new Kept lists its values in the order
    // of the members, so a member added above needs its place here too.
    if (kept.Doc != doc || kept.Kind != kind || kept.Head != head || kept.GridStyle != State.GridStyle ||
        kept.Batch != State.Batch || kept.TransformEditMode != State.TransformEditMode || !(kept.Def == Def) ||
        kept.FontLcid != FontLcid || kept.DefaultLcid != defaultLcid || kept.FontTable != fontTable) {
        kept = Kept{doc, kind, head, State.GridStyle, State.Batch, State.TransformEditMode, Def, FontLcid,
                    defaultLcid, fontTable, {}};
    }
    const auto at = kept.Codes.constFind(Tag);
    if (at != kept.Codes.cend())
        return *at;
    const QString codes = make();
    // The tag text is the key, braces included. The empty result of a style equal to Def is stored
    // as well and is not worked out again.
    kept.Codes.insert(Tag, codes);
    return codes;
}

} // namespace

QString EquivalentStyleText(const ViewState& State, const QString& Text, const QString& StyleName, int FontLcid)
{
    const TStyle def = DefaultStyle();
    // The codes are differences from the default look, so the text shows StyleName's look without
    // naming it. Since they contain no reset tag themselves, one found next comes from Text.
    QString text = ResetTagCodes(State, QStringLiteral("{\\r") + StyleName + u'}', def, FontLcid) + Text;
    const QString reset = GetResetTag(text, 0, false);
    if (!reset.isEmpty()) {
        const QString codes = DelBraces(ResetTagCodes(State, reset, def, FontLcid));
        // Turns the reset into the codes of the style it names: with Main at size 40, "{\rMain}Hi"
        // becomes "{\fs40}Hi". The codes go in without braces, as they land inside an existing
        // block, and visible text is not touched.
        text = MapTagBlocks(text, [&](QString Block) { return Block.replace(DelBraces(reset), codes); });
    }
    return text;
}
