// Value lookups and the table members of the data context, on role databases opened by it.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "data/Dime_Valores.h"
#include "data/clsPizza.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"
#include "util/CollEx.h"

// Fixture that installs a fresh global clsPizza for each test, opens it with one load set and
// keeps its TPV, tables and sales databases; SetUp stops the test if any of the three failed to
// open.
class Valores : public BasePrueba {
protected:
    void SetUp() override {
        BasePrueba::SetUp();
        PizzaGlobal() = std::make_shared<clsPizza>();
        std::int32_t carga = 0x1 | 0x20 | 0x40;
        PizzaGlobal()->Inicializar({}, false, &carga);
        tpv = PizzaGlobal()->DBTPV();
        mesas = PizzaGlobal()->DBMesas();
        ventas = PizzaGlobal()->DBVentas();
        ASSERT_TRUE(tpv->DBActual() && mesas->DBActual() && ventas->DBActual());
    }
    void TearDown() override {
        // The lookup module's recordset is released first, so nothing it holds outlives the
        // databases dropped just after.
        Dime_Valores::Liberar_Recordset();
        tpv.reset();
        mesas.reset();
        ventas.reset();
        PizzaGlobal().reset();
        BasePrueba::TearDown();
    }
    // Declares each column through Generar; type 10 is given '' as its default and any other type
    // "0".
    void Tabla(cls_Db_Control& db, const std::string& t, const std::vector<std::pair<std::string, int>>& campos) {
        for (const auto& [c, tipo] : campos) db.Generar(t, c, tipo, vb::Variant(tipo == 10 ? "" : "0"));
    }
    std::shared_ptr<cls_Db_Control> tpv, mesas, ventas;
};

TEST_F(Valores, NombresDeMesaYClientes) {
    auto& p = *PizzaGlobal();
    // A table with no stored name reads as its own number. The automatic name is overwritten in
    // place; a manual name (true) wins over it and reports manual, and a blank manual name drops
    // back to "Terraza 2" with manual false.
    Tabla(*mesas, "Mesas_Nombres", {{"Numero", 4}, {"Nombre", 10}, {"manual", 1}});
    EXPECT_EQ(p.NombreMesa(12), "12");
    p.NombreMesa(12, false, "Terraza");
    p.NombreMesa(12, false, "Terraza 2");  // updated in place
    p.NombreMesa(12, true, "De Juan's");
    bool manual = false;
    EXPECT_EQ(p.NombreMesa(12, &manual), "De Juan's");
    EXPECT_TRUE(manual);
    p.NombreMesa(12, true, " ");
    EXPECT_EQ(p.NombreMesa(12, &manual), "Terraza 2");
    EXPECT_FALSE(manual);
    // Naming the table with its own number makes it read back as the plain "12".
    p.NombreMesa(12, false, "12");
    EXPECT_EQ(p.NombreMesa(12), "12");

    Tabla(*mesas, "Mesas", {{"Numero", 10}, {"Subtipo", 4}});
    Tabla(*mesas, "Mesas_Estado", {{"Numero", 10}, {"Subtipo", 4}, {"cliguid", 10}});
    // With no subtype-1 tables the answer is 1; with 3 and 7 present it is 8, one past the
    // highest, not the free 1.
    EXPECT_EQ(vb::CLng(p.MesaVaciaPrimera(1)), 1);
    mesas->ExecuteSQL("Insert Into Mesas (Numero, Subtipo) Values ('3', 1)");
    mesas->ExecuteSQL("Insert Into Mesas (Numero, Subtipo) Values ('7', 1)");
    EXPECT_EQ(vb::CLng(p.MesaVaciaPrimera(1)), 8);
    const std::string guid = "{12345678-1234-1234-1234-1234567890AB}";
    mesas->ExecuteSQL("Insert Into Mesas_Estado (Numero, Subtipo, cliguid) Values ('5', 1, '" + guid + "')");
    // A table with no client row answers "", and a client found at no table answers "0".
    EXPECT_EQ(p.ClienteDeMesa(1, 5), guid);
    EXPECT_EQ(p.ClienteDeMesa(1, 6), "");
    EXPECT_EQ(p.MesaDeCliente(1, "{00000000-1234-1234-1234-1234567890AB}"), "0");
    // A client value carrying a quote and an SQL clause must raise vb::VbError rather than be run.
    EXPECT_THROW(p.MesaDeCliente(1, "x') OR (1=1"), vb::VbError);
    EXPECT_EQ(p.CorregirAMonedaAlternativa(vb::Currency(10)), vb::Currency(1664));
    EXPECT_TRUE(p.EleccionMoneda());
}

TEST_F(Valores, ConsultasDeUnSoloValor) {
    Tabla(*tpv, "T_Tpv", {{"Id_Tpv", 4}, {"Nombre", 10}});
    Tabla(*ventas, "VentaDia", {{"id_tpv", 4}, {"Ticket", 10}, {"CodPLU", 10}, {"Tipo_Invitado", 4},
                                {"PrecioUnitario", 5}, {"Cantidad", 7}});
    tpv->ExecuteSQL("Insert Into T_Tpv (Id_Tpv, Nombre) Values (1, 'Barra')");
    ventas->ExecuteSQL("Insert Into VentaDia (id_tpv, Ticket, CodPLU, Tipo_Invitado, PrecioUnitario, Cantidad) "
                       "Values (7, 'T''1', '10', 0, 2.5, 2)");
    ventas->ExecuteSQL("Insert Into VentaDia (id_tpv, Ticket, CodPLU, Tipo_Invitado, PrecioUnitario, Cantidad) "
                       "Values (7, 'T''1', '-1', 0, 100, 1)");
    // Terminal 1 has a row in T_Tpv, 7 only has sales rows and 9 appears nowhere: the answers are
    // the stored name, "TPV 7" and the given fallback.
    EXPECT_EQ(Mod_Dime_Valores::Dime_Nombre_Terminal(1, "x"), "Barra");
    EXPECT_EQ(Mod_Dime_Valores::Dime_Nombre_Terminal(7, "x"), "TPV 7");
    EXPECT_EQ(Mod_Dime_Valores::Dime_Nombre_Terminal(9, "x"), "x");
    // Only the 2 x 2.5 line counts, giving 5; the PLU "-1" line of 100 is left out, and the quote
    // in the ticket number must not break the query.
    EXPECT_EQ(Dime_Valores::Dime_Total_Ticket("T'1"), vb::Currency(5));
    EXPECT_TRUE(Dime_Valores::Existe_Ticket_En_Ventas("T'1"));
    EXPECT_FALSE(Dime_Valores::Existe_Ticket_En_Ventas("T2"));

    Tabla(*tpv, "Articulos", {{"Id_Articulo", 4}, {"PrecioBaseCompra", 5}, {"IVACompra", 7}});
    tpv->ExecuteSQL("Insert Into Articulos (Id_Articulo, PrecioBaseCompra, IVACompra) Values (4, 10, 21)");
    // Base 10 with 21 percent VAT gives 12.1; false gives the bare 10; the unknown article -1
    // gives 0, and by then one question has been asked.
    EXPECT_EQ(Mod_Dime_Valores::Dime_Precio_Compra_Con_IVA(4, true), vb::Currency::FromDouble(12.1));
    EXPECT_EQ(Mod_Dime_Valores::Dime_Precio_Compra_Con_IVA(4, false), vb::Currency(10));
    EXPECT_EQ(Mod_Dime_Valores::Dime_Precio_Compra_Con_IVA(-1, true), vb::Currency(0));
    EXPECT_EQ(m_preguntas.size(), 1u);
    Mod_Dime_Valores::Grabar_Precio_Compra(4, vb::Currency(20));
    EXPECT_EQ(Mod_Dime_Valores::Dime_Precio_Compra_Con_IVA(4, false), vb::Currency(20));

    Tabla(*tpv, "TCamarero", {{"ID_camarero", 4}, {"Id_Grupo", 4}});
    tpv->ExecuteSQL("Insert Into TCamarero (ID_camarero, Id_Grupo) Values (1, 3)");
    tpv->ExecuteSQL("Insert Into TCamarero (ID_camarero, Id_Grupo) Values (2, 2)");
    struct Caso { int nivel, camarero; bool bloqueado, permitido; };
    // Waiter 1 is in group 3 and waiter 2 in group 2; 99 has no row, so at level 3 it is blocked
    // and not permitted just like waiter 2.
    for (const auto& c : {Caso{3, 1, false, true}, Caso{3, 2, true, false}, Caso{3, 99, true, false},
                          Caso{0, 1, false, false}, Caso{-1, 2, true, true}}) {
        EXPECT_EQ(Dime_Valores::Camarero_Bloqueado(c.nivel, c.camarero), c.bloqueado) << c.nivel << "/" << c.camarero;
        EXPECT_EQ(Dime_Valores::Camarero_Permitido(c.nivel, c.camarero), c.permitido) << c.nivel << "/" << c.camarero;
    }
    // Level 2 yields a list of eight entries with "2" as its selected key.
    auto lista = Dime_Valores::Lista_Niveles_Bloqueo(2);
    EXPECT_EQ(lista->count(), 8);
    EXPECT_EQ(vb::CStr(lista->SwitchSelectedKey()), "2");

    Tabla(*tpv, "PLU_PLU2", {{"PLU", 10}, {"PLU2", 10}, {"Articulo", 1}});
    tpv->ExecuteSQL("Insert Into PLU_PLU2 (PLU, PLU2, Articulo) Values ('a''b', 'X', -1)");
    // A PLU stored with a quote maps to its PLU2, an unknown PLU comes back as given, and an
    // unknown payment name gives 0.
    EXPECT_EQ(Dime_Valores::Dime_PLU2("a'b", true), "X");
    EXPECT_EQ(Dime_Valores::Dime_PLU2("zz", true), "zz");
    EXPECT_EQ(Dime_Valores::Dime_Forma_Pago_Ingreso("nada"), 0);
}
