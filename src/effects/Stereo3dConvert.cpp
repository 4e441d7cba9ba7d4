#include "effects/Stereo3dConvert.h"

#include "core/ChineseText.h"
#include "core/Document.h"
#include "core/EntrySelection.h"
#include "core/TextItems.h"
#include "script/DialogFields.h"
#include "script/OverrideTags.h"
#include "script/ResetTags.h"
#include "script/ScriptHead.h"
#include "script/Style.h"
#include "script/TextPosition.h"

#include <QList>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const QString kBreak = QStringLiteral("\\N");

// A flat point placed in one half of the frame.
struct HalfPoint {
    double X = 0;
    double Y = 0;
};

HalfPoint IntoHalf(double x, double y, int W, int H, int d, bool LR, bool LT)
{
    if (LR)
        return LT ? HalfPoint{(x + d) / 2, y} : HalfPoint{(W + x - d) / 2, y};
    return LT ? HalfPoint{x + double(d) / 2, y / 2} : HalfPoint{x - double(d) / 2, (H + y) / 2};
}

QString PointText(double x, double y)
{
    return u'(' + FloatToStrTrim(x, 3) + u',' + FloatToStrTrim(y, 3) + u')';
}

QString ScaleTag(bool Frame)
{
    return Frame ? QStringLiteral("\\fscx") : QStringLiteral("\\fscy");
}

// Name taken out of each block of S on its own: a block it empties goes,
// one that was empty before stays. An emptied block after a backslash of
// the text stays as "{}": without it the backslash would join the character
// after the block ("a\{}Nb" would become a line break).
QString RemoveTagKeepingText(const QString& S, const QString& Name)
{
    QString out;
    out.reserve(S.size());
    qsizetype from = 0;
    ForEachTagBlock(S, [&](qsizetype Open, qsizetype Close) {
        out += QStringView(S).mid(from, Open - from);
        const QString block = S.mid(Open, Close - Open + 1);
        const QString kept = SetTag(block, Name, QString());
        if (kept.isEmpty() && out.endsWith(u'\\') && Close + 1 < S.size())
            out += QLatin1String("{}");
        else
            out += kept;
        from = Close + 1;
    });
    out += QStringView(S).mid(from);
    return out;
}

// Grid index of the "\an" digit 1..9: column * 3 + row from the top left.
int GridOfAn(int Digit)
{
    static const int grid[] = {2, 5, 8, 1, 4, 7, 0, 3, 6};
    return grid[Digit - 1];
}

// The placing fields of a dialogue prefix, each as GetScriptDialogFileds
// splits it, as views into the prefix (a missing field is empty).
struct PlacingFields {
    QStringView Style, MarginL, MarginR, MarginV;
};

PlacingFields PlacingFieldsOf(const QString& Dialog)
{
    const QStringView body = QStringView(Dialog).mid(Dialog.indexOf(u':') + 1).trimmed();
    PlacingFields f;
    qsizetype from = 0;
    for (int field = 0; field <= dfMarginV; ++field) {
        const qsizetype comma = body.indexOf(u',', from);
        const QStringView piece = body.mid(from, (comma < 0 ? body.size() : comma) - from);
        if (field == dfStyle)
            f.Style = piece;
        else if (field == dfMarginL)
            f.MarginL = piece;
        else if (field == dfMarginR)
            f.MarginR = piece;
        else if (field == dfMarginV)
            f.MarginV = piece;
        if (comma < 0)
            break;
        from = comma + 1;
    }
    return f;
}

// An entry's margin field when it reads as a non-zero number. Margins are
// mostly four digits: those are read here, the rest as toDouble reads them.
bool EntryMargin(QStringView Field, float& Value)
{
    const QStringView t = Field.trimmed();
    bool ok = !t.isEmpty() && t.size() <= 9;
    int digits = 0;
    for (qsizetype i = 0; ok && i < t.size(); ++i) {
        ok = t[i] >= u'0' && t[i] <= u'9';
        digits = digits * 10 + (t[i].unicode() - u'0');
    }
    const double v = ok ? double(digits) : t.toDouble(&ok);
    if (!ok || v == 0)
        return false;
    Value = float(v);
    return true;
}

// The style a style line describes; an unreadable line places the entry as
// the default style. The entries of a document mostly share one style, so
// the last line read is kept: a pass of single-entry calls reads it once.
const TStyle& StyleOfLine(const QString& Line)
{
    thread_local QString lastLine;
    thread_local TStyle last = DefaultStyle();
    thread_local bool read = false;
    if (read && Line == lastLine)
        return last;
    last = DefaultStyle();
    if (!Line.isEmpty()) {
        try {
            last = GetScriptStyle(Line.mid(Line.indexOf(u':') + 1));
        } catch (const StyleConvertError&) {
            last = DefaultStyle();
        }
    }
    lastLine = Line;
    read = true;
    return last;
}

bool IsBlank(QStringView S)
{
    for (const QChar c : S) {
        if (c.unicode() > 32)
            return false;
    }
    return true;
}

// The tag names the blocks of a text hold (a backslash and the name), found
// in one walk over their backslashes.
enum TagName : unsigned {
    kPosName = 1,
    kMoveName = 2,
    kMoveOpen = 4, // "\move("
    kClipName = 8,
    kOrgName = 16,
    kResetName = 32,
    kScaleXName = 64,
    kScaleYName = 128,
};

unsigned TagNamesIn(QStringView S)
{
    unsigned found = 0;
    ForEachTagBlock(S, [&](qsizetype Open, qsizetype Close) {
        const QStringView block = S.sliced(Open, Close - Open);
        for (qsizetype at = block.indexOf(u'\\'); at >= 0; at = block.indexOf(u'\\', at + 1)) {
            const QStringView name = block.sliced(at + 1);
            if (name.startsWith(u'r'))
                found |= kResetName;
            else if (name.startsWith(u"pos"))
                found |= kPosName;
            else if (name.startsWith(u"move"))
                found |= name.startsWith(u"move(") ? kMoveName | kMoveOpen : kMoveName;
            else if (name.startsWith(u"clip"))
                found |= kClipName;
            else if (name.startsWith(u"org"))
                found |= kOrgName;
            else if (name.startsWith(u"fscx"))
                found |= kScaleXName;
            else if (name.startsWith(u"fscy"))
                found |= kScaleYName;
        }
    });
    return found;
}

} // namespace

LineAnchors::LineAnchors(const QStringList& ScriptHead)
    : head_(ScriptHead)
{
}

const LineAnchors::Placed& LineAnchors::styleNamed(QStringView Name)
{
    for (const Placed& p : styles_) {
        if (p.Name == Name)
            return p;
    }
    Placed p;
    p.Name = Name.toString();
    const TStyle& style = StyleOfLine(GetStyleStr(head_, p.Name));
    p.Alignment = style.Alignment;
    p.MarginL = style.MarginL;
    p.MarginR = style.MarginR;
    p.MarginV = style.MarginV;
    styles_.append(p);
    return styles_.last();
}

bool LineAnchors::Flat(const QString& Text, const QString& Dialog, double W, double H, double& X, double& Y)
{
    const PlacingFields fields = PlacingFieldsOf(Dialog);
    const Placed& style = styleNamed(fields.Style.trimmed());
    float marginL = style.MarginL;
    float marginR = style.MarginR;
    float marginV = style.MarginV;
    EntryMargin(fields.MarginL, marginL);
    EntryMargin(fields.MarginR, marginR);
    EntryMargin(fields.MarginV, marginV);
    int grid = style.Alignment;
    const qsizetype an = IndexOfInBlocks(Text, u"\\an");
    if (an >= 0 && an + 3 < Text.size() && Text[an + 3] >= u'1' && Text[an + 3] <= u'9')
        grid = GridOfAn(Text[an + 3].unicode() - u'0');
    if (grid < 0 || grid > 8)
        return false;
    const int column = grid / 3;
    const int row = grid % 3;
    X = column == 0 ? marginL : column == 1 ? W / 2 : W - marginR;
    Y = row == 0 ? marginV : row == 1 ? H / 2 : H - marginV;
    return true;
}

QString Coordinate(const Document& Doc, int Index, int PlayResX, int PlayResY, int depth, bool LR, bool LT)
{
    double x = 0, y = 0;
    LineAnchors anchors(Doc.ScriptHeadList());
    if (!anchors.Flat(Doc.Items().value(Index), Doc.ScriptDialogList().value(Index), PlayResX, PlayResY, x, y))
        return QStringLiteral("(0,0)");
    const HalfPoint p = IntoHalf(x, y, PlayResX, PlayResY, depth, LR, LT);
    return PointText(p.X, p.Y);
}

QString PosCoordinate(const QString& PosCmd, int PlayResX, int PlayResY, int depth, bool LR, bool LT)
{
    const TSinglePoint flat = GetTagPoint(PosCmd);
    const HalfPoint p = IntoHalf(flat.X, flat.Y, PlayResX, PlayResY, depth, LR, LT);
    return PointText(p.X, p.Y);
}

// What both copies of a line share.
struct Stereo3dCopies::Shared {
    // The lines regrouped by language and halved; for a blank line the copy
    // itself.
    QString Text;
    bool Blank = false;
    bool AddedScale = false;
    QString Pos;        // its \pos tags
    bool Moves = false; // a \move: no \pos is set
    // Without \pos: the flat anchor, and Text without "}{".
    bool InGrid = false;
    double X = 0, Y = 0;
    QString Merged;
    bool MapsCoords = false; // Merged holds tags whose points move
    bool Resets = false;     // and "\r"
};

Stereo3dCopies::Stereo3dCopies(const QStringList& ScriptHead, int X, int Y, const T3dSubtitle& Sub3D)
    : anchors_(ScriptHead)
    , x_(X)
    , y_(Y)
    , frame_(Sub3D.Frame)
    , depth_(Sub3D.Depth)
    , tag_(ScaleTag(Sub3D.Frame))
{
}

namespace {

// Where the next "\N" of S starts at or after From; -1 when none.
qsizetype IndexOfBreak(QStringView S, qsizetype From)
{
    for (qsizetype at = S.indexOf(u'\\', From); at >= 0; at = S.indexOf(u'\\', at + 1)) {
        if (at + 1 < S.size() && S[at + 1] == u'N')
            return at;
    }
    return -1;
}

// FloatToStrTrim(V, 3) appended (digits, sign and point only); whole and
// half numbers are written here.
void AppendNumber(QVarLengthArray<char, 64>& Out, double V)
{
    if (std::fabs(V) < 1e15 && V * 2 == std::trunc(V * 2) && (V >= 0 || V == std::trunc(V))) {
        const qint64 whole = qint64(V);
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
        Out.append(digits, end - digits);
        if (double(whole) != V)
            Out.append(".5", 2);
        return;
    }
    const QByteArray text = FloatToStrTrim(V, 3).toLatin1();
    Out.append(text.constData(), text.size());
}

} // namespace

Stereo3dCopies::Shared Stereo3dCopies::regroup(const QString& Text, const QString& Dialog)
{
    Shared r;
    const QString s = MoveTagsAfterBreak(Text);
    if (IsBlank(s)) {
        r.Blank = true;
        r.Text = MergeTagBlocks(s);
        return r;
    }
    // The lines of each language (0 Chinese, 1 foreign), in their order.
    QVarLengthArray<QStringView, 8> groups[2];
    bool foreignFirst = false;
    qsizetype from = 0;
    for (bool first = true;; first = false) {
        const qsizetype at = IndexOfBreak(s, from);
        const QStringView line = QStringView(s).mid(from, (at < 0 ? s.size() : at) - from);
        const bool blank = IsBlank(line);
        const bool cn = !blank && IsChineseText(line);
        if (first)
            foreignFirst = !blank && !cn;
        if (!blank)
            groups[cn ? 0 : 1].append(line);
        if (at < 0)
            break;
        from = at + kBreak.size();
    }
    // The glyphs halved across the split: a scale of the text's own is
    // halved; otherwise the language that comes first starts with one.
    const int firstGroup = foreignFirst ? 1 : 0;
    bool halved[2] = {false, false};
    bool scaleFirst = false;
    const bool scaled = TagNamesIn(s) & (frame_ ? kScaleXName : kScaleYName);
    for (int g : {0, 1}) {
        if (groups[g].isEmpty())
            continue;
        halved[g] = scaled && std::any_of(groups[g].begin(), groups[g].end(), [this](QStringView line) {
                        return (TagNamesIn(line) & (frame_ ? kScaleXName : kScaleYName)) != 0;
                    });
        if (halved[g]) {
            r.AddedScale = false;
        } else if (g == firstGroup) {
            r.AddedScale = true;
            scaleFirst = true;
        }
    }
    // Each language's lines, each with its break; the scale that starts the
    // first joins a block its lines start with, and they lose their "}{".
    QString joined;
    joined.reserve(s.size() + tag_.size() + 8);
    auto append = [&](int g) {
        if (halved[g]) {
            QString part;
            for (QStringView line : groups[g]) {
                part += line;
                part += kBreak;
            }
            joined += MapTagBlocks(part, [this](const QString& block) {
                return ScaleTagValue(block, tag_, 0.5f, false);
            });
            return;
        }
        for (QStringView line : groups[g]) {
            joined += line;
            joined += kBreak;
        }
    };
    if (scaleFirst) {
        joined += u'{';
        joined += tag_;
        joined += QLatin1String("50}");
        for (QStringView line : groups[firstGroup]) {
            for (QStringView piece : {line, QStringView(kBreak)}) {
                for (const QChar c : piece) {
                    if (c == u'{' && joined.back() == u'}')
                        joined.chop(1);
                    else
                        joined += c;
                }
            }
        }
    } else {
        append(firstGroup);
    }
    append(1 - firstGroup);
    // The last break goes (trimming takes it anyway): most lines then need
    // no other trimming and keep this text.
    joined.chop(kBreak.size());
    r.Text = TrimStr(joined, kBreak);
    unsigned names = TagNamesIn(r.Text);
    if (names & kPosName)
        r.Pos = ExtractTag(r.Text, QStringLiteral("\\pos"));
    r.Moves = names & kMoveOpen;
    if (r.Pos.isEmpty() && !r.Moves) {
        r.InGrid = anchors_.Flat(Text, Dialog, x_, y_, r.X, r.Y);
        r.Merged = MergeTagBlocks(r.Text);
        if (r.Merged.size() != r.Text.size())
            names = TagNamesIn(r.Merged);
        r.MapsCoords = names & (kMoveName | kClipName | kOrgName);
        r.Resets = names & kResetName;
    }
    return r;
}

QString Stereo3dCopies::finish(const Shared& R, bool LeftTop) const
{
    if (R.Blank)
        return R.Text;
    const float offset = LeftTop ? 0.0f : float(frame_ ? x_ : y_) / 2;
    const int depth = LeftTop ? depth_ : -depth_;
    QString s;
    if (R.Pos.isEmpty() && !R.Moves) {
        // The \pos block goes in front of the text without "}{", which it
        // joins: no pair is left, none forms.
        QVarLengthArray<char, 64> pos;
        if (R.InGrid) {
            const HalfPoint p = IntoHalf(R.X, R.Y, x_, y_, depth_, frame_, LeftTop);
            AppendNumber(pos, p.X);
            pos.append(',');
            AppendNumber(pos, p.Y);
        } else {
            pos.append("0,0", 3);
        }
        const bool joins = R.Merged.startsWith(u'{');
        s.reserve(6 + pos.size() + 1 + R.Merged.size() + (joins ? -1 : 1));
        s += QLatin1String("{\\pos(");
        s += QLatin1String(pos.data(), pos.size());
        s += u')';
        if (joins) {
            s += QStringView(R.Merged).mid(1);
        } else {
            s += u'}';
            s += R.Merged;
        }
        // The block adds no tag that moves or resets.
        if (!R.MapsCoords && !(R.AddedScale && R.Resets))
            return s;
        if (R.MapsCoords)
            s = Coords2DTo3D(s, frame_, offset, depth);
    } else {
        s = R.Text;
        if (!R.Moves)
            s = SetTag(s, QStringLiteral("\\pos"), PosCoordinate(R.Pos, x_, y_, depth_, frame_, LeftTop));
        s = Coords2DTo3D(s, frame_, offset, depth);
    }
    if (R.AddedScale)
        s = RestoreCmd(s, tag_ + QStringLiteral("50"));
    return MergeTagBlocks(s);
}

void Stereo3dCopies::Make(const QString& Text, const QString& Dialog, QString& LeftTop, QString& RightBottom)
{
    const Shared r = regroup(Text, Dialog);
    LeftTop = finish(r, true);
    RightBottom = finish(r, false);
}

QString Stereo3dCopies::Copy(const QString& Text, const QString& Dialog, bool LeftTop)
{
    return finish(regroup(Text, Dialog), LeftTop);
}

QString SubTitle2DTo3D(const Document& Doc, int Index, int X, int Y, const T3dSubtitle& Sub3D, int ByPos)
{
    int byPos = ByPos;
    if (byPos == 0)
        byPos = Index < Doc.Count() / 2 ? 1 : 2;
    Stereo3dCopies copies(Doc.ScriptHeadList(), X, Y, Sub3D);
    return copies.Copy(Doc.Items().value(Index), Doc.ScriptDialogList().value(Index), byPos == 1);
}

QString SubTitle3DTo2D(const Document& Doc, int Index, int X, int Y, const T3dSubtitle& Sub3D)
{
    const QString tag = ScaleTag(Sub3D.Frame);
    const bool lt = Sub3D.LeftTop;
    const int d = Sub3D.Depth;
    QString s = Doc.Items().value(Index);
    if (s.contains(tag)) {
        s = MapTagBlocks(s, [&tag](const QString& block) { return ScaleTagValue(block, tag, 2, false); });
        s = RemoveTagKeepingText(s, tag + QStringLiteral("100"));
    }
    const QString pos = ExtractTag(s, QStringLiteral("\\pos"));
    if (!pos.isEmpty()) {
        const TSinglePoint p = GetTagPoint(pos);
        // The line's own anchor in its half, at the pair's depth: a \pos that
        // only differs from it across the frame was moved and stays.
        const TSinglePoint q = GetTagPoint(Coordinate(Doc, Index, X, Y, d, Sub3D.Frame, lt));
        if (FloatToStrTrim(p.X, 3) == FloatToStrTrim(q.X, 3) && FloatToStrTrim(p.Y, 3) == FloatToStrTrim(q.Y, 3)) {
            s = RemoveTagKeepingText(s, QStringLiteral("\\pos"));
        } else {
            double x, y;
            if (Sub3D.Frame) {
                x = lt ? 2.0 * p.X - d : 2.0 * p.X - X + d;
                y = p.Y;
            } else {
                x = lt ? p.X - double(d) / 2 : p.X + double(d) / 2;
                y = lt ? 2.0 * p.Y : 2.0 * p.Y - Y;
            }
            s = SetTag(s, QStringLiteral("\\pos"), PointText(x, y));
        }
    }
    const float offset = lt ? 0.0f : float(Sub3D.Frame ? X : Y) / 2;
    return Coords3DTo2D(s, Sub3D.Frame, offset, lt ? -d : d);
}

void ShiftTagDepth(const QString& Tag, QString& Text, int Delta, bool LeftTop)
{
    if (!Text.contains(Tag))
        return;
    const float half = float(Delta) / 2;
    Text = MapTagBlocks(Text, [&](const QString& block) {
        return TransformTagCoords(block, Tag, 1, 1, LeftTop ? half : -half, 0, 4);
    });
}

void Set3DSubTitleDepth(Document& Doc, int Depth, bool Batch)
{
    const int d0 = Get3dSubtitleStatus(Doc, Batch).Depth;
    if (d0 == Depth)
        return;
    const int delta = Depth - d0;
    EntryListLock lock(Doc.Selection);
    const int current = Doc.Selection.ItemIndex();
    QList<bool> done(Doc.Count(), false);
    static const char* const tags[] = {"\\pos", "\\move", "\\clip", "\\org"};
    for (int i = 0; i < Doc.Count(); ++i) {
        if (done[i])
            continue;
        int p = i;
        const T3dSubtitle r = Is3dLine(Doc, p, Batch);
        if (!r.Is3D)
            continue;
        QString own = Doc.Items()[i];
        QString other = Doc.Items()[p];
        for (const char* tag : tags) {
            ShiftTagDepth(QString::fromLatin1(tag), own, delta, r.LeftTop);
            ShiftTagDepth(QString::fromLatin1(tag), other, delta, !r.LeftTop);
        }
        Doc.SetItem(i, own);
        Doc.SetItem(p, other);
        done[p] = true;
    }
    Doc.Selection.ClearListBoxSelect();
    Doc.Selection.SetItemIndex(current);
    Doc.Selection.SetSelected(current, true);
}
