#include "formats/FileDetect.h"

#include "formats/CodePageChoice.h"
#include "formats/Utf8Scan.h"
#include "core/CodePages.h"
#include "core/TextFile.h"
#include "core/RegEx.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "platform/BinaryType.h"
#include "platform/CharsetDetect.h"
#include "platform/CodePageConverter.h"
#include "platform/MediaInfoFile.h"
#include "platform/UserFile.h"
#include "script/OverrideTags.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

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
    {
        // The name was checked to be a regular file, but may be a pipe or a
        // device by now: what was opened is checked again, never waited on.
        QString error;
        switch (OpenUserFile(FileName, file_, error)) {
        case UserFileRead::Done:
            break;
        case UserFileRead::NotRegular:
            throw FileDetectError(FileName + QStringLiteral(": 不是普通文件"));
        default:
            throw FileDetectError(QStringLiteral("%1: %2").arg(FileName, error));
        }
        readPiece(kHeadBytes);
    }

    const QByteArray& Head() const { return bytes_; }

    // The whole file; false when a line is too long.
    bool ReadRest()
    {
        if (tooLong_)
            return false;
        const qint64 size = file_.size();
        if (size > bytes_.size())
            bytes_.reserve(size);
        while (!file_.atEnd() && readPiece(kPieceBytes) > 0 && !tooLong_) {
        }
        if (file_.error() != QFileDevice::NoError)
            fail();
        file_.close();
        return !tooLong_;
    }

    // The rest of a file that is UTF-8 (after its mark, if any) decoded as
    // LoadText decodes it, without keeping its bytes: they would only be
    // decoded and dropped, and fresh memory is dear. False, with the read
    // back after the head, when the bytes hold a NUL, are not well-formed
    // UTF-8 or a line runs too long (TooLong then stays set, so ReadRest
    // refuses as it would have).
    bool ReadRestAsUtf8(QString& Text)
    {
        if (tooLong_ || nul_ || bytes_.startsWith("\xFF\xFE") || bytes_.startsWith("\xFE\xFF"))
            return false;
        const qsizetype mark = bytes_.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        // A mark after the file's own is a character, as ICU reads it.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        QString out;
        out.resize(qMax<qint64>(file_.size(), bytes_.size()));
        qsizetype at = 0;
        const auto put = [&](const char* Data, qsizetype Size) {
            if (at + Size > out.size())
                out.resize(at + Size);
            at = decoder.appendToBuffer(out.data() + at, QByteArrayView(Data, Size)) - out.constData();
        };
        put(bytes_.constData() + mark, bytes_.size() - mark);
        const qsizetype headRun = run_;
        QByteArray piece(kStreamPieceBytes, Qt::Uninitialized);
        bool whole = !decoder.hasError();
        while (whole && !file_.atEnd()) {
            const qint64 got = file_.read(piece.data(), kStreamPieceBytes);
            if (got < 0)
                fail();
            if (got == 0)
                break;
            if (std::memchr(piece.constData(), 0, size_t(got)) != nullptr)
                whole = false;
            measureLines(piece.constData(), 0, got);
            if (tooLong_)
                return false;
            if (whole) {
                put(piece.constData(), got);
                whole = !decoder.hasError();
            }
            tail_.append(piece.constData() + got - qMin<qint64>(got, 4), qMin<qint64>(got, 4));
            tail_ = tail_.right(4);
        }
        if (file_.error() != QFileDevice::NoError)
            fail();
        if (!whole || !endsWhole((bytes_.right(4) + tail_).right(4))) {
            // Read again as bytes from after the head.
            run_ = headRun;
            if (!file_.seek(bytes_.size()))
                fail();
            return false;
        }
        file_.close();
        out.resize(at);
        Text = std::move(out);
        return true;
    }

    QByteArray Take() { return std::move(bytes_); }
    // A NUL byte was among the bytes read (looked for piece by piece, while
    // each is fresh in the cache).
    bool HasNul() const { return nul_; }

private:
    static constexpr qint64 kHeadBytes = 64 * 1024;
    static constexpr qint64 kPieceBytes = 4 * 1024 * 1024;
    static constexpr qint64 kStreamPieceBytes = 256 * 1024;

    // Whether the last bytes of a text end with a whole UTF-8 sequence: a
    // decoder keeps a cut sequence back without calling it an error.
    static bool endsWhole(const QByteArray& Tail)
    {
        for (qsizetype i = Tail.size() - 1, seen = 1; i >= 0; --i, ++seen) {
            const auto b = static_cast<unsigned char>(Tail[i]);
            if (IsUtf8Continuation(b))
                continue;
            const qsizetype need = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            return seen >= need;
        }
        return Tail.isEmpty();
    }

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
        if (!nul_)
            nul_ = std::memchr(bytes_.constData() + at, 0, size_t(got)) != nullptr;
        measureLines(bytes_.constData(), at, bytes_.size());
        return got;
    }

    // Follows the length of the line that runs on at the end of the bytes.
    // Line feeds are found fast; a stretch without one that is too long is
    // searched for carriage returns.
    void measureLines(const char* p, qsizetype From, qsizetype n)
    {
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
    QByteArray tail_;
    qsizetype run_ = 0;
    bool tooLong_ = false;
    bool nul_ = false;
};

// A NUL byte (HasNul) in text that is not UTF-16 with its mark: something
// binary, which is asked about as media before its lines are looked at.
bool LooksBinary(const QByteArray& Bytes, bool HasNul)
{
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF"))
        return false;
    return HasNul;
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
    // The next line ('' past the end), not copied: it lasts as long as the
    // bytes do.
    QByteArray Next()
    {
        const qsizetype n = bytes_.size();
        if (at_ >= n)
            return {};
        qsizetype i = at_;
        while (i < n && bytes_[i] != '\r' && bytes_[i] != '\n')
            ++i;
        const QByteArray line = QByteArray::fromRawData(bytes_.constData() + at_, i - at_);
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

// The encoding of UTF-16's code pages 1200 and 1201; ANSI for any other.
TextEncoding Utf16Encoding(int CodePage)
{
    if (CodePage == 1200)
        return TextEncoding::Utf16Le;
    if (CodePage == 1201)
        return TextEncoding::Utf16Be;
    return TextEncoding::Ansi;
}

// Decodes the bytes in r's encoding into Text; a file without a mark that
// is nearly all UTF-8, or that detection finds to be UTF-16, is read again
// in that encoding. False when the bytes do not decode. WholeGuess: the
// code-page guess on all the bytes of an 8-bit file.
bool DecodeText(TFileProperties& r, const QByteArray& bytes, FileText& Text, TLangCodePage& WholeGuess)
{
    bool ok = false;
    Text.Text = LoadText(bytes, r.Encoding, &ok);
    if (!ok)
        return false;
    Text.CodePage = EncodingCodePage(r.Encoding);
    if (r.Encoding != TextEncoding::Ansi)
        return true;
    // Bytes that are not UTF-8 are no UTF-8 file on a guess: a short GBK
    // text whose first characters read as UTF-8 is taken for UTF-8 by the
    // detectors, and read so it would be lost on saving.
    if (NearlyAllUtf8(bytes)) {
        SetEncoding(r, TextEncoding::Utf8);
        r.CodePage = 65001;
    } else {
        const TLangCodePage cp = DetectCP(bytes);
        WholeGuess = cp;
        SetEncoding(r, Utf16Encoding(cp.CodePage));
    }
    // The lines were read as ANSI: read them again in the encoding
    // found, or a file without byte-order mark counts no entries.
    if (r.Encoding != TextEncoding::Ansi) {
        Text.Text = LoadText(bytes, r.Encoding, &ok);
        Text.CodePage = EncodingCodePage(r.Encoding);
    }
    return true;
}

// The count of each kind of line in a text, and (Sampling: an 8-bit text)
// the sample of its bytes that its code page is guessed from: the first
// CheckCount entries of each kind.
class LineCensus {
public:
    LineCensus(const QByteArray& Bytes, bool Sampling, int CheckCount)
        : lines8_(Bytes), sampling_(Sampling), checkCount_(CheckCount)
    {
    }

    // The next line of the text.
    void Take(QStringView View)
    {
        ++Lines;
        const QByteArray l8 = sampling_ ? lines8_.Next() : QByteArray();
        const bool isTime = CheckTimeLine(View);
        if (isTime)
            endSpan();
        else if (inSpan_)
            sample_ += SamplePiece(l8);
        if (IsBlankLine(View))
            return;
        const bool first = !seenText_;
        seenText_ = true;
        // A time line is no LRC line, keyword or dialogue.
        if (isTime)
            return timeLine();
        lrcLine(View, l8);
        // Every keyword and "dialogue:" has a colon or a bracket.
        if (!View.contains(u':') && !View.contains(u'['))
            return;
        const QString line = View.toString();
        const QString lowerTrimmed = TrimCtl(AsciiLower(line));
        keywordLine(line, lowerTrimmed);
        dialogueLine(lowerTrimmed, l8);
        if (first && lowerTrimmed == QLatin1String("[script info]"))
            Script = true;
    }

    // The sample, once every line is taken.
    QByteArray Sample()
    {
        endSpan();
        return sample_;
    }

    int Lines = 0, TimeLines = 0, LrcLines = 0, Keywords = 0, Dialogues = 0;
    bool Ass = false;
    // The text begins with a script head or holds a styles section: a
    // script even without events (the encoded lines of its attachments
    // may pass for LRC tags).
    bool Script = false;

private:
    // The lines after a sampled time line, up to the next time line, go
    // into the sample when the time line is met; what the lines themselves
    // add follows them.
    void add(const QByteArray& Piece) { (inSpan_ ? spanRest_ : sample_) += Piece; }
    void endSpan()
    {
        sample_ += spanRest_;
        spanRest_.clear();
        inSpan_ = false;
    }

    void timeLine()
    {
        ++TimeLines;
        inSpan_ = sampling_ && TimeLines < checkCount_;
    }

    // "[mm:ss.xx]text": the text after the tag is sampled.
    void lrcLine(QStringView View, const QByteArray& L8)
    {
        if (!TrimCtl(View).startsWith(u'[') || !CheckLrcLine(View.toString(), true).IsLrc)
            return;
        ++LrcLines;
        if (sampling_ && LrcLines < checkCount_) {
            const qsizetype close = L8.indexOf(']');
            if (close >= 0)
                add(SamplePiece(L8.mid(close + 1)));
        }
    }

    // "ScriptType:", "[V4+ Styles]" and "[Events]" of SSA/ASS scripts.
    void keywordLine(const QString& Line, const QString& LowerTrimmed)
    {
        const QString compact = AsciiLower(DelSpaces(Line));
        if (compact.contains(QLatin1String("scripttype:"))) {
            const qsizetype colon = Line.indexOf(u':');
            Ass = TrimCtl(AsciiLower(Line.mid(colon + 1))) == QLatin1String("v4.00+");
            ++Keywords;
        }
        if (compact == QLatin1String("[v4+styles]")) {
            Ass = true;
            ++Keywords;
        }
        if (compact == QLatin1String("[v4+styles]") || compact == QLatin1String("[v4styles]"))
            Script = true;
        if (LowerTrimmed == QLatin1String("[events]"))
            ++Keywords;
    }

    // "Dialogue:": the text after the ninth comma is sampled.
    void dialogueLine(const QString& LowerTrimmed, const QByteArray& L8)
    {
        if (!LowerTrimmed.startsWith(QLatin1String("dialogue:")))
            return;
        ++Dialogues;
        if (sampling_ && Dialogues < checkCount_)
            add(SamplePiece(AfterNthComma(L8, 9)));
    }

    ByteLines lines8_;
    const bool sampling_;
    const int checkCount_;
    QByteArray sample_;
    bool inSpan_ = false;
    QByteArray spanRest_;
    bool seenText_ = false;
};

// The kind the counts give: LRC, then time lines, then SSA/ASS win (also a
// script without events).
void SetKindFromCensus(TFileProperties& r, const LineCensus& C)
{
    r.SubTitleLines = C.Lines;
    if (C.LrcLines > 0) {
        SetKind(r, SubtitleKind::Lrc);
        r.SubTitleLines = C.LrcLines;
    }
    if (C.TimeLines > 0) {
        SetKind(r, SubtitleKind::Srt);
        r.SubTitleLines = C.TimeLines;
    }
    if (C.Keywords + C.Dialogues > 2 || C.Script) {
        r.SubTitleLines = C.Dialogues;
        SetKind(r, C.Ass ? SubtitleKind::Ass : SubtitleKind::Ssa);
    }
}

// Plain text has none of the lines a census samples: its own first
// CheckCount non-blank lines are the sample.
QByteArray PlainTextSample(const QByteArray& bytes, int LineCount, int CheckCount)
{
    QByteArray sample;
    ByteLines text8(bytes);
    for (int taken = 0, k = 0; k < LineCount && taken < CheckCount; ++k) {
        const QByteArray l8 = text8.Next();
        if (!l8.trimmed().isEmpty()) {
            sample += SamplePiece(l8);
            ++taken;
        }
    }
    return sample;
}

// The code page of an 8-bit text: the one the user once chose for this
// file, else one its bytes decode cleanly in among the guess from Sample
// when it is sure (the first choice), the guesses' families, the ANSI page
// and the CJK pages (see CodePageChoice).
void ChooseCodePage(TFileProperties& r, QByteArray Sample, const TLangCodePage& WholeGuess, const QByteArray& Bytes,
                    FileText& Text, const QString& FileName, const QStringList& OpenFileList)
{
    for (const QString& entry : OpenFileList) {
        if (GetStrItem(entry, QStringLiteral("*"), 0) != FileName)
            continue;
        bool isNumber = false;
        const int chosen = GetStrItem(entry, QStringLiteral("*"), 1).toInt(&isNumber);
        r.CodePage = isNumber ? chosen : 0;
        return;
    }
    const int ansi = GetAnsiCodePage();
    Sample.replace(" ", "");
    const TLangCodePage cp = DetectCP(Sample);
    CodePageChoice choice(Bytes, Text);
    choice.Add(cp.CodePage == cp.FamilyCodePage ? cp.CodePage : ansi);
    choice.Add(cp.FamilyCodePage);
    choice.Add(WholeGuess.FamilyCodePage);
    choice.Add(ansi);
    choice.AddCjkPages();
    r.CodePage = choice.Choose();
}

// Steps from loading the lines on; may throw, which the caller turns into -1.
// The decoded text goes to Text.
// Text.Text holds the decoded text already when Decoded.
void ScanLines(TFileProperties& r, const QString& FileName, const QByteArray& bytes,
               int CheckCount, const QStringList& OpenFileList, FileText& Text, bool Decoded)
{
    TLangCodePage wholeGuess;
    if (Decoded) {
        Text.CodePage = EncodingCodePage(r.Encoding);
    } else if (!DecodeText(r, bytes, Text, wholeGuess)) {
        r.Subtitles = SubtitleKind::Unreadable;
        return;
    }
    const bool sampling = r.Encoding == TextEncoding::Ansi;
    LineCensus census(bytes, sampling, CheckCount);
    ForEachTextLine(Text.Text, [&census](QStringView View) { census.Take(View); });
    QByteArray sample = census.Sample();
    SetKindFromCensus(r, census);
    if (!sampling)
        return;
    if (census.TimeLines == 0 && census.LrcLines == 0 && census.Keywords + census.Dialogues <= 2)
        sample += PlainTextSample(bytes, census.Lines, CheckCount);
    ChooseCodePage(r, sample, wholeGuess, bytes, Text, FileName, OpenFileList);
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
    if (LooksBinary(file.Head(), file.HasNul()) && isMedia())
        return media;
    // Well-formed UTF-8, the usual file, is decoded as it is read; anything
    // else is read as bytes first.
    QString decoded;
    const bool streamed = file.ReadRestAsUtf8(decoded);
    if (!streamed && !file.ReadRest()) {
        if (isMedia())
            return media;
        throw FileDetectError(QStringLiteral("有一行长于 %1 字节，不是字幕文件").arg(kMaxLineBytes));
    }
    const bool hasNul = file.HasNul();
    text.Bytes = file.Take();
    text.Whole = !streamed;
    const QByteArray& bytes = text.Bytes;
    if (LooksBinary(bytes, hasNul) && isMedia())
        return media;

    // A byte-order mark decides; else text that reads as UTF-8 is UTF-8
    // (the whole file is looked at only without a mark), but for UTF-16
    // without a mark: the UTF-8 scan passes its ASCII characters with their
    // zero high bytes, which are many where a stray zero byte is one.
    TextEncoding marked = EncodingOfMark(bytes, TextEncoding::Ansi);
    const bool utf8 = marked == TextEncoding::Ansi && (streamed || IsUTF8(bytes));
    if (marked == TextEncoding::Ansi && hasNul)
        marked = Utf16Encoding(CharsetDetect::Utf16CodePage(bytes, utf8));
    if (marked == TextEncoding::Ansi && utf8)
        marked = TextEncoding::Utf8;
    if (marked != TextEncoding::Ansi)
        SetEncoding(r, marked);
    if (streamed)
        text.Text = std::move(decoded);

    try {
        ScanLines(r, FileName, bytes, CheckCount, OpenFileList, text, streamed);
    } catch (...) {
        r.Subtitles = SubtitleKind::Unreadable;
    }
    if (!IsTimedKind(r.Subtitles) && isMedia()) {
        text = FileText();
        return media;
    }
    return r;
}

TLangCodePage DetectCP(const QByteArray& p)
{
    // UTF-16 without a mark is told by its units, zero bytes and all.
    if (const int wide = CharsetDetect::Utf16CodePage(p))
        return {wide, 1200};
    const qsizetype zero = p.indexOf('\0');
    const QByteArray bytes = zero < 0 ? p : p.left(zero);
    const CharsetDetect::Guess g = CharsetDetect::Detect(bytes);
    const int ansi = GetAnsiCodePage();
    // The ANSI page wins a weak guess that its bytes fit, and a one-byte
    // page's guess for what it reads as common Chinese (or Japanese, Korean)
    // text: a short GBK file is no Latin one.
    auto fitsAnsi = [&] {
        bool valid = false;
        CodePageConverter::Decode(bytes, ansi, &valid);
        return valid;
    };
    static constexpr std::array<int, 5> kWide = {932, 936, 949, 950, 1200};
    const bool oneByteGuess = std::find(kWide.begin(), kWide.end(), g.FamilyCodePage) == kWide.end();
    if (g.CodePage == 0 || (g.FamilyCodePage != ansi &&
                            ((!g.Sure && fitsAnsi()) || (oneByteGuess && CharsetDetect::ReadsAsCommonCjk(bytes, ansi)))))
        return {ansi, ansi};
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

