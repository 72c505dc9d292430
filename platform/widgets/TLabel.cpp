#include "platform/widgets/TLabel.h"

namespace platform {

TLabel::TLabel(const QString& caption, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setText(caption);
}

void TLabel::setCaption(const QString& caption) {
    setText(caption);
    if (autoSize_) {
        const QFontMetrics metrics = fontMetrics();
        resize(metrics.horizontalAdvance(caption), metrics.height());
    }
}

void TLabel::setHint(const QString& hint) {
    hint_ = hint;
    applyHint();
}

void TLabel::setShowHint(bool show) {
    showHint_ = show;
    applyHint();
}

void TLabel::applyHint() {
    setToolTip(showHint_ ? hint_ : QString());
}

}  // namespace platform
