// Palettes, bitmap files of 1, 4, 8 and 24 bits, the image-bytes form and the raw form:
// sizes and layouts of what is written, and round trips at odd widths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/gdi/Draw.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/jet/DBEngine.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"
#include "platform/os/Paths.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/clsIDibMod.h"
#include "ui/graphics/clsPalette.h"

namespace ui::graphics {
namespace {

using namespace clsIDibMod;

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

IdibPtr Imagen(std::int32_t w, std::int32_t h, bool alpha, std::int32_t bits, gdi::ColorRef back = gdi::kNoColor) {
    auto d = std::make_shared<clsIDib>();
    d->Create(w, h, alpha, false, bits, back, 0);
    return d;
}

// A pattern of colours the depth can hold: black and white, the grey steps of the
// 4- and 8-bit tables, any colour at 24 and 32 bits.
gdi::ColorRef Patron(int bits, int x, int y) {
    switch (bits) {
    case 1: return ((x + 2 * y) % 3 == 0) ? 0xFFFFFF : 0;
    case 4: {
        const int g = ((x * 3 + y * 5) % 16) * 17;
        return gdi::Rgb(g, g, g);
    }
    case 8: {
        const int g = (x * 37 + y * 11) % 256;
        return gdi::Rgb(g, g, g);
    }
    default: return gdi::Rgb((x * 40) % 256, (y * 60) % 256, (x * y * 7) % 256);
    }
}

void Pintar_Patron(clsIDib& d) {
    for (int y = 0; y < d.Height(); ++y)
        for (int x = 0; x < d.Width(); ++x) gdi::SetPixel(d.hdc(), x, y, Patron(d.Bits() == 32 ? 24 : d.Bits(), x, y));
}

// ---- palettes ----

TEST(Paletas, FixedColourSets) {
    clsPalette p;
    p.CreateHalfTone();
    EXPECT_EQ(p.count(), 256);
    struct E {
        int n, r, g, b;
    };
    for (const E& e : {E{1, 0, 0, 0}, E{2, 64, 0, 0}, E{5, 255, 0, 0}, E{6, 0, 64, 0}, E{125, 255, 255, 255},
                       E{126, 0, 0, 0}, E{26, 0, 0, 64}}) {
        EXPECT_EQ(p.Red(e.n), e.r) << e.n;
        EXPECT_EQ(p.Green(e.n), e.g) << e.n;
        EXPECT_EQ(p.Blue(e.n), e.b) << e.n;
    }
    p.Create16Colour();
    EXPECT_EQ(p.count(), 16);
    EXPECT_EQ(p.Red(2), 128);
    EXPECT_EQ(p.Blue(2), 0);
    EXPECT_EQ(p.Red(8), 192);
    EXPECT_EQ(p.Blue(16), 255);
    p.CreateMono();
    EXPECT_EQ(p.count(), 2);
    EXPECT_EQ(p.Green(2), 255);
    try {
        p.Red(3);
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), vb::err::kSubscriptOutOfRange);
    }
}

TEST(Paletas, CopyIntoAColourTableLeavesTheRest) {
    clsPalette p;
    std::vector<std::uint8_t> tabla(1024, 0xEE);
    p.CopytoPtrRGBQuad(tabla.data());  // no colour set yet: nothing
    EXPECT_EQ(tabla[0], 0xEE);
    p.CreateMono();
    p.CopytoPtrRGBQuad(tabla.data());
    EXPECT_EQ((std::vector<std::uint8_t>(tabla.begin(), tabla.begin() + 12)),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 255, 255, 255, 0, 0xEE, 0xEE, 0xEE, 0xEE}));
    p.CreateGrayScale();
    p.CopytoPtrRGBQuad(tabla.data());
    for (int i = 0; i < 256; ++i) EXPECT_EQ(tabla[4 * i + 1], i);
}

TEST(Paletas, PersistentHandlesOutliveTheObject) {
    HPalette guardada;
    {
        clsPalette p;
        p.CreatehPalette();
        EXPECT_FALSE(p.hPal());  // no colour set: no handle
        p.Persistent = true;
        p.CreateMono();
        p.CreatehPalette();
        guardada = p.hPal();
        p.CreatehPalette();
        EXPECT_NE(p.hPal(), guardada);
    }
    ASSERT_TRUE(guardada);
    EXPECT_EQ(guardada->entries.size(), 2u);
}

// ---- bitmap files ----

class Archivos : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_raiz = std::filesystem::path(::testing::TempDir()) /
                 (std::string("gdi_") + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_raiz);
        std::filesystem::create_directories(m_raiz);
        m_anterior = os::DataRoot();
        os::SetDataRoot(m_raiz);
    }
    void TearDown() override {
        os::SetDataRoot(m_anterior);
        std::error_code ec;
        std::filesystem::remove_all(m_raiz, ec);
    }
    std::string R(const std::string& n) const { return (m_raiz / n).string(); }
    std::filesystem::path m_raiz, m_anterior;
};

struct Tamano {
    std::int32_t codigo, w, h;
    std::uint32_t offset, imagen, archivo;
};

class BmpTamanos : public Archivos, public ::testing::WithParamInterface<Tamano> {};

TEST_P(BmpTamanos, HeaderRecordAndPaddedRows) {
    const Tamano& t = GetParam();
    auto img = Imagen(t.w, t.h, false, 24, 0xFFFFFF);
    std::vector<std::uint8_t> mem;
    std::int32_t n = 0;
    ASSERT_TRUE(Grabar_Idib_BMP("", *img, nullptr, t.codigo, true, &mem, &n));
    ASSERT_EQ(static_cast<std::uint32_t>(n), t.archivo);
    ASSERT_EQ(mem.size(), t.archivo);
    EXPECT_EQ(mem[0], 'B');
    EXPECT_EQ(mem[1], 'M');
    EXPECT_EQ(U32(mem, 2), t.archivo);
    EXPECT_EQ(U32(mem, 10), t.offset);
    EXPECT_EQ(U32(mem, 14 + 20), t.imagen);
    // The file form writes the same bytes.
    ASSERT_TRUE(Grabar_Idib_BMP(R("a.bmp"), *img, nullptr, t.codigo, true));
    std::vector<std::uint8_t> archivo;
    ASSERT_TRUE(gdi::ReadFileBytes(R("a.bmp"), archivo));
    EXPECT_EQ(archivo, mem);
}

INSTANTIATE_TEST_SUITE_P(Profundidades, BmpTamanos,
                         ::testing::Values(Tamano{0, 100, 10, 62, 160, 222},  // rows of 13 bytes padded to 16
                                           Tamano{1, 6, 1, 118, 4, 122},      // 3 bytes padded to 4
                                           Tamano{2, 5, 3, 1078, 24, 1102},   // 5 bytes padded to 8
                                           Tamano{3, 3, 2, 58, 24, 82}));     // 9 bytes padded to 12

TEST_F(Archivos, TwentyFourBitFileHasAnEmptyColourEntryBeforeThePixels) {
    auto img = Imagen(3, 2, false, 24, 0x0000FF);
    std::vector<std::uint8_t> mem;
    ASSERT_TRUE(Grabar_Idib_BMP("", *img, nullptr, 3, true, &mem));
    EXPECT_EQ(U32(mem, 54), 0u);
    EXPECT_EQ((std::vector<std::uint8_t>(mem.begin() + 58, mem.begin() + 70)),
              (std::vector<std::uint8_t>{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}));
}

TEST_F(Archivos, EightBitSectionWithASixteenColourPaletteLeavesTheRestOfTheTableZero) {
    clsPalette p;
    p.Create16Colour();
    std::vector<std::uint8_t> info;
    auto s = Crear_DIB_8Bits(info, 4, 4, &p);
    ASSERT_TRUE(s);
    ASSERT_EQ(info.size(), 1064u);
    EXPECT_EQ(info[40 + 4 * 15 + 0], 255);  // entry 15 white
    for (std::size_t i = 40 + 4 * 16; i < info.size(); ++i) ASSERT_EQ(info[i], 0) << i;
    info.clear();
    ASSERT_TRUE(Crear_DIB_8Bits(info, 4, 4, nullptr));  // the halftone cube
    EXPECT_EQ(info[40 + 4 * 1 + 2], 64);                 // entry 1: red 64
}

TEST_F(Archivos, WritersCheckTheirRecordAndFailedWritesAreSeen) {
    std::vector<std::uint8_t> info;
    auto s = Crear_DIB_1Bit(info, 8, 1);
    EXPECT_THROW(Grabar_BMP_4Bits(info, *s, R("x.bmp")), vb::VbError);
    std::vector<std::uint8_t> mem;
    EXPECT_TRUE(Grabar_BMP_1Bit(info, *s, "", &mem));
    EXPECT_TRUE(Escritura_Fallida(false, 4, 4));
    EXPECT_TRUE(Escritura_Fallida(true, 4, 3));
    EXPECT_FALSE(Escritura_Fallida(true, 4, 4));
    EXPECT_EQ(Texto_Error_Sistema(0), "");
    EXPECT_FALSE(Texto_Error_Sistema(ENOENT).empty());
}

TEST_F(Archivos, SavingReplacesAFileAndAMissingFolderIsErrorSeventeen) {
    auto grande = Imagen(40, 40, false, 24, 0);
    auto chica = Imagen(2, 2, false, 24, 0);
    ASSERT_TRUE(Grabar_Idib_BMP(R("b.bmp"), *grande, nullptr, 3, true));
    ASSERT_TRUE(Grabar_Idib_BMP(R("b.bmp"), *chica, nullptr, 3, true));
    EXPECT_EQ(std::filesystem::file_size(R("b.bmp")), 14u + 44u + 16u);
    try {
        Grabar_Idib_BMP(R("no/such/folder/c.bmp"), *chica, nullptr, 3, true);
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), 17);
        EXPECT_EQ(e.Description(), Texto_Error_Sistema(ENOENT));
        EXPECT_NE(e.Source().find(".cDIBSection256"), std::string::npos);
    }
}

struct Ida {
    std::int32_t bits, w, h;
};

class BmpIdaYVuelta : public Archivos, public ::testing::WithParamInterface<Ida> {};

// Drawn at a depth, written as that depth's bitmap file, read back by the picture
// reader: the same colours at the same places, whatever the row padding.
TEST_P(BmpIdaYVuelta, ColoursSurviveAtOddWidths) {
    const Ida& c = GetParam();
    // A true-colour picture holding only colours of the file's table: black and white,
    // the sixteen standard colours, the greys of the palette given, any colour.
    static const gdi::ColorRef k16[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                        0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                        0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    auto color = [&](int x, int y) { return c.bits == 4 ? k16[(x * 3 + y * 5) % 16] : Patron(c.bits, x, y); };
    auto img = Imagen(c.w, c.h, false, 24);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) gdi::SetPixel(img->hdc(), x, y, color(x, y));
    const std::int32_t codigo = c.bits == 1 ? 0 : c.bits == 4 ? 1 : c.bits == 8 ? 2 : 3;
    clsPalette gris;
    gris.CreateGrayScale();
    std::vector<std::uint8_t> mem;
    ASSERT_TRUE(Grabar_Idib_BMP("", *img, c.bits == 8 ? &gris : nullptr, codigo, true, &mem));
    auto back = gdi::DecodeImage(mem);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width(), c.w);
    ASSERT_EQ(back->Height(), c.h);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) ASSERT_EQ(gdi::ColorOf(back->At(x, y)), color(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Anchos, BmpIdaYVuelta,
                         ::testing::Values(Ida{1, 1, 3}, Ida{1, 13, 5}, Ida{1, 33, 2}, Ida{4, 1, 2}, Ida{4, 7, 3},
                                           Ida{4, 9, 4}, Ida{8, 1, 1}, Ida{8, 5, 3}, Ida{8, 259, 2}, Ida{24, 1, 1},
                                           Ida{24, 3, 2}, Ida{24, 7, 5}));

// ---- the image-bytes form and the raw form ----

class BytesIdaYVuelta : public ::testing::TestWithParam<Ida> {};

TEST_P(BytesIdaYVuelta, PaddedRowsComeBackUnsheared) {
    const Ida& c = GetParam();
    const bool alpha = c.bits == 32;
    auto img = Imagen(c.w, c.h, alpha, alpha ? 24 : c.bits);
    Pintar_Patron(*img);
    std::vector<std::uint8_t> bytes;
    Idib_A_Bytes(*img, bytes, false);
    IdibPtr back;
    Bytes_A_Idib(back, bytes, false);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width(), c.w);
    ASSERT_EQ(back->Height(), c.h);
    ASSERT_EQ(back->Bits(), img->Bits());
    EXPECT_EQ(back->CRC32bit(), img->CRC32bit());
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            ASSERT_EQ(gdi::GetPixel(back->hdc(), x, y), gdi::GetPixel(img->hdc(), x, y)) << x << "," << y;
    // The bare pixel bytes into an image of the same shape.
    std::vector<std::uint8_t> bare;
    Idib_A_Bytes(*img, bare, true);
    EXPECT_EQ(bare.size(), static_cast<std::size_t>(img->BytesPerScanLine()) * static_cast<std::size_t>(c.h));
    auto otra = Imagen(c.w, c.h, alpha, alpha ? 24 : c.bits);
    Bytes_A_Idib(otra, bare, true);
    EXPECT_EQ(otra->CRC32bit(), img->CRC32bit());
}

INSTANTIATE_TEST_SUITE_P(Anchos, BytesIdaYVuelta,
                         ::testing::Values(Ida{1, 13, 3}, Ida{4, 7, 3}, Ida{8, 5, 3}, Ida{8, 6, 2}, Ida{24, 3, 3},
                                           Ida{24, 5, 2}, Ida{32, 3, 2}));

TEST(Crudo, WidthHeightThenRowsAsTheyLie) {
    for (const bool alpha : {false, true}) {
        auto img = Imagen(5, 3, alpha, 24);
        Pintar_Patron(*img);
        std::vector<std::uint8_t> bytes;
        Idib_A_Bytes_Crudos(*img, bytes);
        ASSERT_EQ(bytes.size(), 8u + static_cast<std::size_t>(Bytes_Por_Linea(alpha ? 32 : 24, 5)) * 3u);
        EXPECT_EQ(U32(bytes, 0), 5u);
        EXPECT_EQ(U32(bytes, 4), 3u);
        IdibPtr back;
        Bytes_Crudos_A_Idib(back, bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->AlphaChannel(), alpha);
        EXPECT_EQ(back->CRC32bit(), img->CRC32bit());
    }
    EXPECT_EQ(Bytes_Por_Linea(24, 5), 16);
    EXPECT_EQ(Bytes_Por_Linea(32, 5), 20);
    EXPECT_EQ(Bytes_Por_Linea(8, 5), 0);
}

TEST(Crudo, ShortOrMisshapenBytesGiveNoPicture) {
    auto img = Imagen(4, 4, false, 24);
    std::vector<std::uint8_t> bytes;
    Idib_A_Bytes_Crudos(*img, bytes);
    for (std::size_t corte : {std::size_t{0}, std::size_t{7}, std::size_t{10}, bytes.size() - 1}) {
        std::vector<std::uint8_t> corto(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(corte));
        IdibPtr back;
        EXPECT_NO_THROW(Bytes_Crudos_A_Idib(back, corto));
        EXPECT_TRUE(!back || back->Width() == 0) << corte;
    }
}

// A picture kept in a Long Binary field of a real database file, read back after the
// file is closed and opened again.
TEST_F(Archivos, RawFormTravelsThroughADatabaseField) {
    jet::DBEngine motor;
    const std::string ruta = R("imagenes.mdb");
    {
        auto db = motor.CreateDatabase(ruta);
        db->Execute("CREATE TABLE Iconos (Id LONG, Imagen LONGBINARY)");
        auto rs = db->OpenRecordset("Iconos", jet::RecordsetType::Dynaset);
        auto img = Imagen(5, 3, true, 24);
        Pintar_Patron(*img);
        rs->AddNew();
        rs->Fields("Id")->Value(vb::Variant(std::int32_t{1}));
        Grabar_Idib_En_Campo(img, *rs->Fields("Imagen"));
        rs->Update();
        rs->AddNew();
        rs->Fields("Id")->Value(vb::Variant(std::int32_t{2}));
        rs->Update();
        rs->Close();
        db->Close();
    }
    auto db = motor.OpenDatabase(ruta);
    auto rs = db->OpenRecordset("SELECT Imagen FROM Iconos ORDER BY Id", jet::RecordsetType::Snapshot);
    IdibPtr back;
    Leer_Idib_De_Campo(back, *rs->Fields("Imagen"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 5);
    EXPECT_EQ(back->Height(), 3);
    EXPECT_TRUE(back->AlphaChannel());
    auto img = Imagen(5, 3, true, 24);
    Pintar_Patron(*img);
    EXPECT_EQ(back->CRC32bit(), img->CRC32bit());
    rs->MoveNext();
    IdibPtr vacia;
    Leer_Idib_De_Campo(vacia, *rs->Fields("Imagen"));  // a Null field: made, left empty
    ASSERT_TRUE(vacia);
    EXPECT_EQ(vacia->Width(), 0);
    rs->Close();
    db->Close();
}

}  // namespace
}  // namespace ui::graphics
