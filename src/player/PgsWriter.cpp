/*
 * Builds a PGS stream in memory and splits or decodes one again. Show pads the picture, reduces it
 * to a palette and appends a complete display set; Clear appends a short set without an object.
 * Both write through segment, which puts the header before each payload. The composition number,
 * the showing flag and the window rectangle carry over from one set to the next. Sets are appended
 * in call order and their stamps are not compared, so the caller has to pass rising times.
 */
#include "player/PgsWriter.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Segments hold at most this much payload; a larger object is split.
constexpr int kMaxPayload = 0xFFFF;
// Decoders want objects of at least 8 x 8 pixels.
constexpr int kMinObjectSide = 8;

void Put16(QByteArray& B, int V)
{
    B.append(char((V >> 8) & 0xFF));
    B.append(char(V & 0xFF));
}

void Put24(QByteArray& B, int V)
{
    B.append(char((V >> 16) & 0xFF));
    Put16(B, V & 0xFFFF);
}

void Put32(QByteArray& B, quint32 V)
{
    Put16(B, int(V >> 16));
    Put16(B, int(V & 0xFFFF));
}

quint32 Get32(const char* P)
{
    // Through quint8 first: where char is signed, a byte of 0x80 or more would otherwise spread
    // its sign over the higher bytes.
    return (quint32(quint8(P[0])) << 24) | (quint32(quint8(P[1])) << 16) | (quint32(quint8(P[2])) << 8) |
           quint32(quint8(P[3]));
}

quint32 Stamp(qint64 Ms)
{
    // 90 ticks per millisecond, so 1000 ms gives 90000. Negative times count as 0, and the 32 bits
    // wrap after a little more than 13 hours.
    return quint32(std::max<qint64>(0, Ms) * 90);
}

// Codes a run of Length pixels of Index.
void PutRun(QByteArray& B, quint8 Index, int Length)
{
    // A length has 14 bits at most, so longer runs are split. As n is at least 1, the pair 0, 0
    // never arises here and stays free for the end of the line.
    while (Length > 0) {
        const int n = std::min(Length, 0x3FFF);
        // One or two colored pixels are shorter as plain bytes than as a three-byte code. Index 0
        // cannot be written plainly, as a zero byte opens a code.
        if (Index != 0 && n <= 2) {
            for (int i = 0; i < n; ++i)
                B.append(char(Index));
        } else if (Index == 0) {
            B.append('\0');
            if (n < 64) {
                B.append(char(n));
            } else {
                // The flag 0x40 marks a two-byte length: 300 (0x12C) becomes 0x41, 0x2C.
                B.append(char(0x40 | (n >> 8)));
                B.append(char(n & 0xFF));
            }
        } else {
            B.append('\0');
            if (n < 64) {
                B.append(char(0x80 | n));
            } else {
                B.append(char(0xC0 | (n >> 8)));
                B.append(char(n & 0xFF));
            }
            B.append(char(Index));
        }
        Length -= n;
    }
}

// The picture's colors reduced to at most 255 (index 0 stays transparent):
// fewer bits per channel until they fit.
struct Palette {
    std::vector<quint32> Colors; // entry i + 1
    std::vector<quint8> Indexes;  // per pixel
};

Palette Reduce(const std::vector<quint32>& Rgba)
{
    // The first round keeps the colors exact and each later one drops one more low bit per
    // channel, alpha included. The last round leaves one bit in each of four channels, at most 16
    // colors, so it fits.
    for (int drop = 0; drop <= 7; ++drop) {
        const quint32 keep = (0xFFu << drop) & 0xFFu;
        const quint32 mask = (keep << 24) | (keep << 16) | (keep << 8) | keep;
        QHash<quint32, quint8> index;
        Palette p;
        p.Indexes.reserve(Rgba.size());
        bool fits = true;
        for (quint32 c : Rgba) {
            // Fully transparent pixels share index 0 whatever their color channels hold, and use
            // up no palette entry.
            if ((c & 0xFF) == 0) {
                p.Indexes.push_back(0);
                continue;
            }
            // The middle of the reduced step, so a reduced white stays white.
            const quint32 half = drop == 0 ? 0 : (1u << (drop - 1)) * 0x01010101u;
            // With drop 3 the mask is 0xF8F8F8F8 and half 0x04040404, so a channel of 0xFF becomes
            // 0xFC.
            const quint32 key = (c & mask) | half;
            auto it = index.find(key);
            if (it == index.end()) {
                if (p.Colors.size() >= 255) {
                    fits = false;
                    break;
                }
                p.Colors.push_back(key);
                // The size is taken after the push, so the first color gets index 1 and the 255th
                // gets 255, which still fits the byte.
                it = index.insert(key, quint8(p.Colors.size()));
            }
            p.Indexes.push_back(*it);
        }
        if (fits)
            return p;
    }
    return {};
}

} // namespace

// Example: the indexes 5, 5, 5, 0 give the bytes 00 83 05, 00 01 and the closing 00 00.
QByteArray PgsRunLengthRow(const quint8* Indexes, int Count)
{
    QByteArray b;
    int i = 0;
    while (i < Count) {
        int j = i + 1;
        while (j < Count && Indexes[j] == Indexes[i])
            ++j;
        PutRun(b, Indexes[i], j - i);
        i = j;
    }
    b.append('\0');
    b.append('\0');
    return b;
}

std::uint32_t PgsPaletteEntry(quint32 Rgba, int ScreenHeight)
{
    const double r = double(Rgba >> 24) / 255.0;
    const double g = double((Rgba >> 16) & 0xFF) / 255.0;
    const double b = double((Rgba >> 8) & 0xFF) / 255.0;
    const bool hd = ScreenHeight > 576;
    const double kr = hd ? 0.2126 : 0.299;
    const double kb = hd ? 0.0722 : 0.114;
    const double y = kr * r + (1 - kr - kb) * g + kb * b;
    const double cb = (b - y) / (2 * (1 - kb));
    const double cr = (r - y) / (2 * (1 - kr));
    auto byte = [](double v) { return quint32(std::clamp(std::lround(v), 0L, 255L)); };
    // Luma runs from 16 to 235 and chroma from 16 to 240 around 128. Cr comes before Cb, as in the
    // palette segment: opaque white gives 0xEB8080FF.
    return (byte(16 + 219 * y) << 24) | (byte(128 + 224 * cr) << 16) | (byte(128 + 224 * cb) << 8) | (Rgba & 0xFF);
}

PgsWriter::PgsWriter(int Width, int Height, quint8 FrameRate)
    : width_(Width)
    , height_(Height)
    , frameRate_(FrameRate)
{
}

// The header takes 13 bytes, the count ReadPgsSegments relies on. The size field holds 16 bits, so
// a payload must not exceed kMaxPayload; Show splits the object for that reason.
void PgsWriter::segment(quint8 Type, quint32 Stamp, const QByteArray& Payload)
{
    data_.append("PG", 2);
    // Decoding takes no time here: decode stamp = presentation stamp.
    Put32(data_, Stamp);
    Put32(data_, Stamp);
    data_.append(char(Type));
    Put16(data_, int(Payload.size()));
    data_.append(Payload);
}

void PgsWriter::composition(quint32 Stamp, bool Start, int Objects, int X, int Y)
{
    QByteArray p;
    Put16(p, width_);
    Put16(p, height_);
    p.append(char(frameRate_));
    Put16(p, compositionNumber_++);
    // An epoch start lets a decoder drop earlier palettes and objects, so Show sends both anew
    // with each picture.
    p.append(char(Start ? 0x80 : 0x00)); // epoch start, or a normal case
    p.append('\0');                      // no palette-only update
    p.append('\0');                      // palette 0
    p.append(char(Objects));
    if (Objects > 0) {
        Put16(p, 0); // object 0
        p.append('\0'); // in window 0
        p.append('\0'); // not cropped
        Put16(p, X);
        Put16(p, Y);
    }
    segment(PgsComposition, Stamp, p);
}

void PgsWriter::window(quint32 Stamp)
{
    QByteArray p;
    // One window with id 0, the one the composition's object refers to.
    p.append('\1');
    p.append('\0');
    Put16(p, windowX_);
    Put16(p, windowY_);
    Put16(p, windowWidth_);
    Put16(p, windowHeight_);
    segment(PgsWindow, Stamp, p);
}

void PgsWriter::Show(qint64 Ms, const PgsPicture& Picture)
{
    // Grown to the smallest object size and kept on the screen.
    const int w = std::min(std::max(Picture.Width, kMinObjectSide), width_);
    const int h = std::min(std::max(Picture.Height, kMinObjectSide), height_);
    // The width was limited to the screen's, so the upper bound is not negative. On a 1920-pixel
    // screen a 20-pixel picture at 1915 moves to 1900.
    const int x = std::clamp(Picture.X, 0, width_ - w);
    const int y = std::clamp(Picture.Y, 0, height_ - h);
    // Pixels gained by growing stay 0 and thus transparent; a picture larger than the screen loses
    // its right and lower parts. Picture.Rgba must hold Width x Height pixels.
    std::vector<quint32> pixels(size_t(w) * size_t(h), 0);
    for (int row = 0; row < std::min(h, Picture.Height); ++row)
        for (int col = 0; col < std::min(w, Picture.Width); ++col)
            pixels[size_t(row) * w + col] = Picture.Rgba[size_t(row) * Picture.Width + col];
    const Palette palette = Reduce(pixels);

    const quint32 at = Stamp(Ms);
    // The window is exactly the object's rectangle, and it is remembered because Clear sends it
    // again.
    windowX_ = x;
    windowY_ = y;
    windowWidth_ = w;
    windowHeight_ = h;
    composition(at, true, 1, x, y);
    window(at);

    QByteArray pds;
    pds.append('\0'); // palette 0
    pds.append('\0'); // version 0
    pds.append('\0'); // entry 0: transparent
    pds.append(char(16));
    pds.append(char(128));
    pds.append(char(128));
    pds.append('\0');
    for (size_t i = 0; i < palette.Colors.size(); ++i) {
        const std::uint32_t e = PgsPaletteEntry(palette.Colors[i], height_);
        pds.append(char(i + 1));
        pds.append(char(e >> 24));
        pds.append(char((e >> 16) & 0xFF));
        pds.append(char((e >> 8) & 0xFF));
        pds.append(char(e & 0xFF));
    }
    segment(PgsPalette, at, pds);

    QByteArray coded;
    for (int row = 0; row < h; ++row)
        coded += PgsRunLengthRow(palette.Indexes.data() + size_t(row) * w, w);
    // The first fragment carries the object's size; the data length counts
    // the width and height too.
    int done = 0;
    bool first = true;
    while (first || done < coded.size()) {
        QByteArray ods;
        Put16(ods, 0); // object 0
        ods.append('\0'); // version 0
        // 11 bytes are id (2), version, flags, data length (3), width and height (2 each); later
        // fragments have only the first 4. For 70000 coded bytes the fragments take 65524 and
        // 4476.
        const int head = first ? 11 : 4;
        const int take = std::min(int(coded.size()) - done, kMaxPayload - head);
        const bool last = done + take >= coded.size();
        // 0x80 marks the first fragment and 0x40 the last; an object in one piece carries both.
        ods.append(char((first ? 0x80 : 0) | (last ? 0x40 : 0)));
        if (first) {
            Put24(ods, int(coded.size()) + 4);
            Put16(ods, w);
            Put16(ods, h);
        }
        ods.append(coded.mid(done, take));
        segment(PgsObject, at, ods);
        done += take;
        first = false;
    }
    segment(PgsEnd, at, QByteArray());
    showing_ = true;
}

void PgsWriter::Clear(qint64 Ms)
{
    if (!showing_)
        return;
    const quint32 at = Stamp(Ms);
    // A composition without objects empties the screen, so neither palette nor object follows.
    composition(at, false, 0, 0, 0);
    window(at);
    segment(PgsEnd, at, QByteArray());
    showing_ = false;
}

// Segments read before the damage are still returned, with Ok false. Empty data is a valid stream
// without segments.
QList<PgsSegment> ReadPgsSegments(const QByteArray& Data, bool* Ok)
{
    QList<PgsSegment> r;
    qsizetype at = 0;
    bool ok = true;
    while (at < Data.size()) {
        if (Data.size() - at < 13 || Data[at] != 'P' || Data[at + 1] != 'G') {
            ok = false;
            break;
        }
        const char* p = Data.constData() + at;
        PgsSegment s;
        s.Pts = Get32(p + 2);
        s.Dts = Get32(p + 6);
        s.Type = quint8(p[10]);
        const int size = (quint8(p[11]) << 8) | quint8(p[12]);
        if (Data.size() - at - 13 < size) {
            ok = false;
            break;
        }
        s.Payload = Data.mid(at + 13, size);
        r.append(s);
        at += 13 + size;
    }
    if (Ok)
        *Ok = ok;
    return r;
}

// Coded must be the object's data joined from all fragments, without their head bytes. Reading
// stops after Height rows, and bytes left over are ignored.
std::vector<quint8> DecodePgsRows(const QByteArray& Coded, int Width, int Height)
{
    std::vector<quint8> out;
    out.reserve(size_t(Width) * Height);
    qsizetype i = 0;
    int rows = 0, col = 0;
    auto byte = [&](quint8& B) {
        if (i >= Coded.size())
            return false;
        B = quint8(Coded[i++]);
        return true;
    };
    while (rows < Height) {
        quint8 b = 0;
        if (!byte(b))
            return {};
        int length = 1;
        quint8 color = b;
        if (b == 0) {
            quint8 flags = 0;
            if (!byte(flags))
                return {};
            if (flags == 0) {
                // A row has to be exactly Width pixels long when its end code comes; a short one
                // fails the whole picture.
                if (col != Width)
                    return {};
                ++rows;
                col = 0;
                continue;
            }
            length = flags & 0x3F;
            if (flags & 0x40) {
                quint8 low = 0;
                if (!byte(low))
                    return {};
                // The low six flag bits are the upper part of a long length: 0x41, 0x2C gives 1 *
                // 256 + 44 = 300.
                length = (length << 8) | low;
            }
            color = 0;
            // The color byte exists only with flag 0x80; without it the run is of index 0.
            if (flags & 0x80 && !byte(color))
                return {};
        }
        if (col + length > Width)
            return {};
        out.insert(out.end(), size_t(length), color);
        col += length;
    }
    return out;
}
