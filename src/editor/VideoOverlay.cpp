/*
 * Turns mouse input over the film into player commands or a picked script point, and gives the
 * visible feedback as ASS events. A left press runs from MouseDown through repeated MoveTimerTimer
 * ticks; MouseUp only marks the release, and the next tick ends the press and emits PointPicked.
 * The ticks write the point into the TVideoPick reached through PlayerControl and keep the
 * crosshair and hint here for OsdPicture. Both mappings depend on VideoRect and MyScriptHead, so
 * MouseDown refreshes these before it converts a point. PictureChanged goes out whenever the drawn
 * state changes.
 */
#include "editor/VideoOverlay.h"

#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"

#include <QDeadlineTimer>

#include <cmath>

namespace {

// Colors of the drawing as ASS colors (&HBBGGRR&): the frame one step
// below white, the crosshair and the point marker red, the hint black on a
// pale yellow panel.
const QString kFrameColor = QStringLiteral("&HFFFFFE&");
const QString kLineColor = QStringLiteral("&H0000FF&");
const QString kOriginColor = QStringLiteral("&H0000FF&");
const QString kHintBack = QStringLiteral("&HE1FFFF&");
const QString kHintText = QStringLiteral("&H000000&");

// One filled rectangle as an ASS drawing event.
QString Box(const QRect& R, const QString& Color, int Border = 0, const QString& BorderColor = QString())
{
    // An empty rectangle gives an empty string, which OsdPicture filters out before joining the
    // events.
    if (R.width() <= 0 || R.height() <= 0)
        return QString();
    // QRect::right() is left + width - 1, so the outer edges are computed here: QRect(10, 20, 30,
    // 5) is drawn from (10, 20) to (40, 25).
    const int l = R.left(), t = R.top(), r = R.left() + R.width(), b = R.top() + R.height();
    QString tags = QStringLiteral("{\\an7\\pos(0,0)\\bord%1\\shad0\\blur0\\1c%2\\1a&H00&").arg(Border).arg(Color);
    if (Border > 0)
        tags += QStringLiteral("\\3c") + BorderColor + QStringLiteral("\\3a&H00&");
    tags += QStringLiteral("\\p1}");
    return tags + QStringLiteral("m %1 %2 l %3 %2 l %3 %4 l %1 %4{\\p0}").arg(l).arg(t).arg(r).arg(b);
}

} // namespace

VideoOverlay::VideoOverlay(Editor& Ed) : ed_(Ed)
{
    setObjectName(QStringLiteral("VideoOverlay"));
    // A monotonic clock, so that a change of the system time cannot shorten or stretch the
    // long-press threshold.
    Clock = [] { return QDeadlineTimer::current().deadline(); };
}

PlayerControl& VideoOverlay::pc() const
{
    return PlayerControlOf(ed_);
}

TVideoPick& VideoOverlay::pick() const
{
    return pc().Pick;
}

// Shapes are compared by cross-multiplying in 64 bits, without fractions. A 1000 x 500 client with
// a 640 x 480 film gives 320000 < 480000, so the picture is 640 * 500 / 480 = 666 wide and starts
// at (1000 - 666) / 2 = 167. Equal shapes take neither branch and fill the client.
QRect VideoOverlay::VideoRectFor(QSize Client, SubtitleKind SubType, int FilmW, int FilmH)
{
    QRect r(0, 0, Client.width(), Client.height());
    if (!IsScriptKind(SubType) || FilmW <= 0 || FilmH <= 0)
        return r;
    const qint64 ow = Client.width(), oh = Client.height(), vw = FilmW, vh = FilmH;
    if (oh * vw < vh * ow) {
        // Wider than the film: full height, bars left and right.
        const int w = int(vw * oh / vh);
        r = QRect(int((ow - w) / 2), 0, w, int(oh));
    } else if (ow * vh < vw * oh) {
        // Taller: full width, bars above and below.
        const int h = int(vh * ow / vw);
        r = QRect(0, int((oh - h) / 2), int(ow), h);
    }
    return r;
}

// The + 1 lets the last pixel column reach W: with R.Left 167, width 666 and W 640, x = 832 gives
// 666 * 640 / 666 = 640, and x = 500 gives 320. Nothing is clamped, so points outside the picture
// give values outside the script.
QPoint VideoOverlay::ClientToPlayRes(QPoint P, QRect R, int W, int H)
{
    const qint64 rw = R.width() == 0 ? 1 : R.width();
    const qint64 rh = R.height() == 0 ? 1 : R.height();
    return QPoint(int((qint64(P.x()) - R.left() + 1) * W / rw), int((qint64(P.y()) - R.top() + 1) * H / rh));
}

// Integer division truncates, so a round trip may be off by a pixel; 320 over the same rectangle
// gives 320 * 666 / 640 + 167 = 500.
QPoint VideoOverlay::PlayResToClient(QPoint P, QRect R, int W, int H)
{
    const qint64 w = W == 0 ? 1 : W;
    const qint64 h = H == 0 ? 1 : H;
    return QPoint(int(qint64(P.x()) * R.width() / w + R.left()), int(qint64(P.y()) * R.height() / h + R.top()));
}

QRect VideoOverlay::GetVideoRect()
{
    SubType = ed_.Doc.SubTitleFileProperties.Subtitles;
    const QSize film = FilmShape.isEmpty() ? QSize(ed_.PlayMedia.PlayResX, ed_.PlayMedia.PlayResY) : FilmShape;
    return VideoRectFor(ClientSize, SubType, film.width(), film.height());
}

QPoint VideoOverlay::ClientToPlayRes(QPoint P) const
{
    return ClientToPlayRes(P, VideoRect, MyScriptHead.PlayResX, MyScriptHead.PlayResY);
}

QPoint VideoOverlay::PlayResToClient(QPoint P) const
{
    return PlayResToClient(P, VideoRect, MyScriptHead.PlayResX, MyScriptHead.PlayResY);
}

void VideoOverlay::FormActivate()
{
    MyScriptHead = GetScriptStyleRecord(ed_.Doc.ScriptHeadList(), 0, ed_.Doc.SubTitleFileProperties.Subtitles,
                                        ed_.Batch());
}

VideoOverlay::PressResult VideoOverlay::MouseDown(Qt::MouseButton Button, QPoint P, bool Double)
{
    if (Button == Qt::RightButton)
        return PressResult::PopupMenu;
    if (Button == Qt::MiddleButton) {
        ed_.Actions.Execute(ActionId::Action_NextAudio);
        return PressResult::None;
    }
    if (Button != Qt::LeftButton)
        return PressResult::None;
    // The script size must be current before ClientToPlayRes below uses it.
    FormActivate();
    TVideoPick& p = pick();
    // The press starts from the last accepted point. SetCursor asks the first long-press tick to
    // bring the mouse cursor back there, except in LineScaleMoveMode, where the point starts under
    // the cursor.
    p.VideoCoor.X = p.ModifyCoor.X;
    p.VideoCoor.Y = p.ModifyCoor.Y;
    p.VideoCoor.Enabled = false;
    p.VideoCoor.SetCursor = !p.LineScaleMoveMode;
    // Taken before Action_Pause toggles playback: it records that the film was paused when the
    // button went down, which the long press needs later.
    Pause = pc().Runs() && pc().Position.Paused();
    ed_.Actions.Execute(ActionId::Action_Pause);
    timer_ = true;
    leftDown_ = true;
    DownTime = Clock();
    VideoRect = GetVideoRect();
    p.MouseDownPoint = ClientToPlayRes(P);
    // (0, 0) marks that no long-press tick has run yet; MouseUp relies on it to tell a click from
    // a pick.
    MovePos = QPoint(0, 0);
    p.PosChangedByUser = false;
    if (Double)
        return PressResult::VideoWindow;
    if (ed_.DoNotClose != 0 && p.LineScaleMoveMode)
        return PressResult::MoveCursorShape;
    return PressResult::None;
}

void VideoOverlay::MouseUp(Qt::MouseButton Button, QPoint P)
{
    if (Button != Qt::LeftButton)
        return;
    leftDown_ = false;
    TVideoPick& p = pick();
    p.MouseUpPoint = ClientToPlayRes(P);
    // After a short click MovePos is still (0, 0), so only a long press that ends on another
    // script point than it began on counts as a move.
    if (MovePos != QPoint(0, 0) && MovePos != p.MouseUpPoint) {
        p.PosChangedByUser = true;
        // A tool window moves something of the document with the point.
        if (ed_.DoNotClose != 0)
            ed_.Doc.SourceSaved = false;
    }
}

VideoOverlay::Tick VideoOverlay::MoveTimerTimer(QPoint Cursor)
{
    Tick t;
    if (!timer_) {
        t.Stopped = true;
        return t;
    }
    TVideoPick& p = pick();
    if (!leftDown_) {
        // The drawing is cleared and the point stored before the signal, so a slot sees the
        // finished state. A short click comes through here too and hands on the X and Y it was
        // seeded with.
        HintVisible = false;
        SetAlpha();
        timer_ = false;
        p.VideoCoor.Enabled = true;
        p.ModifyCoor = p.VideoCoor;
        t.Stopped = true;
        Q_EMIT PointPicked();
        return t;
    }
    // A click, not a pick, so far.
    if (Clock() - DownTime < DoubleClickTime)
        return t;
    SetColorKey();
    PlayerControl& c = pc();
    // The film was paused before the press, so the press itself set it playing. Once per press it
    // is sent to the start of the current subtitle, then paused again below.
    if (Pause) {
        Pause = false;
        const int current = ed_.Doc.Selection.ItemIndex();
        if (current >= 0 && current < ed_.Doc.Count())
            c.MPCGoToTime(GetStartTime(ed_.Doc.TimeList()[current]), 50);
    }
    // The command is sent on each tick past the threshold, but the state change is reported only
    // while the position does not yet count as paused.
    if (c.Runs() && c.Player()->SendCommand(PauseID) && !c.Position.Paused())
        c.CommandChangedState(kPlayStatePaused, c.Position.PositionMs());

    QPoint point = Cursor;
    // The cursor has not moved yet in this tick, so the stored point replaces Cursor; later ticks
    // follow the mouse. A stored point with X or Y at 0 or below is not restored.
    if (p.VideoCoor.SetCursor && p.VideoCoor.X > 0 && p.VideoCoor.Y > 0) {
        point = PlayResToClient(QPoint(qRound(p.VideoCoor.X), qRound(p.VideoCoor.Y)));
        t.MoveCursor = true;
        t.CursorAt = point;
    }
    p.VideoCoor.SetCursor = false;
    FCrossPos = point;
    placeHint(point);

    const QPoint res = ClientToPlayRes(point);
    if (MovePos == QPoint(0, 0))
        MovePos = res;
    const int w = MyScriptHead.PlayResX, h = MyScriptHead.PlayResY;
    p.VideoCoor.X = float(res.x());
    p.VideoCoor.Y = float(res.y());
    p.VideoCoor.MarginR = float(w - res.x());
    p.VideoCoor.MarginB = float(h - res.y());
    p.VideoCoor.Enabled = false;
    HintText = CoordinateHintText(res, w, h);
    HintRect.setWidth(textWidth(HintText));
    HintVisible = true;
    Q_EMIT PictureChanged();
    return t;
}

int VideoOverlay::textWidth(const QString& Text) const
{
    // Without a measuring function a character counts as half the hint height: 10 characters at
    // height 18 give 90 pixels.
    return TextWidth ? TextWidth(Text) : int(Text.size()) * HintHeight / 2;
}

void VideoOverlay::placeHint(QPoint P)
{
    // The first placement has no size yet, so it is measured from the current text.
    if (HintRect.isEmpty())
        HintRect = QRect(0, 0, textWidth(HintText), HintHeight);
    HintRect.setHeight(HintHeight);
    const int ow = ClientSize.width(), oh = ClientSize.height();
    const int pw = HintRect.width(), ph = HintRect.height();
    const int g = oh / 160;
    // The hint goes over to the other side of the point only once it has
    // left the overlay.
    if (SignX && HintRect.left() > ow - pw)
        SignX = false;
    if (!SignX && HintRect.left() < 0)
        SignX = true;
    // The tests look at where the previous call left the panel, so a switch comes one tick late
    // and does not flicker at the edge. With a 640 wide overlay, a 90 wide panel and a gap of 3, x
    // = 548 puts it at 551, beyond 550; the next tick moves it to 548 - 90 - 3 = 455.
    const int left = SignX ? P.x() + g : P.x() - pw - g;
    if (SignY && HintRect.top() < 0)
        SignY = false;
    if (!SignY && HintRect.top() > oh - ph)
        SignY = true;
    const int top = SignY ? P.y() - ph - g : P.y() + g;
    HintRect.moveTo(left, top);
}

void VideoOverlay::Wheel(bool Up)
{
    PlayerControl& c = pc();
    if (!c.Runs())
        return;
    // Turning the wheel also resumes a paused film, whatever MouseWheeCtrl selects.
    if (c.Player()->SendCommand(PlayID) && c.Position.Paused())
        c.CommandChangedState(kPlayStatePlaying, c.Position.PositionMs());
    // The row is MouseWheeCtrl, the column 0 for up and 1 for down; a value outside 0 to 4 sends
    // no adjustment.
    static const quint32 ids[5][2] = {{VolumeUpID, VolumeDownID},
                                      {BrightnessUpID, BrightnessDownID},
                                      {ContrastUpID, ContrastDownID},
                                      {HueUpID, HueDownID},
                                      {SaturationUpID, SaturationDownID}};
    if (c.MouseWheeCtrl >= 0 && c.MouseWheeCtrl < 5)
        c.Player()->SendCommand(ids[c.MouseWheeCtrl][Up ? 0 : 1]);
}

void VideoOverlay::XButtonDown(int Which)
{
    if (Which == 1)
        ed_.Actions.Execute(ActionId::Action_SkipNext);
    else if (Which == 2)
        ed_.Actions.Execute(ActionId::Action_SkipLast);
}

void VideoOverlay::SetAlpha()
{
    // Compared before the reset, so repeated calls cause no redraw. DropHintVisible stays as it
    // is; OsdPicture hides the time hint because the color key is off.
    const bool changed = colorKey_ || FCrossPos != QPoint(-1, -1);
    colorKey_ = false;
    FCrossPos = QPoint(-1, -1);
    if (changed)
        Q_EMIT PictureChanged();
}

void VideoOverlay::SetColorKey()
{
    if (colorKey_)
        return;
    colorKey_ = true;
    Q_EMIT PictureChanged();
}

void VideoOverlay::ShowDropHint(const QString& Text, QPoint TopLeft)
{
    DropHintText = Text;
    // The width includes a space on each side, while HintPanel draws the trimmed text centred,
    // which leaves a margin.
    DropHintRect = QRect(TopLeft, QSize(textWidth(u' ' + Text + u' '), HintHeight));
    DropHintVisible = true;
    Q_EMIT PictureChanged();
}

void VideoOverlay::HideDropHint()
{
    if (!DropHintVisible)
        return;
    DropHintVisible = false;
    Q_EMIT PictureChanged();
}

namespace {

// A hint panel: text centred on a pale panel with a thin dark border.
QStringList HintPanel(const QRect& R, const QString& Text)
{
    const QPoint mid = R.center();
    return {Box(R, kHintBack, 1, kHintText),
            QStringLiteral("{\\an5\\pos(%1,%2)\\bord0\\shad0\\blur0\\fs%3\\1c%4\\1a&H00&}")
                    .arg(mid.x())
                    .arg(mid.y() + 1)
                    .arg(qMax(R.height() * 4 / 5, 1))
                    .arg(kHintText) +
                Text.trimmed()};
}

} // namespace

QString VideoOverlay::OsdPicture() const
{
    if (!colorKey_)
        return QString();
    QStringList lines;
    if (DropHintVisible)
        lines += HintPanel(DropHintRect, DropHintText);
    // Without a left press, as in a track-bar drag, the time hint is all there is to draw.
    if (!timer_)
        return lines.join(u'\n');
    const QRect& r = VideoRect;
    const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
    // The frame: one pixel along each edge of the picture.
    lines << Box(QRect(l, t, w, 1), kFrameColor) << Box(QRect(l, t + h - 1, w, 1), kFrameColor)
          << Box(QRect(l, t, 1, h), kFrameColor) << Box(QRect(l + w - 1, t, 1, h), kFrameColor);
    const TVideoPick& p = pick();
    const QPoint c = FCrossPos;
    // The crosshair is left out while the point lies outside the picture; LineX pins its
    // horizontal line to the middle height, LineY its vertical line to the middle width.
    if (c.x() >= l && c.x() <= l + w && c.y() >= t && c.y() <= t + h) {
        const int y = p.ModifyCoor.LineX ? t + h / 2 : c.y();
        const int x = p.ModifyCoor.LineY ? l + w / 2 : c.x();
        lines << Box(QRect(l, y, w, 1), kLineColor) << Box(QRect(x, t, 1, h), kLineColor);
    }
    if (!p.LineScaleMoveMode && ed_.DoNotClose != 0 && c != QPoint(-1, -1)) {
        // The marker scales with the picture: 480 high gives 6 pixels. Below 80 it is 0 and Box
        // returns nothing.
        const int s = h / 80;
        lines << Box(QRect(c.x() - s / 2, c.y() - s / 2, s, s), kOriginColor);
    }
    if (HintVisible)
        lines += HintPanel(HintRect, HintText);
    lines.removeAll(QString());
    return lines.join(u'\n');
}

// A margin shows from the exact middle on. For (200, 100) in 384 x 288 the right margin is 184 and
// 368 <= 384, so it is added; the bottom margin is 188 and 376 > 288, so it is not.
QString CoordinateHintText(QPoint P, int W, int H)
{
    const int marginR = W - P.x(), marginB = H - P.y();
    QString m;
    if (2 * marginR <= W)
        m += QStringLiteral("; 右边距") + QString::number(marginR);
    if (2 * marginB <= H)
        m += QStringLiteral("; 底边距") + QString::number(marginB);
    return u' ' + QString::number(P.x()) + QStringLiteral(", ") + QString::number(P.y()) +
           (m.isEmpty() ? m : InterfaceText(m)) + u' ';
}

#include "moc_VideoOverlay.cpp"
