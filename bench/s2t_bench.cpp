// Converts a generated ~5 MB simplified Chinese text to traditional with
// S2TW and with "opencc -c s2t.json", and prints characters per second for
// both and how many characters the two results differ in.
#include "bilingual/ChineseConvert.h"
#include "core/CodePages.h"
#include "platform/ChineseCharMap.h"
#include "shell/ConversionTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Simplified phrases (the table's phrases mapped back to simplified
// characters) mixed with common characters and punctuation, cut into
// subtitle-sized lines; the same text on every run.
QString MakeText(const ConversionTableSet& Tables, qsizetype Utf8Bytes)
{
    // The right-hand table entries are bytes in code page 950. Those with an asterisk and those of
    // a single character are passed over.
    QStringList phrases;
    for (const QByteArray& right : Tables.S2TListR) {
        const QString p = AnsiToUnicode(right, 950);
        if (!p.contains(u'*') && p.size() >= 2)
            phrases << ChineseCharMap::TraditionalToSimplified(p);
    }
    const QString common = QStringLiteral(
        "的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后自以会家可下而过天去能对小多然于心学么之都好看起发当没成只如事把还用第样道想作种开美总从无情己面最女但现前些所同日手又行意动方期它头经长儿回位分爱老因很给名法间斯知世什两次使身者被高已亲其进此话常与活正感");
    QRandomGenerator rng(20261214);
    QString text;
    // A Chinese character takes three bytes in UTF-8, so a third of the byte count estimates the
    // length: 5,242,880 bytes give 1,747,626, plus 1024 spare.
    text.reserve(Utf8Bytes / 3 + 1024);
    qsizetype bytes = 0;
    // The size is tested between lines, so the text ends on a whole line and may run past the
    // wanted size by part of one.
    while (bytes < Utf8Bytes) {
        QString line;
        // Three to eight pieces a line. About one in three is a run of one to three common
        // characters, the others are table phrases.
        const int pieces = 3 + int(rng.bounded(6));
        for (int i = 0; i < pieces; ++i) {
            if (rng.bounded(3) == 0) {
                for (int k = 1 + int(rng.bounded(3)); k > 0; --k)
                    line += common[int(rng.bounded(int(common.size())))];
            } else {
                line += phrases[int(rng.bounded(int(phrases.size())))];
            }
            // A comma may follow a piece but not the last one, where the full stop comes.
            if (i + 1 < pieces && rng.bounded(4) == 0)
                line += QStringLiteral("，");
        }
        line += QStringLiteral("。\r\n");
        // Counted in UTF-8 because the limit is in bytes; the QString's own length counts UTF-16
        // units.
        bytes += line.toUtf8().size();
        text += line;
    }
    return text;
}

// Characters at which the two texts differ, the surplus of the longer one
// counted as different.
qsizetype CountDifferences(const QString& A, const QString& B)
{
    // Code points are compared, so a character outside the basic plane counts once and not as two
    // surrogates. Comparison is by position: a character added in one text shifts all that follow
    // it.
    const QList<uint> a = A.toUcs4(), b = B.toUcs4();
    const qsizetype common = qMin(a.size(), b.size());
    qsizetype diff = qMax(a.size(), b.size()) - common;
    for (qsizetype i = 0; i < common; ++i)
        diff += a[i] != b[i];
    return diff;
}

// A time of 0 ms gives a rate of 0 instead of a division by zero; 2,000,000 characters in 500 ms
// give 4,000,000.
double Rate(qsizetype chars, qint64 ms) { return ms > 0 ? double(chars) * 1000.0 / double(ms) : 0.0; }

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ChineseConverter converter;
    // The tables must be set before MakeText, which takes its phrases from them, and before the
    // conversion.
    converter.SetTables(LoadConversionTables(ExtractConversionTables(dir.path())));

    const QString text = MakeText(converter.Tables(), 5 * 1024 * 1024);
    // Both rates divide this one count of source characters, so they compare directly.
    const qsizetype chars = text.toUcs4().size();
    std::printf("text: %lld characters, %lld bytes UTF-8\n", (long long)chars,
                (long long)text.toUtf8().size());

    QElapsedTimer t;
    t.start();
    const TWideTransStr ours = converter.S2TW(text, false);
    const qint64 oursMs = t.elapsed();
    std::printf("S2TW:               %6lld ms, %12.0f characters/s (%d without a counterpart)\n",
                (long long)oursMs, Rate(chars, oursMs), ours.CantTransNum);

    const QString in = dir.filePath(QStringLiteral("in.txt"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
        return 1;
    // Closing flushes the buffered text, so the other process reads the complete file.
    f.close();
    QProcess opencc;
    t.restart();
    opencc.start(QStringLiteral("opencc"),
                 {QStringLiteral("-c"), QStringLiteral("s2t.json"), QStringLiteral("-i"), in,
                  QStringLiteral("-o"), out});
    // Waits up to ten minutes. A program that can't be started also ends up here, and the exit
    // code stays 0 because the first measurement is already printed.
    if (!opencc.waitForFinished(600000) || opencc.exitStatus() != QProcess::NormalExit
        || opencc.exitCode() != 0) {
        std::printf("opencc -c s2t.json: not run (%s)\n", qPrintable(opencc.errorString()));
        return 0;
    }
    const qint64 openccMs = t.elapsed();
    QFile r(out);
    if (!r.open(QIODevice::ReadOnly))
        return 1;
    const QString theirs = QString::fromUtf8(r.readAll());
    std::printf("opencc -c s2t.json: %6lld ms, %12.0f characters/s (process start and file "
                "input/output included)\n",
                (long long)openccMs, Rate(chars, openccMs));
    // The program's result in memory is set against the file opencc wrote, decoded from UTF-8.
    const qsizetype diff = CountDifferences(ours.WStr, theirs);
    std::printf("characters that differ: %lld (%.2f%%)\n", (long long)diff,
                100.0 * double(diff) / double(qMax<qsizetype>(chars, 1)));
    return 0;
}
