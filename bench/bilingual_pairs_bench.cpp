// The document-wide pair lookups on 100,000 entries: selecting the partners
// of every entry of a 3D document, the double-entry status and the pair test
// of every entry of a bilingual document. Prints the time of each.
#include "bilingual/DoubleLanguageStatus.h"
#include "core/Document.h"
#include "core/TimeCode.h"
#include "effects/Stereo3dLine.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

const int kCount = 100000;

QString Line(int I)
{
    // Within one day: time strings start again after 24 hours.
    return MsToTimeStr(I * 1600) + kTimeLineArrow + MsToTimeStr(I * 1600 + 1200);
}

void Report(const char* What, qint64 Ms, int Result)
{
    std::printf("%-40s %6lld ms (%d)\n", What, (long long)Ms, Result);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString dialog = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
    QStringList texts, times;
    texts.reserve(kCount);
    times.reserve(kCount);
    for (int i = 0; i < kCount / 2; ++i) {
        const QString text = QStringLiteral("第%1条字幕").arg(i);
        texts << QStringLiteral("{\\fscx50\\pos(96,250)}") + text << QStringLiteral("{\\fscx50\\pos(288,250)}") + text;
        times << Line(i) << Line(i);
    }
    Document stereo;
    stereo.SetEntries(texts, times, QStringList(kCount, dialog));
    stereo.SubTitleFileProperties.Subtitles = SubtitleKind::Srt;
    for (int i = 0; i < kCount; i += 2)
        stereo.Selection.SetSelected(i, true);

    QElapsedTimer t;
    t.start();
    Selecte3DLines(stereo);
    Report("Selecte3DLines, 50,000 selected:", t.elapsed(), int(stereo.Selection.SelCount()));

    t.restart();
    int partners = 0;
    for (int i = 0; i < kCount; ++i) {
        int p = i;
        partners += Is3dLine(stereo, p).Is3D;
    }
    Report("Is3dLine of every entry:", t.elapsed(), partners);

    t.restart();
    const TDoubleLanguage stereoStatus = GetDoubleLanguageStatusD(stereo);
    Report("GetDoubleLanguageStatusD, 3D:", t.elapsed(), stereoStatus.IsDoubleLanguage);

    for (int i = 0; i < kCount; ++i)
        texts[i] = i % 2 ? QStringLiteral("第%1条字幕").arg(i) : QStringLiteral("Line %1").arg(i);
    Document bilingual;
    bilingual.SetEntries(texts, times, QStringList(kCount, dialog));

    t.restart();
    const TDoubleLanguage status = GetDoubleLanguageStatusD(bilingual);
    Report("GetDoubleLanguageStatusD, bilingual:", t.elapsed(), status.IsDoubleLanguage);

    t.restart();
    int pairs = 0;
    for (int i = 0; i < kCount; ++i) {
        int p = i;
        pairs += IsDoubleLanguageLineD(bilingual, p);
    }
    Report("IsDoubleLanguageLineD of every entry:", t.elapsed(), pairs);

    t.restart();
    const TDoubleLanguage single = GetDoubleLanguageStatus(bilingual);
    Report("GetDoubleLanguageStatus (single form):", t.elapsed(), single.IsDoubleLanguage);
    return 0;
}
