#pragma once

#include "platform/widgets/TForm.h"
#include "platform/widgets/headless/HeadlessToolkit.h"

// A shown form on the headless toolkit for a control under test; the form owns the controls.
struct ControlBench {
    platform::HeadlessToolkit toolkit;
    platform::TForm form{toolkit};

    ControlBench() { form.show(); }
    template <class Control, class... Arguments>
    Control& make(Arguments&&... arguments) {
        return *new Control(form, std::forward<Arguments>(arguments)...);
    }
};
