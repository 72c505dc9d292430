/*
 * Sends mouse and key events to the Qt check box and records its state at each click signal: an
 * operator's toggle signals once the state has changed, setChecked() not at all.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "platform/widgets/TCheckBox.h"

using platform::TCheckBox;

namespace {

struct CheckBox : testing::Test {
    TCheckBox box{"Enable"};
    // The checked state each click() saw.
    std::vector<bool> seen;

    void SetUp() override {
        // mouseClick() aims at the widget's centre, which must fall on the box or its label.
        box.resize(box.sizeHint());
        QObject::connect(&box, &TCheckBox::click, [this] { seen.push_back(box.isChecked()); });
    }
};

TEST_F(CheckBox, EachOperatorToggleClicksOnceAfterTheStateChanged) {
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(box.isChecked());
    EXPECT_FALSE(box.grab().isNull());
}

TEST_F(CheckBox, TheProgramSettingTheStateNeverClicks) {
    box.setChecked(true);
    box.setChecked(false);
    box.setChecked(true);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(box.isChecked());
}

}  // namespace
