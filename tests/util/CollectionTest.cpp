/*
 * Tests Collection: Add with key, before or after, Item by key or position, and the numbered
 * errors for a missing key, a bad position and a duplicate key. It also tests the modGFArch
 * helpers that check membership in a Collection or a CollEx, that empty either one and drop their
 * object references, and that list files into a Collection keyed by full path.
 */
#include "util/Collection.h"

#include <gtest/gtest.h>

#include "CarpetaPrueba.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"
#include "tests/platform/vb/ErrorNumber.h"
#include "util/CollEx.h"
#include "util/modGFArch.h"

namespace {

using vb::Variant;

// Runs the lambda and gives the number of the VB error it raised.
constexpr auto& NumeroDeError = vbtest::ErrorOf;

// Holds nothing of its own; its shared_ptr use_count shows which containers still hold it.
struct Caja : vb::Object {
    int n = 0;
};

TEST(Collection, KeysPositionsAndErrors) {
    Collection c;
    c.Add(Variant("a"), Variant("Uno"));
    c.Add(Variant("c"), Variant("tres"));
    // Before "TRES" finds the "tres" entry ignoring case and puts "b" at position 2; after Long(3)
    // then puts "z" at position 4 with no key.
    c.Add(Variant("b"), Variant("dos"), Variant("TRES"));  // before
    c.Add(Variant("z"), Variant(), Variant(), Variant::Long(3));  // after, no key
    ASSERT_EQ(c.Count(), 4);
    EXPECT_EQ(vb::CStr(c.Item(Variant("UNO"))), "a");
    EXPECT_EQ(vb::CStr(c.Item(Variant::Long(2))), "b");
    EXPECT_EQ(vb::CStr(c.Item(Variant::Long(4))), "z");
    // A missing key raises 5, position 5 of 4 raises 9, and "uno" clashes with "Uno" as 457.
    EXPECT_EQ(NumeroDeError([&] { c.Item(Variant("cuatro")); }), 5);
    EXPECT_EQ(NumeroDeError([&] { c.Item(Variant::Long(5)); }), 9);
    EXPECT_EQ(NumeroDeError([&] { c.Add(Variant("x"), Variant("uno")); }), 457);
    c.Remove(Variant("dos"));
    EXPECT_EQ(vb::CStr(c.Item(Variant::Long(2))), "c");
    // Removing "dos" freed the key, so it can be added again.
    c.Add(Variant("otra b"), Variant("dos"));  // the key is free again
    EXPECT_EQ(c.Count(), 4);
}

TEST(Colecciones, ExistsAndEmptying) {
    Collection c;
    auto caja = std::make_shared<Caja>();
    c.Add(Variant(vb::ObjectRef(caja)), Variant("obj"));
    c.Add(Variant(5), Variant("cinco"));
    Variant item;
    // Finds the key ignoring case and fills item with the object or the value; a missing key,
    // position 9 or a null collection give false.
    EXPECT_TRUE(modGFArch::gfArch_ExisteEnColeccion(Variant("OBJ"), &c, &item));
    EXPECT_EQ(item.AsObject(), caja);
    EXPECT_TRUE(modGFArch::gfArch_ExisteEnColeccion(Variant("cinco"), &c, &item));
    EXPECT_EQ(vb::CLng(item), 5);
    EXPECT_FALSE(modGFArch::gfArch_ExisteEnColeccion(Variant("seis"), &c, &item));
    EXPECT_FALSE(modGFArch::gfArch_ExisteEnColeccion(Variant::Long(9), &c));
    EXPECT_FALSE(modGFArch::gfArch_ExisteEnColeccion(Variant("x"), static_cast<Collection*>(nullptr)));

    CollEx x;
    x.Add(Variant(vb::ObjectRef(caja)), Variant("obj"));
    EXPECT_TRUE(modGFArch::gfArch_ExisteEnColeccion(Variant("obj"), &x, &item));
    EXPECT_EQ(item.AsObject(), caja);
    EXPECT_FALSE(modGFArch::gfArch_ExisteEnColeccion(Variant("no"), &x, &item));

    c.Add(Variant(vb::ObjectRef(std::make_shared<Caja>())));
    // Clears the test's own reference so that use_count counts only caja and the containers.
    item = Variant();
    modGFArch::gfArch_VaciarColeccion(&c);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(caja.use_count(), 2);  // only x still holds it
    modGFArch::gfArch_VaciarColeccion(&x);
    EXPECT_EQ(x.count(), 0);
    EXPECT_EQ(caja.use_count(), 1);
    modGFArch::gfArch_VaciarColeccion(static_cast<Collection*>(nullptr));
}

class ListadoColeccion : public CarpetaPrueba {};

TEST_F(ListadoColeccion, ListsOnceByFullPath) {
    Escribir("x/B.txt", "b");
    Escribir("x/a.TXT", "a");
    Escribir("x/c.dat", "c");
    Collection c;
    // The pattern matches "a.TXT" and "B.txt" ignoring case, but not c.dat.
    modGFArch::gfArch_ListarArchivosCol(R("x") + "/*.txt", c);
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(vb::CStr(c.Item(Variant::Long(1))), R("x/a.TXT"));
    EXPECT_EQ(vb::CStr(c.Item(Variant(R("x/B.txt")))), R("x/B.txt"));
    // Listing again adds nothing, because each item is keyed by its full path.
    modGFArch::gfArch_ListarArchivosCol(R("x") + "/*.txt", c);
    EXPECT_EQ(c.Count(), 2);

    Collection conFecha;
    // With the last argument true, each item is the path, a comma and more text after it.
    modGFArch::gfArch_ListarArchivosCol(R("x") + "/*.dat", conFecha, 0, true);
    ASSERT_EQ(conFecha.Count(), 1);
    std::string item = vb::CStr(conFecha.Item(Variant(R("x/c.dat"))));
    EXPECT_EQ(item.substr(0, item.find(',')), R("x/c.dat"));
    EXPECT_GT(item.size(), R("x/c.dat").size() + 1);
}

}  // namespace
