// Line building of SRT, plain-text and LRC files, the line-break output
// mode, the language parts of bilingual texts and the bytes of the five
// encodings.
#include "core/CodePages.h"
#include "core/DoubleLanguage.h"
#include "core/TextFile.h"
#include "formats/LrcWriter.h"
#include "formats/SubtitleWriter.h"
#include "platform/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

namespace {

const QString kBilingual = U("中文一\\N中文二\\NEnglish one\\NEnglish two");

// ---- language parts ---------------------------------------------------------

TEST(DoubleLanguageTest, PartsOfEntryTexts)
{
    const TDoubleLanguage dl = GetDoubleLanguageStatus(kBilingual);
    EXPECT_TRUE(dl.IsDoubleLanguage);
    EXPECT_TRUE(dl.IsChinese);
    EXPECT_EQ(GetChineseSubtitle(kBilingual, dl), U("中文一\\N中文二"));
    EXPECT_EQ(GetNotChineseSubtitle(kBilingual, dl), U("English one\\NEnglish two"));

    const QString foreignFirst = U("Hello\\N你好");
    const TDoubleLanguage dl2 = GetDoubleLanguageStatus(foreignFirst);
    EXPECT_TRUE(dl2.IsDoubleLanguage);
    EXPECT_FALSE(dl2.IsChinese);

    // An empty line belongs to both parts.
    const QString withGap = U("中文\\N\\NText");
    const TDoubleLanguage dl3 = GetDoubleLanguageStatus(withGap);
    EXPECT_EQ(GetChineseSubtitle(withGap, dl3), U("中文\\N"));
    EXPECT_EQ(GetNotChineseSubtitle(withGap, dl3), U("\\NText"));

    EXPECT_FALSE(GetDoubleLanguageStatus(U("中文\\N中文")).IsDoubleLanguage);
}

TEST(DoubleLanguageTest, RepeatedForeignLineIsSplitInHalves)
{
    const QString s = U("{\\an8}OK\\Nok");
    EXPECT_EQ(GetChineseSubtitle(s, {true, true}), U("{\\an8}OK"));
    EXPECT_EQ(GetNotChineseSubtitle(s, {true, true}), U("ok"));
    EXPECT_EQ(GetChineseSubtitle(s, {true, false}), U("ok"));
    // Without a bilingual state the lines go by language: no Chinese part.
    EXPECT_EQ(GetChineseSubtitle(s, {false, false}), QString());
    EXPECT_EQ(GetNotChineseSubtitle(s, {false, false}), s);
}

// ---- line-break output mode ---------------------------------------------------

struct SoftCrCase {
    const char* name;
    QString text;
    int mode;
    bool mergeDialog;
    QString expected;
};

class SetSoftCrTest : public ::testing::TestWithParam<SoftCrCase> {};

TEST_P(SetSoftCrTest, AppliesMode)
{
    const SoftCrCase& c = GetParam();
    EXPECT_EQ(SetSoftCr(c.text, c.mergeDialog, c.mode), c.expected);
}

const QString kDash = U("-你好\\N-再见");

INSTANTIATE_TEST_SUITE_P(
    Modes, SetSoftCrTest,
    ::testing::Values(
        SoftCrCase{"HardKeepsText", kBilingual, 0, false, kBilingual},
        SoftCrCase{"SoftChineseOnTop", kBilingual, 1, false,
                   U("中文一\\n中文二\\NEnglish one\\nEnglish two")},
        SoftCrCase{"SpaceChineseOnTop", kBilingual, 2, false,
                   U("中文一 中文二\\NEnglish one English two")},
        SoftCrCase{"SoftForeignOnTop", U("Line one\\NLine two\\N中文"), 1, false,
                   U("Line one\\nLine two\\N中文")},
        SoftCrCase{"SoftOneLanguage", U(" Hello\\Nworld "), 1, false, U("Hello\\nworld")},
        SoftCrCase{"DashKeptHard", kDash, 1, false, kDash},
        SoftCrCase{"DashKeptSpace", kDash, 2, false, kDash},
        SoftCrCase{"DashMergedEvenInHardMode", kDash, 0, true, U("-你好\\n-再见")},
        SoftCrCase{"DashMergedInSpaceMode", kDash, 2, true, U("-你好\\n-再见")},
        SoftCrCase{"SecondLineStyleUntouched",
                   U("中文\\N") + kBilingualSecondLineStyle + U("Text\\Nmore"), 1, true,
                   U("中文\\N") + kBilingualSecondLineStyle + U("Text\\Nmore")},
        SoftCrCase{"EmptyText", QString(), 1, false, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextLineCase {
    const char* name;
    QString text;
    int mode;
    bool keepTags;
    QString expected;
};

class TextFileLineTest : public ::testing::TestWithParam<TextLineCase> {};

TEST_P(TextFileLineTest, OneLinePerEntry)
{
    const TextLineCase& c = GetParam();
    EXPECT_EQ(TextFileLine(c.text, c.mode, c.keepTags), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TextFileLineTest,
    ::testing::Values(
        TextLineCase{"HardMakesSoftBreaksHard", U("a\\nb\\Nc"), 0, false, U("a\\Nb\\Nc")},
        TextLineCase{"SoftBilingual", kBilingual, 1, false, U("中文一\\n中文二\\NEnglish one\\nEnglish two")},
        // In space mode a plain-text entry is one line of blanks, the break
        // between the languages included.
        TextLineCase{"SpaceBilingual", kBilingual, 2, false, U("中文一 中文二 English one English two")},
        TextLineCase{"DashSpace", kDash, 2, false, U("-你好 -再见")},
        TextLineCase{"DashHard", kDash, 0, false, kDash},
        TextLineCase{"DashSoft", kDash, 1, false, kDash},
        TextLineCase{"TagsStripped", U("{\\an8}Top\\Nline"), 0, false, U("Top\\Nline")},
        TextLineCase{"TagsKept", U("{\\an8}Top\\Nline"), 0, true, U("{\\an8}Top\\Nline")},
        TextLineCase{"Empty", QString(), 2, false, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- SRT lines ----------------------------------------------------------------

TEST(BuildSrtLinesTest, NumbersTextLinesAndSeparators)
{
    const QString t1 = QStringLiteral("00:00:01,000 --> 00:00:03,500");
    const QString t2 = QStringLiteral("00:00:04,000 --> 00:00:05,000");
    // The document's last entry gets no empty line after it; an empty text
    // still gives one (empty) text line; a soft break stays in its line.
    EXPECT_EQ(BuildSrtLines({{t1, U("A\\NB"), false}, {t2, QString(), true}}),
              (QStringList{U("1"), t1, U("A"), U("B"), QString(), U("2"), t2, QString()}));
    EXPECT_EQ(BuildSrtLines({{t1, U("a\\nb"), false}, {t2, U("c"), false}}),
              (QStringList{U("1"), t1, U("a\\nb"), QString(), U("2"), t2, U("c"), QString()}));
    EXPECT_TRUE(BuildSrtLines({}).isEmpty());
}

// ---- bytes --------------------------------------------------------------------

TEST(EncodeSubtitleLinesTest, MarksAndLineEnds)
{
    const QStringList lines{U("1"), U("中")};
    struct Case {
        TextEncoding encoding;
        int codePage;
        QByteArray expected;
    };
    using enum TextEncoding;
    const Case cases[] = {
        {Ansi, 936, QByteArray("1\r\n\xD6\xD0\r\n")},
        {Ansi, 950, QByteArray("1\r\n\xA4\xA4\r\n")},
        {Utf16Le, 0, QByteArray("\xFF\xFE" "1\0\r\0\n\0\x2D\x4E\r\0\n\0", 14)},
        {Utf16Be, 0, QByteArray("\xFE\xFF\0" "1\0\r\0\n\x4E\x2D\0\r\0\n", 14)},
        {Utf8Bom, 0, QByteArray("\xEF\xBB\xBF" "1\r\n\xE4\xB8\xAD\r\n")},
        {Utf8, 0, QByteArray("1\r\n\xE4\xB8\xAD\r\n")},
    };
    for (const Case& c : cases) {
        QByteArray bytes;
        EXPECT_TRUE(EncodeSubtitleLines(lines, c.encoding, c.codePage, bytes)) << int(c.encoding);
        EXPECT_EQ(bytes.toHex(' '), c.expected.toHex(' ')) << int(c.encoding) << " " << c.codePage;
    }
    QByteArray bytes("x");
    EXPECT_FALSE(EncodeSubtitleLines(lines, TextEncoding(5), 0, bytes));
    EXPECT_TRUE(bytes.isEmpty());
    // A code page without a converter writes nothing rather than an empty file.
    EXPECT_FALSE(EncodeSubtitleLines(lines, Ansi, 12345, bytes));
    // A U+0000 inside a line does not cut the rest of an ANSI file off.
    EXPECT_TRUE(EncodeSubtitleLines({QStringLiteral("a") + QChar(0) + QStringLiteral("b")}, Ansi, 1252, bytes));
    EXPECT_EQ(bytes, QByteArray("a\0b\r\n", 5));
}

// A long ANSI file is encoded a piece of lines at a time: the bytes are those
// of the whole text, and a character the page lacks is reported wherever it
// stands.
TEST(EncodeSubtitleLinesTest, LongAnsiTextInPiecesEqualsTheWholeText)
{
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << U("第%1行，中文与 English 混排").arg(i);
    QString whole = lines.join(U("\r\n")) + U("\r\n");
    const LineSource source = [&lines](const std::function<void(QStringView)>& Put) {
        for (const QString& line : std::as_const(lines))
            Put(QStringView(line));
    };
    for (int codePage : {936, 950}) {
        QByteArray bytes;
        bool allFit = false;
        ASSERT_TRUE(EncodeSubtitleLines(source, TextEncoding::Ansi, codePage, bytes, &allFit)) << codePage;
        EXPECT_TRUE(allFit) << codePage;
        EXPECT_TRUE(bytes == UnicodeToAnsiCP(whole, codePage)) << codePage;
    }
    // Past the first pieces, a character GBK lacks.
    lines[15000] += QChar(0x0E01);
    QByteArray bytes;
    bool allFit = true;
    ASSERT_TRUE(EncodeSubtitleLines(source, TextEncoding::Ansi, 936, bytes, &allFit));
    EXPECT_FALSE(allFit);
    whole = lines.join(U("\r\n")) + U("\r\n");
    EXPECT_TRUE(bytes == UnicodeToAnsiCP(whole, 936));
    EXPECT_FALSE(EncodeSubtitleLines(source, TextEncoding::Ansi, 12345, bytes, &allFit));
}

TEST(WriteFileReplacingTest, ReplacesOnlyWithCompleteFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(name, "old"));
    QString error;
    EXPECT_TRUE(WriteFileReplacing(name, "new", error));
    EXPECT_EQ(testsupport::ReadBytes(name), QByteArray("new"));
    EXPECT_FALSE(WriteFileReplacing(dir.filePath(QStringLiteral("missing/b.srt")), "x", error));
    EXPECT_FALSE(error.isEmpty());
}

// A name as long as the system allows (250 to 255 bytes: 82 to 85 Chinese
// characters) is written over in place by every way of writing, with
// nothing left beside it; the new file beside takes a shortened name.
TEST(WriteFileReplacingTest, TheLongestNamesAreWrittenInPlace)
{
    struct Way {
        const char* name;
        std::function<bool(const QString&, QString&)> write;
    };
    const std::vector<Way> ways{
        {"to the disk", [](const QString& f, QString& e) {
             return WriteSubtitleLines(f, {U("新的")}, TextEncoding::Utf8, 0, e) == WriteResult::Written;
         }},
        {"working copy", [](const QString& f, QString& e) {
             return WriteSubtitleLines(f, {U("新的")}, TextEncoding::Utf8, 0, e, ReplacingFile::Kind::Scratch) ==
                    WriteResult::Written;
         }},
        {"bytes", [](const QString& f, QString& e) { return WriteFileReplacing(f, U("新的\r\n").toUtf8(), e); }},
    };
    for (const QString& name : {QString(82, QChar(0x957F)) + U(".srt"), QString(82, QChar(0x957F)) + U("abcde.srt"),
                                QString(85, QChar(0x957F))}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            SCOPED_TRACE(QFile::encodeName(name).size());
            QTemporaryDir dir;
            const QString file = dir.filePath(name);
            ASSERT_TRUE(testsupport::WriteBytes(file, "old"));
            QString error;
            EXPECT_TRUE(way.write(file, error)) << error.toStdString();
            EXPECT_EQ(testsupport::ReadBytes(file), U("新的\r\n").toUtf8());
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        }
    }
}

// The new file takes the old one's permissions, and a link stays a link:
// the file it points at is the one replaced.
TEST(WriteFileReplacingTest, KeepsPermissionsAndLinks)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(file, "old"));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QString link = dir.filePath(QStringLiteral("link.srt"));
    ASSERT_TRUE(QFile::link(file, link));
    QString error;
    EXPECT_TRUE(WriteFileReplacing(link, "new", error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(testsupport::ReadBytes(file), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

// A file of the program's own never goes where a link at its name leads (one
// left there sent the user's text to its target and left it there): the
// name becomes a file of its own, the user's alone, with the new bytes; what
// the link led to is untouched, or still not there.
TEST(WriteFileReplacingTest, TheProgramsOwnFileReplacesALinkAtItsNameNotWhatItLeadsTo)
{
    const struct {
        const char* what;
        ReplacingFile::Kind kind;
        bool targetExists;
    } cases[] = {
        {"own copy, a link to nothing", ReplacingFile::Kind::OwnCopy, false},
        {"own copy, a link to a file", ReplacingFile::Kind::OwnCopy, true},
        {"scratch, a link to nothing", ReplacingFile::Kind::Scratch, false},
        {"scratch, a link to a file", ReplacingFile::Kind::Scratch, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("target.srt"));
        const QByteArray targetPath = QFile::encodeName(target);
        if (c.targetExists) {
            ASSERT_TRUE(testsupport::WriteBytes(target, "someone else's"));
            ASSERT_EQ(::chmod(targetPath.constData(), 0644), 0);
        }
        const QString name = dir.filePath(QStringLiteral("BatchKeep.tmp"));
        const QByteArray namePath = QFile::encodeName(name);
        ASSERT_EQ(::symlink(targetPath.constData(), namePath.constData()), 0);
        const QByteArray text = U("私人的话\r\n").toUtf8();
        QString error;
        EXPECT_TRUE(WriteFileReplacing(name, text, error, c.kind)) << error.toStdString();

        struct stat st {};
        ASSERT_EQ(::lstat(namePath.constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << std::oct << st.st_mode;
        EXPECT_EQ(st.st_mode & 07777, mode_t(0600)) << std::oct << st.st_mode;
        EXPECT_EQ(testsupport::ReadBytes(name), text);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("BatchKeep.tmp")});
        struct stat there {};
        if (c.targetExists) {
            ASSERT_EQ(::lstat(targetPath.constData(), &there), 0);
            EXPECT_EQ(testsupport::ReadBytes(target), QByteArray("someone else's"));
            EXPECT_EQ(there.st_mode & 07777, mode_t(0644)) << std::oct << there.st_mode;
        } else {
            EXPECT_NE(::lstat(targetPath.constData(), &there), 0);
        }
        EXPECT_EQ(
            QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            c.targetExists ? QStringList{QStringLiteral("target.srt")} : QStringList());
    }
}

// A process killed while it writes (a crash, a power cut) leaves the folder
// as it was: the old file whole, nothing beside it.
TEST(WriteFileReplacingTest, AWriteKilledMidwayLeavesNothingBesideTheFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(U("电影《第一集》.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(file, "old"));
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        ReplacingFile writing(file);
        QString error;
        if (!writing.Open(error))
            ::_exit(1);
        // Writes on until it is killed, saying so after the first piece; a
        // bound keeps a disk from filling should the kill never come.
        const QByteArray piece(256 * 1024, 'x');
        for (int n = 0; n < 1024 && writing.Write(piece, error); ++n) {
            if (n == 0 && ::write(pipe[1], "w", 1) != 1)
                break;
        }
        ::pause();
        ::_exit(0);
    }
    ::close(pipe[1]);
    char started = 0;
    pollfd wait{pipe[0], POLLIN, 0};
    const bool writes = ::poll(&wait, 1, testsupport::kPatientWaitMs) == 1 && ::read(pipe[0], &started, 1) == 1;
    ::kill(child, SIGKILL);
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(writes);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(file).fileName()});
    EXPECT_EQ(testsupport::ReadBytes(file), QByteArray("old"));
}

TEST(NameWithinTest, CutsWholeCharactersToLeaveRoomForTheEnding)
{
    const QString chinese(85, QChar(0x957F)); // 255 bytes
    EXPECT_EQ(NameWithin(U("a.srt"), U(".ass")), U("a.srt"));
    EXPECT_EQ(NameWithin(chinese, QString()), chinese);
    EXPECT_EQ(NameWithin(chinese, U(".ass")), QString(83, QChar(0x957F)));
    // A character outside the basic plane is cut whole, never halved.
    const QString emoji = QString(63, QLatin1Char('x')).repeated(4) + QString::fromUtf8("\xF0\x9F\x98\x80"); // 256
    EXPECT_EQ(NameWithin(emoji, QString()), QString(63, QLatin1Char('x')).repeated(4));
    EXPECT_EQ(QFile::encodeName(NameWithin(emoji, U(".XXXXXX"))).size(), 248);
}

// Every kind of file is replaced whole, with nothing left beside it, and the
// old file is left alone when the code page has no converter or the folder
// is missing.
TEST(WriteSubtitleLinesTest, ReplacesWholeEitherWay)
{
    for (const ReplacingFile::Kind flush :
         {ReplacingFile::Kind::UserFile, ReplacingFile::Kind::OwnCopy, ReplacingFile::Kind::Scratch}) {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("a.ass"));
        ASSERT_TRUE(testsupport::WriteBytes(name, "an older and longer file"));
        QString error;
        EXPECT_EQ(WriteSubtitleLines(name, {U("1"), U("中")}, TextEncoding::Utf8Bom, 0, error, flush),
                  WriteResult::Written);
        EXPECT_EQ(testsupport::ReadBytes(name), QByteArray("\xEF\xBB\xBF" "1\r\n\xE4\xB8\xAD\r\n"));
        EXPECT_EQ(WriteSubtitleText(name, U("x\ny"), TextEncoding::Utf8, 0, error, flush), WriteResult::Written);
        EXPECT_EQ(testsupport::ReadBytes(name), QByteArray("x\r\ny\r\n"));
        EXPECT_EQ(WriteSubtitleLines(name, {U("1")}, TextEncoding::Ansi, 12345, error, flush), WriteResult::NotEncoded);
        EXPECT_EQ(testsupport::ReadBytes(name), QByteArray("x\r\ny\r\n"));
        EXPECT_EQ(WriteSubtitleLines(name, {U("é")}, TextEncoding::Ansi, 1252, error, flush), WriteResult::Written);
        EXPECT_EQ(testsupport::ReadBytes(name), QByteArray("\xE9\r\n"));
        error.clear();
        EXPECT_EQ(WriteSubtitleLines(dir.filePath(QStringLiteral("missing/b.ass")), {U("1")}, TextEncoding::Utf8, 0,
                                     error, flush),
                  WriteResult::NotWritten);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.ass")})
            << int(flush);
    }
}

// On a full disk every way of writing a file refuses, says why and leaves the
// old file as it was, with nothing beside it: a small file fits in the write
// buffer, so the refusal comes only when that buffer is flushed.
TEST(WriteSubtitleLinesTest, AFullDiskLeavesTheOldFile)
{
    const QByteArray old("1\r\n00:00:01,000 --> 00:00:02,000\r\nold\r\n");
    struct Way {
        const char* name;
        std::function<bool(const QString&, QString&)> write;
    };
    const QStringList lines{U("1"), U("00:00:01,000 --> 00:00:02,000"), U("新的")};
    const std::vector<Way> ways{
        {"UTF-8 with mark", [&](const QString& f, QString& e) {
             return WriteSubtitleLines(f, lines, TextEncoding::Utf8Bom, 0, e) == WriteResult::Written;
         }},
        {"UTF-8", [&](const QString& f, QString& e) {
             return WriteSubtitleLines(f, lines, TextEncoding::Utf8, 0, e) == WriteResult::Written;
         }},
        {"UTF-16 LE", [&](const QString& f, QString& e) {
             return WriteSubtitleLines(f, lines, TextEncoding::Utf16Le, 0, e) == WriteResult::Written;
         }},
        {"UTF-16 BE, lines handed out", [&](const QString& f, QString& e) {
             const LineSource source = [&](const std::function<void(QStringView)>& Put) {
                 for (const QString& line : lines)
                     Put(line);
             };
             return WriteSubtitleLines(f, source, TextEncoding::Utf16Be, 0, e) == WriteResult::Written;
         }},
        {"ANSI", [&](const QString& f, QString& e) {
             return WriteSubtitleLines(f, lines, TextEncoding::Ansi, 936, e) == WriteResult::Written;
         }},
        {"text", [&](const QString& f, QString& e) {
             return WriteSubtitleText(f, U("x\ny"), TextEncoding::Utf8, 0, e) == WriteResult::Written;
         }},
        {"working copy", [&](const QString& f, QString& e) {
             return WriteSubtitleLines(f, lines, TextEncoding::Utf8Bom, 0, e, ReplacingFile::Kind::Scratch) ==
                    WriteResult::Written;
         }},
        {"bytes", [&](const QString& f, QString& e) { return WriteFileReplacing(f, "new bytes", e); }},
    };
    for (const Way& way : ways) {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("a.srt"));
        ASSERT_TRUE(testsupport::WriteBytes(name, old));
        const QByteArray answer = testsupport::OnAFullDisk([&] {
            QString error;
            const bool written = way.write(name, error);
            return QByteArray(written ? "written" : "refused") + (error.isEmpty() ? "" : " with a reason");
        });
        EXPECT_EQ(answer.toStdString(), "refused with a reason") << way.name;
        EXPECT_EQ(testsupport::ReadBytes(name).toStdString(), old.toStdString()) << way.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.srt")})
            << way.name;
    }
}

// ---- LRC ----------------------------------------------------------------------

TEST(TimeStrToLrcTagTest, MinutesSecondsHundredths)
{
    const std::pair<const char*, const char*> cases[] = {
        {"00:01:02,345", "[01:02.34]"}, {"01:40:00,000", "[100:00.00]"},
        {"02:05:07,899", "[125:07.89]"}, {"00:00:00,000", "[00:00.00]"},
        {"00:09:59,999", "[09:59.99]"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TimeStrToLrcTag(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

LrcEntry E(int index, const char* start, const char* end, const QString& text)
{
    return {index, QString::fromLatin1(start), QString::fromLatin1(end), text};
}

const QStringList kTags{U("[ar: Someone]"), U("[re: Old Tool]"), U("[ti: Song]")};
const QStringList kTagsAfter{U("[ar: Someone]"), U("[re: Lumetra 9.1]"), U("[ti: Song]")};

struct LrcWriteCase {
    const char* name;
    QList<LrcEntry> entries;
    bool blankLine;
    bool multiTags;
    QStringList lyricLines;
};

class BuildLrcLinesTest : public ::testing::TestWithParam<LrcWriteCase> {};

TEST_P(BuildLrcLinesTest, Layout)
{
    const LrcWriteCase& c = GetParam();
    QStringList tags = kTags;
    const QStringList lines = BuildLrcLines(c.entries, {c.blankLine, c.multiTags}, tags);
    EXPECT_EQ(tags, kTagsAfter);
    EXPECT_EQ(lines, kTagsAfter + c.lyricLines);
}

const QList<LrcEntry> kTwo{E(0, "00:00:01,000", "00:00:03,000", U("a")),
                            E(1, "00:00:03,100", "00:00:05,000", U("b"))};
const QList<LrcEntry> kTwoApart{E(0, "00:00:01,000", "00:00:03,000", U("a")),
                                 E(1, "00:00:03,300", "00:00:05,000", U("b"))};
const QList<LrcEntry> kChorus{E(0, "00:00:10,000", "00:00:12,000", U("chorus")),
                               E(1, "00:00:20,000", "00:00:22,000", U("chorus")),
                               E(2, "00:00:30,000", "00:00:32,000", U("chorus"))};

INSTANTIATE_TEST_SUITE_P(
    Options, BuildLrcLinesTest,
    ::testing::Values(
        LrcWriteCase{"Plain", kTwo, false, false, {U("[00:01.00]a"), U("[00:03.10]b")}},
        LrcWriteCase{"BlankLineShortGap", kTwo, true, false,
                {U("[00:01.00]a"), U("[00:03.10]b"), U("[00:05.10]")}},
        LrcWriteCase{"BlankLineLongGap", kTwoApart, true, false,
                {U("[00:01.00]a"), U("[00:03.10]"), U("[00:03.30]b"), U("[00:05.10]")}},
        LrcWriteCase{"MultiTags", kChorus, false, true, {U("[00:10.00][00:20.00][00:30.00]chorus")}},
        LrcWriteCase{"MultiTagsKeepsOthers",
                {E(0, "00:00:10,000", "00:00:12,000", U("x")), E(1, "00:00:20,000", "00:00:22,000", U("y")),
                 E(2, "00:00:30,000", "00:00:32,000", U("x"))},
                false, true, {U("[00:10.00][00:30.00]x"), U("[00:20.00]y")}},
        // The empty lyrics of the gaps merge into one line of tags only,
        // which ends the file.
        LrcWriteCase{"BothOptions", kChorus, true, true,
                {U("[00:10.00][00:20.00][00:30.00]chorus"), U("[00:12.10][00:22.10][00:32.10]")}},
        LrcWriteCase{"UnsortedEntriesSortedByTime",
                {E(0, "00:00:09,000", "00:00:10,000", U("late")), E(1, "00:00:02,000", "00:00:03,000", U("early"))},
                false, false, {U("[00:02.00]early"), U("[00:09.00]late")}},
        LrcWriteCase{"BreaksAndTagsFlattened", {E(0, "00:00:01,000", "00:00:02,000", U("{\\an8}a\\Nb\\nc"))}, false,
                false, {U("[00:01.00]a b c")}},
        // A lyric line needs only its start: an entry without length is
        // written there, unless it has nothing to show.
        LrcWriteCase{"ZeroLengthWrittenAtStart", {E(0, "00:00:01,000", "00:00:01,000", U("x"))}, true, true,
                {U("[00:01.00]x"), U("[00:01.10]")}},
        LrcWriteCase{"NothingWritten", {E(0, "00:00:01,000", "00:00:01,000", U(" {\\an8} "))}, true, true,
                {U("[00:00.00]")}},
        // The empty lyric after the last line stops at the end of the day
        // instead of wrapping to its start.
        LrcWriteCase{"BlankLineStopsAtDayEnd", {E(0, "23:59:59,500", "23:59:59,950", U("z"))}, true, false,
                {U("[1439:59.50]z"), U("[1439:59.99]")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Entries without length, as a new document's entry is, keep their lyric:
// it is written at their start (a reversed entry counts as ending there for
// the empty lyrics of the gaps). Only such an entry with nothing to show is
// left out, and reported.
TEST(BuildLrcLinesTest, EntriesWithoutDurationWrittenAtTheirStart)
{
    const QList<LrcEntry> entries{E(3, "00:00:01,000", "00:00:02,000", U("a")),
                                  E(4, "00:00:05,000", "00:00:05,000", U("b")),
                                  E(7, "00:00:09,000", "00:00:08,000", U("c")),
                                  E(8, "00:00:12,000", "00:00:12,000", QString())};
    const std::pair<bool, QStringList> cases[] = {
        {false, {U("[00:01.00]a"), U("[00:05.00]b"), U("[00:09.00]c")}},
        {true,
         {U("[00:01.00]a"), U("[00:02.10]"), U("[00:05.00]b"), U("[00:05.10]"), U("[00:09.00]c"), U("[00:09.10]")}},
    };
    for (const auto& [blankLine, lyrics] : cases) {
        QStringList tags;
        QList<int> skipped;
        const QStringList lines = BuildLrcLines(entries, {blankLine, false}, tags, &skipped);
        EXPECT_EQ(skipped, (QList<int>{8})) << blankLine;
        EXPECT_EQ(lines, QStringList{U("[re: Lumetra 9.1]")} + lyrics) << blankLine;
    }
}

} // namespace
