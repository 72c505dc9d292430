#pragma once

#include <string>
#include <vector>

#include "platform/widgets/TComboBox.h"
#include "platform/widgets/win32/NativePeer.h"

namespace platform::win32 {

// An editable drop-down: each edit of the operator's and each entry chosen from the list reach
// the combo box; what the program writes into it does not.
class ComboBoxPeer final : public NativePeer {
public:
    ComboBoxPeer(TComboBox& comboBox, HWND form, const Scale& scale);
    ~ComboBoxPeer() override;
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    void showContent() override;
    int roomBelow() const override;
    LRESULT windowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Colours the edit field and the list, whose colour messages stop at the combo box.
    bool colour(HDC dc, LRESULT& result);

    TComboBox& comboBox_;
    std::vector<std::string> shownItems_;
    HBRUSH background_ = nullptr;
    TColor backgroundColor_ = clWindow;
    // Set while the program writes the list or the text.
    bool showing_ = false;
};

}  // namespace platform::win32
