#pragma once

#include <QLabel>

namespace platform {

// A transparent text label. Its hint is shown as a tooltip only when hints are on for it. With
// auto-size on, a new caption widens or narrows it from its left edge.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(const QString& caption, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return text(); }

    void setHint(const QString& hint);
    QString hint() const { return hint_; }
    void setShowHint(bool show);
    bool showHint() const { return showHint_; }

    void setAutoSize(bool on) { autoSize_ = on; }
    bool autoSize() const { return autoSize_; }

private:
    void applyHint();
    QString hint_;
    bool showHint_ = false;
    bool autoSize_ = true;
};

}  // namespace platform
