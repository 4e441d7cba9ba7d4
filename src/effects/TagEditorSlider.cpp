/*
 * Supplies the slider that adjusts a numeric control and translates between the control's text and
 * whole slider positions. TagEditorSliderFor looks the control up in a fixed table and resolves
 * ranges that depend on the script size; the Scale it returns is then needed by the position, text
 * and title functions. A position is the control's value times Scale, which lets an integer slider
 * move in fractions. NearestSelectedIndex stands apart and picks an index from a stored list.
 */
#include "effects/TagEditorSlider.h"

#include "core/TextItems.h"

#include <cmath>

namespace {

// Min and Max are slider positions, not control values: -50 to 50 with Scale 10 covers -5.0 to
// 5.0. A Step of 0 means a hundredth of the range.
struct Row {
    const char* Control;
    const char* Title;
    int Min, Max, Step, Scale;
};

// Ranges that depend on the script size: the ends are multiples of W or H.
enum : int { kW = 1 << 20, kH = 1 << 21, kSpacing = 1 << 22 };

const Row kRows[] = {
    {"SizeComboBox", "字号", 8, 120, 2, 1},
    {"ScaleXEdit", "字体宽度(％)", 10, 200, 2, 1},
    {"ScaleYEdit", "字体高度(％)", 10, 200, 2, 1},
    {"DisEdit", "字符间距", 0, kSpacing, 1, 10},
    {"faxEdit", "字体X轴倾斜", -50, 50, 1, 10},
    {"fayEdit", "字体Y轴倾斜", -50, 50, 1, 10},
    {"AllPelAdvTrackBarDropDown", "字体总透明度", 0, 255, 0, 1},
    {"MainPelAdvTrackBarDropDown", "字体主透明度", 0, 255, 0, 1},
    {"SubPelAdvTrackBarDropDown", "字体次透明度", 0, 255, 0, 1},
    {"SideLineWidthEdit", "边框总体宽度", 0, 100, 1, 2},
    {"xbordEdit", "边框横向宽度", 0, 100, 1, 2},
    {"ybordEdit", "边框纵向宽度", 0, 100, 1, 2},
    {"SidePelAdvTrackBarDropDown", "边框透明度", 0, 255, 0, 1},
    {"ShadowEdit", "阴影总体深度", 0, 100, 1, 2},
    {"xshadEdit", "阴影横向深度", -50, 50, 1, 2},
    {"yshadEdit", "阴影纵向深度", -50, 50, 1, 2},
    {"ShadowPelAdvTrackBarDropDown", "阴影透明度", 0, 255, 0, 1},
    {"BlurAdvTrackBarDropDown", "模糊度", 0, 100, 1, 1},
    {"BlurEdit", "高斯模糊", 0, 1000, 0, 10},
    {"KalaOkAdvTrackBarDropDown", "卡拉OK时长", 0, 1000, 10, 1},
    {"ShowTimeAdvTrackBarDropDown", "淡入时间", 0, 10000, 100, 1},
    {"HideTimeAdvTrackBarDropDown", "淡出时间", 0, 10000, 100, 1},
    {"XEdit", "X 座标", -kW, kW, 1, 1},
    {"YEdit", "Y 座标", -kH, kH, 1, 1},
    {"AngleXEdit", "旋转角度 X", -180, 180, 1, 1},
    {"AngleYEdit", "旋转角度 Y", -180, 180, 1, 1},
    {"AngleZEdit", "旋转角度 Z", -180, 180, 1, 1},
    {"Time1AdvTrackBarDropDown", "风格渐变时值1", 0, 10000, 100, 1},
    {"Time2AdvTrackBarDropDown", "风格渐变时值2", 0, 10000, 100, 1},
    {"AccSpeedEdit", "风格渐变加速度", 0, 1000, 0, 100},
    {"XMoveEdit", "横向移动", -kW, kW, 1, 1},
    {"YMoveEdit", "纵向移动", -kH, kH, 1, 1},
    {"XScaleEdit", "横向缩放(％)", 10, 200, 2, 1},
    {"YScaleEdit", "纵向缩放(％)", 10, 200, 2, 1},
};

// The markers lie far above the largest plain limit in the table, 10000, so they cannot be
// mistaken for one. Splitting off the sign lets -kW become -W. Spacing at width 1920 resolves to
// 2500, which is 250.0 at Scale 10.
int Resolve(int V, int W, int H)
{
    const int sign = V < 0 ? -1 : 1;
    switch (V * sign) {
    case kW:
        return sign * W;
    case kH:
        return sign * H;
    case kSpacing:
        return W * 500 / 384;
    default:
        return V;
    }
}

} // namespace

bool TagEditorSliderFor(const QString& Control, int W, int H, TagEditorSlider& Slider)
{
    for (const Row& r : kRows) {
        if (Control != QLatin1String(r.Control))
            continue;
        Slider.Title = QString::fromUtf8(r.Title);
        Slider.Min = Resolve(r.Min, W, H);
        Slider.Max = Resolve(r.Max, W, H);
        // A range of 0 to 255 without a step gives a page of 2.
        Slider.PageSize = r.Step != 0 ? r.Step : (Slider.Max - Slider.Min) / 100;
        Slider.Scale = r.Scale;
        return true;
    }
    return false;
}

int TagSliderPosition(const QString& Text, int Scale, bool IsEdit)
{
    if (!IsEdit)
        return int(RoundEven(double(StrToIntRoundDef(Text, 0)) * Scale));
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    // Rounding matters because 0.29 * 100 falls just below 29 in binary and a plain cast would
    // give 28.
    return int(RoundEven((ok ? v : 0) * Scale));
}

QString TagSliderText(int Position, int Scale, bool IsEdit)
{
    // No division by Scale is needed here, as the drop-down rows of the table all have Scale 1.
    if (!IsEdit)
        return QString::number(Position);
    return QString::number(double(Position) / Scale, 'g', 15);
}

QString TagSliderTitle(const QString& ParaName, const QString& ControlText, int Position, const TagEditorSlider& Slider)
{
    const int scale = Slider.Scale > 0 ? Slider.Scale : 1;
    const int v = StrToIntRoundDef(ControlText, 0);
    QString warning;
    // The warning judges the control's text, while the number shown comes from Position. The
    // limits are divided back into control units, so 9 typed for a -50 to 50 range at Scale 10 is
    // above 5.
    if (v > Slider.Max / scale)
        warning = QStringLiteral("超出 ");
    if (v < Slider.Min / scale)
        warning = QStringLiteral("低于 ");
    const QString value = scale == 1 ? QString::number(Position) : QString::number(double(Position) / scale, 'f', 2);
    return QStringLiteral("直接调节 ") + ParaName + warning + value;
}

int NearestSelectedIndex(const QList<int>& Stored, int Current)
{
    if (Stored.isEmpty() || Stored.contains(Current))
        return Current;
    // Stays the last item when nothing greater than Current is stored: for 2 and 5 with Current 9
    // the result is 5.
    int above = Stored.last();
    for (int i : Stored)
        if (i > Current) {
            above = i;
            break;
        }
    const int below = Stored.first();
    // A tie goes to below: 4 and 8 with Current 6 give 4.
    return std::abs(above - Current) < std::abs(below - Current) ? above : below;
}
