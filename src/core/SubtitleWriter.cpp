/*
 * Turns subtitle text into the lines, bytes and finally the file of an export. Line breaks are
 * settled first, per entry, then the lines are joined with CR LF and encoded in memory, and the
 * finished bytes replace the target in one step. No state is kept between calls, so the caller
 * carries each result to the next step and must stop when encoding returns false.
 */
#include "core/SubtitleWriter.h"

#include "core/CodePages.h"
#include "core/DoubleLanguage.h"
#include "core/RegEx.h"
#include "core/TextItems.h"
#include "script/OverrideTags.h"

#include <QSaveFile>

namespace {

const QString kSoftBreak = QStringLiteral("\\n");

// Works on UTF-16 code units, so a surrogate pair goes out as its two halves in order. U+4E2D
// becomes 2D 4E, or 4E 2D when BigEndian.
void AppendUtf16(QByteArray& Bytes, const QString& Text, bool BigEndian)
{
    for (const QChar c : Text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        if (BigEndian) {
            Bytes.append(hi);
            Bytes.append(lo);
        } else {
            Bytes.append(lo);
            Bytes.append(hi);
        }
    }
}

// Text in an ANSI code page. The converter stops at U+0000, so the pieces
// between such characters are converted one by one and the zero bytes kept.
bool AppendAnsi(QByteArray& Bytes, const QString& Text, int CodePage)
{
    const QStringList pieces = Text.split(QChar(0));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            Bytes.append('\0');
        const QString& piece = pieces.at(i);
        if (piece.isEmpty())
            continue;
        const QByteArray converted = UnicodeToAnsiCP(piece, CodePage);
        // No converter for the page: nothing would be written.
        if (converted.isEmpty())
            return false;
        Bytes.append(converted);
    }
    return true;
}

} // namespace

// Leaves at most one hard break, the one between the two languages; breaks inside either part
// become soft (mode 1) or spaces (mode 2). Any other mode returns the text untouched.
QString SetSoftCr(const QString& SubTitleStr, bool MergeDialog, int CRType)
{
    const QString& s = SubTitleStr;
    if (s.contains(kBilingualSecondLineStyle))
        return s;
    int mode = CRType;
    // Tested without tags and leading blanks, so "-Yes. -No." counts as dialogue even behind an
    // override tag. Merging it forces mode 1, whatever CRType says.
    const bool dash = RegExIsMatch(TrimCtl(StripTags(s)), QStringLiteral("^-.*?-"));
    if (dash && !MergeDialog)
        return s;
    if (dash)
        mode = 1;
    if (mode != 1 && mode != 2)
        return s;
    const QString sep = mode == 1 ? kSoftBreak : QStringLiteral(" ");
    const TDoubleLanguage dl = GetDoubleLanguageStatus(s);
    QString cn = TrimCtl(GetChineseSubtitle(s, dl));
    QString fo = TrimCtl(GetNotChineseSubtitle(s, dl));
    cn.replace(kHardBreak, sep);
    fo.replace(kHardBreak, sep);
    // With one part empty there is nothing to separate, and a break would leave a blank line.
    const QString mid = !cn.isEmpty() && !fo.isEmpty() ? kHardBreak : QString();
    return dl.IsChinese ? cn + mid + fo : fo + mid + cn;
}

QString TextFileLine(const QString& Text, int CRType, bool KeepTags)
{
    QString line = SetSoftCr(Text, false, CRType);
    // Type 0 passes SetSoftCr unchanged, so the soft breaks found here are those of the source
    // text.
    if (CRType == 0)
        line.replace(kSoftBreak, kHardBreak);
    else if (CRType == 2)
        line.replace(kSoftBreak, QStringLiteral(" "));
    if (!KeepTags)
        line = StripTags(line);
    return line;
}

QStringList BuildSrtLines(const QList<TSrtEntry>& Entries)
{
    QStringList lines;
    // Runs on across documents: LastOfDocument only drops the blank separator line.
    int number = 0;
    for (const TSrtEntry& e : Entries) {
        lines << QString::number(++number) << e.TimeLine;
        lines << e.Text.split(kHardBreak);
        if (!e.LastOfDocument)
            lines << QString();
    }
    return lines;
}

bool EncodeSubtitleLines(const QStringList& Lines, int Encoding, int CodePage, QByteArray& Bytes)
{
    Bytes.clear();
    QString text;
    for (const QString& line : Lines)
        text += line + QStringLiteral("\r\n");
    switch (Encoding) {
    case 0:
        if (!AppendAnsi(Bytes, text, CodePage)) {
            // Pieces converted before the failing one are already in Bytes.
            Bytes.clear();
            return false;
        }
        return true;
    case 1:
        Bytes.append("\xFF\xFE", 2);
        AppendUtf16(Bytes, text, false);
        return true;
    case 2:
        Bytes.append("\xFE\xFF", 2);
        AppendUtf16(Bytes, text, true);
        return true;
    case 3:
        Bytes.append("\xEF\xBB\xBF", 3);
        Bytes.append(text.toUtf8());
        return true;
    case 4:
        Bytes.append(text.toUtf8());
        return true;
    default:
        return false;
    }
}

bool WriteFileReplacing(const QString& FileName, const QByteArray& Bytes, QString& Error)
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly)) {
        Error = file.errorString();
        return false;
    }
    // QSaveFile writes to a temporary file, so until commit() succeeds an existing target keeps
    // its old content.
    if (file.write(Bytes) != Bytes.size()) {
        Error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        Error = file.errorString();
        return false;
    }
    return true;
}
