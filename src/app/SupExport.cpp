// lumetra-sup: writes a Blu-ray PGS subtitle file from an ASS, SSA or SRT
// file, the subtitles drawn by libass.
//   lumetra-sup -i <subtitles> -s <format code> -r <rate code> <output.sup> [-v<n>]
// Format codes 1..7: 480i 576i 480p 1080i 720p 1080p 576p; rate codes 1..8:
// 23.976 24 25 29.97 30 50 59.94 60. Exit status 0 only when the file was
// written; 1 for wrong switches, 2 for an unreadable input, 3 when the output
// cannot be written.
#include "platform/ReplacingFile.h"
#include "platform/SystemError.h"
#include "player/PgsWriter.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringConverter>
#include <QStringDecoder>

extern "C" {
#include <ass/ass.h>
}

#include <cstdio>
#include <set>

namespace {

struct Format {
    int Width;
    int Height;
};
// Indexed by format code minus one, so the order must follow the codes: code 6 reads index 5,
// 1920x1080. Interlaced and progressive codes of one size have equal entries.
constexpr Format kFormats[] = {{720, 480}, {720, 576}, {720, 480}, {1920, 1080}, {1280, 720}, {1920, 1080}, {720, 576}};
// The composition's frame-rate byte per rate code.
constexpr quint8 kRates[] = {0x10, 0x20, 0x30, 0x40, 0x40, 0x60, 0x70, 0x70};

// Hands Code back so that main can print the message and leave with the exit status in one return
// statement.
int Fail(int Code, const QString& Text)
{
    std::fprintf(stderr, "lumetra-sup: %s\n", Text.toLocal8Bit().constData());
    return Code;
}

// Tries the surest evidence first: a byte order mark, then UTF-8 that decodes without error, then
// GB18030. The order matters because GB18030 would also accept much valid UTF-8 and turn it into
// wrong characters.
QString DecodeText(const QByteArray& Bytes)
{
    if (std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(Bytes)) {
        QStringDecoder d(*marked);
        QString s = d.decode(Bytes);
        // A mark left in the text would stand before the first line of the script.
        if (!s.isEmpty() && s.front() == QChar(0xFEFF))
            s.remove(0, 1);
        return s;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString s = utf8.decode(Bytes);
    if (!utf8.hasError())
        return s;
    // Qt may be built without this codec; then the UTF-8 result is returned, with replacement
    // characters for the bad bytes.
    QStringDecoder gb("GB18030");
    return gb.isValid() ? QString(gb.decode(Bytes)) : s;
}

// Returns an empty string when T is not a time, which SrtToAss takes as the sign to drop the
// entry.
QString SrtTime(const QString& T)
{
    // h:mm:ss,mmm -> h:mm:ss.cc
    static const QRegularExpression re(QStringLiteral("^(\\d+):(\\d\\d):(\\d\\d)[,.](\\d{1,3})$"));
    const QRegularExpressionMatch m = re.match(T.trimmed());
    if (!m.hasMatch())
        return {};
    // The digits are a decimal fraction, so they are padded on the right: "5" becomes 500 ms, not
    // 5. ASS has only centiseconds and the last digit is cut, not rounded: "1:02:03,459" gives
    // "1:02:03.45".
    const int ms = m.captured(4).leftJustified(3, u'0').toInt();
    return QStringLiteral("%1:%2:%3.%4")
        .arg(m.captured(1).toInt())
        .arg(m.captured(2), m.captured(3))
        .arg(ms / 10, 2, 10, QLatin1Char('0'));
}

// An SRT file as an ASS script of one default style.
QString SrtToAss(const QString& Text, const Format& F)
{
    // PlayRes equals the frame, so sizes in the style are output pixels. They scale with the
    // height: 1080 gives font size 60, outline 3 and vertical margin 54; 480 gives 26, 1 and 24.
    QString out = QStringLiteral("[Script Info]\nScriptType: v4.00+\nPlayResX: %1\nPlayResY: %2\nWrapStyle: 0\n"
                                 "ScaledBorderAndShadow: yes\n\n[V4+ Styles]\n"
                                 "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                                 "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
                                 "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
                                 "Style: Default,sans-serif,%3,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,"
                                 "100,100,0,0,1,%4,0,2,20,20,%5,1\n\n[Events]\n"
                                 "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n")
                      .arg(F.Width)
                      .arg(F.Height)
                      .arg(F.Height / 18)
                      .arg(qMax(1, F.Height / 360))
                      .arg(F.Height / 20);
    static const QRegularExpression timing(QStringLiteral("^\\s*(\\S+)\\s*-->\\s*(\\S+)"));
    static const QRegularExpression otherTag(QStringLiteral("<[^>]*>"));
    QString text = Text;
    // Otherwise body lines would keep a carriage return and carry it into the Dialogue line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Entries are found by their timing line alone, so counters and stray lines between
        // entries are passed over and numbering does not matter.
        const QRegularExpressionMatch m = timing.match(lines[i]);
        if (!m.hasMatch())
            continue;
        const QString start = SrtTime(m.captured(1));
        const QString end = SrtTime(m.captured(2));
        QStringList body;
        qsizetype j = i + 1;
        for (; j < lines.size() && !lines[j].trimmed().isEmpty(); ++j)
            body.append(lines[j]);
        // Moves to the blank line that ended the body, before the times are checked, so the text
        // of a dropped entry is skipped too.
        i = j;
        if (start.isEmpty() || end.isEmpty())
            continue;
        QString t = body.join(QStringLiteral("\\N"));
        // Turns <i> into {\i1} and </i> into {\i0}, likewise for b and u. This must come before
        // otherTag is removed, which would delete these tags as well; a font tag is lost there but
        // its text stays.
        for (const char* letter : {"i", "b", "u"}) {
            const QString l = QString::fromLatin1(letter);
            t.replace(u'<' + l + u'>', QStringLiteral("{\\") + l + QStringLiteral("1}"), Qt::CaseInsensitive);
            t.replace(QStringLiteral("</") + l + u'>', QStringLiteral("{\\") + l + QStringLiteral("0}"),
                      Qt::CaseInsensitive);
        }
        t.remove(otherTag);
        out += QStringLiteral("Dialogue: 0,%1,%2,Default,,0,0,0,,%3\n").arg(start, end, t);
    }
    return out;
}

// The frame libass draws at Ms, cut to what it covers; Width 0 when nothing.
PgsPicture Render(ASS_Renderer* Renderer, ASS_Track* Track, long long Ms, const Format& F,
                  std::vector<quint32>& Canvas)
{
    int changed = 0;
    // The image list belongs to the renderer and lasts only until its next frame, so the pixels
    // are blended into Canvas here.
    const ASS_Image* images = ass_render_frame(Renderer, Track, Ms, &changed);
    // The caller passes the same canvas for each time; without clearing, earlier subtitles would
    // show through. It must hold Width * Height pixels.
    std::fill(Canvas.begin(), Canvas.end(), 0);
    // The box starts inside out, so the first drawn pixel sets all four edges, and right stays -1
    // if nothing is drawn.
    int left = F.Width, top = F.Height, right = -1, bottom = -1;
    for (const ASS_Image* im = images; im; im = im->next) {
        if (im->w <= 0 || im->h <= 0)
            continue;
        const quint32 r = im->color >> 24, g = (im->color >> 16) & 0xFF, b = (im->color >> 8) & 0xFF;
        // The low byte of a libass colour is transparency, not alpha: 0x00 is opaque, and 0x80
        // gives opacity 127.
        const quint32 opacity = 255 - (im->color & 0xFF);
        for (int y = 0; y < im->h; ++y) {
            const int cy = im->dst_y + y;
            if (cy < 0 || cy >= F.Height)
                continue;
            for (int x = 0; x < im->w; ++x) {
                const int cx = im->dst_x + x;
                if (cx < 0 || cx >= F.Width)
                    continue;
                const quint32 k = im->bitmap[y * im->stride + x] * opacity / 255;
                // Keeps invisible pixels from widening the box, and keeps oa above zero for the
                // division in mix.
                if (k == 0)
                    continue;
                quint32& d = Canvas[size_t(cy) * F.Width + cx];
                const quint32 da = d & 0xFF;
                // Straight-alpha "over".
                const quint32 oa = k + da * (255 - k) / 255;
                auto mix = [&](quint32 src, quint32 dst) { return (src * k + dst * da * (255 - k) / 255) / oa; };
                d = (mix(r, d >> 24) << 24) | (mix(g, (d >> 16) & 0xFF) << 16) | (mix(b, (d >> 8) & 0xFF) << 8) | oa;
                left = std::min(left, cx);
                right = std::max(right, cx);
                top = std::min(top, cy);
                bottom = std::max(bottom, cy);
            }
        }
    }
    PgsPicture p;
    if (right < 0)
        return p;
    p.X = left;
    p.Y = top;
    // Both edges are inclusive: left 100 and right 109 make a width of 10.
    p.Width = right - left + 1;
    p.Height = bottom - top + 1;
    p.Rgba.resize(size_t(p.Width) * p.Height);
    for (int y = 0; y < p.Height; ++y)
        std::copy_n(Canvas.begin() + (size_t(top + y) * F.Width + left), p.Width,
                    p.Rgba.begin() + size_t(y) * p.Width);
    return p;
}

// Message callback for libass, where lower levels are graver: 0 and 1 are printed, the rest
// dropped. The newline is added here.
void Quiet(int Level, const char* Format, va_list Args, void*)
{
    if (Level > 1)
        return;
    std::vfprintf(stderr, Format, Args);
    std::fputc('\n', stderr);
}

} // namespace

// Reads the switches, gets an ASS script from the input, renders one picture per change time into
// the writer, and writes the output file last, so earlier failures leave it untouched.
int main(int argc, char** argv)
{
    FailWritesPastFileSizeLimit();
    QString input, output;
    int format = 0, rate = 0;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // A switch that comes last without its value falls through to the unknown switch error.
        if ((a == QLatin1String("-i") || a == QLatin1String("-s") || a == QLatin1String("-r")) && i + 1 < argc) {
            const QString v = QString::fromLocal8Bit(argv[++i]);
            if (a == QLatin1String("-i"))
                input = v;
            else
                (a == QLatin1String("-s") ? format : rate) = v.toInt();
        } else if (a.startsWith(QLatin1String("-v"))) {
            // The messages' level: only errors are printed anyway.
        } else if (!a.startsWith(u'-') || a.size() == 1) {
            output = a;
        } else {
            return Fail(1, QStringLiteral("unknown switch ") + a);
        }
    }
    // Unset or non-numeric codes are 0 and fail here, which keeps the table lookups below in
    // range.
    if (input.isEmpty() || output.isEmpty() || format < 1 || format > 7 || rate < 1 || rate > 8)
        return Fail(1, QStringLiteral("usage: lumetra-sup -i <subtitles> -s <1..7> -r <1..8> <output.sup>"));
    const Format f = kFormats[format - 1];

    QFile in(input);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(2, QStringLiteral("cannot read ") + input);
    QString text = DecodeText(in.readAll());
    // An ASS or SSA script is known by its [Events] section; anything else is read as SRT.
    if (!text.contains(QLatin1String("[Events]"), Qt::CaseInsensitive))
        text = SrtToAss(text, f);
    QByteArray script = text.toUtf8();

    ASS_Library* library = ass_library_init();
    if (!library)
        return Fail(2, QStringLiteral("libass did not start"));
    ass_set_message_cb(library, Quiet, nullptr);
    ASS_Renderer* renderer = ass_renderer_init(library);
    // No codepage is passed because script is already UTF-8. A null track stands for either a
    // failed renderer or a failed read, hence the check before ass_renderer_done.
    ASS_Track* track = renderer ? ass_read_memory(library, script.data(), size_t(script.size()), nullptr) : nullptr;
    if (!track) {
        if (renderer)
            ass_renderer_done(renderer);
        ass_library_done(library);
        return Fail(2, QStringLiteral("not a subtitle file: ") + input);
    }
    // Frame and storage sizes match the output, so image positions map straight onto canvas
    // pixels.
    ass_set_frame_size(renderer, f.Width, f.Height);
    ass_set_storage_size(renderer, f.Width, f.Height);
    ass_set_fonts(renderer, nullptr, "sans-serif", ASS_FONTPROVIDER_AUTODETECT, nullptr, 1);

    // What is shown changes only where an entry starts or ends.
    std::set<long long> changes;
    for (int i = 0; i < track->n_events; ++i) {
        const ASS_Event& e = track->events[i];
        if (e.Duration <= 0)
            continue;
        // The set sorts the times and merges equal ones, whatever the order of events. Entries at
        // 1000-3000 and 2000-4000 ms give 1000, 2000, 3000 and 4000; a negative start becomes 0.
        changes.insert(std::max(0LL, e.Start));
        changes.insert(std::max(0LL, e.Start + e.Duration));
    }
    PgsWriter writer(f.Width, f.Height, kRates[rate - 1]);
    std::vector<quint32> canvas(size_t(f.Width) * f.Height);
    for (long long at : changes) {
        const PgsPicture picture = Render(renderer, track, at, f, canvas);
        // An entry is no longer drawn at its end time, so a gap yields an empty picture and a
        // Clear. Where another entry starts at that moment, its picture follows directly.
        if (picture.Width == 0)
            writer.Clear(at);
        else
            writer.Show(at, picture);
    }
    // The track and renderer go before the library they were made from.
    ass_free_track(track);
    ass_renderer_done(renderer);
    ass_library_done(library);

    QString error;
    if (!WriteFileReplacing(output, writer.Data(), error))
        return Fail(3, QStringLiteral("cannot write ") + output + QStringLiteral(": ") + error);
    return 0;
}
