/*
 * Chooses the Qt peer for each kind of control and builds it inside the window of the control's
 * form. The form's peer must therefore exist before makePeer() is called for its controls. The
 * caller owns the returned peer, which in turn owns its widget.
 */
#include "platform/widgets/qt/QtToolkit.h"

#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TComboBox.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TStaticText.h"
#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/qt/QtComboBoxPeer.h"
#include "platform/widgets/qt/QtFormPeer.h"
#include "platform/widgets/qt/QtNativePeers.h"
#include "platform/widgets/qt/QtPaintedPeer.h"
#include "platform/widgets/qt/QtStringGridPeer.h"
#include "platform/widgets/qt/QtTrackBarPeer.h"

namespace platform::qt {

std::unique_ptr<FormPeer> QtToolkit::makeFormPeer(TForm& form) {
    return std::make_unique<QtFormPeer>(form);
}

std::unique_ptr<ControlPeer> QtToolkit::makePeer(TControl& control) {
    // The window becomes the widget's Qt parent and would delete it as a child, while ~QtPeer()
    // deletes it too. A peer must therefore be destroyed before the window.
    QWidget* parent = static_cast<QtFormPeer&>(control.form().peer()).window();
    switch (control.kind()) {
        // The slider keeps a reference to the timers and stops its repeat in its destructor, so
        // they must outlive the peer.
        case ControlKind::TrackBar:
            return std::make_unique<QtTrackBarPeer>(static_cast<TTrackBar&>(control), parent,
                                                    repeatTimers_);
        case ControlKind::Edit:
            return std::make_unique<QtEditPeer>(static_cast<TEdit&>(control), parent);
        case ControlKind::Button:
            return std::make_unique<QtButtonPeer>(static_cast<TButton&>(control), parent);
        case ControlKind::CheckBox:
            return std::make_unique<QtCheckBoxPeer>(static_cast<TCheckBox&>(control), parent);
        case ControlKind::ComboBox:
            return std::make_unique<QtComboBoxPeer>(static_cast<TComboBox&>(control), parent);
        case ControlKind::StaticText:
            return std::make_unique<QtStaticTextPeer>(static_cast<TStaticText&>(control), parent);
        case ControlKind::StringGrid:
            return std::make_unique<QtStringGridPeer>(static_cast<TStringGrid&>(control), parent);
        // These kinds have no Qt widget of their own and paint themselves. With no default label,
        // a compiler can warn about a kind that is not listed.
        case ControlKind::StatusBar:
        case ControlKind::Painted:
            break;
    }
    return std::make_unique<QtPaintedPeer>(control, parent);
}

}  // namespace platform::qt
