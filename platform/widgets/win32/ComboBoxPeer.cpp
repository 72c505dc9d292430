#include "platform/widgets/win32/ComboBoxPeer.h"

#include "platform/os/WideText.h"
#include "platform/widgets/win32/NativeColors.h"

namespace platform::win32 {

namespace {

// The dropped list's room below the edit field, in window pixels: eight entries.
constexpr int listHeight = 8 * 13 + 2;

}  // namespace

ComboBoxPeer::ComboBoxPeer(TComboBox& comboBox, HWND form, const Scale& scale)
    : NativePeer(
          comboBox,
          CreateChildWindow(L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                            0, form),
          scale),
      comboBox_(comboBox) {
    subclass();
    showAll();
}

ComboBoxPeer::~ComboBoxPeer() {
    if (background_ != nullptr) {
        ::DeleteObject(background_);
    }
}

// A combo box's window height takes in its dropped list.
int ComboBoxPeer::roomBelow() const {
    return listHeight;
}

LRESULT ComboBoxPeer::windowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) {
        LRESULT result = 0;
        if (colour(reinterpret_cast<HDC>(wParam), result)) {
            return result;
        }
    }
    return callWindowProcedure(message, wParam, lParam);
}

bool ComboBoxPeer::colour(HDC dc, LRESULT& result) {
    if (background_ == nullptr) {
        return false;
    }
    ::SetBkColor(dc, NativeColor(backgroundColor_));
    ::SetTextColor(dc, NativeColor(comboBox_.font().color));
    result = LRESULT(background_);
    return true;
}

bool ComboBoxPeer::reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_COMMAND) {
        return NativePeer::reflected(message, wParam, lParam, result);
    }
    result = 0;
    if (showing_) {
        return true;
    }
    switch (HIWORD(wParam)) {
        case CBN_EDITCHANGE:
            comboBox_.UserEdit(WindowText(window()));
            break;
        case CBN_SELCHANGE: {
            // The edit field still shows the old text here; the entry is the list's.
            const int index = int(::SendMessageW(window(), CB_GETCURSEL, 0, 0));
            if (index != CB_ERR) {
                comboBox_.UserChoose(index);
            }
            break;
        }
        default:
            return false;
    }
    return true;
}

void ComboBoxPeer::showContent() {
    const HWND box = window();
    showing_ = true;
    if (shownItems_ != comboBox_.items()) {
        // Emptying the list empties the edit field too; the text follows below.
        ::SendMessageW(box, CB_RESETCONTENT, 0, 0);
        for (const std::string& item : comboBox_.items()) {
            ::SendMessageW(box, CB_ADDSTRING, 0, LPARAM(Widen(item).c_str()));
        }
        shownItems_ = comboBox_.items();
    }
    if (WindowText(box) != comboBox_.text()) {
        // The list follows a text that is one of its entries, so that the arrow keys go on
        // from there; no entry clears the edit field, so the text comes after.
        const std::wstring text = Widen(comboBox_.text());
        const LRESULT entry =
            ::SendMessageW(box, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text.c_str()));
        ::SendMessageW(box, CB_SETCURSEL, entry == CB_ERR ? WPARAM(-1) : WPARAM(entry), 0);
        SetWindowTextUtf8(box, comboBox_.text());
    }
    showing_ = false;
    if (comboBox_.color() != backgroundColor_) {
        if (background_ != nullptr) {
            ::DeleteObject(background_);
            background_ = nullptr;
        }
        backgroundColor_ = comboBox_.color();
        if (backgroundColor_ != clWindow) {
            background_ = ::CreateSolidBrush(NativeColor(backgroundColor_));
        }
        ::InvalidateRect(box, nullptr, TRUE);
    }
}

}  // namespace platform::win32
