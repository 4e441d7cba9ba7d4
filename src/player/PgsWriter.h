// Blu-ray PGS subtitle streams ("*.sup"): one display set per picture (the
// composition, the window, the palette, the run-length coded object and the
// end segment) and an empty composition that takes it off again, all stamped
// on the 90 kHz clock. Also the reading of such a stream back into segments.
#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <vector>

// Segment types.
enum PgsSegmentType : quint8 {
    PgsPalette = 0x14,
    PgsObject = 0x15,
    PgsComposition = 0x16,
    PgsWindow = 0x17,
    PgsEnd = 0x80,
};

// One picture on the screen: its place and its pixels, row by row, as
// straight-alpha 0xRRGGBBAA.
struct PgsPicture {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    std::vector<quint32> Rgba;
};

// One row of palette indexes coded as the object segment holds it, closed
// by the end-of-line code.
QByteArray PgsRunLengthRow(const quint8* Indexes, int Count);

// Maps a straight-alpha 0xRRGGBBAA colour to the palette entry's Y, Cr, Cb
// and alpha bytes (BT.709 above 576 lines, else BT.601; studio range).
std::uint32_t PgsPaletteEntry(quint32 Rgba, int ScreenHeight);

class PgsWriter {
public:
    // A stream for a screen of Width x Height; FrameRate the composition's
    // frame-rate byte.
    PgsWriter(int Width, int Height, quint8 FrameRate = 0x10);

    // Shows Picture from Ms on (it replaces what was shown).
    void Show(qint64 Ms, const PgsPicture& Picture);
    // Takes the shown picture off at Ms; nothing when none is shown.
    void Clear(qint64 Ms);
    bool Showing() const { return showing_; }

    const QByteArray& Data() const { return data_; }

private:
    void segment(quint8 Type, quint32 Stamp, const QByteArray& Payload);
    void composition(quint32 Stamp, bool Start, int Objects, int X, int Y);
    void window(quint32 Stamp);

    int width_;
    int height_;
    quint8 frameRate_;
    quint16 compositionNumber_ = 0;
    bool showing_ = false;
    int windowX_ = 0, windowY_ = 0, windowWidth_ = 0, windowHeight_ = 0;
    QByteArray data_;
};

// A segment read back from a stream.
struct PgsSegment {
    quint32 Pts = 0;
    quint32 Dts = 0;
    quint8 Type = 0;
    QByteArray Payload;
};
// The segments of Data in order; false in Ok (when given) at a damaged
// header or a segment cut short.
QList<PgsSegment> ReadPgsSegments(const QByteArray& Data, bool* Ok = nullptr);

// The picture a show display set's object segments carry, decoded back to
// palette indexes row by row (for checks); empty when they do not decode.
std::vector<quint8> DecodePgsRows(const QByteArray& Coded, int Width, int Height);
