// The rooms database: a new one gets its eight tables; one of the older layout is
// converted keeping its rows; the image folders go back to the defaults.
#include "GeneradoresFixture.h"
#include "app/config/RutasEmpresa.h"
#include "data/schema/TablasSalones.h"

using namespace Mod_Generar_Bases_Tablas;

TEST_F(Generadores, SalonesNuevosConSusOchoTablas) {
    EXPECT_TRUE(Generar_Salones(*db));
    const std::pair<const char*, std::vector<std::string>> esperadas[] = {
        {"Salas", {"Id_Sala", "Nombre", "Width", "Height", "Fondo", "Grid", "RutaFondo", "RutaOBJ"}},
        {"Sesiones", {"Id_Sesion", "Nombre"}},
        {"Salones_Sesiones", {"Id_Relacion", "Id_Sesion", "Id_Salon"}},
        {"Config", {"Guid_TPV", "Fecha_Act", "Dato", "VBLE"}},
        {"Reservas_Estado", {"Id_Reserva", "Fecha", "Id_Salon", "Id_Sesion", "Maximo", "Libre", "Libre_obj", "Actual"}},
    };
    for (const auto& [t, cols] : esperadas) EXPECT_EQ(Nombres(t), cols) << t;
    EXPECT_EQ(Nombres("Zonas").size(), 17u);
    EXPECT_EQ(Nombres("Asientos").size(), 8u);
    EXPECT_EQ(Nombres("Reservas").size(), 15u);

    Ejecutar("INSERT INTO Zonas (Nombre) VALUES ('TERRAZA')");
    EXPECT_EQ(Filas("SELECT Nombre, Mesa, ArchivoLI, ArchivoOC, [Left], [Top], [Width], [Height], Id_Sala FROM Zonas"),
              (std::vector<std::string>{"TERRAZA|-1|1|1|1|1|1|1|1"}));
    Ejecutar("INSERT INTO Reservas (Notas) VALUES ('x')");
    EXPECT_EQ(Filas("SELECT CDbl(Fecha)-CDbl(Date()), CDbl(Fecha_Hora_Reserva)-CDbl(Date()), Cantidad_Max FROM Reservas"),
              (std::vector<std::string>{"0|0|1"}));

    const std::string antes = Instantanea();
    EXPECT_TRUE(Generar_Salones(*db));
    EXPECT_EQ(Instantanea(), antes);
}

TEST_F(Generadores, SalonesAntiguosPasanASalasYZonasConSusFilas) {
    Ejecutar("CREATE TABLE Salones (Id_Salon LONG, Nombre TEXT(30), RutaFondo TEXT(200))");
    Ejecutar("INSERT INTO Salones VALUES (3, 'COMEDOR', '/otra/carpeta/')");
    Ejecutar("CREATE TABLE Salon (Id LONG, Id_Salon LONG, Nombre TEXT(30), Mesa LONG)");
    Ejecutar("INSERT INTO Salon VALUES (8, 3, 'MESA 8', 8)");

    EXPECT_TRUE(Generar_Salones(*db));
    EXPECT_FALSE(db->TAbla("Salones"));
    EXPECT_FALSE(db->TAbla("Salon"));
    EXPECT_FALSE(db->TAbla("Salones_Antigua"));
    const std::string fondo = Mod_Global_Ferolt::Ruta_App(true) + "IMG/Salones/Fondo/";
    const std::string obj = Mod_Global_Ferolt::Ruta_App(true) + "IMG/Salones/obj/";
    EXPECT_EQ(Filas("SELECT Id_Sala, Nombre, Grid, RutaFondo, RutaOBJ FROM Salas"),
              (std::vector<std::string>{"3|COMEDOR|10|" + fondo + "|" + obj}));
    EXPECT_EQ(Filas("SELECT Id_Zona, Id_Sala, Nombre, Mesa FROM Zonas"), (std::vector<std::string>{"8|3|MESA 8|8"}));

    // A folder chosen by hand goes back to the default at the next generation.
    Ejecutar("UPDATE Salas SET RutaFondo = '/a/mano/'");
    EXPECT_TRUE(Generar_Salones(*db));
    EXPECT_EQ(Filas("SELECT RutaFondo FROM Salas"), (std::vector<std::string>{fondo}));
}

TEST_F(Generadores, SalonViejoConFilasQueNoPasaronSeGuardaAparte) {
    // Salas and Zonas exist (a run that could not copy the zones), and the old zones
    // are still there: they are kept aside, not dropped.
    Ejecutar("CREATE TABLE Salas (Id_Sala LONG)");
    Ejecutar("CREATE TABLE Zonas (Id_Zona LONG)");
    Ejecutar("CREATE TABLE Salon (Id LONG, Id_Salon LONG)");
    Ejecutar("INSERT INTO Salon VALUES (8, 3)");
    Generar_Salones(*db);
    EXPECT_FALSE(db->TAbla("Salon"));
    ASSERT_TRUE(db->TAbla("Salon_Antigua"));
    EXPECT_EQ(Filas("SELECT Id, Id_Salon FROM Salon_Antigua"), (std::vector<std::string>{"8|3"}));
}
