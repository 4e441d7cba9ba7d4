// The SSA/ASS branch of the file reader: sorting the lines into head,
// styles, events and attachment sections, then entries, attachments and
// styles into the document.
#include "formats/ScriptReader.h"

#include "core/Document.h"
#include "core/FileRoutines.h"
#include "formats/SubtitleReader.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "script/Attachments.h"
#include "script/DialogFields.h"
#include "script/FontNameTable.h"
#include "script/ScriptHead.h"
#include "script/TextPosition.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kComma = QStringLiteral(",");
const QString kCrLf = QStringLiteral("\r\n");

struct StyleColumn {
    int TSsaStyleFormat::*Ssa;
    int TAssStyleFormat::*Ass;
    const char* Default;
};

// The program's style columns with their defaults, SSA and ASS side by side.
const StyleColumn kSsaColumns[] = {
    {&TSsaStyleFormat::Name, nullptr, "Default"},
    {&TSsaStyleFormat::FontName, nullptr, "Calibri"},
    {&TSsaStyleFormat::FontSize, nullptr, "18"},
    {&TSsaStyleFormat::PrimaryColour, nullptr, "&HFFFFFF"},
    {&TSsaStyleFormat::SecondaryColour, nullptr, "&H00FFFF"},
    {&TSsaStyleFormat::TertiaryColour, nullptr, "&H000000"},
    {&TSsaStyleFormat::BackColour, nullptr, "&H000000"},
    {&TSsaStyleFormat::Bold, nullptr, "1"},
    {&TSsaStyleFormat::Italic, nullptr, "0"},
    {&TSsaStyleFormat::BorderStyle, nullptr, "1"},
    {&TSsaStyleFormat::Outline, nullptr, "2"},
    {&TSsaStyleFormat::Shadow, nullptr, "3"},
    {&TSsaStyleFormat::Alignment, nullptr, "2"},
    {&TSsaStyleFormat::MarginL, nullptr, "20"},
    {&TSsaStyleFormat::MarginR, nullptr, "20"},
    {&TSsaStyleFormat::MarginV, nullptr, "20"},
    {&TSsaStyleFormat::AlphaLevel, nullptr, "0"},
    {&TSsaStyleFormat::Encoding, nullptr, "1"},
};

const StyleColumn kAssColumns[] = {
    {nullptr, &TAssStyleFormat::Name, "Default"},
    {nullptr, &TAssStyleFormat::FontName, "Calibri"},
    {nullptr, &TAssStyleFormat::FontSize, "18"},
    {nullptr, &TAssStyleFormat::PrimaryColour, "&H00FFFFFF"},
    {nullptr, &TAssStyleFormat::SecondaryColour, "&H0000FFFF"},
    {nullptr, &TAssStyleFormat::OutlineColour, "&H00000000"},
    {nullptr, &TAssStyleFormat::BackColour, "&H80000000"},
    {nullptr, &TAssStyleFormat::Bold, "1"},
    {nullptr, &TAssStyleFormat::Italic, "0"},
    {nullptr, &TAssStyleFormat::Underline, "0"},
    {nullptr, &TAssStyleFormat::Strikeout, "0"},
    {nullptr, &TAssStyleFormat::ScaleX, "100"},
    {nullptr, &TAssStyleFormat::ScaleY, "100"},
    {nullptr, &TAssStyleFormat::Spacing, "0"},
    {nullptr, &TAssStyleFormat::Angle, "0"},
    {nullptr, &TAssStyleFormat::BorderStyle, "1"},
    {nullptr, &TAssStyleFormat::Outline, "2"},
    {nullptr, &TAssStyleFormat::Shadow, "3"},
    {nullptr, &TAssStyleFormat::Alignment, "2"},
    {nullptr, &TAssStyleFormat::MarginL, "20"},
    {nullptr, &TAssStyleFormat::MarginR, "20"},
    {nullptr, &TAssStyleFormat::MarginV, "20"},
    {nullptr, &TAssStyleFormat::Encoding, "1"},
};

// The text between the first and the second ":" of S (all after the first
// when there is no second).
QString SecondColonItem(const QString& S)
{
    return S.section(QLatin1Char(':'), 1, 1);
}

// Decodes the entries of one attachment section into Dir and adds their
// AnnexList lines. Copies: the names the decoded copies of this reading
// took, so that each entry gets its own.
void DecodeAttachments(Document& Doc, const QStringList& Section, const QString& KeyWord,
                       const QString& Header, bool IsFont, const QString& Dir, QSet<QString>& Copies)
{
    if (Section.isEmpty())
        return;
    const QString text = Section.join(kCrLf) + kCrLf;
    const QString workingCopy = QFileInfo(Doc.ModifyFileName).fileName();
    QStringList annex = Doc.AnnexList();
    for (int n = 1;; ++n) {
        QString key = KeyWord;
        const QString data = GetAttachment(text, key, n);
        if (data.trimmed().isEmpty())
            break;
        // The name comes from the file: never let it leave the folder.
        const QString name = SafeAttachmentName(key);
        if (name.isEmpty())
            continue;
        // Nor replace the working copy or the undo files kept beside it; the
        // section keeps the entry, so a save still writes it back.
        if (IsProgramTempFileName(name, workingCopy))
            continue;
        // Names alike but for their folders ("one/p.bmp", "two/p.bmp") are
        // two entries: the second copy is numbered.
        const QString copy = GetUniqueFileName(name, [&](const QString& Candidate) {
            return Copies.contains(Candidate) || IsProgramTempFileName(Candidate, workingCopy);
        });
        Copies.insert(copy);
        const QString path = QDir(Dir).filePath(copy);
        const int size = UUDecodeToFile(data, path);
        // The row keeps the entry's own name, by which it is deleted and
        // extracted.
        QString line = key + u'\t' + FormatFileSize(size, 1) + u'\t' + Header;
        if (IsFont)
            line += u'\t' + LCID_FontName(GetFontNamesFromFile(path), kEnglishLcid);
        annex.append(line);
    }
    Doc.SetAnnexList(annex);
}

} // namespace

QString FieldOrDefault(const QString& S, const QString& Default)
{
    const QString t = S.trimmed();
    return t.isEmpty() ? Default : t;
}

int SwapRB(int Color)
{
    return ((Color & 0xFF) << 16) | (Color & 0xFF00) | ((Color >> 16) & 0xFF);
}

SubtitleKind ScriptKindOfLines(const QStringList& Lines)
{
    for (const QString& line : Lines) {
        const QString compact = DelSpaces(line).toLower();
        if (compact == QLatin1String("[v4+styles]"))
            return SubtitleKind::Ass;
        if (compact.startsWith(QLatin1String("scripttype:")))
            return compact.mid(11) == QLatin1String("v4.00+") ? SubtitleKind::Ass : SubtitleKind::Ssa;
    }
    return SubtitleKind::Ssa;
}

QString RebuildStyleLine(const QString& StyleLine, const QString& FormatLine, SubtitleKind Kind)
{
    const QString body = StyleLine.mid(StyleLine.indexOf(QLatin1Char(':')) + 1);
    QStringList fields;
    auto take = [&](int Column, const char* Default) {
        const QString def = QString::fromLatin1(Default);
        fields << (Column >= 0 ? FieldOrDefault(GetStrItem(body, kComma, Column), def) : def);
    };
    if (Kind == SubtitleKind::Ssa) {
        const TSsaStyleFormat f = GetSsaStyleFormat(FormatLine);
        for (const StyleColumn& c : kSsaColumns)
            take(f.*(c.Ssa), c.Default);
    } else {
        const TAssStyleFormat f = GetAssStyleFormat(FormatLine);
        for (const StyleColumn& c : kAssColumns)
            take(f.*(c.Ass), c.Default);
    }
    return QStringLiteral("Style: ") + fields.join(kComma);
}

namespace {

// The sections of a script's lines, each line where it belongs.
struct ScriptSections {
    QStringList Head;       // head, styles (rebuilt into the program's columns) and events header lines
    QStringList FileStyles; // the text after "Style:" of every style line
    QStringList Dialogs;    // "Dialogue:" lines as they stand
    QStringList OtherEvents;
    QList<int> OtherPlaces; // per other-event line: the count of "Dialogue:" lines before it
    QStringList Fonts;
    QStringList Graphics;
    QStringList OtherSections;   // lines of unknown sections, as they stand
    QList<int> OtherSectionPlaces; // per such line: its ScriptSectionPlace
    int MusicBeat = 60;
    QString ManualBilingual;
    bool HasManualBilingual = false;
};

// Step 1: every line of the file into its section, one line at a time.
class SectionSplitter {
public:
    explicit SectionSplitter(SubtitleKind Kind) : kind_(Kind) {}
    void Take(const QString& Line);
    ScriptSections Sections;

private:
    void startSection(const QString& L);
    void moveTrailingBlanksOut();
    bool takeInfoLine(const QString& S, const QString& L);
    bool takeEventLine(const QString& Line, const QString& L);

    SubtitleKind kind_;
    bool inInfo_ = false, inStyles_ = false, inEvents_ = false, inFonts_ = false, inGraphics_ = false;
    bool keep_ = false;
    bool inOther_ = false;
    int place_ = spFirst;
    QString styleFormat_;
};

void SectionSplitter::startSection(const QString& L)
{
    inInfo_ = inStyles_ = inEvents_ = inFonts_ = inGraphics_ = keep_ = inOther_ = false;
    const int known = L.startsWith(QLatin1String("[script info]")) ? spInfo
                      : L.contains(QLatin1String("styles]"))      ? spStyles
                      : L.startsWith(QLatin1String("[fonts]"))    ? spFonts
                      : L.startsWith(QLatin1String("[graphics]")) ? spGraphics
                      : L.startsWith(QLatin1String("[events]"))   ? spEvents
                                                                  : -1;
    if (known >= 0) {
        place_ = std::max(place_, known);
        return;
    }
    inOther_ = true;
    if (place_ == spEvents)
        moveTrailingBlanksOut();
}

// The blank lines that end the events go with the section they set apart,
// not with the comment events.
void SectionSplitter::moveTrailingBlanksOut()
{
    ScriptSections& S = Sections;
    qsizetype blank = S.OtherEvents.size();
    while (blank > 0 && S.OtherEvents.at(blank - 1).trimmed().isEmpty())
        --blank;
    for (qsizetype k = blank; k < S.OtherEvents.size(); ++k) {
        S.OtherSections << S.OtherEvents.at(k);
        S.OtherSectionPlaces << place_;
    }
    S.OtherEvents.resize(blank);
    S.OtherPlaces.resize(blank);
}

// The program's own comments in the info section; false for a line kept.
bool SectionSplitter::takeInfoLine(const QString& S, const QString& L)
{
    if (L.startsWith(QLatin1String(";musicbeat:"))) {
        Sections.MusicBeat = StrToIntRoundDef(S.mid(S.indexOf(u':') + 1).trimmed(), 60);
        return true;
    }
    if (L.startsWith(QLatin1String(";manualbilingual:"))) {
        Sections.ManualBilingual = SecondColonItem(S).trimmed();
        Sections.HasManualBilingual = true;
        return true;
    }
    keep_ = true;
    return false;
}

// Dialogue and other event lines; false for the header and Format lines.
bool SectionSplitter::takeEventLine(const QString& Line, const QString& L)
{
    if (L.startsWith(QLatin1String("dialogue:"))) {
        Sections.Dialogs << Line;
        return true;
    }
    if (L.startsWith(QLatin1String("[events]")) || L.startsWith(QLatin1String("format"))) {
        keep_ = true;
        return false;
    }
    Sections.OtherEvents << Line;
    Sections.OtherPlaces << int(Sections.Dialogs.size());
    return true;
}

void SectionSplitter::Take(const QString& Line)
{
    ScriptSections& S = Sections;
    QString current = Line;
    const QString s = Line.trimmed();
    const QString l = s.toLower();
    if (s.size() >= 1 && s.size() < 80 && s.startsWith(u'[') && s.endsWith(u']'))
        startSection(l);
    // Another tool's section goes back into the file as it came.
    if (inOther_) {
        S.OtherSections << Line;
        S.OtherSectionPlaces << place_;
        return;
    }
    if (l.startsWith(QLatin1String("[script info]")))
        inInfo_ = true;
    if (inInfo_ && takeInfoLine(s, l))
        return;
    if (l.contains(QLatin1String("styles]")))
        inStyles_ = true;
    if (inStyles_) {
        keep_ = true;
        if (l.startsWith(QLatin1String("format:")))
            styleFormat_ = s;
        else if (l.startsWith(QLatin1String("style:")))
            current = RebuildStyleLine(s, styleFormat_, kind_);
    }
    if (l.startsWith(QLatin1String("[events]")))
        inEvents_ = true;
    if (inEvents_ && takeEventLine(Line, l))
        return;
    if (l.startsWith(QLatin1String("[fonts]")))
        inFonts_ = true;
    if (inFonts_) {
        S.Fonts << s;
        return;
    }
    if (l.startsWith(QLatin1String("[graphics]")))
        inGraphics_ = true;
    if (inGraphics_) {
        S.Graphics << s;
        return;
    }
    if (keep_) {
        S.Head << current;
        if (!GetStyleNameOfLine(current).isEmpty())
            S.FileStyles << current.mid(current.indexOf(u':') + 1);
    }
}

ScriptSections SplitScriptSections(const QStringList& Lines, SubtitleKind kind)
{
    SectionSplitter splitter(kind);
    for (const QString& line : Lines)
        splitter.Take(line);
    return splitter.Sections;
}

// Step 2: the document's head in its normal form (made when an opened file
// has none), and the column order of the events.
TDialogFormat SetScriptHead(Document& Doc, QStringList headList, SubtitleKind kind, int mode, bool Batch)
{
    TDialogFormat dialogFormat = GetDialogFormat(headList);
    // Without an events Format line every column would read as absent and
    // every text and time would be lost: such a script has the standard order.
    if (dialogFormat == TDialogFormat())
        dialogFormat = kSystemDialogFormat;
    const SubtitleKind docKind = Doc.SubTitleFileProperties.Subtitles;
    try {
        if (mode == omOpen && headList.isEmpty()) {
            // A script without head or events header still gets one, so
            // that it can be written again.
            CreateScriptHead(headList,
                             GetDefaultScriptHead(kind == SubtitleKind::Ssa ? kSsaScriptType : kAssScriptType, docKind, 384, 288),
                             HeadComments{Doc.MusicBeat, Doc.ManualBilingual});
        }
        FormatScriptHead(headList, GetScriptStyleRecord(headList, 0, docKind, Batch), 0,
                         HeadComments{Doc.MusicBeat, Doc.ManualBilingual});
        Doc.SetScriptHeadList(headList);
    } catch (const StyleConvertError& e) {
        throw SubtitleReadError(QStringLiteral("样式行不能读取: ") + e.Message());
    }
    return dialogFormat;
}

// Step 4: the "Dialogue:" lines become entries; modes 3 and 4 take only
// times or texts. False when the lists could not take them.
bool PutScriptEvents(Document& Doc, const QStringList& dialogs, const TDialogFormat& dialogFormat, int mode)
{
    QList<SubEntry> entries;
    QStringList prefixes;
    for (const QString& raw : std::as_const(dialogs)) {
        const QString d = FormatScriptDialog(raw.trimmed(), dialogFormat);
        const QString start = NormalizeTimeStr(GetScriptDialogFiled(d, dfStart));
        const QString end = NormalizeTimeStr(GetScriptDialogFiled(d, dfEnd));
        entries.append({SafeTimeLine(start + kTimeLineArrow + end), RightStrItems(d, kComma, 9)});
        prefixes << SetScriptDialogLine(LeftStrItems(d, kComma, 8));
    }
    if (mode == omTimeAxis || mode == omText) {
        PutEntries(Doc, entries, mode, QString());
    } else {
        for (int k = 0; k < entries.size(); ++k) {
            if (!Doc.InsertEntry(Doc.Count(), entries[k].Text, entries[k].TimeLine, prefixes[k]))
                return false;
            Doc.SubTitleTextList.append(entries[k].Text);
        }
    }
    return true;
}

// Step 5: styles an appended or merged file brings, and styles that entries
// use but the head lacks, are added through the document's style services.
void AddScriptStyles(Document& Doc, const QStringList& fileStyles, const ScriptReadContext& Context)
{
    const int mode = Context.OpenMode;
    const SubtitleKind docKind = Doc.SubTitleFileProperties.Subtitles;
    const DocumentServices& services = Context.Services;
    if ((mode == omBilingual || mode == omAppend) && services.InsertScriptStyleRecord) {
        for (qsizetype i = fileStyles.size() - 1; i >= 0; --i) {
            try {
                services.InsertScriptStyleRecord(Doc, GetScriptStyle(fileStyles[i]), false, false);
            } catch (const StyleConvertError& e) {
                throw SubtitleReadError(QStringLiteral("样式行不能读取: ") + e.Message());
            }
        }
    }
    QStringList undefined;
    if (Context.OpenCheckStyle && services.GetNoDefinedStyleNames && services.InsertScriptStyleRecord &&
        services.GetNoDefinedStyleNames(Doc, undefined)) {
        const TScriptHead head = GetScriptStyleRecord(Doc.ScriptHeadList(), 0, docKind, Context.Batch);
        TStyle base = DefaultStyle();
        if (services.ScaleStyle)
            base = services.ScaleStyle(Doc, base, head.PlayResX, head.PlayResY);
        for (const QString& name : std::as_const(undefined)) {
            TStyle style = base;
            style.Name = name;
            services.InsertScriptStyleRecord(Doc, style, false, false);
        }
    }
}

} // namespace

bool ReadScriptFile(Document& Doc, const QStringList& Lines, const ScriptReadContext& Context,
                    int* FileFontLcid)
{
    const SubtitleKind kind = IsScriptKind(Context.Kind) ? Context.Kind : ScriptKindOfLines(Lines);
    const int mode = Context.OpenMode;
    const bool takeAnnex = Context.OpenCheckAnnex && !Context.Batch;

    const ScriptSections S = SplitScriptSections(Lines, kind);
    if (FileFontLcid)
        *FileFontLcid = mode == omOpen ? StyleFontNamesLcid(S.Head) : kAnyFontLcid;
    Doc.MusicBeat = S.MusicBeat;
    if (S.HasManualBilingual)
        Doc.ManualBilingual = S.ManualBilingual;
    // Times and texts come from the file, its attachments do not; an
    // appended file's sections join the document's under one header each.
    const bool fileAnnex = takeAnnex && (mode == omOpen || mode == omAppend);
    auto joined = [](const QStringList& Own, QStringList Added) {
        if (!Own.isEmpty() && !Added.isEmpty() && Added.first().startsWith(u'['))
            Added.removeFirst();
        return Own + Added;
    };
    if (fileAnnex) {
        Doc.SetFontsList(joined(Doc.FontsList(), S.Fonts));
        Doc.SetGraphicsList(joined(Doc.GraphicsList(), S.Graphics));
    }
    // Only an opened file brings its head; a merged or appended one only its styles.
    const QStringList headList = mode == omOpen ? Doc.ScriptHeadList() + S.Head : Doc.ScriptHeadList();
    const TDialogFormat dialogFormat = SetScriptHead(Doc, headList, kind, mode, Context.Batch);

    // The file's other events (comments, pictures, sounds ...) take the
    // columns of the Format line they will be written under, as its dialogue
    // lines do. An appended file's events follow the document's own, which
    // stay where they were; set once the entries are in, whose insertion
    // would move them.
    QStringList otherEvents;
    for (const QString& line : S.OtherEvents)
        otherEvents << FormatScriptEvent(line, dialogFormat);
    QList<int> otherPlaces = S.OtherPlaces;
    // The file's entries go after those the document has.
    if (mode != omTimeAxis && mode != omText) {
        for (int& place : otherPlaces)
            place += Doc.Count();
    }
    if (mode == omAppend) {
        otherEvents = Doc.OtherEventsList() + otherEvents;
        otherPlaces = Doc.OtherEventsPlaces() + otherPlaces;
    }

    // Step 3: attached fonts and pictures into the temporary folder.
    // Only the file's own: those the document had are decoded and listed.
    if (fileAnnex && !Context.TempDir.trimmed().isEmpty()) {
        QSet<QString> copies;
        DecodeAttachments(Doc, S.Fonts, kFontKey, kFontsHeader, true, Context.TempDir, copies);
        DecodeAttachments(Doc, S.Graphics, kGraphicKey, kGraphicsHeader, false, Context.TempDir,
                          copies);
    }

    if (!PutScriptEvents(Doc, S.Dialogs, dialogFormat, mode))
        return false;
    Doc.SetOtherEventsList(otherEvents, otherPlaces);
    if (mode == omOpen)
        Doc.SetOtherSectionsList(S.OtherSections, S.OtherSectionPlaces);
    AddScriptStyles(Doc, mode == omBilingual || mode == omAppend ? S.FileStyles : QStringList(), Context);
    return true;
}
