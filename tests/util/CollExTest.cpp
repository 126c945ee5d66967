/*
 * Exercises CollEx through its public calls: keys that ignore case, whole-number Variants read as
 * 1-based positions, placement by before and after, removal, cloning, key paths, the pair text,
 * switch lists and position swaps. Most tests compare whole orders with the Claves and Valores
 * helpers, which walk positions 1 to count. A failed call returns an empty key or 0 and leaves its
 * reason in UltimoError, so each check of the reason follows its call directly. A seeded random
 * test compares every position with a plain vector, and a FindFirst/FindNext walk checks that the
 * keys come back sorted.
 */
#include "util/CollEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"

namespace {

using vb::Variant;

// A Long Variant is read as a position when it indexes, and Add refuses it as a key
// (kClaveEntera).
Variant L(int n) { return Variant::Long(n); }
Variant S(const char* s) { return Variant(s); }

// Keys in position order, 1-based as CollEx indexes; key(count + 1) gives Empty, as the Remove
// test shows.
std::vector<std::string> Claves(const CollEx& c) {
    std::vector<std::string> out;
    for (int p = 1; p <= c.count(); ++p) out.push_back(vb::CStr(c.key(p)));
    return out;
}

// Reads each item by Long position, so these vectors also test lookup by position.
std::vector<std::string> Valores(const CollEx& c) {
    std::vector<std::string> out;
    for (int p = 1; p <= c.count(); ++p) out.push_back(vb::CStr(c.Item(L(p))));
    return out;
}

// Each text is both item and key, so Claves and Valores agree until a call moves an item without
// its key.
CollEx& Llenar(CollEx& c, std::initializer_list<const char*> claves) {
    for (const char* k : claves) c.Add(S(k), S(k));
    return c;
}

// Add returns the key it stored, or "" on refusal: "abc" clashes with "ABC" because keys ignore
// case, and Long and Integer keys are refused because whole numbers mean positions.
TEST(CollEx, KeysIgnoreCaseAndWholeNumbersArePositions) {
    CollEx c;
    EXPECT_EQ(c.Add(S("uno"), S("ABC")), "ABC");
    EXPECT_EQ(c.Add(S("otro"), S("abc")), "");
    EXPECT_EQ(c.UltimoError(), CollEx::kClaveDuplicada);
    EXPECT_EQ(c.Add(S("x"), L(5)), "");
    EXPECT_EQ(c.UltimoError(), CollEx::kClaveEntera);
    EXPECT_EQ(c.Add(S("x"), Variant::Integer(5)), "");
    EXPECT_EQ(c.count(), 1);
    EXPECT_EQ(vb::CStr(c.Item(S("aBc"))), "uno");
    EXPECT_EQ(vb::CStr(c.Item(L(1))), "uno");
    // A double is a key, not a position.
    EXPECT_EQ(c.Add(S("dos"), Variant(2.0)), "2");
    EXPECT_EQ(vb::CStr(c.Item(Variant(2.0))), "dos");
    // Position 3 past a count of 2 gives Nothing rather than an error.
    EXPECT_TRUE(c.Item(L(3)).IsNothing());
    // The second argument is returned when the key is missing.
    EXPECT_EQ(vb::CLng(c.Item(S("nada"), L(0))), 0);
    EXPECT_TRUE(c.Item(S("nada")).IsNothing());
    // A missing key yields Nothing, not Empty, so callers must test IsNothing.
    EXPECT_FALSE(c.Item(S("nada")).IsEmpty());
}

// With no key, or an empty one, Add makes a braced 38-character GUID key, different on each call.
TEST(CollEx, AddWithoutKeyGetsAGuidKey) {
    CollEx c;
    std::string k1 = c.Add(S("a"));
    std::string k2 = c.Add(S("b"), S(""));
    EXPECT_EQ(k1.size(), 38u);
    EXPECT_EQ(k1.front(), '{');
    EXPECT_EQ(k1.back(), '}');
    EXPECT_NE(k1, k2);
    EXPECT_EQ(vb::CStr(c.Item(S(k2.c_str()))), "b");
}

// Before accepts a position or a key ("c" finds "C") and wins over after; "before wins" puts X at
// position 2 and ignores after 3. A before past the end or an absent after key refuses the add
// with "" and leaves the order.
TEST(CollEx, BeforeAndAfterChooseThePosition) {
    struct Caso {
        const char* nombre;
        Variant before, after;
        std::string resultado;
        std::vector<std::string> orden;
    };
    const Caso casos[] = {
        {"before 1", L(1), {}, "X", {"X", "A", "B", "C"}},
        {"before key", S("c"), {}, "X", {"A", "B", "X", "C"}},
        {"after last key", {}, S("C"), "X", {"A", "B", "C", "X"}},
        {"after 1", {}, L(1), "X", {"A", "X", "B", "C"}},
        {"before wins", L(2), L(3), "X", {"A", "X", "B", "C"}},
        {"before 9", L(9), {}, "", {"A", "B", "C"}},
        {"after absent", {}, S("zz"), "", {"A", "B", "C"}},
    };
    for (const auto& caso : casos) {
        CollEx c;
        Llenar(c, {"A", "B", "C"});
        EXPECT_EQ(c.Add(S("X"), S("X"), caso.before, caso.after), caso.resultado) << caso.nombre;
        EXPECT_EQ(Claves(c), caso.orden) << caso.nombre;
    }
    // In an empty collection an after key that matches nothing still appends, unlike the "after
    // absent" case on a full one.
    CollEx vacia;
    vacia.Add(S("v"), S("k"), {}, S("nadie"));
    EXPECT_EQ(Claves(vacia), std::vector<std::string>{"k"});
}

TEST(CollEx, DuplicatesWhenAllowed) {
    CollEx c;
    c.AllowDuplicate(true);
    c.Add(S("1"), S("K"));
    c.Add(S("2"), S("k"));
    EXPECT_EQ(c.count(), 2);
    std::string v = vb::CStr(c.Item(S("K")));
    // Both "K" and "k" are stored; which one the lookup returns is not pinned.
    EXPECT_TRUE(v == "1" || v == "2");
}

TEST(CollEx, RemoveKeepsTheOrderOfTheRest) {
    CollEx c;
    Llenar(c, {"A", "B", "C", "D", "E"});
    // Remove returns the position it freed, and every later key shifts down one.
    EXPECT_EQ(c.Remove(L(2)), 2);
    EXPECT_EQ(Claves(c), (std::vector<std::string>{"A", "C", "D", "E"}));
    EXPECT_TRUE(c.key(5).IsEmpty());
    // "b" is gone, so 0 comes back with kIndiceInvalido; a position past count also gives 0.
    EXPECT_EQ(c.Remove(S("b")), 0);
    EXPECT_EQ(c.UltimoError(), CollEx::kIndiceInvalido);
    EXPECT_EQ(c.Remove(L(9)), 0);
    // The root of a tree of four has two children: its item moves, positions do not.
    EXPECT_EQ(c.Remove(S("C")), 2);
    EXPECT_EQ(Claves(c), (std::vector<std::string>{"A", "D", "E"}));
    // Keys and items still line up after removing a node with two children.
    EXPECT_EQ(Valores(c), (std::vector<std::string>{"A", "D", "E"}));
    EXPECT_EQ(c.Index(S("e")), 3);
}

// Random adds and removes against a plain vector of the expected order: every key
// stays reachable, every position right, through growth and node reuse.
TEST(CollEx, RandomAddsAndRemovesAgreeWithAPlainList) {
    // The fixed seed 7 makes every run repeat the same 3000 steps.
    std::mt19937 gen(7);
    CollEx c;
    std::vector<std::string> esperado;
    int siguiente = 0;
    for (int paso = 0; paso < 3000; ++paso) {
        // When the list is not empty, about one step in three removes.
        bool quitar = !esperado.empty() && gen() % 3 == 0;
        if (quitar) {
            std::size_t i = gen() % esperado.size();
            // Remove answers with the 1-based position, hence i + 1.
            ASSERT_EQ(c.Remove(Variant(esperado[i])), static_cast<int>(i + 1));
            esperado.erase(esperado.begin() + static_cast<long>(i));
        } else {
            std::string k = "k" + std::to_string(siguiente++);
            std::size_t pos = esperado.empty() ? 0 : gen() % (esperado.size() + 1);
            // Before as position pos + 1 puts the new key at index pos, e.g. size 3 and pos 1
            // gives before 2; pos equal to size gives Empty, which appends.
            Variant before = pos < esperado.size() ? L(static_cast<int>(pos + 1)) : Variant();
            ASSERT_EQ(c.Add(Variant(k), Variant(k), before), k);
            esperado.insert(esperado.begin() + static_cast<long>(pos), k);
        }
    }
    ASSERT_EQ(c.count(), static_cast<int>(esperado.size()));
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        ASSERT_EQ(vb::CStr(c.key(static_cast<int>(i + 1))), esperado[i]);
        // Looking up the upper-cased key checks that Index ignores case.
        ASSERT_EQ(c.Index(Variant(vb::UCase(esperado[i]))), static_cast<int>(i + 1));
    }
    // The in-order walk gives every key once, ascending.
    std::vector<std::string> recorrido;
    Variant k;
    // FindFirst and FindNext write the key into k and leave it Empty after the last, which ends
    // the loop.
    for (Variant v = c.FindFirst(k); !k.IsEmpty(); v = c.FindNext(k)) recorrido.push_back(vb::CStr(k));
    auto ordenado = esperado;
    // std::sort orders the strings bytewise, so "k10" precedes "k2", and the walk must match that.
    std::sort(ordenado.begin(), ordenado.end());
    EXPECT_EQ(recorrido, ordenado);
}

TEST(CollEx, ItemSetReplacesOrAppends) {
    CollEx c;
    Llenar(c, {"A", "B", "C"});
    // SetItem replaces the item of an existing key (found ignoring case) and appends under a new
    // key; position 99 past count changes nothing.
    c.SetItem(S("b"), L(7));
    c.SetItem(S("nueva"), L(8));
    c.SetItem(L(99), L(9));
    EXPECT_EQ(Claves(c), (std::vector<std::string>{"A", "B", "C", "nueva"}));
    EXPECT_EQ(Valores(c), (std::vector<std::string>{"A", "7", "C", "8"}));
}

// Clone shares object items, so a change made through hija shows in the copy, but copies plain
// values, so changing "t" in the copy leaves padre alone.
TEST(CollEx, ObjectsAreSharedOtherValuesCopied) {
    auto hija = std::make_shared<CollEx>();
    hija->Add(L(5), S("b"));
    CollEx padre;
    padre.Add(Variant(vb::ObjectRef(hija)), S("a"));
    padre.Add(S("texto"), S("t"));
    auto copia = padre.Clone();
    hija->SetItem(S("b"), L(6));
    auto vista = std::dynamic_pointer_cast<CollEx>(copia->Item(S("a")).AsObject());
    EXPECT_EQ(vb::CLng(vista->Item(S("b"))), 6);
    copia->SetItem(S("t"), S("cambiado"));
    EXPECT_EQ(vb::CStr(padre.Item(S("t"))), "texto");
}

TEST(CollEx, ExistFollowsKeyPathsAndFillsTypedReceivers) {
    auto hija = std::make_shared<CollEx>();
    hija->Add(L(5), S("b"));
    CollEx c;
    c.Add(Variant(vb::ObjectRef(hija)), S("a"));
    c.Add(S("12.5"), S("txt"));
    vb::VArray camino(0, 1);
    camino.At(0) = S("a");
    camino.At(1) = S("b");

    Variant moneda(vb::Currency(0));
    // An array of keys descends through nested CollEx objects; a Currency receiver is filled
    // converted to Currency.
    EXPECT_TRUE(c.Exist(Variant(camino), &moneda));
    EXPECT_EQ(moneda.Type(), vb::VarType::Currency);
    EXPECT_EQ(vb::CCur(moneda), vb::Currency(5));

    Variant vacio;
    // An Empty receiver stays Empty even though the path was found.
    EXPECT_TRUE(c.Exist(Variant(camino), &vacio));
    EXPECT_TRUE(vacio.IsEmpty());

    vb::VArray sobre_texto(0, 1);
    sobre_texto.At(0) = S("txt");
    sobre_texto.At(1) = S("b");
    // A path that steps into a text item fails, as does any key on an empty collection.
    EXPECT_FALSE(c.Exist(Variant(sobre_texto)));
    EXPECT_FALSE(CollEx().Exist(S("a")));

    // With 10000 raw units per unit (25000 doubled equals Currency(5) below), the text "12.5"
    // gives raw 125000.
    EXPECT_EQ(c.ItemNumeric(S("txt")), vb::Currency::FromRaw(125000));
    EXPECT_EQ(c.ItemNumeric(S("falta")), vb::Currency(0));
    EXPECT_EQ(c.ItemString(S("falta")), "");
    EXPECT_DOUBLE_EQ(c.ItemNumericDbl(S("txt")), 12.5);
    // The default 3.0 for a missing key is only returned; the key is not added.
    c.ItemNumericDbl(S("falta"), 3.0);
    EXPECT_FALSE(c.Exist(S("falta")));
}

TEST(CollEx, ClearAndGrowth) {
    CollEx c;
    for (int i = 1; i <= 51; ++i) c.Add(L(i), Variant("k" + std::to_string(i)));
    EXPECT_EQ(c.count(), 51);
    EXPECT_EQ(vb::CStr(c.key(51)), "k51");
    EXPECT_EQ(vb::CLng(c.Item(S("k50"))), 50);
    // Clear returns 0, and its keys can be added again.
    EXPECT_EQ(c.Clear(), 0);
    EXPECT_EQ(c.count(), 0);
    EXPECT_FALSE(c.Exist(S("k1")));
    EXPECT_EQ(c.Add(S("x"), S("k1")), "k1");
}

TEST(CollEx, PairTextRoundTrip) {
    CollEx c;
    c.Add(L(5), S("k1"));
    c.Add(S("a;b:c"), S("k2"));
    // Writing the pair text starts with "B64", even when the collection is empty.
    std::string texto = c.cadena();
    EXPECT_EQ(texto.substr(0, 3), "B64");
    CollEx leida;
    leida.cadena(texto);
    EXPECT_EQ(Claves(leida), (std::vector<std::string>{"k1", "k2"}));
    EXPECT_EQ(Valores(leida), (std::vector<std::string>{"5", "a;b:c"}));
    EXPECT_EQ(CollEx().cadena(), "B64");
    EXPECT_EQ(CollEx().CadenaDec(), "");

    CollEx plana;
    // The first three characters are read as the prefix, so "abc" never reaches a key; "a:b:c"
    // with two colons and "sin" with none are dropped, leaving only KEY.
    plana.cadena("abcKEY:VALUE;a:b:c;sin");
    EXPECT_EQ(Claves(plana), std::vector<std::string>{"KEY"});
    EXPECT_EQ(plana.CadenaDec(), "KEY:VALUE");
}

TEST(CollEx, SwitchLists) {
    CollEx kv;
    // Key then value pairs; "x" is not among the keys, so the first key "a" is selected.
    kv.SwitchAddDirectKV(S("x"), {S("a"), S("Apple"), S("b"), S("Banana")});
    EXPECT_EQ(vb::CStr(kv.SwitchSelectedKey()), "a");
    EXPECT_EQ(vb::CStr(kv.Item(S("b"))), "Banana");

    CollEx kv2;
    kv2.SwitchAddDirectKV(S("b"), {S("a"), S("Apple"), S("b"), S("Banana")});
    EXPECT_EQ(vb::CStr(kv2.SwitchSelectedKey()), "b");

    CollEx impar;
    // An odd-length list adds nothing and the default "d" stays selected.
    impar.SwitchAddDirectKV(S("d"), {S("a"), S("Apple"), S("b")});
    EXPECT_EQ(impar.count(), 0);
    EXPECT_EQ(vb::CStr(impar.SwitchSelectedKey()), "d");

    CollEx vk;
    // Value then key pairs; the repeated k1 replaces its value with "Otro" but keeps its first
    // position.
    vk.SwitchAddDirect(S("-"), {S("Uno"), S("k1"), S("Dos"), S("k2"), S("Otro"), S("k1")});
    EXPECT_EQ(Claves(vk), (std::vector<std::string>{"k1", "k2"}));
    EXPECT_EQ(Valores(vk), (std::vector<std::string>{"Otro", "Dos"}));

    CollEx vv;
    // Each value is also its own key.
    vv.SwitchAddDirectVV(S("y"), {S("x"), S("y")});
    EXPECT_EQ(Claves(vv), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(vb::CStr(vv.SwitchSelectedKey()), "y");
}

TEST(CollEx, IncreaseAndAddKV) {
    CollEx c;
    auto dos_y_medio = vb::Currency::FromRaw(25000);
    // Increase creates a missing key with the amount and returns the new total: 2.5 + 2.5 = 5
    // under "t", matched ignoring case.
    EXPECT_EQ(c.Increase(S("t"), dos_y_medio), dos_y_medio);
    EXPECT_EQ(c.Increase(S("T"), dos_y_medio), vb::Currency(5));
    Llenar(c, {"A", "B"});
    // AddKV on the existing key "a" replaces the item of "A" and keeps its place.
    c.AddKV(S("a"), S("nuevo"), L(1));
    EXPECT_EQ(Claves(c), (std::vector<std::string>{"t", "A", "B"}));
    EXPECT_EQ(vb::CStr(c.Item(S("A"))), "nuevo");
}

TEST(CollEx, ExchangePositions) {
    struct Caso {
        int uno, dos;
        bool resultado;
        std::vector<std::string> orden;
    };
    const Caso casos[] = {
        {2, 4, true, {"A", "D", "C", "B", "E"}},
        {4, 5, true, {"A", "B", "C", "E", "D"}},
        {5, 1, true, {"E", "B", "C", "D", "A"}},
        {3, 3, false, {"A", "B", "C", "D", "E"}},
        {2, 9, false, {"A", "B", "C", "D", "E"}},
    };
    for (const auto& caso : casos) {
        CollEx c;
        Llenar(c, {"A", "B", "C", "D", "E"});
        // A swap moves key and item together; equal positions or one past count return false and
        // change nothing.
        EXPECT_EQ(c.IntercambiarPosiciones(caso.uno, caso.dos), caso.resultado) << caso.uno << "," << caso.dos;
        EXPECT_EQ(Claves(c), caso.orden) << caso.uno << "," << caso.dos;
        EXPECT_EQ(Valores(c), caso.orden) << caso.uno << "," << caso.dos;
    }
}

TEST(CollEx, RecordFields) {
    CollEx lista;
    for (const char* id : {"1", "2"}) {
        auto r = std::make_shared<CollEx>();
        r->Add(S(id), S("id"));
        r->Add(Variant(std::string("nombre") + id), S("nombre"));
        lista.Add(Variant(vb::ObjectRef(r)));
    }
    auto sin_id = std::make_shared<CollEx>();
    sin_id->Add(S("x"), S("nombre"));
    lista.Add(Variant(vb::ObjectRef(sin_id)));

    // Finds the first record whose "id" field is "2" and gives its position, or 0 when none
    // matches.
    EXPECT_EQ(lista.FindColKeyIndex("id", "2"), 2);
    EXPECT_EQ(lista.FindColKeyIndex("id", "9"), 0);
    // Builds id to nombre pairs from each record; the record with no "id" is left out.
    auto mini = lista.ExtractMiniCol("id", "nombre");
    EXPECT_EQ(Claves(*mini), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Valores(*mini), (std::vector<std::string>{"nombre1", "nombre2"}));
}

TEST(CollEx, SlotSearchFindsTheExactKey) {
    CollEx c;
    Llenar(c, {"A", "B", "C"});
    Variant k = S("B");
    bool encontrado = false;
    std::int32_t slot = -1;
    // In this form FindNext reports success through encontrado and the position through slot: 2
    // for "B".
    Variant v = c.FindNext(k, true, &encontrado, &slot, 0);
    EXPECT_TRUE(encontrado);
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(vb::CStr(v), "B");
    Variant minuscula = S("b");
    encontrado = false;
    c.FindNext(minuscula, true, &encontrado, &slot, 0);
    // This search compares exactly, so "b" is not found.
    EXPECT_FALSE(encontrado);
}

}  // namespace
