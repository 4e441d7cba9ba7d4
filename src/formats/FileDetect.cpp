#include "formats/FileDetect.h"

#include "core/CodePages.h"
#include "core/TextFile.h"
#include "core/RegEx.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "platform/BinaryType.h"
#include "platform/CharsetDetect.h"
#include "platform/CodePageConverter.h"
#include "platform/MediaInfoFile.h"
#include "script/OverrideTags.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kUnicodeFamily = 1200;

bool IsContinuation(unsigned char b)
{
    return b >= 0x80 && b <= 0xBF;
}

// ASCII letters only, so that no other character can turn into one.
QString AsciiLower(const QString& S)
{
    QString r = S;
    for (QChar& c : r) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return r;
}

// One piece of the 8-bit sample: the text of a subtitle line without tags,
// still in the ANSI code page.
QByteArray SamplePiece(const QByteArray& Piece)
{
    return UnicodeToAnsiCP(StripTags(AnsiToUnicodeCP(Piece, 0)), 0);
}

QByteArray AfterNthComma(const QByteArray& Line, int N)
{
    qsizetype at = -1;
    for (int i = 0; i < N; ++i) {
        at = Line.indexOf(',', at + 1);
        if (at < 0)
            return {};
    }
    return Line.mid(at + 1);
}

QByteArray ReadAllBytes(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw FileDetectError(QStringLiteral("%1: %2").arg(FileName, f.errorString()));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw FileDetectError(QStringLiteral("%1: %2").arg(FileName, f.errorString()));
    return bytes;
}

void SetEncoding(TFileProperties& r, int Encoding)
{
    r.Encoding = Encoding;
    r.EncodingName = GetFileProperties(TFilePropertieName::Encoding, r).EncodingName;
}

void SetKind(TFileProperties& r, int Kind)
{
    r.Subtitles = Kind;
    r = GetFileProperties(TFilePropertieName::Subtitles, r);
}

// Steps from loading the lines on; may throw, which the caller turns into -1.
void ScanLines(TFileProperties& r, const QString& FileName, const QByteArray& bytes,
               int CheckCount, const QStringList& OpenFileList)
{
    bool ok = false;
    QStringList lines = LoadTextLines(bytes, r.Encoding, &ok);
    if (!ok) {
        r.Subtitles = kUnreadableFile;
        return;
    }
    QList<QByteArray> lines8;
    if (r.Encoding == 0) {
        lines8 = SplitTextLines(bytes);
        const TLangCodePage cp = DetectCP(bytes);
        if (cp.FamilyCodePage == kUnicodeFamily) {
            if (cp.CodePage == 1200) {
                SetEncoding(r, 1);
            } else if (cp.CodePage == 1201) {
                SetEncoding(r, 2);
            } else if (cp.CodePage == 65001) {
                SetEncoding(r, 4);
                r.CodePage = 65001;
            }
            // The lines were read as ANSI: read them again in the encoding
            // found, or a file without byte-order mark counts no entries.
            if (r.Encoding != 0)
                lines = LoadTextLines(bytes, r.Encoding, &ok);
        }
    }

    r.SubTitleLines = int(lines.size());
    int timeLines = 0, lrcLines = 0, keywords = 0, dialogues = 0;
    bool ass = false;
    QByteArray sample;
    const bool sampling = r.Encoding == 0;
    auto line8 = [&](qsizetype k) { return k < lines8.size() ? lines8.at(k) : QByteArray(); };

    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString& line = lines.at(k);
        if (TrimCtl(line).isEmpty())
            continue;
        if (CheckTimeLine(line)) {
            ++timeLines;
            if (sampling && timeLines < CheckCount) {
                for (qsizetype j = k + 1; j < lines.size() && !CheckTimeLine(lines.at(j)); ++j)
                    sample += SamplePiece(line8(j));
            }
        }
        if (CheckLrcLine(line, true).IsLrc) {
            ++lrcLines;
            if (sampling && lrcLines < CheckCount) {
                const QByteArray l8 = line8(k);
                const qsizetype close = l8.indexOf(']');
                if (close >= 0)
                    sample += SamplePiece(l8.mid(close + 1));
            }
        }
        const QString compact = AsciiLower(DelSpaces(line));
        if (compact.contains(QLatin1String("scripttype:"))) {
            const qsizetype colon = line.indexOf(u':');
            ass = TrimCtl(AsciiLower(line.mid(colon + 1))) == QLatin1String("v4.00+");
            ++keywords;
        }
        if (compact == QLatin1String("[v4+styles]")) {
            ass = true;
            ++keywords;
        }
        const QString lowerTrimmed = TrimCtl(AsciiLower(line));
        if (lowerTrimmed == QLatin1String("[events]"))
            ++keywords;
        if (lowerTrimmed.startsWith(QLatin1String("dialogue:"))) {
            ++dialogues;
            if (sampling && dialogues < CheckCount)
                sample += SamplePiece(AfterNthComma(line8(k), 9));
        }
    }

    if (lrcLines > 0) {
        SetKind(r, 4);
        r.SubTitleLines = lrcLines;
    }
    if (timeLines > 0) {
        SetKind(r, 1);
        r.SubTitleLines = timeLines;
    }
    if (keywords + dialogues > 2) {
        r.SubTitleLines = dialogues;
        SetKind(r, ass ? 3 : 2);
    }

    // Plain text has none of the lines sampled above: its own lines are.
    if (sampling && timeLines == 0 && lrcLines == 0 && keywords + dialogues <= 2) {
        int taken = 0;
        for (qsizetype k = 0; k < lines8.size() && taken < CheckCount; ++k) {
            if (!lines8.at(k).trimmed().isEmpty()) {
                sample += SamplePiece(lines8.at(k));
                ++taken;
            }
        }
    }

    if (r.Encoding == 0) {
        r.CodePage = GetAnsiCodePage();
        sample.replace(" ", "");
        const TLangCodePage cp = DetectCP(sample);
        if (cp.CodePage == cp.FamilyCodePage)
            r.CodePage = cp.CodePage;
        // The code page the user once chose for this file wins over the guess.
        for (const QString& entry : OpenFileList) {
            if (GetStrItem(entry, QStringLiteral("*"), 0) != FileName)
                continue;
            bool isNumber = false;
            const int chosen = GetStrItem(entry, QStringLiteral("*"), 1).toInt(&isNumber);
            r.CodePage = isNumber ? chosen : 0;
            break;
        }
    }
}

}  // namespace

TFileProperties CheckOpenFile(const QString& FileName, int CheckCount,
                              const QStringList& OpenFileList)
{
    TFileProperties r;
    r.Subtitles = kMissingFile;
    SetEncoding(r, 0);
    r.CodePage = 0;
    r.SubTitleLines = 0;

    const QFileInfo info(FileName);  // follows symbolic links
    if (!info.exists() || info.isDir())
        return r;
    r.Subtitles = kNotSubtitleFile;
    // A pipe or device is no subtitle, and reading one could block for ever.
    if (!info.isFile())
        return r;
    if (IsExecutableFile(FileName))
        return r;
    if (IsMediaFile(FileName)) {
        r.Subtitles = kMediaFile;
        return r;
    }

    const QByteArray bytes = ReadAllBytes(FileName);
    if (IsUTF8(bytes))
        SetEncoding(r, 4);
    if (bytes.startsWith("\xFF\xFE"))
        SetEncoding(r, 1);
    if (bytes.startsWith("\xFE\xFF"))
        SetEncoding(r, 2);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        SetEncoding(r, 3);

    try {
        ScanLines(r, FileName, bytes, CheckCount, OpenFileList);
    } catch (...) {
        r.Subtitles = kUnreadableFile;
    }
    return r;
}

bool IsUTF8(const char* Data, qint64 Len)
{
    const auto* p = reinterpret_cast<const unsigned char*>(Data);
    qint64 i = 0;
    while (i < Len) {
        const unsigned char b = p[i];
        int follow = 0;
        if (b < 0x80)
            follow = 0;
        else if (b <= 0xBF)
            return false;
        else if (b <= 0xDF)
            follow = 1;
        else if (b <= 0xEF)
            follow = 2;
        else if (b <= 0xF4)
            follow = 3;  // four-byte sequences (emoji and other supplementary characters)
        else
            return false;
        if (Len - i - 1 < follow)
            return true;  // a sequence cut short by the end of the data
        for (int j = 1; j <= follow; ++j) {
            if (!IsContinuation(p[i + j]))
                return false;
        }
        i += follow + 1;
    }
    return true;
}

bool IsUTF8(const QByteArray& Data)
{
    return IsUTF8(Data.constData(), Data.size());
}

TLangCodePage DetectCP(const QByteArray& p)
{
    const qsizetype zero = p.indexOf('\0');
    const CharsetDetect::Guess g = CharsetDetect::Detect(zero < 0 ? p : p.left(zero));
    if (g.CodePage == 0) {
        const int ansi = GetAnsiCodePage();
        return {ansi, ansi};
    }
    return {g.CodePage, g.FamilyCodePage};
}

int StrCodePage(QString& S, int CodePage)
{
    const int cp = CodePage == 0 ? GetAnsiCodePage() : CodePage;
    QString t = S;
    t.replace(QLatin1String("\\N"), QStringLiteral("\r"));
    S.clear();
    // The positions of the characters that do not survive the round trip
    // through the code page. Taken from the conversion rather than by
    // comparing the texts, so that a character outside the BMP (one "?" for
    // two UTF-16 units) does not shift everything after it.
    QList<qsizetype> unfit;
    UnicodeToAnsiCP(t, cp, &unfit);
    if (unfit.isEmpty())
        return 0;
    qsizetype next = unfit.first();
    for (qsizetype at : unfit) {
        if (at != next)
            break;  // the run of unfit characters has ended
        const qsizetype len = t.at(at).isHighSurrogate() && at + 1 < t.size() ? 2 : 1;
        S += t.mid(at, len);
        next = at + len;
    }
    return int(unfit.first() + 1);
}

TFileProperties InitFileProperties(int SubTitle, bool EnableDefaultEncode, int& DefaultEncodeIndex,
                                   const TFileProperties& Base)
{
    if (!EnableDefaultEncode)
        DefaultEncodeIndex = 4;
    TFileProperties r = Base;
    r.Encoding = DefaultEncodeIndex;
    r = GetFileProperties(TFilePropertieName::Encoding, r);
    r.CodePage = r.Encoding == 0 ? GetAnsiCodePage() : 0;
    if (SubTitle >= 1 && SubTitle <= 4) {
        r.Subtitles = SubTitle;
        r = GetFileProperties(TFilePropertieName::Subtitles, r);
    }
    return r;
}

bool CheckTimeLine(const QString& SourceString)
{
    if (TrimCtl(SourceString).isEmpty() || !SourceString.contains(QLatin1String("-->"))
        || SourceString.size() < 15)
        return false;
    for (QChar c : SourceString) {
        const bool allowed = (c >= u'0' && c <= u'9') || c == u' ' || c == u':' || c == u','
                             || c == u'.' || c == u'-' || c == u'>';
        if (!allowed)
            return false;
    }
    return true;
}

bool CheckNumber(const QString& SourceString)
{
    if (TrimCtl(SourceString).isEmpty())
        return false;
    for (QChar c : SourceString) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

TLrcLine CheckLrcLine(const QString& SourceString, bool SrtTimeStr)
{
    TLrcLine r;
    r.TimeStr = kBlankTime;
    const QString s = TrimCtl(SourceString);
    const qsizetype close = s.indexOf(u']');
    const qsizetype colon = s.indexOf(u':');
    if (!s.startsWith(u'[') || close < 0 || colon < 0 || colon > close)
        return r;
    static const QString timeTag = QStringLiteral("\\[\\d+:\\d+\\D?\\d*\\]");
    if (RegExIsMatch(s, timeTag)) {
        const QString time = s.mid(1, close - 1);
        r.SubTitleText = s.mid(close + 1);
        const qsizetype timeColon = time.indexOf(u':');
        bool isNumber = false;
        int minutes = time.left(timeColon).toInt(&isNumber);
        if (!isNumber)
            minutes = 0;
        r.TimeStr = NormalizeTimeStr(QString::number(minutes / 60) + u':'
                                     + QString::number(minutes % 60) + time.mid(timeColon));
    } else {
        r.SubTitleText = s.left(close + 1);
        r.IsTag = true;
    }
    r.IsLrc = true;
    if (!SrtTimeStr)
        r.TimeStr = s.left(close + 1);
    return r;
}

bool SameFileHeader(const QString& Line, const QString& Header)
{
    const QString a = TrimCtl(Line);
    const QString b = TrimCtl(Header);
    if (a.size() != b.size())
        return false;
    const qsizetype tail = qMax<qsizetype>(0, a.size() - 11);
    return a.left(10) == b.left(10) && a.right(tail) == b.right(tail);
}

