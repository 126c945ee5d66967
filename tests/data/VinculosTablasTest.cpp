// The link trace: a ring of the last 31 table links.
#include <gtest/gtest.h>

#include "data/VinculosTablas.h"

TEST(VinculosTablas, AnilloDeTreintaYUnaLineasSinConexiones) {
    const std::size_t antes = Vinculos_Registrados().size();
    // A link to the Conexiones table is not recorded.
    Registrar_Vinculo_Tabla("tpv.mdb", "Conexiones", "", "Vincular Dst:mesas.mdb");
    EXPECT_EQ(Vinculos_Registrados().size(), antes);
    // 40 links through a ring of 31 drop the first nine, T0 to T8; each line reads
    // destination->table,folder,file.
    for (int i = 0; i < 40; ++i)
        Registrar_Vinculo_Tabla("tpv.mdb", "T" + std::to_string(i), "/datos", "Vincular Dst:mesas.mdb");
    const auto lineas = Vinculos_Registrados();
    ASSERT_EQ(lineas.size(), 31u);
    EXPECT_EQ(lineas.front(), "Vincular Dst:mesas.mdb->T9,/datos,tpv.mdb");
    EXPECT_EQ(lineas.back(), "Vincular Dst:mesas.mdb->T39,/datos,tpv.mdb");
}
