/*
 * Declares the peers that show an edit box, a button, a check box and a static text through Qt's
 * own widgets. Each one passes its new widget to QtPeer, which owns it, and keeps a typed
 * reference to the control, since QtPeer knows it only as a TControl.
 */
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TStaticText.h"
#include "platform/widgets/qt/QtPeer.h"

namespace platform::qt {

// Hands each character key to its edit box before the line edit takes it.
class EditLine final : public QLineEdit {
    Q_OBJECT
public:
    EditLine(TEdit& edit, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Not owned. Typing calls into it, so it must outlive this widget.
    TEdit& edit_;
};

class QtEditPeer final : public QtPeer {
public:
    QtEditPeer(TEdit& edit, QWidget* parent);

protected:
    void showContent() override;

private:
    TEdit& edit_;
};

class QtButtonPeer final : public QtPeer {
public:
    QtButtonPeer(TButton& button, QWidget* parent);

protected:
    void showContent() override;

private:
    TButton& button_;
};

class QtCheckBoxPeer final : public QtPeer {
public:
    QtCheckBoxPeer(TCheckBox& checkBox, QWidget* parent);

protected:
    void showContent() override;

private:
    TCheckBox& checkBox_;
};

class QtStaticTextPeer final : public QtPeer {
public:
    QtStaticTextPeer(TStaticText& text, QWidget* parent);

protected:
    void showContent() override;

private:
    TStaticText& text_;
};

}  // namespace platform::qt
