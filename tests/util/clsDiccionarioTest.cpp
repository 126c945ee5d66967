/*
 * Tests clsDiccionario, a sorted int-keyed store of vb::Variant values with a cursor and an
 * optional renumbering mode. Contenido walks the cursor from MoveFirst to EOF_, so every check
 * sees the entries in key order with their text values. Tests cover renumbering on Insert and
 * Delete, the plain mode, cursor moves and Find, objects held by reference, and growth. A last
 * test runs random inserts and deletes against a std::map.
 */
#include "util/clsDiccionario.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "platform/vb/Convert.h"

namespace {

using vb::Variant;

// Keys and values in order, walked with the cursor.
std::vector<std::pair<int, std::string>> Contenido(clsDiccionario& d) {
    std::vector<std::pair<int, std::string>> out;
    d.MoveFirst();
    // The 1000 cap makes a cursor that never reaches EOF_ fail the comparison instead of hanging
    // the test.
    while (!d.EOF_() && out.size() <= 1000) {
        out.emplace_back(d.key(), vb::CStr(d.ValorActual()));
        d.MoveNext();
    }
    return out;
}

// Each key gets the value "v" followed by the key, and d is returned for chaining.
clsDiccionario& Con(clsDiccionario& d, std::initializer_list<int> claves) {
    for (int k : claves) d.Insert(k, Variant("v" + std::to_string(k)));
    return d;
}

using Lista = std::vector<std::pair<int, std::string>>;

TEST(clsDiccionario, RenumberingOnInsertAndDelete) {
    struct Caso {
        const char* que;
        std::vector<int> claves;
        bool insertar;
        int clave;
        Lista esperado;
    };
    // With renumbering, inserting 2 into {1,2,3} moves 2 to 3 and 3 to 4. Deleting the absent 3
    // from {1,2,5} still moves every key above it down by one, so 5 becomes 4.
    const Caso casos[] = {
        {"insert at a taken key pushes the rest up", {1, 2, 3}, true, 2,
         {{1, "v1"}, {2, "nuevo"}, {3, "v2"}, {4, "v3"}}},
        {"insert at a free key renumbers nothing", {1, 2, 5}, true, 3,
         {{1, "v1"}, {2, "v2"}, {3, "nuevo"}, {5, "v5"}}},
        {"delete pulls the later keys down", {1, 2, 3, 4}, false, 2, {{1, "v1"}, {2, "v3"}, {3, "v4"}}},
        {"delete of an absent key still renumbers behind it", {1, 2, 5}, false, 3,
         {{1, "v1"}, {2, "v2"}, {4, "v5"}}},
        {"delete of the last key", {1, 2, 3}, false, 3, {{1, "v1"}, {2, "v2"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        clsDiccionario d;
        for (int k : c.claves) d.Insert(k, Variant("v" + std::to_string(k)));
        // Renumbering is switched on only after the setup inserts, so the starting keys stay as
        // listed.
        d.AutoDesplazIns(true);
        if (c.insertar) d.Insert(c.clave, Variant("nuevo"));
        else d.Delete(c.clave);
        EXPECT_EQ(Contenido(d), c.esperado);
    }
}

TEST(clsDiccionario, WithoutRenumberingTakenKeysKeepTheirValue) {
    clsDiccionario d;
    Con(d, {1, 2, 3});
    // Without renumbering, an insert at a taken key is dropped, keeping "v2" and a count of 3.
    d.Insert(2, Variant("otro"));
    EXPECT_EQ(vb::CStr(d.Registro(2)), "v2");
    // count returns a Variant, so it is read through CLng.
    EXPECT_EQ(vb::CLng(d.count()), 3);
    d.Delete(7);  // absent: nothing
    EXPECT_EQ(Contenido(d), (Lista{{1, "v1"}, {2, "v2"}, {3, "v3"}}));

    // Registro replaces a present key and inserts an absent one without renumbering,
    // even while renumbering is on.
    d.AutoDesplazIns(true);
    d.Registro(2, Variant("dos"));
    d.Registro(5, Variant("cinco"));
    EXPECT_EQ(Contenido(d), (Lista{{1, "v1"}, {2, "dos"}, {3, "v3"}, {5, "cinco"}}));
    EXPECT_TRUE(d.AutoDesplazIns());
    // Reading an absent key through Registro gives an empty Variant.
    EXPECT_TRUE(d.Registro(4).IsEmpty());
}

TEST(clsDiccionario, CursorMovesAndFind) {
    clsDiccionario d;
    d.MoveFirst();
    EXPECT_TRUE(d.EOF_());  // empty dictionary
    // Keys inserted as 10, 5, 7 come back in ascending order.
    Con(d, {10, 5, 7});
    d.MoveFirst();
    EXPECT_EQ(d.key(), 5);
    d.MoveNext();
    EXPECT_EQ(d.key(), 7);
    d.MoveNext();
    EXPECT_EQ(d.key(), 10);
    d.MoveNext();
    EXPECT_TRUE(d.EOF_());
    EXPECT_EQ(d.key(), 10);  // the cursor stays on the last entry
    d.MoveFirst();
    EXPECT_FALSE(d.EOF_());
    // Moving back from the first entry returns 0, sets BOF, which reads as -1, and leaves the
    // cursor on 5.
    EXPECT_EQ(d.Move(-1), 0);
    EXPECT_EQ(vb::CLng(d.BOF()), -1);
    EXPECT_EQ(d.key(), 5);
    d.MoveLast();
    EXPECT_EQ(d.key(), 10);

    Variant v("sin tocar");
    // Find returns the 1-based position, 2 for key 7 among 5, 7, 10, and writes the value through
    // the pointer. A miss returns 0 and leaves the Variant untouched.
    EXPECT_EQ(d.Find(7, &v), 2);
    EXPECT_EQ(vb::CStr(v), "v7");
    Variant w("sin tocar");
    EXPECT_EQ(d.Find(6, &w), 0);
    EXPECT_EQ(vb::CStr(w), "sin tocar");
    // The cursor holds the place 6 would take: the entry 7.
    EXPECT_EQ(d.key(), 7);
    // ValorActual writes at the cursor, which the failed Find left on 7.
    d.ValorActual(Variant("siete"));
    EXPECT_EQ(vb::CStr(d.Registro(7)), "siete");
}

TEST(clsDiccionario, ObjectsAreShared) {
    struct Caja : vb::Object {
        int n = 0;
    };
    auto caja = std::make_shared<Caja>();
    clsDiccionario d;
    // The dictionary holds the object by reference, so a change made after the insert is seen
    // through Registro.
    d.Insert(1, Variant(vb::ObjectRef(caja)));
    caja->n = 4;
    auto dentro = std::dynamic_pointer_cast<Caja>(d.Registro(1).AsObject());
    ASSERT_TRUE(dentro);
    EXPECT_EQ(dentro->n, 4);
}

TEST(clsDiccionario, GrowsAndAgreesWithASortedMap) {
    clsDiccionario d;
    for (int k = 1; k <= 101; ++k) d.Insert(k * 3, Variant::Long(k));
    // After 101 inserts, Capacidad reports 200.
    EXPECT_EQ(d.Capacidad(), 200);
    for (int k = 1; k <= 101; ++k) ASSERT_EQ(vb::CLng(d.Registro(k * 3)), k);

    // Random inserts and deletes without renumbering against std::map.
    clsDiccionario e;
    std::map<int, int> modelo;
    std::mt19937 azar(7);
    // Seed 7 makes the run repeatable, with keys 0 to 399 and about one step in three a delete.
    // emplace keeps an existing value, matching Insert without renumbering.
    for (int i = 0; i < 3000; ++i) {
        int k = static_cast<int>(azar() % 400);
        if (azar() % 3 == 0) {
            e.Delete(k);
            modelo.erase(k);
        } else {
            e.Insert(k, Variant::Long(i));
            modelo.emplace(k, i);
        }
    }
    ASSERT_EQ(vb::CLng(e.count()), static_cast<int>(modelo.size()));
    e.MoveFirst();
    for (auto [k, v] : modelo) {
        ASSERT_FALSE(e.EOF_());
        ASSERT_EQ(e.key(), k);
        ASSERT_EQ(vb::CLng(e.ValorActual()), v);
        e.MoveNext();
    }
    EXPECT_TRUE(e.EOF_());
}

}  // namespace
