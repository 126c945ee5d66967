/*
 * Tests clsNode, a pool of numbered slots, along with Nuevo_GUID, clsFuncionesBits and
 * clsCampoBase from the same area. Sacar takes n slots in a row from the pool.
 */
#include "util/clsNode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "platform/vb/VbError.h"
#include "util/clsCampoBase.h"

namespace {

std::vector<int> Sacar(clsNode& pool, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(pool.Alloc());
    return out;
}

TEST(clsNode, SlotsInOrderAndTheLastFreedFirst) {
    clsNode pool;
    pool.Init(3, 2.0f);
    // Slots start at 1. The fourth Alloc in a pool of 3 grows it by the factor 2.0 to 6.
    EXPECT_EQ(Sacar(pool, 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(pool.Size(), 6);
    pool.Free(2);
    EXPECT_EQ(pool.Alloc(), 2);
    EXPECT_EQ(pool.Alloc(), 5);
    pool.Free(1);
    pool.Free(5);
    // Freed slots come back last-freed-first, ahead of unused ones: 5, then 1, then 6.
    EXPECT_EQ(Sacar(pool, 3), (std::vector<int>{5, 1, 6}));
}

TEST(clsNode, GrowthRoundsHalvesToEven) {
    struct Caso {
        int inicial;
        float crecimiento;
        int tamano_tras_crecer;
    };
    // The new size is the old size times the factor, rounded half to even: 5 × 1.5 = 7.5 gives 8,
    // and 3 × 1.5 = 4.5 gives 4.
    for (auto c : {Caso{5, 1.5f, 8}, Caso{3, 1.5f, 4}, Caso{50, 2.0f, 100}}) {
        SCOPED_TRACE(c.inicial);
        clsNode pool;
        pool.Init(c.inicial, c.crecimiento);
        auto s = Sacar(pool, c.inicial + 1);
        EXPECT_EQ(s.back(), c.inicial + 1);
        EXPECT_EQ(pool.Size(), c.tamano_tras_crecer);
    }
    // A pool used without Init starts with 50 slots.
    clsNode sinInit;
    EXPECT_EQ(sinInit.Alloc(), 1);
    EXPECT_EQ(sinInit.Size(), 50);

    clsNode noCrece;
    // A factor of 1.0 cannot grow the pool, so the second Alloc throws.
    noCrece.Init(1, 1.0f);
    noCrece.Alloc();
    EXPECT_THROW(noCrece.Alloc(), vb::VbError);
}

TEST(NuevoGuid, BracedUpperCaseAndDifferent) {
    std::string a = Nuevo_GUID(), b = Nuevo_GUID();
    EXPECT_NE(a, b);
    for (const auto& g : {a, b}) {
        // 38 characters: braces around 32 upper-case hex digits with dashes at 9, 14, 19 and 24.
        ASSERT_EQ(g.size(), 38u);
        EXPECT_EQ(g.front(), '{');
        EXPECT_EQ(g.back(), '}');
        for (std::size_t i = 1; i < 37; ++i) {
            bool guion = i == 9 || i == 14 || i == 19 || i == 24;
            if (guion) EXPECT_EQ(g[i], '-') << g;
            else EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(g[i])) && !std::islower(g[i])) << g;
        }
    }
}

TEST(clsFuncionesBits, SingleBitsAndTheSignBit) {
    clsFuncionesBits b;
    // Bit 31 is the sign bit, so setting it on 0 gives INT32_MIN. SetBit and ClearBit store and
    // return the new Numero, so the later calls build on 8.
    EXPECT_EQ(b.SetBit(31), INT32_MIN);
    EXPECT_TRUE(b.IsBitSet(31));
    EXPECT_EQ(b.ClearBit(31), 0);
    b.Numero = 8;
    EXPECT_TRUE(b.IsBitSet(3));
    EXPECT_FALSE(b.IsBitSet(2));
    EXPECT_EQ(b.SetBit(0), 9);
    EXPECT_EQ(b.ClearBit(3), 1);
    // A negative bit selects none; a bit above 31 is an overflow.
    EXPECT_EQ(b.SetBit(-1), 1);
    EXPECT_FALSE(b.IsBitSet(-1));
    EXPECT_THROW(b.SetBit(32), vb::VbError);
}

TEST(clsCampoBase, InicializarKeepsTheOtherFields) {
    clsCampoBase c;
    c.BackColor = 65280;
    c.IconEX = "editar";
    // Only caption, description, type and default value are set; BackColor and IconEX keep their
    // values.
    c.Inicializar("Seleccionar", "Elige", 3, "0");
    EXPECT_EQ(c.Caption, "Seleccionar");
    EXPECT_EQ(c.Descripcion, "Elige");
    EXPECT_EQ(c.tipo, 3);
    EXPECT_EQ(c.ValDefecto, "0");
    EXPECT_EQ(c.BackColor, 65280);
    EXPECT_EQ(c.IconEX, "editar");
}

}  // namespace
