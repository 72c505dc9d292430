#include "platform/widgets/TBevel.h"
#include "platform/widgets/Frame.h"

#include <QPainter>

namespace platform {

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent*) {
    const QRect box = rect();
    QPainter painter(this);
    drawFrame(painter, box, palette().color(QPalette::Dark), palette().color(QPalette::Light));
}

}  // namespace platform
