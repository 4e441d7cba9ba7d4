// Text measuring with the screen's font metrics.
#include "ui/common/TextMetricsUi.h"

#include "script/TextMetrics.h"
#include "ui/common/WindowRoutinesUi.h"

#include <QFont>
#include <QFontMetrics>

namespace {

class ScreenTextMetrics final : public TextMetrics {
public:
    // Measures at the screen's resolution and scales to 96 pixels per inch: an advance of 150
    // pixels at 144 per inch gives 100. Sizes below 1 count as 1, since QFont refuses them.
    int TextWidth96(const QString& Text, const QString& FontName, int Size, bool Bold) const override
    {
        QFont font(FontName);
        font.setPointSize(qMax(1, Size));
        font.setBold(Bold);
        return ScaledTextWidth(QFontMetrics(font), Text, 96);
    }

    // Size is in pixels here, not points, so no scaling follows.
    int TextHeight(const QString& Text, const QString& FontName, int Size) const override
    {
        if (Size <= 0)
            return 0;
        QFont font(FontName);
        font.setPixelSize(Size);
        return Text.isEmpty() ? 0 : QFontMetrics(font).height();
    }
};

} // namespace

void InstallTextMetricsUi()
{
    SetTextMetrics(std::make_shared<ScreenTextMetrics>());
}
