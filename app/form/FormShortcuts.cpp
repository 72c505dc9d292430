/*
 * Ties keys to the form's controls by clicking the buttons themselves, so that a key and its
 * button run the same handler.
 */
#include "app/Unit1.h"

namespace {

using platform::TKey;
using platform::TShortCut;

// The shortcut keeps the button's pointer, so the button has to live as long as the form can
// receive the key.
void bindButton(TForm1& form, TShortCut key, platform::TSpeedButton* button) {
    form.addShortCut(key, [button] { button->click(); });
    button->setHint(platform::ShortCutToText(key));
    button->setShowHint(true);
}

}  // namespace

void TForm1::setUpShortcuts() {
    addShortCut({TKey::F5, platform::ssNone}, [this] { Image1->OnClick(); });
    bindButton(*this, {TKey::O, platform::ssCtrl}, SpeedButton7);
    bindButton(*this, {TKey::S, platform::ssCtrl}, SpeedButton4);
    bindButton(*this, {TKey::R, platform::ssCtrl}, SpeedButton2);
    bindButton(*this, {TKey::W, platform::ssCtrl}, SpeedButton8);
    addShortCut({TKey::L, platform::ssCtrl}, [this] { SpeedButton9->click(); });
    const TShortCut stop{TKey::Escape, platform::ssNone};
    // One key clicks both stop buttons, so it is added by hand and the loop below sets their
    // hints.
    addShortCut(stop, [this] {
        SpeedButton6->click();
        SpeedButton12->click();
    });
    for (platform::TSpeedButton* button : {SpeedButton6, SpeedButton12}) {
        button->setHint(platform::ShortCutToText(stop));
        button->setShowHint(true);
    }
}
