#include "app/ExchangeLogSetup.h"

#include <QTimer>
#include <cstdio>
#include <stdexcept>

#include "app/Unit1.h"

namespace app {

std::unique_ptr<platform::PortBackend> WindowExchangeLog::attach(
    std::unique_ptr<platform::PortBackend> backend, platform::LinuxOs& os) {
    try {
        log_ = platform::ExchangeLogFromEnvironment([&os] { return os.monotonicNs(); });
    } catch (const std::runtime_error& error) {
        refusal_ = std::string("exchange log ") + error.what() + "; going on without it";
        std::fprintf(stderr, "zentrova: %s\n", refusal_.c_str());
    }
    return log_ ? platform::LogExchanges(std::move(backend), *log_, os.onSleep)
                : std::move(backend);
}

void WindowExchangeLog::showRefusal(TForm1& form) const {
    if (refusal_.empty()) {
        return;
    }
    // Start-up runs from the event loop and writes the claim into the panel first, also when
    // it then waits in a box.
    QTimer::singleShot(0, [&form, text = refusal_] {
        const std::string claim = form.StatusBar1->panelText(2);
        const std::string shown = claim.empty() ? text : claim + "; " + text;
        form.StatusBar1->setPanelText(2, shown);
        form.StatusBar1->setHint(shown);
        form.StatusBar1->setShowHint(true);
    });
}

}  // namespace app
