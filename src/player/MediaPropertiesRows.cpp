/*
 * Turns a filled TMediaProperties record into display text, reading nothing but the record itself.
 * One function builds the caption and value rows, passing numbers through small formatters that
 * turn an absent value into an empty text; the other flattens the three stream lists into single
 * lines. The two share no state and can be called in either order.
 */
#include "player/MediaPropertiesRows.h"

#include "core/FileRoutines.h"
#include "core/TextItems.h"

namespace {

QString mediaTypeText(int Type)
{
    switch (Type) {
    case 1:
        return QStringLiteral("图片");
    case 2:
        return QStringLiteral("视频");
    case 3:
        return QStringLiteral("音频");
    // Takes 0 and every value outside 1 to 3, so a new media type shows as unrecognised until it
    // has its own case.
    default:
        return QStringLiteral("无法识别");
    }
}

QString bitRateText(int BitsPerSecond)
{
    // Dividing by 1000.0 keeps the fraction: 128500 becomes 128.5, where an integer divisor would
    // give 128.
    return BitsPerSecond > 0 ? FloatToStrTrim(BitsPerSecond / 1000.0, 1) + QStringLiteral(" kb/s") : QString();
}

QString sizeText(qint64 Bytes)
{
    if (Bytes <= 0)
        return QString();
    const QString bytes = QString::number(Bytes) + QStringLiteral(" 字节");
    // Without a short form the byte count stands alone, with no brackets.
    const QString short_ = FormatFileSize(Bytes, 1);
    return short_.isEmpty() ? bytes : short_ + QStringLiteral(" (") + bytes + u')';
}

// Zero is shown as "0" here, unlike a zero size or rate.
QString countText(int Count)
{
    return QString::number(Count);
}

} // namespace

QList<PropertyRow> MediaPropertiesRows(const TMediaProperties& M)
{
    // Both sides are needed, so a width of 1920 with height 0 gives an empty text, not "1920 x 0".
    const bool picture = M.PlayResX > 0 && M.PlayResY > 0;
    return {
        {QStringLiteral("文件名"), M.FileName},
        {QStringLiteral("文件路径"), M.FullFileName},
        {QStringLiteral("媒体类型"), mediaTypeText(M.MediaType)},
        {QStringLiteral("时长"), M.StopTimeStr},
        {QStringLiteral("文件大小"), sizeText(M.FileSize)},
        {QStringLiteral("分辨率"),
         picture ? QString::number(M.PlayResX) + QStringLiteral(" x ") + QString::number(M.PlayResY) : QString()},
        {QStringLiteral("帧率"), M.Fps > 0 ? FloatToStrTrim(M.Fps, 3) + QStringLiteral(" fps") : QString()},
        {QStringLiteral("视频格式"), M.Format},
        {QStringLiteral("码率模式"), M.BitRateMode},
        {QStringLiteral("码率"), bitRateText(M.BitRate)},
        {QStringLiteral("标称码率"), bitRateText(M.NominalBitRate)},
        {QStringLiteral("最小码率"), bitRateText(M.MinimumBitRate)},
        {QStringLiteral("最大码率"), bitRateText(M.MaximumBitRate)},
        {QStringLiteral("视频流"), countText(M.VideoCount)},
        {QStringLiteral("音频流"), countText(M.AudioCount)},
        {QStringLiteral("字幕流"), countText(M.TextCount)},
        {QStringLiteral("图片"), countText(M.ImageCount)},
        {QStringLiteral("其它流"), countText(M.OtherCount)},
        {QStringLiteral("菜单"), countText(M.MenuCount)},
    };
}

QStringList MediaStreamLines(const TMediaProperties& M)
{
    QStringList lines;
    // Each stream line ends in CR LF, so the split leaves an empty last part, which SkipEmptyParts
    // drops.
    for (const QString* list : {&M.VideoList, &M.AudioList, &M.TextList})
        for (const QString& line : list->split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << line;
    return lines;
}
