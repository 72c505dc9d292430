#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace platform {

// A speed button: raised with a glyph and caption, or flat (drawn only while the mouse is over
// it or it is pressed). The glyph has two states: normal, and greyed while disabled. Clicking
// emits clicked() as for any button; it never takes the focus.
class TSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TSpeedButton(const QString& caption, QWidget* parent = nullptr);

    void setFlat(bool flat);
    bool isFlat() const { return flat_; }
    void setGlyph(const QPixmap& normal, const QPixmap& disabled);
    bool hasGlyph() const { return !normal_.isNull(); }
    // The glyph that is drawn now, for the button's enabled state.
    QPixmap currentGlyph() const;

    void setHint(const QString& hint);
    QString hint() const { return hint_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool flat_ = false;
    bool hovered_ = false;
    QPixmap normal_;
    QPixmap disabled_;
    QString hint_;
};

}  // namespace platform
