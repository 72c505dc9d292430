/*
 * Binds keys to the click paths the form already has, so that a key runs the same handler as the
 * mouse. The form's controls must exist before the call, because their pointers are captured and
 * their hints are set here.
 */
#include "app/Shortcuts.h"

#include "app/Unit1.h"

namespace app {

namespace {

using platform::TKey;
using platform::TShortCut;

void bindButton(TForm1& form, TShortCut key, platform::TSpeedButton* button) {
    form.addShortCut(key, [button] { button->click(); });
    button->setHint(platform::ShortCutToText(key));
    button->setShowHint(true);
}

}  // namespace

void SetUpShortcuts(TForm1& form) {
    form.addShortCut({TKey::F5, platform::ssNone}, [&form] { form.Image1->OnClick(); });
    bindButton(form, {TKey::O, platform::ssCtrl}, form.SpeedButton7);
    bindButton(form, {TKey::S, platform::ssCtrl}, form.SpeedButton4);
    bindButton(form, {TKey::R, platform::ssCtrl}, form.SpeedButton2);
    bindButton(form, {TKey::W, platform::ssCtrl}, form.SpeedButton8);
    // Bound without bindButton, which would overwrite the hint createControls gave this button.
    form.addShortCut({TKey::L, platform::ssCtrl}, [&form] { form.SpeedButton9->click(); });
    const TShortCut stop{TKey::Escape, platform::ssNone};
    form.addShortCut(stop, [&form] {
        form.SpeedButton6->click();
        form.SpeedButton12->click();
    });
    for (platform::TSpeedButton* button : {form.SpeedButton6, form.SpeedButton12}) {
        button->setHint(platform::ShortCutToText(stop));
        button->setShowHint(true);
    }
}

}  // namespace app
