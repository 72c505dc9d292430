#include "platform/widgets/QtDialogs.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "platform/widgets/Errors.h"

namespace platform {

namespace {

// Centred once its final size is known, which is only as it is shown.
class CentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
};

QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const QString& caption,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton,
                                    QMessageBox::StandardButton escapeButton) {
    CentredBox box(icon, caption, text, buttons);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(escapeButton);
    return QMessageBox::StandardButton(box.exec());
}

void showOk(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    showBox(icon, caption, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace

void QtDialogs::showMessage(const QString& text) {
    showOk(QMessageBox::NoIcon, QCoreApplication::applicationName(), text);
}

bool QtDialogs::confirm(const QString& text) {
    return showBox(QMessageBox::Question, QStringLiteral("Confirm"), text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                   QMessageBox::No) == QMessageBox::Yes;
}

void QtDialogs::showError(const QString& text) {
    showOk(QMessageBox::Critical, QStringLiteral("Error"), text);
}

void QtDialogs::showException(const QString& message) {
    showOk(QMessageBox::Critical, QCoreApplication::applicationName(),
           QString::fromStdString(DefaultErrorText(message.toStdString())));
}

}  // namespace platform
