// Text widths for laying out lines as the screen shows them. The window side
// installs the measuring (font metrics of the screen); tests install fixed
// figures.
#pragma once

#include <QString>

#include <memory>

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width of Text in the font FontName of Size points (bold when Bold),
    // converted to 96 pixels per inch.
    virtual int TextWidth96(const QString& Text, const QString& FontName, int Size, bool Bold) const = 0;
    // Height of the extent of Text in the font FontName of character height
    // Size pixels.
    virtual int TextHeight(const QString& Text, const QString& FontName, int Size) const = 0;
};

// The measuring in use; null until one is installed.
void SetTextMetrics(std::shared_ptr<const TextMetrics> Metrics);
const TextMetrics* InstalledTextMetrics();
