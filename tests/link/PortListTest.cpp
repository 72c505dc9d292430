/*
 * Runs devlink::FillPortList against a scripted registry and checks two things: what becomes of
 * the caller's list, and that the serial port map is closed exactly once. The close count is the
 * same whether the names are read, the key cannot be opened or a value raises the reader's error.
 */
#include <gtest/gtest.h>

#include "link/PortList.h"
#include "tests/support/ScriptedOs.h"

namespace {

using platform::ScriptedRegistryValue;

const std::string SerialComm = "HARDWARE\\DEVICEMAP\\SERIALCOMM";

TEST(FillPortList, ReplacesTheEntriesWithThePortNamesInEnumerationOrder) {
    platform::ScriptedOs os;
    os.registry.keys[SerialComm] = {
        {"\\Device\\Serial1", "COM2"}, {"\\Device\\Serial0", "COM1"}, {"\\Device\\Empty", ""}};
    std::vector<std::string> entries{"old"};
    devlink::FillPortList(os, entries);
    EXPECT_EQ(entries, (std::vector<std::string>{"COM2", "COM1", ""}));
    EXPECT_EQ(os.serialPortMapCloses, 1);
}

TEST(FillPortList, MissingOrUnopenableKeyLeavesTheListAsItWas) {
    // One round leaves the registry without the key. The others hold a readable COM1 but refuse to
    // open one level of the path, so an unchanged list there comes from the failed open and not
    // from a lack of ports.
    for (const char* unopenable : {"", "HARDWARE", "HARDWARE\\DEVICEMAP", SerialComm.c_str()}) {
        platform::ScriptedOs os;
        if (*unopenable != '\0') {
            os.registry.keys[SerialComm] = {{"\\Device\\Serial0", "COM1"}};
            os.registry.unopenable.insert(unopenable);
        }
        std::vector<std::string> entries{"kept"};
        devlink::FillPortList(os, entries);
        EXPECT_EQ(entries, std::vector<std::string>{"kept"}) << unopenable;
        EXPECT_EQ(os.serialPortMapCloses, 1) << unopenable;
    }
}

TEST(FillPortList, DataThatIsNotTextRaisesTheReaderErrorAndStillCloses) {
    platform::ScriptedOs os;
    os.registry.keys[SerialComm] = {{"\\Device\\Serial0", "COM1"},
                                    ScriptedRegistryValue{"\\Device\\Odd", std::nullopt}};
    std::vector<std::string> entries;
    EXPECT_THROW(devlink::FillPortList(os, entries), platform::ERegistryException);
    EXPECT_EQ(os.serialPortMapCloses, 1);
}

}  // namespace
