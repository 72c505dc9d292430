#pragma once

#include <memory>

#include "platform/widgets/ControlPeer.h"
#include "platform/widgets/TCanvas.h"

namespace platform {

class TControl;
class TForm;

// Makes the peers that put controls on one toolkit's screen.
class Toolkit {
public:
    virtual ~Toolkit() = default;
    virtual std::unique_ptr<FormPeer> makeFormPeer(TForm& form) = 0;
    // A peer for the control's kind, on the control's form.
    virtual std::unique_ptr<ControlPeer> makePeer(TControl& control) = 0;
    virtual const TextMetrics& metrics() const = 0;
};

}  // namespace platform
