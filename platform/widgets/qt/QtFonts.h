#pragma once

#include <QFont>
#include <string>

#include "platform/widgets/TCanvas.h"
#include "platform/widgets/TFont.h"

namespace platform::qt {

// The face with the closest fallbacks where it is missing.
QFont toQFont(const TFont& font);

class QtTextMetrics final : public TextMetrics {
public:
    int textWidth(const TFont& font, const std::string& text) const override;
    int textHeight(const TFont& font) const override;
    std::string elide(const TFont& font, const std::string& text, int width,
                      TextElide where) const override;
};

}  // namespace platform::qt
