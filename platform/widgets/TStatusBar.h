#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

#include "platform/widgets/Colors.h"

namespace platform {

// A status bar of text panels, left to right; the last panel takes the rest of the width.
class TStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    void setPanelWidths(const std::vector<int>& widths);
    int panelCount() const { return int(widths_.size()); }
    int panelWidth(int index) const { return widths_.at(std::size_t(index)); }
    void setPanelText(int index, const QString& text);
    QString panelText(int index) const;
    // Where a panel lies in the bar; the last one reaches the right edge.
    QRect panelRect(int index) const;

    void setColor(TColor color);
    TColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> widths_;
    QStringList texts_;
    TColor color_ = 0x00C0C0C0;
};

}  // namespace platform
