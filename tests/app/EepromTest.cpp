/*
 * Tests the EEPROM read and the write with its verification by pressing the form's buttons against
 * a simulated unit on COM2. A test queues the dialog answers and may set faults in the unit,
 * starts the transfer, then compares the form's table, grid and dialogs with the unit's EEPROM,
 * its received frames and the trace of port accesses and pauses. The fixture also samples the
 * gauge and its label at each pause, which keeps the phases that are no longer visible once the
 * transfer ends.
 */
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "platform/widgets/Colors.h"
#include "tests/support/FormBench.h"

namespace {

using Kind = platform::ScriptedDialogs::Shown::Kind;

const char* const ReadQuestion = "Sigurno hoces Citanje EEPROMA?";
const char* const WriteQuestion = "Sigurno hoces programiranje?";
const char* const VerifyFailed = "Verifikacija NEUSPESNA!! Ponovi programiranje. ";

// What the operator sees of a transfer at one moment.
struct Look {
    bool gaugeShown;
    platform::TColor color;
    std::string label;
    bool operator==(const Look&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Look& look) {
    return out << (look.gaugeShown ? "shown " : "hidden ") << std::hex << look.color << " '"
               << look.label << "'";
}

class Eeprom : public ::testing::Test {
protected:
    void SetUp() override {
        bench.start();
        bench.trace.clear();
        // Bytes still on the line from start() must reach the unit before its frame log is
        // cleared, or they could turn up later in a test that counts frames.
        bench.com2.advance();
        bench.unit.frames.clear();
        // Watch the gauge at every pause of the transfer.
        bench.os.onSleep = [this](unsigned ms) {
            bench.trace.pause(ms);
            TForm1& form = *bench.form;
            const Look look{form.Gauge1->isVisible(), form.Gauge1->foreColor(),
                            form.Label5->isVisible() ? form.Label5->caption() : std::string()};
            // Only a change is recorded, so a phase of many pauses leaves one entry and `looks`
            // reads as the sequence of phases. Percentages are kept for each pause.
            if (looks.empty() || !(looks.back() == look)) {
                looks.push_back(look);
            }
            percents.push_back(form.Gauge1->percent());
        };
    }
    TForm1& form() { return *bench.form; }

    FormBench bench;
    std::vector<Look> looks;
    std::vector<int> percents;
};

TEST_F(Eeprom, ReadFillsTheImageAndTheGridInTheGreenPhase) {
    bench.dialogs.answers = {true};
    bench.op->click(*form().SpeedButton2);

    EXPECT_EQ(bench.dialogs.texts(), std::vector<std::string>{ReadQuestion});
    EXPECT_EQ(bench.dialogs.shown[0].kind, Kind::Confirm);
    EXPECT_EQ(form().PatternImage, bench.unit.eeprom);
    // The grid splits the 128 addresses over two columns: row 31 shows address 31 in column 1 and
    // address 95 in column 2, each with a leading space.
    for (int row : {0, 31, 63}) {
        EXPECT_EQ(form().StringGrid1->cell(1, row), " " + std::to_string(bench.unit.eeprom[row]));
        EXPECT_EQ(form().StringGrid1->cell(2, row),
                  " " + std::to_string(bench.unit.eeprom[64 + row]));
    }
    EXPECT_EQ(looks, (std::vector<Look>{{true, platform::clGreen, "Citam EEPROM"}}));
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_FALSE(form().Gauge1->isVisible());
    EXPECT_FALSE(form().Label5->isVisible());
    // This comes to 14 events an address, 1792 in all, so one extra poll or pause fails here.
    EXPECT_EQ(bench.trace.events().size(), 128u * 14);
}

TEST_F(Eeprom, ReadsWithoutACleanReplyKeepTheTableAndSaySo) {
    struct Case {
        const char* name;
        std::size_t answeredReads;
        std::optional<std::uint8_t> strayBeforeReply;
        const char* error;
    };
    for (const Case& c :
         {Case{"no read at all", 0, std::nullopt,
               "Laser nije odgovorio na 128 od 128 adresa (prva: 0). Tabela nije promenjena."},
          Case{"stops after 49", 49, std::nullopt,
               "Laser nije odgovorio na 79 od 128 adresa (prva: 49). Tabela nije promenjena."},
          Case{"a stray byte before each reply", 128, 0x00,
               "Laser nije dao cist odgovor na 128 od 128 adresa (prva: 0). Tabela nije "
               "promenjena."}}) {
        // Hides the fixture's bench: each case needs a unit and a form untouched by the faults and
        // dialogs of the one before.
        FormBench bench;
        bench.start();
        TForm1& form = *bench.form;
        ASSERT_EQ(form.Shape1->brushColor(), platform::clGreen);
        // A known table, also drawn in the grid, against which a partly stored read can show. With
        // 49 answers, address 48 is the last one answered, and its row is checked below.
        form.PatternImage.fill(33);
        form.RefreshPatternGrid();
        const patterns::PatternImage loaded = form.PatternImage;
        // The callback runs only once a frame has come in, so total silence must be set before the
        // first read.
        bench.unit.faults.unansweredReads = c.answeredReads == 0;
        bench.unit.faults.strayBeforeReply = c.strayBeforeReply;
        bench.unit.onFrame = [&bench, &c](const sim::FrameRecord& frame) {
            static_cast<void>(frame);
            std::size_t reads = 0;
            for (const auto& seen : bench.unit.frames) {
                reads += seen.bytes.front() == 0x52 ? 1 : 0;
            }
            // Takes effect from the next read: after 49 reads, addresses 0 to 48 are answered and
            // 49 to 127 are not, which gives the 79 in the message. Asking again only raises the
            // count, so the unit stays silent.
            bench.unit.faults.unansweredReads = reads >= c.answeredReads;
        };

        bench.dialogs.answers = {true};
        bench.op->click(*form.SpeedButton2);
        EXPECT_EQ(form.PatternImage, loaded) << c.name;
        for (int row : {0, 48, 63}) {
            EXPECT_EQ(form.StringGrid1->cell(1, row), " 33") << c.name;
            EXPECT_EQ(form.StringGrid1->cell(2, row), " 33") << c.name;
        }
        ASSERT_EQ(bench.dialogs.shown.size(), 2u) << c.name;
        EXPECT_EQ(bench.dialogs.shown[1].kind, Kind::Error) << c.name;
        EXPECT_EQ(bench.dialogs.shown[1].text, c.error) << c.name;
        EXPECT_FALSE(form.Gauge1->isVisible()) << c.name;
        EXPECT_FALSE(form.Label5->isVisible()) << c.name;
    }
}

// A reply lost now and then costs a second ask, not the transfer: the table is taken, and the
// status bar tells the operator the line is not as it should be.
TEST_F(Eeprom, AddressesAnsweredOnlyWhenAskedAgainAreShownInPanel3) {
    // A write reads the addresses back to verify them, so lost replies matter there too.
    for (const bool write : {false, true}) {
        FormBench bench;
        bench.start();
        TForm1& form = *bench.form;
        std::size_t reads = 0;
        bench.unit.onFrame = [&](const sim::FrameRecord& frame) {
            reads += frame.bytes.front() == 0x52 ? 1 : 0;
            // The first asks of addresses 24 and 77, the 25th and the 79th read, go unanswered.
            const std::size_t next = reads + 1;
            // The second ask of address 24 is read 26, which moves every later address on by one:
            // address 77 is read 79 instead of 78.
            bench.unit.faults.unansweredReads = next == 25 || next == 79;
        };
        bench.dialogs.answers = {true};
        bench.op->click(write ? *form.SpeedButton8 : *form.SpeedButton2);
        EXPECT_EQ(form.PatternImage, bench.unit.eeprom) << write;
        EXPECT_EQ(bench.dialogs.shown.size(), 1u) << write;
        const std::string told = "2 addresses answered only when asked again: 24, 77";
        EXPECT_EQ(form.StatusBar1->panelText(2), told) << write;
        EXPECT_EQ(form.StatusBar1->hint(), told) << write;
    }
}

TEST_F(Eeprom, AUnitAnsweringFFShows255InEveryDataCell) {
    // 0xFF is a valid EEPROM byte and must be shown as data, not taken for a missing answer.
    bench.unit.faults.readReply = 0xFF;
    bench.dialogs.answers = {true};
    form().SpeedButton2Click();
    for (int row = 0; row < 64; ++row) {
        ASSERT_EQ(form().StringGrid1->cell(1, row), " 255") << row;
        ASSERT_EQ(form().StringGrid1->cell(2, row), " 255") << row;
    }
}

TEST_F(Eeprom, WriteThenVerifyLeavesTheUnitEqualToTheImage) {
    for (std::size_t a = 0; a < 128; ++a) {
        // Gives every address a different value, so a byte stored at the wrong address would show.
        // Address 0x7F gets 0x2A, the pair looked for in the trace below.
        form().PatternImage[a] = std::uint8_t(0x55 ^ a);
    }
    const auto gridBefore = form().StringGrid1->cell(1, 5);
    const int repaintsBefore = form().Gauge1->immediateRepaints();
    bench.dialogs.answers = {true};
    bench.op->click(*form().SpeedButton8);

    EXPECT_EQ(bench.unit.eeprom, form().PatternImage);
    EXPECT_EQ(bench.dialogs.texts(), std::vector<std::string>{WriteQuestion});
    EXPECT_EQ(looks, (std::vector<Look>{{true, 0x00A00000, "Programiram"},
                                        {true, platform::clYellow, "Verifikujem   "}}));
    // 100 percent steps while writing, the colour change, then back to 0 and up to 100 again.
    EXPECT_EQ(form().Gauge1->immediateRepaints() - repaintsBefore, 100 + 1 + 101);
    EXPECT_FALSE(form().Gauge1->isVisible());
    EXPECT_FALSE(form().Label5->isVisible());
    // The image was filled without a refresh, so the grid still has its old text, and writing must
    // not redraw it.
    EXPECT_EQ(form().StringGrid1->cell(1, 5), gridBefore);
    // The last address and its data byte go out 10 ms apart. Pauses of 10 and 100 ms must follow
    // before the next port access, here a read of the interrupt register with FIFOs on and nothing
    // pending.
    EXPECT_NE(bench.trace.str().find("w2F8:7F p10 w2F8:2A p10 p100 r2FA:C1"), std::string::npos);
}

TEST_F(Eeprom, AForgetfulLastAddressGivesTheErrorOnceAfterAllReads) {
    bench.unit.faults.forgetfulAddress = 127;
    form().PatternImage = bench.unit.eeprom;
    // Flipping all bits makes this byte differ from the stored one whatever its value, and it is
    // the only address where image and unit disagree.
    form().PatternImage[127] ^= 0xFF;
    const auto image = form().PatternImage;
    bench.dialogs.answers = {true};
    form().SpeedButton8Click();
    EXPECT_EQ(bench.dialogs.shown.size(), 2u);
    EXPECT_EQ(bench.dialogs.shown[1],
              (platform::ScriptedDialogs::Shown{Kind::Error, VerifyFailed}));
    EXPECT_EQ(form().PatternImage, image);
    // Every address was read back, the last one after the mismatch was already known.
    bench.com2.advance();
    // 128 writes and 128 reads; a verification that stopped early would give fewer. The advance()
    // before this delivers bytes still on the line, so that the final frame is counted.
    ASSERT_EQ(bench.unit.frames.size(), 256u);
    EXPECT_EQ(bench.unit.frames.back().bytes, (std::vector<std::uint8_t>{0x52, 0x7F, 0x00}));
    EXPECT_FALSE(form().Gauge1->isVisible());
}

TEST_F(Eeprom, SilenceNeverVerifiesAZeroTable) {
    // A missing reply that read as 0 would match this table, so the verification has to notice the
    // silence itself.
    form().PatternImage = {};
    bench.unit.faults.unansweredReads = true;
    bench.dialogs.answers = {true};
    form().SpeedButton8Click();
    EXPECT_EQ(bench.dialogs.shown.back(),
              (platform::ScriptedDialogs::Shown{Kind::Error, VerifyFailed}));
}

TEST_F(Eeprom, DecliningSendsNothingAndChangesNothing) {
    form().PatternImage.fill(9);
    const auto unitBefore = bench.unit.eeprom;
    bench.dialogs.answers = {false, false};
    form().SpeedButton2Click();
    form().SpeedButton8Click();
    EXPECT_EQ(bench.dialogs.texts(), (std::vector<std::string>{ReadQuestion, WriteQuestion}));
    // The trace holds port accesses and pauses alike, so a declined transfer must not even poll
    // the UART.
    EXPECT_EQ(bench.trace.str(), "");
    EXPECT_EQ(form().PatternImage[0], 9);
    EXPECT_EQ(bench.unit.eeprom, unitBefore);
    EXPECT_FALSE(form().Gauge1->isVisible());
    EXPECT_FALSE(form().Label5->isVisible());
}

}  // namespace
