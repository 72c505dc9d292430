#include "platform/widgets/win32/ApplicationWindow.h"

#include <algorithm>

#include "platform/os/WideText.h"
#include "platform/widgets/win32/ProgramWindowClass.h"

namespace platform::win32 {

namespace {

constexpr const wchar_t* ClassName = L"ZentrovaApplication";
// A caption and a system menu, so that the taskbar offers restore, minimise and close.
constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS;
// Posted, so that the button's window passes its activation on once the activation is over.
constexpr UINT ActivateFormMessage = WM_APP + 1;

}  // namespace

ApplicationWindow::ApplicationWindow(const std::string& title) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // Static, so the class is registered on the first construction alone and later ones reuse the
    // atom.
    static const ATOM atom = RegisterProgramWindowClass(ClassName, procedure);
    // In the middle of the screen, where the taskbar's animations start and end.
    const int x = ::GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = ::GetSystemMetrics(SM_CYSCREEN) / 2;
    ::CreateWindowExW(0, MAKEINTATOM(atom), Widen(title).c_str(), Style, x, y, 0, 0, nullptr,
                      nullptr, instance, this);
}

// Clearing the user data first sends the messages of DestroyWindow to DefWindowProcW, not into an
// object that is going away.
ApplicationWindow::~ApplicationWindow() {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
}

void ApplicationWindow::show(int how) {
    ::ShowWindow(window_, how);
}

bool ApplicationWindow::minimised() const {
    return ::IsIconic(window_) != FALSE;
}

void ApplicationWindow::minimise() {
    for (const HWND form : forms_) {
        // A form already hidden is not noted, so restore() leaves it hidden; a second minimise
        // finds the forms hidden and adds no duplicates.
        if (::IsWindowVisible(form)) {
            hidden_.push_back(form);
            ::ShowWindow(form, SW_HIDE);
        }
    }
    ::ShowWindow(window_, SW_MINIMIZE);
}

void ApplicationWindow::restore() {
    ::ShowWindow(window_, SW_RESTORE);
    // ShowWindow sends messages before it returns, and these may lead back to showForm() or
    // forget(); looping over a moved-out list keeps the iteration valid if hidden_ changes.
    const std::vector<HWND> forms = std::move(hidden_);
    hidden_.clear();
    for (const HWND form : forms) {
        ::ShowWindow(form, SW_SHOW);
    }
}

void ApplicationWindow::adopt(HWND form) {
    forms_.push_back(form);
}

void ApplicationWindow::forget(HWND form) {
    std::erase(forms_, form);
    // Without this, a form that ended while minimised would leave a dead handle for restore() to
    // show.
    std::erase(hidden_, form);
}

void ApplicationWindow::showForm(HWND form) {
    if (!minimised()) {
        ::ShowWindow(form, SW_SHOW);
    } else if (std::find(hidden_.begin(), hidden_.end(), form) == hidden_.end()) {
        hidden_.push_back(form);
    }
}

void ApplicationWindow::onSessionEnd(std::function<void()> ending) {
    sessionEnd_ = std::move(ending);
}

LRESULT CALLBACK ApplicationWindow::procedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    // WM_NCCREATE arrives before CreateWindowExW returns, so window_ is set here and handle() can
    // use it during the rest of the creation.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<ApplicationWindow*>(
            reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<ApplicationWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT ApplicationWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    minimise();
                    return 0;
                case SC_RESTORE:
                    if (minimised()) {
                        restore();
                        return 0;
                    }
                    break;
                default:
                    break;
            }
            break;
        case WM_CLOSE:
            // The taskbar's close is the first form's, unless a box holds the form.
            if (!forms_.empty() && ::IsWindowEnabled(forms_.front())) {
                ::SendMessageW(forms_.front(), WM_CLOSE, 0, 0);
            }
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                ::PostMessageW(window_, ActivateFormMessage, 0, 0);
            }
            return 0;
        case ActivateFormMessage:
            // Switched to from the taskbar or with Alt+Tab: the operator means the form.
            if (::GetActiveWindow() == window_) {
                for (const HWND form : forms_) {
                    if (::IsWindowVisible(form) && ::IsWindowEnabled(form)) {
                        ::SetActiveWindow(form);
                        break;
                    }
                }
            }
            return 0;
        case WM_ENDSESSION:
            // A log-off that another program vetoed ends nothing.
            if (wParam != FALSE && sessionEnd_) {
                const std::function<void()> ending = std::move(sessionEnd_);
                sessionEnd_ = nullptr;
                ending();
            }
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace platform::win32
