// Loads one of the written pictures as a Windows program does, with LoadImage, and prints what
// Windows made of it: "W H BITS", then each pixel asked for as "0xAARRGGBB".
//   picture-load-check file PATH X Y...     a .bmp file
//   picture-load-check bitmap ID X Y...     a BITMAP resource of this program
//   picture-load-check icon ID SIZE X Y...  an ICON resource of this program at SIZE pixels
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<DWORD> pixels;  // top down
};

// A bitmap LoadImage made as a DIB section: its own bits, as they lie in memory.
bool sectionPixels(HBITMAP bitmap, Picture& picture) {
    DIBSECTION section{};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof section, &section) != sizeof section) {
        return false;
    }
    const BITMAP& bm = section.dsBm;
    picture = {bm.bmWidth, bm.bmHeight, bm.bmBitsPixel, {}};
    const auto* bits = static_cast<const BYTE*>(bm.bmBits);
    for (int y = 0; y < bm.bmHeight; ++y) {
        const int row = section.dsBmih.biHeight > 0 ? bm.bmHeight - 1 - y : y;
        const auto* line = reinterpret_cast<const DWORD*>(bits + row * bm.bmWidthBytes);
        picture.pixels.insert(picture.pixels.end(), line, line + bm.bmWidth);
    }
    return bm.bmBitsPixel == 32;
}

// An icon's colour bitmap, as a program gets its pixels to draw them itself.
bool iconPixels(HICON icon, Picture& picture) {
    ICONINFO parts{};
    BITMAP bm{};
    if (icon == nullptr || !GetIconInfo(icon, &parts) ||
        GetObjectW(parts.hbmColor, sizeof bm, &bm) == 0) {
        return false;
    }
    BITMAPINFO want{};
    want.bmiHeader.biSize = sizeof want.bmiHeader;
    want.bmiHeader.biWidth = bm.bmWidth;
    want.bmiHeader.biHeight = -bm.bmHeight;
    want.bmiHeader.biPlanes = 1;
    want.bmiHeader.biBitCount = 32;
    want.bmiHeader.biCompression = BI_RGB;
    picture = {bm.bmWidth, bm.bmHeight, bm.bmBitsPixel,
               std::vector<DWORD>(static_cast<size_t>(bm.bmWidth) * bm.bmHeight)};
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, parts.hbmColor, 0, bm.bmHeight, picture.pixels.data(), &want,
                               DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
    return rows == bm.bmHeight;
}

int print(bool loaded, const Picture& picture, int argc, wchar_t** argv, int first) {
    if (!loaded) {
        std::printf("not loaded: error %lu\n", GetLastError());
        return 1;
    }
    std::printf("%d %d %d\n", picture.width, picture.height, picture.bits);
    for (int i = first; i + 1 < argc; i += 2) {
        const int x = _wtoi(argv[i]);
        const int y = _wtoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
            std::printf("outside\n");
            return 1;
        }
        std::printf("0x%08lX\n", picture.pixels[static_cast<size_t>(y) * picture.width + x]);
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    Picture picture;
    const HINSTANCE self = GetModuleHandleW(nullptr);
    if (argc >= 3 && std::wcscmp(argv[1], L"file") == 0) {
        const HANDLE image =
            LoadImageW(nullptr, argv[2], IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
        return print(sectionPixels(static_cast<HBITMAP>(image), picture), picture, argc, argv, 3);
    }
    if (argc >= 3 && std::wcscmp(argv[1], L"bitmap") == 0) {
        const HANDLE image = LoadImageW(self, MAKEINTRESOURCEW(_wtoi(argv[2])), IMAGE_BITMAP, 0, 0,
                                        LR_CREATEDIBSECTION);
        return print(sectionPixels(static_cast<HBITMAP>(image), picture), picture, argc, argv, 3);
    }
    if (argc >= 4 && std::wcscmp(argv[1], L"icon") == 0) {
        const int size = _wtoi(argv[3]);
        const HANDLE icon =
            LoadImageW(self, MAKEINTRESOURCEW(_wtoi(argv[2])), IMAGE_ICON, size, size, 0);
        return print(iconPixels(static_cast<HICON>(icon), picture), picture, argc, argv, 4);
    }
    std::fprintf(stderr,
                 "usage: picture-load-check file PATH X Y... | bitmap ID X Y... | "
                 "icon ID SIZE X Y...\n");
    return 2;
}
