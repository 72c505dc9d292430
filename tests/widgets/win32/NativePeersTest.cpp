/*
 * Drives native track bars, grids, edit boxes, combo boxes, buttons and check boxes with window
 * messages and compares what the widgets report with what the controls hold. The test toolkit
 * makes the peers on one shared top-level window, whose procedure hands notifications back to the
 * child they came from. From there they reach the widget's handlers, which record into vectors,
 * strings or counters. The fixtures create their control as a member, prepare it in SetUp and
 * attach the recording handler there. Sent input has been handled when the call returns; only
 * posted messages need a loop.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TComboBox.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/headless/HeadlessToolkit.h"
#include "platform/widgets/headless/VirtualTimerScheduler.h"
#include "platform/widgets/win32/NativePeer.h"
#include "platform/widgets/win32/NativePeers.h"
#include "platform/widgets/win32/Reflect.h"

// Real common controls under real messages: what the operator's input does to the controls.
namespace {

using platform::TStringGrid;
using platform::TTrackBar;
using platform::win32::WindowOf;

// A bare top-level window that hands its children's notifications back to their peers, as the
// program's form does.
LRESULT CALLBACK formProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // A reflected message is answered by the child's peer through result, and anything else gets
    // the default handling. Without this step the WM_VSCROLL and WM_COMMAND that controls send to
    // their parent would end here, and the handlers waiting for them would not run.
    if (platform::win32::ReflectToChild(message, wParam, lParam, result)) {
        return result;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// One window for every test: a top-level window is slow to take down under Wine.
HWND formWindow() {
    // The lambda runs on the first call only, so the class is registered once; a second
    // RegisterClassW under the same name would fail and return atom 0. No test destroys the
    // window, so its state, such as the focus, carries over from one test to the next.
    static const HWND window = [] {
        WNDCLASSW form{};
        form.lpfnWndProc = formProc;
        form.hInstance = ::GetModuleHandleW(nullptr);
        form.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        form.lpszClassName = L"ZentrovaPeerTestForm";
        const HWND made = ::CreateWindowExW(0, MAKEINTATOM(::RegisterClassW(&form)), L"Peers",
                                            WS_OVERLAPPEDWINDOW, 0, 0, 460, 520, nullptr, nullptr,
                                            ::GetModuleHandleW(nullptr), nullptr);
        ::ShowWindow(made, SW_SHOW);
        ::UpdateWindow(made);
        return made;
    }();
    return window;
}

// The form's peer for the shared window. It calls itself visible and neither shows nor closes
// anything, since the window has to outlast each form that is built on it. Only repaintNow() acts,
// having a pending paint done at once.
class FormWindow final : public platform::FormPeer {
public:
    void changed(platform::FormChange) override {}
    void show() override {}
    bool visible() const override { return true; }
    bool close() override { return false; }
    void repaintNow() override { ::UpdateWindow(formWindow()); }
    void restoreFocus() override {}
    void captureMouse(bool) override {}
};

class NativeToolkit final : public platform::Toolkit {
public:
    explicit NativeToolkit(int dpi) : scale_{dpi} {}
    std::unique_ptr<platform::FormPeer> makeFormPeer(platform::TForm&) override {
        return std::make_unique<FormWindow>();
    }
    std::unique_ptr<platform::ControlPeer> makePeer(platform::TControl& control) override {
        return platform::win32::MakeNativePeer(control, formWindow(), platform::win32::Scale{96},
                                               timers_);
    }
    const platform::TextMetrics& metrics() const override { return metrics_; }

private:
    platform::win32::Scale scale_;
    platform::FixedPitchMetrics metrics_;
    // timers_ is built on clock_, so clock_ has to be declared first. Nothing here moves this
    // clock forward.
    core::VirtualClock clock_;
    platform::VirtualTimerScheduler timers_{clock_};
};

void pump() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// Packs client coordinates the way mouse messages carry them, x in the low word and y in the high
// word.
LPARAM at(int x, int y) {
    return MAKELPARAM(x, y);
}

// A shown form for the controls under test, which it owns.
class NativeBench : public testing::Test {
protected:
    // The focus may still be where the last test left it, as the window is shared. Starting on the
    // form makes a later setFocus() on a control a real change.
    explicit NativeBench(int dpi = 96) : toolkit(dpi) { ::SetFocus(formWindow()); }
    // This body runs before the form and the toolkit are destroyed, so messages still queued are
    // dispatched while the controls exist and do not spill into the next test.
    ~NativeBench() override { pump(); }

    template <class Control, class... Arguments>
    Control& make(int left, int top, int width, int height, Arguments&&... arguments) {
        // The form is the owner, so nothing is deleted here and the reference is good for as long
        // as the form lives. Further arguments follow the form in the constructor call, such as a
        // track bar's orientation or the grid's 3 columns and 64 rows.
        auto* control = new Control(form, std::forward<Arguments>(arguments)...);
        control->setGeometry(left, top, width, height);
        return *control;
    }

    // The form is built on the toolkit, so the toolkit is declared first and destroyed last.
    NativeToolkit toolkit;
    platform::TForm form{toolkit};
};

// Track bars -----------------------------------------------------------------------------------

class TrackBarInput : public NativeBench {
protected:
    void SetUp() override {
        bar.setRange(0, 99);
        bar.setPosition(50);
        bar.setTickMarks(platform::TTickMarks::Both);
        bar.setFrequency(5);
        // Attached only after setPosition(50), because a position set by the program fires the
        // change too. This way seen starts empty.
        bar.OnChange = [this] { seen.push_back(bar.position()); };
        bar.setFocus();
        ASSERT_TRUE(bar.hasFocus());
    }
    HWND window() const { return WindowOf(bar); }
    int nativePosition() const { return int(::SendMessageW(window(), TBM_GETPOS, 0, 0)); }
    // The box is in the track bar's client coordinates, the same that mouse messages use. It is
    // out of date once the position changes, so the tests ask for it again after a move.
    RECT thumb() const {
        RECT box{};
        ::SendMessageW(window(), TBM_GETTHUMBRECT, 0, LPARAM(&box));
        return box;
    }

    TTrackBar& bar = make<TTrackBar>(169, 93, 45, 145, platform::TTrackBarOrientation::Vertical);
    std::vector<int> seen;
};

TEST_F(TrackBarInput, EachKeyStepAndTheReleaseFireTheChangeWithTheMinimumAtTheTop) {
    struct Case {
        WPARAM key;
        std::vector<int> expected;
    };
    // The cases run in order on one track bar, each starting where the last one ended: 50, Down
    // 51, Up 50, Right 51, Page Down 53, Page Up 51, End 99, Home 0. Each value is expected twice,
    // once for the key going down and once for its release. Down raises the value because the
    // minimum is at the top.
    const Case cases[] = {
        {VK_DOWN, {51, 51}},  {VK_UP, {50, 50}},  {VK_RIGHT, {51, 51}}, {VK_NEXT, {53, 53}},
        {VK_PRIOR, {51, 51}}, {VK_END, {99, 99}}, {VK_HOME, {0, 0}},
    };
    for (const Case& c : cases) {
        seen.clear();
        ::SendMessageW(window(), WM_KEYDOWN, c.key, 1);
        ::SendMessageW(window(), WM_KEYUP, c.key, LPARAM(0xC0000001));
        EXPECT_EQ(seen, c.expected) << "key " << c.key;
        EXPECT_EQ(nativePosition(), bar.position()) << "key " << c.key;
    }
}

TEST_F(TrackBarInput, AChannelPressPagesTowardsItAndItsReleaseFiresToo) {
    const RECT box = thumb();
    // Twenty pixels beyond the thumb's edge lies in the channel, so the press moves one page of
    // two towards it, 50 to 52. The release changes nothing but adds the second 52.
    const LPARAM below = at((box.left + box.right) / 2, box.bottom + 20);
    ::SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, below);
    ::SendMessageW(window(), WM_LBUTTONUP, 0, below);
    EXPECT_EQ(seen, (std::vector<int>{52, 52}));

    seen.clear();
    const RECT moved = thumb();
    const LPARAM above = at((moved.left + moved.right) / 2, moved.top - 20);
    ::SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, above);
    ::SendMessageW(window(), WM_LBUTTONUP, 0, above);
    EXPECT_EQ(seen, (std::vector<int>{50, 50}));
}

TEST_F(TrackBarInput, ADragFiresOnEachMoveAndOnTheReleaseThatLeavesThePosition) {
    const RECT box = thumb();
    const int x = (box.left + box.right) / 2;
    const int y = (box.top + box.bottom) / 2;
    ::SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
    ::SendMessageW(window(), WM_MOUSEMOVE, MK_LBUTTON, at(x, y + 30));
    ::SendMessageW(window(), WM_LBUTTONUP, 0, at(x, y + 30));
    ASSERT_GE(seen.size(), 2u);
    // How far 30 pixels carry the thumb depends on how the control lays out its channel, so only
    // the direction is checked: downwards gives more than 50.
    EXPECT_GT(seen.front(), 50);
    EXPECT_EQ(seen.back(), bar.position());
    EXPECT_EQ(nativePosition(), bar.position());

    // A press on the thumb let go where it was moves nothing, and still reports.
    seen.clear();
    const RECT still = thumb();
    const LPARAM on = at((still.left + still.right) / 2, (still.top + still.bottom) / 2);
    const int before = bar.position();
    ::SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, on);
    ::SendMessageW(window(), WM_LBUTTONUP, 0, on);
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(bar.position(), before);
}

// TBM_SETPOS moves the thumb without notifying anyone, so the notifications are sent to the form
// by hand, as the control would send them. The end of tracking carries 0 in its high word, yet 70
// is reported again: the position comes from the control and not from that message.
TEST_F(TrackBarInput, ThePositionsNotificationReachesTheTrackBarThroughTheForm) {
    ::SendMessageW(window(), TBM_SETPOS, TRUE, 70);
    ::SendMessageW(formWindow(), WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 70), LPARAM(window()));
    ::SendMessageW(formWindow(), WM_VSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), LPARAM(window()));
    EXPECT_EQ(seen, (std::vector<int>{70, 70}));
}

TEST_F(TrackBarInput, TheProgramsPositionMovesTheThumbAndFiresOnlyTheControlsOwnChange) {
    // 120 lies beyond the range of 0 to 99, so both sides end at 99. The single entry shows that
    // moving the native thumb does not come back as a second change.
    bar.setPosition(120);
    EXPECT_EQ(nativePosition(), 99);
    EXPECT_EQ(seen, (std::vector<int>{99}));
}

TEST_F(TrackBarInput, TheWheelMovesALineOnlyWhileTheTrackBarHasTheFocus) {
    // The delta is a signed 16-bit value in the high word. Going through short and WORD keeps a
    // negative one such as -120 intact for the receiver.
    const auto wheel = [this](int delta) {
        ::SendMessageW(window(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(delta))), 0);
    };
    // Two half steps add up to one whole step of 120, which moves one line, from 50 to 51. Turning
    // the wheel towards the operator raises the value.
    wheel(-60);
    wheel(-60);
    EXPECT_EQ(bar.position(), 51);
    wheel(120);
    EXPECT_EQ(bar.position(), 50);
    seen.clear();
    ::SetFocus(formWindow());
    wheel(-120);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(nativePosition(), 50);
}

// EnableWindow only keeps real input away; a message sent directly still arrives at a disabled
// window, so the key has to be refused on the way.
TEST_F(TrackBarInput, ADisabledTrackBarTakesNoKeys) {
    bar.setEnabled(false);
    ::SendMessageW(window(), WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(bar.position(), 50);
}

TEST_F(NativeBench, TrackBarsShowTheirTicksWhereTheControlAsks) {
    auto& vertical = make<TTrackBar>(169, 93, 45, 145, platform::TTrackBarOrientation::Vertical);
    vertical.setRange(0, 99);
    vertical.setTickMarks(platform::TTickMarks::Both);
    vertical.setFrequency(5);
    auto& horizontal =
        make<TTrackBar>(128, 424, 185, 33, platform::TTrackBarOrientation::Horizontal);
    horizontal.setRange(1, 60);
    horizontal.setTickMarks(platform::TTickMarks::TopLeft);
    horizontal.setFrequency(2);

    const auto style = [](const TTrackBar& bar) {
        return ::GetWindowLongPtrW(WindowOf(bar), GWL_STYLE);
    };
    // Each mask includes the styles that must be absent as well as those expected. The horizontal
    // direction has no bit of its own and shows only as TBS_VERT missing.
    EXPECT_EQ(style(vertical) & (TBS_VERT | TBS_BOTH | TBS_NOTICKS), TBS_VERT | TBS_BOTH);
    EXPECT_EQ(style(horizontal) & (TBS_VERT | TBS_BOTH | TBS_TOP | TBS_NOTICKS), TBS_TOP);
    // Every fifth of 0 to 99 between the two ends, every second of 1 to 60.
    const auto ticks = [](const TTrackBar& bar) {
        return int(::SendMessageW(WindowOf(bar), TBM_GETNUMTICS, 0, 0));
    };
    // From 0 to 99 the ticks stand at 0, 5 and so on to 95, which makes 20, and the end at 99 is
    // the 21st. From 1 to 60 they stand at 1, 3 and so on to 59, which makes 30, and the end at 60
    // is the 31st.
    EXPECT_EQ(ticks(vertical), 21);
    EXPECT_EQ(ticks(horizontal), 31);
}

// The grid --------------------------------------------------------------------------------------

// The program's grid: 3 columns of 64 rows, the first fixed, 16 rows shown.
class GridInput : public NativeBench {
protected:
    void SetUp() override {
        grid.setFixedCols(1);
        grid.setDefaultColWidth(25);
        grid.setDefaultRowHeight(20);
        grid.setFocus();
        ASSERT_TRUE(grid.hasFocus());
        // Returning true allows the selection. The record holds each request, so a test can tell a
        // cell that was asked for again from one that was never asked for.
        grid.OnSelectCell = [this](int col, int row) {
            asked.emplace_back(col, row);
            return true;
        };
    }
    HWND window() const { return WindowOf(grid); }
    // cellRect() follows the scrolling, so this is the point where the cell is drawn now. With row
    // 48 at the top, row 50 is hit in the third row shown.
    LPARAM centre(int col, int row) const {
        const platform::TRect box = grid.cellRect(col, row);
        return at(box.left + box.width / 2, box.top + box.height / 2);
    }
    void press(int col, int row, WPARAM keys = MK_LBUTTON) {
        ::SendMessageW(window(), WM_LBUTTONDOWN, keys, centre(col, row));
    }
    void release(int col, int row) { ::SendMessageW(window(), WM_LBUTTONUP, 0, centre(col, row)); }
    void click(int col, int row, WPARAM keys = MK_LBUTTON) {
        press(col, row, keys);
        release(col, row);
    }
    void key(WPARAM virtualKey) { ::SendMessageW(window(), WM_KEYDOWN, virtualKey, 1); }
    void wheel(int delta) {
        ::SendMessageW(window(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(delta))), 0);
    }
    std::pair<int, int> current() const { return {grid.currentCol(), grid.currentRow()}; }

    TStringGrid& grid = make<TStringGrid>(16, 40, 97, 337, 3, 64);
    std::vector<std::pair<int, int>> asked;
};

TEST_F(GridInput, LeftClicksOnFreeCellsSelectAndOnlyThey) {
    // Clicking the current cell again asks again, hence two equal entries. The click in fixed
    // column 0 and the right click ask nothing and leave the current cell alone.
    click(2, 3);
    click(2, 3);
    click(0, 5);
    ::SendMessageW(window(), WM_RBUTTONDOWN, MK_RBUTTON, centre(1, 6));
    ::SendMessageW(window(), WM_RBUTTONUP, 0, centre(1, 6));
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 3}, {2, 3}}));
    EXPECT_EQ(current(), std::make_pair(2, 3));
}

// Windows delivers the second press of a double click as WM_LBUTTONDBLCLK in place of
// WM_LBUTTONDOWN, so the grid meets it as a different message and must not ask a second time.
TEST_F(GridInput, TheSecondPressOfADoubleClickSelectsNothing) {
    click(1, 4);
    ::SendMessageW(window(), WM_LBUTTONDBLCLK, MK_LBUTTON, centre(1, 4));
    release(1, 4);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 4}}));
}

TEST_F(GridInput, AShiftPressAndADragOnlyWidenTheBlock) {
    click(1, 2);
    click(2, 5, MK_LBUTTON | MK_SHIFT);
    EXPECT_TRUE(grid.inBlock(2, 5));

    // A plain press starts a new block at its own cell and asks for it. The drag then stretches
    // the block to (2, 9) while the current cell stays at (1, 7), so the cells passed over are not
    // asked for.
    press(1, 7);
    ::SendMessageW(window(), WM_MOUSEMOVE, MK_LBUTTON, centre(2, 9));
    release(2, 9);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 2}, {1, 7}}));
    EXPECT_EQ(current(), std::make_pair(1, 7));
    EXPECT_TRUE(grid.inBlock(2, 9));
    EXPECT_FALSE(grid.inBlock(2, 10));
}

TEST_F(GridInput, KeysMoveTheCurrentCellAsTheGridRulesSay) {
    struct Case {
        WPARAM key;
        std::pair<int, int> expected;
    };
    // The cases build on each other from the starting cell (1, 0). Page Down and Page Up move by
    // the 16 rows shown, 1 to 17 and back. End and Home go to the last and the first free column
    // of the same row, not to other rows.
    const Case cases[] = {
        {VK_DOWN, {1, 1}},  {VK_RIGHT, {2, 1}}, {VK_NEXT, {2, 17}},
        {VK_LEFT, {1, 17}}, {VK_LEFT, {1, 17}}, {VK_END, {2, 17}},
        {VK_HOME, {1, 17}}, {VK_PRIOR, {1, 1}}, {VK_UP, {1, 0}},
    };
    for (const Case& c : cases) {
        key(c.key);
        EXPECT_EQ(current(), c.expected) << "key " << c.key;
    }
    // A key that leaves the current cell where it is asks nothing: Left at the fixed column.
    EXPECT_EQ(asked.size(), std::size(cases) - 1);
    EXPECT_EQ(grid.topRow(), 0);
}

// IsDialogMessageW asks the focused control which keys it wants and would otherwise use an arrow
// to move the focus between controls. TRUE means the message has been dealt with, here by passing
// it to the grid, which moves from (1, 0) to (1, 1).
TEST_F(GridInput, TheDialogNavigationLeavesTheArrowsToTheGrid) {
    const MSG down{window(), WM_KEYDOWN, VK_DOWN, 1, 0, {}};
    EXPECT_TRUE(::IsDialogMessageW(formWindow(), const_cast<MSG*>(&down)));
    EXPECT_EQ(current(), std::make_pair(1, 1));
}

TEST_F(GridInput, TheWheelMovesOneRowPerWholeStepWhileTheGridHasTheFocus) {
    // One whole step, then two halves, lead to row 2 with two requests. The step back to row 1 is
    // the third, and of the three steps in 360 only the one to row 0 asks, which makes four.
    wheel(-120);
    wheel(-60);
    wheel(-60);
    EXPECT_EQ(current(), std::make_pair(1, 2));
    wheel(120);
    wheel(360);
    // Steps past row 0 ask nothing.
    EXPECT_EQ(current(), std::make_pair(1, 0));
    EXPECT_EQ(asked.size(), 4u);

    ::SetFocus(formWindow());
    wheel(-120);
    EXPECT_EQ(current(), std::make_pair(1, 0));
}

TEST_F(GridInput, TheScrollBarShowsOtherRowsWithoutSelecting) {
    ::SendMessageW(window(), WM_VSCROLL, SB_LINEDOWN, 0);
    ::SendMessageW(window(), WM_VSCROLL, SB_PAGEDOWN, 0);
    // One line and one page of 16 rows give 17. The bottom is 48, the last top row that still
    // fills the view with the 64 rows there are.
    EXPECT_EQ(grid.topRow(), 17);
    ::SendMessageW(window(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(grid.topRow(), 64 - 16);
    // The structure's size has to be filled in before the call, as GetScrollInfo fails without it.
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(window(), SB_VERT, &info);
    EXPECT_EQ(info.nPos, 64 - 16);
    EXPECT_TRUE(asked.empty());

    // A click lands on the row shown there.
    click(1, 50);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 50}}));
}

TEST_F(GridInput, MovingTheCurrentCellOutOfSightScrollsTheBar) {
    // Two pages take the current cell from row 0 to row 32, beyond the 16 rows shown at first, so
    // the grid has to scroll and the native bar must follow.
    key(VK_NEXT);
    key(VK_NEXT);
    SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
    ::GetScrollInfo(window(), SB_VERT, &info);
    EXPECT_EQ(info.nPos, grid.topRow());
    EXPECT_GT(grid.topRow(), 0);
}

// Edit boxes
// ---------------------------------------------------------------------------------------

class EditInput : public NativeBench {
protected:
    void SetUp() override {
        // With "50" in the box, a limit of 3 leaves room for one more character.
        edit.setMaxLength(3);
        edit.OnKeyPress = [this](char key) { keys.push_back(key); };
    }
    HWND window() const { return WindowOf(edit); }
    void type(wchar_t character, LPARAM flags = 1) {
        ::SendMessageW(window(), WM_CHAR, character, flags);
    }

    platform::TEdit& edit = make<platform::TEdit>(168, 248, 33, 21, "50");
    std::string keys;
};

// The caret is put behind "50" first so that the 7 lands at the end. The 1 no longer fits but is
// still reported, so the key press handler sees characters that the limit keeps out of the text.
TEST_F(EditInput, TypedCharactersReachTheKeyPressAndTheTextUpToTheLimit) {
    ::SendMessageW(window(), EM_SETSEL, 2, 2);
    type(L'7');
    type(L'1');
    EXPECT_EQ(keys, "71");
    EXPECT_EQ(edit.text(), "507");
}

// Bit 30 of the flags says the key was already down, which marks the second Enter as an automatic
// repeat. Holding the key therefore reports it once.
TEST_F(EditInput, EnterReachesTheKeyPressButNotItsRepeats) {
    type(L'\r');
    type(L'\r', LPARAM(0x40000001));
    EXPECT_EQ(keys, "\r");
}

TEST_F(EditInput, EnterUnderTheDialogNavigationStillReachesTheBox) {
    edit.setFocus();
    ::PostMessageW(window(), WM_KEYDOWN, VK_RETURN, LPARAM(0x001C0001));
    MSG message;
    // The dialog navigation would normally take Enter for the default button. The key is posted,
    // not sent, because this loop has to fetch it and because the character made from it is itself
    // posted and read on a later turn.
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!::IsDialogMessageW(formWindow(), &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    EXPECT_EQ(keys, "\r");
}

TEST_F(EditInput, TheProgramsTextReplacesTheBoxes) {
    edit.setText("99");
    EXPECT_EQ(platform::win32::WindowText(window()), "99");
}

// Combo boxes ----------------------------------------------------------------------------------

class ComboInput : public NativeBench {
protected:
    void SetUp() override {
        combo.setItems({"COM1", "COM2", "COM7"});
        combo.setText("COM2");
        combo.setColor(platform::clSilver);
        // Attached after the list and text are set, so seen holds only what the tests themselves
        // bring about.
        combo.OnChange = [this] { seen.push_back(combo.text()); };
    }
    HWND window() const { return WindowOf(combo); }
    // The typing happens in an edit control inside the combo box, so characters have to be sent to
    // that window. Its handle can be had only with cbSize set before the call.
    HWND editField() const {
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        ::GetComboBoxInfo(window(), &info);
        return info.hwndItem;
    }

    platform::TComboBox& combo = make<platform::TComboBox>(337, 443, 97, 21);
    std::vector<std::string> seen;
};

// Selecting everything first makes the "c" replace "COM2". Each entry is the text after the
// keystroke, and the backspace counts as a change like the rest.
TEST_F(ComboInput, EveryTypedCharacterReachesTheChange) {
    ::SendMessageW(editField(), EM_SETSEL, 0, -1);
    for (wchar_t c : std::wstring(L"com7")) {
        ::SendMessageW(editField(), WM_CHAR, c, 1);
    }
    ::SendMessageW(editField(), WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"c", "co", "com", "com7", "com"}));
}

// CB_SETCURSEL does not send CBN_SELCHANGE, so the test sends it to the form itself, with the
// control's id in the low word and the code in the high word. Index 2 is "COM7".
TEST_F(ComboInput, AChoiceFromTheListReachesTheChangeWithItsText) {
    ::SendMessageW(window(), CB_SETCURSEL, 2, 0);
    ::SendMessageW(formWindow(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(window()), CBN_SELCHANGE),
                   LPARAM(window()));
    EXPECT_EQ(seen, (std::vector<std::string>{"COM7"}));
    EXPECT_EQ(platform::win32::WindowText(window()), "COM7");
}

// Down starts from "COM2", the second of three items, and reaches "COM7". This needs the list's
// selection to follow the text that the program set.
TEST_F(ComboInput, TheArrowKeysChooseFromTheList) {
    ::SendMessageW(editField(), WM_KEYDOWN, VK_DOWN, 1);
    ::SendMessageW(editField(), WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"COM7", "COM2"}));
}

TEST_F(ComboInput, TheProgramsChangesReportNothing) {
    combo.setItems({"COM3"});
    combo.setText("COM3");
    ::SendMessageW(window(), CB_SETCURSEL, 0, 0);
    // Gives a notification that was posted rather than sent the chance to arrive before the record
    // is checked.
    pump();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(platform::win32::WindowText(window()), "COM3");
    // One item means that setItems() replaced the three from SetUp and did not add to them.
    EXPECT_EQ(::SendMessageW(window(), CB_GETCOUNT, 0, 0), 1);
}

TEST_F(ComboInput, TheEditFieldIsPaintedInTheComboBoxesColour) {
    // The edit field asks its parent, the combo box, for its colours through WM_CTLCOLOREDIT, and
    // the answer is left in the device context. clSilver is expected there as 0xC0 in all three
    // parts.
    const HDC dc = ::GetDC(editField());
    ::SendMessageW(window(), WM_CTLCOLOREDIT, WPARAM(dc), LPARAM(editField()));
    EXPECT_EQ(::GetBkColor(dc), RGB(0xC0, 0xC0, 0xC0));
    ::ReleaseDC(editField(), dc);
}

// Buttons ----------------------------------------------------------------------------------------

TEST_F(NativeBench, ClicksReachButtonsAndOnlyTheOperatorsToggleReachesTheCheckBox) {
    auto& button = make<platform::TButton>(168, 272, 89, 25, "Send direct M1");
    auto& check = make<platform::TCheckBox>(32, 424, 65, 17, "Enable");
    int clicks = 0;
    std::vector<bool> toggles;
    button.OnClick = [&] { ++clicks; };
    check.OnClick = [&] { toggles.push_back(check.isChecked()); };

    ::SendMessageW(WindowOf(button), BM_CLICK, 0, 0);
    ::SendMessageW(WindowOf(check), BM_CLICK, 0, 0);
    // The program's own change must stay silent, or a false would stand between the two entries.
    // It must also reach the native box, or the next click would clear the mark instead of setting
    // it.
    check.setChecked(false);
    ::SendMessageW(WindowOf(check), BM_CLICK, 0, 0);

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(toggles, (std::vector<bool>{true, true}));
    EXPECT_EQ(::SendMessageW(WindowOf(check), BM_GETCHECK, 0, 0), BST_CHECKED);
}

}  // namespace
