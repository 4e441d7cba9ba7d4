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

#include <cstring>

namespace {

constexpr int kUnicodeFamily = 1200;

bool IsContinuation(unsigned char b)
{
    return b >= 0x80 && b <= 0xBF;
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

// The bytes of a file, read in pieces: Head first (the caller may stop after
// it), then the rest. TooLong is set, and the read stops, as soon as a line
// runs longer than kMaxLineBytes.
class FileBytes {
public:
    explicit FileBytes(const QString& FileName)
        : file_(FileName)
    {
        if (!file_.open(QIODevice::ReadOnly))
            fail();
        const qint64 size = file_.size();
        if (size > 0)
            bytes_.reserve(size);
        readPiece(kHeadBytes);
    }

    const QByteArray& Head() const { return bytes_; }

    // The whole file; false when a line is too long.
    bool ReadRest()
    {
        if (tooLong_)
            return false;
        while (!file_.atEnd() && readPiece(kPieceBytes) > 0 && !tooLong_) {
        }
        if (file_.error() != QFileDevice::NoError)
            fail();
        file_.close();
        return !tooLong_;
    }

    QByteArray Take() { return std::move(bytes_); }

private:
    static constexpr qint64 kHeadBytes = 64 * 1024;
    static constexpr qint64 kPieceBytes = 4 * 1024 * 1024;

    [[noreturn]] void fail() const
    {
        throw FileDetectError(QStringLiteral("%1: %2").arg(file_.fileName(), file_.errorString()));
    }

    qint64 readPiece(qint64 Max)
    {
        const qsizetype at = bytes_.size();
        bytes_.resize(at + Max);
        const qint64 got = file_.read(bytes_.data() + at, Max);
        if (got < 0)
            fail();
        bytes_.resize(at + got);
        measureLines(at);
        return got;
    }

    // Follows the length of the line that runs on at the end of the bytes.
    // Line feeds are found fast; a stretch without one that is too long is
    // searched for carriage returns.
    void measureLines(qsizetype From)
    {
        const char* p = bytes_.constData();
        const qsizetype n = bytes_.size();
        qsizetype i = From;
        while (i < n) {
            const void* hit = std::memchr(p + i, '\n', size_t(n - i));
            const qsizetype stop = hit ? static_cast<const char*>(hit) - p : n;
            if (run_ + (stop - i) > kMaxLineBytes) {
                for (qsizetype k = i; k < stop; ++k) {
                    if (p[k] == '\r') {
                        run_ = 0;
                    } else if (++run_ > kMaxLineBytes) {
                        tooLong_ = true;
                        return;
                    }
                }
            } else {
                const void* cr = std::memchr(p + i, '\r', size_t(stop - i));
                if (cr) {
                    // The line after the last carriage return runs on.
                    const char* last = static_cast<const char*>(cr);
                    while (const void* next = std::memchr(last + 1, '\r', size_t(p + stop - last - 1)))
                        last = static_cast<const char*>(next);
                    run_ = p + stop - last - 1;
                } else {
                    run_ += stop - i;
                }
            }
            if (!hit)
                return;
            run_ = 0;
            i = stop + 1;
        }
    }

    QFile file_;
    QByteArray bytes_;
    qsizetype run_ = 0;
    bool tooLong_ = false;
};

// A NUL byte in text that is not UTF-16 with its mark: something binary,
// which is asked about as media before its lines are looked at.
bool LooksBinary(const QByteArray& Bytes)
{
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF"))
        return false;
    return std::memchr(Bytes.constData(), 0, size_t(Bytes.size())) != nullptr;
}

// Lines of a text that are not all blanks or control characters.
bool IsBlankLine(QStringView Line)
{
    return TrimCtl(Line).isEmpty();
}

// The lines of the file's bytes one after the other, in step with the
// decoded lines (the 8-bit sample is taken from them).
class ByteLines {
public:
    explicit ByteLines(const QByteArray& Bytes)
        : bytes_(Bytes)
    {
    }
    // The next line ('' past the end).
    QByteArray Next()
    {
        const qsizetype n = bytes_.size();
        if (at_ >= n)
            return {};
        qsizetype i = at_;
        while (i < n && bytes_[i] != '\r' && bytes_[i] != '\n')
            ++i;
        const QByteArray line = bytes_.mid(at_, i - at_);
        if (i < n && bytes_[i] == '\r' && i + 1 < n && bytes_[i + 1] == '\n')
            ++i;
        at_ = i + 1;
        return line;
    }

private:
    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

void SetEncoding(TFileProperties& r, TextEncoding Encoding)
{
    r.Encoding = Encoding;
    r.EncodingName = GetFileProperties(TFilePropertieName::Encoding, r).EncodingName;
}

void SetKind(TFileProperties& r, SubtitleKind Kind)
{
    r.Subtitles = Kind;
    r = GetFileProperties(TFilePropertieName::Subtitles, r);
}

// Steps from loading the lines on; may throw, which the caller turns into -1.
// The decoded text goes to Text.
void ScanLines(TFileProperties& r, const QString& FileName, const QByteArray& bytes,
               int CheckCount, const QStringList& OpenFileList, FileText& Text)
{
    bool ok = false;
    Text.Text = LoadText(bytes, r.Encoding, &ok);
    if (!ok) {
        r.Subtitles = SubtitleKind::Unreadable;
        return;
    }
    Text.CodePage = EncodingCodePage(r.Encoding);
    if (r.Encoding == TextEncoding::Ansi) {
        const TLangCodePage cp = DetectCP(bytes);
        if (cp.FamilyCodePage == kUnicodeFamily) {
            if (cp.CodePage == 1200) {
                SetEncoding(r, TextEncoding::Utf16Le);
            } else if (cp.CodePage == 1201) {
                SetEncoding(r, TextEncoding::Utf16Be);
            } else if (cp.CodePage == 65001) {
                SetEncoding(r, TextEncoding::Utf8);
                r.CodePage = 65001;
            }
            // The lines were read as ANSI: read them again in the encoding
            // found, or a file without byte-order mark counts no entries.
            if (r.Encoding != TextEncoding::Ansi) {
                Text.Text = LoadText(bytes, r.Encoding, &ok);
                Text.CodePage = EncodingCodePage(r.Encoding);
            }
        }
    }

    const bool sampling = r.Encoding == TextEncoding::Ansi;
    int lineCount = 0, timeLines = 0, lrcLines = 0, keywords = 0, dialogues = 0;
    bool ass = false;
    QByteArray sample;
    ByteLines lines8(bytes);
    // The lines after a sampled time line, up to the next time line, go into
    // the sample when the time line is met; what the lines themselves add
    // follows them.
    bool inSpan = false;
    QByteArray spanRest;
    auto add = [&](const QByteArray& Piece) { (inSpan ? spanRest : sample) += Piece; };

    ForEachTextLine(Text.Text, [&](QStringView view) {
        ++lineCount;
        const QByteArray l8 = sampling ? lines8.Next() : QByteArray();
        const bool isTime = CheckTimeLine(view);
        if (isTime) {
            sample += spanRest;
            spanRest.clear();
            inSpan = false;
        } else if (inSpan) {
            sample += SamplePiece(l8);
        }
        if (IsBlankLine(view))
            return;
        if (isTime) {
            ++timeLines;
            inSpan = sampling && timeLines < CheckCount;
            // A time line is no LRC line, keyword or dialogue.
            return;
        }
        const QStringView trimmed = TrimCtl(view);
        if (trimmed.startsWith(u'[')) {
            const QString line = view.toString();
            if (CheckLrcLine(line, true).IsLrc) {
                ++lrcLines;
                if (sampling && lrcLines < CheckCount) {
                    const qsizetype close = l8.indexOf(']');
                    if (close >= 0)
                        add(SamplePiece(l8.mid(close + 1)));
                }
            }
        }
        // Every keyword and "dialogue:" has a colon or a bracket.
        if (!view.contains(u':') && !view.contains(u'['))
            return;
        const QString line = view.toString();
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
                add(SamplePiece(AfterNthComma(l8, 9)));
        }
    });
    sample += spanRest;

    r.SubTitleLines = lineCount;
    if (lrcLines > 0) {
        SetKind(r, SubtitleKind::Lrc);
        r.SubTitleLines = lrcLines;
    }
    if (timeLines > 0) {
        SetKind(r, SubtitleKind::Srt);
        r.SubTitleLines = timeLines;
    }
    if (keywords + dialogues > 2) {
        r.SubTitleLines = dialogues;
        SetKind(r, ass ? SubtitleKind::Ass : SubtitleKind::Ssa);
    }

    // Plain text has none of the lines sampled above: its own lines are.
    if (sampling && timeLines == 0 && lrcLines == 0 && keywords + dialogues <= 2) {
        ByteLines text8(bytes);
        for (int taken = 0, k = 0; k < lineCount && taken < CheckCount; ++k) {
            const QByteArray l8 = text8.Next();
            if (!l8.trimmed().isEmpty()) {
                sample += SamplePiece(l8);
                ++taken;
            }
        }
    }

    if (r.Encoding == TextEncoding::Ansi) {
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
                              const QStringList& OpenFileList, FileText* Text)
{
    TFileProperties r;
    r.Subtitles = SubtitleKind::MissingFile;
    SetEncoding(r, TextEncoding::Ansi);
    r.CodePage = 0;
    r.SubTitleLines = 0;
    FileText unused;
    FileText& text = Text ? *Text : unused;
    text = FileText();

    const QFileInfo info(FileName);  // follows symbolic links
    if (!info.exists() || info.isDir())
        return r;
    r.Subtitles = SubtitleKind::NotSubtitleFile;
    // A pipe or device is no subtitle, and reading one could block for ever.
    if (!info.isFile())
        return r;
    if (IsExecutableFile(FileName))
        return r;
    const TFileProperties media = [&] {
        TFileProperties m = r;
        m.Subtitles = SubtitleKind::MediaFile;
        return m;
    }();

    // The media library is asked first about what looks binary; about text
    // only when no subtitle is found in it, as it reads a long text slowly.
    FileBytes file(FileName);
    bool askedMedia = false;
    auto isMedia = [&] {
        if (askedMedia)
            return false;
        askedMedia = true;
        return IsMediaFile(FileName);
    };
    if (LooksBinary(file.Head()) && isMedia())
        return media;
    if (!file.ReadRest()) {
        if (isMedia())
            return media;
        throw FileDetectError(QStringLiteral("有一行长于 %1 字节，不是字幕文件").arg(kMaxLineBytes));
    }
    text.Bytes = file.Take();
    const QByteArray& bytes = text.Bytes;
    if (LooksBinary(bytes) && isMedia())
        return media;

    // A byte-order mark decides; else text that reads as UTF-8 is UTF-8.
    if (const TextEncoding marked = EncodingOfMark(bytes, IsUTF8(bytes) ? TextEncoding::Utf8 : TextEncoding::Ansi);
        marked != TextEncoding::Ansi)
        SetEncoding(r, marked);

    try {
        ScanLines(r, FileName, bytes, CheckCount, OpenFileList, text);
    } catch (...) {
        r.Subtitles = SubtitleKind::Unreadable;
    }
    if (!IsTimedKind(r.Subtitles) && isMedia()) {
        text = FileText();
        return media;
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

TFileProperties InitFileProperties(SubtitleKind SubTitle, bool EnableDefaultEncode, int& DefaultEncodeIndex,
                                   const TFileProperties& Base)
{
    if (!EnableDefaultEncode)
        DefaultEncodeIndex = int(TextEncoding::Utf8);
    TFileProperties r = Base;
    r.Encoding = TextEncoding(DefaultEncodeIndex);
    r = GetFileProperties(TFilePropertieName::Encoding, r);
    r.CodePage = r.Encoding == TextEncoding::Ansi ? GetAnsiCodePage() : 0;
    if (IsTimedKind(SubTitle)) {
        r.Subtitles = SubTitle;
        r = GetFileProperties(TFilePropertieName::Subtitles, r);
    }
    return r;
}

bool CheckTimeLine(const QString& SourceString)
{
    return CheckTimeLine(QStringView(SourceString));
}

bool CheckTimeLine(QStringView SourceString)
{
    if (SourceString.size() < 15)
        return false;
    for (QChar c : SourceString) {
        const bool allowed = (c >= u'0' && c <= u'9') || c == u' ' || c == u':' || c == u','
                             || c == u'.' || c == u'-' || c == u'>';
        if (!allowed)
            return false;
    }
    return !TrimCtl(SourceString).isEmpty() && SourceString.contains(QLatin1String("-->"));
}

bool CheckNumber(const QString& SourceString)
{
    return CheckNumber(QStringView(SourceString));
}

bool CheckNumber(QStringView SourceString)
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

