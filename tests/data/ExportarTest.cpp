// Export of a query's rows to tab-separated text, workbooks, dBase tables, another
// database and XML text.
#include <gtest/gtest.h>

#include <cmath>

#include "BasePrueba.h"
#include "LibroLeido.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"

class Exportar : public BasePrueba {
protected:
    // Row 1 fills every column, with Activo True. Row 2 holds only Precio = 2, with Nombre and
    // Alta set to Null, so each export shows how it writes Null.
    void SetUp() override {
        BasePrueba::SetUp();
        vb::Locale::SetCurrent(vb::Locale::SpanishSpain());
        db = Abrir("e.mdb");
        db->Generar("T", "Nombre", 10, vb::Variant(""));
        db->Generar("T", "Precio", 5, vb::Variant(0));
        db->Generar("T", "Alta", 8, vb::Variant(0));
        db->Generar("T", "Activo", 1, vb::Variant(0));
        db->ExecuteSQL("Insert Into T (Nombre, Precio, Alta, Activo) Values ('pan', 1.5, #2024/03/05 14:30:00#, True)");
        db->ExecuteSQL("Insert Into T (Precio) Values (2)");
        db->ExecuteSQL("Update T Set Nombre = Null, Alta = Null Where Precio = 2");
    }
    std::shared_ptr<cls_Db_Control> db;
};

TEST_F(Exportar, TextoConTabuladores) {
    std::string ruta = R("salida.txt");
    // Kind 32 writes tab-separated text: a header line, CRLF line ends, the locale's comma in 1,5,
    // and an empty field for Null.
    db->ExportarHacia("SELECT Nombre, Precio FROM T ORDER BY Precio", ruta, "", 32);
    std::ifstream f(ruta, std::ios::binary);
    std::string todo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(todo, "Nombre\tPrecio\r\npan\t1,5\r\n\t2\r\n");
    std::string vacia = R("vacia.txt");
    // An empty result leaves no file behind.
    db->ExportarHacia("SELECT * FROM T WHERE Precio > 100", vacia, "", 32);
    EXPECT_FALSE(Existe("vacia.txt"));
}

TEST_F(Exportar, AOtraBaseEnUnaCarpetaConApostrofo) {
    // Kind 0 copies into another database. The path is passed by reference and rewritten: ñ
    // becomes n and spaces become underscores, while the apostrophe stays.
    std::string ruta = R("Año d'Oro/copia ventas.mdb");
    db->ExportarHacia("SELECT * FROM T", ruta, "Copia", 0);
    EXPECT_EQ(ruta, R("Ano_d'Oro/copia_ventas.mdb"));
    // The second export finds Copia, records one message, and appends: 2 + 2 = 4 rows.
    db->ExportarHacia("SELECT * FROM T", ruta, "Copia", 0);  // exists: told, then appended
    ASSERT_EQ(m_preguntas.size(), 1u);
    cls_Db_Control otra;
    otra.OpenDatabase(ruta);
    auto rs = otra.OpenRSDAO("SELECT count(*) FROM Copia");
    ASSERT_TRUE(rs);
    EXPECT_EQ(vb::CLng(rs->Value(0)), 4);
    std::string libro = R("libro");
    // Kind 2 adds ".xls" to a path that has no extension.
    db->ExportarHacia("SELECT * FROM T", libro, "Hoja", 2);
    EXPECT_EQ(libro, R("libro.xls"));
}

TEST_F(Exportar, TextoXml) {
    // With false each row gets its own tag, numbered by its position. Currency is written with a
    // point even under the Spanish locale.
    EXPECT_EQ(db->Exportar_XML("SELECT Precio FROM T ORDER BY Precio", "fila", false),
              "<fila1><element name=\"Precio\" type=\"currency\" VALUE= \"1.5\"></element></fila1>"
              "<fila2><element name=\"Precio\" type=\"currency\" VALUE= \"2\"></element></fila2>");
    // With true the tag is bare. The type attribute follows the field's type.
    EXPECT_EQ(db->Exportar_XML("SELECT Nombre FROM T WHERE Precio = 1.5", "f", true),
              "<f><element name=\"Nombre\" type=\"string\" VALUE= \"pan\"></element></f>");
    // No rows give empty text.
    EXPECT_EQ(db->Exportar_XML("SELECT * FROM T WHERE Precio > 9", "f", true), "");
    // The Nombre query, whose second row holds Null, throws VbError under the same false flag.
    EXPECT_THROW(db->Exportar_XML("SELECT Nombre FROM T", "f", false), vb::VbError);
}

namespace {

// Reads the whole file as raw bytes; a missing file gives an empty string.
std::string Leer(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Little-endian unsigned read of ancho bytes starting at at. For example, bytes 02 00 00 00 give
// 2. Callers keep at + ancho inside b.
std::uint32_t Le(const std::string& b, std::size_t at, int ancho) {
    std::uint32_t v = 0;
    for (int i = 0; i < ancho; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

}  // namespace

// Every workbook kind writes an xlsx workbook under the adjusted name: header row, then
// the rows typed as numbers, dates, booleans and texts; a second export to the same sheet
// is told and appended.
TEST_F(Exportar, Libros) {
    struct Caso {
        std::int32_t tipo;
        const char* connect;
        const char* ruta;
        const char* esperada;
    };
    // Kinds 2 and 16 get ".xls" added to a bare name. Kind 64 with its connect text keeps the
    // given "XLS" extension unchanged.
    const Caso casos[] = {
        {2, "", "libro ocho", "libro_ocho.xls"},
        {16, "", "Año d'Oro/libro cinco", "Ano_d'Oro/libro_cinco.xls"},
        {64, "Excel 5.0;", "caja/libro.XLS", "caja/libro.XLS"},
    };
    // The serial of the Alta value inserted in SetUp, compared against the date cell.
    const double alta = vb::FromParts({2024, 3, 5, 14, 30, 0}).Serial();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta);
        // Messages collected by the fixture survive across loop rounds, so they are cleared for
        // each case.
        m_preguntas.clear();
        std::string ruta = R(c.ruta);
        db->ExportarHacia("SELECT Nombre, Precio, Alta, Activo FROM T ORDER BY Precio", ruta, "Hoja de ventas", c.tipo,
                          c.connect);
        EXPECT_EQ(ruta, R(c.esperada));
        const auto libro = LeerLibro(ruta, m_raiz);
        ASSERT_TRUE(libro.leido);
        ASSERT_EQ(libro.hojas, std::vector<std::string>{"Hoja de ventas"});
        const std::string h = "Hoja de ventas";
        const char* cabecera[][2] = {{"A1", "Nombre"}, {"B1", "Precio"}, {"C1", "Alta"}, {"D1", "Activo"}};
        for (const auto& [ref, nombre] : cabecera) {
            ASSERT_TRUE(libro.Celda(h, ref));
            EXPECT_EQ(libro.Celda(h, ref)->valor, nombre);
            EXPECT_EQ(libro.Celda(h, ref)->tipo, "s");
        }
        ASSERT_TRUE(libro.Celda(h, "A2") && libro.Celda(h, "B2") && libro.Celda(h, "C2") && libro.Celda(h, "D2"));
        EXPECT_EQ(libro.Celda(h, "A2")->valor, "pan");
        EXPECT_EQ(libro.Celda(h, "B2")->tipo, "n");
        EXPECT_EQ(std::stod(libro.Celda(h, "B2")->valor), 1.5);
        EXPECT_EQ(libro.Celda(h, "C2")->tipo, "n");
        EXPECT_NEAR(std::stod(libro.Celda(h, "C2")->valor), alta, 1e-9);
        // A date is stored as a number and recognised only by a display format that contains
        // "yyyy".
        EXPECT_NE(libro.Celda(h, "C2")->formato.find("yyyy"), std::string::npos);
        EXPECT_EQ(libro.Celda(h, "D2")->tipo, "b");
        EXPECT_EQ(libro.Celda(h, "D2")->valor, "1");
        // Row 3 comes from the Null-filled row, so only B3 is checked for a value.
        EXPECT_FALSE(libro.Celda(h, "A3"));  // Null: no cell
        EXPECT_FALSE(libro.Celda(h, "C3"));
        EXPECT_EQ(std::stod(libro.Celda(h, "B3")->valor), 2.0);
        EXPECT_TRUE(m_preguntas.empty());

        // Exporting to the same sheet again records one message with this exact text. The rows are
        // appended without a second header: 3 + 2 = 5 rows, with "pan" again at A4.
        db->ExportarHacia("SELECT Nombre, Precio, Alta, Activo FROM T ORDER BY Precio", ruta, "Hoja de ventas", c.tipo,
                          c.connect);
        ASSERT_EQ(m_preguntas.size(), 1u);
        EXPECT_EQ(m_preguntas[0], "La hoja ya existe en este archivo excell, borrela o indique otra hoja distinta");
        const auto otra = LeerLibro(ruta, m_raiz);
        ASSERT_TRUE(otra.leido);
        EXPECT_EQ(otra.Filas(h), 5u);
        ASSERT_TRUE(otra.Celda(h, "A4"));
        EXPECT_EQ(otra.Celda(h, "A4")->valor, "pan");
        EXPECT_NEAR(std::stod(otra.Celda(h, "C4")->valor), alta, 1e-9);
    }
}

// A file in the way that is no workbook is left as it was; a long path keeps its folder
// and loses the start of the file name.
TEST_F(Exportar, LibroAjeno) {
    std::filesystem::create_directories(m_raiz / "x");
    std::string bueno = R("x/bueno");
    db->ExportarHacia("SELECT * FROM T", bueno, "Hoja", 2);
    const std::string libro = Leer(bueno);
    // Large enough that the offsets read below fall inside the file.
    ASSERT_GT(libro.size(), 200u);
    // One byte changed inside the compressed sheet itself.
    std::string roto = libro;
    const std::string miembro = "xl/worksheets/sheet1.xml";
    // The first match of the member name is the local file header, which comes before the central
    // directory.
    const std::size_t en_local = roto.find(miembro);  // the local header comes first
    ASSERT_NE(en_local, std::string::npos);
    // The two bytes just before the name hold the extra-field length. Skipping the name and the
    // extra field, then 2 more bytes, lands inside the member's compressed data.
    const std::size_t datos = en_local + miembro.size() + Le(roto, en_local - 2, 2) + 2;
    roto[datos] = static_cast<char>(roto[datos] ^ 0x5A);
    const std::pair<const char*, std::string> ajenos[] = {
        {"texto", "no soy un libro"},
        {"zip cortado", libro.substr(0, libro.size() / 2)},
        {"miembro dañado", roto},
    };
    for (const auto& [que, bytes] : ajenos) {
        SCOPED_TRACE(que);
        // The foreign file is rewritten before each round. After the export its bytes must be
        // unchanged, and no message may have been recorded.
        std::ofstream(R("x/notas.xls"), std::ios::binary | std::ios::trunc) << bytes;
        std::string ruta = R("x/notas");
        db->ExportarHacia("SELECT * FROM T", ruta, "Otra", 2);
        EXPECT_EQ(Leer(R("x/notas.xls")), bytes);
        EXPECT_TRUE(m_preguntas.empty());
    }

    // A folder under 50 characters plus a 50-character name, "/" and ".xls" exceeds 64 characters.
    // The result keeps the folder and only the last 64 - folder - 1 characters of the file name.
    // For example, a 30-character folder keeps the last 33 of the 54 characters.
    const std::string carpeta = m_raiz.string();
    ASSERT_LT(carpeta.size(), 50u);
    const std::string nombre = "a234567890b234567890c234567890d234567890e234567890";
    std::string larga = carpeta + "/" + nombre;
    db->ExportarHacia("SELECT * FROM T", larga, "Hoja", 2);
    const std::string completo = nombre + ".xls";
    EXPECT_EQ(larga, carpeta + "/" + completo.substr(completo.size() - (64 - carpeta.size() - 1)));
    EXPECT_EQ(larga.size(), 64u);
    EXPECT_TRUE(LeerLibro(larga, m_raiz).leido);
}

// dBase III: the path is the folder (made whole), the table its ".dbf" file; header,
// field descriptors and fixed-width records read back byte by byte.
TEST_F(Exportar, DBase) {
    // Kind 4 treats the path as a folder (spaces become underscores) and writes the table as
    // "ventas.dbf" inside it.
    std::string ruta = R("dbf de caja");
    db->ExportarHacia("SELECT Nombre, Precio, Alta, Activo FROM T ORDER BY Precio", ruta, "ventas", 4);
    EXPECT_EQ(ruta, R("dbf_de_caja"));
    const std::string b = Leer(R("dbf_de_caja/ventas.dbf"));
    ASSERT_GT(b.size(), 32u * 5 + 1);
    // Byte 0 is the version. Bytes 4-7 hold the record count, 8-9 the header length, and 10-11 the
    // record length.
    EXPECT_EQ(b[0], 0x03);
    EXPECT_EQ(Le(b, 4, 4), 2u);
    const std::size_t cabecera = Le(b, 8, 2), registro = Le(b, 10, 2);
    // The 32-byte file header, plus four 32-byte field descriptors, plus the 0x0D terminator: 161
    // bytes.
    EXPECT_EQ(cabecera, 32u + 4 * 32 + 1);
    EXPECT_EQ(b[cabecera - 1], 0x0D);
    struct Campo {
        const char* nombre;
        char tipo;
        int largo, decimales;
    };
    // Each descriptor holds the NUL-ended name at offset 0, the type at 11, the width at 16 and
    // the decimals at 17.
    const Campo campos[] = {{"Nombre", 'C', 254, 0}, {"Precio", 'N', 20, 4}, {"Alta", 'D', 8, 0}, {"Activo", 'L', 1, 0}};
    // Starts at 1 for each record's deletion-flag byte: 1 + 254 + 20 + 8 + 1 = 284.
    std::size_t suma = 1;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(campos[i].nombre);
        const std::size_t at = 32 + 32 * i;
        EXPECT_EQ(std::string(b.data() + at), campos[i].nombre);
        EXPECT_EQ(b[at + 11], campos[i].tipo);
        EXPECT_EQ(static_cast<unsigned char>(b[at + 16]), campos[i].largo);
        EXPECT_EQ(static_cast<unsigned char>(b[at + 17]), campos[i].decimales);
        suma += static_cast<std::size_t>(campos[i].largo);
    }
    EXPECT_EQ(registro, suma);
    // The header, the two records, then the 0x1A end mark, with nothing else in the file.
    ASSERT_EQ(b.size(), cabecera + 2 * registro + 1);
    EXPECT_EQ(b.back(), 0x1A);
    const std::string r1 = b.substr(cabecera, registro), r2 = b.substr(cabecera + registro, registro);
    // A blank flag means the record is live. Text is left-aligned and blank-padded. Numbers are
    // right-aligned in 20 characters with four decimals. Dates are YYYYMMDD, and a true logical is
    // 'T'.
    EXPECT_EQ(r1[0], ' ');
    EXPECT_EQ(r1.substr(1, 3), "pan");
    EXPECT_EQ(r1.substr(1 + 254, 20), "              1.5000");
    EXPECT_EQ(r1.substr(1 + 254 + 20, 8), "20240305");
    EXPECT_EQ(r1.substr(1 + 254 + 20 + 8, 1), "T");
    EXPECT_EQ(r2.substr(1, 254), std::string(254, ' '));  // Null: blanks
    EXPECT_EQ(r2.substr(1 + 254, 20), "              2.0000");

    // Exporting to an existing table records one message and appends, so the record count in the
    // header rises to 3.
    db->ExportarHacia("SELECT Nombre, Precio FROM T WHERE Precio = 2", ruta, "ventas", 4);
    ASSERT_EQ(m_preguntas.size(), 1u);
    EXPECT_EQ(Le(Leer(R("dbf_de_caja/ventas.dbf")), 4, 4), 3u);
}

// Appending to a workbook another program made: its other sheet keeps its values and
// their kinds (shared, rich and inline texts, a date by a built-in format, booleans, a
// cell far from the rest), the sheet's own rows stay, the new ones follow them.
TEST_F(Exportar, LibroDeOtroPrograma) {
    const std::string ruta = R("ajeno.xls");
    // The script builds a workbook with one relationship target absolute and one relative.
    // Relationship parts are stored uncompressed and the rest deflated, so both ways of reading a
    // member are exercised.
    static const char* kHacer = R"PY(
import sys, zipfile
p = {
 '[Content_Types].xml': '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/></Types>',
 'xl/workbook.xml': '<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Datos" sheetId="1" r:id="rId7"/><sheet name="Hoja" sheetId="2" r:id="rId8"/></sheets></workbook>',
 'xl/_rels/workbook.xml.rels': '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId7" Type="x" Target="/xl/worksheets/datos.xml"/><Relationship Id="rId8" Type="x" Target="worksheets/hoja.xml"/></Relationships>',
 'xl/styles.xml': '<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" formatCode="[Red]0.00"/></numFmts><cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/></cellXfs></styleSheet>',
 'xl/sharedStrings.xml': '<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><r><t>Ri</t></r><r><t xml:space="preserve">co </t></r><rPh><t>no</t></rPh></si><si><t>Nombre</t></si><si><t>Precio</t></si></sst>',
 'xl/worksheets/datos.xml': '<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>en l\u00ednea &amp; m\u00e1s</t></is></c><c r="C1" s="1"><v>45356.5</v></c><c r="D1" t="b"><v>1</v></c><c r="E1" s="2"><v>3.25</v></c></row><row r="5"><c r="C5"><v>7</v></c></row></sheetData></worksheet>',
 'xl/worksheets/hoja.xml': '<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="s"><v>2</v></c></row><row r="2"><c r="A2" t="str"><f>LOWER("VIEJO")</f><v>viejo</v></c><c r="B2"><v>1</v></c></row></sheetData></worksheet>',
}
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    for nombre, texto in p.items():
        z.writestr(nombre, texto.encode('utf-8'), zipfile.ZIP_STORED if 'rels' in nombre else zipfile.ZIP_DEFLATED)
)PY";
    std::ofstream(R("hacer.py")) << kHacer;
    // Needs python3 on the path. Both paths go through ComillasShell because they may contain
    // spaces or quotes.
    ASSERT_EQ(std::system(("python3 " + ComillasShell(R("hacer.py")) + " " + ComillasShell(ruta)).c_str()), 0);
    std::string destino = ruta;
    // A copy, because ExportarHacia may rewrite the path it is given.
    db->ExportarHacia("SELECT Nombre, Precio FROM T ORDER BY Precio", destino, "Hoja", 2);
    ASSERT_EQ(m_preguntas.size(), 1u);  // the sheet exists: told, then appended
    const auto libro = LeerLibro(ruta, m_raiz);
    ASSERT_TRUE(libro.leido);
    EXPECT_EQ(libro.hojas, (std::vector<std::string>{"Datos", "Hoja"}));
    struct Esperada {
        const char* hoja;
        const char* ref;
        const char* tipo;  // nullptr: no cell
        const char* valor;
    };
    // In Datos the rich text joins its runs but leaves out the phonetic rPh run, giving "Rico ".
    // The inline text is decoded, and C5 survives past the empty rows. In Hoja the formula cell
    // keeps its cached "viejo" as text, and the new rows start at row 3, after the existing ones.
    const Esperada celdas[] = {
        {"Datos", "A1", "s", "Rico "}, {"Datos", "B1", "s", "en línea & más"}, {"Datos", "C1", "n", "45356.5"},
        {"Datos", "D1", "b", "1"},     {"Datos", "E1", "n", "3.25"},           {"Datos", "C5", "n", "7"},
        {"Datos", "A5", nullptr, ""},  {"Hoja", "A1", "s", "Nombre"},          {"Hoja", "A2", "s", "viejo"},
        {"Hoja", "B2", "n", "1"},      {"Hoja", "A3", "s", "pan"},             {"Hoja", "B3", "n", "1.5"},
        {"Hoja", "A4", nullptr, ""},   {"Hoja", "B4", "n", "2"},               {"Hoja", "A5", nullptr, ""},
    };
    for (const auto& e : celdas) ComprobarCelda(libro, e.hoja, e.ref, e.tipo, e.valor);
    // The date is still shown as a date; the red number format was a number's.
    EXPECT_NE(libro.Celda("Datos", "C1")->formato.find("yyyy"), std::string::npos);
    // E1's custom format 164 has no "y", so its number was not turned into a date format.
    EXPECT_EQ(libro.Celda("Datos", "E1")->formato.find("y"), std::string::npos);
}
