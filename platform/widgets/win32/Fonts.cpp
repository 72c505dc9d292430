#include "platform/widgets/win32/Fonts.h"

#include "platform/os/WideText.h"

namespace platform::win32 {

HFONT MakeFont(const TFont& font, const Scale& scale) {
    LOGFONTW face{};
    // A negative height is the character height, as a point size gives it.
    face.lfHeight = -scale.px(font.height);
    face.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    face.lfCharSet = DEFAULT_CHARSET;
    face.lfQuality = DEFAULT_QUALITY;
    const std::wstring name = Widen(font.face);
    name.copy(face.lfFaceName, LF_FACESIZE - 1);
    return ::CreateFontIndirectW(&face);
}

}  // namespace platform::win32
