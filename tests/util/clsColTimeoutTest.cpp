/*
 * Tests clsColTimeout, a collection of texts that each lapse a set number of seconds after they
 * were last reported. It uses a fake Unix clock and a timer the test ticks by hand. SetUp points
 * the Servicios clock at m_ahora and its timer factory at Timer, which logs every interval set;
 * Tick runs ThatTime on the last timer made. Each test adds texts, moves m_ahora, ticks, and
 * checks the KeyTimeout calls, count and GetErrors. A last test checks Dime_Tiempo_Unix against a
 * fixed local clock.
 */
#include "util/clsColTimeout.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/vb/OleDate.h"
#include "util/Servicios.h"

namespace {

// A driven clock and a timer the test ticks by hand.
class ColTimeout : public ::testing::Test {
protected:
    // Reads clamp negative intervals to 0, but the log keeps each value as it was passed.
    struct Timer : Servicios::Temporizador {
        explicit Timer(std::vector<std::int32_t>* r) : registro(r) {}
        void Interval(std::int32_t ms) override {
            m_ms = ms > 0 ? ms : 0;
            registro->push_back(ms);
        }
        std::int32_t Interval() const override { return m_ms; }
        std::int32_t m_ms = 0;
        std::vector<std::int32_t>* registro;
    };
    void SetUp() override {
        // Defaults are restored first so no service from an earlier test leaks in. TearDown
        // restores them again so no lambda capturing this outlives the fixture.
        Servicios::RestaurarPorDefecto();
        Servicios::SetRelojUnix([this] { return m_ahora; });
        Servicios::SetFabricaTemporizador([this] {
            auto t = std::make_unique<Timer>(&m_intervalos);
            // m_timer is left on the most recently made timer, the one Tick drives.
            m_timer = t.get();
            return t;
        });
    }
    void TearDown() override { Servicios::RestaurarPorDefecto(); }
    void Tick() { m_timer->ThatTime(); }

    std::int64_t m_ahora = 1'000'000;
    Timer* m_timer = nullptr;
    std::vector<std::int32_t> m_intervalos;  // every Interval set, in order
};

TEST_F(ColTimeout, TextsLapseAfterTheirLastReport) {
    clsColTimeout c;
    std::vector<std::string> vencidos;
    c.KeyTimeout = [&](const std::string& k) { vencidos.push_back(k); };
    c.AddTExt("", 5);
    EXPECT_EQ(m_timer->Interval(), 0);  // the empty text does not start the tick
    EXPECT_EQ(c.count(), 0);

    // The first non-empty text starts the one-second tick.
    c.AddTExt("Moneda 2", 5);
    EXPECT_EQ(m_timer->Interval(), 1000);
    m_ahora += 3;
    c.AddTExt("MONEDA 2", 5);  // same text, any case: a new moment, one entry
    EXPECT_EQ(c.count(), 1);
    m_ahora += 4;  // 7 s after the first report
    Tick();
    EXPECT_TRUE(vencidos.empty());
    // The repeat was at 1,000,003. At 1,000,007 only four seconds had passed, and at 1,000,008
    // five have, which ends the 5-second lapse.
    m_ahora += 1;  // 8 s
    Tick();
    // The handler gets the spelling first added, not the later upper-case one.
    EXPECT_EQ(vencidos, std::vector<std::string>{"Moneda 2"});
    EXPECT_EQ(c.count(), 0);
    Tick();
    EXPECT_EQ(vencidos.size(), 1u);
}

TEST_F(ColTimeout, LapsesAreAnnouncedFromTheLastPosition) {
    clsColTimeout c;
    std::vector<std::string> vencidos;
    c.KeyTimeout = [&](const std::string& k) { vencidos.push_back(k); };
    c.AddTExt("A", 1);
    c.AddTExt("B", 10);
    c.AddTExt("C", 1);
    m_ahora += 2;
    Tick();
    // Lapsed texts are announced from the last position back to the first, so C comes before A. B,
    // with 10 s, stays.
    EXPECT_EQ(vencidos, (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(c.GetErrors(), "B");

    // A handler that removes other texts does not upset the sweep.
    c.AddTExt("D", 1);
    c.AddTExt("E", 1);
    vencidos.clear();
    c.KeyTimeout = [&](const std::string& k) {
        vencidos.push_back(k);
        c.RemoveKey("D");
        c.RemoveKey("B");
    };
    m_ahora += 2;
    Tick();
    // D is removed by the handler before its turn, so it is never announced; B goes too, leaving
    // nothing.
    EXPECT_EQ(vencidos, std::vector<std::string>{"E"});
    EXPECT_EQ(c.count(), 0);
}

TEST_F(ColTimeout, SweepsKeepWhatWasReportedAndTheExceptions) {
    clsColTimeout c;
    c.AddTExt("B", 60);
    c.AddTExt("D", 60);
    c.ComprareErrors();
    c.AddTExt("A", 60);
    EXPECT_TRUE(c.Existe("A"));  // reported since the sweep, not yet current
    // count covers only the texts that were current at the last sweep, B and D.
    EXPECT_EQ(c.count(), 2);
    c.ComprareErrors();
    // A sweep keeps every text reported since the one before it, and GetErrors returns them joined
    // by CR LF.
    EXPECT_EQ(c.GetErrors(";"), "B\r\nD\r\nA");

    c.AddTExt("A", 60);
    // A, reported since the last sweep, and B, named in the exception list, stay. D is dropped,
    // and C, never reported, is not added.
    c.ComprareErrors("B,C");
    EXPECT_EQ(c.GetErrors(), "A\r\nB");
    EXPECT_FALSE(c.Existe("D"));
}

TEST_F(ColTimeout, PositionsAndClear) {
    clsColTimeout c;
    c.AddTExt("uno", 9);
    c.AddTExt("dos", 9);
    // Positions are 1-based, and 0 or past the end give an empty string.
    EXPECT_EQ(c.GetErrorPosB1(2), "dos");
    EXPECT_EQ(c.GetErrorPosB1(0), "");
    EXPECT_EQ(c.GetErrorPosB1(3), "");
    // RemoveKey returns an empty Variant.
    EXPECT_TRUE(c.RemoveKey("uno").IsEmpty());
    EXPECT_EQ(c.GetErrors(), "dos");
    c.Clear();
    EXPECT_EQ(c.count(), 0);
    EXPECT_EQ(c.GetErrors(), "");
}

TEST_F(ColTimeout, EndOfLifeStopsTheTimer) {
    {
        clsColTimeout c;
        c.AddTExt("x", 1);
        c.AddTExt("y", 1);
    }
    // Each AddTExt sets 1000, and the destructor sets 0.
    EXPECT_EQ(m_intervalos, (std::vector<std::int32_t>{1000, 1000, 0}));
}

}  // namespace

namespace {

TEST(RelojUnix, LocalWallClockInWholeSeconds) {
    Servicios::RestaurarPorDefecto();
    // 1 January 1970 00:00:00 local is 0; the local clock, without time-zone correction.
    vb::SetClockForTests(vb::FromParts({2026, 12, 17, 9, 30, 15}));
    EXPECT_EQ(Servicios::Dime_Tiempo_Unix(), 1797499815);
    vb::SetClockForTests(vb::FromParts({1970, 1, 2, 0, 0, 1}));
    // One day plus one second: 86400 + 1.
    EXPECT_EQ(Servicios::Dime_Tiempo_Unix(), 86401);
    vb::SetClockForTests(vb::OleDate());
}

}  // namespace
